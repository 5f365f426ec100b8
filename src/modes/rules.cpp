/*
 * Implements the rules between fields as pure functions. Each takes field values already parsed
 * and returns the text a field should get, or nothing when the field may stay as it is. Two
 * helpers turn computed times into field text bounded to 0..255. The functions share no state, and
 * the caller decides which one runs after which field's check.
 */
#include "modes/rules.h"

#include "model/paramblock.h"
#include "model/textnumbers.h"

#include <algorithm>
#include <cmath>

namespace knet7 {

namespace {

constexpr double kFieldMax = 255.0;

// Whole part of a non-negative value as field text, kept within 0..255.
QString WholeFieldText(double value) {
    // A NaN or non-positive value becomes "0". Otherwise the value is capped at 255 and its
    // fraction dropped, so 7.9 gives "7" and 300 gives "255".
    if (!(value > 0.0)) // also NaN
        return QStringLiteral("0");
    return QString::number(qint64(std::floor(std::fmin(value, kFieldMax))));
}

// The reactivation time that wakes a slave 1 s after its node has booted.
QString BootTimePlusOneSecond(qint64 bootTime) {
    // Boot time counts 100 ms steps, so adding 10 adds one second. A boot of 250 gives 255 after
    // the clamp, and a negative boot gives 0.
    return QString::number(std::clamp<qint64>(std::min<qint64>(bootTime, 255) + 10, 0, 255));
}

} // namespace

std::optional<QString> EnforceMirrorCycle(const MirrorCycleInputs& in) {
    // The rule applies only to a master timed in seconds with at least one channel ticked; in
    // every other case the cycle is left alone.
    if (!in.SecondsSelected || in.SlaveSelected || in.CheckedChannels <= 0)
        return std::nullopt;
    const double cycle = double(in.Cycle);
    if (in.AnalogOn) {
        const double s = double(in.BootTime) / 10.0;
        const double margin = in.CheckedChannels == 1 ? 2.0 : 3.0;
        // Take boot 50 (5 s), one channel and cycle 6: 6 − 2 = 4 is below 5, so the cycle becomes
        // "7". A cycle of 7 stays.
        if (cycle - margin < s)
            return WholeFieldText(s + margin);
        return std::nullopt;
    }
    if (in.CheckedChannels == 1)
        return cycle < 1.0 ? std::optional<QString>(QStringLiteral("1")) : std::nullopt;
    // Two or three channels: compared with 3, written as 2 (the modem's own minimum).
    return cycle < 3.0 ? std::optional<QString>(QStringLiteral("2")) : std::nullopt;
}

std::optional<LowEnergyCycleChange> EnforceLowEnergyCycle(qint64 modTimeout, qint64 itsAddr,
                                                          qint64 cycle, CycleUnit unit) {
    float need = float(double(modTimeout) / 10.0 * double(itsAddr));
    // The cycle is converted to seconds before the comparison; 2 minutes, for example, become 120.
    double cycleSeconds = double(cycle);
    if (unit == CycleUnit::Minutes)
        cycleSeconds *= 60.0;
    else if (unit == CycleUnit::Hours)
        cycleSeconds *= 3600.0;
    if (cycleSeconds >= double(need))
        return std::nullopt;
    need = need + 1.0f;
    if (need <= 255.0f)
        return LowEnergyCycleChange{CycleUnit::Seconds, WholeFieldText(double(need + 1.0f))};
    // ModTimeout 100 and ItsAddr 30 give need 300, so a 2-minute cycle (120 s) is too short. need
    // + 1 = 301 exceeds 255, so the cycle becomes 6 minutes (301/60 + 1 ≈ 6.02).
    return LowEnergyCycleChange{CycleUnit::Minutes, WholeFieldText(double(need / 60.0f + 1.0f))};
}

PowerSaveOffEffect PowerSaveOffConsequences(qint64 offTime, int operatingMode) {
    if (offTime > 0)
        return {true, std::nullopt, LbtChange::UncheckAndDisable};
    const bool lbtAvailable =
        isMode(operatingMode, Mode::ModbusStandard) || isMode(operatingMode, Mode::Radiomodem);
    // With the off time at 0 or below, LBT is enabled only in Modbus standard and Radiomodem
    // modes; other modes leave its state as it is.
    return {false, QStringLiteral("0"), lbtAvailable ? LbtChange::Enable : LbtChange::Unchanged};
}

std::optional<QString> PwSavaAfterOffTimeCheck(const PowerSaveInputs& in) {
    if (!isMode(in.OperatingMode, Mode::ModbusStandard) || in.OffTime <= 0)
        return std::nullopt;
    // A master gets "255" whatever its boot time.
    if (in.IsMaster)
        return QStringLiteral("255");
    if (in.BootTime > 0)
        return BootTimePlusOneSecond(in.BootTime);
    return std::nullopt;
}

std::optional<QString> PwSavaAfterBootTimeCheck(const PowerSaveInputs& in) {
    // Unlike the off-time check, this one never changes anything for a master.
    if (!isMode(in.OperatingMode, Mode::ModbusStandard) || in.OffTime <= 0 || in.IsMaster ||
        in.BootTime <= 0)
        return std::nullopt;
    return BootTimePlusOneSecond(in.BootTime);
}

std::optional<QString> PwSavaAfterOwnCheck(const PowerSaveInputs& in) {
    if (!isMode(in.OperatingMode, Mode::ModbusStandard))
        return std::nullopt;
    if (in.IsMaster)
        return in.OnTime > 0 ? std::optional<QString>(QStringLiteral("255")) : std::nullopt;
    // This check ignores the off time. A slave is raised only when its boot time is nonzero and
    // its on time is below boot + 10: boot 40 with on 45 gives "50", while on 50 stays.
    if (in.BootTime != 0 && double(in.OnTime) < double(in.BootTime) + 10.0)
        return BootTimePlusOneSecond(in.BootTime);
    return std::nullopt;
}

SafetyOptionsState UpdateSafetyOptions(const QString& safeValueText, bool safeTimeInHours,
                                       bool safeStateOn, bool disable) {
    SafetyOptionsState state;
    if (disable) {
        state.SafeValueText = QStringLiteral("0");
        state.DisableSafeValue = true;
        return state; // a timer of 0: the options stay unselected and disabled
    }
    // A value of 0 or less returns the all-false state, with the options disabled and unselected.
    // SafeValueText stays empty, so P2_SafeValue keeps its text.
    if (NumericValue(safeValueText) <= 0)
        return state;
    state.OptionsEnabled = true;
    state.HourSelected = safeTimeInHours;
    state.MinSelected = !safeTimeInHours;
    state.StateOnSelected = safeStateOn;
    state.StateOffSelected = !safeStateOn;
    return state;
}

} // namespace knet7
