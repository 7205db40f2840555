#include "gui/app/RunWizard.h"
#include "platform/Secret.h"
#include "platform/TerminationSignals.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Before Qt and the database engine start threads of their own, which would otherwise take
    // the termination signals past the close sequence.
    zr::TerminationSignals::Block();
    // The database password of the settings, and the operator's during the logon, are held
    // from here on.
    zr::KeepOutOfCoreDumps();
    QApplication app(argc, argv);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return zr::RunWizard(args);
}
