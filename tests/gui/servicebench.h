/*
 * Pairs a simulated radio modem on its test board with a pseudo-terminal server and a port map
 * whose COM 2 override points at the terminal's slave path, so a service session on kBenchCom
 * talks to the simulation through a real serial device. HostWindow stands in for the main window,
 * with controls named ReadData, WriteData, LabOption and ErrMsg1 and an error line over its three
 * labels. shortServiceDurations keeps the session's waits short, and waitFor spins the event loop
 * until a test's condition holds.
 */
#pragma once
// The service panel's surroundings in a GUI test: the simulated unit on its test board,
// served on a pseudo-terminal that COM 2 reaches, and a small host window with the main
// window's parts the panel needs (the read and write buttons, "Lab Options" and the error
// line), with scripted dialogs.

#include "link/mappedcommport.h"
#include "link/portmap.h"
#include "scripteddialogs.h"
#include "service/form6.h"
#include "serviceaccess.h"
#include "sim/ptyserver.h"
#include "sim/radiomodem.h"
#include "ui/errorline.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

// The COM number that PtyBench maps to the pseudo-terminal; it must match the "2=" override built
// there.
constexpr int kBenchCom = 2;

// Every wait is cut to a few hundred milliseconds, so a case with no answer ends quickly; the
// diagnostic start and request delay are shorter still.
inline knet7::ServiceSession::Durations shortServiceDurations() {
    knet7::ServiceSession::Durations d;
    d.answerMs = 150;
    d.configurationModeMs = 150;
    d.diagnosticCommandMs = 150;
    d.diagnosticStartMs = 10;
    d.requestDelayMs = 5;
    d.watchdogMs = 300;
    d.firstFunctionWatchdogMs = 300;
    d.fullScaleWatchdogMs = 300;
    return d;
}

// Polls every 5 ms while QTest::qWait runs the event loop, for up to timeoutMs (8 s by default).
// The last call to done decides the result, so a condition that turns true during the final wait
// still counts.
inline bool waitFor(const std::function<bool()>& done, int timeoutMs = 8000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QTest::qWait(5);
    return done();
}

struct PtyBench {
    // Declared before server, so it is built first and the server is handed a constructed modem.
    knet7::RadioModem modem;
    knet7::PtyServer server{modem};
    knet7::PortMap map;
    bool ready = false;

    explicit PtyBench(const QStringList& faults = {}) {
        modem.setDribbleIntervalMs(0);
        for (const QString& f : faults)
            modem.testBoard().addFault(*knet7::BoardFault::parse(f));
        QString error;
        ready = server.open(&error);
        if (!ready)
            qWarning("PtyBench: %s", qPrintable(error));
        // Built after open because the override needs the slave path, which only an opened server
        // has.
        map = knet7::PortMap::Build(
            {}, {*knet7::PortOverride::parse(QStringLiteral("2=") + server.slavePath())}, nullptr);
    }
    knet7::TestBoard& board() { return modem.testBoard(); }
};

// The main window's parts the service access needs.
struct HostWindow {
    QWidget window;
    QPushButton* readData = new QPushButton(QStringLiteral("Read"), &window);
    QPushButton* writeData = new QPushButton(QStringLiteral("Write"), &window);
    QPushButton* labOption = new QPushButton(QStringLiteral("Lab Options"), &window);
    QTabWidget* tabs = new QTabWidget(&window);
    QLabel* errMsg1 = new QLabel(&window);
    QLabel* errMsg2 = new QLabel(&window);
    QLabel* errMsg3 = new QLabel(&window);
    // Declared after the three labels and tabs, so those pointers are already set when the error
    // line is built from them.
    knet7::ErrorLine errorLine{errMsg1, errMsg2, errMsg3, tabs};

    // Only these four controls get an objectName that tests can look up. The tabs and Lab Options
    // stay hidden, and ErrMsg2 and ErrMsg3 stay out of the layout.
    HostWindow() {
        readData->setObjectName(QStringLiteral("ReadData"));
        writeData->setObjectName(QStringLiteral("WriteData"));
        labOption->setObjectName(QStringLiteral("LabOption"));
        errMsg1->setObjectName(QStringLiteral("ErrMsg1"));
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : {static_cast<QWidget*>(readData), static_cast<QWidget*>(writeData),
                           static_cast<QWidget*>(labOption), static_cast<QWidget*>(errMsg1)})
            layout->addWidget(w);
        tabs->hide();
        labOption->hide();
    }

    void showActive() {
        window.show();
        QApplication::setActiveWindow(&window);
        window.activateWindow();
        // Waits until the window is active so focus events reach its controls; a failure only
        // warns, and the test goes on.
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("HostWindow: the window did not become active");
    }
    QString message() const { return errMsg1->text(); }
};
