/*
 * Runs a bench of simulated units, each backed by its own RadioModem, with at most one on the line
 * at a time: `current_` is its index, or -1 between units. The constructor arms `connectTimer_`,
 * and `connectNext` then puts the next unit on the line. `receive` passes the host's bytes to that
 * unit and decides whether it leaves. `afterBytes` notes the write and the read-back, applies the
 * differ fault and arms `quietTimer_`. `leave` closes the unit's line and re-arms `connectTimer_`,
 * so units follow one another until the list runs out.
 */
#include "sim/unitbench.h"

#include "profile/unitfields.h"

namespace knet7 {

// Unit i gets own address 11 + i % 200, so i = 200 gives 11 again; the default block goes through
// UnitConfig and back so that only those two fields change.
QList<BenchUnit> GeneratedBenchUnits(int count, int first) {
    QList<BenchUnit> units;
    for (int i = first; i < first + count; ++i) {
        RmnRecord record;
        record.comPortNumber = 1;
        record.paramBlock = DefaultModemParamBlock();
        UnitConfig unit = UnitConfigFromRecord(record);
        unit.model.OwnAddress = quint8(11 + i % 200);
        unit.model.SystemCode = 7;
        BenchUnit b;
        b.paramBlock = RecordFromUnitConfig(unit).paramBlock;
        units << b;
    }
    return units;
}

// Each call sets one field, so several faults are combined by calling it once per word; only exact
// matches count.
bool ParseBenchFault(const QString& text, BenchUnit& unit) {
    static const QList<std::pair<QString, BenchUnit::Fault>> faults = {
        {QStringLiteral("nak"), BenchUnit::Fault::Nak},
        {QStringLiteral("differ"), BenchUnit::Fault::Differ},
        {QStringLiteral("gone"), BenchUnit::Fault::Gone}};
    static const QList<std::pair<QString, BenchUnit::Hold>> holds = {
        {QStringLiteral("hold-read"), BenchUnit::Hold::Read},
        {QStringLiteral("hold-written"), BenchUnit::Hold::Written},
        {QStringLiteral("hold-readback"), BenchUnit::Hold::ReadBack}};
    for (const auto& [name, fault] : faults)
        if (text == name) {
            unit.fault = fault;
            return true;
        }
    for (const auto& [name, hold] : holds)
        if (text == name) {
            unit.hold = hold;
            return true;
        }
    if (text == QLatin1String("stays")) {
        unit.stays = true;
        return true;
    }
    return false;
}

UnitBench::UnitBench(const QList<BenchUnit>& units, const Timing& timing, QObject* parent)
    : SimulatedDevice(parent), timing_(timing) {
    for (const BenchUnit& u : units) {
        auto modem = std::make_shared<RadioModem>();
        modem->setImage(u.paramBlock, u.routingTable);
        modem->setAnswerLateMs(timing.lateMs);
        if (u.fault == BenchUnit::Fault::Nak)
            modem->setMisbehaviour({Misbehaviour::Nak, 1});
        const int index = int(modems_.size());
        // A held unit still hears the host, but its answers are dropped here, as are those of any
        // unit not on the line.
        connect(modem.get(), &SimulatedDevice::transmit, this, [this, index](const QByteArray& b) {
            if (index == current_ && !holding(index))
                Q_EMIT transmit(b);
        });
        connect(modem.get(), &SimulatedDevice::hangUp, this, [this, index] {
            if (index == current_)
                Q_EMIT hangUp();
        });
        modems_ << modem;
        faults_ << u;
        heard_ << QByteArray();
    }
    connectTimer_.setSingleShot(true);
    quietTimer_.setSingleShot(true);
    connect(&connectTimer_, &QTimer::timeout, this, &UnitBench::connectNext);
    connect(&quietTimer_, &QTimer::timeout, this, &UnitBench::leave);
    // The first unit answers connectMs after construction, not on request.
    connectTimer_.start(timing_.connectMs);
}

UnitBench::~UnitBench() = default;

QString UnitBench::description() const {
    return tr("Simulated bench of %1 K-NET-7 radio modems").arg(modems_.size());
}

void UnitBench::connectNext() {
    // After the last unit nothing more connects and `current_` stays -1.
    if (next_ >= modems_.size())
        return;
    current_ = next_++;
    // The write and read-back tracking starts afresh, so the previous unit's exchange cannot make
    // this one leave.
    writeSeen_ = altered_ = false;
    readsAtWrite_ = 0;
    recent_.clear();
    // A line the host already opened is opened again for the new unit, as if it had just been
    // plugged in.
    if (settings_)
        modems_[current_]->lineOpened(*settings_);
    Q_EMIT unitConnected(current_);
}

void UnitBench::leave() {
    if (current_ < 0)
        return;
    const int gone = current_;
    modems_[gone]->lineClosed(); // unplugged: it forgets the exchange it was in
    current_ = -1;
    quietTimer_.stop();
    Q_EMIT unitLeft(gone);
    connectTimer_.start(timing_.connectMs);
}

void UnitBench::lineOpened(const LineSettings& settings) {
    // Kept so that a unit connected later can be given the same settings.
    settings_ = settings;
    if (current_ >= 0)
        modems_[current_]->lineOpened(settings);
}

void UnitBench::lineSettingsChanged(const LineSettings& settings) {
    settings_ = settings;
    if (current_ >= 0)
        modems_[current_]->lineSettingsChanged(settings);
}

void UnitBench::lineClosed() {
    if (current_ >= 0)
        modems_[current_]->lineClosed();
}

void UnitBench::receive(const QByteArray& bytes) {
    if (current_ < 0)
        return;
    // The last 64 bytes are kept so that a command split over two chunks is still found.
    recent_ = (recent_ + bytes).right(64);
    // A unit that has been written, or read and left alone, is taken off the bench when
    // the host starts on the next one, unless it stays: a command in the bytes that just
    // came (its first letters may have come just before).
    const bool command = recent_.right(qMin(recent_.size(), bytes.size() + 5)).contains("K7aRb4");
    if ((writeSeen_ || modems_[current_]->readsServed() > 0) && !faults_[current_].stays &&
        command) {
        leave();
        return;
    }
    // Unplugged once it has been read: the write goes to nobody. The bytes are taken one
    // by one, as the read's last acknowledge and the write may come in one piece.
    if (faults_[current_].fault == BenchUnit::Fault::Gone) {
        for (const char byte : bytes) {
            // Checked before every byte: once a read has been served, the rest of the chunk goes
            // to nobody.
            if (modems_[current_]->readsServed() >= 1) {
                leave();
                return;
            }
            heard_[current_] += byte;
            modems_[current_]->receive(QByteArray(1, byte));
        }
        return;
    }
    heard_[current_] += bytes;
    modems_[current_]->receive(bytes);
    afterBytes();
}

void UnitBench::afterBytes() {
    if (current_ < 0)
        return;
    RadioModem& modem = *modems_[current_];
    // `readsAtWrite_` records how many reads came before the write, so that only a later read
    // counts as the read-back.
    if (!writeSeen_ && (!modem.receivedWriteFrames().isEmpty() || modem.writesStored() > 0)) {
        writeSeen_ = true;
        readsAtWrite_ = modem.readsServed();
    }
    if (faults_[current_].fault == BenchUnit::Fault::Differ && !altered_ &&
        modem.writesStored() > 0) {
        // The unit does not keep what it acknowledged: its own address comes back other.
        altered_ = true;
        // Happens once per unit: `altered_` stops it being applied again on later chunks.
        RmnRecord record;
        record.comPortNumber = 1;
        record.paramBlock = modem.paramBlock();
        record.routingTable = modem.routingTable();
        UnitConfig unit = UnitConfigFromRecord(record);
        unit.model.OwnAddress = quint8(unit.model.OwnAddress + 1);
        modem.setImage(RecordFromUnitConfig(unit).paramBlock, modem.routingTable());
    }
    // A unit that does not stay has its quiet timer restarted on every chunk, so it leaves quietMs
    // after the line goes silent. A unit that stays starts the timer once, so it leaves stayMs
    // after its first read-back.
    if (writeSeen_ && modem.readsServed() > readsAtWrite_) {
        if (!faults_[current_].stays)
            quietTimer_.start(timing_.quietMs);
        else if (timing_.stayMs > 0 && !quietTimer_.isActive())
            quietTimer_.start(timing_.stayMs);
    }
}

bool UnitBench::holding(int index) const {
    const RadioModem& modem = *modems_[index];
    switch (faults_[index].hold) {
    case BenchUnit::Hold::None:
        break;
    case BenchUnit::Hold::Read:
        return modem.readsStarted() >= 1;
    case BenchUnit::Hold::Written:
        return modem.writesStored() > 0;
    case BenchUnit::Hold::ReadBack:
        // The second read started after a stored write is the read-back.
        return modem.writesStored() > 0 && modem.readsStarted() >= 2;
    }
    return false;
}

} // namespace knet7
