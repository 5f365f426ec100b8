#pragma once
// Configuration-mode entry ("Turn ON"): the 46-byte command, sent on the first tick
// (100 ms after the start) and again on every 70 ms tick until the radio modem answers
// with two bytes in one tick, the first ending in the nibble 6, or until 60 ticks passed.
// When more than one copy went out before the answer, the entry ends only once the line
// has been quiet for two ticks: a unit that answers late still answers the copies sent
// meanwhile, and those answers must not meet the read or write that follows. An answer to
// the only copy sent leaves nothing behind: the entry ends with it.
//
// The same ticks also tell when a unit has left the line (a batch run waits for that
// before it takes the next answer for the next unit): the command goes out on every
// tick, without a limit, until no byte has come for kAbsentTicks ticks.

#include "link/commport.h"
#include "link/linkresult.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

namespace knet7 {

// The model menu: `lumet` (the start-up state) or `nolumet` (Sorvik).
enum class ModemModel { Lumet, Sorvik };

// "K7aRb4rMoDeOn SwItChX" (Lumet) or "K7aRb4uMoDeOn SwItChX" (Sorvik), its 16-bit
// character sum low byte first, and these 23 bytes once more.
QByteArray ModeEntryCommand(ModemModel model);

// The bytes of one tick are an answer: exactly two, the first with 6 in its low nibble.
bool ModeEntryAnswerAccepted(const QByteArray& tickBytes);

struct ModeEntryResult : LinkResult {
    bool accepted = false; // the radio modem answered (otherwise the ticks ran out)
    int sends = 0;         // times the command was sent
    bool absent = false;   // a watch for absence: no unit answers any more
    int settleTicks = 0;   // ticks spent after the answer waiting for a quiet line
};

class ConfigModeEntry : public QObject {
    Q_OBJECT
public:
    static constexpr int kFirstTickMs = 100;
    static constexpr int kTickMs = 70;
    static constexpr int kMaxTicks = 60;
    static constexpr int kBlinkTicks = 3;
    // After the answer: ticks without a byte before the entry ends, and the most ticks
    // spent waiting for that quiet.
    static constexpr int kQuietTicks = 2;
    static constexpr int kMaxSettleTicks = 15;
    // Watching for absence: ticks without any byte after which no unit is on the line.
    // A unit that answers late (a slow adapter, 150 ms and more) still fills every few
    // ticks with its answers.
    static constexpr int kAbsentTicks = 8;

    // Values of ConfigModeState.
    enum State : quint8 { Finished = 0, Requested = 1, Waiting = 10 };

    explicit ConfigModeEntry(CommPort& port, QObject* parent = nullptr);

    // For tests only: shorter ticks.
    void setTickDurations(int firstTickMs, int tickMs);

    // Opens the port when it is closed and starts the entry. When the port cannot be
    // opened it emits message() and finished() with the opening error before returning
    // false; the window then leaves everything as it was ("Turn ON").
    bool start(int comPortNumber, ModemModel model);
    // Sends the command on every tick until no byte has come for kAbsentTicks ticks,
    // then finishes with `absent`; answering() tells each tick something came. Opening
    // errors as start().
    bool startAbsenceWatch(int comPortNumber, ModemModel model);
    // Stops without a signal (Turn OFF, a port change, closing the window).
    void cancel();

    bool isRunning() const { return timer_.isActive(); }
    quint8 ConfigModeState() const { return state_; }
    int ModeEntryTicks() const { return ticks_; }
    int sends() const { return sends_; }
    bool green() const { return green_; }

Q_SIGNALS:
    // Requested and Waiting: the Turn ON/OFF buttons show "Wait"; Finished: "Turn OFF".
    void stateChanged(quint8 configModeState);
    // The Turn ON/OFF buttons' back colour: green (0, 255, 17) or the button face.
    void blinkChanged(bool green);
    // Opening errors and a port lost while waiting.
    void message(const QString& text);
    void finished(const ModeEntryResult& result);
    // Watching for absence: bytes came in this tick, the `ticks`-th tick so far.
    void answering(int ticks);

private:
    void tick();
    void onPortEvent();
    void finish(bool accepted, bool absent = false);
    bool open(int comPortNumber, ModemModel model);
    void setState(quint8 state);
    void setGreen(bool green);

    CommPort& port_;
    QTimer timer_;
    int firstTickMs_ = kFirstTickMs;
    int tickMs_ = kTickMs;
    ModemModel model_ = ModemModel::Lumet;
    QByteArray command_;
    quint8 state_ = Finished;
    int ticks_ = 0;
    int blinkTicks_ = kBlinkTicks;
    int sends_ = 0;
    bool settling_ = false; // answered; waiting for the line to go quiet
    bool watching_ = false; // waiting for the line to go quiet for good
    int quietTicks_ = 0;
    int settleTicks_ = 0;
    bool green_ = false;
    QMetaObject::Connection portConnection_;
};

} // namespace knet7
