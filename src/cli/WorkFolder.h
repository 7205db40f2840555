#pragma once

#include "platform/RunMark.h"

#include <filesystem>
#include <memory>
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
//
// Each folder carries a mark its run holds for its life. A run killed outright cannot remove
// its folder, with the copy of a client's settings in it: the next run removes every folder of
// this user whose mark no process holds.
class WorkFolder {
public:
    explicit WorkFolder(TSystemDef& def);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    static constexpr const char* kNamePrefix = "zenomu-rendo-job-";
    static constexpr const char* kMarkName = ".run";

private:
    TSystemDef& def_;
    std::string previous_;
    std::filesystem::path path_;
    std::unique_ptr<RunMark> mark_;
};

} // namespace zr::cli
