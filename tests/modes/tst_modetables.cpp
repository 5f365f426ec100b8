/*
 * Tests the mode tables behind the second settings page. SecondPageRulesFor maps a mode number,
 * master or slave, broadcasting and the power-save off time to the state of each control.
 * ModeFrameFor gives the control groups of each mode's frame, and ApplySerialInterface settles the
 * RS-485, flow control and TimeDTX boxes. describe flattens a rule set into one line, so each row
 * compares a single string.
 */
#include "modes/modetables.h"

#include <QSet>
#include <QTest>

using namespace knet7;

namespace {

// Enable has three states, and '=' marks a rule that leaves the control as it is.
char mark(Enable e) {
    return e == Enable::On ? '+' : e == Enable::Off ? '-' : '=';
}

// One line per rule set: target box, target label, routing-table view, the four
// addressing boxes (RxAddrForTx, AddrFromDte, Broadcasting, AddrToDte), the forced
// RxAddrForTx, then serial port, interface options, diagnostics, acknowledge, counter,
// LED, LBT and AES. "+" on, "-" off, "=" unchanged.
QString describe(const SecondPageRules& r) {
    // ForceRxAddrForTx is optional: unset prints "=", a forced true "1" and a forced false "0".
    const QString force = !r.ForceRxAddrForTx ? "=" : *r.ForceRxAddrForTx ? "1" : "0";
    // The first arg call fills %1 and %2 with the target state and label; each later
    // single-argument call fills the next placeholder, %3 through %16, in order.
    return QStringLiteral("%1 %2 rt%3 addr%4%5%6%7 force%8 sp%9 if%10 dg%11 ack%12 cnt%13 "
                          "led%14 lbt%15 aes%16")
        .arg(r.TargetReadOnly ? "ro" : "edit", r.TargetLabel ? r.TargetLabel : "=")
        .arg(mark(r.RouTabRead))
        .arg(mark(r.RxAddrForTx))
        .arg(mark(r.AddrFromDte))
        .arg(mark(r.Broadcasting))
        .arg(mark(r.AddrToDte))
        .arg(force)
        .arg(mark(r.SerialPort))
        .arg(mark(r.InterfaceOptions))
        .arg(mark(r.Diagnostics))
        .arg(mark(r.Acknowledge))
        .arg(mark(r.Counter))
        .arg(mark(r.Led))
        .arg(mark(r.Lbt))
        .arg(mark(r.Aes));
}

} // namespace

class TestModeTables : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondPageRules_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("master");
        QTest::addColumn<bool>("broadcasting");
        QTest::addColumn<qint64>("powerSaveOff");
        QTest::addColumn<QString>("rules");
        auto row = [](const char* tag, int mode, bool master, bool broadcasting, qint64 off,
                      const char* rules) {
            QTest::newRow(tag) << mode << master << broadcasting << off << rules;
        };
        // The row tags name modes 0 to 3 as Mirror, Low Energy, Modbus standard and Radiomodem.
        // Mode 4 has no rules, so every control stays unchanged.
        row("Mirror master", 0, true, false, 0,
            "edit Target Address rt- addr---- force= sp- if- dg- ack- cnt- led+ lbt- aes-");
        row("Mirror slave", 0, false, false, 0,
            "edit Target Address rt- addr---- force= sp+ if- dg+ ack- cnt- led+ lbt- aes-");
        row("Low Energy master", 1, true, false, 0,
            "edit Target Address rt- addr---- force0 sp+ if- dg- ack- cnt- led+ lbt= aes=");
        // A Low Energy slave gets a read-only target and forces RxAddrForTx to 1, while its master
        // forces 0.
        row("Low Energy slave", 1, false, false, 0,
            "ro Target Address rt- addr---- force1 sp+ if- dg- ack- cnt- led+ lbt= aes=");
        // Broadcasting and power save change nothing for a Low Energy master.
        row("Low Energy master, broadcasting, power save", 1, true, true, 5,
            "edit Target Address rt- addr---- force0 sp+ if- dg- ack- cnt- led+ lbt= aes=");
        // Only the Modbus standard master gets the routing-table view, and both Modbus roles label
        // the target Node Address.
        row("Modbus standard master", 2, true, false, 0,
            "edit Node Address rt+ addr---- force0 sp+ if- dg- ack- cnt+ led= lbt= aes=");
        row("Modbus standard slave", 2, false, false, 0,
            "ro Node Address rt- addr---- force1 sp+ if- dg- ack- cnt+ led= lbt= aes=");
        row("Radiomodem master", 3, true, false, 0,
            "edit Target Address rt- addr++++ force= sp+ if- dg+ ack+ cnt- led+ lbt+ aes+");
        row("Radiomodem slave", 3, false, false, 0,
            "edit Target Address rt- addr++++ force= sp+ if- dg+ ack+ cnt- led+ lbt+ aes+");
        // For a Radiomodem, broadcasting turns off AddrFromDte and acknowledge, while a nonzero
        // power-save off time turns off LBT.
        row("Radiomodem broadcasting", 3, false, true, 0,
            "edit Target Address rt- addr+-++ force= sp+ if- dg+ ack- cnt- led+ lbt+ aes+");
        row("Radiomodem power save", 3, true, false, 1,
            "edit Target Address rt- addr++++ force= sp+ if- dg+ ack+ cnt- led+ lbt- aes+");
        row("unknown mode", 4, true, false, 0,
            "edit = rt= addr==== force= sp= if= dg= ack= cnt= led= lbt= aes=");
    }
    void secondPageRules() {
        QFETCH(int, mode);
        QFETCH(bool, master);
        QFETCH(bool, broadcasting);
        QFETCH(qint64, powerSaveOff);
        QFETCH(QString, rules);
        QCOMPARE(describe(SecondPageRulesFor(mode, master, broadcasting, powerSaveOff)), rules);
    }

    // The frames' lists are consistent: every control belongs to one group of one frame,
    // and what a Slave loses is part of its frame's master group.
    void modeFrames() {
        QSet<QString> seen;
        // seen spans all four modes, so a control name may appear in only one group of one frame.
        for (int mode = 0; mode < 4; ++mode) {
            const ModeFrame& f = *ModeFrameFor(mode);
            QCOMPARE(f.Mode, mode);
            // Help topics run one above the mode number, and the first name in GroupA must be the
            // frame's own name.
            QCOMPARE(f.HelpTopic, mode + 1);
            QCOMPARE(QString(f.GroupA.front()), QString(f.Frame));
            QSet<QString> groupA, groupB;
            for (const char* name : f.GroupA)
                groupA << name;
            for (const char* name : f.GroupB)
                groupB << name;
            QVERIFY(groupA.contains(f.MasterOption) && groupA.contains(f.SlaveOption));
            QVERIFY(groupA.contains(f.AnalogOn) && groupA.contains(f.AnalogOff));
            for (const char* name : f.SlaveEmptiedTexts)
                QVERIFY2(groupB.contains(name), name);
            for (const char* name : f.UnitOptions)
                QVERIFY2(groupB.contains(name), name);
            for (const QString& name : groupA + groupB) {
                QVERIFY2(!seen.contains(name), qPrintable(name));
                seen << name;
            }
        }
        QVERIFY(!ModeFrameFor(-1));
        QVERIFY(!ModeFrameFor(4));
        // Mode 1 empties seven texts for a slave, mode 2 has no second group, and mode 3 empties
        // nothing.
        QCOMPARE(ModeFrameFor(1)->SlaveEmptiedTexts.size(), std::size_t(7));
        QVERIFY(ModeFrameFor(2)->GroupB.empty() && ModeFrameFor(3)->SlaveEmptiedTexts.empty());
    }

    void serialInterface_data() {
        QTest::addColumn<bool>("rs485");
        QTest::addColumn<bool>("flow");
        QTest::addColumn<int>("caseCode");
        QTest::addColumn<bool>("flowAfter");
        QTest::addColumn<bool>("flowEnabled");
        QTest::addColumn<bool>("flowChecked");
        QTest::addColumn<bool>("timeDtx");
        // Case 0 is RS-485, which clears and disables flow control even when it was set. Cases 1
        // and 2 are RS-232 without and with flow control, and only case 2 disables TimeDTX.
        QTest::newRow("RS-485") << true << false << 0 << false << false << false << true;
        QTest::newRow("RS-485 clears flow control")
            << true << true << 0 << false << false << false << true;
        QTest::newRow("RS-232") << false << false << 1 << false << true << false << true;
        QTest::newRow("RS-232 with flow control")
            << false << true << 2 << true << true << true << false;
    }
    void serialInterface() {
        QFETCH(bool, rs485);
        QFETCH(bool, flow);
        QFETCH(int, caseCode);
        QFETCH(bool, flowAfter);
        QFETCH(bool, flowEnabled);
        QFETCH(bool, flowChecked);
        QFETCH(bool, timeDtx);
        const SerialInterfaceState s = ApplySerialInterface(rs485, flow);
        QCOMPARE(int(s.Case), caseCode);
        QCOMPARE(s.Rs485, rs485);
        QCOMPARE(s.Rs485Selected, rs485);
        QCOMPARE(s.FlowControl, flowAfter);
        QCOMPARE(s.FlowCtrlEnabled, flowEnabled);
        QCOMPARE(s.FlowCtrlChecked, flowChecked);
        QCOMPARE(s.TimeDtxEnabled, timeDtx);
    }
};

QTEST_APPLESS_MAIN(TestModeTables)
#include "tst_modetables.moc"
