#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zr {

// What a host hands over on the command line: one argument "window,message,function id,file".
// Started by a person there is no argument and every field is empty.
struct LaunchArguments {
    bool FromHost = false;
    std::uint32_t HostWindow = 0;
    std::uint32_t HostMessage = 0;
    std::int32_t LaunchFunctionId = 0;
    std::string HostFileName;
};

// The command line (without the program name) read, or the text of the box that ends the
// program: another count of arguments than none or one, or a field 1 to 3 that is not a
// decimal integer of its size.
struct LaunchArgumentsRead {
    LaunchArguments Arguments;
    std::optional<std::string> Refusal;
};
LaunchArgumentsRead ReadLaunchArguments(const std::vector<std::string>& args);

} // namespace zr
