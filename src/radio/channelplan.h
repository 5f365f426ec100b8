#pragma once
// The working values of the channel plan: spacing, frequency grid, the usable range of
// the selected band and the channel frequencies, with the rules that derive them from
// BandCode, SpacingCode and PowerLevel.

#include "radio/bands.h"

#include <QString>

#include <array>
#include <QtGlobal>

namespace knet7 {

// The 18 working bytes of the six synthesiser words (ConfigModel::ChannelRegisters).
using ChannelRegisterBytes = std::array<quint8, 18>;

struct ChannelPlan {
    // Start-up: 25 kHz, band 4 (869.4125 .. 869.6375 MHz).
    double ChannelSpacingMHz = kSpacings[1].ChannelSpacingMHz;
    double HalfSpacingMHz = kSpacings[1].HalfSpacingMHz;
    qint32 GridStepHz = kSpacings[1].GridStepHz;
    double BandLowerMHz = kBands[3].NominalLowerMHz + kSpacings[1].HalfSpacingMHz;
    double BandUpperMHz = kBands[3].NominalUpperMHz - kSpacings[1].HalfSpacingMHz;
    // RX and TX frequency of channels 1..3 at indices 0..2 (index 3 is unused).
    std::array<double, 4> RxFreqMHz{};
    std::array<double, 4> TxFreqMHz{};

    // Takes spacing, half spacing and grid step from the spacing code; a code outside
    // 0..2 changes nothing.
    void ApplySpacing(int spacingCode);

    // Applies the spacing, then sets the band limits half a spacing inside the edges of
    // band `band`. A band outside 1..7 changes nothing at all and returns false. The
    // caller keeps BandCode and the menu checks.
    bool SelectBand(int band, int spacingCode);

    bool operator==(const ChannelPlan&) const = default;
};

// Enabled state and selection of the three RF power options (index 0 low, 1 mid,
// 2 high).
struct PowerOptions {
    std::array<bool, 3> Enabled{true, true, true};
    int Selected = -1; // PowerLevel 0..2, or -1 when none is selected
    bool operator==(const PowerOptions&) const = default;
};

// The options as band `bandCode` leaves them, with the one named by `powerLevel`
// selected. The selected option stays selected even when the band disables it; any
// other power level selects none; an unknown band leaves all three enabled.
PowerOptions PowerOptionsFor(int bandCode, int powerLevel);

// The band and spacing in a line, as the window's foot shows them:
// "Band 4 · 869.400–869.650 MHz · 25 kHz" (the band's edges, not the channel range).
// A code outside the tables is named as such ("Band 9 (unknown)", "spacing 5 (unknown)").
QString BandSpacingText(int bandCode, int spacingCode);

} // namespace knet7
