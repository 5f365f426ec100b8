#include "radio/channels.h"

#include "model/textnumbers.h"
#include "radio/frequency.h"

namespace knet7 {

namespace {

// Box values carry the rounding of their decimal text, so two channels exactly two
// spacings apart may miss the distance by a few 1e-13 MHz; 0.1 Hz of slack keeps them
// apart without admitting anything a grid step closer.
constexpr double kDistanceSlackMHz = 1e-7;

bool FarEnough(double a, double b, double d) {
    return b >= a + d - kDistanceSlackMHz || b <= a - d + kDistanceSlackMHz;
}

} // namespace

ChannelDefault DefaultChannelFrequency(int i, const ChannelPlan& plan) {
    const double f = plan.BandLowerMHz + 2 * i * plan.ChannelSpacingMHz;
    const QString text = FormatFrequencyText(ShortestDecimal(f), plan.GridStepHz);
    return {text, LeadingNumber(text)};
}

std::array<SeparationColour, 3> EvaluateChannelSeparation(const std::array<double, 3>& rxMHz,
                                                          bool channel2Enabled,
                                                          bool channel3Enabled,
                                                          double channelSpacingMHz) {
    using enum SeparationColour;
    std::array<SeparationColour, 3> colours{Unchanged, Unchanged, Unchanged};
    if (!channel2Enabled)
        return colours;
    const double d = 2 * channelSpacingMHz;
    const bool apart12 = FarEnough(rxMHz[0], rxMHz[1], d);
    if (!channel3Enabled) {
        colours[0] = colours[1] = apart12 ? Green : Red;
        return colours;
    }
    colours = {Green, Green, Green};
    if (!apart12)
        colours[0] = colours[1] = Red;
    if (!FarEnough(rxMHz[0], rxMHz[2], d))
        colours[0] = colours[2] = Red;
    if (!FarEnough(rxMHz[1], rxMHz[2], d))
        colours[1] = colours[2] = Red;
    return colours;
}

} // namespace knet7
