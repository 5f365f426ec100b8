/*
 * Decodes file-name bytes into a QString, copying each well-formed UTF-8 character and turning
 * every other byte into the lone surrogate 0xDC00 plus that byte; encoding reverses this. A byte
 * below 0x80 is always a one-byte character, so escapes only hold 0x80 to 0xFF.
 */
#include "files/nativepath.h"

namespace knet7 {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// The length of the UTF-8 character starting at `at`, or 0 when the bytes there are no
// well-formed character (overlong forms, surrogates and values past U+10FFFF included).
int utf8Length(QByteArrayView bytes, qsizetype at) {
    const auto byte = [&](qsizetype i) { return quint8(bytes[i]); };
    const quint8 lead = byte(at);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    // A character cut off by the end of the bytes is not well-formed: its lead and then each
    // continuation byte are escaped one by one.
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        const quint8 b = byte(at + i);
        if ((b & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (b & 0x3F);
    }
    // Two-byte overlongs are already refused through leads C0 and C1; E0 80 80, for example, gives
    // 0, below 0x800, and is refused.
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (overlong || surrogate || value > 0x10FFFF)
        return 0;
    return length;
}

} // namespace

QString DecodeNativePath(QByteArrayView bytes) {
    QString path;
    path.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        const int length = utf8Length(bytes, at);
        if (length == 0) {
            path += QChar(char16_t(kEscapeBase | quint8(bytes[at])));
            ++at;
            continue;
        }
        path += QString::fromUtf8(bytes.sliced(at, length));
        at += length;
    }
    return path;
}

QByteArray EncodeNativePath(const QString& path) {
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype run = 0; // start of the characters not yet encoded
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t u = path[i].unicode();
        // A low surrogate right after a high one is half of a real character beyond the BMP and
        // goes out as UTF-8, not as a byte.
        const bool escapedByte = u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF &&
                                 (i == 0 || !QChar::isHighSurrogate(path[i - 1].unicode()));
        if (!escapedByte)
            continue;
        // The characters since the last escape are encoded in one go before the escaped byte is
        // written raw.
        bytes += QStringView(path).sliced(run, i - run).toUtf8();
        bytes += char(u & 0xFF);
        run = i + 1;
    }
    bytes += QStringView(path).sliced(run).toUtf8();
    return bytes;
}

} // namespace knet7
