#pragma once
// A bench of simulated radio modems that a technician connects one after another: each
// unit appears on the line a while after the last one left (as if freshly connected and
// powered), answers configuration-mode entry, is read, written and read back, and then
// leaves: once it has been written and read back and the line has been quiet for a
// moment, or on the next configuration-mode command after a write or after a read that no
// write followed (the host left it alone). The next unit, with
// its own configuration and an own address of its own, takes its place. A unit can be
// made to refuse its write (nak), to hold something else than was written (differ), or
// to be unplugged as its write begins (gone), to stay on the line after it is done
// (stays), or to fall silent at one step of its cycle (hold).

#include "sim/radiomodem.h"

#include <QList>
#include <QTimer>

#include <memory>

namespace knet7 {

struct BenchUnit {
    enum class Fault { None, Nak, Differ, Gone };
    // Where the unit falls silent (it hears on, answers nothing more): at the read request
    // (Read), after storing its write without acknowledging the last frame (Written), or
    // at the read-back after the write (ReadBack).
    enum class Hold { None, Read, Written, ReadBack };
    ParamBlock paramBlock{};
    RoutingTable routingTable;
    Fault fault = Fault::None;
    Hold hold = Hold::None;
    bool stays = false; // stays on the line after its read-back (see Timing::stayMs)
};

// `count` units as delivered, with own addresses 11, 12, ... (from 11 + `first`) and
// system code 7.
QList<BenchUnit> GeneratedBenchUnits(int count, int first = 0);
// Sets what `text` names into `unit`: "nak", "differ", "gone" (the unit is unplugged as
// its write begins), "stays", "hold-read", "hold-written", "hold-readback". False for
// anything else.
bool ParseBenchFault(const QString& text, BenchUnit& unit);

class UnitBench : public SimulatedDevice {
    Q_OBJECT
public:
    // The product's pace of a technician's bench (tests take shorter ones).
    struct Timing {
        int connectMs = 1500; // from a unit leaving (or the start) to the next one answering
        int quietMs = 400;    // a written and read-back unit leaves after this much quiet
        int lateMs = 0;       // every unit answers this late
        int stayMs = 0;       // a unit that stays leaves this long after its read-back (0: never)
    };

    explicit UnitBench(const QList<BenchUnit>& units, const Timing& timing,
                       QObject* parent = nullptr);
    ~UnitBench() override;

    int unitCount() const { return int(modems_.size()); }
    // The unit on the line (0-based), -1 between units and after the last.
    int current() const { return current_; }
    RadioModem& unit(int index) { return *modems_[index]; }
    // Every byte unit `index` heard while it was on the line.
    const QByteArray& heard(int index) const { return heard_[index]; }

    // The technician takes the unit on the line off the bench (the next one follows).
    void unplug() { leave(); }

    QString description() const override;
    void lineOpened(const LineSettings& settings) override;
    void lineSettingsChanged(const LineSettings& settings) override;
    void lineClosed() override;
    void receive(const QByteArray& bytes) override;

Q_SIGNALS:
    void unitConnected(int index);
    void unitLeft(int index);

private:
    void connectNext();
    void leave();
    void afterBytes();
    // The unit holds its answers now (a hold fault reached its step).
    bool holding(int index) const;

    QList<std::shared_ptr<RadioModem>> modems_;
    QList<BenchUnit> faults_; // each unit's faults (its image is in its modem)
    QList<QByteArray> heard_;
    Timing timing_;
    int current_ = -1;
    int next_ = 0;
    bool writeSeen_ = false;
    bool altered_ = false;
    int readsAtWrite_ = 0;
    QByteArray recent_; // the last bytes heard, to spot a configuration-mode command
    QTimer connectTimer_;
    QTimer quietTimer_;
    std::optional<LineSettings> settings_;
};

} // namespace knet7
