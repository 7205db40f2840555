#pragma once

#include <stdexcept>

namespace zr {

// The runtime environment could not be set up; what() is the text to show before ending.
class EEnvironmentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace zr
