// The service panel's rules on bytes: the command frame, the tolerance window, the
// power, LBT and diagnostic answers with the whole function table, and the access code.

#include "service/accesscode.h"
#include "service/diagnostic.h"
#include "service/servicecommand.h"

#include "bytes.h"
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <QTest>

using namespace knet7;

// Registers DiagFlow so it can serve as a data column in evaluate_data.
Q_DECLARE_METATYPE(knet7::DiagFlow)

namespace {

// The seven check boxes as "In1 In2 In3 In4 | Out1 Out2 | Eeprom", each as ticked (x or -)
// and colour (n normal, g green, r red).
QString marks(const ServiceDisplay& d) {
    // Two characters per box: x or - for ticked, then g, r or n, where n covers any shade other
    // than green or red.
    auto one = [](const CheckMark& m) {
        const char shade = m.shade == Shade::Green ? 'g' : m.shade == Shade::Red ? 'r' : 'n';
        return QString(QChar(m.ticked ? 'x' : '-')) + QChar(shade);
    };
    return QStringLiteral("%1 %2 %3 %4 | %5 %6 | %7")
        .arg(one(d.CheckIn[0]), one(d.CheckIn[1]), one(d.CheckIn[2]), one(d.CheckIn[3]),
             one(d.CheckOut[0]), one(d.CheckOut[1]), one(d.CheckEeprom));
}

// All seven boxes unticked in normal colour, as expected when a step touches none of them.
const QString kNoMarks = QStringLiteral("-n -n -n -n | -n -n | -n");

} // namespace

class TestServiceCore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each command text is 12 bytes long; the two check bytes are the fixed values the frame must
    // end with.
    void commandFrame_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("check");
        QTest::newRow("PROB") << QByteArray("PROB__PROB__") << bytes({0xBA, 0x65});
        QTest::newRow("KRW") << QByteArray("KRW_KRW__KRW") << bytes({0x47, 0xDC});
        QTest::newRow("GAMUT") << QByteArray("GAMUT_GAMUT_") << bytes({0x3A, 0x52});
        QTest::newRow("MPX") << QByteArray("MPX_MPX__MPX") << bytes({0x7D, 0x21});
    }
    void commandFrame() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, check);
        // The check covers L and the text, not the three bytes before them.
        QCOMPARE(ServiceCommandFrame(text), bytes({0x04, 0x05, 0x41, 0x0E}) + text + check);
    }

    // which 1 gives nominal plus percent, 2 gives nominal minus percent, and any other value gives
    // 0. For example 94 with 4 % gives 94 × 1.04 = 97.76 and 94 × 0.96 = 90.24, and 3.7 with 2 %
    // gives 3.626. QCOMPARE compares floats fuzzily, so small rounding in the last bits passes.
    void toleranceBound_data() {
        QTest::addColumn<float>("nominal");
        QTest::addColumn<float>("percent");
        QTest::addColumn<int>("which");
        QTest::addColumn<float>("bound");
        QTest::newRow("LBT upper") << 94.0f << 4.0f << 1 << 97.76f;
        QTest::newRow("LBT lower") << 94.0f << 4.0f << 2 << 90.24f;
        QTest::newRow("VBatt lower") << 3.7f << 2.0f << 2 << 3.626f;
        QTest::newRow("ADC upper") << 17.04492f << 1.0f << 1 << 17.2153692f;
        QTest::newRow("which 0") << 94.0f << 4.0f << 0 << 0.0f;
        QTest::newRow("which 3") << 94.0f << 4.0f << 3 << 0.0f;
    }
    void toleranceBound() {
        QFETCH(float, nominal);
        QFETCH(float, percent);
        QFETCH(int, which);
        QFETCH(float, bound);
        QCOMPARE(ToleranceBound(nominal, percent, which), bound);
    }

    // Only exactly three bytes ending in CR are taken: RSSI and offset as signed bytes. The
    // corrected value is RSSI minus offset: 0xF6 is -10 and 0x5E is 94, giving -104; 0x80 is -128,
    // so 5 - (-128) = 133. Offsets 91 to 97 count as in range, matching the window 90.24 to 97.76
    // of the LBT rows above.
    void lbtAnswer_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("shown"); // Label1, Label2, Label13
        QTest::addColumn<bool>("inRange");
        QTest::newRow("F6 5E") << bytes({0xF6, 0x5E, 0x0D}) << true
                               << QStringList{"-10", " 94", "-104"} << true;
        QTest::newRow("offset 90")
            << bytes({0xF6, 90, 0x0D}) << true << QStringList{"-10", " 90", "-100"} << false;
        QTest::newRow("offset 91")
            << bytes({0xF6, 91, 0x0D}) << true << QStringList{"-10", " 91", "-101"} << true;
        QTest::newRow("offset 97")
            << bytes({0xF6, 97, 0x0D}) << true << QStringList{"-10", " 97", "-107"} << true;
        QTest::newRow("offset 98")
            << bytes({0xF6, 98, 0x0D}) << true << QStringList{"-10", " 98", "-108"} << false;
        QTest::newRow("positive rssi, negative offset")
            << bytes({5, 0x80, 0x0D}) << true << QStringList{" 5", "-128", " 133"} << false;
        QTest::newRow("two bytes") << bytes({0xF6, 0x0D}) << false << QStringList() << false;
        QTest::newRow("four bytes")
            << bytes({0xF6, 0x5E, 0x0D, 0x0D}) << false << QStringList() << false;
        QTest::newRow("no CR") << bytes({0xF6, 0x5E, 0x0A}) << false << QStringList() << false;
        QTest::newRow("empty") << QByteArray() << false << QStringList() << false;
    }
    void lbtAnswer() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, accepted);
        QFETCH(QStringList, shown);
        QFETCH(bool, inRange);
        const auto r = ParseLbtAnswer(answer);
        QCOMPARE(r.has_value(), accepted);
        if (!r)
            return;
        // SignedNumberText puts a space where a negative number has its minus sign.
        QCOMPARE(QStringList({SignedNumberText(r->rssiDbm), SignedNumberText(r->offsetDb),
                              SignedNumberText(r->correctedDbm)}),
                 shown);
        QCOMPARE(r->offsetInRange, inRange);
    }

    // Only four bytes ending in CR are taken, and the three levels are shown as they are, so a
    // level of 13 is a value, not a line end. Any other answer yields no levels, compared here as
    // an empty string.
    void powerStore_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("shown"); // "" for a wrong answer
        QTest::newRow("10 20 30") << bytes({10, 20, 30, 0x0D}) << " 10,  20,  30";
        QTest::newRow("0 255 CR-valued") << bytes({0, 255, 13, 0x0D}) << " 0,  255,  13";
        QTest::newRow("three bytes") << bytes({10, 20, 0x0D}) << "";
        QTest::newRow("four bytes, no CR") << bytes({10, 20, 30, 40}) << "";
        QTest::newRow("five bytes") << bytes({10, 20, 30, 0x0D, 0x0D}) << "";
    }
    void powerStore() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, shown);
        const auto levels = PowerStoreLevels(answer);
        QCOMPARE(levels ? PowerValuesText(*levels) : QString(), shown);
    }

    // For functions with sub-functions, the request byte holds the sub-function in the high nibble
    // and the function in the low one: 6.2 gives 0x26, 10.2 gives 0x2A and 12.1 gives 0x1C.
    // Functions 1 and 7 send no sub-function, and 0 and 14 give 0x00. The watchdog is 5000 ms for
    // 1 and 9990 ms for 10.2; the other rows expect 1500 ms.
    void requestByte_data() {
        QTest::addColumn<int>("function");
        QTest::addColumn<int>("sub");
        QTest::addColumn<int>("request");
        QTest::addColumn<int>("watchdogMs");
        QTest::newRow("1") << 1 << 0 << 0x01 << 5000;
        QTest::newRow("1, sub 2 not sent") << 1 << 2 << 0x01 << 5000;
        QTest::newRow("2") << 2 << 0 << 0x02 << 1500;
        QTest::newRow("6.1") << 6 << 1 << 0x16 << 1500;
        QTest::newRow("6.2") << 6 << 2 << 0x26 << 1500;
        QTest::newRow("7, sub 1 not sent") << 7 << 1 << 0x07 << 1500;
        QTest::newRow("10.0") << 10 << 0 << 0x0A << 1500;
        QTest::newRow("10.2") << 10 << 2 << 0x2A << 9990;
        QTest::newRow("12.1") << 12 << 1 << 0x1C << 1500;
        QTest::newRow("13") << 13 << 0 << 0x0D << 1500;
        QTest::newRow("0") << 0 << 0 << 0x00 << 1500;
        QTest::newRow("14") << 14 << 1 << 0x00 << 1500;
    }
    void requestByte() {
        QFETCH(int, function);
        QFETCH(int, sub);
        QFETCH(int, request);
        QFETCH(int, watchdogMs);
        QCOMPARE(int(TestRequestByte(quint8(function), quint8(sub))), request);
        QCOMPARE(RequestWatchdogMs(quint8(function), quint8(sub)), watchdogMs);
    }

    // One answer taken for the pending request F.S: what it shows, says and what follows.
    void evaluate_data() {
        // An answer is four bytes: the echoed request byte, in most rows with 0x80 added (0x96 for
        // 6.1), a value low byte first, and CR. The 2.x rows show the byte order: 0x7A 0x05, 0xEC
        // 0x05 and 0x0A 0x06 give 3.423, 3.701 and 3.774 in rising order.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("F");
        QTest::addColumn<int>("S");
        QTest::addColumn<int>("flagBefore");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("label"); // Label5 index, -1 none
        QTest::addColumn<QString>("labelText");
        QTest::addColumn<bool>("good");
        QTest::addColumn<QString>("checks");
        QTest::addColumn<DiagFlow>("flow");
        // The request byte of progress after evaluation: the same F.S after a stop, otherwise the
        // next sub-function or function.
        QTest::addColumn<int>("nextRequest"); // request byte of the new F.S
        QTest::addColumn<int>("errors");      // from 0 before
        // FunctionErrorFlag after evaluation. Failed input or output checks of 6 and 8 set it, and
        // 3.0 and 6.0 clear it.
        QTest::addColumn<int>("flag");

        const QString outOfRange = QStringLiteral("Value out of range. Check the board !");
        const auto Next = DiagFlow::NextFunction;
        const auto Sub = DiagFlow::NextSubFunction;
        const auto Stop = DiagFlow::Stop;

        // Function 1 shows the low value byte, 0x80 = 128. Bit 8, the low bit of the second value
        // byte, is reported as a VRef calibration error and stops the run.
        QTest::newRow("1 good") << bytes({0x81, 0x80, 0x00, 0x0D}) << 1 << 0 << 0 << "" << 0
                                << "128" << true << kNoMarks << Next << 0x02 << 0 << 0;
        QTest::newRow("1 bit 8") << bytes({0x81, 0x80, 0x01, 0x0D}) << 1 << 0 << 0
                                 << "Error on VRef calibration. Check the board !" << 0 << "128"
                                 << false << kNoMarks << Stop << 0x01 << 1 << 0;
        // 2 is checked against 3.626 to 3.774. A failed check counts one error, stops the run and
        // leaves the request at 2.
        QTest::newRow("2: 3.423 V below 3.626")
            << bytes({0x02, 0x7A, 0x05, 0x0D}) << 2 << 0 << 0 << outOfRange << 1 << "3.423" << false
            << kNoMarks << Stop << 0x02 << 1 << 0;
        QTest::newRow("2: 3.701 V") << bytes({0x82, 0xEC, 0x05, 0x0D}) << 2 << 0 << 0 << "" << 1
                                    << "3.701" << true << kNoMarks << Next << 0x03 << 0 << 0;
        // The label shows 3.774 rounded to three decimals, yet the check fails, so the bound is
        // compared with the unrounded value.
        QTest::newRow("2: 3.7744 V just above 3.774")
            << bytes({0x82, 0x0A, 0x06, 0x0D}) << 2 << 0 << 0 << outOfRange << 1 << "3.774" << false
            << kNoMarks << Stop << 0x02 << 1 << 0;
        // 3.0 only prepares: it shows no label and no box, clears a set flag and moves on to 3.1.
        QTest::newRow("3.0 prepares") << bytes({0x83, 0, 0, 0x0D}) << 3 << 0 << 1 << "" << -1 << ""
                                      << true << kNoMarks << Sub << 0x13 << 0 << 0;
        QTest::newRow("3.1 good") << bytes({0x93, 0x4C, 0x03, 0x0D}) << 3 << 1 << 0 << "" << 2
                                  << "4.121" << true << kNoMarks << Next << 0x04 << 0 << 0;
        QTest::newRow("4.1 bad") << bytes({0x94, 0xBC, 0x02, 0x0D}) << 4 << 1 << 0 << outOfRange
                                 << 3 << "4.102" << false << kNoMarks << Stop << 0x14 << 1 << 0;
        // 5.1 shows three decimals (18.008), while 9.x and 11.0 below show two.
        QTest::newRow("5.1 ##0.000") << bytes({0x95, 0x9A, 0x03, 0x0D}) << 5 << 1 << 0 << "" << 4
                                     << "18.008" << true << kNoMarks << Next << 0x06 << 0 << 0;
        // Sub-function s of 6 expects input s+1 alone, read from bit 1<<s of the first value byte:
        // 6.0 wants 0x01, 6.1 wants 0x02 and 6.3 wants 0x08. Only that input's box is marked:
        // ticked when its bit is set, green when it alone is set, red otherwise.
        QTest::newRow("6.1: only In2")
            << bytes({0x16, 0x02, 0x00, 0x0D}) << 6 << 1 << 0 << "" << -1 << "" << true
            << "-n xg -n -n | -n -n | -n" << Sub << 0x26 << 0 << 0;
        QTest::newRow("6.1: In2 and In3")
            << bytes({0x96, 0x06, 0x00, 0x0D}) << 6 << 1 << 0
            << "Another Input is active. Check the board !" << -1 << "" << false
            << "-n xr -n -n | -n -n | -n" << Stop << 0x16 << 1 << 1;
        QTest::newRow("6.1: In1 instead of In2")
            << bytes({0x96, 0x01, 0x00, 0x0D}) << 6 << 1 << 0
            << "Another Input is active. Check the board !" << -1 << "" << false
            << "-n -r -n -n | -n -n | -n" << Stop << 0x16 << 1 << 1;
        QTest::newRow("6.0 clears the flag")
            << bytes({0x86, 0x01, 0x00, 0x0D}) << 6 << 0 << 1 << "" << -1 << "" << true
            << "xg -n -n -n | -n -n | -n" << Sub << 0x16 << 0 << 0;
        // A good 6.3 still stops when the flag is already set by an earlier sub-step, without
        // counting another error; with a clear flag it goes on to 7.
        QTest::newRow("6.3 after a failed step stops")
            << bytes({0xB6, 0x08, 0x00, 0x0D}) << 6 << 3 << 1 << "" << -1 << "" << true
            << "-n -n -n xg | -n -n | -n" << Stop << 0x36 << 0 << 1;
        QTest::newRow("6.3 clean goes on")
            << bytes({0xB6, 0x08, 0x00, 0x0D}) << 6 << 3 << 0 << "" << -1 << "" << true
            << "-n -n -n xg | -n -n | -n" << Next << 0x07 << 0 << 0;
        // Function 7 expects exactly 5 pulses; 4 is shown red and stops the run.
        QTest::newRow("7: 5 pulses") << bytes({0x87, 5, 0, 0x0D}) << 7 << 0 << 0 << "" << 5 << "5"
                                     << true << kNoMarks << Next << 0x08 << 0 << 0;
        QTest::newRow("7: 4 pulses")
            << bytes({0x87, 4, 0, 0x0D}) << 7 << 0 << 0 << "Pulse number error. Check the board !"
            << 5 << "4" << false << kNoMarks << Stop << 0x07 << 1 << 0;
        // Each step of 8 expects its own pattern: 8.0 and 8.3 want no output on, 8.1 only Out 1
        // and 8.2 only Out 2. Both boxes are marked, and the box of an output that breaks the
        // pattern turns red.
        QTest::newRow("8.1: Out 1") << bytes({0x98, 1, 0, 0x0D}) << 8 << 1 << 0 << "" << -1 << ""
                                    << true << "-n -n -n -n | xg -g | -n" << Sub << 0x28 << 0 << 0;
        QTest::newRow("8.0: Out 1 on at first step")
            << bytes({0x88, 1, 0, 0x0D}) << 8 << 0 << 0
            << "On first step one Output is active. Check the board !" << -1 << "" << false
            << "-n -n -n -n | xr -g | -n" << Stop << 0x08 << 1 << 1;
        QTest::newRow("8.2: both on")
            << bytes({0xA8, 3, 0, 0x0D}) << 8 << 2 << 0
            << "Another Output is active. Check the board !" << -1 << "" << false
            << "-n -n -n -n | xr xg | -n" << Stop << 0x28 << 1 << 1;
        QTest::newRow("8.3: Out 2 left on")
            << bytes({0xB8, 2, 0, 0x0D}) << 8 << 3 << 0
            << "On last step one Output is active. Check the board !" << -1 << "" << false
            << "-n -n -n -n | -g xr | -n" << Stop << 0x38 << 1 << 1;
        // Without 0x80 in the echo, as 0x18 here, an answer for 8 is refused as not from the test
        // board before the outputs are looked at; 6.1 above accepts 0x16.
        QTest::newRow("8.1 not from the test board")
            << bytes({0x18, 1, 0, 0x0D}) << 8 << 1 << 0
            << "Response not from test board. Check communication on test board !" << -1 << ""
            << false << kNoMarks << Stop << 0x18 << 1 << 1;
        // A 9.1 out of range counts an error and turns its label red, but still moves on to 9.2.
        QTest::newRow("9.1 bad goes on")
            << bytes({0x99, 0x20, 0x03, 0x0D}) << 9 << 1 << 0 << outOfRange << 6 << "15.75" << false
            << kNoMarks << Sub << 0x29 << 1 << 0;
        QTest::newRow("9.2 good") << bytes({0xA9, 0x92, 0x03, 0x0D}) << 9 << 2 << 0 << "" << 7
                                  << "18.00" << true << kNoMarks << Next << 0x0A << 0 << 0;
        // 10.2 shows the low byte 0x42 = 66 and reports bit 8 as a calibration error, which counts
        // but does not stop the run.
        QTest::newRow("10.2 bit 8 goes on")
            << bytes({0xAA, 0x42, 0x01, 0x0D}) << 10 << 2 << 0
            << "Full scale calibration error. Check the board !" << 9 << "66" << false << kNoMarks
            << Next << 0x0B << 1 << 0;
        QTest::newRow("11.0 good") << bytes({0x8B, 0x62, 0x03, 0x0D}) << 11 << 0 << 0 << "" << 10
                                   << "17.05" << true << kNoMarks << Sub << 0x1B << 0 << 0;
        // 12.0 ignores the value bytes. 12.1 expects 0x55 then 0xAA, and any other pair turns the
        // EEPROM box red and counts an error while still going on to 13.
        QTest::newRow("12.0 only prepares")
            << bytes({0x8C, 0x55, 0xAA, 0x0D}) << 12 << 0 << 0 << "" << -1 << "" << true << kNoMarks
            << Sub << 0x1C << 0 << 0;
        QTest::newRow("12.1 AA55")
            << bytes({0x9C, 0x55, 0xAA, 0x0D}) << 12 << 1 << 0 << "" << -1 << "" << true
            << "-n -n -n -n | -n -n | xg" << Next << 0x0D << 0 << 0;
        QTest::newRow("12.1 AA54 counts")
            << bytes({0x9C, 0x54, 0xAA, 0x0D}) << 12 << 1 << 0 << "" << -1 << "" << false
            << "-n -n -n -n | -n -n | -r" << Next << 0x0D << 1 << 0;
        // A wrong length or a missing CR is reported before any value is shown, counts an error
        // and stops at the same request.
        QTest::newRow("five bytes")
            << bytes({0x82, 0xEC, 0x05, 0x0D, 0x00}) << 2 << 0 << 0
            << "Erroneous number of byte on receive. Expected 4 byte, received  5 byte" << -1 << ""
            << false << kNoMarks << Stop << 0x02 << 1 << 0;
        QTest::newRow("three bytes")
            << bytes({0x82, 0xEC, 0x05}) << 2 << 0 << 0
            << "Erroneous number of byte on receive. Expected 4 byte, received  3 byte" << -1 << ""
            << false << kNoMarks << Stop << 0x02 << 1 << 0;
        QTest::newRow("fourth byte LF")
            << bytes({0x82, 0xEC, 0x05, 0x0A}) << 2 << 0 << 0 << "The fourth byte is not CR" << -1
            << "" << false << kNoMarks << Stop << 0x02 << 1 << 0;
        // The function is read from the low nibble of the echo, so 0x80 and 0x8E name functions 0
        // and 14, which have no row.
        QTest::newRow("function 0")
            << bytes({0x80, 0, 0, 0x0D}) << 2 << 0 << 0
            << "Unknow function number. Not supported in this version. (DiagRxResponse)" << -1 << ""
            << false << kNoMarks << Stop << 0x02 << 1 << 0;
        QTest::newRow("function 14")
            << bytes({0x8E, 0, 0, 0x0D}) << 2 << 0 << 0
            << "Unknow function number. Not supported in this version. (DiagRxResponse)" << -1 << ""
            << false << kNoMarks << Stop << 0x02 << 1 << 0;
        // 0xA3 names sub-function 2 of function 3, for which there is no row.
        QTest::newRow("3.2 no such sub-function")
            << bytes({0xA3, 0, 0, 0x0D}) << 3 << 2 << 0
            << "Erroneous sub-function number. Not supported in this version" << -1 << "" << false
            << kNoMarks << Stop << 0x23 << 1 << 0;
    }
    // Sets the pending F.S and the flag, starts from a reset display and makes sure the answer is
    // not taken as an earlier one. It then checks the verdict, every value label, the boxes, the
    // next request byte, the error count and the flag.
    void evaluate() {
        QFETCH(QByteArray, answer);
        QFETCH(int, F);
        QFETCH(int, S);
        QFETCH(int, flagBefore);
        QFETCH(QString, text);
        QFETCH(int, label);
        QFETCH(QString, labelText);
        QFETCH(bool, good);
        QFETCH(QString, checks);
        QFETCH(DiagFlow, flow);
        QFETCH(int, nextRequest);
        QFETCH(int, errors);
        QFETCH(int, flag);

        DiagProgress progress;
        progress.TestFunction = quint8(F);
        progress.SubFunction = quint8(S);
        progress.FunctionErrorFlag = quint8(flagBefore);
        ServiceDisplay display;
        display.resetDiagnostic();
        const DiagAnswer parsed = ParseDiagAnswer(answer);
        QVERIFY(!IsAnswerToEarlierRequest(parsed, quint8(F), quint8(S)));
        const DiagVerdict v = EvaluateDiagAnswer(parsed, progress, display);

        QCOMPARE(v.text, text);
        QCOMPARE(v.good, good);
        QCOMPARE(v.flow, flow);
        // Only the row's label holds text, green for a good answer and red otherwise; every other
        // label must stay at its default.
        for (int i = 0; i < ServiceDisplay::kValueLabels; ++i) {
            const ValueLabel expected =
                i == label ? ValueLabel{labelText, good ? Shade::Green : Shade::Red} : ValueLabel{};
            QCOMPARE(display.Label5[i], expected);
        }
        QCOMPARE(marks(display), checks);
        QCOMPARE(int(TestRequestByte(progress.TestFunction, progress.SubFunction)), nextRequest);
        QCOMPARE(int(progress.ErrorCount), errors);
        QCOMPARE(int(progress.FunctionErrorFlag), flag);
    }

    void endOfRun_data() {
        QTest::addColumn<int>("errorsBefore");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "OK, the test is ended without errors";
        QTest::newRow("two") << 2 << "The test is ended with  2 errors";
        QTest::newRow("twelve") << 12 << "The test is ended with  12 errors";
    }
    // The answer to 13 ends the run. The text reports the error count carried in, with two spaces
    // before the number, and progress is reset to 0.0.
    void endOfRun() {
        QFETCH(int, errorsBefore);
        QFETCH(QString, text);
        DiagProgress progress{13, 0, quint8(errorsBefore), 0};
        ServiceDisplay display;
        const DiagVerdict v =
            EvaluateDiagAnswer(ParseDiagAnswer(bytes({0x8D, 0, 0, 0x0D})), progress, display);
        QCOMPARE(v.flow, DiagFlow::End);
        QCOMPARE(v.text, text);
        QCOMPARE(int(progress.TestFunction), 0);
        QCOMPARE(int(progress.SubFunction), 0);
    }

    // Answers echoing another request than the pending one are left out.
    void earlierRequest_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("F");
        QTest::addColumn<int>("S");
        QTest::addColumn<bool>("earlier");
        // An echo of 2 while 3 is pending, or of 6.1 while 6.2 is pending, is an earlier answer;
        // an echo of 2.0 while 2.1 is pending is not.
        QTest::newRow("function 2 while 3 is pending")
            << bytes({0x82, 0xEC, 0x05, 0x0D}) << 3 << 0 << true;
        QTest::newRow("6.1 while 6.2 is pending") << bytes({0x96, 2, 0, 0x0D}) << 6 << 2 << true;
        QTest::newRow("2 again after Space") << bytes({0x82, 0xEC, 0x05, 0x0D}) << 2 << 1 << false;
        // A malformed answer, and one naming a sub-function without a row, are passed on to
        // evaluation so their errors get reported.
        QTest::newRow("faulty answers are evaluated")
            << bytes({0x82, 0xEC, 0x05, 0x0A}) << 3 << 0 << false;
        QTest::newRow("unlisted sub-function is evaluated")
            << bytes({0xA3, 0, 0, 0x0D}) << 3 << 1 << false;
    }
    void earlierRequest() {
        QFETCH(QByteArray, answer);
        QFETCH(int, F);
        QFETCH(int, S);
        QFETCH(bool, earlier);
        QCOMPARE(IsAnswerToEarlierRequest(ParseDiagAnswer(answer), quint8(F), quint8(S)), earlier);
    }

    // Every row of the table is reached by its own request and names a caption.
    void tableIsComplete() {
        // Each function from 1 to kLastTestFunction must find a row for sub-function 0, and every
        // row needs a non-empty caption and a label index below the number of value labels.
        for (int f = 1; f <= kLastTestFunction; ++f) {
            QVERIFY2(FindDiagRow(quint8(f), 0), qPrintable(QString::number(f)));
            for (const DiagRow& row : DiagnosticTable()) {
                QVERIFY(row.name && *row.name);
                QVERIFY(row.label < ServiceDisplay::kValueLabels);
            }
        }
        QVERIFY(!FindDiagRow(0, 0));
        QVERIFY(!FindDiagRow(14, 0));
    }

    // With no setting or an empty one, the factory code tz59 applies. Matching is exact and
    // case-sensitive, so a longer, capitalised or empty entry fails, and a code in the setting
    // replaces the factory code.
    void accessCode_data() {
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("unlocks");
        QTest::newRow("factory code") << QVariant() << "tz59" << true;
        QTest::newRow("case counts") << QVariant() << "TZ59" << false;
        QTest::newRow("longer") << QVariant() << "tz590" << false;
        QTest::newRow("empty typed") << QVariant() << "" << false;
        QTest::newRow("empty setting keeps the factory code") << QVariant("") << "tz59" << true;
        QTest::newRow("code of the setting") << QVariant("B3nch") << "B3nch" << true;
        QTest::newRow("factory code replaced") << QVariant("B3nch") << "tz59" << false;
    }
    void accessCode() {
        QFETCH(QVariant, setting);
        QFETCH(QString, typed);
        QFETCH(bool, unlocks);
        // A fresh temporary directory for each row keeps the settings of earlier rows out.
        QTemporaryDir dir;
        QSettings settings(dir.filePath("k.ini"), QSettings::IniFormat);
        if (setting.isValid())
            settings.setValue(kAccessCodeKey, setting);
        QCOMPARE(AccessCodeMatches(typed, ServiceAccessCode(settings)), unlocks);
    }

    // The code as written in the settings file, whatever it contains: a comma makes the
    // settings read a list, which is one code all the same.
    void accessCodeAsWrittenInTheFile_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("code");
        QTest::newRow("plain") << QByteArray("accessCode=B3nch") << "B3nch";
        QTest::newRow("a comma") << QByteArray("accessCode=ab,cd") << "ab,cd";
        QTest::newRow("two commas") << QByteArray("accessCode=a,b,c") << "a,b,c";
        QTest::newRow("quoted comma") << QByteArray("accessCode=\"x,y\"") << "x,y";
        QTest::newRow("quoted semicolon") << QByteArray("accessCode=\"p;q\"") << "p;q";
    }
    void accessCodeAsWrittenInTheFile() {
        QFETCH(QByteArray, line);
        QFETCH(QString, code);
        QTemporaryDir dir;
        QFile file(dir.filePath("k.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The line sits in a [service] group, so the test relies on kAccessCodeKey naming
        // accessCode in that group.
        file.write("[service]\n" + line + "\n");
        file.close();
        QSettings settings(file.fileName(), QSettings::IniFormat);
        QCOMPARE(ServiceAccessCode(settings), code);
        // None of these codes is the default, so once a code is set, the factory code no longer
        // unlocks.
        QVERIFY(!AccessCodeMatches(kDefaultAccessCode, ServiceAccessCode(settings)));
    }
};

QTEST_GUILESS_MAIN(TestServiceCore)
#include "tst_servicecore.moc"
