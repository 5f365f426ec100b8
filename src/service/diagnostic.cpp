/*
 * Evaluates the test board's automatic diagnostic as a table-driven run of steps. TestRequestByte
 * and RequestWatchdogMs give each step's request byte and timeout, and ParseDiagAnswer splits the
 * four-byte answer and flags its faults. IsAnswerToEarlierRequest filters out late answers, and
 * EvaluateDiagAnswer finds the step's row in kTable, measures the value into a verdict and the
 * ServiceDisplay, and moves DiagProgress on by the row's good or bad flow. DiagProgress carries
 * the state between calls: ErrorCount only grows during a run, and FunctionErrorFlag gathers
 * failed input and output steps from the function's sub-function 0 answer on.
 */
#include "service/diagnostic.h"

#include "service/servicecommand.h"

#include <QCoreApplication>

namespace knet7 {

namespace {

using M = DiagRow::Measure;
constexpr DiagFlow NextSub = DiagFlow::NextSubFunction;
constexpr DiagFlow NextFn = DiagFlow::NextFunction;
constexpr DiagFlow Stop = DiagFlow::Stop;

// Texts marked with QT_TRANSLATE_NOOP are kept untranslated in the table and are translated only
// when a bad value shows them in measure.
constexpr char kOutOfRange[] =
    QT_TRANSLATE_NOOP("DiagnosticTexts", "Value out of range. Check the board !");
constexpr char kAnotherInput[] =
    QT_TRANSLATE_NOOP("DiagnosticTexts", "Another Input is active. Check the board !");
constexpr char kAnotherOutput[] =
    QT_TRANSLATE_NOOP("DiagnosticTexts", "Another Output is active. Check the board !");
constexpr double kDacOhms = 123.987;
constexpr double kAdcOhms = 124;

// The function table. The input and output tests go on with the next sub-function after
// each good step; after the last one (E = 3) with the next function only when no step of
// the function failed (decided in EvaluateDiagAnswer).
constexpr DiagRow kTable[] = {
    // G, E, measure, name, label, scale, decimals, nominal, percent, expected, text, good, bad
    {1, -1, M::CalibByte, "VRef DigPot", 0, 0, 0, 0, 0, 0,
     QT_TRANSLATE_NOOP("DiagnosticTexts", "Error on VRef calibration. Check the board !"), NextFn,
     Stop, false},
    {2, -1, M::Volts, "VBatt 3,7 V", 1, 2.5, 3, 3.7f, 2, 0, kOutOfRange, NextFn, Stop, false},
    {3, 0, M::Prepare, "Switching 4,12 Volt", -1, 0, 0, 0, 0, 0, "", NextSub, NextSub, false},
    {3, 1, M::Volts, "Switching 4,12 Volt", 2, 5, 3, 4.12f, 1, 0, kOutOfRange, NextFn, Stop, true},
    {4, 0, M::Prepare, "+ 5 Volt", -1, 0, 0, 0, 0, 0, "", NextSub, NextSub, false},
    {4, 1, M::Volts, "+ 5 Volt", 3, 6, 3, 5, 4.5f, 0, kOutOfRange, NextFn, Stop, false},
    {5, 0, M::Prepare, "+ 18 Volt", -1, 0, 0, 0, 0, 0, "", NextSub, NextSub, false},
    {5, 1, M::Volts, "+ 18 Volt", 4, 20, 3, 18, 1, 0, kOutOfRange, NextFn, Stop, false},
    {6, 0, M::Input, "In1", -1, 0, 0, 0, 0, 1, kAnotherInput, NextSub, Stop, false},
    {6, 1, M::Input, "In2", -1, 0, 0, 0, 0, 2, kAnotherInput, NextSub, Stop, false},
    {6, 2, M::Input, "In3", -1, 0, 0, 0, 0, 4, kAnotherInput, NextSub, Stop, false},
    {6, 3, M::Input, "In4", -1, 0, 0, 0, 0, 8, kAnotherInput, NextFn, Stop, false},
    {7, -1, M::Count, "Pulse counter", 5, 0, 0, 0, 0, 5,
     QT_TRANSLATE_NOOP("DiagnosticTexts", "Pulse number error. Check the board !"), NextFn, Stop,
     false},
    {8, 0, M::Output, "Outputs, first step", -1, 0, 0, 0, 0, 0,
     QT_TRANSLATE_NOOP("DiagnosticTexts", "On first step one Output is active. Check the board !"),
     NextSub, Stop, false},
    {8, 1, M::Output, "Outputs, Out 1 on", -1, 0, 0, 0, 0, 1, kAnotherOutput, NextSub, Stop, false},
    {8, 2, M::Output, "Outputs, Out 2 on", -1, 0, 0, 0, 0, 2, kAnotherOutput, NextSub, Stop, false},
    {8, 3, M::Output, "Outputs, last step", -1, 0, 0, 0, 0, 0,
     QT_TRANSLATE_NOOP("DiagnosticTexts", "On last step one Output is active. Check the board !"),
     NextFn, Stop, false},
    {9, 0, M::Prepare, "DAC", -1, 0, 0, 0, 0, 0, "", NextSub, NextSub, false},
    {9, 1, M::MilliAmps, "DAC mA 1", 6, kDacOhms, 2, 18, 1, 0, kOutOfRange, NextSub, NextSub,
     false},
    {9, 2, M::MilliAmps, "DAC mA 2", 7, kDacOhms, 2, 18, 1, 0, kOutOfRange, NextFn, NextFn, false},
    {10, 0, M::Prepare, "Full scale calibration", -1, 0, 0, 0, 0, 0, "", NextSub, NextSub, false},
    {10, 1, M::CalibByte, "DAC full scale", 8, 0, 0, 0, 0, 0,
     QT_TRANSLATE_NOOP("DiagnosticTexts", "Full scale calibration error. Check the board !"),
     NextSub, NextSub, false},
    {10, 2, M::CalibByte, "ADC full scale", 9, 0, 0, 0, 0, 0,
     QT_TRANSLATE_NOOP("DiagnosticTexts", "Full scale calibration error. Check the board !"),
     NextFn, NextFn, false},
    {11, 0, M::MilliAmps, "ADC mA 1", 10, kAdcOhms, 2, 17.04492f, 1, 0, kOutOfRange, NextSub,
     NextSub, false},
    {11, 1, M::MilliAmps, "ADC mA 2", 11, kAdcOhms, 2, 17.04492f, 1, 0, kOutOfRange, NextFn, NextFn,
     false},
    {12, 0, M::Prepare, "Eeprom r/w test", -1, 0, 0, 0, 0, 0, "", NextSub, NextSub, false},
    {12, 1, M::Eeprom, "Eeprom r/w test", -1, 0, 0, 0, 0, 0xAA55, "", NextFn, NextFn, false},
    {13, -1, M::End, "End of the run", -1, 0, 0, 0, 0, 0, "", DiagFlow::End, DiagFlow::End, false},
};

Shade shadeOf(bool good) {
    return good ? Shade::Green : Shade::Red;
}

QString fixed(double x, int decimals) {
    return QString::number(x, 'f', decimals);
}

// Joins the two tolerance bounds of the nominal value with "..", each rounded to the row's
// decimals, as the window a good value must fall in.
QString windowOf(const DiagRow& row) {
    return fixed(double(ToleranceBound(row.nominal, row.percent, 2)), row.decimals) +
           QStringLiteral("..") +
           fixed(double(ToleranceBound(row.nominal, row.percent, 1)), row.decimals);
}

// Reads bit 0 and bit 1 of `bits` as the two named states. For example, bits = 2 gives "Out 1 off,
// Out 2 on".
QString bitsText(int bits, const char* first, const char* second) {
    return QStringLiteral("%1 %2, %3 %4")
        .arg(QLatin1String(first), (bits & 1) ? QLatin1String("on") : QLatin1String("off"),
             QLatin1String(second), (bits & 2) ? QLatin1String("on") : QLatin1String("off"));
}

// A faulty answer is bad, stops the run and counts one error. `measured` stays false and the tone
// stays the default failure.
void fault(DiagVerdict& v, DiagProgress& progress, const QString& text) {
    v.text = text;
    v.good = false;
    v.flow = DiagFlow::Stop;
    ++progress.ErrorCount;
}

// Measures the value of `row`, fills in the verdict and the display.
void measure(const DiagRow& row, const DiagAnswer& a, DiagProgress& progress,
             ServiceDisplay& display, DiagVerdict& v) {
    const quint16 V = a.value;
    const int E = a.subFunction;
    // Preparing and end rows return before the error step below, so they keep good = true, show
    // nothing and count no error.
    v.measured = row.measure != M::Prepare && row.measure != M::End;
    switch (row.measure) {
    case M::Prepare:
    case M::End:
        return;
    case M::CalibByte:
        // Bit 8 flags a failed calibration and the low byte is shown. For example, V = 0x1A3 shows
        // 163 and is bad.
        v.good = (V & 0x100) == 0;
        v.valueText = QString::number(V & 0xFF);
        v.windowText = QStringLiteral("bit 8 clear");
        break;
    case M::Volts: {
        // For example, row 2 (scale 2.5) with V = 1516 gives 1516 * 2.5 / 1024 = 3.70 V.
        const double x = double(V) * row.scale / 1024;
        v.good = WithinTolerance(x, row.nominal, row.percent);
        v.valueText = fixed(x, row.decimals);
        v.windowText = windowOf(row) + QStringLiteral(" V");
        break;
    }
    case M::MilliAmps: {
        const double x = double(V) * 2.5 / 1024 / row.scale * 1000;
        v.good = WithinTolerance(x, row.nominal, row.percent);
        v.valueText = fixed(x, row.decimals);
        v.windowText = windowOf(row) + QStringLiteral(" mA");
        break;
    }
    case M::Count:
        v.good = V == row.expected;
        v.valueText = QString::number(V);
        v.windowText = QStringLiteral("= %1").arg(row.expected);
        break;
    case M::Input: {
        // `expected` holds one bit per step (1, 2, 4, 8 for E = 0..3), so a step passes only when
        // its input alone is active among the low four bits. Function 6 has rows only for E =
        // 0..3, so E stays inside CheckIn.
        v.good = (V & 0x0F) == row.expected;
        CheckMark& box = display.CheckIn[E];
        // The mark is ticked when the step passed or its own input is on alongside another one.
        // For example, V = 0011 at E = 0 is ticked and shaded red.
        box.ticked = v.good || (V & (1 << E)) != 0;
        box.shade = shadeOf(v.good);
        v.valueText = QStringLiteral("inputs %1").arg(V & 0x0F, 4, 2, QLatin1Char('0'));
        v.windowText = QStringLiteral("only In%1 active").arg(E + 1);
        break;
    }
    case M::Output: {
        v.windowText = bitsText(row.expected, "Out 1", "Out 2");
        // An answer not from the test board is bad with its own text, and the output marks are
        // left as they were. The text set here keeps errorText from being used below.
        if (!a.fromTestBoard) {
            v.good = false;
            v.valueText = QStringLiteral("not from the test board");
            v.text = diagtexts::NotFromTestBoard;
            break;
        }
        v.good = (V & 0x0F) == row.expected;
        // Each output is ticked when it is on and green when its state matches the expected bit.
        // For example, expected 1 with V = 3 gives Out 1 green, Out 2 red, and a bad step.
        for (int k = 0; k < 2; ++k) {
            const bool on = (V >> k) & 1;
            display.CheckOut[k].ticked = on;
            display.CheckOut[k].shade = shadeOf(on == bool((row.expected >> k) & 1));
        }
        v.valueText = bitsText(V, "Out 1", "Out 2");
        break;
    }
    case M::Eeprom:
        v.good = V == row.expected;
        display.CheckEeprom.ticked = v.good;
        display.CheckEeprom.shade = shadeOf(v.good);
        v.valueText =
            QStringLiteral("0x") + QString::number(V, 16).toUpper().rightJustified(4, '0');
        v.windowText = QStringLiteral("= 0xAA55");
        break;
    }
    // Label5 gets the bare number because the unit is appended only afterwards, for the verdict's
    // report text.
    if (row.label >= 0) {
        display.Label5[row.label].text = v.valueText;
        display.Label5[row.label].shade = shadeOf(v.good);
    }
    if (row.measure == M::Volts)
        v.valueText += QStringLiteral(" V");
    else if (row.measure == M::MilliAmps)
        v.valueText += QStringLiteral(" mA");
    // Input and output failures also set FunctionErrorFlag, which later keeps the function's last
    // good step from moving on to the next function.
    if (!v.good) {
        if (v.text.isEmpty())
            v.text = QCoreApplication::translate("DiagnosticTexts", row.errorText);
        ++progress.ErrorCount;
        if (row.measure == M::Input || row.measure == M::Output)
            progress.FunctionErrorFlag = 1;
    }
}

} // namespace

// The sub-function goes into the high nibble. For example, function 9 with sub-function 2 gives 2
// * 16 + 9 = 41 (0x29).
quint8 TestRequestByte(quint8 function, quint8 subFunction) {
    switch (function) {
    case 1:
    case 2:
    case 7:
    case 13:
        return function;
    default:
        return RequestCarriesSubFunction(function) ? quint8(subFunction * 16 + function) : 0;
    }
}

bool RequestCarriesSubFunction(quint8 function) {
    return (function >= 3 && function <= 6) || (function >= 8 && function <= 12);
}

int RequestWatchdogMs(quint8 function, quint8 subFunction) {
    if (function == 1)
        return kFirstFunctionWatchdogMs;
    if (function == 10 && subFunction != 0)
        return kFullScaleWatchdogMs;
    return kWatchdogMs;
}

// The value is assembled whenever at least three bytes came, even if the length is wrong. The
// fault checks run in order (length, then CR, then function), and only the first failing one is
// kept. For example, 0x96 0x34 0x12 0x0D gives test board set, E = 1, G = 6 and V = 0x1234.
DiagAnswer ParseDiagAnswer(QByteArrayView bytes) {
    DiagAnswer a;
    a.byteCount = int(bytes.size());
    // An empty answer leaves every field zero and ends as a Length fault with byteCount 0.
    if (!bytes.isEmpty()) {
        const quint8 first = quint8(bytes[0]);
        a.fromTestBoard = (first & 0x80) != 0;
        a.subFunction = (first >> 4) & 0x07;
        a.function = first & 0x0F;
    }
    if (bytes.size() >= 3)
        a.value = quint16(quint8(bytes[1]) + 256 * quint8(bytes[2]));
    if (bytes.size() != 4)
        a.fault = DiagAnswer::Fault::Length;
    else if (bytes[3] != '\r')
        a.fault = DiagAnswer::Fault::FourthByteNotCr;
    else if (a.function == 0 || a.function > kLastTestFunction)
        a.fault = DiagAnswer::Fault::UnknownFunction;
    return a;
}

std::span<const DiagRow> DiagnosticTable() {
    return kTable;
}

const DiagRow* FindDiagRow(quint8 function, quint8 subFunction) {
    for (const DiagRow& row : kTable) {
        // The first match in table order wins, and rows with sub-function -1 match any
        // sub-function. For example, function 6 with E = 5 finds nothing.
        if (row.function == function && (row.subFunction < 0 || row.subFunction == subFunction))
            return &row;
    }
    return nullptr;
}

// Faulty answers are never late, so they reach evaluation and stop the run.
bool IsAnswerToEarlierRequest(const DiagAnswer& answer, quint8 function, quint8 subFunction) {
    if (answer.fault != DiagAnswer::Fault::None)
        return false;
    if (answer.function != function)
        return true;
    // An echoed sub-function that has no row for this function is not late, so it is evaluated and
    // reported as unknown. For example, with 8/2 pending, the answer 8/1 is discarded, but 8/5 is
    // not.
    return RequestCarriesSubFunction(function) && FindDiagRow(function, answer.subFunction) &&
           answer.subFunction != (subFunction & 0x07);
}

DiagVerdict EvaluateDiagAnswer(const DiagAnswer& a, DiagProgress& progress,
                               ServiceDisplay& display) {
    DiagVerdict v;
    v.function = a.function;
    v.subFunction = a.subFunction;
    v.value = a.value;
    v.fromTestBoard = a.fromTestBoard;
    // A sub-function 0 answer starts its function afresh. This runs before the fault check, so a
    // faulty answer with bytes clears the flag as well.
    if (a.byteCount > 0 && a.subFunction == 0)
        progress.FunctionErrorFlag = 0;

    switch (a.fault) {
    case DiagAnswer::Fault::Length:
        fault(v, progress,
              QCoreApplication::translate("DiagnosticTexts",
                                          "Erroneous number of byte on receive. Expected 4 byte, "
                                          "received %1 byte")
                  .arg(SignedNumberText(a.byteCount)));
        return v;
    case DiagAnswer::Fault::FourthByteNotCr:
        fault(v, progress, diagtexts::FourthByteNotCr);
        return v;
    case DiagAnswer::Fault::UnknownFunction:
        fault(v, progress, diagtexts::UnknownFunction);
        return v;
    case DiagAnswer::Fault::None:
        break;
    }
    const DiagRow* row = FindDiagRow(a.function, a.subFunction);
    if (!row) {
        fault(v, progress, diagtexts::UnknownSubFunction);
        return v;
    }
    v.name = QString::fromUtf8(row->name);
    measure(*row, a, progress, display, v);
    v.flow = v.good ? row->good : row->bad;
    // Only function 3's measuring row sets this. The verdict only carries the RTS state: on after
    // a bad value, off after a good one.
    if (row->switchesRts) {
        v.setsRts = true;
        v.rtsOn = !v.good;
    }
    // The input and output tests: after their last step the next function follows only
    // when none of their steps failed.
    if ((row->measure == M::Input || row->measure == M::Output) && v.good &&
        v.flow == DiagFlow::NextFunction && progress.FunctionErrorFlag != 0)
        v.flow = DiagFlow::Stop;

    // NextSubFunction and NextFunction move the counters on, while Stop leaves both as they were.
    switch (v.flow) {
    case DiagFlow::NextSubFunction:
        ++progress.SubFunction;
        break;
    case DiagFlow::NextFunction:
        progress.SubFunction = 0;
        ++progress.TestFunction;
        break;
    // Both counters return to 0, but ErrorCount is kept, since the end text and tone are built
    // from it.
    case DiagFlow::End:
        progress.TestFunction = 0;
        progress.SubFunction = 0;
        v.text = DiagEndText(progress.ErrorCount);
        v.tone = DiagEndTone(progress.ErrorCount);
        break;
    case DiagFlow::Stop:
        break;
    }
    return v;
}

MessageTone DiagEndTone(quint8 errorCount) {
    return errorCount == 0 ? MessageTone::Success : MessageTone::Failure;
}

// With errors, the count is filled in through SignedNumberText.
QString DiagEndText(quint8 errorCount) {
    if (errorCount == 0)
        return diagtexts::EndedWithoutErrors;
    return QCoreApplication::translate("DiagnosticTexts", "The test is ended with %1 errors")
        .arg(SignedNumberText(errorCount));
}

} // namespace knet7
