#pragma once
// The text conversions the form and the files share.

#include <QString>
#include <QtGlobal>

namespace knet7 {

// The decimal number at the start of `text` (leading blanks skipped, optional sign,
// digits, optional fraction); 0 when the text does not start with a number.
double LeadingNumber(const QString& text);

// LeadingNumber rounded to the nearest integer, halves to even, clamped to the range
// of qint64.
qint64 NumericValue(const QString& text);

// True when every character is an ASCII digit 0..9 (an empty text too).
bool AllAsciiDigits(QStringView text);

// Rounds halves to even, clamped to the range of qint32.
qint32 RoundToInt32(double value);
qint64 RoundToInt64(double value);

// A whole number as the forms show it: one leading blank where a minus sign would stand
// (" 1", "-10").
QString SignedNumberText(qint64 value);

// `text` with every control character (C0, DEL, C1) written as \xNN, so that text that
// came from a file or a command line cannot steer the terminal or break a message; a
// byte of a file name that is not UTF-8 (see files/nativepath.h) is written as \xNN too.
QString EscapeControlCharacters(const QString& text);

// The shortest decimal form of a double: up to 15 significant digits, no exponent,
// no leading blank ("869.4", "869.40625", "865", "0").
QString ShortestDecimal(double value);

} // namespace knet7
