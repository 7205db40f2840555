// No destructor of the program lets an exception out: one that does ends the process
// (destructors are noexcept) in the middle of releasing what a run holds. The rule read from the
// sources: every call a destructor makes is to a function that cannot throw (declared noexcept
// in src/, or one of the library calls listed below), or sits in a try block that catches
// std::exception or everything. The catch handlers' own calls follow the same rule.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Calls that report failure without throwing: the C library and POSIX, libxml2 and iconv, the
// engine's reference counting (release, dispose), standard containers' lookups and removals,
// std::exception::what, the file system's error_code forms (remove_all), joining a thread that
// was started, Qt (built without exceptions), the two ports' setters that only store a pointer,
// and the words the scan takes for calls that are not.
const std::set<std::string> kNonThrowing = {
    "close",      "write",       "abort",
    "tcsetattr",  "iconv_close", "explicit_bzero",
    "xmlFreeDoc", "release",     "dispose",
    "empty",      "size",        "data",
    "begin",      "end",         "find",
    "erase",      "remove",      "what",
    "remove_all", "join",        "lock",
    "lock_guard", "setEnabled",  "removeEventFilter",
    "instance",   "InstallUi",   "SetApplicationEnd",
    "if",         "while",       "for",
    "switch",     "catch",       "return",
    "sizeof",     "static_cast",
};

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text with comments, string and character literals blanked, so that braces and calls in
// them are not read as code.
std::string CodeOnly(const std::string& text) {
    std::string code = text;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code.compare(i, 2, "//") == 0) {
            while (i < code.size() && code[i] != '\n') {
                code[i++] = ' ';
            }
        } else if (code.compare(i, 2, "/*") == 0) {
            const std::size_t end = code.find("*/", i);
            const std::size_t stop = end == std::string::npos ? code.size() : end + 2;
            for (; i < stop; ++i) {
                code[i] = code[i] == '\n' ? '\n' : ' ';
            }
        } else if (code[i] == '"' || code[i] == '\'') {
            const char quote = code[i++];
            while (i < code.size() && code[i] != quote) {
                if (code[i] == '\\') {
                    code[i++] = ' ';
                }
                code[i++] = ' ';
            }
        }
    }
    return code;
}

// Index just past the brace that closes the one at open.
std::size_t PastBlock(const std::string& code, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < code.size(); ++i) {
        depth += code[i] == '{' ? 1 : code[i] == '}' ? -1 : 0;
        if (depth == 0) {
            return i + 1;
        }
    }
    return code.size();
}

struct Span {
    std::size_t from = 0;
    std::size_t to = 0;
};

// The try blocks of body whose handlers catch std::exception or everything.
std::vector<Span> GuardedTries(const std::string& body) {
    std::vector<Span> guarded;
    static const std::regex tryBlock(R"(\btry\s*\{)");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), tryBlock);
         it != std::sregex_iterator(); ++it) {
        const std::size_t open = it->position() + it->length() - 1;
        const std::size_t end = PastBlock(body, open);
        bool catchesAll = false;
        static const std::regex handler(R"(^\s*catch\s*\(([^)]*)\)\s*\{)");
        std::smatch match;
        std::size_t next = end;
        std::string rest = body.substr(next);
        while (std::regex_search(rest, match, handler)) {
            const std::string caught = match[1];
            catchesAll = catchesAll || caught.find("...") != std::string::npos ||
                         caught.find("std::exception") != std::string::npos;
            next = PastBlock(body, next + match.length() - 1);
            rest = body.substr(next);
        }
        if (catchesAll) {
            guarded.push_back({open, end});
        }
    }
    return guarded;
}

// The functions src/ declares noexcept, by name.
std::set<std::string> NoexceptFunctions(const std::vector<std::string>& sources) {
    std::set<std::string> names;
    static const std::regex declared(R"((\w+)\s*\([^;{}()]*\)\s*(?:const\s*)?noexcept\b)");
    for (const std::string& code : sources) {
        for (auto it = std::sregex_iterator(code.begin(), code.end(), declared);
             it != std::sregex_iterator(); ++it) {
            names.insert((*it)[1]);
        }
    }
    return names;
}

// What is wrong with each destructor of the file: "file:line ~Name calls Call".
std::vector<std::string> Faults(const std::string& name, const std::string& code,
                                const std::set<std::string>& allowed) {
    std::vector<std::string> faults;
    static const std::regex destructor(R"(~(\w+)\s*\(\s*\)\s*(?:override\s*)?(?:noexcept\s*)?\{)");
    static const std::regex call(R"(([A-Za-z_]\w*)\s*\()");
    for (auto it = std::sregex_iterator(code.begin(), code.end(), destructor);
         it != std::sregex_iterator(); ++it) {
        const std::size_t open = it->position() + it->length() - 1;
        const std::string body = code.substr(open, PastBlock(code, open) - open);
        const std::vector<Span> guarded = GuardedTries(body);
        for (auto c = std::sregex_iterator(body.begin(), body.end(), call);
             c != std::sregex_iterator(); ++c) {
            const auto at = static_cast<std::size_t>(c->position());
            const bool inTry = std::any_of(guarded.begin(), guarded.end(),
                                           [&](const Span& s) { return at > s.from && at < s.to; });
            const std::string callee = (*c)[1];
            if (!inTry && allowed.count(callee) == 0) {
                const auto line = std::count(code.begin(), code.begin() + it->position(), '\n') + 1;
                faults.push_back(name + ":" + std::to_string(line) + " ~" + (*it)[1].str() +
                                 " calls " + callee);
            }
        }
    }
    return faults;
}

std::set<std::string> Allowed(const std::vector<std::string>& sources) {
    std::set<std::string> allowed = NoexceptFunctions(sources);
    allowed.insert(kNonThrowing.begin(), kNonThrowing.end());
    return allowed;
}

TEST(DestructorRule, NoDestructorInTheSourcesLetsAnExceptionOut) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(ZR_SOURCE_DIR) / "src")) {
        const fs::path ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) {
            files.push_back(entry.path());
        }
    }
    ASSERT_GT(files.size(), 100U) << "the sources were not found";
    std::vector<std::string> sources;
    for (const fs::path& file : files) {
        sources.push_back(CodeOnly(Read(file)));
    }
    const std::set<std::string> allowed = Allowed(sources);
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string name = fs::relative(files[i], ZR_SOURCE_DIR).string();
        for (std::string& fault : Faults(name, sources[i], allowed)) {
            faults.push_back(std::move(fault));
        }
    }
    std::string listed;
    for (const std::string& fault : faults) {
        listed += fault + "\n";
    }
    EXPECT_TRUE(faults.empty()) << listed;
}

// The rule itself: what it lets pass and what it catches.
TEST(DestructorRule, ReadsCallsOutsideAGuardingTryAsFaults) {
    const std::set<std::string> allowed = Allowed({CodeOnly("void Quiet() noexcept;")});
    struct Case {
        const char* code;
        bool faulty;
    };
    const Case cases[] = {
        {"A::~A() { Release(); }", true},
        {"A::~A() { try { Release(); } catch (...) {} }", false},
        {"A::~A() { try { Release(); } catch (const std::exception& e) { Quiet(); } }", false},
        {"A::~A() { try { Release(); } catch (const fb::Error&) {} }", true},
        {"A::~A() { try { Release(); } catch (...) { Report(); } }", true},
        {"A::~A() { Quiet(); ::close(fd_); }", false},
        {"A::~A() { // Release();\n Quiet(); }", false},
        {"struct B { ~B() override { Quiet(); Detach(); } };", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!Faults("x.cpp", CodeOnly(c.code), allowed).empty(), c.faulty) << c.code;
    }
}

} // namespace
