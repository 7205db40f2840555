/*
 * Checks the process registry: a class registered twice keeps only its first name, and lookups
 * ignore case. Unknown or empty names create nothing, and a name whose factory yields no form
 * makes RunProcess return -1.
 */
#include "platform/ProcessRegistry.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

// A minimal process type whose Execute returns 1 and which ignores parameters.
class NamedForm final : public IRegisteredProcess {
public:
    std::int32_t Execute(bool) override { return 1; }
    void SetParameters(const std::vector<std::string>&) override {}
};

TEST(ProcessRegistry, AClassKeepsItsFirstNameAndNamesIgnoreCase) {
    RegisterProcess<NamedForm>("RegistryTestForm");
    RegisterProcess<NamedForm>("RegistryTestOther");

    EXPECT_NE(CreateProcessByName("registrytestform"), nullptr);
    EXPECT_NE(CreateProcessByName("REGISTRYTESTFORM"), nullptr);
    // The class's second name was never taken, so it creates nothing and ReplaceProcess refuses
    // it.
    EXPECT_EQ(CreateProcessByName("RegistryTestOther"), nullptr);
    EXPECT_EQ(CreateProcessByName(""), nullptr);
    EXPECT_FALSE(ReplaceProcess("RegistryTestOther", [] { return nullptr; }));
}

TEST(ProcessRegistry, NameWithoutAFormStartsNothing) {
    RegisterProcess(typeid(int), [] { return nullptr; }, "RegistryTestBroken");
    EXPECT_EQ(RunProcess("RegistryTestBroken", 1, ""), -1);
    EXPECT_EQ(RunProcess("", 1, ""), -1);
}

} // namespace
} // namespace zr
