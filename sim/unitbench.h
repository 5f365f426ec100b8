#pragma once
// A bench of simulated radio modems that a technician connects one after another: each
// unit appears on the line a while after the last one left (as if freshly connected and
// powered), answers configuration-mode entry, is read, written and read back, and then
// leaves: once it has been written and read back and the line has been quiet for a
// moment, or on the next configuration-mode command after a write. The next unit, with
// its own configuration and an own address of its own, takes its place. A unit can be
// made to refuse its write (nak), to hold something else than was written (differ), or
// to be unplugged as its write begins (gone).

#include "sim/radiomodem.h"

#include <QList>
#include <QTimer>

#include <memory>

namespace knet7 {

struct BenchUnit {
    enum class Fault { None, Nak, Differ, Gone };
    ParamBlock paramBlock{};
    RoutingTable routingTable;
    Fault fault = Fault::None;
};

// `count` units as delivered, with own addresses 11, 12, ... and system code 7.
QList<BenchUnit> GeneratedBenchUnits(int count);
// "nak", "differ" or "gone" (the unit is unplugged as its write begins).
std::optional<BenchUnit::Fault> ParseBenchFault(const QString& text);

class UnitBench : public SimulatedDevice {
    Q_OBJECT
public:
    // The product's pace of a technician's bench (tests take shorter ones).
    struct Timing {
        int connectMs = 1500; // from a unit leaving (or the start) to the next one answering
        int quietMs = 400;    // a written and read-back unit leaves after this much quiet
        int lateMs = 0;       // every unit answers this late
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

    QList<std::shared_ptr<RadioModem>> modems_;
    QList<BenchUnit::Fault> faults_;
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
