// Runs under a real X server (Xvfb): the host is a small X11 window this test makes, and the
// wizard's result has to reach it as a ClientMessage.
#include "ModalAnswerer.h"
#include "WizardInstallation.h"
#include "WizardSteps.h"
#include "gui/app/HostLink.h"
#include "gui/app/RunWizard.h"
#include "platform/InstanceLock.h"
#include "support/EnvGuard.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <X11/Xlib.h>
#include <algorithm>
#include <array>
#include <csignal>
#include <iostream>
#include <memory>
#include <sstream>

using namespace zr;
using zr::test::ModalAnswerer;

namespace {

constexpr long kHostMessage = 0x8123; // the host's own message number
// Both ids go to the wizard through Argument() and must come back unchanged as the first two longs
// of the result message.
constexpr long kFunctionId = 77;

// A host: its own connection to the X server and one small window. It also listens on the root
// window, where the requests to activate a window go.
class HostWindow {
public:
    // With no reachable X server display_ stays null and the object is unmade; Take, Titles and
    // WaitForMappedWindows use display_ unchecked, so every test checks Made() first.
    HostWindow() : display_(XOpenDisplay(nullptr)) {
        if (display_ == nullptr) {
            return;
        }
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 120, 80, 0, 0,
                                      0xffffff);
        // SubstructureNotifyMask on the root delivers a MapNotify for each top-level window mapped
        // and also the ClientMessages sent to the root with that mask, which is how
        // _NET_ACTIVE_WINDOW requests reach this connection.
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XMapWindow(display_, window_);
        // XSync makes the window exist on the server before its id is handed to the wizard.
        XSync(display_, False);
    }
    ~HostWindow() {
        if (display_ != nullptr) {
            XDestroyWindow(display_, window_);
            XCloseDisplay(display_);
        }
    }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    bool Made() const { return display_ != nullptr; }
    Window Id() const { return window_; }
    std::string Argument() const {
        return std::to_string(window_) + "," + std::to_string(kHostMessage) + "," +
               std::to_string(kFunctionId) + ",/srv/host/zenomu.xml";
    }

    // Waits until count windows of other programs have been mapped; false after timeoutMs.
    bool WaitForMappedWindows(int count, int timeoutMs) {
        QElapsedTimer clock;
        clock.start();
        int mapped = 0;
        // The queue is drained fully before each 50 ms wait; qWait keeps Qt events flowing between
        // polls. A second map of the same window counts again.
        while (mapped < count && clock.elapsed() < timeoutMs) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == MapNotify && event.xmap.window != window_) {
                    ++mapped;
                }
            }
            QTest::qWait(50);
        }
        return mapped >= count;
    }

    // The titles of the mapped windows of other programs, as a window manager reads them.
    QStringList Titles() {
        QStringList titles;
        // The title is read as _NET_WM_NAME in UTF8_STRING; windows without that property are left
        // out.
        const Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
        const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) ==
            0) {
            return titles;
        }
        // Only direct children of the root that are viewable and are not the host's own window are
        // read.
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (children[i] == window_ ||
                XGetWindowAttributes(display_, children[i], &attributes) == 0 ||
                attributes.map_state != IsViewable) {
                continue;
            }
            Atom type = 0;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            // The length is in 32-bit units, so 1024 allows 4096 bytes; with format 8, items is
            // the byte count that fromUtf8 takes as the length.
            if (XGetWindowProperty(display_, children[i], name, 0, 1024, False, utf8, &type,
                                   &format, &items, &after, &data) == Success &&
                data != nullptr) {
                titles.append(QString::fromUtf8(reinterpret_cast<const char*>(data),
                                                static_cast<int>(items)));
                XFree(data);
            }
        }
        XFree(children);
        return titles;
    }

    // results keeps the three data longs of each result message sent to the host window;
    // activations keeps the window named in each _NET_ACTIVE_WINDOW request seen on the root.
    struct Received {
        std::vector<std::array<long, 3>> results;
        std::vector<Window> activations;
    };
    // XSync first brings in everything the server has already queued, then the queue is drained;
    // events are consumed, so a later Take sees only newer messages, and MapNotify and other
    // non-client events are dropped here.
    Received Take() {
        Received received;
        XSync(display_, False);
        const Atom result = XInternAtom(display_, kHostResultMessageType, False);
        const Atom active = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type != ClientMessage) {
                continue;
            }
            const XClientMessageEvent& message = event.xclient;
            if (message.message_type == result && message.window == window_) {
                received.results.push_back(
                    {message.data.l[0], message.data.l[1], message.data.l[2]});
            } else if (message.message_type == active) {
                received.activations.push_back(message.window);
            }
        }
        return received;
    }

private:
    Display* display_ = nullptr;
    Window window_ = 0;
};

} // namespace

class TestHostLink : public QObject {
    Q_OBJECT

private slots:
    // Two ways a run ends: cancelling the wizard, with code 1, and a start-up that stops early
    // because the AppInfo directory is empty, with code 2; the host must receive the same code.
    void theHostIsToldTheResult_data() {
        QTest::addColumn<bool>("earlyEnd");
        QTest::addColumn<long>("result");
        QTest::newRow("cancel confirmed") << false << 1L;
        QTest::newRow("start-up ended early") << true << 2L;
    }

    void theHostIsToldTheResult() {
        QFETCH(bool, earlyEnd);
        QFETCH(long, result);
        HostWindow host;
        QVERIFY2(host.Made(), "no X display");
        test::WizardInstallation installation;
        StartOptions options = DefaultStartOptions();
        ModalAnswerer answers;
        if (earlyEnd) {
            options.AppInfoDir = installation.Scratch(); // no AppInfo.ini there
            // The early end shows one message box, which the answerer dismisses with OK.
            answers.Answer(QStringLiteral("OK"));
        } else {
            test::CancelTheWizard(answers);
        }
        // RunWizard's return value is the same number the host must receive as its third long.
        QCOMPARE(RunWizard({host.Argument()}, options), int(result));
        QVERIFY(answers.AllAnswered());

        const HostWindow::Received received = host.Take();
        // Exactly one result message reaches the host window, and exactly one activation request
        // is made, naming the host window itself.
        QCOMPARE(received.results.size(), std::size_t{1});
        QCOMPARE(received.results.front()[0], kHostMessage);
        QCOMPARE(received.results.front()[1], kFunctionId);
        QCOMPARE(received.results.front()[2], result);
        QCOMPARE(received.activations, std::vector<Window>{host.Id()});
    }

    void terminationSignalEndsTheRunThroughTheCloseSequence() {
        HostWindow host;
        QVERIFY2(host.Made(), "no X display");
        test::WizardInstallation installation;
        // The wizard runs as its own process here so that a real SIGTERM can be delivered to it.
        QProcess wizard;
        wizard.start(QString::fromStdString((test::BinaryDir() / "zenomu-rendo").string()),
                     {QString::fromStdString(host.Argument())});
        QVERIFY(wizard.waitForStarted());
        // The main window, then the logon dialog in front of it.
        QVERIFY2(host.WaitForMappedWindows(2, 30000), "the wizard's windows did not appear");
        // While the wizard is up another process holds the instance lock; the last check shows the
        // lock is released once it has ended.
        QVERIFY(InstanceLock::HeldElsewhere(kZenomuRendoLock));
        // Each window's title is its caption alone: nothing of the program's name appended.
        const QStringList titles = host.Titles();
        QVERIFY2(titles.contains(QStringLiteral("ログイン")), qPrintable(titles.join('|')));
        for (const QString& title : titles) {
            // 0x2014 is the em dash; a title containing one fails the test.
            QVERIFY2(!title.contains(QChar(0x2014)), qPrintable(title));
        }

        wizard.terminate();
        QVERIFY(wizard.waitForFinished(20000));
        QCOMPARE(wizard.exitStatus(), QProcess::NormalExit);
        // A normal exit status with code 128 + SIGTERM means the wizard handled the signal and
        // returned by itself instead of being killed by it; the host then gets 2, the same as an
        // early end.
        QCOMPARE(wizard.exitCode(), 128 + SIGTERM);
        const HostWindow::Received received = host.Take();
        QCOMPARE(received.results.size(), std::size_t{1});
        QCOMPARE(received.results.front()[2], 2L);
        QVERIFY(!InstanceLock::HeldElsewhere(kZenomuRendoLock));
    }

    // With DISPLAY unset, HostLink cannot reach the server: the test expects exactly one log line
    // saying so and nothing at the host.
    void withoutDisplayNothingIsSentAndTheLogSaysSo() {
        HostWindow host;
        QVERIFY2(host.Made(), "no X display");
        std::ostringstream log;
        // std::clog writes into a string stream until the old buffer is put back below, so the log
        // line can be counted.
        auto* const previous = std::clog.rdbuf(log.rdbuf());
        {
            test::EnvGuard env;
            env.Set("DISPLAY", std::nullopt);
            HostLink link(static_cast<std::uint32_t>(host.Id()), kHostMessage, kFunctionId);
            // After Disable the link reports itself disabled; the Notify that follows is expected
            // to leave it enabled again, although nothing reaches the host.
            link.Disable();
            QVERIFY(!link.Enabled());
            link.Notify(2);
            QVERIFY(link.Enabled());
        }
        std::clog.rdbuf(previous);
        const std::string logged = log.str();
        // One newline in the whole captured log means exactly one line was written, including
        // anything logged when the link was destroyed.
        QCOMPARE(std::count(logged.begin(), logged.end(), '\n'), 1L);
        QVERIFY(logged.find("no X display") != std::string::npos);
        // The host's own connection was opened before DISPLAY was unset, so it still works and can
        // confirm that no result arrived.
        QCOMPARE(host.Take().results.size(), std::size_t{0});
    }
};

QTEST_MAIN(TestHostLink)
#include "TestHostLink.moc"
