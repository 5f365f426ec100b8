#pragma once
// Frequency entry and the synthesiser words: grid snapping, the text of a frequency
// box, the check run when a box loses the focus, F5/F6 stepping, and the conversion
// between MHz and the 24-bit words the radio modem stores per channel.

#include "radio/channelplan.h"

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

namespace knet7 {

// Message texts of the frequency check, in English (the window shows them translated,
// context "Fields").
inline constexpr const char* kFrequencyInputError =
    QT_TRANSLATE_NOOP("Fields", "Frequency Input Error");
inline constexpr const char* kOnlyNumbersAllowed =
    QT_TRANSLATE_NOOP("Fields", "Only numbers are allowed");
inline constexpr const char* kMaximumFrequencyIs =
    QT_TRANSLATE_NOOP("Fields", "For this sub-band the maximum allowed frequency is %1");
inline constexpr const char* kMinimumFrequencyIs =
    QT_TRANSLATE_NOOP("Fields", "For this sub-band the minimum allowed frequency is %1");

// hz rounded to a multiple of step; a remainder of exactly half a step is left as it
// is. Negative values round towards zero. A step of 0 or less returns hz; a result
// that would leave the 32-bit range takes the grid point on the other side.
qint32 SnapToGrid(qint32 hz, qint32 step);

// The text a frequency box shows for `text`: its leading number in Hz (clamped to
// 32 bits), snapped to the grid, written in MHz with five decimals ("865" ->
// "865.00000", "869.41" at 6250 Hz -> "869.41250"); a result of nine or more
// characters keeps all its decimals ("869.403125").
QString FormatFrequencyText(const QString& text, qint32 gridStepHz);

// Synthesiser word of a frequency: f[MHz] x 8192 rounded, halves to even, kept within
// 0..0xFFFFFF. 869.5 MHz -> 0x6CB000.
quint32 FrequencyToWord(double fMHz);
// The same word as uppercase hexadecimal without leading zeros ("6CB000").
QString FrequencyToRegister(double fMHz);
// MHz of a synthesiser word: w x 32 000 000 / 2^18 Hz.
double RegisterToFrequency(qint32 w);
// Hexadecimal text, either case, to a number; other characters are skipped but keep
// their place value. Clamped to 32 bits.
qint32 HexToLong(const QString& text);

// Writes the RX and TX words of channel i (0..2) from plan.RxFreqMHz[i] and
// plan.TxFreqMHz[i]: RX at bytes 3i..3i+2, TX at 9+3i..11+3i, most significant first.
// Other channels are ignored.
void PackChannelFrequencies(int i, const ChannelPlan& plan, ChannelRegisterBytes& registers);
// Sets plan.RxFreqMHz[i] and plan.TxFreqMHz[i] from the words of channel i (0..2).
void UnpackChannelFrequencies(int i, const ChannelRegisterBytes& registers, ChannelPlan& plan);

struct FrequencyCheck {
    QString Text;  // the text the box keeps: the input, or the limit that replaces it
    QString Error; // "" when the text passed
    bool operator==(const FrequencyCheck&) const = default;
};

// The check of a frequency box that loses the focus. Characters: the fourth must be
// ".", every other one a digit; otherwise the text becomes the lower limit. Range: a
// value more than 0.0001 MHz above the upper or below the lower limit becomes that
// limit. The error text names the failure.
FrequencyCheck CheckFrequencyText(const QString& text, const ChannelPlan& plan);

// F5: one spacing down from valueMHz; below the lowest channel it wraps to the highest.
double StepFrequencyDown(double valueMHz, const ChannelPlan& plan);
// F6: one spacing up; above the highest channel it wraps to the lowest.
double StepFrequencyUp(double valueMHz, const ChannelPlan& plan);
// The box text after F5 (up = false) or F6 (up = true) on a box showing `text`.
QString StepFrequencyText(const QString& text, bool up, const ChannelPlan& plan);

} // namespace knet7
