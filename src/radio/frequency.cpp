/*
 * Converts between frequency box text, grid-snapped Hz and the 24-bit synthesiser words of the
 * channel registers. FormatFrequencyText snaps box text through SnapToGrid. The pack and unpack
 * functions move a channel's RX and TX words between the plan and the 18 bytes. The check and the
 * F5/F6 steps read the limits and spacing that ChannelPlan::SelectBand last set.
 */
#include "radio/frequency.h"

#include "model/textnumbers.h"

#include <cmath>
#include <limits>

namespace knet7 {

namespace {

constexpr quint32 kMaxWord = 0xFFFFFF;
constexpr double kRangeToleranceMHz = 0.0001;

void PutWord(ChannelRegisterBytes& registers, int at, quint32 word) {
    registers[at] = quint8(word >> 16);
    registers[at + 1] = quint8(word >> 8);
    registers[at + 2] = quint8(word);
}

qint32 GetWord(const ChannelRegisterBytes& registers, int at) {
    return qint32(registers[at]) << 16 | qint32(registers[at + 1]) << 8 | registers[at + 2];
}

} // namespace

qint32 SnapToGrid(qint32 hz, qint32 step) {
    if (step <= 0)
        return hz;
    const qint32 r = hz % step; // carries the sign of hz
    if (r == 0)
        return hz;
    const double half = step / 2.0;
    // A negative remainder is always below half a step, so negative values move towards zero. At
    // 6250 Hz, 869403100 leaves 3100, which is below 3125, and becomes 869400000; 869403125 leaves
    // exactly 3125 and stays as it is.
    if (half > r)
        return hz - r;
    if (half < r) {
        const qint64 up = qint64(hz) + (step - r);
        // The step up is summed in 64 bits so it cannot overflow; past the 32-bit maximum the grid
        // point below is taken instead.
        return up <= std::numeric_limits<qint32>::max() ? qint32(up) : hz - r;
    }
    return hz; // an exact midpoint stays off the grid
}

QString FormatFrequencyText(const QString& text, qint32 gridStepHz) {
    const qint32 hz = SnapToGrid(RoundToInt32(LeadingNumber(text) * 1000000.0), gridStepHz);
    QString shown = ShortestDecimal(hz / 1000000.0);
    // "869.41" at 6250 Hz is 3750 above 869406250, so it rounds up to 869412500 and shows as
    // "869.4125", eight characters, which are padded to "869.41250".
    if (shown.size() < 9) {
        // Three integer digits and five decimals; a whole number gets its point first.
        if (!shown.contains(u'.'))
            shown += u'.';
        while (shown.size() < 9)
            shown += u'0';
    }
    return shown;
}

quint32 FrequencyToWord(double fMHz) {
    const qint64 w = RoundToInt64(fMHz * 1000000.0 * 4.0 * 65536.0 / 32000000.0);
    return quint32(qBound<qint64>(0, w, kMaxWord));
}

QString FrequencyToRegister(double fMHz) {
    return QString::number(FrequencyToWord(fMHz), 16).toUpper();
}

// The inverse of FrequencyToWord: one word step is 1/8192 MHz, about 122 Hz, so a grid frequency
// that is not a whole number of steps reads back up to half a step off.
double RegisterToFrequency(qint32 w) {
    return (w * 32000000.0 / 262144.0) / 1000000.0;
}

qint32 HexToLong(const QString& text) {
    const qsizetype n = text.size();
    double sum = 0.0;
    for (qsizetype pos = 1; pos <= n; ++pos) {
        // Each character weighs 16 to the power of the number of characters after it, so in "0x1A"
        // the x counts as a zero digit and the value is 26.
        const char16_t c = text[pos - 1].toUpper().unicode();
        int digit = 0;
        if (c >= u'A' && c <= u'F')
            digit = c - 55;
        else if (c >= u'0' && c <= u'9')
            digit = c - 48;
        if (digit != 0) // a zero adds nothing (and 0 x inf would not be a number)
            sum += digit * std::pow(16.0, double(n - pos));
    }
    return RoundToInt32(sum);
}

void PackChannelFrequencies(int i, const ChannelPlan& plan, ChannelRegisterBytes& registers) {
    if (i < 0 || i > 2)
        return;
    PutWord(registers, 3 * i, FrequencyToWord(plan.RxFreqMHz[i]));
    PutWord(registers, 9 + 3 * i, FrequencyToWord(plan.TxFreqMHz[i]));
}

void UnpackChannelFrequencies(int i, const ChannelRegisterBytes& registers, ChannelPlan& plan) {
    if (i < 0 || i > 2)
        return;
    plan.RxFreqMHz[i] = RegisterToFrequency(GetWord(registers, 3 * i));
    plan.TxFreqMHz[i] = RegisterToFrequency(GetWord(registers, 9 + 3 * i));
}

FrequencyCheck CheckFrequencyText(const QString& text, const ChannelPlan& plan) {
    const QString lower = ShortestDecimal(plan.BandLowerMHz);
    for (qsizetype p = 0; p < text.size(); ++p) {
        const QChar c = text[p];
        if (p == 3) {
            if (c != u'.')
                return {lower, QCoreApplication::translate("Fields", kFrequencyInputError)};
        } else if (c < u'0' || c > u'9') {
            return {lower, QCoreApplication::translate("Fields", kOnlyNumbersAllowed)};
        }
    }
    const double v = LeadingNumber(text);
    if (v > plan.BandUpperMHz + kRangeToleranceMHz) {
        const QString upper = ShortestDecimal(plan.BandUpperMHz);
        return {upper, QCoreApplication::translate("Fields", kMaximumFrequencyIs).arg(upper)};
    }
    if (v < plan.BandLowerMHz - kRangeToleranceMHz)
        return {lower, QCoreApplication::translate("Fields", kMinimumFrequencyIs).arg(lower)};
    return {text, QString()};
}

double StepFrequencyDown(double valueMHz, const ChannelPlan& plan) {
    const double f = valueMHz - plan.ChannelSpacingMHz;
    // The wrap waits until the result is more than half a spacing below the lowest channel. In
    // band 4 at 25 kHz, 869.4125 down gives 869.3875, which is under 869.4, so it becomes
    // 869.6375.
    return f < plan.BandLowerMHz - plan.ChannelSpacingMHz / 2 ? plan.BandUpperMHz : f;
}

double StepFrequencyUp(double valueMHz, const ChannelPlan& plan) {
    const double f = valueMHz + plan.ChannelSpacingMHz;
    return f > plan.BandUpperMHz + plan.ChannelSpacingMHz / 2 ? plan.BandLowerMHz : f;
}

QString StepFrequencyText(const QString& text, bool up, const ChannelPlan& plan) {
    const double v = LeadingNumber(text);
    const double f = up ? StepFrequencyUp(v, plan) : StepFrequencyDown(v, plan);
    return FormatFrequencyText(ShortestDecimal(f), plan.GridStepHz);
}

} // namespace knet7
