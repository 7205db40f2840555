/*
 * Small text helpers for settings and the XML writer: a case-blind test for "TRUE", and single
 * passes that map the five XML special characters to and from their entities through one shared
 * table.
 */
#include "export/TextHelpers.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

namespace zr {
namespace {

constexpr std::pair<char, std::string_view> kXmlEntities[] = {
    {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&apos;"}};

} // namespace

bool IsTrueText(std::string_view text) {
    constexpr std::string_view kTrue = "TRUE";
    // The four-iterator std::equal also demands equal length, so "true" and "True" pass while
    // "TRUE " or "TRU" fail.
    return std::equal(text.begin(), text.end(), kTrue.begin(), kTrue.end(), [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == b;
    });
}

std::string EscapeXmlText(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto* entity = std::find_if(std::begin(kXmlEntities), std::end(kXmlEntities),
                                          [c](const auto& entry) { return entry.first == c; });
        if (entity != std::end(kXmlEntities)) {
            escaped += entity->second;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string UnescapeXmlText(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    // One pass, never repeated: "&amp;lt;" becomes "&lt;" and not "<", and an "&" that starts no
    // entity in the table is copied as it is.
    for (std::size_t pos = 0; pos < text.size();) {
        const auto* entity =
            std::find_if(std::begin(kXmlEntities), std::end(kXmlEntities), [&](const auto& entry) {
                return text.substr(pos, entry.second.size()) == entry.second;
            });
        if (text[pos] == '&' && entity != std::end(kXmlEntities)) {
            plain += entity->first;
            pos += entity->second.size();
        } else {
            plain += text[pos++];
        }
    }
    return plain;
}

} // namespace zr
