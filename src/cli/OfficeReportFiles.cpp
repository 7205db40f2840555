/*
 * Writes the report to disk. The index path is checked first and a refusal throws before anything
 * is written. When any row has a page, the pages folder is checked, or made, once. Each page is
 * then checked, rendered and replaced, and a failure is kept in that row's PageRefusal instead of
 * stopping the run. The index is written last, so it can show which pages were refused and leave
 * them unlinked.
 */
#include "cli/OfficeReportFiles.h"

#include "cli/OfficeReportHtml.h"
#include "corptax/ExportSession.h"
#include "corptax/ExportTarget.h"
#include "platform/FileReplace.h"
#include "platform/Translation.h"

namespace zr::cli {
namespace {

namespace fs = std::filesystem;

// Why file may not be written; empty when it may.
std::string Refusal(const fs::path& file, const AppContext& context) {
    std::error_code error;
    // symlink_status does not follow the link, so the link itself is seen. When the call fails,
    // the status it leaves is not a symlink and the target check below decides.
    if (fs::is_symlink(fs::symlink_status(file, error))) {
        return Tr("{1} is a symbolic link; the report is written through no link", {file.string()});
    }
    if (const std::optional<Message> refusal =
            ExportTargetRefusal(file, context, WrittenFile::ReviewPage)) {
        return refusal->Text();
    }
    return {};
}

// Why no page may be written into the pages folder; empty when they may (made when missing).
std::string PagesFolderRefusal(const fs::path& pages) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(pages, error);
    if (fs::is_symlink(status)) {
        return Tr("{1} is a symbolic link; the report is written through no link",
                  {pages.string()});
    }
    // A missing folder is made. create_directory makes only the last level, so folder itself must
    // already exist.
    if (!fs::exists(status)) {
        fs::create_directory(pages, error);
        if (error) {
            return Tr("the folder {1} cannot be made: {2}", {pages.string(), error.message()});
        }
        return {};
    }
    return fs::is_directory(status) ? std::string() : Tr("{1} is not a folder", {pages.string()});
}

} // namespace

int WriteOfficeReport(OfficeReport& report, const fs::path& folder, const AppContext& context) {
    const fs::path index = folder / "index.html";
    if (const std::string refusal = Refusal(index, context); !refusal.empty()) {
        throw EExportSetupError(refusal);
    }
    const bool anyPage = std::any_of(report.Rows.begin(), report.Rows.end(),
                                     [](const ReportRow& row) { return !row.Page.empty(); });
    // The folder is checked once, and its refusal stands for every page row.
    const std::string foldersRefusal = anyPage ? PagesFolderRefusal(folder / "pages") : "";
    int refused = 0;
    for (ReportRow& row : report.Rows) {
        if (row.Page.empty()) {
            continue;
        }
        const fs::path page = folder / row.Page;
        // With the folder refused, each page carries the folder's reason and is not checked on its
        // own.
        row.PageRefusal = foldersRefusal.empty() ? Refusal(page, context) : foldersRefusal;
        if (row.PageRefusal.empty()) {
            try {
                // An exception from rendering or writing one page becomes that row's refusal, and
                // the remaining pages are still written.
                ReplaceFileContents(page, RenderClientPage(row), "the page");
            } catch (const std::exception& error) {
                row.PageRefusal = error.what();
            }
        }
        refused += row.PageRefusal.empty() ? 0 : 1;
    }
    // Written after the pages so IndexRow sees each PageRefusal. An error writing the index
    // propagates to the caller.
    ReplaceFileContents(index, RenderReportIndex(report), "the page");
    return refused;
}

} // namespace zr::cli
