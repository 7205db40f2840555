/*
 * Reads and writes files whole in binary mode, lists a folder's entry names in sorted order, and
 * overwrites a database file's pages with noise. GarblePages reads the page size from the file's
 * header, checks it and the start page, then writes noise from a fixed seed over the chosen pages,
 * so the same call always writes the same bytes.
 */
#include "support/FileBytes.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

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

void GarblePages(const std::filesystem::path& file, std::uintmax_t first, std::uintmax_t count) {
    // Where the header keeps the page size: a 16-bit number behind the page header.
    constexpr std::streamoff kPageSizeOffset = 16;
    std::fstream data(file, std::ios::in | std::ios::out | std::ios::binary);
    data.seekg(kPageSizeOffset);
    unsigned char size[2] = {};
    data.read(reinterpret_cast<char*>(size), 2);
    // The size is read little-endian: bytes 0x00 and 0x10 give 4096.
    const std::uintmax_t pageSize = size[0] | (size[1] << 8);
    const std::uintmax_t pages = std::filesystem::file_size(file) / pageSize;
    // A page size below 1024, or a start page past the last page, throws before anything is
    // written.
    if (pageSize < 1024 || first >= pages) {
        throw std::runtime_error("not a database file with pages from " + std::to_string(first) +
                                 " on: " + file.string());
    }
    // A count of 0 garbles to the end of the file, and a larger count is clipped: with 10 pages,
    // first 1 and count 0, 9 pages are overwritten.
    const std::uintmax_t garbled = count == 0 ? pages - first : std::min(count, pages - first);
    std::mt19937 random(1);
    std::string noise(static_cast<std::size_t>(garbled * pageSize), '\0');
    for (char& c : noise) {
        c = static_cast<char>(random());
    }
    data.seekp(static_cast<std::streamoff>(first * pageSize));
    data.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    if (!data.flush()) {
        throw std::runtime_error("cannot garble " + file.string());
    }
}

void GarbleDatabase(const std::filesystem::path& file) {
    // Page 0, which holds the page size, is left intact; overwriting starts at page 1.
    GarblePages(file, 1);
}

} // namespace zr::test
