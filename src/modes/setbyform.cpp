/*
 * Explains, for one field whose value on the form differs from the loaded configuration, which
 * rule of the form produced the shown value, so that the exit question can list it apart from the
 * user's edits. Every rule reads the mode and role of the shown configuration. The rules are tried
 * in a fixed order and the first match gives the translated reason. An empty string means no rule
 * applies. The `in` helper tests a field name against a list of names, and `slaveEmptied` holds
 * the per-mode lists of fields a Slave leaves empty.
 */
#include "modes/setbyform.h"

#include "model/paramblock.h"

#include <QCoreApplication>
#include <QStringList>

namespace knet7 {

namespace {

// Compares the field with each name as Latin-1 text in turn; an empty list gives false.
bool in(const QString& field, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        if (field == QLatin1String(n))
            return true;
    }
    return false;
}

// The fields a Slave of the mode shows empty (its master-only fields).
bool slaveEmptied(const QString& field, const ConfigModel& m) {
    if (isMode(m.OperatingMode, Mode::Mirror))
        return in(field, {"CycleTime", "BootTime"});
    if (isMode(m.OperatingMode, Mode::LowEnergy))
        return in(field, {"CycleTime", "BootTime", "NumUnits", "EtxtNodeAddr", "StartAddr",
                          "Quantity", "ModTimeout"});
    return false;
}

} // namespace

// Order matters because the first matching rule wins. For example, PowerSaveOn in Mirror mode with
// both power-save times 0 gets "no power save in this mode", not the reactivation-time reason.
QString SetByFormReason(const QString& field, const ConfigModel& loaded, const ConfigModel& shown) {
    // The mode comes from `shown`, not `loaded`: the rules describe what the form does after the
    // mode on it was chosen.
    const quint8 mode = shown.OperatingMode;
    const bool mirror = isMode(mode, Mode::Mirror);
    const bool lowEnergy = isMode(mode, Mode::LowEnergy);
    const bool modbus = isMode(mode, Mode::ModbusStandard);
    const bool radiomodem = isMode(mode, Mode::Radiomodem);

    if (field == QLatin1String("Counter"))
        return QCoreApplication::translate(
            "SetByForm", "the counter is the unit's own and is never written back");
    // Set by the form only when the shown value equals the loaded value masked with 0x17. For
    // example, loaded 0x3F gives 0x3F & 0x17 = 0x17, so a shown 0x17 matches and any other shown
    // value counts as an edit.
    if (field == QLatin1String("ChannelFlags") &&
        shown.ChannelFlags == (loaded.ChannelFlags & 0x17))
        return QCoreApplication::translate("SetByForm", "only the channel and link bits are kept");
    // The repetitions towards the Slaves of a Low Energy Master have a box of their own.
    const bool ownRepetitionBox = lowEnergy && shown.IsMaster;
    // With acknowledge off, only a zero repetition count and an unticked NAK option are put down
    // to the form; other values are edits.
    if (!shown.AckEnabled &&
        ((field == QLatin1String("Repetitions") && !ownRepetitionBox && shown.Repetitions == 0) ||
         (field == QLatin1String("NakToDte") && !shown.NakToDte)))
        return QCoreApplication::translate("SetByForm", "acknowledge is off");
    // The form forces this option false for a Master and true for a Slave, but only in Low Energy
    // and Modbus modes.
    if (field == QLatin1String("RxAddrForTx") && (lowEnergy || modbus) &&
        shown.RxAddrForTx == !shown.IsMaster)
        return shown.IsMaster
                   ? QCoreApplication::translate("SetByForm", "a Master of this mode never uses it")
                   : QCoreApplication::translate("SetByForm",
                                                 "a Slave of this mode always uses it");
    // Matches on the field name alone; the value shown for it is not checked.
    if (!shown.IsMaster && slaveEmptied(field, shown))
        return QCoreApplication::translate("SetByForm", "a Slave has no master fields");
    if (mirror && !shown.IsMaster && field == QLatin1String("AnalogOn") && !shown.AnalogOn)
        return QCoreApplication::translate("SetByForm", "a Slave has no 18 V output");
    // A Mirror Master with the 18 V output off is expected to show a boot time of 0.
    if (mirror && shown.IsMaster && !shown.AnalogOn && field == QLatin1String("BootTime") &&
        shown.BootTime == 0)
        return QCoreApplication::translate("SetByForm", "the 18 V output is off");
    if (lowEnergy && shown.IsMaster && shown.EtxtNodeAddr == 0 &&
        in(field, {"StartAddr", "Quantity"}))
        return QCoreApplication::translate("SetByForm", "no external node");
    if ((mirror || lowEnergy) && in(field, {"PowerSaveOff", "PowerSaveOn"}))
        return QCoreApplication::translate("SetByForm", "no power save in this mode");
    if (field == QLatin1String("PowerSaveOn") && shown.PowerSaveOff == 0 && shown.PowerSaveOn == 0)
        return QCoreApplication::translate("SetByForm", "no reactivation time without an off time");
    if (field == QLatin1String("FlowControl") && shown.Rs485 && !shown.FlowControl)
        return QCoreApplication::translate("SetByForm", "RS-485 has no flow control");
    if (field == QLatin1String("Rs485") && shown.Rs485)
        return QCoreApplication::translate("SetByForm", "the model chosen has RS-485 only");
    if (field == QLatin1String("TimeDtx") && shown.FlowControl && shown.TimeDtx == 0)
        return QCoreApplication::translate("SetByForm", "flow control is on: no DTE timeout");
    // Only in Radiomodem mode, for a target address of 1 together with either address option.
    if (radiomodem && field == QLatin1String("TargetAddress") && shown.TargetAddress == 1 &&
        (shown.RxAddrForTx || shown.AddrFromDte))
        return QCoreApplication::translate("SetByForm", "the target is the last received address");
    return {};
}

} // namespace knet7
