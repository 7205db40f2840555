#pragma once

#include "AmountPrint.h"
#include "acclib/TdmStatements.h"
#include "data/AppContext.h"
#include "data/TDM.h"
#include "platform/Amount.h"
#include "platform/UiPort.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zr::test {

// Every message the code under test shows, answered with Ok.
class RecordingUi : public UiPort {
public:
    MessageAnswer ShowMessage(const std::string& text, const std::string&, MessageIcon,
                              MessageButtons) override {
        messages.push_back(text);
        return MessageAnswer::Ok;
    }
    void OpenProgress(const std::string&) override {}
    void SetProgressText(const std::string&) override {}
    void CloseProgress() override {}
    void SetBusyCursor(bool) override {}

    std::vector<std::string> messages;
};

// A private copy of the demo installation for one test. The installation is generated once
// per build of the test program; every test copies it, since a database file can be open in
// one process only and some tests change their data set.
class InstallationCopy {
public:
    InstallationCopy();
    ~InstallationCopy();
    InstallationCopy(const InstallationCopy&) = delete;
    InstallationCopy& operator=(const InstallationCopy&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path DataSet(const std::string& code) const { return root_ / "data" / code; }

private:
    std::filesystem::path root_;
};

// A data set of the copy opened as the wizard opens it: the system database, the logon of the
// demo administrator, the operator's settings, the data set, its descriptor and its statement
// side. Installs a recording message port for its lifetime.
class OpenedDataSet {
public:
    OpenedDataSet();
    ~OpenedDataSet();

    // Closes what is open and opens the data set with this code ("0001" ...); throws
    // std::runtime_error when a step fails.
    void Open(const std::string& code);

    TDM& Dm() { return *dm_; }
    TdmStatements& Statements() { return *statements_; }
    const TACCINF& AccInf() const { return context_.AccInf; }
    AppContext& Context() { return context_; }
    const InstallationCopy& Copy() const { return copy_; }
    RecordingUi ui;

    // Runs a statement as the owner of a data set's database (schema changes); before Open.
    void ExecuteAsOwner(const std::string& code, const std::string& sql);
    std::int64_t Count(const std::string& sql);

private:
    InstallationCopy copy_;
    AppContext context_;
    std::unique_ptr<TDM> dm_;
    std::unique_ptr<TdmStatements> statements_;
};

// Figures worked out from the journal (SIWAKE), the accounts' opening balances and the
// balances before entry started, with plain SQL sums: no procedure and nothing of the
// statement library. With a tax mode other than 0 the tax of a taxed side goes to the tax
// accounts, as the data set defines its taxed codes.
struct JournalFigures {
    Amount NetIncome;   // income-statement accounts, credit minus debit
    Amount TotalAssets; // accounts 1000-1999, debit minus credit
};
JournalFigures FiguresFromJournal(OpenedDataSet& dataSet, int taxMode, int lastPeriod);

} // namespace zr::test
