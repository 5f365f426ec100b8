/*
 * Decides when the 16-byte AES key counts as set, turns the key into the dialog's text and back,
 * and maps a tick of the enable box or a stored key to what the form shows. AesKeySet (no byte is
 * 0) is the test behind both AesEnableTicked and AesKeyStored. AesKeyText stops at the first 0
 * byte, and AesKeyFromText refuses code 0 and codes above 255, so a key typed in and confirmed is
 * one AesKeySet accepts.
 */
#include "tools/aeskey.h"

#include <algorithm>

namespace knet7 {

bool AesKeySet(const AesKeyBytes& key) {
    return std::none_of(key.begin(), key.end(), [](quint8 b) { return b == 0; });
}

QString AesKeyText(const AesKeyBytes& key) {
    QString text;
    for (quint8 b : key) {
        // Bytes after a 0 are not shown: {65, 66, 0, 67, ...} gives "AB".
        if (b == 0)
            break;
        text.append(QChar(b));
    }
    return text;
}

AesKeyEntry AesKeyFromText(const QString& text) {
    AesKeyEntry entry;
    // Longer text passes this check, and only its first 16 characters are read.
    if (text.size() < kAesKeyLength) {
        entry.message = aestexts::TooShort;
        return entry;
    }
    AesKeyBytes key{};
    for (int i = 0; i < kAesKeyLength; ++i) {
        const char16_t code = text.at(i).unicode();
        // A 0 would read back as the key's end in AesKeyText, and a code above 0xFF does not fit
        // in a byte.
        if (code == 0 || code > 0xFF) {
            entry.message = aestexts::NotOneByte;
            return entry;
        }
        key[std::size_t(i)] = quint8(code);
    }
    entry.key = key;
    return entry;
}

AesTickStep AesEnableTicked(const AesKeyBytes& key) {
    return AesKeySet(key) ? AesTickStep::KeepTick : AesTickStep::AskForKey;
}

bool AesTickAfterKeyDialog(quint8 aesEnableRequest) {
    return aesEnableRequest == kAesEnableRequested;
}

AesKeyStoredOutcome AesKeyStored(const AesKeyBytes& key, bool boxOffered) {
    if (!AesKeySet(key))
        return {}; // the dialog takes whole keys only; nothing to tick or say
    if (!boxOffered)
        return {false, {aestexts::KeyStoredAesNotOffered, MessageTone::Information}};
    return {true, {aestexts::KeyStoredAesOn, MessageTone::Success}};
}

} // namespace knet7
