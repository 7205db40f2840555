#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace zr {

// What a form started by name offers the launcher.
class IRegisteredProcess {
public:
    virtual ~IRegisteredProcess() = default;
    // Shows the form; modal: returns its result (1 OK), else returns 1 once it is shown. A form
    // shown without modality owns itself from then on and deletes itself when it closes.
    virtual std::int32_t Execute(bool modal) = 0;
    // The start parameters, one "name=value" a line.
    virtual void SetParameters(const std::vector<std::string>& lines) = 0;
};

// Makes one instance of a registered form; nothing when it cannot.
using ProcessFactory = std::function<std::unique_ptr<IRegisteredProcess>()>;

// Adds a form class under name; a class already registered keeps its first name.
void RegisterProcess(std::type_index formClass, ProcessFactory factory, const std::string& name);

template <class Form> void RegisterProcess(const std::string& name) {
    RegisterProcess(typeid(Form), [] { return std::make_unique<Form>(); }, name);
}

// A new instance of the form registered under name (compared without regard to ASCII case);
// nothing for a name nobody registered.
std::unique_ptr<IRegisteredProcess> CreateProcessByName(const std::string& name);

// Replaces the factory of the class registered under name, leaving its place and name; false
// when no class has that name. Lets a build or a test put its own form behind a name.
bool ReplaceProcess(const std::string& name, ProcessFactory factory);

// The launcher: starts the form registered under name with the lines of parameters (separated
// by "\r" or "\n") and "FormStyle=2" for mode 1 (a modal normal window), "FormStyle=0"
// otherwise. -1 for an empty name, while the busy cursor shows (another start is under way),
// and for a name without a form (after the box saying so); else the form's Execute result.
std::int32_t RunProcess(const std::string& name, std::int32_t mode, const std::string& parameters);

// The slots through which the shared dialogs reach their host. The main form fills them while it
// exists; empty otherwise.
using TMenuCommandHook = std::function<std::int32_t(std::int32_t command, const std::string&)>;
using TRunProcessHook = std::function<std::int32_t(const std::string& name, std::int32_t mode,
                                                   const std::string& parameters)>;
struct ShellHooks {
    TMenuCommandHook MenuCommandHook;
    TRunProcessHook RunProcessHook;
};
ShellHooks& Hooks();

} // namespace zr
