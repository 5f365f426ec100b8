// Read, then Write: with no edit, the form gives back the block it was given, except the
// unit's counter and the values the form's own rules set, each named here with its rule.

#include "simulatedlink.h"

#include "files/rmnfile.h"
#include "model/defaults.h"
#include "model/modelfields.h"
#include "modes/setbyform.h"
#include "radio/channelplan.h"
#include "radio/frequency.h"

#include <QtTest>

using namespace knet7;

namespace {

const QString kData = QStringLiteral(KNET7_TEST_DATA_DIR);

// Every field in which the gathered block differs from the one read, as
// "Field=rule" with the rule of the form that explains it ("Field=" when none does). The
// counter is left out: it is never written back (a case of its own below).
QStringList differencesWithRules(const ParamBlock& read, const ParamBlock& gathered) {
    ConfigModel loaded;
    ConfigModel shown;
    UnpackParamBlock(read, loaded);
    UnpackParamBlock(gathered, shown);
    QStringList names;
    for (const ModelField& f : modelFields()) {
        const QString name = QLatin1String(f.name);
        if (name == QLatin1String("Counter") || f.value(loaded) == f.value(shown))
            continue;
        names << name + QLatin1Char('=') + SetByFormReason(name, loaded, shown);
    }
    return names;
}

ParamBlock recoded(ParamBlock block, int mode, bool master) {
    ConfigModel m;
    UnpackParamBlock(block, m);
    m.OperatingMode = quint8(mode);
    m.IsMaster = master;
    PackParamBlock(m, block);
    return block;
}

ParamBlock defaultsOf(int mode, bool master) {
    ConfigModel m;
    InitModel(m);
    m.OperatingMode = quint8(mode);
    m.IsMaster = master;
    m.SpacingCode = 1;
    LoadDefaults(m);
    m.IsMaster = master; // the Mirror's defaults choose the Slave
    ChannelPlan plan;
    plan.SelectBand(m.BandCode, m.SpacingCode);
    plan.RxFreqMHz[0] = plan.TxFreqMHz[0] = plan.BandLowerMHz;
    PackChannelFrequencies(0, plan, m.ChannelRegisters);
    ParamBlock block{};
    PackParamBlock(m, block);
    return block;
}

const QString kAckOff = QStringLiteral("acknowledge is off");
const QString kSlave = QStringLiteral("a Slave has no master fields");
const QString kSlaveRx = QStringLiteral("a Slave of this mode always uses it");

} // namespace

class TestReadThenWrite : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void readGatherPack_data();
    void readGatherPack();
    void firstReadOfTheBuiltInModemThenExitAsksNothing();
    void exitDetailsMarkWhatTheFormSet();
};

void TestReadThenWrite::readGatherPack_data() {
    QTest::addColumn<ParamBlock>("block");
    QTest::addColumn<QStringList>("expected");
    const ParamBlock fixture =
        OpenRmnFile(kData + QStringLiteral("/modbus_master.rmn")).record.paramBlock;
    const ParamBlock changed =
        OpenRmnFile(kData + QStringLiteral("/modbus_master_changed.rmn")).record.paramBlock;
    auto rule = [](const char* field, const QString& reason) {
        return QLatin1String(field) + QLatin1Char('=') + reason;
    };
    QTest::newRow("built-in modem") << DefaultModemParamBlock() << QStringList{};
    QTest::newRow("modbus_master.rmn") << fixture << QStringList{};
    QTest::newRow("modbus_master_changed.rmn") << changed << QStringList{};
    // Mirror
    QTest::newRow("Mirror Master defaults")
        << defaultsOf(0, true) << QStringList{rule("Repetitions", kAckOff)};
    QTest::newRow("Mirror Master fixture")
        << recoded(fixture, 0, true)
        << QStringList{rule("BootTime", QStringLiteral("the 18 V output is off"))};
    QTest::newRow("Mirror Slave defaults")
        << defaultsOf(0, false)
        << QStringList{rule("Repetitions", kAckOff), rule("CycleTime", kSlave)};
    QTest::newRow("Mirror Slave fixture")
        << recoded(fixture, 0, false)
        << QStringList{rule("CycleTime", kSlave), rule("BootTime", kSlave)};
    // Low Energy
    QTest::newRow("Low Energy Master defaults") << defaultsOf(1, true) << QStringList{};
    QTest::newRow("Low Energy Master fixture")
        << recoded(fixture, 1, true)
        << QStringList{rule("StartAddr", QStringLiteral("no external node")),
                       rule("Quantity", QStringLiteral("no external node"))};
    QTest::newRow("Low Energy Slave defaults")
        << defaultsOf(1, false)
        << QStringList{rule("RxAddrForTx", kSlaveRx), rule("Repetitions", kAckOff),
                       rule("CycleTime", kSlave), rule("NumUnits", kSlave),
                       rule("ModTimeout", kSlave)};
    QTest::newRow("Low Energy Slave fixture")
        << recoded(fixture, 1, false)
        << QStringList{rule("RxAddrForTx", kSlaveRx), rule("CycleTime", kSlave),
                       rule("NumUnits", kSlave),      rule("StartAddr", kSlave),
                       rule("Quantity", kSlave),      rule("BootTime", kSlave),
                       rule("ModTimeout", kSlave)};
    // Modbus standard
    QTest::newRow("Modbus Master defaults")
        << defaultsOf(2, true) << QStringList{rule("Repetitions", kAckOff)};
    QTest::newRow("Modbus Master fixture") << recoded(fixture, 2, true) << QStringList{};
    QTest::newRow("Modbus Slave defaults")
        << defaultsOf(2, false)
        << QStringList{rule("RxAddrForTx", kSlaveRx), rule("Repetitions", kAckOff)};
    QTest::newRow("Modbus Slave fixture")
        << recoded(fixture, 2, false) << QStringList{rule("RxAddrForTx", kSlaveRx)};
    // Radiomodem
    QTest::newRow("Radiomodem Master defaults")
        << defaultsOf(3, true) << QStringList{rule("Repetitions", kAckOff)};
    QTest::newRow("Radiomodem Master fixture") << recoded(fixture, 3, true) << QStringList{};
    QTest::newRow("Radiomodem Slave defaults")
        << defaultsOf(3, false) << QStringList{rule("Repetitions", kAckOff)};
    QTest::newRow("Radiomodem Slave fixture") << recoded(fixture, 3, false) << QStringList{};
    // A Sorvik unit on RS-232 with flow control, read with Options > Model > Sorvik.
    ParamBlock rs232 = recoded(fixture, 3, true);
    {
        ConfigModel m;
        UnpackParamBlock(rs232, m);
        m.Rs485 = false;
        m.FlowControl = true;
        PackParamBlock(m, rs232);
    }
    QTest::newRow("Radiomodem RS-232 with flow control, Sorvik")
        << rs232
        << QStringList{rule("TimeDtx", QStringLiteral("flow control is on: no DTE timeout"))};
}

// Read, no edit, gather, pack (what Write sends): only the counter and the rows' rules
// differ from the block read.
void TestReadThenWrite::readGatherPack() {
    QFETCH(ParamBlock, block);
    QFETCH(QStringList, expected);
    SimulatedLink link;
    link.fx.child<QAction>("nolumet")->trigger(); // the model with both interfaces
    link.modem.setImage(block, GeneratedRoutingTable(3));
    QVERIFY(link.turnOn());
    QVERIFY(link.read());
    const ParamBlock read = link.fx.config.paramBlock;
    QVERIFY(read == block);
    link.form().GatherFields();
    ParamBlock packed = read;
    PackParamBlock(link.fx.config.model, packed);
    QCOMPARE(differencesWithRules(read, packed).join(QLatin1Char(';')),
             expected.join(QLatin1Char(';')));
    if (expected.isEmpty()) {
        // Byte for byte, but for the counter (written as 0) and the checksum after it.
        ParamBlock withoutCounter = read;
        std::fill(withoutCounter.begin() + 32, withoutCounter.begin() + 36, quint8(0));
        StoreParamBlockChecksum(withoutCounter);
        QVERIFY(packed == withoutCounter);
    }
}

void TestReadThenWrite::firstReadOfTheBuiltInModemThenExitAsksNothing() {
    SimulatedLink link;
    QVERIFY(link.turnOn());
    QVERIFY(link.read());
    link.fx.child<QAction>("exit")->trigger();
    QVERIFY(link.fx.dialogs.boxes.empty());
    QVERIFY(!link.form().isVisible());
}

void TestReadThenWrite::exitDetailsMarkWhatTheFormSet() {
    SimulatedLink link;
    link.modem.setImage(defaultsOf(2, false), GeneratedRoutingTable(3));
    QVERIFY(link.turnOn());
    QVERIFY(link.read());
    link.fx.showPageOf(link.fx.box("P2_ItsAddr"));
    FormFixture::typeAndLeave(link.fx.box("P2_ItsAddr"), QStringLiteral("42"),
                              link.fx.box("P2_SafeValue"));
    link.fx.dialogs.answers = {Answer::No};
    link.fx.child<QAction>("exit")->trigger();
    QCOMPARE(link.fx.dialogs.boxes.size(), size_t(1));
    QStringList details = link.fx.dialogs.boxes[0].details.split(QLatin1Char('\n'));
    // The user's edit first, then what the form's rules set, under the form's captions;
    // the checksum that follows them is no change of its own.
    QCOMPARE(details,
             (QStringList{"Page 2", "  Own Address: 1 -> 42",
                          "  Use last RX address for TX: Off -> On (set by the form: a Slave of "
                          "this mode always uses it)",
                          "  Repetitions: 3 -> 0 (set by the form: acknowledge is off)",
                          "Yes saves these to a file you name."}));
}

QTEST_MAIN(TestReadThenWrite)
#include "tst_readthenwrite.moc"
