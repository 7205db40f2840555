#include "gui/app/RunWizard.h"
#include "platform/Secret.h"
#include "platform/TerminationSignals.h"

#include <QApplication>
#include <cstring>
#include <iostream>

namespace {

// Answered before Qt starts, as --version is, so that it works without a display (the manual
// page is made from it at build time).
constexpr const char* kUsage =
    "Usage: zenomu-rendo [WINDOW,MESSAGE,FUNCTION,FILE]\n"
    "The wizard of zenomu-rendo: logs an operator on to the accounting installation, lets them\n"
    "choose a data set, its periods and tax presentation, and writes the intermediate file of\n"
    "the corporate-tax filing application.\n"
    "\n"
    "A host program passes one argument of four comma-separated fields: WINDOW, its X11 window\n"
    "id (decimal, 0 for none); MESSAGE, its message number; FUNCTION, its function id; FILE, the\n"
    "intermediate file to write. At the end the wizard sends the window the result (0 file\n"
    "written, 1 cancelled, 2 failed), which is also the exit status.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "  --version      print the version and exit\n";

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << kUsage;
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "zenomu-rendo " ZR_PROGRAM_VERSION "\n";
        return 0;
    }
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
