#pragma once
// The counter write on bytes: the counter value typed by the technician, the 15-byte
// frame that sets the radio modem's pulse counter, and what its one-byte answer means.

#include "shell/fixedtext.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>

namespace knet7 {

inline constexpr quint32 kCounterMax = 4294967295u;
inline constexpr int kCounterFrameSize = 15;
inline constexpr char kCounterCommandPrefix[] = "GoTeXu";

// The four bytes of the value, least significant first.
std::array<quint8, 4> CounterBytes(quint32 value);

// 0x05 0x05 0x41, "GoTeXu", the counter bytes, and the frame check over the prefix and
// the counter bytes (the three header bytes are not covered), low byte first.
QByteArray CounterWriteFrame(quint32 value);

// The check of the counter text when the box loses the focus.
struct CounterTextCheck {
    enum Outcome { Ok, NotNumber, TooLarge } outcome = Ok;
    quint32 value = 0;
    QString correctedText; // the box's text after the check
    QString message;       // the error-line text ("" when Ok)
};
// Digits only (an empty box is no number either), at most 4294967295; a larger value
// becomes "4294967295".
CounterTextCheck CheckCounterText(const QString& text);

// What the radio modem's answer means.
enum class CounterAnswer { Accepted, NoAnswer, Incorrect };
CounterAnswer EvaluateCounterAnswer(const QByteArray& received);
QString CounterAnswerText(CounterAnswer answer);

namespace countertexts {
inline constexpr FixedText Writing{"CounterTexts",
                                   QT_TRANSLATE_NOOP("CounterTexts", "Writing new Counter value")};
inline constexpr FixedText Updated{
    "CounterTexts",
    QT_TRANSLATE_NOOP("CounterTexts",
                      "The Counter has been correctly updated. Read configuration to verify")};
inline constexpr FixedText NoAnswer{
    "CounterTexts",
    QT_TRANSLATE_NOOP("CounterTexts",
                      "No answer from radiomodem ; is the radiomodem in configuration ?")};
inline constexpr FixedText Incorrect{
    "CounterTexts", QT_TRANSLATE_NOOP("CounterTexts", "Incorrect Response from radiomodem")};
inline constexpr FixedText OnlyNumbers{
    "CounterTexts", QT_TRANSLATE_NOOP("CounterTexts", "Only numbers are allowed")};
inline constexpr FixedText Maximum{
    "CounterTexts", QT_TRANSLATE_NOOP("CounterTexts", "Maximum allowed value is 4294967295")};
inline constexpr FixedText ConfirmText{
    "CounterTexts",
    QT_TRANSLATE_NOOP("CounterTexts",
                      "You're going to change the value of COUNTER, are you sure?")};
inline constexpr FixedText ConfirmTitle{
    "CounterTexts", QT_TRANSLATE_NOOP("CounterTexts", "Writing new value on Counter")};
} // namespace countertexts

} // namespace knet7
