#include "cli/WorkFolder.h"

#include "corptax/ExportSession.h"
#include "data/install/SystemDef.h"
#include "platform/Translation.h"

#include <stdlib.h>
#include <system_error>

namespace zr::cli {

namespace fs = std::filesystem;

WorkFolder::WorkFolder(TSystemDef& def) : def_(def), previous_(def.WorkDir) {
    std::string pattern =
        (fs::path(def.WorkDir.empty() ? def.TempDir : def.WorkDir) / "zenomu-rendo-job-XXXXXX")
            .string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw EExportSetupError(Tr("a work folder for the run cannot be made in {1}",
                                   {fs::path(pattern).parent_path().string()}));
    }
    path_ = pattern;
    def.WorkDir = path_.string();
}

WorkFolder::~WorkFolder() {
    def_.WorkDir = previous_;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

} // namespace zr::cli
