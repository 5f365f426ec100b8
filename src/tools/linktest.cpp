/*
 * Drives one link test run through the states Idle, Switching, Running and Stopping. start() sends
 * the switch command and arms switchTimer_, while countdownTimer_ reports what is left of the
 * wait. switchDone() changes the port settings and sends the first frame. After that, cycleTimer_
 * fires tick() once per period; each tick evaluates the previous frame's answer and sends the next
 * frame. Every way out goes through end(), which stops all three timers, drops the port connection
 * and returns to Idle before signalling.
 */
#include "tools/linktest.h"

#include <QDateTime>

namespace knet7 {

LinkTestSetup MakeLinkTestSetup(quint8 target, const QList<quint8>& digipeaters,
                                const QByteArray& text, const LinkTestRadio& radio,
                                qint64& periodMs) {
    LinkTestSetup setup;
    setup.target = target;
    setup.text = text;
    setup.frame = LinkTestFrame(radio.systemCode, digipeaters, target, text);
    // periodMs is always written, as computed, and setup.periodMs stays 0 when it falls outside
    // 1..32767 ms.
    periodMs = LinkTestPeriodMs(int(setup.frame.size()), int(digipeaters.size()),
                                radio.powerSaveOff, radio.spacingCode, radio.tickedChannels);
    if (LinkTestPeriodInRange(periodMs))
        setup.periodMs = int(periodMs);
    return setup;
}

LinkTest::LinkTest(CommPort& port, QObject* parent) : QObject(parent), port_(port) {
    switchTimer_.setSingleShot(true);
    switchTimer_.setTimerType(Qt::PreciseTimer);
    connect(&switchTimer_, &QTimer::timeout, this, &LinkTest::switchDone);
    countdownTimer_.setInterval(kCountdownTickMs);
    connect(&countdownTimer_, &QTimer::timeout, this, &LinkTest::countdownTick);
    cycleTimer_.setSingleShot(true);
    cycleTimer_.setTimerType(Qt::PreciseTimer);
    connect(&cycleTimer_, &QTimer::timeout, this, &LinkTest::tick);
}

bool LinkTest::start(const LinkTestSetup& setup) {
    if (state_ != State::Idle)
        return false;
    setup_ = setup;
    // Only the per-run counts restart here: sent_, received_ and evaluated_ keep adding up across
    // runs until resetCounters().
    runFrames_ = 0;
    runEvaluated_ = 0;
    runReceived_ = 0;
    const PortError error = OpenLinkPort(port_, setup.comPortNumber);
    if (!error.ok()) {
        LinkTestResult result;
        result.text = linktexts::OpeningError(error.code);
        result.portError = error;
        Q_EMIT message(result.text, MessageTone::Failure);
        Q_EMIT finished(result);
        return false;
    }
    portConnection_ = connect(&port_, &CommPort::OnComm, this, &LinkTest::onPortEvent);
    port_.Input();
    port_.Output(QByteArray(kLinkCommand));
    setState(State::Switching);
    switchTimer_.start(switchWaitMs_);
    countdownTimer_.start();
    Q_EMIT switchCountdown(switchWaitMs_, switchWaitMs_);
    return true;
}

void LinkTest::countdownTick() {
    // remainingTime() gives -1 for an inactive timer, so the value is clamped at 0.
    Q_EMIT switchCountdown(qMax(0, switchTimer_.remainingTime()), switchWaitMs_);
}

void LinkTest::switchDone() {
    countdownTimer_.stop();
    Q_EMIT switchCountdown(0, switchWaitMs_);
    port_.setSettings(QString::fromLatin1(kLinkTestSettings));
    port_.setRThreshold(0); // the test polls: no receive events
    setState(State::Running);
    runClock_.start();
    sendFrame();
}

void LinkTest::sendFrame() {
    // Draining first leaves the next tick's read holding only what came back for this frame.
    port_.Input();
    port_.Output(setup_.frame);
    // The single-shot cycle timer is re-armed on every send, so one period separates each frame
    // from its evaluation.
    cycleTimer_.start(setup_.periodMs);
    ++sent_;
    ++runFrames_;
    Q_EMIT countersChanged(sent_, received_);
}

void LinkTest::tick() {
    const QByteArray received = port_.Input();
    LinkTestSample sample;
    // The number of the frame being evaluated within this run: on the tick after the third frame
    // was sent it is 3.
    sample.frame = runFrames_;
    sample.time = QDateTime::currentDateTime();
    ++evaluated_;
    ++runEvaluated_;
    if (const auto answer = EvaluateLinkTestAnswer(received, setup_.target, setup_.text)) {
        sample.answered = true;
        sample.answer = *answer;
        ++received_;
        ++runReceived_;
        Q_EMIT answered(*answer);
        Q_EMIT countersChanged(sent_, received_);
    }
    Q_EMIT cycleEvaluated(sample);
    // Limits are checked after the evaluation, so the last frame's answer is counted, and
    // `completed` is set even when a stop was asked at the same time.
    const bool complete = LinkTestLimitReached(setup_.limits, runFrames_, runClock_.elapsed());
    if (state_ == State::Stopping || complete) {
        LinkTestResult result;
        result.started = true;
        result.completed = complete;
        end(result, true);
        return;
    }
    sendFrame();
}

void LinkTest::requestStop() {
    if (state_ == State::Running) {
        setState(State::Stopping);
    } else if (state_ == State::Switching) {
        LinkTestResult result;
        result.started = true;
        result.cancelled = true;
        end(result, true);
    }
}

void LinkTest::abort() {
    if (state_ == State::Idle)
        return;
    switchTimer_.stop();
    countdownTimer_.stop();
    cycleTimer_.stop();
    disconnect(portConnection_);
    setState(State::Idle);
}

void LinkTest::resetCounters() {
    sent_ = 0;
    received_ = 0;
    evaluated_ = 0;
    Q_EMIT countersChanged(sent_, received_);
}

void LinkTest::onPortEvent() {
    if (port_.CommEvent() != comEventPortLost || state_ == State::Idle)
        return;
    LinkTestResult result;
    result.started = true;
    result.portLost = true;
    result.portError = port_.LastError();
    result.text = linktexts::PortLost(result.portError.code, result.portError.cause);
    // The port is gone, so end() is told not to close it.
    end(result, false);
}

void LinkTest::end(LinkTestResult result, bool closePort) {
    switchTimer_.stop();
    countdownTimer_.stop();
    cycleTimer_.stop();
    disconnect(portConnection_);
    if (closePort && port_.PortOpen())
        port_.setPortOpen(false);
    setState(State::Idle);
    // Normal ends carry an empty text, so only failures reach the error line.
    if (!result.text.isEmpty())
        Q_EMIT message(result.text, MessageTone::Failure);
    Q_EMIT finished(result);
}

void LinkTest::setState(State state) {
    // stateChanged is sent only on a real change, so setting the current state again is silent.
    if (state_ == state)
        return;
    state_ = state;
    Q_EMIT stateChanged(state);
}

} // namespace knet7
