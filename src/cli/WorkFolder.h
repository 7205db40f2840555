#pragma once

#include <filesystem>
#include <string>

namespace zr {
struct TSystemDef;
}

namespace zr::cli {

// A work folder of one run (or of one lane of a batch), made in the installation's work folder
// and removed with everything in it when the run ends. The work copy of the wizard's settings
// (and what the settings store writes beside it) is one file per folder: another run of the
// same user at the same time (the wizard, a second export, a second batch, another worker of
// this one) must not share it, or it would read the other run's settings. WorkDir names it
// while it lives. Throws EExportSetupError when it cannot be made.
class WorkFolder {
public:
    explicit WorkFolder(TSystemDef& def);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

private:
    TSystemDef& def_;
    std::string previous_;
    std::filesystem::path path_;
};

} // namespace zr::cli
