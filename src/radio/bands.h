#pragma once
// The seven bands of ERC Recommendation 70-03 the radio modem works in and the three
// channel spacings, as the "&Band selector" and "&Canalization" menus offer them.

#include <array>
#include <QtGlobal>

namespace knet7 {

// Menu item of the band selector that only carries a caption.
inline constexpr const char* kBandTitleItem = "titolo";
inline constexpr const char* kBandTitleCaption = "Bands specification by ERC RECOMMENDATION 70-03";

struct BandInfo {
    quint8 BandCode;                  // 1..7
    const char* MenuItem;             // objectName of the check item in menu `bansel`
    const char* Caption;              // menu caption
    double NominalLowerMHz;           // band edges; the first and last channel centre lie
    double NominalUpperMHz;           //   half a spacing inside them
    quint8 PowerLevel;                // RF power the band's menu choice sets (0 low, 1 mid, 2 high)
    std::array<bool, 3> PowerEnabled; // low, mid, high option left enabled in this band
};

inline constexpr std::array<BandInfo, 7> kBands{{
    {1,
     "banda_uno",
     "863.000 - 870.000 MHz - P 25mW - Non specific use - D.C. <= 0.1% or LBT + AFA",
     863.0,
     870.0,
     1,
     {true, true, false}},
    {2,
     "banda_due",
     "868.000 - 868.600 MHz - P 25mW - Non specific use - D.C. <= 1% or LBT + AFA",
     868.0,
     868.6,
     1,
     {true, true, false}},
    {3,
     "banda_tre",
     "868.700 - 869.200 MHz - P 25mW - Non specific use - D.C. <= 0.1% or LBT + AFA",
     868.7,
     869.2,
     1,
     {true, true, false}},
    {4,
     "banda_quattro",
     "869.400 - 869.650 MHz - P 500mW - Non specific use - D.C. <= 10% or LBT + AFA",
     869.4,
     869.65,
     2,
     {true, true, true}},
    {5,
     "banda_cinque",
     "869.700 - 870.000 MHz - P 5mW - Non specific use - No requirement",
     869.7,
     870.0,
     0,
     {true, false, false}},
    {6,
     "banda_sei",
     "870.000 - 876.000 MHz - P 25mW - Non specific use - D.C. <= 1% or LBT + AFA",
     870.0,
     876.0,
     1,
     {true, true, false}},
    {7,
     "banda_sette",
     "870.000 - 875.800 MHz - P 25mW - Non specific use - D.C. <= 1% or LBT + AFA",
     870.0,
     875.8,
     1,
     {true, true, false}},
}};

// The band with this code, or nullptr outside 1..7.
constexpr const BandInfo* FindBand(int bandCode) {
    return bandCode >= 1 && bandCode <= int(kBands.size()) ? &kBands[bandCode - 1] : nullptr;
}

struct SpacingInfo {
    quint8 SpacingCode;   // 0..2
    const char* MenuItem; // objectName of the check item in menu `canalization`
    const char* Caption;  // menu caption
    double ChannelSpacingMHz;
    double HalfSpacingMHz;
    qint32 GridStepHz; // frequencies snap to multiples of half the spacing
};

inline constexpr std::array<SpacingInfo, 3> kSpacings{{
    {0, "khz12_5", "12.5 KHz (4800 bps)", 0.0125, 0.00625, 6250},
    {1, "khz25", "25 KHz    (9600 bps)", 0.025, 0.0125, 12500},
    {2, "khz50", "50 KHz    (19200 bps)", 0.05, 0.025, 25000},
}};

// The spacing with this code, or nullptr outside 0..2.
constexpr const SpacingInfo* FindSpacing(int spacingCode) {
    return spacingCode >= 0 && spacingCode < int(kSpacings.size()) ? &kSpacings[spacingCode]
                                                                   : nullptr;
}

} // namespace knet7
