#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Marks a text for the catalogue where it is defined and not yet read; Tr reads it where it is
// shown.
#define N_(text) text

namespace zr {

// The program's own texts are English in the code and read through GNU gettext (domain
// "zenomu-rendo"), so that each translation lives once, in po/ja.po. The catalogues are looked
// for in the folder "locale" beside the program (the build tree), else where the package puts
// them (share/locale of the installation's prefix). The system's own texts (the Japanese
// messages and captions of the accounting installation) are no English texts and are never
// looked up.

// The command line: the language the locale asks for, as every program of the system chooses
// it (the locale of LC_ALL, else LC_MESSAGES, else LANG; LANGUAGE, as gettext reads it, before
// the locale's own language unless the locale is "C"); English where there is no catalogue for
// it. The characters follow the locale too (LC_CTYPE); numbers never do (LC_NUMERIC stays "C").
void UseLocaleLanguage();

// The wizard: Japanese whatever the locale. gettext reads LANGUAGE before the locale, except
// under the "C" locale, whose messages are left as written; there the messages' locale becomes
// C.UTF-8, which differs from "C" in nothing else the messages use. The characters are the
// locale's when it has UTF-8 ones, else C.UTF-8's; numbers stay "C".
void UseJapanese();

// The text in the run's language; english itself when the catalogue has none.
const char* Tr(const char* english);
// The same with its places {1}, {2}, ... filled by arguments, in order. A place the
// translation leaves out is left out.
std::string Tr(const char* english, std::initializer_list<std::string_view> arguments);

// The place of the argument numbered number: "{1}" for 1.
std::string PlaceOf(std::size_t number);

// text with each place {n} it holds replaced by the n-th of arguments, in one pass: what an
// argument holds is never read as a place.
std::string FillPlaces(std::string_view text, const std::vector<std::string_view>& arguments);
template <typename Strings>
std::string FillPlaces(std::string_view text, const Strings& arguments) {
    return FillPlaces(text,
                      std::vector<std::string_view>(std::begin(arguments), std::end(arguments)));
}

} // namespace zr
