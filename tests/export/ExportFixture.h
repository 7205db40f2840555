#pragma once

#include "export/ComDataExport.h"
#include "platform/RegistryStore.h"
#include "support/EnvGuard.h"
#include "support/TestFolder.h"

#include <functional>
#include <gtest/gtest.h>

namespace zr::test {

// The smallest export: DATA is whatever the test asks for, empty by default.
class SkeletonExport : public TComDataExport {
public:
    using TComDataExport::TComDataExport;

    void SetDataNode(TXmlSaveDoc& doc) override {
        if (WriteData) {
            WriteData(doc);
        } else {
            doc.AddNode(nullptr, "DATA");
        }
    }

    std::function<void(TXmlSaveDoc&)> WriteData;
};

// An application-data folder of the test's own, with the standard installation's registry
// names (products below "SOFTWARE\Tavrel", the accounting product's code "QdZaimu").
class ExportFixture : public ::testing::Test {
protected:
    ExportFixture() {
        env_.Set("ZENOMU_APPDATA", AppData().string());
        appInfo_.Application.RegKey = "SOFTWARE\\Tavrel";
        appInfo_.Zaimu.RegKey = "QdZaimu";
    }

    std::filesystem::path AppData() const { return folder_.Path() / "appdata"; }
    std::filesystem::path IniDir() const { return AppData() / "tavrel" / "quendazaimu" / "ini"; }
    const TAppInfoRec& AppInfo() const { return appInfo_; }

    void RegisterProduct(const std::string& subKey, const std::string& product,
                         const std::string& version) {
        std::filesystem::create_directories(IniDir());
        RegistryStore registry(IniDir() / RegistryStore::kFileName);
        registry.WriteString("SOFTWARE\\Tavrel\\" + subKey, "Product", product);
        registry.WriteString("SOFTWARE\\Tavrel\\" + subKey, "Version", version);
    }

    TestFolder folder_;

private:
    EnvGuard env_;
    TAppInfoRec appInfo_;
};

} // namespace zr::test
