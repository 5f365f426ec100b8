#pragma once
// The AES-128 key of the configuration: when it counts as set, how the key dialog shows
// it and takes it from the text the technician typed, and what ticking the AES enable
// box does.

#include "shell/fixedtext.h"
#include "shell/messagetone.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace knet7 {

using AesKeyBytes = std::array<quint8, 16>;
inline constexpr int kAesKeyLength = 16;

// Set only when none of the 16 bytes is 0.
bool AesKeySet(const AesKeyBytes& key);

// The key as the dialog's text box shows it: one character per byte (byte value =
// character code), up to the first 0 byte.
QString AesKeyText(const AesKeyBytes& key);

struct AesKeyEntry {
    std::optional<AesKeyBytes> key; // set when the text is a whole key
    QString message;                // the error-line text otherwise
};
// 16 characters, each one byte (codes 1..255), give the key bytes 1..16.
AesKeyEntry AesKeyFromText(const QString& text);

// Ticking the AES enable box: with a set key the tick stays; otherwise the tick is taken
// away and the key dialog opens to complete the key.
enum class AesTickStep { KeepTick, AskForKey };
AesTickStep AesEnableTicked(const AesKeyBytes& key);
// The AES-enable request flag while the key dialog is open, and after its cancel.
inline constexpr quint8 kAesEnableRequested = 255;
inline constexpr quint8 kAesEnableCancelled = 0;
// After the key dialog that a tick opened: ticked again unless the dialog was cancelled.
bool AesTickAfterKeyDialog(quint8 aesEnableRequest);

// A key confirmed in the key dialog (P2_AES_Key): a whole key ticks "AES 128" where the
// form offers the box (`boxOffered`), and the error line says what happened.
struct AesKeyStoredOutcome {
    bool tick = false;
    TonedText message;
};
AesKeyStoredOutcome AesKeyStored(const AesKeyBytes& key, bool boxOffered);

namespace aestexts {
inline constexpr FixedText TooShort{
    "AesTexts", QT_TRANSLATE_NOOP("AesTexts", "The AES Key must be 16 characters long")};
inline constexpr FixedText NotOneByte{
    "AesTexts",
    QT_TRANSLATE_NOOP("AesTexts",
                      "The AES Key may hold only characters of one byte (codes 1 to 255)")};
inline constexpr FixedText KeyStoredAesOn{
    "AesTexts",
    QT_TRANSLATE_NOOP("AesTexts",
                      "AES key stored, AES 128 ticked: both reach the unit with the next Write")};
inline constexpr FixedText KeyStoredAesNotOffered{
    "AesTexts",
    QT_TRANSLATE_NOOP("AesTexts", "AES key stored; AES 128 cannot be ticked in this mode")};
} // namespace aestexts

} // namespace knet7
