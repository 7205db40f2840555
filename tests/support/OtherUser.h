#pragma once

#include <filesystem>

namespace zr::test {

// Makes a symbolic link at link that leads to to, as another account would: a process of its
// own that has become the unprivileged user nobody makes it. False when this process cannot
// become another user (it does not run as the administrator) or nobody cannot write there.
bool PlantLinkAsNobody(const std::filesystem::path& link, const std::filesystem::path& to);

} // namespace zr::test
