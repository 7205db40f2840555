/*
 * Reports the wizard's outcome to the host window over X11. Notify opens its own display
 * connection and sends a _NET_ACTIVE_WINDOW request to the root window. It then sends the host a
 * ClientMessage carrying the message number, function id and result, and closes the connection.
 * Disable only records the state.
 */
#include "gui/app/HostLink.h"

#include <X11/Xlib.h>
#include <iostream>

namespace zr {
namespace {

// A host window that has gone away must not take this program down with it: Xlib's default
// handler would end the process on the BadWindow that follows.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

XEvent ClientMessageTo(Window window, Atom type, long a, long b, long c) {
    // The event is value-initialised, so every field not set below is zero; format 32 means data.l
    // holds the values as longs.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = a;
    event.xclient.data.l[1] = b;
    event.xclient.data.l[2] = c;
    return event;
}

} // namespace

void HostLink::Disable() {
    // Without a host window the state stays enabled.
    if (window_ != 0) {
        enabled_ = false;
    }
}

void HostLink::Notify(std::int32_t wizardResult) {
    if (window_ == 0) {
        return;
    }
    enabled_ = true;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::clog << "zenomu-rendo: no X display; host window 0x" << std::hex << window_
                  << std::dec << " was not sent the result " << wizardResult << '\n';
        return;
    }
    // The handler is swapped only around these requests. XSync before restoring it makes any error
    // for a vanished host arrive while IgnoreXError is installed.
    const auto previous = XSetErrorHandler(IgnoreXError);
    const ::Window host = window_;
    // Source indication 1 in _NET_ACTIVE_WINDOW marks a request from an application; data.l[1]
    // carries the timestamp.
    constexpr long kFromApplication = 1;
    XEvent activate = ClientMessageTo(host, XInternAtom(display, "_NET_ACTIVE_WINDOW", False),
                                      kFromApplication, CurrentTime, 0);
    // Sent to the root window with the substructure masks, which is where the window manager
    // receives the activation request.
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &activate);
    XEvent result =
        ClientMessageTo(host, XInternAtom(display, kHostResultMessageType, False),
                        static_cast<long>(message_), functionId_, wizardResult);
    XSendEvent(display, host, False, NoEventMask, &result);
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
}

} // namespace zr
