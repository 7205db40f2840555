#include "platform/Translation.h"

#include "platform/SystemPaths.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <langinfo.h>
#include <libintl.h>

namespace zr {
namespace {

constexpr const char* kDomain = "zenomu-rendo";

// Where the catalogues lie: beside the program in the build tree, else where the installation
// puts them, relative to the program's folder so that an unpacked package finds its own.
std::filesystem::path CatalogueDir() {
    const std::filesystem::path program = ExecutableDir();
    std::error_code error;
    if (std::filesystem::is_directory(program / "locale", error)) {
        return program / "locale";
    }
    return (program / ZR_LOCALE_FROM_PROGRAM).lexically_normal();
}

const char* Domain() {
    static const bool bound = [] {
        bindtextdomain(kDomain, CatalogueDir().c_str());
        // Every text of the program is UTF-8, whatever the locale's own character set.
        bind_textdomain_codeset(kDomain, "UTF-8");
        return true;
    }();
    return bound ? kDomain : nullptr;
}

} // namespace

void UseLocaleLanguage() {
    // The messages and the characters follow the locale: without its characters the system's
    // own texts in the user's language (strerror) would come as question marks. Numbers are
    // read and written as the files have them, whatever it says.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_NUMERIC, "C");
    Domain();
}

void UseJapanese() {
    ::setenv("LANGUAGE", "ja", 1);
    // Qt has taken the whole locale from the environment; numbers stay as the files have them.
    // The system's Japanese texts need characters beyond ASCII, which "C" has not.
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
        for (const char* locale : {"C.UTF-8", "C.utf8"}) {
            if (std::setlocale(LC_CTYPE, locale) != nullptr) {
                break;
            }
        }
    }
    const char* current = std::setlocale(LC_MESSAGES, nullptr);
    if (current == nullptr || std::strcmp(current, "C") == 0 ||
        std::strcmp(current, "POSIX") == 0) {
        for (const char* locale : {"C.UTF-8", "C.utf8"}) {
            if (std::setlocale(LC_MESSAGES, locale) != nullptr) {
                break;
            }
        }
    }
    Domain();
}

const char* Tr(const char* english) {
    return dgettext(Domain(), english);
}

std::string Tr(const char* english, std::initializer_list<std::string_view> arguments) {
    return FillPlaces(Tr(english), arguments);
}

std::string FillPlaces(std::string_view text, const std::vector<std::string_view>& arguments) {
    std::string filled;
    std::size_t from = 0;
    for (std::size_t open; (open = text.find('{', from)) != std::string_view::npos;) {
        const std::size_t close = text.find('}', open);
        std::size_t number = 0;
        if (close != std::string_view::npos) {
            const auto [end, error] =
                std::from_chars(text.data() + open + 1, text.data() + close, number);
            if (error != std::errc() || end != text.data() + close) {
                number = 0;
            }
        }
        if (number == 0 || number > arguments.size()) {
            // No place: the brace is text.
            filled.append(text.substr(from, open + 1 - from));
            from = open + 1;
            continue;
        }
        filled.append(text.substr(from, open - from));
        filled.append(arguments[number - 1]);
        from = close + 1;
    }
    filled.append(text.substr(from));
    return filled;
}

std::string PlaceOf(std::size_t number) {
    return "{" + std::to_string(number) + "}";
}

} // namespace zr
