#pragma once
// The link test over the main window's port: opens it at 19200 baud when it is closed,
// sends "LINK", waits 5000 ms for the radio modem to switch (a timer, with a countdown),
// goes to 9600 baud without receive events and then sends the test frame once per cycle,
// evaluating at each tick what came back for the previous frame. A stop request ends the
// run at the next tick, after that tick's answer was evaluated; the port is then closed.

#include "shell/messagetone.h"
#include "link/commport.h"
#include "tools/linktestlog.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace knet7 {

struct LinkTestSetup {
    int comPortNumber = 1;
    QByteArray frame; // sent unchanged on every cycle
    quint8 target = 0;
    QByteArray text; // what the answer must carry back
    int periodMs = 0;
    LinkTestLimits limits; // none: the run goes on until it is stopped
};

// The radio side of a test's period: the system code of its frame, the power save off
// time, the spacing code and the number of ticked channels.
struct LinkTestRadio {
    quint8 systemCode = 1;
    int powerSaveOff = 0;
    int spacingCode = 1;
    int tickedChannels = 1;
};

// The frame and the period of a test of `target` through `digipeaters` with `text`. The
// period is given in `periodMs` as computed, and stored in the setup only when it lies in
// 1..32767 ms (LinkTestPeriodInRange); the caller refuses to start otherwise.
LinkTestSetup MakeLinkTestSetup(quint8 target, const QList<quint8>& digipeaters,
                                const QByteArray& text, const LinkTestRadio& radio,
                                qint64& periodMs);

struct LinkTestResult {
    QString text;           // the error-line text of the end ("" for a normal stop)
    PortError portError;    // an opening error or the error of a lost port
    bool started = false;   // the port was opened (or found open) and "LINK" sent
    bool portLost = false;  // the device went away during the run
    bool cancelled = false; // stopped during the switch wait
    bool completed = false; // reached its frame count or duration (even with a stop asked)
};

class LinkTest : public QObject {
    Q_OBJECT
public:
    static constexpr int kSwitchWaitMs = 5000;
    static constexpr int kCountdownTickMs = 100;

    enum class State { Idle, Switching, Running, Stopping };
    Q_ENUM(State)

    explicit LinkTest(CommPort& port, QObject* parent = nullptr);

    // For tests only: a shorter switch wait.
    void setSwitchWaitMs(int ms) { switchWaitMs_ = ms; }

    // Starts a run. An opening error ends it before start() returns: message() and
    // finished() carry the error text and start() gives false.
    bool start(const LinkTestSetup& setup);
    // Running: the run ends at the next tick. Switching: the wait is cancelled at once
    // and the port closed.
    void requestStop();
    // Ends at once without closing the port or any signal but stateChanged (the window
    // closes the port itself).
    void abort();

    State state() const { return state_; }
    bool isActive() const { return state_ != State::Idle; }
    qint64 sentFrames() const { return sent_; }
    qint64 receivedFrames() const { return received_; }
    // Frames whose answer time has passed (the frame in the air is not among them).
    qint64 evaluatedFrames() const { return evaluated_; }
    // The same of the current or last run alone: they restart with each run.
    qint64 runEvaluatedFrames() const { return runEvaluated_; }
    qint64 runReceivedFrames() const { return runReceived_; }
    // The counters to 0 (only while idle).
    void resetCounters();
    const LinkTestSetup& setup() const { return setup_; }

Q_SIGNALS:
    void stateChanged(LinkTest::State state);
    // During the switch wait, every 100 ms: what is left of it.
    void switchCountdown(int remainingMs, int totalMs);
    void countersChanged(qint64 sent, qint64 received);
    // Each tick: the evaluation of the last frame's answer.
    void cycleEvaluated(const knet7::LinkTestSample& sample);
    // An answer that counted (the window shows its text and measurements).
    void answered(const knet7::LinkTestAnswer& answer);
    // A text for the error line in its tone (the ends this sends are failures).
    void message(const QString& text, knet7::MessageTone tone);
    void finished(const knet7::LinkTestResult& result);

private:
    void switchDone();
    void tick();
    void sendFrame();
    void onPortEvent();
    void end(LinkTestResult result, bool closePort);
    void setState(State state);
    void countdownTick();

    CommPort& port_;
    QTimer switchTimer_;
    QTimer countdownTimer_;
    QTimer cycleTimer_;
    int switchWaitMs_ = kSwitchWaitMs;
    LinkTestSetup setup_;
    State state_ = State::Idle;
    qint64 sent_ = 0;
    qint64 received_ = 0;
    qint64 evaluated_ = 0;
    qint64 runFrames_ = 0; // sent in this run
    qint64 runEvaluated_ = 0;
    qint64 runReceived_ = 0;
    QElapsedTimer runClock_; // since the run's first frame
    QMetaObject::Connection portConnection_;
};

} // namespace knet7

Q_DECLARE_METATYPE(knet7::LinkTestSample)
Q_DECLARE_METATYPE(knet7::LinkTestAnswer)
Q_DECLARE_METATYPE(knet7::LinkTestResult)
