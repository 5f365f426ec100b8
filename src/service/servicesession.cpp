/*
 * Drives the service panel's exchanges over one CommPort and keeps the ServiceDisplay the panel
 * draws. Each operation sends a command and starts the single-shot answerTimer_; its timeout reads
 * what has arrived and judges it by step_. The diagnostic goes through several stages: it probes
 * the test board, sends the diagnostic command, waits for the acknowledgement and then sends one
 * request byte per test after the requestTimer_ delay. Those answers come in through the port's
 * receive events while answerTimer_ acts as the watchdog. step_, progress_, run_ and display_ are
 * shared by every handler, and each display change is announced through changed().
 */
#include "service/servicesession.h"

#include "link/linktexts.h"

namespace knet7 {

namespace {
// How often the panel's countdown of the configuration-mode wait moves.
constexpr int kCountdownTickMs = 100;
} // namespace

ServiceSession::ServiceSession(CommPort& port, QObject* parent) : QObject(parent), port_(port) {
    // Both timers fire once per start, with precise timing; each step restarts the one it needs.
    answerTimer_.setSingleShot(true);
    requestTimer_.setSingleShot(true);
    answerTimer_.setTimerType(Qt::PreciseTimer);
    requestTimer_.setTimerType(Qt::PreciseTimer);
    connect(&answerTimer_, &QTimer::timeout, this, &ServiceSession::onAnswerTimer);
    connect(&requestTimer_, &QTimer::timeout, this, &ServiceSession::onRequestTimer);
    // The countdown timer repeats every 100 ms until endCountdown() stops it.
    countdownTimer_.setInterval(kCountdownTickMs);
    connect(&countdownTimer_, &QTimer::timeout, this, &ServiceSession::showCountdown);
    // The connection is kept so the destructor can cut it, since the session only refers to a port
    // it does not own.
    portConnection_ = connect(&port_, &CommPort::OnComm, this, &ServiceSession::onPortEvent);
    display_.resetDiagnostic();
}

ServiceSession::~ServiceSession() {
    disconnect(portConnection_);
}

bool ServiceSession::busy() const {
    // The session counts as busy while an answer is awaited or a diagnostic request is scheduled.
    // A stopped diagnostic leaves both timers idle, so other operations may start then.
    return answerTimer_.isActive() || requestTimer_.isActive();
}

bool ServiceSession::openConnection(int comPortNumber) {
    // A port that is already open is not reopened; only its lines are raised and the operations
    // uncovered.
    if (!port_.PortOpen()) {
        const PortError error = OpenLinkPort(port_, comPortNumber);
        if (!error.ok()) {
            // The operations stay covered: nothing can be sent on a port that is not open.
            showMessage(PortLostText(error), MessageTone::Failure);
            Q_EMIT beep();
            return false;
        }
        // The receive threshold is 0 from opening onwards and is raised to 4 only when a
        // diagnostic request is sent.
        port_.setRThreshold(0);
    }
    port_.setDTREnable(true);
    port_.setRTSEnable(true);
    display_.FrCoverShown = false;
    display_.RadioIOTestEnabled = true;
    display_.StartAutoDiagEnabled = true;
    changed();
    Q_EMIT connectionChanged(true);
    return true;
}

void ServiceSession::closeConnection() {
    // The timers stop before the port closes, so no pending timeout works on a closed port.
    stopTimers();
    if (port_.PortOpen())
        port_.setPortOpen(false);
    coverOperations();
}

void ServiceSession::coverOperations() {
    // This is the common reset for a closed or lost port. It drops the pending request and the
    // step, and the diagnostic position goes back to zero.
    requestPending_ = false;
    step_ = Idle;
    progress_.TestFunction = 0;
    progress_.SubFunction = 0;
    display_.FrCoverShown = true;
    display_.RadioIOTestEnabled = false;
    display_.StartAutoDiagEnabled = false;
    display_.clearLbt();
    display_.PowerValues.clear();
    display_.resetDiagnostic();
    changed();
    if (run_ != Run::Idle)
        setRun(Run::Idle);
    Q_EMIT connectionChanged(false);
}

bool ServiceSession::startPowerSetting() {
    if (busy())
        return false;
    // A stopped diagnostic run is ended first, so its Enter and Space no longer act.
    leaveStoppedRun();
    step_ = EnteringPowerMode;
    display_.PowerValues.clear();
    changed();
    showMessage(servicetexts::EnteringPowerMode, MessageTone::Progress);
    sendCommand(kPowerModeCommand);
    startAnswerTimer(durations_.answerMs);
    return true;
}

bool ServiceSession::sendPowerKey(PowerKey key) {
    // A power key expects no answer and starts no timer, so it never makes the session busy.
    if (busy() || !port_.PortOpen())
        return false;
    sendBytes(QByteArray(1, char(key)));
    return true;
}

bool ServiceSession::storePowerLevels() {
    if (busy())
        return false;
    leaveStoppedRun();
    step_ = StoringPowerLevels;
    // The store letter is sent as a single raw byte, not as a framed command; the answer should
    // carry the three stored levels.
    sendBytes(QByteArray(1, char(PowerKey::Store)));
    startAnswerTimer(durations_.answerMs);
    return true;
}

bool ServiceSession::readLbtThreshold() {
    if (busy())
        return false;
    leaveStoppedRun();
    step_ = LbtReading;
    // The corrected value and the offset's colour go with the values they belong to: a
    // reading that fails shows nothing of the one before.
    display_.clearLbt();
    changed();
    showMessage(servicetexts::LbtInProgress, MessageTone::Progress);
    sendCommand(kLbtCommand);
    startAnswerTimer(durations_.answerMs);
    return true;
}

bool ServiceSession::checkRadioIO() {
    if (busy())
        return false;
    leaveStoppedRun();
    step_ = RtxCheck;
    showMessage(servicetexts::RtxChecking, MessageTone::Progress);
    display_.RadioIOTestEnabled = false;
    display_.RadioIOTestShade = Shade::Normal;
    changed();
    sendCommand(kRtxCommand);
    startAnswerTimer(durations_.answerMs);
    return true;
}

bool ServiceSession::startAutoDiagnostic() {
    // leaveStoppedRun() is not called here: a stopped run is replaced by a new one, with a new
    // step and a cleared diagnostic display.
    if (busy())
        return false;
    step_ = WaitingForConfigurationMode;
    display_.resetDiagnostic();
    display_.PowerValues.clear();
    display_.StartAutoDiagEnabled = false;
    changed();
    showMessage(servicetexts::WaitingForConfigurationMode, MessageTone::Progress);
    port_.setDTREnable(true);
    port_.setRTSEnable(true);
    // The explicit length of 2 sends exactly the probe's two bytes.
    sendBytes(QByteArray(kTestBoardProbe, 2));
    startAnswerTimer(durations_.configurationModeMs);
    // The wait is long enough to look frozen: the panel counts it down.
    display_.WaitTotalMs = durations_.configurationModeMs;
    display_.WaitRemainingMs = durations_.configurationModeMs;
    countdownTimer_.start();
    changed();
    setRun(Run::Starting);
    return true;
}

void ServiceSession::enterKey() {
    // Enter counts only during a running diagnostic below the last function. It gives up any
    // pending request and moves to the next function at sub-function 0.
    if (step_ != DiagnosticRunning || progress_.TestFunction >= kLastTestFunction)
        return;
    answerTimer_.stop(); // the pending request, if any, is given up
    requestPending_ = false;
    ++progress_.TestFunction;
    progress_.SubFunction = 0;
    scheduleRequest();
}

void ServiceSession::spaceKey() {
    // Space has no effect before the first function. It repeats the current function with the next
    // sub-function.
    if (step_ != DiagnosticRunning || progress_.TestFunction == 0)
        return;
    answerTimer_.stop();
    requestPending_ = false;
    ++progress_.SubFunction;
    scheduleRequest();
}

void ServiceSession::scheduleRequest() {
    // Setting the run to Running also clears the keys' line that a stop had shown.
    requestTimer_.start(durations_.requestDelayMs);
    setRun(Run::Running);
}

void ServiceSession::onRequestTimer() {
    requestTimer_.stop();
    const quint8 F = progress_.TestFunction;
    const quint8 S = progress_.SubFunction;
    int watchdogMs = durations_.watchdogMs;
    // Function 1 gets its own watchdog and resets the error count, so each run counts its errors
    // from the start. Function 10 gets the full-scale watchdog for every sub-function except 0.
    if (F == 1) {
        watchdogMs = durations_.firstFunctionWatchdogMs;
        progress_.ErrorCount = 0;
    } else if (F == 10 && S != 0) {
        watchdogMs = durations_.fullScaleWatchdogMs;
    }
    // With the port closed, no request is sent and no watchdog starts.
    if (!port_.PortOpen())
        return;
    port_.setRThreshold(4);
    // Stale bytes are read away before the request goes out, so the receive event sees only this
    // answer.
    port_.Input();
    port_.Output(QByteArray(1, char(TestRequestByte(F, S))));
    requestPending_ = true;
    // The request's function and sub-function are remembered for the watchdog's verdict and for
    // recognising late answers to earlier requests.
    pendingFunction_ = F;
    pendingSubFunction_ = S;
    startAnswerTimer(watchdogMs);
}

void ServiceSession::onAnswerTimer() {
    answerTimer_.stop();
    switch (step_) {
    case WaitingForConfigurationMode: {
        endCountdown();
        const QByteArray answer = port_.Input();
        // The unit counts as in configuration mode only when the answer is exactly one byte that
        // differs from kNotInConfigurationMode. No byte lowers DTR and reports no answer, that one
        // byte reports not in mode, and more bytes report an incorrect answer.
        if (answer.size() == 1 && quint8(answer[0]) != kNotInConfigurationMode) {
            showMessage(servicetexts::Testing, MessageTone::Progress);
            sendCommand(kDiagnosticCommand);
            step_ = DiagnosticCommandSent;
            startAnswerTimer(durations_.diagnosticCommandMs);
            return;
        }
        if (answer.isEmpty()) {
            showMessage(servicetexts::NoAnswerFromTestBoard, MessageTone::Failure);
            port_.setDTREnable(false);
        } else if (answer.size() == 1) {
            showMessage(servicetexts::NotInConfigurationMode, MessageTone::Failure);
        } else {
            showMessage(servicetexts::IncorrectProbeAnswer, MessageTone::Failure);
        }
        step_ = Idle;
        display_.StartAutoDiagEnabled = true;
        changed();
        setRun(Run::Failed);
        return;
    }
    // This timeout is no failure: it is the diagnosticStartMs pause after the acknowledgement, and
    // then the first function is requested.
    case DiagnosticAcknowledged:
        step_ = DiagnosticRunning;
        progress_.TestFunction = 1;
        progress_.SubFunction = 0;
        scheduleRequest();
        return;
    case DiagnosticRunning: {
        // A timeout with no request pending is ignored.
        if (!requestPending_)
            return;
        // The watchdog: the request got no answer. It counts as an error, so that a run
        // whose function was skipped with Enter cannot end without errors.
        requestTimer_.stop();
        requestPending_ = false;
        ++progress_.ErrorCount;
        showMessage(diagtexts::NoResponse, MessageTone::Failure);
        port_.setDTREnable(false);
        DiagVerdict v;
        v.function = pendingFunction_;
        v.subFunction = pendingSubFunction_;
        v.good = false;
        v.text = diagtexts::NoResponse;
        if (const DiagRow* row = FindDiagRow(pendingFunction_, pendingSubFunction_))
            v.name = QString::fromUtf8(row->name);
        Q_EMIT verdict(v);
        setRun(Run::Stopped);
        return;
    }
    case LbtReading:
    case EnteringPowerMode:
    case StoringPowerLevels:
    case DiagnosticCommandSent:
    case RtxCheck: {
        // The step is copied because finishStep() sets step_ back to Idle.
        const quint8 step = step_;
        const QByteArray answer = port_.Input();
        if (answer.isEmpty()) {
            noAnswer();
            finishStep(step, false);
        } else {
            evaluateStepAnswer(step, answer);
        }
        return;
    }
    default:
        return; // nothing waits for an answer
    }
}

// An answer that matches returns early. Every mismatch falls through to wrongAnswer() and finishes
// the step as failed.
void ServiceSession::evaluateStepAnswer(quint8 step, const QByteArray& answer) {
    switch (step) {
    case EnteringPowerMode:
        if (answer == PowerModeAnswer) {
            showMessage(servicetexts::PowerMode, MessageTone::Information);
            finishStep(step, true);
            return;
        }
        break;
    case StoringPowerLevels:
        if (const auto levels = PowerStoreLevels(answer)) {
            display_.PowerValues = PowerValuesText(*levels);
            changed();
            showMessage(servicetexts::PowerStored, MessageTone::Success);
            finishStep(step, true);
            return;
        }
        break;
    case LbtReading:
        if (const auto r = ParseLbtAnswer(answer)) {
            display_.Label1 = SignedNumberText(r->rssiDbm);
            display_.Label2 = SignedNumberText(r->offsetDb);
            display_.Label13 = SignedNumberText(r->correctedDbm);
            display_.Label2Shade = r->offsetInRange ? Shade::Green : Shade::Red;
            changed();
            if (r->offsetInRange)
                showMessage(servicetexts::Completed, MessageTone::Success);
            else
                showMessage(servicetexts::LbtOffsetOutOfRange, MessageTone::Failure);
            finishStep(step, r->offsetInRange);
            return;
        }
        break;
    case DiagnosticCommandSent:
        if (answer == DiagnosticAnswer) {
            progress_.TestFunction = 0;
            progress_.SubFunction = 0;
            step_ = DiagnosticAcknowledged;
            // The acknowledgement is not the end of the step: answerTimer_ is reused as the pause
            // before the first test.
            startAnswerTimer(durations_.diagnosticStartMs);
            return;
        }
        break;
    case RtxCheck: {
        // The button is re-enabled and coloured whether the answer is right or wrong; a wrong one
        // also gets the incorrect-answer message.
        const bool good = answer == RtxAnswer;
        display_.RadioIOTestEnabled = true;
        display_.RadioIOTestShade = good ? Shade::Green : Shade::Red;
        changed();
        if (good) {
            finishStep(step, true);
            return;
        }
        break;
    }
    default:
        return;
    }
    wrongAnswer();
    finishStep(step, false);
}

void ServiceSession::finishStep(quint8 step, bool good) {
    step_ = Idle;
    // A failed diagnostic command ends the run as Failed and emits no operationFinished. The
    // successful path never reaches this point, because it moves on to DiagnosticAcknowledged.
    if (step == DiagnosticCommandSent) {
        display_.StartAutoDiagEnabled = true;
        changed();
        setRun(Run::Failed);
        return;
    }
    Q_EMIT operationFinished(step, good);
}

void ServiceSession::noAnswer() {
    // Without an answer, both operation buttons are enabled again and any LBT or power values are
    // emptied.
    display_.RadioIOTestEnabled = true;
    display_.clearLbt();
    display_.PowerValues.clear();
    display_.StartAutoDiagEnabled = true;
    changed();
    showMessage(servicetexts::NoAnswer, MessageTone::Failure);
    Q_EMIT beep();
}

void ServiceSession::wrongAnswer() {
    display_.clearLbt();
    display_.PowerValues.clear();
    display_.StartAutoDiagEnabled = true;
    changed();
    showMessage(servicetexts::IncorrectAnswer, MessageTone::Failure);
    Q_EMIT beep();
}

void ServiceSession::onPortEvent() {
    const int code = port_.CommEvent();
    if (code == comEvReceive) {
        // Received bytes count only during a running diagnostic with a request pending. Otherwise
        // they stay in the buffer until the next send reads them away.
        if (step_ == DiagnosticRunning && progress_.TestFunction > 0 && requestPending_)
            evaluateTestAnswer();
        return;
    }
    // A lost port covers the operations like a close does, and then names the error.
    if (code == comEventPortLost) {
        stopTimers();
        coverOperations();
        showMessage(PortLostText(port_.LastError()), MessageTone::Failure);
        Q_EMIT beep();
        return;
    }
    showMessage(ServiceEventText(code), ServiceEventTone(code));
}

void ServiceSession::evaluateTestAnswer() {
    const QByteArray bytes = port_.Input();
    const DiagAnswer answer = ParseDiagAnswer(bytes);
    // A late answer to an earlier request has already been read away but changes nothing.
    if (IsAnswerToEarlierRequest(answer, pendingFunction_, pendingSubFunction_))
        return; // the watchdog keeps waiting for the answer of this request
    answerTimer_.stop();
    requestPending_ = false;
    const DiagVerdict v = EvaluateDiagAnswer(answer, progress_, display_);
    if (v.setsRts)
        port_.setRTSEnable(v.rtsOn);
    if (!v.text.isEmpty())
        showMessage(v.text, v.tone);
    changed();
    Q_EMIT verdict(v);
    // After a verdict the run either moves on after the request delay, stops until Enter or Space,
    // or ends.
    switch (v.flow) {
    case DiagFlow::NextSubFunction:
    case DiagFlow::NextFunction:
        scheduleRequest();
        break;
    case DiagFlow::Stop:
        setRun(Run::Stopped);
        break;
    case DiagFlow::End:
        // The run is over: Enter or Space start nothing, the other steps may run.
        step_ = Idle;
        stopTimers();
        port_.setDTREnable(false);
        display_.StartAutoDiagEnabled = true;
        changed();
        setRun(Run::Ended);
        break;
    }
}

void ServiceSession::sendCommand(const char* text) {
    sendBytes(ServiceCommandFrame(QByteArrayView(text)));
}

void ServiceSession::sendBytes(const QByteArray& bytes) {
    // The answer timeout reads the buffer, so bytes left from an earlier exchange would be judged
    // as this answer.
    port_.Input(); // stale bytes of an earlier answer go first
    port_.Output(bytes);
}

void ServiceSession::startAnswerTimer(int ms) {
    answerTimer_.start(ms);
}

void ServiceSession::stopTimers() {
    answerTimer_.stop();
    requestTimer_.stop();
    endCountdown();
}

void ServiceSession::showCountdown() {
    // The countdown ends itself once the wait is over by any path, such as an answer timeout, a
    // close or a new step.
    if (!answerTimer_.isActive() || step_ != WaitingForConfigurationMode) {
        endCountdown();
        return;
    }
    display_.WaitRemainingMs = answerTimer_.remainingTime();
    changed();
}

void ServiceSession::endCountdown() {
    countdownTimer_.stop();
    // changed() is only signalled when a countdown was on display, which spares a redraw on every
    // stop.
    if (display_.WaitTotalMs == 0)
        return;
    display_.WaitTotalMs = 0;
    display_.WaitRemainingMs = 0;
    changed();
}

void ServiceSession::leaveStoppedRun() {
    if (step_ != DiagnosticRunning)
        return;
    step_ = Idle;
    requestPending_ = false;
    // DTR is raised again, because a watchdog stop lowers it.
    port_.setDTREnable(true);
    display_.StartAutoDiagEnabled = true;
    changed();
    setRun(Run::Ended);
}

void ServiceSession::setRun(Run run) {
    // Setting the same run again changes nothing and emits no signal.
    if (run_ == run)
        return;
    run_ = run;
    // A stopped run waits for the technician: the panel says which key does what for
    // as long as it waits.
    const QString keys = run == Run::Stopped ? servicetexts::StoppedKeys : QString();
    if (display_.DiagKeys != keys) {
        display_.DiagKeys = keys;
        changed();
    }
    Q_EMIT runChanged(run);
}

} // namespace knet7
