#include "corptax/ExportTarget.h"

#include "corptax/ExportSession.h"
#include "platform/FileReplace.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace zr {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kXmlDeclaration = "<?xml";

// The folders of the installation a file of the export must never replace: the accounting
// product's data and settings (the data set files, its information file, the local settings,
// the logs) and the program's own files.
std::vector<fs::path> InstallationFolders(const AppContext& context) {
    const TSystemDef& def = context.SystemDef;
    std::vector<fs::path> folders;
    for (const std::string* folder :
         {&def.DataRoot, &def.SysDir, &def.IniDir, &def.LogDir, &def.DocDataDir, &def.ExeDir}) {
        folders.emplace_back(*folder);
    }
    // In client/server work the data set's folder is a path on the server.
    if (context.EnvKind == EnvKind::StandAlone) {
        folders.emplace_back(def.DataPath);
    }
    std::erase_if(folders, [](const fs::path& folder) { return folder.empty(); });
    return folders;
}

bool Inside(const fs::path& file, const fs::path& folder) {
    std::error_code error;
    const fs::path real = fs::weakly_canonical(fs::absolute(folder, error), error);
    if (error) {
        return false;
    }
    const auto [fileEnd, folderEnd] =
        std::mismatch(file.begin(), file.end(), real.begin(), real.end());
    // weakly_canonical keeps a trailing separator as an empty last element.
    return folderEnd == real.end() || (std::next(folderEnd) == real.end() && folderEnd->empty());
}

bool HasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

bool BeginsWith(const fs::path& file, std::string_view opening) {
    std::ifstream in(file, std::ios::binary);
    std::string head(opening.size(), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    return in && head == opening;
}

} // namespace

std::optional<Message> ExportTargetRefusal(const fs::path& file, const AppContext& context,
                                           WrittenFile kind) {
    const std::string name = file.string();
    if (file.filename().empty()) {
        return Message(messages::kTargetNamesFolder, {name});
    }
    if (HasLineBreak(name)) {
        return Message(messages::kTargetHasLineBreak, {name});
    }
    std::error_code error;
    fs::path target;
    try {
        target = WriteTarget(fs::absolute(file, error));
    } catch (const fs::filesystem_error& failure) {
        return Message(failure.code() == std::errc::permission_denied
                           ? messages::kTargetOthersLink
                           : messages::kTargetLinkLeadsNowhere,
                       {name});
    }
    struct stat info {};
    const bool exists = ::lstat(target.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) {
        return Message(messages::kTargetNamesFolder, {name});
    }
    if (exists && !S_ISREG(info.st_mode)) {
        return Message(messages::kTargetNotRegular, {name});
    }
    const fs::path folder = target.parent_path();
    if (!fs::is_directory(folder, error)) {
        return Message(messages::kTargetFolderMissing, {folder.string()});
    }
    const fs::path real = fs::weakly_canonical(target, error);
    // The root folder stands for the system drive, which the file page keeps every file out of.
    if (real.parent_path() == real.root_path()) {
        return Message(messages::kTargetInRootFolder, {name});
    }
    for (const fs::path& installation : InstallationFolders(context)) {
        if (Inside(real, installation)) {
            return Message(messages::kTargetInsideInstallation, {installation.string(), name});
        }
    }
    if (!exists) {
        return std::nullopt;
    }
    // Replacing a file makes the new one belong to this user, and the folder's write permission
    // alone allows it: ask about the file itself.
    if (info.st_uid != ::geteuid()) {
        return Message(messages::kTargetOthersFile, {name});
    }
    if ((info.st_mode & S_IWUSR) == 0 || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS)) {
        return Message(messages::kTargetReadOnly, {name});
    }
    if (kind == WrittenFile::IntermediateFile && !BeginsWith(target, kXmlDeclaration)) {
        return Message(messages::kTargetNotIntermediate, {name});
    }
    if (kind == WrittenFile::ReviewPage && !BeginsWith(target, kReviewPageOpening)) {
        return Message(messages::kTargetNotReviewPage, {name});
    }
    return std::nullopt;
}

void CheckExportTarget(const fs::path& file, const AppContext& context, WrittenFile kind) {
    if (const std::optional<Message> refusal = ExportTargetRefusal(file, context, kind)) {
        throw EExportSetupError(refusal->Text());
    }
}

} // namespace zr
