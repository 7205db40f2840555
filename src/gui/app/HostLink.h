#pragma once

#include <cstdint>

namespace zr {

// The name of the ClientMessage type that carries the result to a host window: data.l[0] is the
// host's message number, l[1] the function id, l[2] the result (0 written, 1 cancelled,
// 2 failed), all format 32.
inline constexpr const char* kHostResultMessageType = "ZENOMU_RENDO_RESULT";

// The host program that started the wizard, reached through its X11 window. Disabling and
// enabling a window has no X11 counterpart: both are only recorded.
class HostLink {
public:
    HostLink() = default;
    HostLink(std::uint32_t window, std::uint32_t message, std::int32_t functionId)
        : window_(window), message_(message), functionId_(functionId) {}

    std::uint32_t Window() const { return window_; }
    bool Enabled() const { return enabled_; }

    void Disable();
    // Asks the window manager to activate the host window (_NET_ACTIVE_WINDOW), records it
    // enabled, and sends it the result. Nothing without a host window; without an X display
    // nothing is sent and one line on the log says so.
    void Notify(std::int32_t wizardResult);

private:
    std::uint32_t window_ = 0;
    std::uint32_t message_ = 0;
    std::int32_t functionId_ = 0;
    bool enabled_ = true;
};

} // namespace zr
