#pragma once
// The automatic diagnostic of the test board: the one-byte test requests, the watchdog
// of each request, the four-byte answers and their evaluation by the function table
// (values, formats, tolerance windows, colours, texts and what follows each answer).

#include "service/servicedisplay.h"
#include "shell/fixedtext.h"
#include "shell/messagetone.h"

#include <QByteArrayView>
#include <QString>

#include <span>

namespace knet7 {

constexpr int kLastTestFunction = 13;

// The request byte: F for functions 1, 2, 7, 13; S * 16 + F for 3..6 and 8..12; 0
// otherwise.
quint8 TestRequestByte(quint8 function, quint8 subFunction);
// Functions whose request carries the sub-function (and whose answer echoes it).
bool RequestCarriesSubFunction(quint8 function);

// How long a request waits for its answer.
constexpr int kWatchdogMs = 1500;
constexpr int kFirstFunctionWatchdogMs = 5000; // function 1
constexpr int kFullScaleWatchdogMs = 9990;     // function 10, sub-functions above 0
int RequestWatchdogMs(quint8 function, quint8 subFunction);

// A test answer as it came off the line.
struct DiagAnswer {
    enum class Fault { None, Length, FourthByteNotCr, UnknownFunction };
    Fault fault = Fault::None;
    int byteCount = 0;
    bool fromTestBoard = false; // bit 7 of the first byte
    quint8 subFunction = 0;     // E, bits 6..4
    quint8 function = 0;        // G, bits 3..0
    quint16 value = 0;          // V, bytes 2 (low) and 3 (high)
};
DiagAnswer ParseDiagAnswer(QByteArrayView bytes);

// What follows an answer.
enum class DiagFlow { NextSubFunction, NextFunction, Stop, End };

// The run's counters: the function and sub-function being tested, the errors of this
// run and the error flag of the input and output tests.
struct DiagProgress {
    quint8 TestFunction = 0;
    quint8 SubFunction = 0;
    quint8 ErrorCount = 0;
    quint8 FunctionErrorFlag = 0;
};

// One row of the function table: function G with sub-function E (-1: any).
struct DiagRow {
    enum class Measure {
        Prepare,   // the test board gets ready; nothing shown
        CalibByte, // V AND 0xFF shown; bad when bit 8 of V is set
        Volts,     // x = V * scale / 1024
        MilliAmps, // x = V * 2.5 / 1024 / scale * 1000
        Count,     // V shown; bad when it is not `expected`
        Input,     // the low four bits of V must be `expected` (one input active)
        Output,    // from the test board; the low four bits of V must be `expected`
        Eeprom,    // V must be `expected`
        End,       // end of the run
    };
    quint8 function;
    qint8 subFunction;
    Measure measure;
    const char* name; // for a person: the caption beside the value
    int label;        // Label5 index, or -1
    double scale;
    int decimals;
    float nominal;
    float percent;
    int expected;
    const char* errorText; // "" when a bad value shows no text
    DiagFlow good;
    DiagFlow bad;
    // Function 3 switches RTS off after a good value and on after a bad one.
    bool switchesRts;
};

std::span<const DiagRow> DiagnosticTable();
const DiagRow* FindDiagRow(quint8 function, quint8 subFunction);

// An answer that belongs to an earlier request (the function, or the sub-function where
// the request carries it, differs from the request pending): it is discarded, never
// evaluated as the answer of the pending request. Answers with a fault are not late.
bool IsAnswerToEarlierRequest(const DiagAnswer& answer, quint8 function, quint8 subFunction);

// The outcome of one answer, for the error line, the panel and a bench report.
struct DiagVerdict {
    quint8 function = 0;
    quint8 subFunction = 0;
    quint16 value = 0;
    bool fromTestBoard = false;
    bool measured = false; // a value or state was evaluated (not a preparing step or a fault)
    bool good = true;
    QString name;
    QString valueText;  // as shown, with its unit for a report
    QString windowText; // what a good value is
    QString text;       // the error-line text ("" for none)
    // Its tone: a bad value or a faulty answer is a failure; the end of the run is a
    // success without errors, a failure with them.
    MessageTone tone = MessageTone::Failure;
    DiagFlow flow = DiagFlow::Stop;
    bool setsRts = false;
    bool rtsOn = false;
};

// Evaluates an answer taken as the answer of the pending request: updates the counters
// (next function / next sub-function / end) and the display. A faulty answer (length,
// fourth byte, unknown function or sub-function) stops the run and counts as an error, so
// a run whose function was skipped never ends without errors.
DiagVerdict EvaluateDiagAnswer(const DiagAnswer& answer, DiagProgress& progress,
                               ServiceDisplay& display);

// The error-line text of the end of the run.
QString DiagEndText(quint8 errorCount);
// The tone of that text: a success without errors, a failure with them.
MessageTone DiagEndTone(quint8 errorCount);

// The texts of the run outside the function table.
namespace diagtexts {
inline constexpr FixedText NoResponse{
    "DiagnosticTexts",
    QT_TRANSLATE_NOOP("DiagnosticTexts",
                      "Test command without response: check the serial connection")};
inline constexpr FixedText FourthByteNotCr{
    "DiagnosticTexts", QT_TRANSLATE_NOOP("DiagnosticTexts", "The fourth byte is not CR")};
inline constexpr FixedText UnknownFunction{
    "DiagnosticTexts",
    QT_TRANSLATE_NOOP("DiagnosticTexts",
                      "Unknow function number. Not supported in this version. (DiagRxResponse)")};
inline constexpr FixedText UnknownSubFunction{
    "DiagnosticTexts",
    QT_TRANSLATE_NOOP("DiagnosticTexts",
                      "Erroneous sub-function number. Not supported in this version")};
inline constexpr FixedText NotFromTestBoard{
    "DiagnosticTexts",
    QT_TRANSLATE_NOOP("DiagnosticTexts",
                      "Response not from test board. Check communication on test board !")};
inline constexpr FixedText EndedWithoutErrors{
    "DiagnosticTexts",
    QT_TRANSLATE_NOOP("DiagnosticTexts", "OK, the test is ended without errors")};
} // namespace diagtexts

} // namespace knet7
