#pragma once
// What the service panel shows, without widgets: the values of the LBT threshold and the
// power levels, the diagnostic's value labels and check boxes with their colours, and the
// state of the buttons the operations enable. The exchanges change it; the panel draws it.

#include <QString>

#include <array>

namespace knet7 {

// Background of a value: the control's own colour, white (reset), green (good, colour
// value 65280) or red (bad, colour value 255).
enum class Shade { Normal, White, Green, Red };

struct ValueLabel {
    QString text;
    Shade shade = Shade::White;
    bool operator==(const ValueLabel&) const = default;
};

struct CheckMark {
    bool ticked = false;
    Shade shade = Shade::Normal;
    bool operator==(const CheckMark&) const = default;
};

struct ServiceDisplay {
    static constexpr int kValueLabels = 12;

    // The diagnostic: Label5_0 .. Label5_11, CheckIn1..4, CheckOut1..2, CheckEeprom.
    std::array<ValueLabel, kValueLabels> Label5;
    std::array<CheckMark, 4> CheckIn;
    std::array<CheckMark, 2> CheckOut;
    CheckMark CheckEeprom;

    // The LBT threshold: RSSI before correction, offset (coloured), corrected.
    QString Label1;
    QString Label2;
    Shade Label2Shade = Shade::Normal;
    QString Label13;
    // The three stored power levels.
    QString PowerValues;

    bool FrCoverShown = true;
    bool RadioIOTestEnabled = false;
    Shade RadioIOTestShade = Shade::Normal;
    bool StartAutoDiagEnabled = false;

    // The diagnostic explains itself: while the test board is asked for configuration
    // mode, the time left of that wait (shown while WaitTotalMs is above 0); after a
    // stop, the line that says what the keys do (empty otherwise).
    int WaitRemainingMs = 0;
    int WaitTotalMs = 0;
    QString DiagKeys;

    // All twelve value labels emptied on white, the seven check boxes cleared.
    void resetDiagnostic() {
        Label5.fill(ValueLabel{});
        CheckIn.fill(CheckMark{});
        CheckOut.fill(CheckMark{});
        CheckEeprom = CheckMark{};
    }
    // The LBT values emptied, the offset back to its own colour.
    void clearLbt() {
        Label1.clear();
        Label2.clear();
        Label13.clear();
        Label2Shade = Shade::Normal;
    }

    bool operator==(const ServiceDisplay&) const = default;
};

} // namespace knet7
