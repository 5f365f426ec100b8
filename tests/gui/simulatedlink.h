#pragma once
// A main window whose COM 1 is a simulated radio modem inside the test (COM 2..16 reach
// nothing unless overrides say so), with short mode-entry ticks and no-answer timeouts.

#include "formfixture.h"
#include "shortdurations.h"

#include "link/commport.h"
#include "link/linktexts.h"
#include "sim/radiomodem.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

struct SimulatedLink {
    static constexpr int kShortTimeoutMs = 300;

    knet7::RadioModem modem;
    knet7::PortMap map;
    FormFixture fx;

    explicit SimulatedLink(const QList<knet7::PortOverride>& overrides = {},
                           knet7::HistoryRecorder* history = nullptr)
        : map(knet7::PortMap::Build({}, overrides, &modem)), fx(map, durations(), history) {
        modem.setDribbleIntervalMs(0);
    }

    static knet7::LinkSession::Durations durations() { return ShortDurations(25, kShortTimeoutMs); }

    Form1& form() { return *fx.form; }
    knet7::Configuration& config() { return fx.config; }
    knet7::LinkSession& session() { return *fx.session; }
    knet7::CommPort& port() { return fx.session->port(); }
    QPushButton* button(const char* name) { return fx.child<QPushButton>(name); }
    QString errorLine() { return fx.child<QLabel>("ErrMsg1")->text(); }
    QString caption() { return button("TurnOnOff")->text(); }

    // The four read/write buttons: ReadData, ReadData2, WriteData, WriteData2.
    QList<bool> linkButtons() {
        return {button("ReadData")->isEnabled(), button("ReadData2")->isEnabled(),
                button("WriteData")->isEnabled(), button("WriteData2")->isEnabled()};
    }

    // Lets the running entry, read or write come to its end. A real event loop, as the
    // program runs in: timers and port events keep their order and timing.
    bool settle(int timeoutMs = 5000) {
        return runUntil([this] { return !fx.form->linkBusy(); }, timeoutMs);
    }

    static bool runUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
        if (done())
            return true;
        QEventLoop loop;
        QTimer poll;
        QElapsedTimer clock;
        clock.start();
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done() || clock.elapsed() > timeoutMs)
                loop.quit();
        });
        poll.start(1);
        loop.exec();
        return done();
    }

    // Turn ON and wait for the end of the entry.
    bool turnOn() {
        QTest::mouseClick(button("TurnOnOff"), Qt::LeftButton);
        return settle() && caption() == QLatin1String("Turn OFF");
    }

    bool read() {
        QTest::mouseClick(button("ReadData"), Qt::LeftButton);
        return settle();
    }

    bool write() {
        QTest::mouseClick(button("WriteData"), Qt::LeftButton);
        return settle();
    }
};
