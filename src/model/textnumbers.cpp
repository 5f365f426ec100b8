#include "model/textnumbers.h"

#include <cmath>
#include <limits>

namespace knet7 {

double LeadingNumber(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only spaces and tabs are skipped, not other whitespace.
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const qsizetype digitsStart = i;
    // isDigit also accepts non-ASCII digits; the test below 128 limits the scan to 0..9.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    qsizetype digits = i - digitsStart;
    if (i < n && text[i] == u'.') {
        const qsizetype afterPoint = ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128)
            ++i;
        digits += i - afterPoint;
    }
    // A sign or a point alone ("-", "+.") has no digits and gives 0. "12abc" gives 12, and ".5"
    // gives 0.5.
    if (digits == 0)
        return 0.0;
    bool ok = false;
    const double v = text.mid(start, i - start).toDouble(&ok);
    // A digit run too long for a double gives 0 rather than infinity.
    return ok && std::isfinite(v) ? v : 0.0;
}

qint64 RoundToInt64(double value) {
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; anything at or above it saturates.
    constexpr double limit = 9223372036854775808.0;
    // Exactly -2^63 still fits and is converted; anything below it saturates.
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value < -limit)
        return std::numeric_limits<qint64>::min();
    // For example, 2.5 becomes 2 and 3.5 becomes 4.
    return qint64(std::nearbyint(value)); // the default rounding mode rounds halves to even
}

qint32 RoundToInt32(double value) {
    const qint64 v = RoundToInt64(value);
    // For example, 3e9 becomes 2147483647.
    if (v > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    if (v < std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::min();
    return qint32(v);
}

qint64 NumericValue(const QString& text) {
    return RoundToInt64(LeadingNumber(text));
}

QString ShortestDecimal(double value) {
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Fixed notation with 15 significant digits, then trailing zeros trimmed.
    const int intDigits = value == 0.0 ? 1 : int(std::floor(std::log10(std::fabs(value)))) + 1;
    QString s = QString::number(value, 'f', qMax(0, 15 - qMax(1, intDigits)));
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    // A small negative value rounds to "-0.000…", which trims to "-0".
    if (s == QStringLiteral("-0"))
        s = QStringLiteral("0");
    return s;
}

bool AllAsciiDigits(QStringView text) {
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString SignedNumberText(qint64 value) {
    // Non-negative values get a leading blank so that they line up with negative ones.
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

QString EscapeControlCharacters(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // C0 codes 0x00..0x1F and DEL/C1 codes 0x7F..0x9F become \x with two lowercase hex digits,
        // for example tab becomes \x09. A low surrogate in DC80..DCFF with no high surrogate right
        // before it becomes \x plus its low byte, for example U+DCE9 becomes \xe9. Proper
        // surrogate pairs pass through unchanged.
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else if (u >= 0xDC80 && u <= 0xDCFF && c.isLowSurrogate() &&
                 (out.isEmpty() || !out.back().isHighSurrogate()))
            out += QStringLiteral("\\x%1").arg(int(u & 0xFF), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

} // namespace knet7
