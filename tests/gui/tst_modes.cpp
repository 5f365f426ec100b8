// Operating modes on the main window: the mode buttons, the Master/Slave role, the help
// buttons, and what each mode and role offers on the second page.

#include "formfixture.h"
#include "simulatedlink.h"

#include "modes/modehelp.h"
#include "ui/placement.h"

#include "radio/frequency.h"

#include <QtTest>
#include <QtWidgets>

namespace {

const char* const kModeButtons[] = {"P1_Mirror", "P1_LowEn", "P1_ModStand", "P1_Radiomodem"};
const char* const kFrames[] = {"P1Fr_Mirror", "P1Fr_LowEnergy", "P1Fr_ModbusStand",
                               "P1Fr_Radiomodem"};

void chooseMode(FormFixture& fx, int mode) {
    fx.child<QPushButton>(kModeButtons[mode])->click();
}

void chooseRole(FormFixture& fx, int mode, bool master) {
    const QString name = QStringLiteral("P1_%1%2").arg(master ? "Master" : "Slave").arg(mode + 1);
    fx.form->findChild<QRadioButton*>(name)->click();
}

bool own(FormFixture& fx, const char* name) {
    return knet7::ownEnabled(fx.child(name));
}

} // namespace

class TestModes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void modeChoice_data();
    void modeChoice();
    void secondClickOnCurrentModeChangesNothing();
    void channelFrequenciesAcrossModeChoices();
    void lowEnergySlaveEmptiesAndDisablesMasterFields();
    void roleChangeKeepsTheFormsEdits();
    void helpButtonsNameTheirTopic_data();
    void helpButtonsNameTheirTopic();
    void secondPage_data();
    void secondPage();
    void radiomodemBroadcastingGatesAcknowledgeAndAddressFromDte();
    void broadcastingOffReopensTheAddressFromTheDte();
    void defaultsTakeTheChannelsOfTheirOwnBand_data();
    void defaultsTakeTheChannelsOfTheirOwnBand();
    void writeButtonsFollowTheLink();
    void serialInterfaceAndModel();
};

void TestModes::modeChoice_data() {
    QTest::addColumn<int>("previous");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("master");
    // The Mirror defaults name a Slave; the other modes keep the Master the choice sets.
    QTest::newRow("Mirror") << 3 << 0 << false;
    QTest::newRow("Low Energy") << 3 << 1 << true;
    QTest::newRow("Modbus standard") << 3 << 2 << true;
    QTest::newRow("Radiomodem") << 2 << 3 << true;
}

void TestModes::modeChoice() {
    QFETCH(int, previous);
    QFETCH(int, mode);
    QFETCH(bool, master);
    FormFixture fx;
    Form1& f = *fx.form;
    QVERIFY(!fx.config.configLoaded);
    QCOMPARE(f.highlightedMode(), -1);

    // A Slave with addressing options ticked before the choice.
    chooseMode(fx, previous);
    chooseRole(fx, previous, false);
    QVERIFY(!fx.config.model.IsMaster);
    for (const char* box : {"P2_Ack", "P2_NakToDte", "P2_AddrToDte"})
        fx.child<QCheckBox>(box)->setChecked(true);

    chooseMode(fx, mode);
    QVERIFY(fx.config.configLoaded);
    QCOMPARE(int(fx.config.model.OperatingMode), mode);
    QCOMPARE(f.highlightedMode(), mode);
    QCOMPARE(fx.config.model.IsMaster, master);
    QCOMPARE(
        fx.child<QRadioButton>(QStringLiteral("P1_Master%1").arg(mode + 1).toLatin1())->isChecked(),
        master);
    for (int m = 0; m < 4; ++m) {
        QCOMPARE(own(fx, kFrames[m]), m == mode);
        // The active colour on the current mode's button only.
        const QColor face =
            fx.child<QPushButton>(kModeButtons[m])->palette().color(QPalette::Button);
        QCOMPARE(face == QApplication::palette().color(QPalette::Highlight), m == mode);
        QCOMPARE(face == QApplication::palette().color(QPalette::Button), m != mode);
    }
    for (const char* box : {"P2_RxAddrForTx", "P2_AddrFromDte", "P2_Ack", "P2_NakToDte"})
        QVERIFY2(!fx.child<QCheckBox>(box)->isChecked(), box);
    QVERIFY(fx.child<QAction>("saveas")->isEnabled());
    QCOMPARE(fx.child<QTabWidget>("SSTab1")->isTabEnabled(2), mode == 3);
    // Page 2 can now be opened.
    fx.child<QPushButton>("NextPage")->click();
    QCOMPARE(fx.child<QTabWidget>("SSTab1")->currentIndex(), 1);
}

void TestModes::secondClickOnCurrentModeChangesNothing() {
    FormFixture fx;
    chooseMode(fx, 2);
    QLineEdit* node = fx.box("P1_IntNodeAddr");
    QCOMPARE(node->text(), QStringLiteral("1"));
    FormFixture::typeAndLeave(node, QStringLiteral("7"), fx.box("P1ms_BootTime"));
    fx.box("P2_ItsAddr")->setText(QStringLiteral("9"));
    fx.child<QCheckBox>("P2_AddrToDte")->setChecked(true);
    const knet7::ConfigModel before = fx.config.model;

    chooseMode(fx, 2);
    QCOMPARE(node->text(), QStringLiteral("7"));
    QCOMPARE(fx.box("P2_ItsAddr")->text(), QStringLiteral("9"));
    QVERIFY(fx.child<QCheckBox>("P2_AddrToDte")->isChecked());
    QVERIFY(fx.config.model == before);
}

// The Radiomodem choice keeps the channel frequencies; the other three start from the
// band's defaults.
void TestModes::channelFrequenciesAcrossModeChoices() {
    FormFixture fx;
    Form1& f = *fx.form;
    chooseMode(fx, 2);
    fx.child<QTabWidget>("SSTab1")->setCurrentIndex(1);
    QLineEdit* rx = fx.box("RXFreqInput_0");
    QCOMPARE(rx->text(), QStringLiteral("869.41250"));
    FormFixture::typeAndLeave(rx, QStringLiteral("869.5"), fx.child("LoadDef2"));
    QCOMPARE(rx->text(), QStringLiteral("869.50000"));

    chooseMode(fx, 3);
    QCOMPARE(rx->text(), QStringLiteral("869.50000"));
    QCOMPARE(fx.box("TXFreqInput_0")->text(), QStringLiteral("869.50000"));
    f.GatherFields();
    QCOMPARE(fx.config.model.ChannelRegisters[0], quint8(0x6C));
    QCOMPARE(fx.config.model.ChannelRegisters[1], quint8(0xB0)); // 869.5 MHz: 6C B0 00

    chooseMode(fx, 0);
    QCOMPARE(rx->text(), QStringLiteral("869.41250"));
    QCOMPARE(fx.box("TXFreqInput_0")->text(), QStringLiteral("869.41250"));

    chooseMode(fx, 3);
    QCOMPARE(rx->text(), QStringLiteral("869.41250"));
}

void TestModes::lowEnergySlaveEmptiesAndDisablesMasterFields() {
    FormFixture fx;
    chooseMode(fx, 1);
    const char* masterFields[] = {"P1_NumUnit",  "P1_EtxtNodeAddr", "P1_StartAddr", "P1_Quantity",
                                  "P1_BootTime", "P1_ModTimeout",   "P1_CyUpdate2"};
    QCOMPARE(fx.box("P1_NumUnit")->text(), QStringLiteral("1"));
    QCOMPARE(fx.box("P1_CyUpdate2")->text(), QStringLiteral("5"));
    QVERIFY(fx.child<QRadioButton>("P1_OptMin2")->isChecked());

    chooseRole(fx, 1, false);
    for (const char* name : masterFields) {
        QVERIFY2(fx.box(name)->text().isEmpty(), name);
        QVERIFY2(!fx.box(name)->isEnabled(), name);
    }
    for (const char* unit : {"P1_OptSec2", "P1_OptMin2", "P1_OptHour2"}) {
        QVERIFY2(!fx.child<QRadioButton>(unit)->isChecked(), unit);
        QVERIFY2(!fx.child<QRadioButton>(unit)->isEnabled(), unit);
    }
    // The role options and the 18 V option stay usable.
    QVERIFY(fx.child<QRadioButton>("P1_Master2")->isEnabled());
    QVERIFY(fx.child<QRadioButton>("P1_AnalogOn")->isEnabled());
    // Power save does not exist in Low Energy; the Slave repetitions box is the Low
    // Energy one.
    QCOMPARE(fx.box("P2_PwSavOff")->text(), QStringLiteral("0"));
    QCOMPARE(fx.box("P2_PwSava")->text(), QStringLiteral("0"));
    QVERIFY(!own(fx, "P2Fr_PowerSave"));
    QVERIFY(!fx.box("P2_Repetition2")->isHidden());
    QVERIFY(fx.box("P2_Repetition")->isHidden());

    // Master again: usable, and showing the configuration's values again.
    chooseRole(fx, 1, true);
    for (const char* name : masterFields)
        QVERIFY2(fx.box(name)->isEnabled(), name);
    QCOMPARE(fx.box("P1_NumUnit")->text(), QStringLiteral("1"));
    QCOMPARE(fx.box("P1_ModTimeout")->text(), QStringLiteral("30"));
    QCOMPARE(fx.box("P1_CyUpdate2")->text(), QStringLiteral("5"));
    QVERIFY(fx.child<QRadioButton>("P1_OptMin2")->isChecked());
    // No external node: no register range.
    QVERIFY(fx.box("P1_EtxtNodeAddr")->text().isEmpty());
    QVERIFY(fx.box("P1_StartAddr")->text().isEmpty());
}

void TestModes::roleChangeKeepsTheFormsEdits() {
    // What the user typed and has not written or saved yet survives a role change.
    FormFixture fx;
    chooseMode(fx, 1);
    FormFixture::typeAndLeave(fx.box("P1_NumUnit"), QStringLiteral("4"), fx.box("P1_BootTime"));
    FormFixture::typeAndLeave(fx.box("P1_BootTime"), QStringLiteral("12"), fx.box("P1_ModTimeout"));
    fx.box("P2_ItsAddr")->setText(QStringLiteral("3"));
    fx.box("P2_BaudRate")->setText(QStringLiteral("19200"));
    fx.child<QRadioButton>("P2OptParityE")->setChecked(true);

    chooseRole(fx, 1, false);
    QCOMPARE(fx.box("P2_ItsAddr")->text(), QStringLiteral("3"));
    QCOMPARE(fx.box("P2_BaudRate")->text(), QStringLiteral("19200"));
    QVERIFY(fx.child<QRadioButton>("P2OptParityE")->isChecked());
    QVERIFY(fx.box("P1_NumUnit")->text().isEmpty());

    // Back to Master: the master-only fields the Slave showed empty come back as typed.
    chooseRole(fx, 1, true);
    QCOMPARE(fx.box("P1_NumUnit")->text(), QStringLiteral("4"));
    QCOMPARE(fx.box("P1_BootTime")->text(), QStringLiteral("12"));
    QCOMPARE(fx.box("P2_ItsAddr")->text(), QStringLiteral("3"));
    QCOMPARE(int(fx.config.model.BaudIndex), 5);
    QCOMPARE(int(fx.config.model.Parity), 1);
    QVERIFY(fx.config.model.IsMaster);
}

void TestModes::helpButtonsNameTheirTopic_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("topic");
    QTest::newRow("Mirror") << "P1_MirrorHelp" << 1;
    QTest::newRow("Low Energy") << "P1_LowEnHelp" << 2;
    QTest::newRow("Modbus standard") << "P1_ModStandHelp" << 3;
    QTest::newRow("Radiomodem") << "P1_RadiomodemHelp" << 4;
}

// A help button names its topic and opens P1_Help on it, modal, at the main window's left
// edge and 2000 twips below its top.
void TestModes::helpButtonsNameTheirTopic() {
    QFETCH(QString, button);
    QFETCH(int, topic);
    FormFixture fx;
    fx.form->move(40, 30);
    QString text;
    QRect placed;
    fx.dialogs.onWindow = [&](QDialog& window) {
        QApplication::processEvents();
        text = window.findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText();
        placed = window.frameGeometry();
        window.accept();
        return window.result();
    };
    QSignalSpy asked(fx.form.get(), &Form1::helpRequested);
    // The help buttons work before any mode is chosen.
    fx.child<QPushButton>(button.toLatin1())->click();
    QCOMPARE(int(fx.form->helpTopic()), topic);
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.first().first().toInt(), topic);
    QCOMPARE(fx.dialogs.windows, QStringList{"P1_Help"});
    QCOMPARE(text,
             knet7::ModeHelpText(topic).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    const QRect main = fx.form->frameGeometry();
    QCOMPARE(placed.left(), main.left());
    QCOMPARE(placed.top(), main.top() + knet7::TwipsToPixels(*fx.form, 2000));
}

// The second page by mode and role. Each group is on (1), off (0), or keeps the state it
// had before the mode was chosen (U); the test runs once from all-on and once from
// all-off so that "keeps" is seen.
void TestModes::secondPage_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("master");
    QTest::addColumn<bool>("before");
    // target read-only, P2_RouTabRead, RxAddrForTx, AddrFromDte, Broadcasting, AddrToDte,
    // serial port, RS-485/RS-232, diagnostics, acknowledge, counter, LED, LBT, AES
    QTest::addColumn<QString>("states");
    QTest::addColumn<QString>("targetLabel");
    QTest::addColumn<int>("rxAddrForTx"); // -1: not forced
    struct Row {
        const char* name;
        int mode;
        bool master;
        const char* states;
        const char* label;
        int rx;
    };
    // Modbus standard: the rules leave LBT alone, the power-save rule then offers it
    // (off time 0). Radiomodem: broadcasting is on by default, which closes the
    // acknowledge and the address from the DTE.
    const Row rows[] = {
        {"Mirror Master", 0, true, "00000000000100", "Target Address", -1},
        {"Mirror Slave", 0, false, "00000010100100", "Target Address", -1},
        {"Low Energy Master", 1, true, "00000010000 1UU", "Target Address", 0},
        {"Low Energy Slave", 1, false, "10000010000 1UU", "Target Address", 1},
        {"Modbus standard Master", 2, true, "01000010001U1U", "Node Address", 0},
        {"Modbus standard Slave", 2, false, "10000010001U1U", "Node Address", 1},
        {"Radiomodem Master", 3, true, "00101110100111", "Target Address", -1},
        {"Radiomodem Slave", 3, false, "00101110100111", "Target Address", -1},
    };
    for (const Row& r : rows) {
        for (bool before : {true, false}) {
            QTest::addRow("%s, from all %s", r.name, before ? "on" : "off")
                << r.mode << r.master << before << QString::fromLatin1(r.states).remove(u' ')
                << QString::fromLatin1(r.label) << r.rx;
        }
    }
}

void TestModes::secondPage() {
    QFETCH(int, mode);
    QFETCH(bool, master);
    QFETCH(bool, before);
    QFETCH(QString, states);
    QFETCH(QString, targetLabel);
    QFETCH(int, rxAddrForTx);
    QCOMPARE(states.size(), 14);

    const QList<QStringList> groups = {
        {},
        {"P2_RouTabRead"},
        {"P2_RxAddrForTx"},
        {"P2_AddrFromDte"},
        {"P2_Broadcasting"},
        {"P2_AddrToDte"},
        {"P2Fr_SerialPort", "Label14", "P2_BaudRate", "P2OptParityN", "P2OptParityE",
         "P2OptParityO"},
        {"P2OptRS485", "P2OptRS232"},
        {"P2Fr_Diagnostic", "P2_Diagnostic"},
        {"P2Fr_ACK"},
        {"P2Fr_Counter", "P2_Counter", "P2_ResCount"},
        {"P2Fr_LedOnOff", "P2OptLedOff", "P2OptLedOn"},
        {"P2_LBT"},
        {"P2Fr_AES", "P2_AES_En", "P2_AES_Key"},
    };
    FormFixture fx;
    for (const QStringList& g : groups)
        for (const QString& name : g)
            fx.form->findChild<QWidget*>(name)->setEnabled(before);

    chooseMode(fx, mode);
    if (fx.config.model.IsMaster != master)
        chooseRole(fx, mode, master);
    QCOMPARE(fx.config.model.IsMaster, master);

    QVERIFY(own(fx, "P2_TargetAddr"));
    QVERIFY(own(fx, "P2LabelTargetAddr"));
    QCOMPARE(fx.box("P2_TargetAddr")->isReadOnly(), states[0] == u'1');
    QCOMPARE(fx.child<QLabel>("P2LabelTargetAddr")->text(), targetLabel);
    for (int g = 1; g < groups.size(); ++g) {
        const bool expected = states[g] == u'U' ? before : states[g] == u'1';
        for (const QString& name : groups[g]) {
            QVERIFY2(
                knet7::ownEnabled(fx.form->findChild<QWidget*>(name)) == expected,
                qPrintable(QStringLiteral("%1 should be %2").arg(name, expected ? "on" : "off")));
        }
    }
    QVERIFY(!own(fx, "P2_FlowCtrl")); // RS-485: no flow control
    if (rxAddrForTx >= 0) {
        QCOMPARE(fx.config.model.RxAddrForTx, rxAddrForTx == 1);
        QCOMPARE(fx.child<QCheckBox>("P2_RxAddrForTx")->isChecked(), rxAddrForTx == 1);
    }
}

void TestModes::radiomodemBroadcastingGatesAcknowledgeAndAddressFromDte() {
    FormFixture fx;
    chooseMode(fx, 3);
    QCheckBox* broadcasting = fx.child<QCheckBox>("P2_Broadcasting");
    QCheckBox* ack = fx.child<QCheckBox>("P2_Ack");
    QVERIFY(broadcasting->isChecked());
    QVERIFY(!own(fx, "P2_AddrFromDte"));
    QVERIFY(!own(fx, "P2_Ack"));

    broadcasting->click();
    QVERIFY(own(fx, "P2_AddrFromDte"));
    QVERIFY(own(fx, "P2_Ack"));

    // Acknowledge on: the repetitions are asked for, broadcasting is closed.
    ack->click();
    QVERIFY(!own(fx, "P2_Broadcasting"));
    QVERIFY(own(fx, "P2_Repetition"));
    QVERIFY(own(fx, "P2_NakToDte"));
    FormFixture::typeAndLeave(fx.box("P2_Repetition"), QStringLiteral("4"), fx.box("P2_ItsAddr"));
    fx.child<QCheckBox>("P2_NakToDte")->click();
    ack->click();
    QCOMPARE(fx.box("P2_Repetition")->text(), QStringLiteral("0"));
    QVERIFY(!own(fx, "P2_Repetition"));
    QVERIFY(!fx.child<QCheckBox>("P2_NakToDte")->isChecked());
    QVERIFY(own(fx, "P2_Broadcasting"));

    // The DTE gives the address: the target is 1 and closed, the last received address
    // is not used.
    fx.child<QCheckBox>("P2_AddrFromDte")->click();
    QCOMPARE(fx.box("P2_TargetAddr")->text(), QStringLiteral("1"));
    QVERIFY(!own(fx, "P2_TargetAddr"));
    QVERIFY(!own(fx, "P2_RxAddrForTx"));
    QVERIFY(!broadcasting->isChecked());
    fx.child<QCheckBox>("P2_AddrFromDte")->click();
    QCOMPARE(fx.box("P2_TargetAddr")->text(), QStringLiteral("2")); // the configured target
    QVERIFY(own(fx, "P2_TargetAddr"));

    fx.child<QCheckBox>("P2_RxAddrForTx")->click();
    QCOMPARE(fx.box("P2_TargetAddr")->text(), QStringLiteral("1"));
    QVERIFY(!own(fx, "P2_AddrFromDte"));
    fx.child<QCheckBox>("P2_RxAddrForTx")->click();
    QVERIFY(own(fx, "P2_AddrFromDte"));
    QVERIFY(own(fx, "P2_TargetAddr"));

    // Broadcasting again closes the acknowledge and the address from the DTE.
    broadcasting->click();
    QVERIFY(!ack->isChecked());
    QVERIFY(!own(fx, "P2_Ack"));
    QVERIFY(!own(fx, "P2_AddrFromDte"));
}

// Unticking broadcasting opens the address from the DTE again, also while the last
// received address is used: the two then exclude each other through their own clicks.
void TestModes::broadcastingOffReopensTheAddressFromTheDte() {
    FormFixture fx;
    chooseMode(fx, 3);
    QCheckBox* broadcasting = fx.child<QCheckBox>("P2_Broadcasting");
    QCheckBox* rxAddr = fx.child<QCheckBox>("P2_RxAddrForTx");
    broadcasting->click();
    rxAddr->click();
    QVERIFY(!own(fx, "P2_AddrFromDte"));
    broadcasting->click();
    broadcasting->click();
    QVERIFY(own(fx, "P2_AddrFromDte"));
    fx.child<QCheckBox>("P2_AddrFromDte")->click();
    QVERIFY(!rxAddr->isChecked());
}

// A mode choice or Load defaults in another band than 4: the defaults choose band 4 and
// high power, and the channels are that band's, never the old band's.
void TestModes::defaultsTakeTheChannelsOfTheirOwnBand_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("loadDefaults");
    for (int mode = 0; mode < 4; ++mode) {
        QTest::addRow("mode %d", mode) << mode << false;
        QTest::addRow("mode %d, Load defaults", mode) << mode << true;
    }
}

void TestModes::defaultsTakeTheChannelsOfTheirOwnBand() {
    QFETCH(int, mode);
    QFETCH(bool, loadDefaults);
    FormFixture fx;
    Form1& f = *fx.form;
    if (loadDefaults)
        chooseMode(fx, mode == 0 ? 1 : 0);
    fx.child<QAction>("banda_sei")->trigger();
    fx.child<QTabWidget>("SSTab1")->setCurrentIndex(1);
    const QString band6 = fx.box("RXFreqInput_0")->text();
    QVERIFY2(band6.startsWith(QLatin1String("870.")), qPrintable(band6));
    if (loadDefaults) {
        chooseMode(fx, mode);
        fx.child<QAction>("banda_sei")->trigger();
        fx.child<QPushButton>("LoadDef2")->click();
    } else {
        chooseMode(fx, mode);
    }
    QVERIFY(fx.child<QAction>("banda_quattro")->isChecked());
    for (const char* name : {"RXFreqInput_0", "TXFreqInput_0"}) {
        const double mhz = fx.box(name)->text().toDouble();
        QVERIFY2(mhz >= 869.4 && mhz <= 869.65, qPrintable(fx.box(name)->text()));
    }
    f.GatherFields();
    knet7::PackParamBlock(fx.config.model, fx.config.paramBlock);
    knet7::ConfigModel written;
    knet7::UnpackParamBlock(fx.config.paramBlock, written);
    QCOMPARE(int(written.BandCode), 4);
    knet7::ChannelPlan plan;
    knet7::UnpackChannelFrequencies(0, written.ChannelRegisters, plan);
    QVERIFY2(plan.RxFreqMHz[0] >= 869.4 && plan.RxFreqMHz[0] <= 869.65,
             qPrintable(QString::number(plan.RxFreqMHz[0], 'f', 5)));
    QVERIFY2(plan.TxFreqMHz[0] >= 869.4 && plan.TxFreqMHz[0] <= 869.65,
             qPrintable(QString::number(plan.TxFreqMHz[0], 'f', 5)));
}

void TestModes::writeButtonsFollowTheLink() {
    {
        // The link is closed: a mode choice offers no write.
        SimulatedLink link;
        FormFixture& fx = link.fx;
        chooseMode(fx, 0);
        QVERIFY(own(fx, "LoadDef"));
        QVERIFY(own(fx, "LoadDef2"));
        QVERIFY(own(fx, "NextPage"));
        QVERIFY(!own(fx, "WriteData"));
        QVERIFY(!own(fx, "WriteData2"));
    }
    // The link is on with nothing to write yet; the refresh of a mode choice offers it.
    SimulatedLink link;
    FormFixture& fx = link.fx;
    QVERIFY(link.turnOn());
    QVERIFY(!own(fx, "WriteData"));
    chooseMode(fx, 0);
    QVERIFY(own(fx, "WriteData"));
    QVERIFY(own(fx, "WriteData2"));
}

void TestModes::serialInterfaceAndModel() {
    FormFixture fx;
    Form1& f = *fx.form;
    QAction* sorvik = fx.child<QAction>("nolumet");
    QAction* lumet = fx.child<QAction>("lumet");
    chooseMode(fx, 2);
    // Lumet (the start-up model) has RS-485 only: no interface choice is shown.
    QVERIFY(fx.child("Frame3")->isHidden());
    QVERIFY(fx.child("P2_FlowCtrl")->isHidden());

    sorvik->trigger();
    QVERIFY(sorvik->isChecked());
    QVERIFY(!fx.child("Frame3")->isHidden());
    QVERIFY(!fx.child("P2_FlowCtrl")->isHidden());

    // A configuration with RS-232: flow control may be chosen and closes the DTE timeout.
    fx.config.model.Rs485 = false;
    fx.config.model.FlowControl = false;
    fx.config.model.TimeDtx = 20;
    f.RefreshForm();
    QVERIFY(fx.child<QRadioButton>("P2OptRS232")->isChecked());
    QCheckBox* flow = fx.child<QCheckBox>("P2_FlowCtrl");
    QVERIFY(own(fx, "P2_FlowCtrl"));
    QCOMPARE(fx.box("P2_TimeDTX")->text(), QStringLiteral("20"));
    flow->click();
    QVERIFY(fx.config.model.FlowControl);
    QVERIFY(fx.box("P2_TimeDTX")->text().isEmpty());
    QVERIFY(!own(fx, "P2_TimeDTX"));
    QVERIFY(!own(fx, "Label18"));

    // A configuration claiming RS-485 with flow control shows RS-485 and drops the flow.
    fx.config.model.Rs485 = true;
    fx.config.model.FlowControl = true;
    f.RefreshForm();
    QVERIFY(fx.child<QRadioButton>("P2OptRS485")->isChecked());
    QVERIFY(!flow->isChecked());
    QVERIFY(!fx.config.model.FlowControl);

    // Lumet while RS-232 with flow control is shown: RS-485, the DTE timeout usable again.
    fx.config.model.Rs485 = false;
    fx.config.model.FlowControl = true;
    f.RefreshForm();
    QVERIFY(flow->isChecked());
    lumet->trigger();
    QVERIFY(lumet->isChecked());
    QVERIFY(!sorvik->isChecked());
    QVERIFY(fx.child<QRadioButton>("P2OptRS485")->isChecked());
    QVERIFY(!flow->isChecked());
    QVERIFY(!own(fx, "P2_FlowCtrl"));
    QVERIFY(own(fx, "P2_TimeDTX"));
    QVERIFY(own(fx, "Label18"));
    QCOMPARE(fx.box("P2_TimeDTX")->text(), QStringLiteral("20"));
    QVERIFY(fx.config.model.Rs485);
    QVERIFY(!fx.config.model.FlowControl);
    QVERIFY(fx.child("Frame3")->isHidden());
}

QTEST_MAIN(TestModes)
#include "tst_modes.moc"
