// The form as the working copy of the configuration: a parameter block unpacked, shown
// by RefreshForm, gathered back by GatherFields and packed comes back as it was, except
// where the system itself changes a byte. Each such change is named in its row. Also
// the start-up image and the default configurations.

#include "formfixture.h"

#include "model/defaults.h"
#include "model/paramblock.h"
#include "radio/frequency.h"

#include <QtTest>
#include <QtWidgets>

#include <functional>
#include <set>

using knet7::ConfigModel;
using knet7::ParamBlock;

namespace {

// What the system changes on the way through the form.
enum Change : unsigned {
    None = 0,
    // The own route's system code and digipeaters travel through OwnRoute; the counter
    // is never written back (bytes 32..35 are always 0) and ChannelFlags is rebuilt from
    // the boxes (bits 3, 5, 6, 7 cleared). Every row carries these two.
    // Repetitions and NAK exist only with the acknowledge on (except the repetitions
    // towards the Slaves of a Low Energy Master, asked for in P2_Repetition2).
    RepetitionsNeedAck = 1u << 0,
    // Low Energy and Modbus standard: the role decides RxAddrForTx (Slave on, Master off).
    RxAddrForTxByRole = 1u << 1,
    // Mirror and Low Energy have no power save.
    NoPowerSave = 1u << 2,
    // Modbus standard and Radiomodem: the reactivation time only with an off time.
    PowerSaveOnNeedsOffTime = 1u << 3,
    // A Slave shows the master-only fields of its frame empty.
    SlaveFieldsEmptied = 1u << 4,
    // Mirror Master: the sensor's start-up time only with the 18 V output on.
    NoSensorTimeWithoutAnalog = 1u << 5,
    // Low Energy Master: no register range without an external node.
    NoRangeWithoutNode = 1u << 6,
    // RS-485 has no flow control.
    FlowControlDroppedOnRs485 = 1u << 7,
    // With flow control the DTE timeout does not apply and is not kept.
    DteTimeoutDroppedWithFlow = 1u << 8,
    // Radiomodem: with the last received address (or the DTE's) the target reads 1.
    TargetIsOne = 1u << 9,
};

void applyChanges(ConfigModel& m, unsigned changes) {
    m.Counter = 0;
    m.ChannelFlags &= 0x17;
    if (changes & RepetitionsNeedAck) {
        m.Repetitions = 0;
        m.NakToDte = false;
    }
    if (changes & RxAddrForTxByRole)
        m.RxAddrForTx = !m.IsMaster;
    if (changes & NoPowerSave)
        m.PowerSaveOff = m.PowerSaveOn = 0;
    if (changes & PowerSaveOnNeedsOffTime)
        m.PowerSaveOn = 0;
    if (changes & SlaveFieldsEmptied) {
        m.BootTime = 0;
        m.CycleTime = 0;
        if (m.OperatingMode == 1) {
            m.NumUnits = m.EtxtNodeAddr = m.ModTimeout = 0;
            m.StartAddr = m.Quantity = 0;
        }
    }
    if (changes & NoSensorTimeWithoutAnalog)
        m.BootTime = 0;
    if (changes & NoRangeWithoutNode)
        m.StartAddr = m.Quantity = 0;
    if (changes & FlowControlDroppedOnRs485)
        m.FlowControl = false;
    if (changes & DteTimeoutDroppedWithFlow)
        m.TimeDtx = 0;
    if (changes & TargetIsOne)
        m.TargetAddress = 1;
}

void setWord(ConfigModel& m, int index, double fMHz) {
    const quint32 w = knet7::FrequencyToWord(fMHz);
    m.ChannelRegisters[std::size_t(3 * index)] = quint8(w >> 16);
    m.ChannelRegisters[std::size_t(3 * index + 1)] = quint8(w >> 8);
    m.ChannelRegisters[std::size_t(3 * index + 2)] = quint8(w);
}

// A Modbus standard Master on one channel in band 4 at 25 kHz, with every byte that
// travels unchanged made distinctive.
ConfigModel baseModel() {
    ConfigModel m;
    m.OperatingMode = 2;
    m.IsMaster = true;
    m.SpacingCode = 1;
    m.BandCode = 4;
    m.PowerLevel = 2;
    m.Rs485 = true;
    m.LedOn = true;
    m.BaudIndex = 5;
    m.Parity = 2;
    m.TimeDtx = 30;
    m.SystemCode = 3;
    m.Digipeaters = {4, 5, 6, 0, 0, 0, 0, 0};
    m.OwnAddress = 7;
    m.TargetAddress = 9;
    m.IntNodeAddr = 17;
    m.BootTime = 30;
    m.ModTimeout = 20;
    m.CycleTime = 60;
    m.NumUnits = 12; // other modes' fields travel unchanged
    m.EtxtNodeAddr = 40;
    m.StartAddr = 1234;
    m.Quantity = 50;
    m.Counter = 0x01020304;       // not written back
    m.ChannelFlags = 0x11 | 0x88; // channel 1, linked, and bits the gathering clears
    m.AesKey = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    m.SpareBytes = {0xA5, 0x5A};
    setWord(m, 0, 869.4125);
    setWord(m, 3, 869.4125);
    // Words of channels that are not ticked stay as they were.
    setWord(m, 1, 868.1);
    setWord(m, 2, 868.3);
    setWord(m, 4, 868.2);
    setWord(m, 5, 868.4);
    return m;
}

struct Case {
    const char* name;
    bool sorvik;
    std::function<void(ConfigModel&)> build;
    unsigned changes;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> list = {
        {"Mirror Master", false,
         [](ConfigModel& m) {
             m.OperatingMode = 0;
             m.AnalogOn = true;
             m.BootTime = 20; // 2 s: a 60 s cycle is long enough
             m.CycleTimeUnit = 0;
             m.Repetitions = 5;
             m.NakToDte = true;
             m.PowerSaveOff = 10;
             m.PowerSaveOn = 20;
         },
         RepetitionsNeedAck | NoPowerSave},
        {"Mirror Master, 18 V off", false,
         [](ConfigModel& m) {
             m.OperatingMode = 0;
             m.AnalogOn = false;
             m.BootTime = 20;
             m.CycleTimeUnit = 2;
             m.CycleTime = 3;
         },
         NoSensorTimeWithoutAnalog},
        {"Mirror Slave", false,
         [](ConfigModel& m) {
             m.OperatingMode = 0;
             m.IsMaster = false;
             m.AnalogOn = true;
             m.Diagnostic = true;
             m.CycleTimeUnit = 1;
         },
         SlaveFieldsEmptied},
        {"Low Energy Master", false,
         [](ConfigModel& m) {
             m.OperatingMode = 1;
             m.NumUnits = 4;
             m.OwnAddress = 3;
             m.EtxtNodeAddr = 12;
             m.StartAddr = 1000;
             m.Quantity = 50;
             m.BootTime = 5;
             m.ModTimeout = 20; // 2 s x 3 masters = 6 s: 10 s is long enough
             m.CycleTime = 10;
             m.CycleTimeUnit = 0;
             m.Repetitions = 4; // towards the Slaves
             m.RxAddrForTx = true;
             m.Diagnostic = true;
             m.PowerSaveOff = 3;
         },
         RxAddrForTxByRole | NoPowerSave},
        {"Low Energy Master, no external node", false,
         [](ConfigModel& m) {
             m.OperatingMode = 1;
             m.NumUnits = 2;
             m.OwnAddress = 2;
             m.EtxtNodeAddr = 0;
             m.CycleTimeUnit = 1;
             m.CycleTime = 5;
         },
         NoRangeWithoutNode},
        {"Low Energy Slave", false,
         [](ConfigModel& m) {
             m.OperatingMode = 1;
             m.IsMaster = false;
             m.CycleTimeUnit = 1;
             m.Repetitions = 4;
         },
         SlaveFieldsEmptied | RxAddrForTxByRole | RepetitionsNeedAck},
        {"Modbus standard Master", false,
         [](ConfigModel& m) {
             m.AnalogOn = true;
             m.RxAddrForTx = true;
             m.PowerSaveOff = 5;
             m.PowerSaveOn = 255;
             m.AddrToDte = true;
         },
         RxAddrForTxByRole},
        {"Modbus standard Slave", false,
         [](ConfigModel& m) {
             m.IsMaster = false;
             m.PowerSaveOff = 5;
             m.PowerSaveOn = 40; // the node's 3 s and 1 s more
         },
         RxAddrForTxByRole},
        {"Radiomodem Master, acknowledged", false,
         [](ConfigModel& m) {
             m.OperatingMode = 3;
             m.AckEnabled = true;
             m.Repetitions = 3;
             m.NakToDte = true;
             m.AddrToDte = true;
             m.Diagnostic = true;
             m.AesEnabled = true;
             m.PowerSaveOn = 7;
         },
         PowerSaveOnNeedsOffTime},
        {"Radiomodem Slave, last received address", false,
         [](ConfigModel& m) {
             m.OperatingMode = 3;
             m.IsMaster = false;
             m.RxAddrForTx = true;
             m.AnalogOn = true;
         },
         TargetIsOne},
        {"Radiomodem, broadcasting", false,
         [](ConfigModel& m) {
             m.OperatingMode = 3;
             m.Broadcasting = true;
         },
         None},
        {"Radiomodem, address from the DTE", false,
         [](ConfigModel& m) {
             m.OperatingMode = 3;
             m.AddrFromDte = true;
         },
         TargetIsOne},
        {"RS-485 claiming flow control", true, [](ConfigModel& m) { m.FlowControl = true; },
         FlowControlDroppedOnRs485},
        {"RS-232 without flow control", true,
         [](ConfigModel& m) {
             m.Rs485 = false;
             m.TimeDtx = 25;
         },
         None},
        {"RS-232 with flow control", true,
         [](ConfigModel& m) {
             m.Rs485 = false;
             m.FlowControl = true;
         },
         DteTimeoutDroppedWithFlow},
        {"RS-232 with flow control on the Lumet model", false,
         [](ConfigModel& m) {
             m.Rs485 = false;
             m.FlowControl = true;
         },
         DteTimeoutDroppedWithFlow},
        {"LBT", false,
         [](ConfigModel& m) {
             m.OperatingMode = 3;
             m.LbtEnabled = true;
         },
         None},
        {"Power save", false,
         [](ConfigModel& m) {
             m.OperatingMode = 3;
             m.PowerSaveOff = 8;
             m.PowerSaveOn = 100;
         },
         None},
        {"Safety timer in hours, outputs closed", false,
         [](ConfigModel& m) {
             m.SafeValue = 12;
             m.SafeTimeInHours = true;
             m.SafeStateOn = true;
         },
         None},
        {"Safety timer off keeps its options", false,
         [](ConfigModel& m) {
             m.SafeValue = 0;
             m.SafeTimeInHours = true;
             m.SafeStateOn = true;
         },
         None},
        {"Three channels at 12.5 kHz", false,
         [](ConfigModel& m) {
             m.OperatingMode = 3;
             m.SpacingCode = 0;
             m.ChannelFlags = 0x17 | 0x08;
             setWord(m, 0, 869.40625);
             setWord(m, 1, 869.43125);
             setWord(m, 2, 869.45625);
             setWord(m, 3, 869.40625);
             setWord(m, 4, 869.43125);
             setWord(m, 5, 869.45625);
         },
         None},
        {"Two channels in band 1, high power out of its band", false,
         [](ConfigModel& m) {
             m.BandCode = 1;
             m.PowerLevel = 2;
             m.ChannelFlags = 0x13;
             setWord(m, 0, 863.0125);
             setWord(m, 1, 863.0625);
             setWord(m, 3, 863.0125);
             setWord(m, 4, 863.0625);
         },
         None},
        {"One channel at 50 kHz, RX and TX apart", false,
         [](ConfigModel& m) {
             m.SpacingCode = 2;
             m.BandCode = 6;
             m.PowerLevel = 1;
             m.ChannelFlags = 0x01;
             setWord(m, 0, 870.5);
             setWord(m, 3, 875.0);
         },
         None},
    };
    return list;
}

// The block as a read or an open delivers it: the counter bytes hold a value.
ParamBlock inputBlock(const ConfigModel& m) {
    ParamBlock block{};
    knet7::PackParamBlock(m, block);
    block[32] = 4;
    block[33] = 3;
    block[34] = 2;
    block[35] = 1;
    knet7::StoreParamBlockChecksum(block);
    return block;
}

// Loads a block as a completed read or a file open does.
void load(FormFixture& fx, const ParamBlock& block) {
    Form1& f = *fx.form;
    fx.config.paramBlock = block;
    fx.config.configLoaded = true;
    knet7::UnpackParamBlock(block, fx.config.model);
    f.ClearModePage();
    f.RefreshForm();
}

ParamBlock gather(FormFixture& fx) {
    fx.form->GatherFields();
    knet7::PackParamBlock(fx.config.model, fx.config.paramBlock);
    return fx.config.paramBlock;
}

QString differences(const ParamBlock& got, const ParamBlock& expected) {
    QStringList out;
    for (int i = 0; i < knet7::kParamBlockSize; ++i) {
        if (got[std::size_t(i)] != expected[std::size_t(i)])
            out << QStringLiteral("byte %1: %2, expected %3")
                       .arg(i)
                       .arg(got[std::size_t(i)])
                       .arg(expected[std::size_t(i)]);
    }
    return out.join(QStringLiteral("; "));
}

// What the second page offers follows from the configuration shown, not from what the
// form showed before.
void checkOffered(FormFixture& fx, const ConfigModel& m) {
    auto on = [&](const char* name) { return knet7::ownEnabled(fx.child(name)); };
    if (m.OperatingMode != 3) {
        for (const char* box :
             {"P2_RxAddrForTx", "P2_AddrFromDte", "P2_Broadcasting", "P2_AddrToDte", "P2Fr_ACK"})
            QVERIFY2(!on(box), box);
    } else {
        QCOMPARE(on("P2_Broadcasting"), !m.AckEnabled);
        QCOMPARE(on("P2Fr_ACK"), !m.Broadcasting);
        QCOMPARE(on("P2_AddrFromDte"), !m.Broadcasting && !m.RxAddrForTx);
        QCOMPARE(on("P2_RxAddrForTx"), !m.AddrFromDte);
        QCOMPARE(on("P2_TargetAddr"), !m.AddrFromDte && !m.RxAddrForTx);
        QCOMPARE(on("P2_Repetition"), m.AckEnabled);
    }
    const bool powerSave = m.OperatingMode >= 2;
    QCOMPARE(on("P2Fr_PowerSave"), powerSave && !m.LbtEnabled);
    QCOMPARE(on("P2_PwSava"), powerSave && m.PowerSaveOff > 0);
    if (m.OperatingMode != 1)
        QCOMPARE(on("P2_LBT"), powerSave && m.PowerSaveOff == 0);
    QCOMPARE(on("P2_TimeDTX"), !m.FlowControl);
    QCOMPARE(on("P2_FlowCtrl"), !m.Rs485);
    QCOMPARE(on("P1mir_BootTime"), m.OperatingMode == 0 && m.IsMaster && m.AnalogOn);
}

} // namespace

class TestRoundTrip : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void startUpImage();
    void defaults_data();
    void defaults();
};

void TestRoundTrip::roundTrip_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("before"); // a configuration shown first, or -1
    const int n = int(cases().size());
    for (int i = 0; i < n; ++i) {
        QTest::addRow("%s", cases()[std::size_t(i)].name) << i << -1;
        // Whatever the form showed before must not leak into the next configuration.
        // The last row leaves RX and TX unlinked and channels 2 and 3 hidden.
        for (int before : std::set<int>{(i + n / 2) % n, (i + 1) % n, n - 1})
            if (before != i)
                QTest::addRow("%s, after %s", cases()[std::size_t(i)].name,
                              cases()[std::size_t(before)].name)
                    << i << before;
    }
}

void TestRoundTrip::roundTrip() {
    QFETCH(int, row);
    QFETCH(int, before);
    const Case& c = cases()[std::size_t(row)];
    FormFixture fx;
    Form1& f = *fx.form;
    if (c.sorvik)
        fx.child<QAction>("nolumet")->trigger();

    if (before >= 0) {
        ConfigModel other = baseModel();
        cases()[std::size_t(before)].build(other);
        load(fx, inputBlock(other));
    }

    ConfigModel in = baseModel();
    c.build(in);
    load(fx, inputBlock(in));
    QCOMPARE(f.highlightedMode(), int(in.OperatingMode));
    QCOMPARE(fx.config.ownRoute[0], in.SystemCode);
    QCOMPARE(fx.config.ownRoute[1], in.Digipeaters[0]);

    ConfigModel expectedModel = in;
    applyChanges(expectedModel, c.changes);
    ParamBlock expected{};
    knet7::PackParamBlock(expectedModel, expected);

    const ParamBlock got = gather(fx);
    QVERIFY2(got == expected, qPrintable(differences(got, expected)));
    QCOMPARE(fx.config.ownRoute[9], expectedModel.TargetAddress);
    checkOffered(fx, expectedModel);

    // A second pass changes nothing more.
    load(fx, got);
    const ParamBlock again = gather(fx);
    QVERIFY2(again == got, qPrintable(differences(again, got)));
    checkOffered(fx, expectedModel);
}

// Before any mode is chosen the gathering keeps the mode fields at their start-up
// values and takes the second page from the controls as they start.
void TestRoundTrip::startUpImage() {
    FormFixture fx;
    Form1& f = *fx.form;
    ConfigModel m;
    knet7::UnpackParamBlock(fx.config.paramBlock, m);

    ConfigModel expected;
    knet7::InitModel(expected);
    expected.SpacingCode = 1;
    expected.Rs485 = true;
    expected.FlowControl = false;
    expected.Broadcasting = false;
    expected.TimeDtx = 0;
    expected.Repetitions = 0;
    expected.OwnAddress = 0;
    expected.TargetAddress = 0;
    expected.SafeValue = 0;
    expected.PowerSaveOff = 0;
    expected.PowerSaveOn = 0;
    expected.ChannelFlags = 1;
    expected.SystemCode = 0; // the own route is empty
    expected.Digipeaters = {};
    expected.PowerLevel = 2; // the band 4 choice selects high power
    // Every channel at band 4's default frequency for 25 kHz.
    setWord(expected, 0, 869.4125);
    setWord(expected, 3, 869.4125);
    setWord(expected, 1, 869.4625);
    setWord(expected, 4, 869.4625);
    setWord(expected, 2, 869.5125);
    setWord(expected, 5, 869.5125);
    expected.Counter = 0;

    QCOMPARE(int(m.SpacingCode), 1);
    QVERIFY(m.Rs485);
    QCOMPARE(int(m.BaudIndex), 4);
    QVERIFY(m.LedOn);
    QCOMPARE(int(m.ChannelFlags), 1);
    QCOMPARE(int(m.OperatingMode), 1);
    QCOMPARE(int(m.PowerLevel), 2);
    for (bool flag : {m.FlowControl, m.Broadcasting, m.AckEnabled, m.NakToDte, m.AddrFromDte,
                      m.RxAddrForTx, m.AddrToDte, m.LbtEnabled, m.AesEnabled, m.Diagnostic,
                      m.SafeTimeInHours, m.SafeStateOn, m.IsMaster, m.AnalogOn})
        QVERIFY(!flag);
    QVERIFY2(m == expected, "the start-up image differs from the described one");
    QVERIFY(!fx.config.configLoaded);
    QVERIFY(!fx.config.IsConfigChanged());
    QCOMPARE(f.highlightedMode(), -1);
    QVERIFY(!fx.child<QTabWidget>("SSTab1")->isTabEnabled(2));
}

void TestRoundTrip::defaults_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("slaveBefore");
    for (int mode = 0; mode < 4; ++mode) {
        QTest::addRow("mode %d, Master", mode) << mode << false;
        QTest::addRow("mode %d, Slave", mode) << mode << true;
    }
}

// "Load Default" gives the mode's defaults and default frequencies, keeping the role
// except in Mirror, whose defaults name a Slave.
void TestRoundTrip::defaults() {
    QFETCH(int, mode);
    QFETCH(bool, slaveBefore);
    const char* buttons[] = {"P1_Mirror", "P1_LowEn", "P1_ModStand", "P1_Radiomodem"};
    FormFixture fx;
    Form1& f = *fx.form;
    fx.child<QPushButton>(buttons[mode])->click();
    fx.form
        ->findChild<QRadioButton*>(
            QStringLiteral("P1_%1%2").arg(slaveBefore ? "Slave" : "Master").arg(mode + 1))
        ->click();
    // Edits that the defaults replace.
    fx.box("P2_ItsAddr")->setText(QStringLiteral("77"));
    fx.box("P2_BaudRate")->setText(QStringLiteral("1200"));
    fx.config.model.BandCode = 6;
    fx.config.model.ChannelFlags = 0x17;
    setWord(fx.config.model, 0, 870.5);

    fx.child<QPushButton>("LoadDef2")->click();
    QCOMPARE(int(fx.config.model.CycleTime), mode == 0 ? 60 : mode == 1 ? 5 : 0);
    QCOMPARE(fx.config.model.IsMaster, mode == 0 ? false : !slaveBefore);
    QCOMPARE(fx.box("P2_ItsAddr")->text(), QStringLiteral("1"));
    QCOMPARE(fx.box("P2_BaudRate")->text(), QStringLiteral("9600"));
    QCOMPARE(fx.box("RXFreqInput_0")->text(), QStringLiteral("869.41250"));
    QVERIFY(!fx.child<QCheckBox>("P2_Ch_1")->isChecked());
    QVERIFY(fx.child<QCheckBox>("P2_FLink")->isChecked());
    QVERIFY(fx.child<QRadioButton>("P2_PowerHigh")->isChecked());
    QVERIFY(fx.child<QRadioButton>("P2OptRS485")->isChecked());
    QCOMPARE(fx.child<QCheckBox>("P2_Broadcasting")->isChecked(), mode == 3);
    QCOMPARE(fx.child<QCheckBox>("P2_Diagnostic")->isChecked(), mode == 1);

    f.GatherFields();
    const ConfigModel& m = fx.config.model;
    QCOMPARE(int(m.BandCode), 4);
    QCOMPARE(int(m.OwnAddress), 1);
    QCOMPARE(int(m.TargetAddress), 2);
    QCOMPARE(int(m.TimeDtx), 15);
    QCOMPARE(int(m.SystemCode), 1);
    QCOMPARE(int(m.ChannelFlags), 17);
    if (mode == 1 && !slaveBefore) {
        QCOMPARE(int(m.CycleTime), 5);
        QCOMPARE(int(m.CycleTimeUnit), 1);
        QCOMPARE(int(m.NumUnits), 1);
        QCOMPARE(int(m.ModTimeout), 30);
        QCOMPARE(int(m.Repetitions), 3); // towards the Slaves
    }
    if (mode == 0)
        QVERIFY(fx.child<QRadioButton>("P1_Slave1")->isChecked());
    if (mode == 2)
        QCOMPARE(int(m.IntNodeAddr), 1);
}

QTEST_MAIN(TestRoundTrip)
#include "tst_roundtrip.moc"
