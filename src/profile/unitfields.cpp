/*
 * Builds the table of named unit values that profiles read and write, plus the conversions,
 * defaults, cross-field rules and settling steps around it. makeFields gives each value a writer
 * to text, a parser that only rejects malformed text or values too wide for the member, a test of
 * whether the form offers it in the unit's mode and role, and a check that repeats the form's own
 * validation. formPlaces adds the page, caption and on-form display, and placedFields joins the
 * two by name. unitFields builds the joined table once and keeps it. CheckUnitRules reports
 * conflicts between values, and SettleUnit forces the values the form derives.
 */
#include "profile/unitfields.h"

#include "model/defaults.h"
#include "model/textnumbers.h"
#include "modes/fields.h"
#include "modes/modetables.h"
#include "modes/rules.h"
#include "radio/channels.h"
#include "radio/frequency.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>

#include <cmath>

namespace knet7 {

// Copies the port number and routing table as they are and unpacks the parameter block into the
// model; RecordFromUnitConfig does the reverse.
UnitConfig UnitConfigFromRecord(const RmnRecord& record) {
    UnitConfig unit;
    unit.comPortNumber = record.comPortNumber;
    UnpackParamBlock(record.paramBlock, unit.model);
    unit.routingTable = record.routingTable;
    return unit;
}

RmnRecord RecordFromUnitConfig(const UnitConfig& unit) {
    RmnRecord record;
    // Narrowed to a byte, so a port number above 255 wraps; the ComPortNumber check keeps profile
    // values within 1..16.
    record.comPortNumber = quint8(unit.comPortNumber);
    PackParamBlock(unit.model, record.paramBlock);
    record.routingTable = unit.routingTable;
    return record;
}

// Carries only the model's band and spacing code into the plan; the channel frequencies in the
// registers are not read here.
ChannelPlan PlanOf(const ConfigModel& model) {
    ChannelPlan plan;
    plan.SelectBand(model.BandCode, model.SpacingCode);
    return plan;
}

namespace {

// For each of the three channels, RX and TX are set to the plan's default frequency, and that
// channel's words are packed into the registers before the next channel is handled.
void SetDefaultChannels(ConfigModel& m) {
    ChannelPlan plan = PlanOf(m);
    for (int i = 0; i < 3; ++i) {
        const ChannelDefault d = DefaultChannelFrequency(i, plan);
        plan.RxFreqMHz[i] = plan.TxFreqMHz[i] = d.MHz;
        PackChannelFrequencies(i, plan, m.ChannelRegisters);
    }
}

} // namespace

// InitModel runs first, and spacing and mode are set before LoadDefaults so that it sees them. The
// channels are then derived from the band and spacing that result.
UnitConfig ModeDefaults(int mode, int spacingCode) {
    UnitConfig unit;
    ConfigModel& m = unit.model;
    InitModel(m);
    m.SpacingCode = quint8(spacingCode);
    m.OperatingMode = quint8(mode);
    m.IsMaster = true; // a mode choice makes the unit a Master; the Mirror defaults a Slave
    LoadDefaults(m);
    SetDefaultChannels(m);
    return unit;
}

namespace {

// --- Texts and values -----------------------------------------------------------------

// A step count as seconds: "2.0" (100 ms steps), "0.05" (10 ms steps).
QString stepsText(qint64 steps, double stepS) {
    // Two decimals when the step is below 0.1 s, else one: 255 steps of 0.1 give "25.5", 7 steps
    // of 0.01 give "0.07".
    return QString::number(double(steps) * stepS, 'f', stepS < 0.1 ? 2 : 1);
}

// The canonical boolean texts that are written; parseBool compares the lowercased input against
// them.
const QString kTrue = QStringLiteral("true");
const QString kFalse = QStringLiteral("false");

QString boolText(bool v) {
    return v ? kTrue : kFalse;
}

// Returns an empty string on success and a message otherwise. `value` changes only on success.
// Case and surrounding blanks are ignored, and yes/on and no/off are accepted as well.
QString parseBool(const QString& text, bool& value) {
    const QString t = text.trimmed().toLower();
    if (t == kTrue || t == QLatin1String("yes") || t == QLatin1String("on")) {
        value = true;
        return {};
    }
    if (t == kFalse || t == QLatin1String("no") || t == QLatin1String("off")) {
        value = false;
        return {};
    }
    return QStringLiteral("\"%1\" is not true or false").arg(text);
}

// A whole number of decimal digits within 0..max.
QString parseWhole(const QString& text, qint64 max, qint64& value) {
    // Signs, decimal points and blanks inside the text are refused. The 12-digit cap keeps
    // toLongLong within qint64 before the comparison with max: "300" with max 255 gives "300 does
    // not fit (0..255)".
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 12 || !AllAsciiDigits(t))
        return QStringLiteral("\"%1\" is not a whole number").arg(text);
    value = t.toLongLong();
    if (value > max)
        return QStringLiteral("%1 does not fit (0..%2)").arg(t).arg(max);
    return {};
}

// A decimal number of seconds in steps of `stepS` (0.1 s, 0.01 s), within 0..maxSteps.
QString parseSteps(const QString& text, double stepS, qint64 maxSteps, qint64& steps) {
    // Up to six integer digits and up to six decimals; no sign and no exponent.
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,6}(\\.[0-9]{1,6})?$"));
    const QString t = text.trimmed();
    if (!decimal.match(t).hasMatch())
        return QStringLiteral("\"%1\" is not a number of seconds").arg(text);
    // The seconds are divided into steps. "2.05" with 0.1 s steps gives 20.5, which rounds to 21
    // and is off by 0.5, so it is refused; "2.0" gives 20 up to binary rounding noise.
    const double v = t.toDouble() / stepS;
    const double whole = std::round(v);
    // The 1e-6 tolerance absorbs the floating error of the division, so exact decimal inputs are
    // not refused.
    if (std::fabs(v - whole) > 1e-6)
        return QStringLiteral("%1 s is not a whole number of %2 ms steps")
            .arg(t)
            .arg(qRound(stepS * 1000));
    // "30" in 0.1 s steps is 300 steps, above 255, and reads "30 s does not fit (at most 25.5 s)".
    if (whole > double(maxSteps))
        return QStringLiteral("%1 s does not fit (at most %2 s)")
            .arg(t)
            .arg(stepsText(maxSteps, stepS));
    steps = qint64(whole);
    return {};
}

// The form's check of a numeric field holding `value`: its message, or what it turns
// the value into. `stepS` names the unit of a field kept in steps.
QString formCheck(int fieldIndex, qint64 value, const FieldContext& context = {},
                  double stepS = 0) {
    // The value goes to ValidateField as decimal text. An error comes back as is, except the
    // maximum message of a step field, which is restated in seconds. A value the form accepts but
    // rewrites to another number is also reported.
    const QString text = QString::number(value);
    const FieldCheck c = ValidateField(fieldIndex, text, context);
    // Turns a step count given as text into seconds for messages, e.g. "3" with 0.1 s steps
    // becomes "0.3 s"; a field not in steps shows the plain number.
    auto shown = [&](const QString& steps) {
        return stepS > 0 ? stepsText(NumericValue(steps), stepS) + QStringLiteral(" s") : steps;
    };
    if (!c.Error.isEmpty()) {
        // Only the maximum message is converted; any other message keeps the step count the form
        // speaks in.
        if (stepS > 0 && c.Error == MaximumAllowedValueText(c.Text))
            return MaximumAllowedValueText(shown(c.Text));
        return c.Error;
    }
    // The form keeping a different number counts as a problem: with 0.1 s steps, 3 turned into 5
    // reads "the form turns 0.3 s into 0.5 s".
    if (NumericValue(c.Text) != value)
        return QStringLiteral("the form turns %1 into %2").arg(shown(text), shown(c.Text));
    return {};
}

// --- Channel words --------------------------------------------------------------------

quint32 wordAt(const ConfigModel& m, int at) {
    // A 24-bit word stored big-endian in three register bytes starting at `at`.
    return quint32(m.ChannelRegisters[at]) << 16 | quint32(m.ChannelRegisters[at + 1]) << 8 |
           m.ChannelRegisters[at + 2];
}

// The inverse of wordAt; bits above 24 are dropped.
void putWord(ConfigModel& m, int at, quint32 w) {
    m.ChannelRegisters[at] = quint8(w >> 16);
    m.ChannelRegisters[at + 1] = quint8(w >> 8);
    m.ChannelRegisters[at + 2] = quint8(w);
}

constexpr int rxAt(int channel) {
    return 3 * channel;
}
constexpr int txAt(int channel) {
    return 9 + 3 * channel;
}

// The frequency must be within 1e-3 Hz of a whole hertz and a multiple of the grid. With a 12500
// Hz grid, 433.0125 MHz is 433012500 Hz, which divides evenly. A grid of 0 or less never matches.
bool onRaster(double mhz, qint32 gridStepHz) {
    const qint64 hz = RoundToInt64(mhz * 1000000.0);
    return std::fabs(mhz * 1000000.0 - double(hz)) < 1e-3 && gridStepHz > 0 && hz % gridStepHz == 0;
}

// Channel index 0..2. Channels 2 and 3 count as enabled only through their flag bits, and never at
// spacing code 2.
bool channelEnabled(const ConfigModel& m, int channel) {
    if (channel == 0)
        return true; // the main channel cannot be disabled
    if (m.SpacingCode == 2)
        return false; // channels 2 and 3 are hidden at 50 kHz
    return m.ChannelFlags & (channel == 1 ? ChannelFlag::Channel2 : ChannelFlag::Channel3);
}

bool linked(const ConfigModel& m) {
    return m.ChannelFlags & ChannelFlag::Linked;
}

// At most four integer digits and fifteen decimals. The word is computed first, then the size test
// requires v × 8192 to fit 24 bits, the width putWord stores, which caps input near 2047.9998 MHz.
QString setFrequency(UnitConfig& u, int at, const QString& text) {
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,4}(\\.[0-9]{1,15})?$"));
    const QString t = text.trimmed();
    if (!decimal.match(t).hasMatch())
        return QStringLiteral("\"%1\" is not a frequency in MHz").arg(text);
    const double v = t.toDouble();
    const quint32 w = FrequencyToWord(v);
    if (v * 8192.0 > double(0xFFFFFF) + 0.5)
        return QStringLiteral("%1 MHz does not fit a synthesiser word").arg(t);
    // On the raster of the spacing, or exactly the frequency of a word (a value kept
    // from a unit): nothing else, so that no text is snapped without a word.
    const SpacingInfo* spacing = FindSpacing(u.model.SpacingCode);
    // An unknown spacing code gives grid 0. onRaster then fails, so only text that is exactly the
    // frequency of a word is accepted.
    const qint32 grid = spacing ? spacing->GridStepHz : 0;
    if (!onRaster(v, grid) && std::fabs(v - RegisterToFrequency(qint32(w))) > 1e-9)
        return QStringLiteral("%1 MHz is off the channel raster (steps of %2 kHz)")
            .arg(t, ShortestDecimal(grid / 1000.0));
    // The word is written only after every test passes; on any error the register bytes stay as
    // they were.
    putWord(u.model, at, w);
    return {};
}

// Rereads the stored word, writes it with the plan's grid, tests the raster, then runs the form's
// frequency check on that text. An exact-word value that setFrequency accepted off the raster is
// therefore still reported here.
QString checkFrequency(const UnitConfig& u, int at) {
    const ConfigModel& m = u.model;
    const ChannelPlan plan = PlanOf(m);
    const quint32 w = wordAt(m, at);
    const QString text = WordText(w, plan.GridStepHz);
    if (!onRaster(LeadingNumber(text), plan.GridStepHz))
        return QStringLiteral("%1 MHz is off the channel raster (steps of %2 kHz)")
            .arg(text, ShortestDecimal(plan.GridStepHz / 1000.0));
    const FrequencyCheck c = CheckFrequencyText(text, plan);
    return c.Error;
}

// --- Mode and role --------------------------------------------------------------------

bool isMaster(const UnitConfig& u) {
    return u.model.IsMaster;
}
int mode(const UnitConfig& u) {
    return u.model.OperatingMode;
}
bool inMode(const UnitConfig& u, Mode m) {
    return isMode(u.model.OperatingMode, m);
}

// The second-page rules depend on mode, role, Broadcasting and PowerSaveOff, so changing any of
// these can change which page 2 fields are used or forced.
SecondPageRules pageRules(const UnitConfig& u) {
    return SecondPageRulesFor(u.model.OperatingMode, u.model.IsMaster, u.model.Broadcasting,
                              u.model.PowerSaveOff);
}

// Whether the current mode frame enables the control: group A while the mode is
// current, group B for its Master.
bool frameOffers(const UnitConfig& u, const char* control) {
    // A mode code with no frame offers no page 1 control at all.
    const ModeFrame* frame = ModeFrameFor(mode(u));
    if (!frame)
        return false;
    for (const char* name : frame->GroupA)
        if (qstrcmp(name, control) == 0)
            return true;
    // Group B is searched only for a Master, so a Slave sees only group A controls.
    if (isMaster(u))
        for (const char* name : frame->GroupB)
            if (qstrcmp(name, control) == 0)
                return true;
    return false;
}

bool on(Enable e) {
    return e != Enable::Off; // a group the rules leave as it is stays usable
}

bool targetUsed(const UnitConfig& u) {
    // A target the rules make read-only is never used, whatever the addressing flags.
    if (pageRules(u).TargetReadOnly)
        return false;
    // The address comes from the DTE, or from the last frame received: the box shows 1
    // and is disabled.
    return !(inMode(u, Mode::Radiomodem) && (u.model.AddrFromDte || u.model.RxAddrForTx));
}

// Used by OwnAddress's check context and by Repetitions, which in this case is used even without
// acknowledge.
bool lowEnergyMaster(const UnitConfig& u) {
    return inMode(u, Mode::LowEnergy) && isMaster(u);
}

// The box that holds BootTime in this mode (0: none).
int bootTimeField(const UnitConfig& u) {
    // Mode 3 has no boot time box and gives 0; the BootTime field is not used in that mode.
    switch (mode(u)) {
    case 0:
        return FieldNo::P1mir_BootTime;
    case 1:
        return FieldNo::P1_BootTime;
    case 2:
        return FieldNo::P1ms_BootTime;
    }
    return 0;
}

MirrorCycleInputs mirrorInputs(const UnitConfig& u) {
    const ConfigModel& m = u.model;
    MirrorCycleInputs in;
    in.SecondsSelected = m.CycleTimeUnit == 0;
    in.SlaveSelected = !m.IsMaster;
    in.CheckedChannels = 1 + (channelEnabled(m, 1) ? 1 : 0) + (channelEnabled(m, 2) ? 1 : 0);
    in.AnalogOn = m.AnalogOn;
    in.BootTime = m.BootTime;
    in.Cycle = m.CycleTime;
    return in;
}

// In Mirror, the cycle is first checked as P1_CyUpdate1 with the seconds choice as context, then
// against the sensor and channel minimum. Every other mode uses P1_CyUpdate2 and then the minimum
// set by ModTimeout and OwnAddress. The first message found is returned.
QString cycleCheck(const UnitConfig& u) {
    const ConfigModel& m = u.model;
    if (inMode(u, Mode::Mirror)) {
        FieldContext ctx;
        ctx.MirrorSecondsSelected = m.CycleTimeUnit == 0;
        if (QString e = formCheck(FieldNo::P1_CyUpdate1, m.CycleTime, ctx); !e.isEmpty())
            return e;
        // A returned value means the form would raise the cycle. It is reported with the form's
        // number and never written to the model.
        if (const auto cycle = EnforceMirrorCycle(mirrorInputs(u)))
            return QStringLiteral("the cycle is too short for the sensor and the channels: the "
                                  "form makes it %1 seconds")
                .arg(*cycle);
        return {};
    }
    if (QString e = formCheck(FieldNo::P1_CyUpdate2, m.CycleTime); !e.isEmpty())
        return e;
    if (const auto change = EnforceLowEnergyCycle(m.ModTimeout, m.OwnAddress, m.CycleTime,
                                                  CycleUnit(m.CycleTimeUnit)))
        return QStringLiteral("the cycle is too short to poll every master (ModTimeout x "
                              "OwnAddress): the form makes it %1 %2")
            .arg(change->Cycle, change->Unit == CycleUnit::Seconds ? QStringLiteral("seconds")
                                                                   : QStringLiteral("minutes"));
    return {};
}

PowerSaveInputs powerSaveInputs(const UnitConfig& u) {
    PowerSaveInputs in;
    in.OperatingMode = mode(u);
    in.IsMaster = isMaster(u);
    in.OffTime = u.model.PowerSaveOff;
    in.OnTime = u.model.PowerSaveOn;
    // Only Modbus Standard passes its boot time to the power-save rules; every other mode passes
    // 0.
    in.BootTime = inMode(u, Mode::ModbusStandard) ? u.model.BootTime : 0;
    return in;
}

// Each array index is the code stored in the model: CycleTimeUnit 1 is "minutes", Parity 2 is
// "odd", PowerLevel 0 is "low".
const char* const kCycleUnits[] = {"seconds", "minutes", "hours"};
const char* const kParities[] = {"none", "even", "odd"};
const char* const kPowers[] = {"low", "mid", "high"};

// A choice among named values; a code without a name is written and read as its number
// (a value kept from a unit).
QString choiceText(const char* const* names, int count, int value) {
    return value >= 0 && value < count ? QString::fromLatin1(names[value]) : QString::number(value);
}

// Names are matched first, ignoring case and blanks, then a bare number within `max`. `max` may
// exceed the name count (Parity allows 15), so kept codes parse but then fail choiceCheck when the
// field is used: "3" for CycleTimeUnit reads "3 is not one of seconds, minutes, hours".
QString parseChoice(const char* const* names, int count, const QString& text, int max, int& value) {
    const QString t = text.trimmed().toLower();
    for (int i = 0; i < count; ++i)
        if (t == QLatin1String(names[i])) {
            value = i;
            return {};
        }
    qint64 n = 0;
    if (!t.isEmpty() && AllAsciiDigits(t) && parseWhole(t, max, n).isEmpty()) {
        value = int(n);
        return {};
    }
    QStringList allowed;
    for (int i = 0; i < count; ++i)
        allowed << QString::fromLatin1(names[i]);
    return QStringLiteral("\"%1\" is not one of %2").arg(text, allowed.join(QStringLiteral(", ")));
}

// Accepts only codes that have a name; the message lists the names, not the numbers parseChoice
// would also read.
QString choiceCheck(const char* const* names, int count, int value) {
    if (value >= 0 && value < count)
        return {};
    QStringList allowed;
    for (int i = 0; i < count; ++i)
        allowed << QString::fromLatin1(names[i]);
    return QStringLiteral("%1 is not one of %2").arg(value).arg(allowed.join(QStringLiteral(", ")));
}

// --- Field makers ---------------------------------------------------------------------

using Used = std::function<bool(const UnitConfig&)>;
using Check = std::function<QString(const UnitConfig&)>;

// Shared callbacks for fields the form offers in every mode and for fields whose parser already
// enforces everything checked.
const Used always = [](const UnitConfig&) { return true; };
const Check noCheck = [](const UnitConfig&) { return QString(); };

// A byte of the model checked as the form's numeric field `fieldIndex`.
UnitField byteField(const char* name, const char* comment, quint8 ConfigModel::*member,
                    int fieldIndex, Used used) {
    // The aggregate's order: name, comment, the flag set only for the two blank-separated list
    // fields, writer, parser, use test, check.
    return {name,
            comment,
            false,
            [member](const UnitConfig& u) { return QString::number(u.model.*member); },
            [member](UnitConfig& u, const QString& text) {
                qint64 v = 0;
                QString e = parseWhole(text, 255, v);
                if (e.isEmpty())
                    u.model.*member = quint8(v);
                return e;
            },
            std::move(used),
            [member, fieldIndex](const UnitConfig& u) {
                return formCheck(fieldIndex, u.model.*member);
            }};
}

// A byte kept in steps of `stepS` seconds, written in seconds.
UnitField stepsField(const char* name, const char* comment, quint8 ConfigModel::*member,
                     double stepS, Used used, Check check) {
    return {name,
            comment,
            false,
            [member, stepS](const UnitConfig& u) { return stepsText(u.model.*member, stepS); },
            [member, stepS](UnitConfig& u, const QString& text) {
                qint64 v = 0;
                QString e = parseSteps(text, stepS, 255, v);
                if (e.isEmpty())
                    u.model.*member = quint8(v);
                return e;
            },
            std::move(used),
            std::move(check)};
}

// Without a check argument a flag has none; flags that exclude each other are caught by
// CheckUnitRules instead.
UnitField flagField(const char* name, const char* comment, bool ConfigModel::*member, Used used,
                    Check check = noCheck) {
    return {name,
            comment,
            false,
            [member](const UnitConfig& u) { return boolText(u.model.*member); },
            [member](UnitConfig& u, const QString& text) {
                bool v = false;
                QString e = parseBool(text, v);
                if (e.isEmpty())
                    u.model.*member = v;
                return e;
            },
            std::move(used),
            std::move(check)};
}

// The text uses the grid from the spacing table, with 0 for an unknown code, so an unknown spacing
// writes the word's exact frequency.
UnitField frequencyField(const char* name, const char* comment, int at, Used used) {
    return {name,
            comment,
            false,
            [at](const UnitConfig& u) {
                const SpacingInfo* spacing = FindSpacing(u.model.SpacingCode);
                return WordText(wordAt(u.model, at), spacing ? spacing->GridStepHz : 0);
            },
            [at](UnitConfig& u, const QString& text) { return setFrequency(u, at, text); },
            std::move(used),
            [at](const UnitConfig& u) { return checkFrequency(u, at); }};
}

// Sets or clears only `bit`; the other channel flags keep their values.
UnitField channelFlagField(const char* name, const char* comment, quint8 bit, Used used,
                           Check check) {
    return {name,
            comment,
            false,
            [bit](const UnitConfig& u) { return boolText(u.model.ChannelFlags & bit); },
            [bit](UnitConfig& u, const QString& text) {
                bool v = false;
                QString e = parseBool(text, v);
                if (e.isEmpty())
                    u.model.ChannelFlags =
                        quint8(v ? u.model.ChannelFlags | bit : u.model.ChannelFlags & ~bit);
                return e;
            },
            std::move(used),
            std::move(check)};
}

// The order of appends is the order unitFields() returns. Mode, role, band and spacing come first
// among the fields.
QList<UnitField> makeFields() {
    QList<UnitField> f;
    // --- Identity: what decides which other values the form offers.
    f << UnitField{"OperatingMode",
                   "Mirror, Modbus Low Energy, Modbus Standard or Radiomodem",
                   false,
                   [](const UnitConfig& u) {
                       // A mode code without a caption is written as its number; the check below
                       // reports it.
                       const char* c = ModeCaption(mode(u));
                       return c ? QString::fromLatin1(c) : QString::number(mode(u));
                   },
                   [](UnitConfig& u, const QString& text) {
                       // simplified() collapses inner runs of blanks, and the comparison ignores
                       // case, so "modbus  low energy" matches. Numbers are not accepted here.
                       const QString t = text.simplified();
                       for (int m = 0; m < kModeCount; ++m)
                           if (t.compare(QLatin1String(ModeCaption(m)), Qt::CaseInsensitive) == 0) {
                               u.model.OperatingMode = quint8(m);
                               return QString();
                           }
                       return QStringLiteral("\"%1\" is not one of Mirror, Modbus Low Energy, "
                                             "Modbus Standard, Radiomodem")
                           .arg(text);
                   },
                   always,
                   [](const UnitConfig& u) {
                       return ModeCaption(mode(u))
                                  ? QString()
                                  : QStringLiteral("%1 names no operating mode").arg(mode(u));
                   }};
    f << flagField("IsMaster", "true: Master, false: Slave", &ConfigModel::IsMaster, always);
    // The parser takes any byte; only the check against the band table limits the code.
    f << UnitField{"BandCode",
                   "1..7, ERC Recommendation 70-03 band (see knet7ctl show)",
                   false,
                   [](const UnitConfig& u) { return QString::number(u.model.BandCode); },
                   [](UnitConfig& u, const QString& text) {
                       qint64 v = 0;
                       QString e = parseWhole(text, 255, v);
                       if (e.isEmpty())
                           u.model.BandCode = quint8(v);
                       return e;
                   },
                   always,
                   [](const UnitConfig& u) {
                       return FindBand(u.model.BandCode)
                                  ? QString()
                                  : QStringLiteral("%1 is not a band (1..7)").arg(u.model.BandCode);
                   }};
    // Spacings are written as kHz through ShortestDecimal, e.g. 0.0125 MHz gives "12.5". Parsing
    // compares text exactly, so "12.50" does not match.
    f << UnitField{"SpacingKHz",
                   "channel spacing in kHz: 12.5, 25 or 50",
                   false,
                   [](const UnitConfig& u) {
                       const SpacingInfo* s = FindSpacing(u.model.SpacingCode);
                       return s ? ShortestDecimal(s->ChannelSpacingMHz * 1000.0)
                                : QStringLiteral("code %1").arg(u.model.SpacingCode);
                   },
                   [](UnitConfig& u, const QString& text) {
                       const QString t = text.trimmed();
                       for (const SpacingInfo& s : kSpacings)
                           if (t == ShortestDecimal(s.ChannelSpacingMHz * 1000.0)) {
                               u.model.SpacingCode = s.SpacingCode;
                               return QString();
                           }
                       // Codes 0..3 are read back from the "code N" form that the writer uses for
                       // a spacing code without a table entry.
                       static const QRegularExpression code(QStringLiteral("^code [0-3]$"));
                       if (code.match(t).hasMatch()) { // a value kept from a unit
                           u.model.SpacingCode = quint8(t.back().digitValue());
                           return QString();
                       }
                       return QStringLiteral("\"%1\" is not 12.5, 25 or 50").arg(text);
                   },
                   always,
                   [](const UnitConfig& u) {
                       return FindSpacing(u.model.SpacingCode)
                                  ? QString()
                                  : QStringLiteral("spacing code %1 names no spacing")
                                        .arg(u.model.SpacingCode);
                   }};
    // The parser takes 0..255 and the check narrows it to 1..16.
    f << UnitField{
        "ComPortNumber",
        "serial port COM n the file names, 1..16",
        false,
        [](const UnitConfig& u) { return QString::number(u.comPortNumber); },
        [](UnitConfig& u, const QString& text) {
            qint64 v = 0;
            QString e = parseWhole(text, 255, v);
            if (e.isEmpty())
                u.comPortNumber = int(v);
            return e;
        },
        always,
        [](const UnitConfig& u) {
            return u.comPortNumber >= 1 && u.comPortNumber <= 16
                       ? QString()
                       : QStringLiteral("COM %1 is not a port (1..16)").arg(u.comPortNumber);
        }};

    // --- Page 1: the mode frames.
    f << flagField("AnalogOn", "external 18 V output", &ConfigModel::AnalogOn, always);
    // In Mirror, the boot time is used only while the analog supply is on, since it is the
    // sensor's start time.
    f << stepsField(
        "BootTime", "s, 100 ms steps: time the external node or sensor needs to start",
        &ConfigModel::BootTime, 0.1,
        [](const UnitConfig& u) {
            switch (mode(u)) {
            case 0:
                return frameOffers(u, "P1mir_BootTime") && u.model.AnalogOn;
            case 1:
                return frameOffers(u, "P1_BootTime");
            case 2:
                return frameOffers(u, "P1ms_BootTime");
            }
            return false;
        },
        [](const UnitConfig& u) { return formCheck(bootTimeField(u), u.model.BootTime, {}, 0.1); });
    // Shared by CycleTime and CycleTimeUnit, so the two are always offered together.
    const Used cycleUsed = [](const UnitConfig& u) {
        return frameOffers(u, inMode(u, Mode::Mirror) ? "P1_CyUpdate1" : "P1_CyUpdate2");
    };
    f << UnitField{"CycleTime",
                   "update cycle, in CycleTimeUnit",
                   false,
                   [](const UnitConfig& u) { return QString::number(u.model.CycleTime); },
                   [](UnitConfig& u, const QString& text) {
                       qint64 v = 0;
                       QString e = parseWhole(text, 255, v);
                       if (e.isEmpty())
                           u.model.CycleTime = quint8(v);
                       return e;
                   },
                   cycleUsed,
                   cycleCheck};
    f << UnitField{
        "CycleTimeUnit",
        "seconds, minutes or hours",
        false,
        [](const UnitConfig& u) { return choiceText(kCycleUnits, 3, u.model.CycleTimeUnit); },
        [](UnitConfig& u, const QString& text) {
            int v = 0;
            // A max of 3 lets a kept code 3 parse; choiceCheck then refuses it.
            QString e = parseChoice(kCycleUnits, 3, text, 3, v);
            if (e.isEmpty())
                u.model.CycleTimeUnit = quint8(v);
            return e;
        },
        cycleUsed,
        [](const UnitConfig& u) { return choiceCheck(kCycleUnits, 3, u.model.CycleTimeUnit); }};
    f << byteField("NumUnits", "number of Master units in the network, 1..16",
                   &ConfigModel::NumUnits, FieldNo::P1_NumUnit,
                   [](const UnitConfig& u) { return frameOffers(u, "P1_NumUnit"); });
    f << byteField("EtxtNodeAddr", "modbus address of the external node, 0: none",
                   &ConfigModel::EtxtNodeAddr, FieldNo::P1_EtxtNodeAddr,
                   [](const UnitConfig& u) { return frameOffers(u, "P1_EtxtNodeAddr"); });
    // Shared by StartAddr and Quantity.
    const Used registersUsed = [](const UnitConfig& u) {
        // Without an external node there is no register range.
        return frameOffers(u, "P1_StartAddr") && u.model.EtxtNodeAddr > 0;
    };
    // The parser takes 16 bits; narrower limits come from the form check of P1_StartAddr.
    f << UnitField{
        "StartAddr",
        "first register read from the external node, 0..65535",
        false,
        [](const UnitConfig& u) { return QString::number(u.model.StartAddr); },
        [](UnitConfig& u, const QString& text) {
            qint64 v = 0;
            QString e = parseWhole(text, 65535, v);
            if (e.isEmpty())
                u.model.StartAddr = qint32(v);
            return e;
        },
        registersUsed,
        [](const UnitConfig& u) { return formCheck(FieldNo::P1_StartAddr, u.model.StartAddr); }};
    // The parser allows up to 65535; the form check of P1_Quantity decides the real limit.
    f << UnitField{
        "Quantity",
        "number of registers read from the external node, 0..96",
        false,
        [](const UnitConfig& u) { return QString::number(u.model.Quantity); },
        [](UnitConfig& u, const QString& text) {
            qint64 v = 0;
            QString e = parseWhole(text, 65535, v);
            if (e.isEmpty())
                u.model.Quantity = qint32(v);
            return e;
        },
        registersUsed,
        [](const UnitConfig& u) { return formCheck(FieldNo::P1_Quantity, u.model.Quantity); }};
    f << stepsField(
        "ModTimeout", "s, 100 ms steps: longest wait for the modbus reply",
        &ConfigModel::ModTimeout, 0.1,
        [](const UnitConfig& u) { return frameOffers(u, "P1_ModTimeout"); },
        [](const UnitConfig& u) {
            return formCheck(FieldNo::P1_ModTimeout, u.model.ModTimeout, {}, 0.1);
        });
    f << byteField("IntNodeAddr", "modbus address of the radio modem itself",
                   &ConfigModel::IntNodeAddr, FieldNo::P1_IntNodeAddr,
                   [](const UnitConfig& u) { return frameOffers(u, "P1_IntNodeAddr"); });

    // --- Page 2: addresses and route.
    f << UnitField{"OwnAddress",
                   "address of this radio modem",
                   false,
                   [](const UnitConfig& u) { return QString::number(u.model.OwnAddress); },
                   [](UnitConfig& u, const QString& text) {
                       qint64 v = 0;
                       QString e = parseWhole(text, 255, v);
                       if (e.isEmpty())
                           u.model.OwnAddress = quint8(v);
                       return e;
                   },
                   always,
                   [](const UnitConfig& u) {
                       // The check depends on the role and on the number of Master units. NumUnits
                       // is clamped first: 0 becomes "1" and 20 becomes "16".
                       FieldContext ctx;
                       ctx.LowEnergyMaster = lowEnergyMaster(u);
                       // The number of units as the form holds it once checked.
                       ctx.NumUnitText = QString::number(qBound(1, int(u.model.NumUnits), 16));
                       return formCheck(FieldNo::P2_ItsAddr, u.model.OwnAddress, ctx);
                   }};
    f << byteField("TargetAddress", "target address (node address in Modbus Standard Master)",
                   &ConfigModel::TargetAddress, FieldNo::P2_TargetAddr, targetUsed);
    // The parser takes 0..255; the check refuses only 0.
    f << UnitField{"SystemCode",
                   "system code of the own route, 1..255",
                   false,
                   [](const UnitConfig& u) { return QString::number(u.model.SystemCode); },
                   [](UnitConfig& u, const QString& text) {
                       qint64 v = 0;
                       QString e = parseWhole(text, 255, v);
                       if (e.isEmpty())
                           u.model.SystemCode = quint8(v);
                       return e;
                   },
                   always,
                   [](const UnitConfig& u) {
                       // The route editor shows a system code of 0 as 1.
                       return u.model.SystemCode == 0 ? QStringLiteral("the form turns 0 into 1")
                                                      : QString();
                   }};
    f << UnitField{"Digipeaters",
                   "relays of the own route in the order a packet passes them, "
                   "up to 8",
                   true,
                   [](const UnitConfig& u) {
                       // Trailing zeros are dropped: {5, 7, 0, …} is written "5 7" and an all-zero
                       // route as an empty text.
                       int last = -1;
                       for (int i = 0; i < 8; ++i)
                           if (u.model.Digipeaters[i] != 0)
                               last = i;
                       QStringList parts;
                       for (int i = 0; i <= last; ++i)
                           parts << QString::number(u.model.Digipeaters[i]);
                       return parts.join(QLatin1Char(' '));
                   },
                   [](UnitConfig& u, const QString& text) {
                       // Items are split on single spaces, and empty items from repeated blanks
                       // are skipped.
                       const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                       if (parts.size() > 8)
                           return QStringLiteral("%1 digipeaters: at most 8").arg(parts.size());
                       // Unlisted places are zero. The model changes only after every item parses,
                       // so a bad item leaves the old route in place.
                       std::array<quint8, 8> d{};
                       for (int i = 0; i < parts.size(); ++i) {
                           qint64 v = 0;
                           if (QString e = parseWhole(parts[i], 255, v); !e.isEmpty())
                               return e;
                           d[i] = quint8(v);
                       }
                       u.model.Digipeaters = d;
                       return QString();
                   },
                   [](const UnitConfig& u) {
                       // The route editor edits the own route of a Master outside the
                       // Modbus standard mode, and of a Slave whose target is editable.
                       return !pageRules(u).TargetReadOnly && !inMode(u, Mode::ModbusStandard);
                   },
                   [](const UnitConfig& u) {
                       // Zeros may only trail: {5, 0, 7, …} is refused, since a relay follows an
                       // empty place.
                       bool gap = false;
                       for (quint8 d : u.model.Digipeaters) {
                           if (d == 0)
                               gap = true;
                           else if (gap)
                               return QStringLiteral("The insertion of digipeaters must be "
                                                     "contiguous");
                       }
                       return QString();
                   }};
    // Used only when the rule is exactly On, unlike LedOn, Lbt and Aes, which also accept a group
    // the rules leave as it is.
    f << flagField("RxAddrForTx", "use the last received address for transmitting",
                   &ConfigModel::RxAddrForTx,
                   [](const UnitConfig& u) { return pageRules(u).RxAddrForTx == Enable::On; });
    f << flagField("AddrFromDte", "the DTE sends the address before the data",
                   &ConfigModel::AddrFromDte,
                   [](const UnitConfig& u) { return pageRules(u).AddrFromDte == Enable::On; });
    f << flagField("Broadcasting", "broadcasting mode", &ConfigModel::Broadcasting,
                   [](const UnitConfig& u) { return pageRules(u).Broadcasting == Enable::On; });
    f << flagField("AddrToDte", "send the sender address to the DTE", &ConfigModel::AddrToDte,
                   [](const UnitConfig& u) { return pageRules(u).AddrToDte == Enable::On; });

    // --- Serial port.
    f << UnitField{"BaudRate",
                   "DTE baud rate: 1200, 2400, 4800, 9600, 19200, 38400, 57600",
                   false,
                   [](const UnitConfig& u) {
                       // A baud index without a rate is written "code N".
                       return BaudRateText(u.model.BaudIndex)
                           .value_or(QStringLiteral("code %1").arg(u.model.BaudIndex));
                   },
                   [](UnitConfig& u, const QString& text) {
                       const QString t = text.trimmed();
                       if (const auto index = BaudIndexFromText(t)) {
                           u.model.BaudIndex = *index;
                           return QString();
                       }
                       // Codes 0..15 are read back in the "code N" form; the check then refuses
                       // any code without a rate.
                       static const QRegularExpression code(
                           QStringLiteral("^code ([0-9]|1[0-5])$"));
                       if (const auto m = code.match(t); m.hasMatch()) { // kept from a unit
                           u.model.BaudIndex = quint8(m.captured(1).toInt());
                           return QString();
                       }
                       return QString::fromLatin1(kBaudRateError);
                   },
                   [](const UnitConfig& u) { return pageRules(u).SerialPort == Enable::On; },
                   [](const UnitConfig& u) {
                       return BaudRateText(u.model.BaudIndex) ? QString()
                                                              : QString::fromLatin1(kBaudRateError);
                   }};
    f << UnitField{"Parity",
                   "none, even or odd",
                   false,
                   [](const UnitConfig& u) { return choiceText(kParities, 3, u.model.Parity); },
                   [](UnitConfig& u, const QString& text) {
                       // Up to 15 parses, so kept parity codes round-trip through the text;
                       // choiceCheck refuses them when the port is in use.
                       int v = 0;
                       QString e = parseChoice(kParities, 3, text, 15, v);
                       if (e.isEmpty())
                           u.model.Parity = quint8(v);
                       return e;
                   },
                   [](const UnitConfig& u) { return pageRules(u).SerialPort == Enable::On; },
                   [](const UnitConfig& u) { return choiceCheck(kParities, 3, u.model.Parity); }};
    f << flagField("Rs485", "true: RS-485, false: RS-232", &ConfigModel::Rs485, always);
    f << flagField("FlowControl", "RS-232 hardware flow control", &ConfigModel::FlowControl,
                   [](const UnitConfig& u) {
                       // Flow control is offered by what the interface alone allows, tested with
                       // flow control off so the field's own value cannot hide it.
                       return ApplySerialInterface(u.model.Rs485, false).FlowCtrlEnabled;
                   });
    f << byteField(
        "TimeDtx", "DTE data timeout before a packet is transmitted", &ConfigModel::TimeDtx,
        FieldNo::P2_TimeDTX, [](const UnitConfig& u) {
            // The DTE timeout needs both the serial port rule and an interface setting that
            // enables it; that setting depends on Rs485 and FlowControl.
            return pageRules(u).SerialPort == Enable::On &&
                   ApplySerialInterface(u.model.Rs485, u.model.FlowControl).TimeDtxEnabled;
        });

    // --- Radio options.
    f << flagField("Diagnostic", "append diagnostic data to frames sent to the DTE",
                   &ConfigModel::Diagnostic,
                   [](const UnitConfig& u) { return pageRules(u).Diagnostics == Enable::On; });
    f << flagField("AckEnabled", "packet acknowledge", &ConfigModel::AckEnabled,
                   [](const UnitConfig& u) { return pageRules(u).Acknowledge == Enable::On; });
    f << flagField("NakToDte", "send NAK to the DTE after the last repetition",
                   &ConfigModel::NakToDte, [](const UnitConfig& u) {
                       // NAK depends on the acknowledge being both allowed by the rules and
                       // switched on.
                       return pageRules(u).Acknowledge == Enable::On && u.model.AckEnabled;
                   });
    f << UnitField{"Repetitions",
                   "packet repetitions when no acknowledge arrives",
                   false,
                   [](const UnitConfig& u) { return QString::number(u.model.Repetitions); },
                   [](UnitConfig& u, const QString& text) {
                       qint64 v = 0;
                       QString e = parseWhole(text, 255, v);
                       if (e.isEmpty())
                           u.model.Repetitions = quint8(v);
                       return e;
                   },
                   [](const UnitConfig& u) {
                       // A Low Energy master takes them from P2_Repetition2.
                       return lowEnergyMaster(u) ||
                              (pageRules(u).Acknowledge == Enable::On && u.model.AckEnabled);
                   },
                   [](const UnitConfig& u) {
                       // The check uses the box the value lives in: P2_Repetition2 for a Low
                       // Energy master, P2_Repetition otherwise.
                       return formCheck(lowEnergyMaster(u) ? FieldNo::P2_Repetition2
                                                           : FieldNo::P2_Repetition,
                                        u.model.Repetitions);
                   }};
    f << flagField("LedOn", "input/output LEDs always on (false: on button press)",
                   &ConfigModel::LedOn, [](const UnitConfig& u) { return on(pageRules(u).Led); });
    f << UnitField{"PowerLevel",
                   "RF power: low, mid or high (as the band allows)",
                   false,
                   [](const UnitConfig& u) { return choiceText(kPowers, 3, u.model.PowerLevel); },
                   [](UnitConfig& u, const QString& text) {
                       int v = 0;
                       QString e = parseChoice(kPowers, 3, text, 3, v);
                       if (e.isEmpty())
                           u.model.PowerLevel = quint8(v);
                       return e;
                   },
                   always,
                   [](const UnitConfig& u) {
                       // The name check runs first so that the index into Enabled and kPowers
                       // below is within 0..2.
                       if (QString e = choiceCheck(kPowers, 3, u.model.PowerLevel); !e.isEmpty())
                           return e;
                       const PowerOptions options =
                           PowerOptionsFor(u.model.BandCode, u.model.PowerLevel);
                       if (!options.Enabled[u.model.PowerLevel])
                           return QStringLiteral("%1 power is not allowed in band %2")
                               .arg(QString::fromLatin1(kPowers[u.model.PowerLevel]))
                               .arg(u.model.BandCode);
                       return QString();
                   }};
    f << stepsField(
        "PowerSaveOff", "s, 10 ms steps: power-save duty-cycle OFF time, 0: power save off",
        &ConfigModel::PowerSaveOff, 0.01,
        [](const UnitConfig& u) {
            // Power save applies only in Modbus Standard and Radiomodem, and not while LBT is on.
            return (inMode(u, Mode::ModbusStandard) || inMode(u, Mode::Radiomodem)) &&
                   !u.model.LbtEnabled;
        },
        [](const UnitConfig& u) {
            return formCheck(FieldNo::P2_PwSavOff, u.model.PowerSaveOff, {}, 0.01);
        });
    f << UnitField{
        "PowerSaveOn",
        "s, 100 ms steps: power-save reactivation time, or always on",
        false,
        [](const UnitConfig& u) {
            // 255 is the "always on" code, written and read as that text.
            return u.model.PowerSaveOn == 255 ? QStringLiteral("always on")
                                              : stepsText(u.model.PowerSaveOn, 0.1);
        },
        [](UnitConfig& u, const QString& text) {
            if (text.simplified().compare(QLatin1String("always on"), Qt::CaseInsensitive) == 0) {
                u.model.PowerSaveOn = 255;
                return QString();
            }
            qint64 v = 0;
            // "25.5" is also 255 steps, so it sets the same code and is written back as "always
            // on".
            QString e = parseSteps(text, 0.1, 255, v);
            if (e.isEmpty())
                u.model.PowerSaveOn = quint8(v);
            return e;
        },
        [](const UnitConfig& u) {
            // The reactivation time matters only when there is an OFF time.
            return (inMode(u, Mode::ModbusStandard) || inMode(u, Mode::Radiomodem)) &&
                   !u.model.LbtEnabled && u.model.PowerSaveOff > 0;
        },
        [](const UnitConfig& u) {
            if (QString e = formCheck(FieldNo::P2_PwSava, u.model.PowerSaveOn, {}, 0.1);
                !e.isEmpty())
                return e;
            // Two power-save rules are applied in order. Each may name the value the form would
            // force, and the first that differs from the stored value is reported without being
            // applied.
            const PowerSaveInputs in = powerSaveInputs(u);
            for (const auto& rule : {PwSavaAfterOffTimeCheck(in), PwSavaAfterOwnCheck(in)}) {
                if (rule && NumericValue(*rule) != u.model.PowerSaveOn)
                    return QStringLiteral("the form makes it %1")
                        .arg(NumericValue(*rule) == 255
                                 ? QStringLiteral("always on")
                                 : stepsText(NumericValue(*rule), 0.1) + QStringLiteral(" s"));
            }
            return QString();
        }};
    f << flagField(
        "LbtEnabled", "listen before talk (excludes power save)", &ConfigModel::LbtEnabled,
        [](const UnitConfig& u) { return on(pageRules(u).Lbt) && u.model.PowerSaveOff == 0; });
    f << flagField(
        "AesEnabled", "AES-128 encryption (needs a key of 16 non-zero bytes)",
        &ConfigModel::AesEnabled, [](const UnitConfig& u) { return on(pageRules(u).Aes); },
        [](const UnitConfig& u) {
            // A key with any zero byte counts as unset, which only matters while AES is enabled.
            if (!u.model.AesEnabled)
                return QString();
            for (quint8 b : u.model.AesKey)
                if (b == 0)
                    return QStringLiteral("the AES key is not set (16 non-zero bytes): give "
                                          "AesKey, or --base a file that holds it");
            return QString();
        });
    f << UnitField{"AesKey",
                   "32 hexadecimal digits; written only on request",
                   false,
                   [](const UnitConfig& u) {
                       // Written as 32 uppercase hex digits; formPlaces marks this field secret.
                       return QString::fromLatin1(
                           QByteArray(reinterpret_cast<const char*>(u.model.AesKey.data()), 16)
                               .toHex()
                               .toUpper());
                   },
                   [](UnitConfig& u, const QString& text) {
                       static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{32}$"));
                       const QString t = text.trimmed();
                       if (!hex.match(t).hasMatch())
                           return QStringLiteral("the key is not 32 hexadecimal digits");
                       // The pattern guarantees 32 hex digits, so fromHex yields exactly 16 bytes
                       // for the loop.
                       const QByteArray bytes = QByteArray::fromHex(t.toLatin1());
                       for (int i = 0; i < 16; ++i)
                           u.model.AesKey[i] = quint8(bytes[i]);
                       return QString();
                   },
                   [](const UnitConfig& u) { return on(pageRules(u).Aes); },
                   noCheck};

    // --- Safety timer.
    f << byteField("SafeValue", "safety timer in minutes or hours, 0: off", &ConfigModel::SafeValue,
                   FieldNo::P2_SafeValue, always);
    // Whether the unit and state options are offered depends only on the SafeValue text; the other
    // three inputs are passed as false.
    const Used safetyOptions = [](const UnitConfig& u) {
        return UpdateSafetyOptions(QString::number(u.model.SafeValue), false, false, false)
            .OptionsEnabled;
    };
    f << flagField("SafeTimeInHours", "SafeValue counts hours (false: minutes)",
                   &ConfigModel::SafeTimeInHours, safetyOptions);
    f << flagField("SafeStateOn", "outputs closed when the safety timer expires (false: open)",
                   &ConfigModel::SafeStateOn, safetyOptions);

    // --- Channels.
    f << channelFlagField("RxTxLinked",
                          "TX frequencies follow the RX ones (needed for channels 2 and 3)",
                          ChannelFlag::Linked, always, noCheck);
    // At spacing code 2 the agility channels are not offered, matching channelEnabled.
    f << channelFlagField(
        "Channel2", "second channel (agility)", ChannelFlag::Channel2,
        [](const UnitConfig& u) { return u.model.SpacingCode != 2; }, noCheck);
    f << channelFlagField(
        "Channel3", "third channel (agility)", ChannelFlag::Channel3,
        [](const UnitConfig& u) { return u.model.SpacingCode != 2; }, noCheck);
    // RX is used while its channel is enabled. TX is used only when not linked, since SettleUnit
    // then copies RX into TX.
    for (int ch = 0; ch < 3; ++ch) {
        static const char* const rxNames[] = {"Channel1RxMHz", "Channel2RxMHz", "Channel3RxMHz"};
        static const char* const txNames[] = {"Channel1TxMHz", "Channel2TxMHz", "Channel3TxMHz"};
        f << frequencyField(rxNames[ch], "MHz", rxAt(ch),
                            [ch](const UnitConfig& u) { return channelEnabled(u.model, ch); });
        f << frequencyField(txNames[ch], "MHz", txAt(ch), [ch](const UnitConfig& u) {
            return channelEnabled(u.model, ch) && !linked(u.model);
        });
    }
    f << UnitField{
        "SpareBytes",
        "two bytes no field sets, carried as they are",
        true,
        [](const UnitConfig& u) {
            // Written as two decimal bytes, e.g. "0 255"; the parser needs exactly two items of
            // 0..255.
            return QStringLiteral("%1 %2").arg(u.model.SpareBytes[0]).arg(u.model.SpareBytes[1]);
        },
        [](UnitConfig& u, const QString& text) {
            const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (parts.size() != 2)
                return QStringLiteral("two bytes expected");
            for (int i = 0; i < 2; ++i) {
                qint64 v = 0;
                if (QString e = parseWhole(parts[i], 255, v); !e.isEmpty())
                    return e;
                u.model.SpareBytes[i] = quint8(v);
            }
            return QString();
        },
        [](const UnitConfig&) { return false; },
        noCheck};
    return f;
}

} // namespace

namespace {

// --- Where the form shows each value --------------------------------------------------

using Shown = std::function<QString(const UnitConfig&, const QString& text)>;

// Shows the field's text unchanged.
Shown plain() {
    return [](const UnitConfig&, const QString& text) { return text; };
}

Shown inUnit(const char* unit) {
    // The unit is appended only to text starting with a digit: "2.0" becomes "2.0 s", while
    // "always on" and "code 3" stay as they are.
    return [unit](const UnitConfig&, const QString& text) {
        return text.isEmpty() || !text.front().isDigit() ? text
                                                         : text + QLatin1Char(' ') +
                                                               QLatin1String(unit);
    };
}

// A check box: "On" or "Off".
Shown onOff() {
    // Any text other than exactly "true" shows as Off.
    return [](const UnitConfig&, const QString& text) {
        return text == kTrue ? QCoreApplication::translate("UnitFields", "On")
                             : QCoreApplication::translate("UnitFields", "Off");
    };
}

// Option buttons: the caption of the one chosen, by the field's text, in the window's
// language.
Shown options(std::initializer_list<std::pair<const char*, const char*>> captions) {
    // The field texts become QString keys once, when the place is built, rather than on every
    // display.
    QList<std::pair<QString, const char*>> list;
    for (const auto& [text, caption] : captions)
        list.append({QString::fromLatin1(text), caption});
    // Text with no caption, such as a kept Parity code "5", is shown as it is.
    return [list](const UnitConfig&, const QString& text) {
        for (const auto& [t, caption] : list)
            if (t == text)
                return QCoreApplication::translate("UnitFields", caption);
        return text;
    };
}

// Where and how the form presents one field; entries are matched to fields by Name.
struct FormPlace {
    const char* Name;
    FormPage Page;
    // The caption; where the mode frames caption it apart, one per mode code (Mirror,
    // Modbus Low Energy, Modbus Standard, Radiomodem).
    std::array<const char*, 4> Labels;
    Shown ShownAs;
    // Only AesKey sets this.
    bool Secret = false;
};

// One caption for all four mode codes.
std::array<const char*, 4> same(const char* label) {
    return {label, label, label, label};
}

// Order here does not matter since placedFields searches by name. Every field of makeFields needs
// an entry, and an entry with no field is ignored.
QList<FormPlace> formPlaces() {
    const FormPage p1 = FormPage::Page1;
    const FormPage p2 = FormPage::Page2;
    return {
        {"OperatingMode", p1, same(QT_TRANSLATE_NOOP("UnitFields", "Operating mode")), plain()},
        {"IsMaster", p1, same(QT_TRANSLATE_NOOP("UnitFields", "Master / Slave")),
         options({{"true", QT_TRANSLATE_NOOP("UnitFields", "Master")},
                  {"false", QT_TRANSLATE_NOOP("UnitFields", "Slave")}})},
        {"BandCode", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Band")),
         [](const UnitConfig& u, const QString& text) {
             // An unknown band code shows as "code N". A known band shows its nominal edges to
             // three decimals, e.g. "Band 3 (433.050–434.790 MHz)".
             const BandInfo* band = FindBand(u.model.BandCode);
             if (!band)
                 return QCoreApplication::translate("UnitFields", "code %1").arg(text);
             return QCoreApplication::translate("UnitFields", "Band %1 (%2–%3 MHz)")
                 .arg(text)
                 .arg(band->NominalLowerMHz, 0, 'f', 3)
                 .arg(band->NominalUpperMHz, 0, 'f', 3);
         }},
        {"SpacingKHz", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Canalization")), inUnit("kHz")},
        {"ComPortNumber", p2, same(QT_TRANSLATE_NOOP("UnitFields", "COM port")), plain()},
        {"AnalogOn",
         p1,
         {QT_TRANSLATE_NOOP("UnitFields", "Output Analog Supply"),
          QT_TRANSLATE_NOOP("UnitFields", "Node Supply 18V"),
          QT_TRANSLATE_NOOP("UnitFields", "Analog Supply 18V"),
          QT_TRANSLATE_NOOP("UnitFields", "Analog Supply 18V")},
         options({{"true", QT_TRANSLATE_NOOP("UnitFields", "On")},
                  {"false", QT_TRANSLATE_NOOP("UnitFields", "Off")}})},
        {"BootTime",
         p1,
         {QT_TRANSLATE_NOOP("UnitFields", "Sensor Stab.Time"),
          QT_TRANSLATE_NOOP("UnitFields", "node/sens. S.Time"),
          QT_TRANSLATE_NOOP("UnitFields", "Ext node boot Time"),
          QT_TRANSLATE_NOOP("UnitFields", "Boot Time")},
         inUnit("s")},
        {"CycleTime", p1, same(QT_TRANSLATE_NOOP("UnitFields", "Cycle Update")), plain()},
        {"CycleTimeUnit", p1, same(QT_TRANSLATE_NOOP("UnitFields", "Cycle Update unit")),
         options({{"seconds", QT_TRANSLATE_NOOP("UnitFields", "Seconds")},
                  {"minutes", QT_TRANSLATE_NOOP("UnitFields", "Minutes")},
                  {"hours", QT_TRANSLATE_NOOP("UnitFields", "Hours")}})},
        {"NumUnits", p1, same(QT_TRANSLATE_NOOP("UnitFields", "Master unit quantity")), plain()},
        {"EtxtNodeAddr", p1, same(QT_TRANSLATE_NOOP("UnitFields", "Ext. Node Address")), plain()},
        {"StartAddr", p1, same(QT_TRANSLATE_NOOP("UnitFields", "Starting Address")), plain()},
        {"Quantity", p1, same(QT_TRANSLATE_NOOP("UnitFields", "Quantity")), plain()},
        {"ModTimeout", p1, same(QT_TRANSLATE_NOOP("UnitFields", "Modbus Timeout")), inUnit("s")},
        {"IntNodeAddr", p1, same(QT_TRANSLATE_NOOP("UnitFields", "Int. Node Address")), plain()},
        {"OwnAddress", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Own Address")), plain()},
        {"TargetAddress", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Target Address")), plain()},
        {"SystemCode", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Own route System Code")), plain()},
        {"Digipeaters", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Own route Digipeaters")),
         [](const UnitConfig&, const QString& text) {
             return text.isEmpty() ? QCoreApplication::translate("UnitFields", "none") : text;
         }},
        {"RxAddrForTx", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Use last RX address for TX")),
         onOff()},
        {"AddrFromDte", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Address from DTE")), onOff()},
        {"Broadcasting", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Broadcasting")), onOff()},
        {"AddrToDte", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Address to DTE")), onOff()},
        {"BaudRate", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Baud Rate")), inUnit("baud")},
        {"Parity", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Parity")),
         options({{"none", QT_TRANSLATE_NOOP("UnitFields", "None")},
                  {"even", QT_TRANSLATE_NOOP("UnitFields", "Even")},
                  {"odd", QT_TRANSLATE_NOOP("UnitFields", "Odd")}})},
        {"Rs485", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Interface")),
         options({{"true", QT_TRANSLATE_NOOP("UnitFields", "RS-485")},
                  {"false", QT_TRANSLATE_NOOP("UnitFields", "RS-232")}})},
        {"FlowControl", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Hardware flow control (RS-232)")),
         onOff()},
        {"TimeDtx", p2, same(QT_TRANSLATE_NOOP("UnitFields", "DTE Timeout")), plain()},
        {"Diagnostic", p2,
         same(QT_TRANSLATE_NOOP("UnitFields", "Append diagnostic data to DTE frames")), onOff()},
        {"AckEnabled", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Packet ACK")), onOff()},
        {"NakToDte", p2, same(QT_TRANSLATE_NOOP("UnitFields", "NAK to DTE")), onOff()},
        {"Repetitions", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Repetitions")), plain()},
        {"LedOn", p2, same(QT_TRANSLATE_NOOP("UnitFields", "I/O LEDs")),
         options({{"true", QT_TRANSLATE_NOOP("UnitFields", "Always on")},
                  {"false", QT_TRANSLATE_NOOP("UnitFields", "On button press")}})},
        {"PowerLevel", p2, same(QT_TRANSLATE_NOOP("UnitFields", "RF Power")),
         options({{"low", QT_TRANSLATE_NOOP("UnitFields", "Low power")},
                  {"mid", QT_TRANSLATE_NOOP("UnitFields", "Mid power")},
                  {"high", QT_TRANSLATE_NOOP("UnitFields", "High power")}})},
        {"PowerSaveOff", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Power Save OFF time")),
         inUnit("s")},
        {"PowerSaveOn", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Power Save Reactivation time")),
         inUnit("s")},
        {"LbtEnabled", p2, same(QT_TRANSLATE_NOOP("UnitFields", "LBT (listen before talk)")),
         onOff()},
        {"AesEnabled", p2, same(QT_TRANSLATE_NOOP("UnitFields", "AES 128")), onOff()},
        {"AesKey", p2, same(QT_TRANSLATE_NOOP("UnitFields", "AES Key")), plain(), true},
        {"SafeValue", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Safety Timer Interval")), plain()},
        {"SafeTimeInHours", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Safety Timer unit")),
         options({{"true", QT_TRANSLATE_NOOP("UnitFields", "Hours")},
                  {"false", QT_TRANSLATE_NOOP("UnitFields", "Minutes")}})},
        {"SafeStateOn", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Output relays on expiry")),
         options({{"true", QT_TRANSLATE_NOOP("UnitFields", "Closed")},
                  {"false", QT_TRANSLATE_NOOP("UnitFields", "Open")}})},
        {"RxTxLinked", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Link")), onOff()},
        {"Channel2", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Ch 2")), onOff()},
        {"Channel3", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Ch 3")), onOff()},
        {"Channel1RxMHz", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Ch 1 RX")), inUnit("MHz")},
        {"Channel1TxMHz", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Ch 1 TX")), inUnit("MHz")},
        {"Channel2RxMHz", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Ch 2 RX")), inUnit("MHz")},
        {"Channel2TxMHz", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Ch 2 TX")), inUnit("MHz")},
        {"Channel3RxMHz", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Ch 3 RX")), inUnit("MHz")},
        {"Channel3TxMHz", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Ch 3 TX")), inUnit("MHz")},
        {"SpareBytes", p2, same(QT_TRANSLATE_NOOP("UnitFields", "Spare bytes (not on the form)")),
         plain()},
    };
}

// Gives every field its place on the form; a field without one stops the program at
// its first use, naming it.
QList<UnitField> placedFields() {
    // Each field is looked up by name among the places; the field's page, caption, display and
    // flags come from that entry.
    QList<UnitField> fields = makeFields();
    const QList<FormPlace> places = formPlaces();
    for (UnitField& f : fields) {
        const auto it = std::find_if(places.cbegin(), places.cend(), [&](const FormPlace& p) {
            return qstrcmp(p.Name, f.Name) == 0;
        });
        if (it == places.cend())
            qFatal("unit field %s has no place on the form", f.Name);
        f.Page = it->Page;
        // The captions are copied into the lambda by value because the `places` list is destroyed
        // when this function returns.
        const std::array<const char*, 4> labels = it->Labels;
        f.Label = [labels](const UnitConfig& u) {
            // A mode outside 0..3 falls back to the first caption.
            const int m = u.model.OperatingMode;
            return QCoreApplication::translate("UnitFields", labels[m >= 0 && m < 4 ? m : 0]);
        };
        // The writer is copied before Shown is set, so the display always formats the field's own
        // profile text.
        const auto text = f.Text;
        const Shown shownAs = it->ShownAs;
        f.Shown = [text, shownAs](const UnitConfig& u) { return shownAs(u, text(u)); };
        f.Secret = it->Secret;
        // Only ComPortNumber is hidden.
        f.Hidden = qstrcmp(f.Name, "ComPortNumber") == 0;
    }
    return fields;
}

} // namespace

// Built on the first call and kept for the program's life. Pointers from findUnitField therefore
// stay valid, and function-local static initialisation runs once even with concurrent first calls.
const QList<UnitField>& unitFields() {
    static const QList<UnitField> fields = placedFields();
    return fields;
}

// A linear, case-sensitive search by exact name; an unknown name gives nullptr.
const UnitField* findUnitField(const QString& name) {
    for (const UnitField& f : unitFields())
        if (name == QLatin1String(f.Name))
            return &f;
    return nullptr;
}

// Collects every conflict between values, not only the first, each named by the field it is
// reported against.
QList<ConfigProblem> CheckUnitRules(const UnitConfig& u) {
    QList<ConfigProblem> problems;
    const ConfigModel& m = u.model;
    const bool ch2 = m.ChannelFlags & ChannelFlag::Channel2;
    const bool ch3 = m.ChannelFlags & ChannelFlag::Channel3;
    // Agility rules apply only where channels 2 and 3 exist; at spacing code 2 their flags are
    // ignored.
    if (m.SpacingCode != 2) {
        if ((ch2 || ch3) && !linked(m))
            problems.append({QStringLiteral("RxTxLinked"),
                             QStringLiteral("the agility of channels 2 and 3 needs RX and TX "
                                            "linked")});
        if (ch3 && !ch2)
            problems.append({QStringLiteral("Channel3"),
                             QStringLiteral("channel 3 can be enabled only with channel 2")});
    }
    // With RX and TX linked, each enabled channel's TX word must equal its RX word. Channel 1 with
    // RX and TX words that differ is reported on Channel1TxMHz.
    for (int ch = 0; ch < 3; ++ch)
        if (channelEnabled(m, ch) && linked(m) && wordAt(m, rxAt(ch)) != wordAt(m, txAt(ch)))
            problems.append({QStringLiteral("Channel%1TxMHz").arg(ch + 1),
                             QStringLiteral("RX and TX are linked: the TX frequency follows the "
                                            "RX frequency")});
    // Like the use tests above, the conflict counts only in the two modes where power save
    // applies.
    if (m.LbtEnabled && m.PowerSaveOff > 0 &&
        (inMode(u, Mode::ModbusStandard) || inMode(u, Mode::Radiomodem)))
        problems.append({QStringLiteral("LbtEnabled"),
                         QStringLiteral("listen before talk and power save exclude each other")});
    if (m.Rs485 && m.FlowControl)
        problems.append(
            {QStringLiteral("FlowControl"), QStringLiteral("RS-485 has no flow control")});
    // Only Radiomodem has these exclusions; in other modes the flags are not tested against each
    // other here.
    if (inMode(u, Mode::Radiomodem)) {
        // The addressing options exclude each other as their boxes do.
        if (m.AddrFromDte && m.RxAddrForTx)
            problems.append({QStringLiteral("AddrFromDte"),
                             QStringLiteral("AddrFromDte and RxAddrForTx exclude each other")});
        if (m.Broadcasting && m.AckEnabled)
            problems.append({QStringLiteral("Broadcasting"),
                             QStringLiteral("broadcasting and AckEnabled exclude each other")});
        if (m.Broadcasting && m.AddrFromDte)
            problems.append({QStringLiteral("Broadcasting"),
                             QStringLiteral("broadcasting and AddrFromDte exclude each other")});
    }
    return problems;
}

// The Channel1 bit is set on every call. When linked, the enabled channels' TX words are
// overwritten from RX unless `keepLinkedTx` is set. A RxAddrForTx value forced by the rules is
// then applied unless `keepRxAddrForTx` is set.
void SettleUnit(UnitConfig& u, bool keepLinkedTx, bool keepRxAddrForTx) {
    ConfigModel& m = u.model;
    m.ChannelFlags |= ChannelFlag::Channel1;
    if (linked(m) && !keepLinkedTx)
        for (int ch = 0; ch < 3; ++ch)
            if (channelEnabled(m, ch))
                putWord(m, txAt(ch), wordAt(m, rxAt(ch)));
    // The forced value is read after the channel step. pageRules depends only on mode, role,
    // Broadcasting and PowerSaveOff, none of which this function changes.
    if (!keepRxAddrForTx)
        if (const auto forced = pageRules(u).ForceRxAddrForTx)
            m.RxAddrForTx = *forced;
}

// An unknown name gives an empty string, which cannot be told apart from a field whose text is
// empty, such as a route with no digipeaters.
QString FieldText(const UnitConfig& unit, const QString& name) {
    const UnitField* f = findUnitField(name);
    return f ? f->Text(unit) : QString();
}

// The snapped text is kept only if it turns back into the same word and lies on the raster.
// Otherwise, and for a zero word or a grid of 0 or less, the exact frequency of the word is
// written, which setFrequency accepts back unchanged.
QString WordText(quint32 word, qint32 gridStepHz) {
    const double f = RegisterToFrequency(qint32(word));
    if (gridStepHz > 0 && word != 0) {
        const QString snapped = FormatFrequencyText(ShortestDecimal(f), gridStepHz);
        const double v = LeadingNumber(snapped);
        if (FrequencyToWord(v) == word && onRaster(v, gridStepHz))
            return snapped;
    }
    return ShortestDecimal(f);
}

} // namespace knet7
