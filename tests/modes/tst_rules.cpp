/*
 * Checks the mode rules against tables of inputs and the change each one should produce. Each
 * `_data` slot builds rows, and its partner slot fetches them and calls one rule: the Mirror
 * cycle, the Low Energy cycle, the power-save checks after the off time, after the boot time and
 * after the own check, and the safety options. Every optional result goes through `shown`, so a
 * row can state "no change" as "-" next to real texts. Power-save-off consequences are compared
 * whole, field by field, through the struct's equality.
 */
#include "modes/rules.h"

#include <limits>
#include <QTest>

using namespace knet7;

namespace {

// "-" stands for "no change".
QString shown(const std::optional<QString>& text) {
    return text ? *text : QStringLiteral("-");
}

// The cycle is written with the name of its unit, for example "10s" or "7min".
QString shown(const std::optional<LowEnergyCycleChange>& change) {
    if (!change)
        return QStringLiteral("-");
    // Indexed by the enum's integer value, so this order must follow `CycleUnit`. In the rows,
    // unit 1 is "one minute" and unit 2 is "hours".
    const char* units[] = {"s", "min", "h"};
    return change->Cycle + QLatin1StringView(units[int(change->Unit)]);
}

// Stands for values far beyond the fields, which hold at most 255. Rows that use it expect the
// result capped at 255, not a wrapped number.
constexpr qint64 kHuge = std::numeric_limits<qint64>::max();

} // namespace

// QtTest runs each private slot as a test. A slot named `foo_data` fills the rows that `foo` then
// runs once per row.
class TestRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mirrorCycle_data() {
        QTest::addColumn<bool>("seconds");
        QTest::addColumn<bool>("slave");
        QTest::addColumn<int>("channels");
        QTest::addColumn<bool>("analog");
        QTest::addColumn<qint64>("boot");
        QTest::addColumn<qint64>("cycle");
        QTest::addColumn<QString>("result");
        // Cycles in minutes, slave units and units with no channel keep their cycle, whatever the
        // other columns say.
        QTest::newRow("minutes") << false << false << 1 << true << qint64(25) << qint64(1) << "-";
        QTest::newRow("slave") << true << true << 1 << true << qint64(25) << qint64(1) << "-";
        QTest::newRow("no channel") << true << false << 0 << false << qint64(0) << qint64(0) << "-";
        // Analog on: boot 2.5 s plus 2 s (one channel) or 3 s (two or three).
        QTest::newRow("on, 1 ch, short")
            << true << false << 1 << true << qint64(25) << qint64(1) << "4";
        // Boot 25 with one channel needs 4.5 s. A cycle of 4 still falls short, so the row expects
        // the whole seconds of that need, 4, even though the text equals the cycle already set.
        QTest::newRow("on, 1 ch, 4 s")
            << true << false << 1 << true << qint64(25) << qint64(4) << "4";
        // 5 s covers 4.5 s, so nothing changes.
        QTest::newRow("on, 1 ch, 5 s")
            << true << false << 1 << true << qint64(25) << qint64(5) << "-";
        // Two channels add 3 s: 2.5 + 3 = 5.5, so 5 falls short and the row expects 5.
        QTest::newRow("on, 2 ch, 5 s")
            << true << false << 2 << true << qint64(25) << qint64(5) << "5";
        QTest::newRow("on, 3 ch, 6 s")
            << true << false << 3 << true << qint64(25) << qint64(6) << "-";
        // Boot 30 gives 3 + 2 = 5 s exactly, so a cycle of 4 is raised to 5.
        QTest::newRow("on, whole seconds")
            << true << false << 1 << true << qint64(30) << qint64(4) << "5";
        // With no boot time, three channels need just their 3 s.
        QTest::newRow("on, 3 ch, no boot time")
            << true << false << 3 << true << qint64(0) << qint64(2) << "3";
        QTest::newRow("on, boot beyond the field")
            << true << false << 1 << true << kHuge << qint64(1) << "255";
        // Analog off.
        QTest::newRow("off, 1 ch, 0 s")
            << true << false << 1 << false << qint64(99) << qint64(0) << "1";
        // With analog off, the boot time of 99 plays no part: one channel needs 1 s, so 0 is
        // raised to 1 and 1 is kept.
        QTest::newRow("off, 1 ch, 1 s")
            << true << false << 1 << false << qint64(99) << qint64(1) << "-";
        // Two or three channels: compared with 3, written as 2.
        QTest::newRow("off, 2 ch, 1 s")
            << true << false << 2 << false << qint64(0) << qint64(1) << "2";
        // 2 is below the 3 it is compared with, so the row counts it as a change, even though the
        // text written is the same.
        QTest::newRow("off, 2 ch, 2 s")
            << true << false << 2 << false << qint64(0) << qint64(2) << "2";
        QTest::newRow("off, 3 ch, 0 s")
            << true << false << 3 << false << qint64(0) << qint64(0) << "2";
        // 3 meets the comparison, so nothing is written.
        QTest::newRow("off, 3 ch, 3 s")
            << true << false << 3 << false << qint64(0) << qint64(3) << "-";
    }
    void mirrorCycle() {
        QFETCH(bool, seconds);
        QFETCH(bool, slave);
        QFETCH(int, channels);
        QFETCH(bool, analog);
        QFETCH(qint64, boot);
        QFETCH(qint64, cycle);
        QFETCH(QString, result);
        // The braces fill the input's fields by position, so the column order above must follow
        // the declaration order of that struct.
        QCOMPARE(shown(EnforceMirrorCycle({seconds, slave, channels, analog, boot, cycle})),
                 result);
    }

    // The row names give the need as modTimeout × itsAddr in tenths of a second. For example 20 ×
    // 4 = 80 gives 8 s, and 255 × 16 = 4080 gives 408 s.
    void lowEnergyCycle_data() {
        QTest::addColumn<qint64>("modTimeout");
        QTest::addColumn<qint64>("itsAddr");
        QTest::addColumn<qint64>("cycle");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("result");
        // A cycle below the need is raised to two seconds above it: 8 + 2 = 10.
        QTest::newRow("8 s needed, 5 s set") << qint64(20) << qint64(4) << qint64(5) << 0 << "10s";
        QTest::newRow("cycle equal to need") << qint64(20) << qint64(4) << qint64(8) << 0 << "-";
        // 60 s covers 8 s, so a cycle in minutes is kept.
        QTest::newRow("one minute is enough") << qint64(20) << qint64(4) << qint64(1) << 1 << "-";
        // 7 × 3 = 21 gives a need of 2.1 s. The cycle of 2 is short, and the row expects 4 s.
        QTest::newRow("fraction of a second") << qint64(7) << qint64(3) << qint64(2) << 0 << "4s";
        // Address 0 makes the need zero, so even a cycle of 0 is enough.
        QTest::newRow("address 0") << qint64(255) << qint64(0) << qint64(0) << 0 << "-";
        // need 408 s: 409 is beyond the field, so 7 minutes.
        QTest::newRow("to minutes") << qint64(255) << qint64(16) << qint64(255) << 0 << "7min";
        // 6 min = 360 s is below 408 s. 7 min = 420 s is the first whole number of minutes above
        // it.
        QTest::newRow("6 minutes too short")
            << qint64(255) << qint64(16) << qint64(6) << 1 << "7min";
        QTest::newRow("hours ample") << qint64(255) << qint64(16) << qint64(1) << 2 << "-";
        // 253.5 + 2 = 255.5 does not fit, and the row expects the field's top, 255 s.
        QTest::newRow("need 253.5 s") << qint64(195) << qint64(13) << qint64(0) << 0 << "255s";
        // need 254 s: need + 2 would be 256; the field holds at most 255, still >= need.
        QTest::newRow("need 254 s") << qint64(254) << qint64(10) << qint64(0) << 0 << "255s";
        // Just above 254 s the rule switches to minutes: 5 min = 300 s is the first whole number
        // of minutes over 254.1 s.
        QTest::newRow("need 254.1 s") << qint64(77) << qint64(33) << qint64(0) << 0 << "5min";
        // With both inputs at kHuge, the minute field is capped at 255 as well.
        QTest::newRow("beyond the fields") << kHuge << kHuge << qint64(0) << 0 << "255min";
    }
    void lowEnergyCycle() {
        QFETCH(qint64, modTimeout);
        QFETCH(qint64, itsAddr);
        QFETCH(qint64, cycle);
        QFETCH(int, unit);
        QFETCH(QString, result);
        // The integer column is cast straight to the enum, so 0, 1 and 2 must be valid `CycleUnit`
        // values.
        QCOMPARE(shown(EnforceLowEnergyCycle(modTimeout, itsAddr, cycle, CycleUnit(unit))), result);
    }

    // The extra parentheses keep QCOMPARE from splitting its arguments at the commas inside the
    // braces. In these rows a first argument of 0 or below gives false, "0" and an LBT change that
    // depends on the second argument (Enable for 2 and 3, Unchanged for 1 and 0). A positive first
    // argument gives true, no text and UncheckAndDisable.
    void powerSaveOffConsequences() {
        QCOMPARE(PowerSaveOffConsequences(0, 2),
                 (PowerSaveOffEffect{false, QStringLiteral("0"), LbtChange::Enable}));
        QCOMPARE(PowerSaveOffConsequences(0, 3),
                 (PowerSaveOffEffect{false, QStringLiteral("0"), LbtChange::Enable}));
        QCOMPARE(PowerSaveOffConsequences(0, 1),
                 (PowerSaveOffEffect{false, QStringLiteral("0"), LbtChange::Unchanged}));
        QCOMPARE(PowerSaveOffConsequences(-3, 0),
                 (PowerSaveOffEffect{false, QStringLiteral("0"), LbtChange::Unchanged}));
        QCOMPARE(PowerSaveOffConsequences(5, 3),
                 (PowerSaveOffEffect{true, std::nullopt, LbtChange::UncheckAndDisable}));
        QCOMPARE(PowerSaveOffConsequences(1, 0),
                 (PowerSaveOffEffect{true, std::nullopt, LbtChange::UncheckAndDisable}));
    }

    void pwSava_data() {
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("master");
        QTest::addColumn<qint64>("off");
        QTest::addColumn<qint64>("on");
        QTest::addColumn<qint64>("boot");
        QTest::addColumn<QString>("result");
        // Keeps each row on one line. The parameters follow the columns in order: which check
        // runs, mode, master, off, on, boot, result.
        auto row = [](const char* tag, const char* after, int mode, bool master, qint64 off,
                      qint64 on, qint64 boot, const char* result) {
            QTest::newRow(tag) << after << mode << master << off << on << boot << result;
        };
        // The slave rows expect boot + 10. Here 20 gives 30.
        row("off: slave wakes after boot", "off", 2, false, 5, 0, 20, "30");
        // A Master gets the field's top, 255, instead of a time after boot.
        row("off: master always on", "off", 2, true, 5, 0, 20, "255");
        row("off: slave without boot time", "off", 2, false, 5, 7, 0, "-");
        row("off: power save off", "off", 2, true, 0, 7, 20, "-");
        row("off: Radiomodem", "off", 3, true, 5, 7, 20, "-");
        // 245 + 10 = 255 still fits exactly.
        row("off: longest boot", "off", 2, false, 5, 0, 245, "255");
        // The boot time kHuge expects the cap 255, so the sum must not wrap.
        row("off: boot beyond the field", "off", 2, false, 5, 0, kHuge, "255");
        // After the boot-time check, only a slave with power save on, a boot time and mode 2 gets
        // a value.
        row("boot: slave", "boot", 2, false, 5, 0, 20, "30");
        row("boot: master", "boot", 2, true, 5, 0, 20, "-");
        row("boot: power save off", "boot", 2, false, 0, 0, 20, "-");
        row("boot: no boot time", "boot", 2, false, 5, 0, 0, "-");
        row("boot: Low Energy", "boot", 1, false, 5, 0, 20, "-");
        row("own: master", "own", 2, true, 5, 10, 20, "255");
        row("own: master 0", "own", 2, true, 5, 0, 20, "-");
        // An on time of 25 is below boot + 10 = 30, so it is raised to 30. At 30 (next row) it is
        // kept.
        row("own: slave too early", "own", 2, false, 5, 25, 20, "30");
        row("own: slave in time", "own", 2, false, 5, 30, 20, "-");
        row("own: slave 0", "own", 2, false, 5, 0, 20, "30");
        row("own: slave no boot time", "own", 2, false, 5, 1, 0, "-");
        row("own: Mirror", "own", 0, true, 5, 10, 20, "-");
        // Both extremes of qint64 at once; the row still expects 255.
        row("own: extremes", "own", 2, false, 5, -kHuge - 1, kHuge, "255");
    }
    void pwSava() {
        QFETCH(QString, after);
        QFETCH(int, mode);
        QFETCH(bool, master);
        QFETCH(qint64, off);
        QFETCH(qint64, on);
        QFETCH(qint64, boot);
        QFETCH(QString, result);
        // Filled by position in the order mode, master, off, on, boot.
        const PowerSaveInputs in{mode, master, off, on, boot};
        // Any tag other than "off" or "boot" runs the own check.
        const auto text = after == "off"    ? PwSavaAfterOffTimeCheck(in)
                          : after == "boot" ? PwSavaAfterBootTimeCheck(in)
                                            : PwSavaAfterOwnCheck(in);
        QCOMPARE(shown(text), result);
    }

    void safetyOptions() {
        const SafetyOptionsState off{};
        // "0", "00" and "" all give the default state, so a zero in any form, or no text, turns
        // the options off.
        QCOMPARE(UpdateSafetyOptions("0", true, true, false), off);
        QCOMPARE(UpdateSafetyOptions("00", true, true, false), off);
        QCOMPARE(UpdateSafetyOptions("", true, true, false), off);

        // Fields left unset keep their defaults. The comparison therefore relies on
        // `SafetyOptionsState` starting all false and empty, and on its `operator==`.
        SafetyOptionsState hoursOff;
        hoursOff.OptionsEnabled = true;
        hoursOff.HourSelected = true;
        hoursOff.StateOffSelected = true;
        // With the flags true, false, the text "5" selects hours and the off state. The next case,
        // false, true, selects minutes and the on state.
        QCOMPARE(UpdateSafetyOptions("5", true, false, false), hoursOff);

        SafetyOptionsState minutesOn;
        minutesOn.OptionsEnabled = true;
        minutesOn.MinSelected = true;
        minutesOn.StateOnSelected = true;
        QCOMPARE(UpdateSafetyOptions("255", false, true, false), minutesOn);

        SafetyOptionsState disabled;
        disabled.SafeValueText = QStringLiteral("0");
        disabled.DisableSafeValue = true;
        // A true last flag outweighs the value "12": the safe value becomes "0" and is disabled.
        QCOMPARE(UpdateSafetyOptions("12", true, true, true), disabled);
    }
};

// No application object is created, so these rules run without an event loop.
QTEST_APPLESS_MAIN(TestRules)
#include "tst_rules.moc"
