#include "cli/WorkFolder.h"

#include "corptax/ExportSession.h"
#include "data/install/SystemDef.h"
#include "platform/Translation.h"

#include <optional>
#include <stdlib.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace zr::cli {

namespace fs = std::filesystem;

namespace {

// The work folders in parent left by runs that ended before they could remove them: this
// user's folders whose mark is there, written and held by no process. An empty mark is one a
// run is making right now.
void RemoveAbandoned(const fs::path& parent) {
    std::error_code error;
    for (fs::directory_iterator entry(parent, error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path folder = entry->path();
        struct stat info {};
        if (folder.filename().string().rfind(WorkFolder::kNamePrefix, 0) != 0 ||
            ::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::geteuid()) {
            continue;
        }
        RunMark mark(folder / WorkFolder::kMarkName);
        const std::optional<std::string> left = mark.LockAbandoned();
        if (left && !left->empty()) {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    }
}

} // namespace

WorkFolder::WorkFolder(TSystemDef& def) : def_(def), previous_(def.WorkDir) {
    const fs::path parent = def.WorkDir.empty() ? def.TempDir : def.WorkDir;
    RemoveAbandoned(parent);
    std::string pattern = (parent / (std::string(kNamePrefix) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw EExportSetupError(
            Tr("a work folder for the run cannot be made in {1}", {parent.string()}));
    }
    path_ = pattern;
    def.WorkDir = path_.string();
    // A mark that cannot be held leaves the folder to be removed by this run alone.
    mark_ = std::make_unique<RunMark>(path_ / kMarkName);
    mark_->Hold("pid=" + std::to_string(::getpid()) + "\n");
}

WorkFolder::~WorkFolder() {
    def_.WorkDir = previous_;
    std::error_code ignored;
    fs::remove_all(path_, ignored); // the mark is held until the folder is gone
}

} // namespace zr::cli
