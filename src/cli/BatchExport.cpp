#include "cli/BatchExport.h"

#include "cli/Terminal.h"
#include "cli/WorkFolder.h"
#include "corptax/ExportTarget.h"
#include "corptax/HojinZeiDataExport.h"
#include "data/errors/DbErrorReport.h"
#include "data/selection/DataListLock.h"
#include "data/selection/DataSentakuJyoken.h"
#include "data/shared/SharedDataUse.h"
#include "export/Cp932XmlEncoding.h"
#include "export/ExportRun.h"
#include "platform/FileReplace.h"
#include "platform/MessageCatalogue.h"
#include "platform/StopRequest.h"
#include "platform/Translation.h"
#include "platform/UiPort.h"
#include "review/BooksComparison.h"
#include "review/IntermediateFile.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <set>
#include <thread>
#include <utility>

namespace zr::cli {
namespace {

namespace fs = std::filesystem;

// Bytes of the company's name in a file name: Japanese names take three bytes a character, and
// the file system allows 255 for the whole name.
constexpr std::size_t kCompanyNameBytes = 150;
constexpr const char* kTotalAssetsCheck = "BalanceSheet/Assets";

// Passes everything on to the port shown and keeps the last message the export showed: the
// reason of a data set that was not written. The thread that works on the data set tells its
// messages through it (ThreadUi). Beside other workers a message is shown whole under the
// lock and led by the data set it is about.
class MessageRecorder final : public UiPort {
public:
    MessageRecorder(UiPort& shown, std::mutex& showing) : shown_(shown), showing_(showing) {}
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                              MessageButtons buttons) override {
        if (icon != MessageIcon::Question) {
            last_ = text;
        }
        const std::lock_guard lock(showing_);
        return shown_.ShowMessage(lead_ + text, caption, icon, buttons);
    }
    void ShowDataState(const std::string& text, const std::vector<std::string>& lines) override {
        last_ = text;
        const std::lock_guard lock(showing_);
        shown_.ShowDataState(lead_ + text, lines);
    }
    void OpenProgress(const std::string& caption, const std::string& text) override {
        const std::lock_guard lock(showing_);
        shown_.OpenProgress(caption, lead_ + text);
    }
    void SetProgressText(const std::string& text) override {
        const std::lock_guard lock(showing_);
        shown_.SetProgressText(lead_ + text);
    }
    void CloseProgress() override {
        const std::lock_guard lock(showing_);
        shown_.CloseProgress();
    }
    void SetBusyCursor(bool busy) override {
        const std::lock_guard lock(showing_);
        shown_.SetBusyCursor(busy);
    }

    // What leads every message from now on: the data set under way, when others run beside it.
    void Lead(std::string lead) { lead_ = std::move(lead); }

    // The last message since the last call, or fallback when there was none.
    std::string Take(const std::string& fallback) {
        std::string last = std::exchange(last_, {});
        return last.empty() ? fallback : last;
    }

private:
    UiPort& shown_;
    std::mutex& showing_;
    std::string lead_;
    std::string last_;
};

// A message of the core on one line: its line breaks become blanks.
std::string OneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool Unsafe(unsigned char c) {
    return c < 0x20 || c == 0x7F ||
           std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
}

// At most limit bytes of a UTF-8 text, never cutting a character.
std::string CutAt(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) {
        return text;
    }
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

// Total assets, net income and the failed checks of the file just written.
void ReadBack(BatchRow& row) {
    try {
        const review::IntermediateFile file = review::ReadIntermediateFile(row.File);
        row.Checks = review::CheckFile(file);
        // The file writes no total of the assets: the checks add it up from its lines.
        for (const review::CheckResult& check : row.Checks) {
            if (check.Id == kTotalAssetsCheck) {
                row.TotalAssets = check.Written;
            }
        }
        if (const review::StatementLine* income = file.IncomeStatement.Find("NetIncome")) {
            row.NetIncome = income->Value();
        }
    } catch (const std::exception& error) {
        row.Reason = Tr("the file could not be read back: {1}", {FailureText(error)});
    }
}

// What one data set is exported with: a session of the run's operator, its shared-data steps
// and the port its messages go through.
struct Lane {
    ExportSession& session;
    TSharedDataUse& shared;
    MessageRecorder& recorder;
};

// A worker of a batch that exports several data sets side by side: a session of its own on the
// run's logon, its own data-set attachment and the run's system-database attachment, and its
// own work folder.
class Worker {
public:
    Worker(ExportSession& run, UiPort& shown, std::mutex& showing)
        : context_(run.Dm().Context()), workFolder_(context_.SystemDef), session_(context_),
          shared_(session_.Dm()), recorder_(shown, showing) {
        shared_.List().SetDataPlace(context_.SystemDef.ServerDataPlace);
        TDM& dm = session_.Dm();
        dm.IBDatabaseDEF.Share(run.Dm().IBDatabaseDEF);
        UseHostDataCheck(dm);
        dm.LoadEraTable();
    }
    ~Worker() {
        try {
            session_.Release();
        } catch (...) {
            // Every step of the release has reported its own failure.
        }
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    Lane GetLane() { return {session_, shared_, recorder_}; }

private:
    AppContext context_;
    WorkFolder workFolder_;
    ExportSession session_;
    TSharedDataUse shared_;
    MessageRecorder recorder_;
};

// The data sets still to export, in the order the workers take them. One that another run
// holds goes behind the others once, so that the run does them first.
class WorkQueue {
public:
    explicit WorkQueue(const std::vector<std::size_t>& order)
        : pending_(order.begin(), order.end()) {}

    struct Turn {
        std::size_t n = 0;
        bool mayWait = false; // nothing else left to do first: wait for it if it is held
    };
    std::optional<Turn> Next() {
        const std::lock_guard lock(mutex_);
        if (pending_.empty()) {
            return std::nullopt;
        }
        const std::size_t n = pending_.front();
        pending_.pop_front();
        return Turn{n, deferred_.count(n) != 0 || pending_.empty()};
    }
    void PutBack(std::size_t n) {
        const std::lock_guard lock(mutex_);
        deferred_.insert(n);
        pending_.push_back(n);
    }

private:
    std::mutex mutex_;
    std::deque<std::size_t> pending_;
    std::set<std::size_t> deferred_;
};

class BatchRun {
public:
    BatchRun(ExportSession& session, const fs::path& outDir, const ExportChoices& choices,
             bool previousYear)
        : session_(session), context_(session.Dm().Context()), shared_(session.Dm()),
          outDir_(outDir), choices_(choices), previousYear_(previousYear),
          requiredVersion_(THojinZeiDataExport(0, {}, context_.AppInfo).RequiredVersion),
          heldDataWait_(HeldDataWait(context_)) {}

    std::vector<BatchRow> Run(int jobs, std::ostream& progress) {
        TDataSentakuListCtl& list = shared_.List();
        list.SetDataPlace(context_.SystemDef.ServerDataPlace);
        if (!list.Execute()) {
            throw EExportSetupError(Tr("the data list could not be read"));
        }
        // Receiving a shared data set reads the list anew.
        const std::vector<TDataSentakuRec> entries = list.Items();
        const TDataSentakuJyoken offered = ExportSelectionJyoken(requiredVersion_);

        std::vector<BatchRow> rows;
        std::vector<Planned> plan;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const TDataSentakuRec& entry = entries[i];
            rows.push_back(RowOf(entry));
            if (MatchesJyoken(entry, offered)) {
                planned_.insert(outDirReached_ / rows.back().File.filename());
                plan.push_back({&entry, i, {}, {}});
            } else {
                rows.back().Outcome = BatchOutcome::NotOffered;
                rows.back().Reason = NotOfferedReason(entry, offered, requiredVersion_);
            }
        }
        const std::string total = std::to_string(plan.size());
        // The names are claimed in the list's order, whichever worker gets to a data set first.
        for (std::size_t n = 0; n < plan.size(); ++n) {
            plan[n].counter = "[" + std::to_string(n + 1) + "/" + total + "] " +
                              Printable(rows[plan[n].row].Code);
            plan[n].linkRefusal = LinkRefusal(rows[plan[n].row]);
        }

        const std::size_t workers = std::min<std::size_t>(std::max(jobs, 1), plan.size());
        if (workers <= 1) {
            const WorkFolder workFolder(context_.SystemDef);
            MessageRecorder recorder(Ui(), showing_);
            const ThreadUi port(recorder);
            std::vector<std::size_t> order(plan.size());
            std::iota(order.begin(), order.end(), std::size_t{0});
            WorkQueue queue(order);
            Work(queue, plan, rows, {session_, shared_, recorder}, false, progress);
            return rows;
        }
        RunSideBySide(plan, rows, workers, progress);
        return rows;
    }

private:
    struct Planned {
        const TDataSentakuRec* entry = nullptr;
        std::size_t row = 0;
        std::string counter; // "[2/5] 0002"
        std::string linkRefusal;
    };

    // The order the workers take the data sets in: the largest databases first, so that the
    // run does not end with one worker on a large data set while the others wait. A data set
    // kept on the shared server weighs what its database there weighs (received or not, the
    // copy here is the same); one whose file is not at hand here (on a server) counts as small.
    std::vector<std::size_t> LargestFirst(const std::vector<Planned>& plan) {
        std::vector<std::uintmax_t> sizes;
        for (const Planned& planned : plan) {
            const TDataSentakuRec& entry = *planned.entry;
            const std::string& folder = entry.NETDRIVE == 1 ? entry.PASNAME : entry.LocalPath;
            std::error_code error;
            const std::uintmax_t size =
                fs::file_size(fs::path(folder) / session_.Dm().DataFileName(), error);
            sizes.push_back(error ? 0 : size);
        }
        std::vector<std::size_t> order(plan.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
        return order;
    }

    // Each worker takes the next data set, the largest first, until none is left; the rows stay in
    // the list's order whichever ends first. A stop request lets every worker end the data set it
    // has under way (through its release) and take no other.
    void RunSideBySide(const std::vector<Planned>& plan, std::vector<BatchRow>& rows,
                       std::size_t count, std::ostream& progress) {
        // libxml2 sets itself up once, before threads use it.
        RegisterCp932XmlEncoding();
        std::vector<std::unique_ptr<Worker>> workers;
        for (std::size_t i = 0; i < count; ++i) {
            workers.push_back(std::make_unique<Worker>(session_, Ui(), showing_));
        }
        WorkQueue queue(LargestFirst(plan));
        std::vector<std::thread> threads;
        for (const auto& worker : workers) {
            threads.emplace_back([&, lane = worker->GetLane()] {
                const ThreadUi port(lane.recorder);
                Work(queue, plan, rows, lane, true, progress);
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        workers.clear();
    }

    // One worker's part: the next data set until none is left. What one data set's step
    // outside its export throws (a file name that cannot be looked at, the data list out of
    // reach) fails that data set, as it would fail the run one by one, but leaves the other
    // workers alone.
    void Work(WorkQueue& queue, const std::vector<Planned>& plan, std::vector<BatchRow>& rows,
              const Lane& lane, bool lead, std::ostream& progress) {
        while (const std::optional<WorkQueue::Turn> turn = queue.Next()) {
            const Planned& planned = plan[turn->n];
            if (lead) {
                lane.recorder.Lead(planned.counter + ": ");
            }
            BatchRow& row = rows[planned.row];
            try {
                if (!ExportPlanned(planned, row, lane, turn->mayWait, progress)) {
                    queue.PutBack(turn->n);
                }
            } catch (const std::exception& error) {
                row.Outcome = BatchOutcome::Failed;
                row.Reason = OneLine(error.what());
            }
        }
    }

    // False when the data set is held elsewhere and may wait behind the others.
    bool ExportPlanned(const Planned& planned, BatchRow& row, const Lane& lane, bool mayWait,
                       std::ostream& progress) {
        if (StopRequested()) {
            row.Outcome = BatchOutcome::Stopped;
            row.Reason = DbShutdownStarted() ? Tr("not tried: a database failure ended the run")
                                             : Tr("not tried: the run was stopped");
            return true;
        }
        std::optional<DataLockHold> hold;
        if (context_.EnvKind == EnvKind::ClientServer) {
            hold.emplace(lane.shared.List(), *planned.entry);
            if (!hold->Take()) {
                if (!mayWait) {
                    return false;
                }
                if (!WaitForHold(*hold, heldDataWait_, [&](const std::string& line) {
                        Tell(progress, planned.counter + ": " + line);
                    })) {
                    const bool stopped = StopRequested();
                    row.Outcome = stopped ? BatchOutcome::Stopped : BatchOutcome::InUse;
                    row.Reason =
                        stopped ? std::string(EStopRequested().what()) : HeldByText(hold->Holder());
                    Tell(progress, planned.counter + ": " + Tr(OutcomeWord(row.Outcome)) + ": " +
                                       Printable(row.Reason));
                    return true;
                }
            }
        }
        Tell(progress, planned.counter + ' ' + Printable(row.Company));
        Export(*planned.entry, planned.linkRefusal, row, lane);
        // Closed on its own turn, so that a failure to close it is this data set's (and nobody
        // else opens one that is held before this run has let go of it).
        CloseDataSet(row, lane.session);
        Tell(progress, planned.counter + ": " + Tr(OutcomeWord(row.Outcome)) +
                           (row.Reason.empty() ? "" : ": " + Printable(row.Reason)));
        return true;
    }

    static void CloseDataSet(BatchRow& row, ExportSession& session) {
        try {
            session.CloseDataSet();
        } catch (const EReleaseFailed& failure) {
            row.Reason = OneLine(row.Outcome == BatchOutcome::Written
                                     ? Tr("written, but {1}", {failure.what()})
                                     : failure.what());
            row.Outcome = BatchOutcome::Failed;
        }
    }

    void Tell(std::ostream& progress, const std::string& line) {
        const std::lock_guard lock(showing_);
        progress << line << '\n' << std::flush;
    }

    BatchRow RowOf(const TDataSentakuRec& entry) {
        BatchRow row;
        row.Code = entry.DATACODE;
        row.Company = entry.SHOUGOU.empty() ? entry.ENTTEXT : entry.SHOUGOU;
        row.YearFrom = entry.KISHU;
        row.YearTo = entry.KIMATU;
        row.DataType = entry.DATATYPE;
        row.Gassan = entry.GASSAN;
        std::string name = BatchFileName(row.Code, row.Company);
        if (!names_.insert(name).second) {
            // Two entries of one code and name: the list's number tells them apart.
            name.insert(name.size() - 4, "_" + std::to_string(entry.REC));
            names_.insert(name);
        }
        row.File = outDir_ / name;
        return row;
    }

    // Why row's file name cannot take its data set's file, when a link there leads out of the
    // folder or onto a file this batch writes for another data set; empty otherwise. The file a
    // name reaches is claimed for the row.
    std::string LinkRefusal(const BatchRow& row) {
        fs::path reached;
        try {
            reached = fs::weakly_canonical(WriteTarget(row.File));
        } catch (const fs::filesystem_error& error) {
            return FailureText(error);
        }
        const bool link = fs::is_symlink(fs::symlink_status(row.File));
        if (link && reached.parent_path() != outDirReached_) {
            return Tr("the file name is a link that leads out of the output folder, to {1}",
                      {reached.string()});
        }
        const fs::path own = outDirReached_ / row.File.filename();
        if ((link && reached != own && planned_.count(reached) != 0) ||
            !claimed_.insert(reached).second) {
            return Tr("the file name is a link to the file of another data set of this run, {1}",
                      {reached.string()});
        }
        return {};
    }

    void Export(const TDataSentakuRec& entry, const std::string& linkRefusal, BatchRow& row,
                const Lane& lane) {
        AppContext& context = lane.session.Dm().Context();
        context.SystemDef.DataPath = entry.LocalPath;
        if (!linkRefusal.empty()) {
            row.Outcome = BatchOutcome::Refused;
            row.Reason = linkRefusal;
            return;
        }
        if (const auto refusal = ExportTargetRefusal(row.File, context)) {
            row.Outcome = BatchOutcome::Refused;
            row.Reason = OneLine(refusal->Text());
            return;
        }
        MessageRecorder& recorder = lane.recorder;
        THojinZeiDataExport exportObject(0, {}, context.AppInfo);
        exportObject.RemembersExportFile = false;
        exportObject.ExportFile = row.File.string();
        recorder.Take({});
        // Last year's figures come from the books while the data set is still open.
        const auto readPreviousYear = [&] {
            try {
                row.PreviousYear =
                    review::ReadBooksYears(lane.session.Statements().Context(),
                                           lane.session.AccInf(), exportObject.Conditions)
                        .Previous;
            } catch (const std::exception& error) {
                row.PreviousYearNote = OneLine(error.what());
            }
        };
        try {
            // The batch's own names hold the data set's code: a file there is this data set's.
            switch (ExportDataSet(lane.session, lane.shared, entry.LocalPath, choices_,
                                  exportObject, ExistingFile::Replace,
                                  previousYear_ ? std::function<void()>(readPreviousYear)
                                                : std::function<void()>())) {
            case RunOutcome::Written:
                row.Outcome = BatchOutcome::Written;
                ReadBack(row);
                return;
            case RunOutcome::Stopped:
                row.Outcome = BatchOutcome::Stopped;
                row.Reason = OneLine(recorder.Take(Tr("the export stopped")));
                return;
            default:
                row.Outcome = BatchOutcome::Failed;
                row.Reason = OneLine(recorder.Take(Tr("the export failed")));
                return;
            }
        } catch (const EDataSetRefused& refusal) {
            // A data set this operator has no rights to is one the selection would not offer;
            // one whose database cannot be opened (missing, damaged) failed, whatever the data
            // page calls it, unless the run was stopped meanwhile.
            const std::string_view why = refusal.what();
            const bool stopped = StopRequested() && !DbShutdownStarted();
            row.Outcome = stopped                            ? BatchOutcome::Stopped
                          : why == kNoDataRightsMessage      ? BatchOutcome::NotOffered
                          : why == kDataConnectFailedMessage ? BatchOutcome::Failed
                                                             : BatchOutcome::Refused;
            row.Reason = OneLine(stopped ? EStopRequested().what() : refusal.what());
        } catch (const EExportSetupError& error) {
            // Not received: the message shown says why.
            row.Outcome = BatchOutcome::Failed;
            const std::string shown = recorder.Take({});
            row.Reason = OneLine(shown.empty() ? error.what() : error.what() + (": " + shown));
        } catch (const std::exception& error) {
            const bool stopped = StopRequested() && !DbShutdownStarted();
            row.Outcome = stopped ? BatchOutcome::Stopped : BatchOutcome::Failed;
            row.Reason = OneLine(stopped ? EStopRequested().what() : FailureText(error));
        }
    }

    ExportSession& session_;
    AppContext& context_;
    TSharedDataUse shared_;
    fs::path outDir_;
    ExportChoices choices_;
    bool previousYear_ = false;
    std::string requiredVersion_;
    int heldDataWait_ = 0;
    std::set<std::string> names_;
    // The folder as its links resolve; the files of the offered data sets; the files the rows
    // tried so far reach.
    fs::path outDirReached_ = fs::weakly_canonical(outDir_);
    std::set<fs::path> planned_;
    std::set<fs::path> claimed_;
    // One line or message at a time on the terminal.
    std::mutex showing_;
};

} // namespace

std::string NotOfferedReason(const TDataSentakuRec& entry, TDataSentakuJyoken offered,
                             const std::string& requiredVersion) {
    offered.DataVerMajor.clear();
    if (!MatchesJyoken(entry, offered)) {
        return Tr("not the books of a corporation or a medical corporation");
    }
    return Tr("data version {1}; the export takes version {2} and the later ones of its series",
              {entry.VER_TEXT, requiredVersion});
}

std::string BatchFileName(const std::string& code, const std::string& company) {
    std::string name = code + "_" + CutAt(company, kCompanyNameBytes);
    std::replace_if(
        name.begin(), name.end(), [](char c) { return Unsafe(c); }, '_');
    name.erase(0, std::min(name.size(), name.find_first_not_of(". ")));
    return (name.empty() ? "data" : name) + ".xml";
}

std::vector<BatchRow> ExportAll(ExportSession& session, const fs::path& outDir,
                                const ExportChoices& choices, int jobs, std::ostream& progress,
                                bool previousYear) {
    return BatchRun(session, outDir, choices, previousYear).Run(jobs, progress);
}

const char* OutcomeWord(BatchOutcome outcome) {
    switch (outcome) {
    case BatchOutcome::Written:
        return N_("written");
    case BatchOutcome::NotOffered:
        return N_("not offered");
    case BatchOutcome::Refused:
        return N_("refused");
    case BatchOutcome::Stopped:
        return N_("stopped");
    case BatchOutcome::InUse:
        return N_("in use elsewhere");
    case BatchOutcome::Failed:
        break;
    }
    return N_("failed");
}

bool AllWritten(const std::vector<BatchRow>& rows) {
    return std::all_of(rows.begin(), rows.end(), [](const BatchRow& row) {
        return row.Outcome == BatchOutcome::Written || row.Outcome == BatchOutcome::NotOffered;
    });
}

} // namespace zr::cli
