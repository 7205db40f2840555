/*
 * Formats the local time for error log lines and writes a list of lines to a log file as CP932
 * with CRLF endings, either appending or replacing. Callers stamp a line with LogTimeText and then
 * call WriteLogLines once for each file.
 */
#include "data/errors/ErrorLogFile.h"

#include "platform/Cp932.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <stdexcept>

namespace zr {

std::string LogTimeText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    ::localtime_r(&now, &local);
    // The 80 bytes leave room beyond the 19-character stamp, and snprintf cuts the text short
    // rather than writing past the buffer.
    char text[80];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

void WriteLogLines(const std::filesystem::path& file, const std::vector<std::string>& lines,
                   bool append) {
    std::string bytes;
    for (const std::string& line : lines) {
        try {
            bytes += Utf8ToCp932(line);
        } catch (const EncodingError&) {
            // A server message may name a file in the system's UTF-8; keep it readable as it is.
            bytes += line;
        }
        bytes += "\r\n";
    }
    // Binary mode keeps the CRLF bytes exactly as built; trunc empties an existing file, app adds
    // to its end, and either mode creates a missing file.
    std::ofstream out(file, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    out << bytes;
    out.flush();
    // The check follows the flush, so a failed open and a failed write both throw.
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

} // namespace zr
