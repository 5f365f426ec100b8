/*
 * Builds counter write frames, checks the typed counter value and classifies the unit's reply.
 * CounterWriteFrame appends the CounterBytes of a value to the command prefix, puts fixed leading
 * bytes before them, and adds a FrameCheck computed over the prefix and value bytes only.
 * CheckCounterText turns the box's text into a value or a refusal with corrected text, and
 * CounterAnswerText words each outcome.
 */
#include "tools/counterrules.h"

#include "link/framecheck.h"
#include "model/textnumbers.h"

namespace knet7 {

// The least significant byte comes first: 258 gives {2, 1, 0, 0}.
std::array<quint8, 4> CounterBytes(quint32 value) {
    std::array<quint8, 4> bytes{};
    for (quint8& b : bytes) {
        b = quint8(value % 256);
        value /= 256;
    }
    return bytes;
}

QByteArray CounterWriteFrame(quint32 value) {
    QByteArray covered(kCounterCommandPrefix);
    for (quint8 b : CounterBytes(value))
        covered.append(char(b));
    QByteArray frame = QByteArrayLiteral("\x05\x05\x41") + covered;
    const quint16 check = FrameCheck::Compute(covered);
    // The check is appended low byte first.
    frame.append(char(check & 0xFF));
    frame.append(char(check >> 8));
    return frame;
}

CounterTextCheck CheckCounterText(const QString& text) {
    CounterTextCheck c;
    // Empty text counts as not a number.
    if (text.isEmpty() || !AllAsciiDigits(text)) {
        c.outcome = CounterTextCheck::NotNumber;
        c.message = countertexts::OnlyNumbers;
        return c;
    }
    // At most 10 digits reach here from the box; a longer text is above the maximum too.
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    // Text too long for an unsigned 64-bit value fails the conversion and is treated like any
    // value above kCounterMax: the value and the corrected text become the maximum.
    if (!ok || value > kCounterMax) {
        c.outcome = CounterTextCheck::TooLarge;
        c.value = kCounterMax;
        c.correctedText = QString::number(kCounterMax);
        c.message = countertexts::Maximum;
        return c;
    }
    c.value = quint32(value);
    c.correctedText = text;
    return c;
}

CounterAnswer EvaluateCounterAnswer(const QByteArray& received) {
    if (received.isEmpty())
        return CounterAnswer::NoAnswer;
    // Only a reply of exactly this one byte is accepted; the same byte followed by more counts as
    // incorrect.
    if (received.size() == 1 && quint8(received[0]) == 0x06)
        return CounterAnswer::Accepted;
    return CounterAnswer::Incorrect;
}

QString CounterAnswerText(CounterAnswer answer) {
    switch (answer) {
    case CounterAnswer::Accepted:
        return countertexts::Updated;
    case CounterAnswer::NoAnswer:
        return countertexts::NoAnswer;
    case CounterAnswer::Incorrect:
        break;
    }
    return countertexts::Incorrect;
}

} // namespace knet7
