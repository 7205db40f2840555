/*
 * Acts as the wizard's main form over a private copy of the master installation, placed in a test
 * folder. The constructor copies the data, points APPDATA, TEMP and the documents folder at that
 * copy, loads the installation and creates the export object and session. Only after that does it
 * build the wizard, the buttons and WizardPages. The overrides answer the pages from queues the
 * test fills: choices for each opening of the selection process and sharedSteps for the
 * shared-data step. The other overrides record calls in public fields that tests read.
 */
#include "WizardTestForm.h"

#include "corptax/InstallationSetup.h"
#include "gui/controls/JapaneseFont.h"
#include "gui/controls/TxWizard.h"
#include "gui/wizard/Page2DataChoice.h"
#include "gui/wizard/Page4FileName.h"
#include "platform/Translation.h"
#include "support/MasterInstallation.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zr::test {
namespace {

namespace fs = std::filesystem;

// The journal size of the installation the reviewed files were made from.
int GoldenJournalLines() {
    // Reads cases.txt line by line, and the first line that reads as "journal-lines" followed by
    // an integer wins. If the file is missing, the loop never runs and the throw below is reached.
    std::ifstream cases(fs::path(ZR_SOURCE_DIR) / "tests" / "golden" / "cases.txt");
    std::string line;
    while (std::getline(cases, line)) {
        std::istringstream words(line);
        std::string word;
        int lines = 0;
        // A line such as "journal-lines x" fails the integer read and is skipped.
        if (words >> word && word == "journal-lines" && words >> lines) {
            return lines;
        }
    }
    throw std::runtime_error("tests/golden/cases.txt names no journal size");
}

} // namespace

WizardTestForm::WizardTestForm(bool hasHost) : hasHost_(hasHost) {
    // As the wizard's own port does: its texts are Japanese whatever the locale.
    UseJapanese();
    InstallUi(&ui);
    const fs::path appData = folder_.Path() / "appdata";
    // dataRoot_ is where DataSet looks for data sets, so it must be set before any choice is
    // answered.
    dataRoot_ = CopyAppData(MasterInstallation("wizard", GoldenJournalLines()), appData);
    fs::create_directories(folder_.Path() / "temp");
    fs::create_directories(Documents());
    // The variables are set before the installation is loaded and the export object is created.
    env_.Set("ZENOMU_APPDATA", appData.string());
    env_.Set("TEMP", (folder_.Path() / "temp").string());
    env_.Set("XDG_DOCUMENTS_DIR", Documents().string());

    LoadInstallation(context_, "zenomu-rendo");
    // A host passes its function id and the file.
    exportObject_ = std::make_unique<THojinZeiDataExport>(
        hasHost ? 1 : 0, hasHost ? Out("host.xml").string() : "", context_.AppInfo);
    exportObject_->CreateKeisansyo();
    session_ = std::make_unique<ExportSession>(context_);
    session_->LogOn(11, "demo");

    setFont(JapaneseUiFont());
    setFixedSize(677, 439);
    Wizard1 = new TxWizard(this);
    Button1 = new QPushButton(this);
    Button2 = new QPushButton(this);
    btnCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addSpacing(8);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Wizard1, 1);
    layout->addWidget(bevel);
    layout->addLayout(buttons);
    // The pages are created last, once the export object, the session and all the buttons they are
    // given exist.
    pages = new WizardPages(*Wizard1, Button1, Button2, btnCancel, *this);
    show();
}

WizardTestForm::~WizardTestForm() {
    // The pages go before the session and the export object they use.
    delete Wizard1;
    session_.reset();
    exportObject_.reset();
    // Undoes InstallUi(&ui), so that the port is no longer installed once the member ui is
    // destroyed.
    InstallUi(nullptr);
}

// For example, with choices {"", "0001"}, the first call pops "" and returns 2, leaving DataPath
// as it was; the second sets DataPath to dataRoot_/data/0001 and returns 1. An empty queue also
// returns 2.
int WizardTestForm::RunProcess(const std::string& name, const std::string& parameters) {
    processCalls.push_back(name + "\t" + parameters);
    if (choices.empty() || choices.front().empty()) {
        if (!choices.empty()) {
            choices.pop_front();
        }
        return 2;
    }
    context_.SystemDef.DataPath = DataSet(choices.front()).string();
    choices.pop_front();
    return 1;
}

// Pops one lined-up step per call, then answers Ready forever.
SharedDataStep WizardTestForm::ReceiveChosenData() {
    if (sharedSteps.empty()) {
        return SharedDataStep::Ready;
    }
    const SharedDataStep step = sharedSteps.front();
    sharedSteps.pop_front();
    return step;
}

fs::path WizardTestForm::DataSet(const std::string& code) const {
    return dataRoot_ / "data" / code;
}

fs::path WizardTestForm::Out(const std::string& name) const {
    return folder_.Path() / name;
}

fs::path WizardTestForm::Documents() const {
    return folder_.Path() / "documents";
}

QString WizardTestForm::ActivePage() const {
    return Wizard1->ActivePage();
}

void WizardTestForm::Choose(const std::string& code) {
    choices.push_back(code);
    pages->page2->btnDataSentaku->click();
}

void WizardTestForm::WalkTo(const QString& page, const std::string& code, const std::string& file) {
    Wizard1->SetActivePage(QStringLiteral("page1"));
    Next();
    Choose(code);
    // The walk stops at page5 at the latest, because Next there finishes the run, as TestWizardRun
    // shows.
    while (ActivePage() != page && ActivePage() != QLatin1String("page5")) {
        if (ActivePage() == QLatin1String("page4") && !file.empty()) {
            pages->page4->Edit4a->setText(QString::fromStdString(file));
        }
        const QString before = ActivePage();
        Next();
        // A page that refuses Next would otherwise loop forever.
        if (ActivePage() == before) {
            throw std::runtime_error("the wizard stays on " + before.toStdString());
        }
    }
}

bool WizardTestForm::Shot(const QString& name) {
    // What the user sees once the pending layouts have run.
    QCoreApplication::processEvents();
    return SaveScreenshot(this, name);
}

} // namespace zr::test
