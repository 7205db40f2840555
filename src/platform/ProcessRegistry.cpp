/*
 * Keeps a process-wide list of form classes, each with a factory and a name, and starts a form by
 * name. RegisterProcess adds one entry per class, Find looks entries up by name without regard to
 * ASCII case, and CreateProcessByName calls the factory. RunProcess wraps that in a busy cursor,
 * passes the parameter lines plus a FormStyle line, and runs the form. The shown busy cursor also
 * marks a start under way, so a RunProcess call made during one returns -1 without starting
 * anything.
 */
#include "platform/ProcessRegistry.h"

#include "platform/UiPort.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace zr {
namespace {

constexpr const char* kNoInterface =
    "処理を起動するためのインターフェースが実装されていません。\r"
    "ライブラリのロードに失敗した可能性があります。";
constexpr std::int32_t kModalNormalWindow = 1;

struct Registration {
    std::type_index formClass;
    ProcessFactory factory;
    std::string name;
};

// A function-local static, so the list exists on first use whatever order other files'
// registrations run in.
std::vector<Registration>& Registry() {
    static std::vector<Registration> registry;
    return registry;
}

// Names of different lengths never match; each byte pair is lowercased after a cast to unsigned
// char, which keeps bytes above 127 valid arguments for tolower.
bool SameName(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

// Registration is deduplicated by class, not by name, so two classes may share a name; the first
// one registered is then found.
Registration* Find(const std::string& name) {
    auto& registry = Registry();
    const auto found = std::find_if(registry.begin(), registry.end(),
                                    [&](const Registration& r) { return SameName(r.name, name); });
    return found == registry.end() ? nullptr : &*found;
}

// Splits on "\n" first and each line again on "\r", dropping empty pieces, so "A=1\r\nB=2" gives
// "A=1" and "B=2".
std::vector<std::string> ParameterLines(const std::string& parameters) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(parameters);
    while (std::getline(in, line)) {
        std::istringstream pieces(line);
        std::string piece;
        while (std::getline(pieces, piece, '\r')) {
            if (!piece.empty()) {
                lines.push_back(piece);
            }
        }
    }
    return lines;
}

// The busy cursor is shown for the whole start and taken away on every path.
class BusyCursor {
public:
    BusyCursor() { Ui().SetBusyCursor(true); }
    ~BusyCursor() {
        try {
            Ui().SetBusyCursor(false);
        } catch (...) {
            // A cursor is not worth ending the process for.
        }
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

void RegisterProcess(std::type_index formClass, ProcessFactory factory, const std::string& name) {
    auto& registry = Registry();
    const bool known = std::any_of(registry.begin(), registry.end(),
                                   [&](const Registration& r) { return r.formClass == formClass; });
    if (!known) {
        registry.push_back({formClass, std::move(factory), name});
    }
}

std::unique_ptr<IRegisteredProcess> CreateProcessByName(const std::string& name) {
    const Registration* registration = Find(name);
    return registration != nullptr && registration->factory ? registration->factory() : nullptr;
}

bool ReplaceProcess(const std::string& name, ProcessFactory factory) {
    Registration* registration = Find(name);
    if (registration == nullptr) {
        return false;
    }
    registration->factory = std::move(factory);
    return true;
}

std::int32_t RunProcess(const std::string& name, std::int32_t mode,
                        const std::string& parameters) {
    if (name.empty() || Ui().BusyCursorShown()) {
        return -1;
    }
    BusyCursor busy;
    std::unique_ptr<IRegisteredProcess> instance = CreateProcessByName(name);
    if (!instance) {
        Ui().ShowMessage(kNoInterface, {}, MessageIcon::Error, MessageButtons::Ok);
        return -1;
    }
    std::vector<std::string> lines = ParameterLines(parameters);
    // Mode 1 gives FormStyle=2 and any other mode gives FormStyle=0; the line comes after all of
    // the caller's lines.
    lines.push_back("FormStyle=" + std::to_string(mode == kModalNormalWindow ? 2 : 0));
    instance->SetParameters(lines);
    const bool modal = mode == kModalNormalWindow;
    const std::int32_t result = instance->Execute(modal);
    if (!modal) {
        instance.release(); // the form owns itself once it is shown
    }
    return result;
}

ShellHooks& Hooks() {
    static ShellHooks hooks;
    return hooks;
}

} // namespace zr
