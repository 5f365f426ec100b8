#include "radio/channelplan.h"

namespace knet7 {

void ChannelPlan::ApplySpacing(int spacingCode) {
    const SpacingInfo* spacing = FindSpacing(spacingCode);
    if (!spacing)
        return;
    ChannelSpacingMHz = spacing->ChannelSpacingMHz;
    HalfSpacingMHz = spacing->HalfSpacingMHz;
    GridStepHz = spacing->GridStepHz;
}

bool ChannelPlan::SelectBand(int band, int spacingCode) {
    const BandInfo* info = FindBand(band);
    if (!info)
        return false;
    ApplySpacing(spacingCode);
    BandLowerMHz = info->NominalLowerMHz + HalfSpacingMHz;
    BandUpperMHz = info->NominalUpperMHz - HalfSpacingMHz;
    return true;
}

PowerOptions PowerOptionsFor(int bandCode, int powerLevel) {
    PowerOptions options;
    if (powerLevel >= 0 && powerLevel <= 2)
        options.Selected = powerLevel;
    if (const BandInfo* band = FindBand(bandCode))
        options.Enabled = band->PowerEnabled;
    return options;
}

} // namespace knet7
