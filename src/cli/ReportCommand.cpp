/*
 * Runs the "report" subcommand. It checks the folder and the optional folder of last year's files,
 * then reads the installation's data list when one can be read. It matches each data set of that
 * list to a file of the folder and appends a row for each file no data set claims. Each written
 * row then claims a file of the same data set among last year's files. BuildOfficeReport turns the
 * rows into the report, which WriteOfficeReport writes into the folder. FolderFiles records every
 * claim, so no file of either folder serves two rows.
 */
#include "cli/BatchExport.h"
#include "cli/CommandSetup.h"
#include "cli/Commands.h"
#include "cli/ComparisonOutput.h"
#include "cli/OfficeReport.h"
#include "cli/OfficeReportFiles.h"
#include "cli/Terminal.h"
#include "corptax/ExportSession.h"
#include "corptax/HojinZeiDataExport.h"
#include "data/errors/DbErrorReport.h"
#include "data/selection/DataSentakuJyoken.h"
#include "data/selection/DataSentakuListCtl.h"
#include "platform/Translation.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>

namespace zr::cli {
namespace {

namespace fs = std::filesystem;

// Exit codes of "report": written whole; written, some clients' pages refused; not written.
constexpr int kExitWritten = 0;
constexpr int kExitPagesRefused = 1;
constexpr int kExitFailed = 2;

constexpr const char* kIndexName = "index.html";

struct ReportArgs {
    std::string folder;
    std::string previous;
    std::string appData;
    review::ComparisonRule rule;
};

// The files a folder holds, by name; the report's own index and hidden files (among them what
// a killed write left half-made) left out.
std::vector<fs::path> FilesOf(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Only regular files count, so subfolders such as the pages folder of an earlier run are
        // passed over; any name starting with a dot is left out too.
        if (entry.is_regular_file() && name != kIndexName && !name.starts_with('.')) {
            files.push_back(entry.path());
        }
    }
    // Sorting gives a fixed order, independent of how the directory lists its entries, both for
    // the rows of unclaimed files and for the order Take tries candidates in.
    std::sort(files.begin(), files.end());
    return files;
}

// The data set a batch's file name names: its code, before the first "_".
std::string CodeOf(const fs::path& file) {
    const std::string stem = file.stem().string();
    // With no "_" find yields npos and the whole stem is the code: "0123_Acme.txt" gives "0123",
    // and "0123.txt" gives "0123" as well.
    return stem.substr(0, stem.find('_'));
}

// The files of a folder not yet claimed by a row: the batch's name of a data set first, else
// any file of its code.
class FolderFiles {
public:
    explicit FolderFiles(const fs::path& folder) : files_(FilesOf(folder)) {}

    std::optional<fs::path> Take(const std::string& code, const std::string& company) {
        const std::string name = BatchFileName(code, company);
        // The first pass looks for the exact name BatchFileName gives, the second for any file of
        // the code. A taken file is skipped in both, so a second data set of the same code falls
        // back to another file of that code, or to none.
        for (const bool byName : {true, false}) {
            for (const fs::path& file : files_) {
                const bool fits = byName ? file.filename() == name : CodeOf(file) == code;
                // insert's second is false when the file was claimed before, so this both tests
                // and records the claim in one step.
                if (fits && taken_.insert(file).second) {
                    return file;
                }
            }
        }
        return std::nullopt;
    }
    std::vector<fs::path> Rest() const {
        std::vector<fs::path> rest;
        for (const fs::path& file : files_) {
            if (taken_.count(file) == 0) {
                rest.push_back(file);
            }
        }
        return rest;
    }

private:
    std::vector<fs::path> files_;
    std::set<fs::path> taken_;
};

// The data list of the installation, as `list --all` reads it without a logon; the reason when
// it cannot be read (no installation here, a database that does not open).
struct DataList {
    std::vector<TDataSentakuRec> Entries;
    TDataSentakuJyoken Offered;
    std::string RequiredVersion;
    std::string Remark;
};

// Any failure on the way (no installation, a database that does not open, a list that cannot be
// read) ends in the catch. The catch empties Entries so no part of a list is used, and puts the
// reason in Remark for the index.
DataList ReadDataList(AppContext& context, const std::string& appData) {
    DataList list;
    try {
        LoadCommandInstallation(context, appData);
        // Without one here, the report stands on the files alone, without a database's error.
        const fs::path systemDatabase =
            fs::path(context.SystemDef.SysDir) / context.AppInfo.Zaimu.DataDefFile;
        // Only a stand-alone installation is checked for its file here; other kinds go straight on
        // to the connection test.
        if (context.EnvKind == EnvKind::StandAlone && !fs::is_regular_file(systemDatabase)) {
            throw EExportSetupError(
                Tr("there is no installation here ({1} is missing)", {systemDatabase.string()}));
        }
        ExportSession session(context);
        if (!session.Dm().fnAccDefConnected(context.SystemDef.ServerName, true)) {
            throw EExportSetupError(
                Tr("the system database in {1} could not be opened", {context.SystemDef.SysDir}));
        }
        TDataSentakuListCtl control(session.Dm());
        control.SetDataPlace(context.SystemDef.ServerDataPlace);
        // A shutdown begun while the list was read counts as a failure too; Report checks
        // DbShutdownStarted again and gives up before writing.
        if (!control.Execute() || DbShutdownStarted()) {
            throw EExportSetupError(Tr("the data list could not be read"));
        }
        list.Entries = control.Items();
        // The version the filing export requires, and the selection built from it, decide which
        // data sets count as offered when EntriesOf meets a data set without a file.
        list.RequiredVersion = THojinZeiDataExport(0, {}, context.AppInfo).RequiredVersion;
        list.Offered = ExportSelectionJyoken(list.RequiredVersion);
    } catch (const std::exception& error) {
        list.Entries.clear();
        list.Remark = Tr("The data list was not read ({1}): the rows follow the files' names, "
                         "and kinds and data sets not offered are not known.",
                         {error.what()});
    }
    return list;
}

// Last year's file of a data set in the folder of last year's files: the same name, else one
// of the same code.
void FindPreviousYear(ReportEntry& entry, FolderFiles* previous, const fs::path& folder) {
    // Without --previous there is nothing to match, and the row keeps neither a previous year nor
    // a note.
    if (previous == nullptr) {
        return;
    }
    const std::optional<fs::path> file = previous->Take(entry.Code, entry.Company);
    if (!file) {
        entry.PreviousYearNote = Tr("no file of it in {1}", {folder.string()});
        return;
    }
    try {
        // A file that cannot be read stays claimed, so no other row takes it; the row carries the
        // reason instead.
        entry.PreviousYear = review::ReadIntermediateFile(*file);
    } catch (const std::exception& error) {
        entry.PreviousYearNote = Tr("{1} could not be read: {2}", {file->string(), error.what()});
    }
}

std::vector<ReportEntry> EntriesOf(const fs::path& folder, const DataList& list,
                                   FolderFiles* previous, const fs::path& previousFolder) {
    FolderFiles files(folder);
    std::vector<ReportEntry> entries;
    for (const TDataSentakuRec& data : list.Entries) {
        ReportEntry& entry = entries.emplace_back();
        entry.Code = data.DATACODE;
        // The trade name when there is one, else the entry text.
        entry.Company = data.SHOUGOU.empty() ? data.ENTTEXT : data.SHOUGOU;
        entry.Year = data.KISHU.FormatSlashed() + "-" + data.KIMATU.FormatSlashed();
        entry.Kind = KindOf(data.DATATYPE, data.GASSAN);
        const bool offered = MatchesJyoken(data, list.Offered);
        if (const std::optional<fs::path> file = files.Take(entry.Code, entry.Company)) {
            entry.File = *file;
            entry.Result = ReportResult::Written;
        } else {
            // Without a file, a data set the export would offer reads as NoFile; one it would not
            // offer reads as NotOffered, with the reason NotOfferedReason gives.
            entry.Result = offered ? ReportResult::NoFile : ReportResult::NotOffered;
            entry.Reason = offered ? std::string()
                                   : NotOfferedReason(data, list.Offered, list.RequiredVersion);
        }
    }
    // Files no data set of the list claims, after them in the order of their names.
    for (const fs::path& file : files.Rest()) {
        // Rows for unclaimed files carry only code and file; their company, year and kind stay
        // empty.
        ReportEntry& entry = entries.emplace_back();
        entry.Code = CodeOf(file);
        entry.File = file;
        entry.Result = ReportResult::Written;
    }
    // Last year's files are claimed only once every row exists, so the listed data sets claim
    // first, in list order, before the files no data set claimed.
    for (ReportEntry& entry : entries) {
        if (entry.Result == ReportResult::Written) {
            FindPreviousYear(entry, previous, previousFolder);
        }
    }
    return entries;
}

int Report(const ReportArgs& args) {
    const fs::path folder = fs::absolute(args.folder);
    std::error_code error;
    // The error_code form keeps a missing or unreachable path from throwing; it then simply reads
    // as not a folder.
    if (!fs::is_directory(folder, error)) {
        std::cerr << Tr("report: {1} is not a folder", {folder.string()}) << '\n';
        return kExitFailed;
    }
    std::optional<FolderFiles> previous;
    const fs::path previousFolder =
        args.previous.empty() ? fs::path() : fs::absolute(args.previous);
    if (!previousFolder.empty()) {
        if (!fs::is_directory(previousFolder, error)) {
            std::cerr << Tr("report: {1} is not a folder", {previousFolder.string()}) << '\n';
            return kExitFailed;
        }
        // Last year's folder is listed once here, and that one FolderFiles is shared by every row.
        previous.emplace(previousFolder);
    }
    AppContext context;
    const DataList list = ReadDataList(context, args.appData);
    // A shutdown begun during the list read ends the run before anything is written.
    if (DbShutdownStarted()) {
        return kExitFailed;
    }
    OfficeReport report = BuildOfficeReport(
        EntriesOf(folder, list, previous ? &*previous : nullptr, previousFolder), args.rule);
    report.Folder = folder.string();
    report.ListRemark = list.Remark;
    try {
        // WriteOfficeReport returns how many client pages it refused; a throw means the index
        // itself was not written.
        const int refused = WriteOfficeReport(report, folder, context);
        std::cout << Tr("Report written: {1}", {(folder / kIndexName).string()}) << '\n';
        for (const ReportRow& row : report.Rows) {
            // Codes and reasons pass through Printable before they reach the terminal.
            if (!row.PageRefusal.empty()) {
                std::cerr << Tr("report: the page of {1} was not written: {2}",
                                {Printable(row.Entry.Code), Printable(row.PageRefusal)})
                          << '\n';
            }
        }
        return refused == 0 ? kExitWritten : kExitPagesRefused;
    } catch (const std::exception& error) {
        std::cerr << Tr("report: the report was not written: {1}", {error.what()}) << '\n';
        return kExitFailed;
    }
}

} // namespace

void AddReportCommands(CLI::App& app, int& exitCode) {
    CLI::App* command = app.add_subcommand(
        "report",
        Tr("Write the office's year end on one page: FOLDER/index.html with a row for every "
           "data set of the data list and every file of the folder, and FOLDER/pages/CODE.html "
           "with the review of each file. Exit status: 0 written; 1 written, some pages refused; "
           "2 not written"));
    // Shared, so the storage the options write into lives as long as the callback that reads it
    // after parsing.
    auto args = std::make_shared<ReportArgs>();
    command->add_option("FOLDER", args->folder, Tr("The folder of intermediate files"))
        ->required()
        ->type_name(Tr("FOLDER"));
    command
        ->add_option("--previous", args->previous,
                     Tr("The folder of last year's files, to set each file beside the file of "
                        "its data set there"))
        ->type_name(Tr("FOLDER"));
    AddComparisonRuleOptions(*command, args->rule);
    AddAppDataOption(*command, args->appData);
    command->callback([args, &exitCode] { exitCode = Report(*args); });
}

} // namespace zr::cli
