#pragma once
// Channel rules that need no window: the default frequency of a channel and the check
// that the enabled channels lie at least two spacings apart.

#include "radio/channelplan.h"

#include <array>
#include <QString>

namespace knet7 {

struct ChannelDefault {
    QString Text; // what the channel's RX and TX boxes show
    double MHz;   // the value of that text, for RxFreqMHz and TxFreqMHz
};

// Channel i (0..2) sits 2 x i spacings above the band's lowest channel.
// Band 4 at 12.5 kHz: 869.40625, 869.43125, 869.45625.
ChannelDefault DefaultChannelFrequency(int i, const ChannelPlan& plan);

// Background of both frequency boxes of a channel after the separation check.
enum class SeparationColour { Unchanged, Green, Red };

// Colours for channels 1..3 from the RX box values. With channel 2 off nothing
// changes; with channels 1 and 2 on, both are green when they lie two spacings or more
// apart and red otherwise; with all three on every channel starts green and each pair
// that is too close turns both its channels red.
std::array<SeparationColour, 3> EvaluateChannelSeparation(const std::array<double, 3>& rxMHz,
                                                          bool channel2Enabled,
                                                          bool channel3Enabled,
                                                          double channelSpacingMHz);

} // namespace knet7
