#pragma once
// Every value of a configuration a technician sets, under the name `knet7ctl show`
// gives it, in the units a technician thinks in (MHz, seconds, baud): how the value is
// read from and written into the configuration, whether the form offers it in the
// configuration's mode, role and options, and its check — the limits and the rules
// between fields that the form applies, taken from the form's own rule functions
// (modes/fields.h, modes/rules.h, modes/modetables.h, radio/). A profile, a unit list
// and the command line all set values through this one table.

#include "files/rmnfile.h"
#include "model/paramblock.h"
#include "model/routingtable.h"
#include "radio/channelplan.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace knet7 {

// One unit's configuration as a file holds it, decoded.
struct UnitConfig {
    int comPortNumber = 1; // n of COMn
    ConfigModel model;
    RoutingTable routingTable;
    bool operator==(const UnitConfig&) const = default;
};

UnitConfig UnitConfigFromRecord(const RmnRecord& record);
// Packs the model into the record's parameter block (the counter bytes as 0).
RmnRecord RecordFromUnitConfig(const UnitConfig& unit);

// What choosing operating mode `mode` in the form gives: the role Master (Slave in the
// Mirror mode), the mode's defaults, band 4, and the default frequencies of the three
// channels for band 4 at `spacingCode`. No routes, port 1.
UnitConfig ModeDefaults(int mode, int spacingCode = 1);

// The channel plan (limits, grid) of the configuration's band and spacing; the start-up
// plan when either code names nothing.
ChannelPlan PlanOf(const ConfigModel& model);

// The page of the form that shows a value.
enum class FormPage { Page1, Page2, RoutingTable };

struct UnitField {
    const char* Name;    // as knet7ctl show names the value
    const char* Comment; // what a profile writes beside it: unit and meaning
    bool IsList = false; // several values (Digipeaters)
    // The value as text ("869.50000", "2.0", "9600", "true", "3 4" for a list).
    std::function<QString(const UnitConfig&)> Text;
    // Puts a text into the configuration. Only the form of the text and the width of
    // the bytes are checked here (so any configuration's value can be carried back);
    // returns the reason a text is no value of the field, or "".
    std::function<QString(UnitConfig&, const QString&)> Set;
    // Whether the form lets the technician set the value in this configuration's mode,
    // role and options.
    std::function<bool(const UnitConfig&)> Used;
    // The form's check of the value in this configuration: its limits and the rules
    // between fields. "" when the form would keep the value as it is; otherwise the
    // form's message, or what the form would turn the value into.
    std::function<QString(const UnitConfig&)> Check;

    // Where the form shows the value: its page, its caption there (some captions depend
    // on the mode: "Sensor Stab.Time" in the Mirror mode names what the Modbus Standard
    // frame calls "Ext node boot Time"), and the value as the form shows it, in its unit
    // ("869.50000 MHz", "9600 baud", "2.0 s", "On", "Master"). A secret value (the AES
    // key) is never shown. Hidden: the port number, which names the computer's port and
    // not a setting of the unit.
    FormPage Page = FormPage::Page1;
    std::function<QString(const UnitConfig&)> Label = {};
    std::function<QString(const UnitConfig&)> Shown = {};
    bool Secret = false;
    bool Hidden = false;
};

// Every settable value, identity first (mode, role, band, spacing), in the order a
// profile lists them.
const QList<UnitField>& unitFields();
const UnitField* findUnitField(const QString& name);

// Rules of the whole configuration that tie values the form sets apart (the link of
// the channels, power save against listen before talk, the addressing options): each
// problem as "<field>: <reason>", "" when none. Checked after every field.
struct ConfigProblem {
    QString field;
    QString reason;
};
QList<ConfigProblem> CheckUnitRules(const UnitConfig& unit);

// Values the form decides itself, as it does on a refresh and the gathering that
// follows: channel 1 always on, the TX frequency of a linked channel follows its RX,
// the role forces RxAddrForTx in the Low Energy and Modbus standard modes (unless
// `keepRxAddrForTx`), the power-save reactivation time is 0 without an off time.
void SettleUnit(UnitConfig& unit, bool keepLinkedTx, bool keepRxAddrForTx);

// The text of every field, by name (for export and for showing what a unit holds).
QString FieldText(const UnitConfig& unit, const QString& name);

// A synthesiser word as the MHz text that gives the same word back: the frequency of
// the channel raster when the word is that of a raster frequency, else the exact value.
QString WordText(quint32 word, qint32 gridStepHz);

} // namespace knet7
