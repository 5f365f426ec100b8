/*
 * Turns the codes of the band and spacing tables into a ChannelPlan's working values, the power
 * option states and the footer line. Every lookup goes through FindBand or FindSpacing, so a code
 * outside the tables either changes nothing, keeps a default or is named as unknown.
 */
#include "radio/channelplan.h"

#include <QCoreApplication>

namespace knet7 {

void ChannelPlan::ApplySpacing(int spacingCode) {
    const SpacingInfo* spacing = FindSpacing(spacingCode);
    if (!spacing)
        return;
    ChannelSpacingMHz = spacing->ChannelSpacingMHz;
    HalfSpacingMHz = spacing->HalfSpacingMHz;
    GridStepHz = spacing->GridStepHz;
}

// The band is checked before ApplySpacing, so a bad band leaves the whole plan untouched; a bad
// spacing code alone keeps the old spacing, and the limits use it. Band 4 at 25 kHz gives 869.4 +
// 0.0125 = 869.4125 up to 869.65 - 0.0125 = 869.6375.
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

QString BandSpacingText(int bandCode, int spacingCode) {
    const QString dot = QStringLiteral(" \u00B7 ");
    QString band;
    if (const BandInfo* info = FindBand(bandCode))
        band = QCoreApplication::translate("ChannelPlan", "Band %1%2%3\u2013%4 MHz")
                   .arg(bandCode)
                   .arg(dot)
                   .arg(info->NominalLowerMHz, 0, 'f', 3)
                   .arg(info->NominalUpperMHz, 0, 'f', 3);
    else
        band = QCoreApplication::translate("ChannelPlan", "Band %1 (unknown)").arg(bandCode);
    QString spacing;
    if (const SpacingInfo* info = FindSpacing(spacingCode))
        spacing = QString::number(info->ChannelSpacingMHz * 1000.0, 'g', 4) + QStringLiteral(" kHz");
    else
        spacing =
            QCoreApplication::translate("ChannelPlan", "spacing %1 (unknown)").arg(spacingCode);
    return band + dot + spacing;
}

} // namespace knet7
