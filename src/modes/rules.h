#pragma once
// Rules between fields, run after a field's check, by option clicks and by the form
// refresh: the shortest update cycles of the Mirror and Low Energy masters, the
// power-save times of the Modbus standard mode, and the safety-timer options.
// Values are the NumericValue of the fields' texts.

#include <optional>
#include <QString>
#include <QtGlobal>

namespace knet7 {

// The cycle-unit options of the Mirror and Low Energy frames; the numbers are
// ConfigModel::CycleTimeUnit.
enum class CycleUnit : quint8 { Seconds = 0, Minutes = 1, Hours = 2 };

// --- Mirror master --------------------------------------------------------------------

struct MirrorCycleInputs {
    bool SecondsSelected = false; // P1_OptSec1
    bool SlaveSelected = false;   // P1_Slave1
    int CheckedChannels = 0;      // P2_Ch items 0..2 ticked
    bool AnalogOn = false;        // P1mir_AnalogOn
    qint64 BootTime = 0;          // P1mir_BootTime, 100 ms steps
    qint64 Cycle = 0;             // P1_CyUpdate1, seconds
};

// The new text of P1_CyUpdate1, or none when it stays. Only for a master in seconds
// with at least one channel. The radio needs the sensor's start-up time plus 2 s (one
// channel) or 3 s (two or three) per cycle while the 18 V output is on: a shorter cycle
// becomes the whole seconds of boot/10 + margin. With the output off a cycle below 1
// becomes "1" on one channel, and below 3 becomes "2" on two or three channels.
std::optional<QString> EnforceMirrorCycle(const MirrorCycleInputs& in);

// --- Low Energy master ----------------------------------------------------------------

struct LowEnergyCycleChange {
    CycleUnit Unit; // the unit option to select
    QString Cycle;  // the text of P1_CyUpdate2
    bool operator==(const LowEnergyCycleChange&) const = default;
};

// A cycle long enough to poll every master: need = ModTimeout/10 x ItsAddr seconds
// (single precision). A cycle of at least `need` stays; otherwise need + 1 becomes the
// new cycle, in seconds (whole part of need + 2) while need + 1 is at most 255, else in
// minutes (whole part of (need + 1)/60 + 1). The text never exceeds 255.
// With no unit option selected pass Seconds. ModTimeout 20, ItsAddr 4, cycle 5 s: 10 s.
std::optional<LowEnergyCycleChange> EnforceLowEnergyCycle(qint64 modTimeout, qint64 itsAddr,
                                                          qint64 cycle, CycleUnit unit);

// --- Power save (P2_PwSavOff, P2_PwSava, P1ms_BootTime, P2_LBT) -----------------------

enum class LbtChange : quint8 { Unchanged, Enable, UncheckAndDisable };

struct PowerSaveOffEffect {
    bool PwSavaEnabled;                // P2_PwSava with Label2 and Label17
    std::optional<QString> PwSavaText; // "0" while the power save is off
    LbtChange Lbt;
    bool operator==(const PowerSaveOffEffect&) const = default;
};

// Whenever the text of P2_PwSavOff changes: with an off time of 0 the reactivation time
// is "0" and disabled, and LBT becomes available in modes 2 and 3; with an off time
// above 0 the reactivation time is enabled and LBT is unchecked and disabled.
PowerSaveOffEffect PowerSaveOffConsequences(qint64 offTime, int operatingMode);

struct PowerSaveInputs {
    int OperatingMode = 0;
    bool IsMaster = false;
    qint64 OffTime = 0;  // P2_PwSavOff
    qint64 OnTime = 0;   // P2_PwSava
    qint64 BootTime = 0; // P1ms_BootTime
};

// The new text of P2_PwSava, or none. All three act in Modbus standard mode only; a
// master with power save stays always on ("255"), a slave wakes at least 1 s after its
// node has booted (boot time + 10). Results are kept within 0..255.
// After the check of P2_PwSavOff. Slave, boot 20, off 5: "30".
std::optional<QString> PwSavaAfterOffTimeCheck(const PowerSaveInputs& in);
// After the check of P1ms_BootTime.
std::optional<QString> PwSavaAfterBootTimeCheck(const PowerSaveInputs& in);
// After the check of P2_PwSava itself.
std::optional<QString> PwSavaAfterOwnCheck(const PowerSaveInputs& in);

// --- Safety timer ---------------------------------------------------------------------

struct SafetyOptionsState {
    bool OptionsEnabled = false; // P2_SafeTimeMin, P2_SafeTimeHour, P2_SafeStateOff,
                                 // P2_SafeStateOn (frame P2Fr_SafeState)
    bool MinSelected = false;
    bool HourSelected = false;
    bool StateOffSelected = false;
    bool StateOnSelected = false;
    // Disable flag set: P2_SafeValue becomes "0" and is disabled with P2_SafeLabel and
    // P2Fr_SafeOptions. Otherwise none and those three keep their state.
    std::optional<QString> SafeValueText;
    bool DisableSafeValue = false;
    bool operator==(const SafetyOptionsState&) const = default;
};

// UpdateSafetyOptions: with a safety-timer value of 0 (or the disable flag) the four
// options are unselected and disabled; otherwise they are enabled and selected from
// SafeTimeInHours and SafeStateOn. After the check of P2_SafeValue the caller first
// takes SafeTimeInHours (P2_SafeTimeHour selected) and SafeStateOn (P2_SafeStateOn
// selected) from the options.
SafetyOptionsState UpdateSafetyOptions(const QString& safeValueText, bool safeTimeInHours,
                                       bool safeStateOn, bool disable);

} // namespace knet7
