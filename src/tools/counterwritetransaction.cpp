/*
 * Runs one counter write as a timed exchange. start() opens the port when needed, sends the frame
 * and arms a single-shot timer. The write then ends in end(), either when the timer fires and the
 * received bytes are judged, or when the port reports its loss. isRunning() is just the timer's
 * activity, so stopping the timer in end() or cancel() is what marks the write as over.
 */
#include "tools/counterwritetransaction.h"

#include "link/linktexts.h"

namespace knet7 {

CounterWriteTransaction::CounterWriteTransaction(CommPort& port, QObject* parent)
    : QObject(parent), port_(port) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &CounterWriteTransaction::answerTimeUp);
}

bool CounterWriteTransaction::start(int comPortNumber, quint32 value) {
    if (isRunning())
        return false;
    // Taken before opening, so end() closes the port only if this write was the one that opened
    // it.
    openedHere_ = !port_.PortOpen();
    const PortError error = OpenLinkPort(port_, comPortNumber);
    if (!error.ok()) {
        CounterWriteResult result;
        result.portError = error;
        result.text = OpeningErrorText(error.code, OpeningContext::ReadWrite);
        if (!error.cause.isEmpty())
            result.text += QStringLiteral(" - ") + error.cause;
        openedHere_ = false;
        Q_EMIT message(result.text);
        Q_EMIT finished(result);
        return false;
    }
    // With no receive events the answer is polled once, at time-up.
    port_.setRThreshold(0);
    portConnection_ =
        connect(&port_, &CommPort::OnComm, this, &CounterWriteTransaction::onPortEvent);
    Q_EMIT message(countertexts::Writing);
    // Reading first drops any bytes already waiting, so the read at time-up holds only the answer
    // to this frame.
    port_.Input();
    port_.Output(CounterWriteFrame(value));
    timer_.start(kAnswerWaitMs);
    return true;
}

void CounterWriteTransaction::cancel() {
    timer_.stop();
    disconnect(portConnection_);
}

void CounterWriteTransaction::answerTimeUp() {
    CounterWriteResult result;
    result.answer = EvaluateCounterAnswer(port_.Input());
    result.text = CounterAnswerText(result.answer);
    end(result);
}

void CounterWriteTransaction::onPortEvent() {
    // A loss reported after the timer has stopped is ignored, so a write ends only once.
    if (port_.CommEvent() != comEventPortLost || !isRunning())
        return;
    CounterWriteResult result;
    result.portLost = true;
    result.portError = port_.LastError();
    result.text = PortLostText(result.portError);
    end(result);
}

void CounterWriteTransaction::end(const CounterWriteResult& result) {
    timer_.stop();
    disconnect(portConnection_);
    if (openedHere_ && port_.PortOpen())
        port_.setPortOpen(false);
    openedHere_ = false;
    Q_EMIT message(result.text);
    Q_EMIT finished(result);
}

} // namespace knet7
