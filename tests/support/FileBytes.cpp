#include "support/FileBytes.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

namespace zr::test {

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void GarbleDatabase(const std::filesystem::path& file) {
    constexpr std::size_t kPage = 8192;
    std::fstream data(file, std::ios::in | std::ios::out | std::ios::binary);
    std::mt19937 random(7);
    std::string garbage(std::filesystem::file_size(file) - kPage, '\0');
    for (char& c : garbage) {
        c = static_cast<char>(random());
    }
    data.seekp(kPage);
    data.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

} // namespace zr::test
