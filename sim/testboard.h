#pragma once
// The simulated test board and the service side of the unit on it: the service command
// frames (power-setting mode, LBT threshold, RTX I/O check, start of the diagnostic), the
// power letters "a".."f", the configuration-mode probe 0x0F 0x0F and the one-byte test
// requests of the diagnostic, each answered as a good board would. Faults make any of
// them answer a bad value, answer late or not at all, or with one byte too many.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>

#include <array>
#include <optional>

namespace knet7 {

struct BoardFault {
    enum Kind { None, Bad, Late, Silent, WrongLength };
    // What misbehaves: a test function 1..13 (sub-function -1: every one) or one of the
    // other exchanges.
    enum Exchange { Function, Probe, Diagnostic, PowerMode, PowerStore, Lbt, Rtx };
    Exchange exchange = Function;
    int function = 0;
    int subFunction = -1;
    Kind kind = None;

    // "2=bad", "6.1=silent", "lbt=late", "probe=bad", "store=length", ...
    static std::optional<BoardFault> parse(const QString& text);
    static QStringList exchangeNames();
    static QStringList kindNames();
    bool operator==(const BoardFault&) const = default;
};

class TestBoard : public QObject {
    Q_OBJECT
public:
    enum class Take { NotMine, NeedMore, Took };

    explicit TestBoard(QObject* parent = nullptr);

    void addFault(const BoardFault& fault) { faults_.append(fault); }
    const QList<BoardFault>& faults() const { return faults_; }
    // Delay of a late answer; 0 (the default): a little longer than the host waits for it.
    void setLateMs(int ms) { lateMs_ = ms; }
    // What the LBT reading measures (RSSI before correction, offset of the board).
    void setLbt(qint8 rssiDbm, qint8 offsetDb);

    // Takes the bytes at the front of `inbox` that belong to a service exchange.
    Take take(QByteArray& inbox);
    // The host closed the line: the unit leaves its service modes.
    void lineClosed();

    // Every exchange the board heard, byte for byte, in order.
    const QList<QByteArray>& heard() const { return heard_; }
    void clearHeard() { heard_.clear(); }

    // The good and the bad value of a test function's answer.
    static quint16 goodValue(int function, int subFunction);
    static quint16 badValue(int function, int subFunction);

Q_SIGNALS:
    // Bytes for the host.
    void answer(const QByteArray& bytes);

private:
    void command(const QByteArray& text);
    void powerKey(char key);
    void probe();
    void testRequest(quint8 request);
    // Sends `good`, or what the fault of `exchange` makes of it; `bad` is the bad answer.
    void reply(BoardFault::Exchange exchange, int function, int subFunction, const QByteArray& good,
               const QByteArray& bad, int hostWaitMs);
    BoardFault::Kind faultOf(BoardFault::Exchange exchange, int function, int subFunction) const;

    QList<BoardFault> faults_;
    int lateMs_ = 0;
    qint8 rssiDbm_ = -10;
    qint8 offsetDb_ = 94;
    bool powerMode_ = false;
    bool diagnosticMode_ = false;
    std::array<quint8, 3> levels_{10, 20, 30};
    int selected_ = 0;
    QList<QByteArray> heard_;
    quint64 generation_ = 0; // late answers of an earlier line are dropped
};

} // namespace knet7
