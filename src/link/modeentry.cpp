/*
 * Drives configuration-mode entry over a CommPort with a repeating QTimer. open() opens the port,
 * connects OnComm and starts the timer; each tick() reads what arrived since the last tick and
 * sends the command again. Three modes share the tick counters: the normal wait for an answer, the
 * settling after a late answer, and the absence watch that startAbsenceWatch() selects. finish(),
 * cancel() and a lost port each stop the timer and drop the OnComm connection, so a new start
 * begins with no leftover handler.
 */
#include "link/modeentry.h"

#include "link/linktexts.h"

namespace knet7 {

// Sorvik gets the first text and any other model the second; the checksum is the plain byte sum of
// the text, and the text with its two sum bytes is then doubled.
QByteArray ModeEntryCommand(ModemModel model) {
    QByteArray text = model == ModemModel::Sorvik ? QByteArrayLiteral("K7aRb4uMoDeOn SwItChX")
                                                  : QByteArrayLiteral("K7aRb4rMoDeOn SwItChX");
    int sum = 0;
    for (char c : text)
        sum += quint8(c);
    // Low byte first: a sum of 1800 appends 8 and then 7 (1800 = 7 × 256 + 8). The 21 text bytes
    // sum to at most 5355, so sum / 256 always fits in one byte.
    text.append(char(sum % 256));
    text.append(char(sum / 256));
    return text + text;
}

// Only the byte count and the low nibble of the first byte are checked. In a two-byte tick, 0x16
// or 0xA6 passes; a lone 0x06 or a three-byte tick does not.
bool ModeEntryAnswerAccepted(const QByteArray& tickBytes) {
    return tickBytes.size() == 2 && (quint8(tickBytes[0]) & 0x0F) == 6;
}

ConfigModeEntry::ConfigModeEntry(CommPort& port, QObject* parent) : QObject(parent), port_(port) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ConfigModeEntry::tick);
}

void ConfigModeEntry::setTickDurations(int firstTickMs, int tickMs) {
    firstTickMs_ = firstTickMs;
    tickMs_ = tickMs;
}

bool ConfigModeEntry::start(int comPortNumber, ModemModel model) {
    // watching_ must be set before open(). open() calls cancel() but never touches watching_, so
    // tick() picks its branch from this value on every tick.
    watching_ = false;
    return open(comPortNumber, model);
}

bool ConfigModeEntry::startAbsenceWatch(int comPortNumber, ModemModel model) {
    watching_ = true;
    return open(comPortNumber, model);
}

bool ConfigModeEntry::open(int comPortNumber, ModemModel model) {
    // cancel() first stops any entry still running, so two starts never share the timer or the
    // OnComm connection. On failure nothing below runs: the counters keep the previous run's
    // values and the timer stays stopped.
    cancel();
    const PortError error = OpenLinkPort(port_, comPortNumber);
    if (!error.ok()) {
        ModeEntryResult result;
        result.text = OpeningErrorText(error.code, OpeningContext::TurnOn);
        result.detail = error.cause;
        result.portError = error;
        Q_EMIT message(result.text);
        Q_EMIT finished(result);
        return false;
    }
    model_ = model;
    ticks_ = 0;
    sends_ = 0;
    settling_ = false;
    quietTicks_ = 0;
    portConnection_ = connect(&port_, &CommPort::OnComm, this, &ConfigModeEntry::onPortEvent);
    setState(Requested);
    // A started QTimer repeats by default; tick() replaces this first interval with tickMs_ on its
    // first call.
    timer_.start(firstTickMs_);
    return true;
}

void ConfigModeEntry::cancel() {
    timer_.stop();
    disconnect(portConnection_);
    // A finished entry stays Finished, so the buttons keep "Turn OFF". Any other state goes back
    // to Requested quietly, without stateChanged.
    if (state_ != Finished)
        state_ = Requested;
    setGreen(false);
}

void ConfigModeEntry::tick() {
    // The first tick only sends. Input() empties whatever was waiting before the command, so the
    // next tick sees only bytes that came after it. ticks_ restarts here, so kMaxTicks counts only
    // the short ticks.
    if (state_ == Requested) {
        setState(Waiting);
        timer_.start(tickMs_);
        ticks_ = 0;
        blinkTicks_ = kBlinkTicks;
        command_ = ModeEntryCommand(model_);
        port_.Input();
        port_.Output(command_);
        ++sends_;
        return;
    }
    const QByteArray received = port_.Input();
    // The absence watch has no tick limit. Eight empty ticks in a row end it with accepted false
    // and absent true, about 560 ms at 70 ms a tick; any byte resets the run.
    if (watching_) {
        ++ticks_;
        if (received.isEmpty()) {
            if (++quietTicks_ >= kAbsentTicks)
                return finish(false, true);
        } else {
            quietTicks_ = 0;
            Q_EMIT answering(ticks_);
        }
        // Green toggles every kBlinkTicks ticks, so every 210 ms at the default period.
        if (--blinkTicks_ == 0) {
            blinkTicks_ = kBlinkTicks;
            setGreen(!green_);
        }
        port_.Output(command_);
        ++sends_;
        return;
    }
    if (settling_) {
        // Answered: what still arrives answers the copies of the command sent before the
        // answer came (a unit that answers late). It is dropped until the line has been
        // quiet for a while, so that no stray ACK CR is taken for the answer of the read
        // or the write that follows.
        quietTicks_ = received.isEmpty() ? quietTicks_ + 1 : 0;
        ++settleTicks_;
        // Settling ends after two quiet ticks, or after 15 ticks (about 1 s) if the line never
        // goes quiet. Either way the entry counts as accepted.
        if (quietTicks_ >= kQuietTicks || settleTicks_ >= kMaxSettleTicks)
            finish(true);
        return;
    }
    ++ticks_;
    if (ModeEntryAnswerAccepted(received)) {
        // With only one copy sent, nothing else can still be answered, so there is nothing to
        // settle.
        if (sends_ == 1) {
            finish(true);
            return;
        }
        settling_ = true;
        quietTicks_ = 0;
        settleTicks_ = 0;
        setGreen(false);
        return;
    }
    // This check comes after the answer test, so an answer in the 60th tick still counts. The
    // whole wait is about 100 + 60 × 70 = 4300 ms.
    if (ticks_ >= kMaxTicks) {
        finish(false);
        return;
    }
    if (--blinkTicks_ == 0) {
        blinkTicks_ = kBlinkTicks;
        setGreen(!green_);
    }
    port_.Output(command_);
    ++sends_;
}

void ConfigModeEntry::onPortEvent() {
    // Only a lost port matters here, and only while an entry runs. The bytes themselves are read
    // by tick(), not by this handler.
    if (port_.CommEvent() != comEventPortLost || !timer_.isActive())
        return;
    timer_.stop();
    disconnect(portConnection_);
    setGreen(false);
    setState(Requested);
    ModeEntryResult result;
    result.portError = port_.LastError();
    result.portLost = true;
    result.text = PortLostText(result.portError);
    result.detail = result.portError.cause;
    result.sends = sends_;
    Q_EMIT message(result.text);
    Q_EMIT finished(result);
}

void ConfigModeEntry::finish(bool accepted, bool absent) {
    timer_.stop();
    disconnect(portConnection_);
    setGreen(false);
    setState(Finished);
    ModeEntryResult result;
    // The status is Succeeded for every finish, including when the ticks ran out; accepted and
    // absent carry the outcome. settleTicks stays 0 unless the answer came late.
    result.status = LinkStatus::Succeeded;
    result.accepted = accepted;
    result.absent = absent;
    result.sends = sends_;
    result.settleTicks = settling_ ? settleTicks_ : 0;
    Q_EMIT finished(result);
}

void ConfigModeEntry::setState(quint8 state) {
    state_ = state;
    Q_EMIT stateChanged(state);
}

void ConfigModeEntry::setGreen(bool green) {
    if (green_ == green)
        return;
    green_ = green;
    Q_EMIT blinkChanged(green);
}

} // namespace knet7
