// The channel plan on page 2: band and spacing menus with their limits and power
// options, typed frequencies with their corrections and messages, F5/F6 stepping, the
// channel rules (main channel, agility, link), the separation colours and the words
// packed for the radio.

#include "formfixture.h"

#include "model/textnumbers.h"
#include "radio/frequency.h"

#include <QtTest>
#include <QtWidgets>

namespace {

// Fixed background colours the form gives a frequency box after the separation check: pure green
// when channels are far enough apart, pure red when they are too close. Tests compare against
// these exactly.
const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);

// The main window after start-up. The start-up gathering takes the spacing from the
// menu into the model; the codes are set here as it leaves them.
struct StartedWindow : FormFixture {
    // Matches the start-up state that startUpState checks: the "khz25" and "banda_quattro" items
    // are checked. The spacing code follows the menu's numbering;
    // spacingWithoutConfigurationWaitsForTheNextBand shows "khz50" stores 2. The band code is the
    // band item's position plus one.
    StartedWindow() {
        config.model.SpacingCode = 1;
        config.model.BandCode = 4;
    }
};

// A main window as a technician finds it once a configuration is present: page 2
// shown, the chosen spacing and band applied through their menus.
struct Page2 : StartedWindow {
    // The order matters. The spacing is chosen before the band because, with no configuration
    // loaded, a spacing choice only takes effect at the next band choice. configLoaded is set only
    // after both menus have run; a spacing choice with a configuration present reloads the mode
    // defaults and resets the band to 4.
    explicit Page2(const char* spacingItem = "khz25", const char* bandItem = "banda_quattro") {
        menu(spacingItem);
        menu(bandItem);
        config.configLoaded = true;
        // Switches to page 2 and flushes pending events, so later focus and visibility checks see
        // the page actually shown.
        child<QTabWidget>("SSTab1")->setCurrentIndex(1);
        QApplication::processEvents();
    }

    // Triggers the menu action by object name, so its triggered handler runs just as for a user
    // choice.
    void menu(const char* item) const { child<QAction>(item)->trigger(); }
    QCheckBox* ch(int i) const { return form->chBox(i); }
    QLineEdit* rx(int i) const { return form->rxBox(i); }
    QLineEdit* tx(int i) const { return form->txBox(i); }
    QCheckBox* link() const { return child<QCheckBox>("P2_FLink"); }
    QLabel* errMsg2() const { return child<QLabel>("ErrMsg2"); }
    // A control that takes the focus without running any rule when it gets it.
    QWidget* elsewhere() const { return child<QCheckBox>("P2_LBT"); }

    // A band choice leaves RX and TX linked; the user may untie them.
    void setLinked(bool linked) const {
        // Clicks only when the state differs, so the form's link handler runs for a real change
        // and never for a no-op.
        if (link()->isChecked() != linked)
            link()->click();
    }

    // Link on, then channels 2 and 3 on as far as `channels` says (1..3).
    void enableChannels(int channels) const {
        // Channels are switched on in order, 2 before 3: channel 3 refuses to turn on without
        // channel 2, and channel 2 needs the link. For example, enableChannels(3) links, then
        // clicks ch(1) and ch(2).
        setLinked(true);
        for (int i = 1; i < channels; ++i)
            ch(i)->click();
    }

    // The hint label text after the mouse moves over `w`.
    QString hintOver(QWidget* w) const {
        // A mouse move at local point (2,2) with no buttons pressed is enough for the form to
        // update the Info2 hint label for the widget under the pointer. The event is sent
        // synchronously, so the label can be read straight after.
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        return child<QLabel>("Info2")->text();
    }

    // Rebuilds one 24-bit synthesiser word from three consecutive bytes, most significant first.
    // Bytes 0x01, 0x02, 0x03 at offset `at` give 0x010203. Channel 1's RX word starts at offset 0
    // and its TX word at offset 9.
    quint32 word(int at) const {
        const auto& r = config.model.ChannelRegisters;
        return quint32(r[at]) << 16 | quint32(r[at + 1]) << 8 | r[at + 2];
    }
};

// The Base role is the background of a line edit, which is where the form paints its green or red
// separation colour.
QColor background(QLineEdit* box) {
    return box->palette().color(QPalette::Base);
}

// True when the box's background equals the application's default Base colour for the same colour
// group, meaning no separation colour is left on it. Comparing in the box's current group avoids
// false mismatches between active and inactive palettes.
bool hasWindowColour(QLineEdit* box) {
    const QPalette p = box->palette();
    return p.color(QPalette::Base) ==
           QApplication::palette(box).color(p.currentColorGroup(), QPalette::Base);
}

// Collects the checked actions among `items`. Tests compare the result with a one-element list to
// prove exactly one band and one spacing item is checked at a time.
QStringList checkedItems(const Page2& f, const QStringList& items) {
    QStringList checked;
    for (const QString& item : items)
        if (f.child<QAction>(item.toLatin1().constData())->isChecked())
            checked << item;
    return checked;
}

// Listed in menu order, so an item's index plus one is its BandCode. For example, "banda_cinque"
// is at index 4 and gives code 5.
const QStringList kBandItems{"banda_uno",    "banda_due", "banda_tre",  "banda_quattro",
                             "banda_cinque", "banda_sei", "banda_sette"};
const QStringList kSpacingItems{"khz12_5", "khz25", "khz50"};

} // namespace

// Drives the page 2 channel plan through its real widgets and menus, then checks the widgets, the
// plan values in `f.plan` and the packed model bytes in `config.model`.
class TestChannelPlan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startUpState();

    void bandAndSpacing_data();
    void bandAndSpacing();
    void sameBandTwiceChangesNothingButBand4IsReapplied();
    void bandChangeUnchecksChannels3Then2();
    void spacingWithoutConfigurationWaitsForTheNextBand();
    void spacingShowsAndHidesChannels2And3();
    void spacingWithConfigurationReloadsDefaults();
    void powerOptionsFromAConfiguration_data();
    void powerOptionsFromAConfiguration();

    void typedFrequency_data();
    void typedFrequency();
    void pastedText_data();
    void pastedText();
    void storedErrorShowsWhenTheBoxGetsTheFocusAgain();
    void packedWords_data();
    void packedWords();

    void stepping_data();
    void stepping();

    void channelRules();
    void channel3NeedsChannel2AndChannel2WaitsForChannel3();
    void separationColours_data();
    void separationColours();
    void linkIsKeptWhileAgilityIsOn();
    void channel2RefusalEndsWhenTheLinkWasDroppedQuietly();
    void hints();
    void lbtExcludesPowerSave();
    void lbtLeavesPowerSaveClosedWhereTheModeHasNone_data();
    void lbtLeavesPowerSaveClosedWhereTheModeHasNone();
    void aClickIntoAFrequencySelectsItsText();
    void showAndReadChannelFrequencies();
};

void TestChannelPlan::startUpState() {
    // Uses StartedWindow rather than Page2 so that no band or spacing menu has run and the state
    // is exactly what start-up leaves.
    StartedWindow f;
    Form1& w = *f.form;
    QVERIFY(w.chBox(0)->isChecked());
    QVERIFY(!w.chBox(1)->isChecked());
    QVERIFY(!w.chBox(2)->isChecked());
    QVERIFY(!f.child<QCheckBox>("P2_FLink")->isChecked());
    QCOMPARE(w.rxBox(0)->text(), QStringLiteral("869.41250"));
    QCOMPARE(w.txBox(0)->text(), QStringLiteral("869.41250"));
    // The link is off at start-up, so the TX box stays editable. A band choice turns the link on,
    // which Page2-based tests rely on.
    QVERIFY(!w.txBox(0)->isReadOnly()); // not linked
    QVERIFY(!knet7::ownEnabled(w.rxBox(1)));
    QVERIFY(f.child<QRadioButton>("P2_PowerHigh")->isChecked());
    QVERIFY(f.child<QAction>("banda_quattro")->isChecked());
    QVERIFY(f.child<QAction>("khz25")->isChecked());
    // Every channel's words hold its default frequency: 869.4125, 869.4625, 869.5125.
    const auto& r = f.config.model.ChannelRegisters;
    const std::array<quint8, 18> expected{0x6C, 0xAD, 0x33, 0x6C, 0xAE, 0xCD, 0x6C, 0xB0, 0x66,
                                          0x6C, 0xAD, 0x33, 0x6C, 0xAE, 0xCD, 0x6C, 0xB0, 0x66};
    QCOMPARE(r, expected);
}

void TestChannelPlan::bandAndSpacing_data() {
    QTest::addColumn<QString>("spacing");
    QTest::addColumn<QString>("band");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<QString>("channel1");
    QTest::addColumn<QList<bool>>("enabled"); // low, mid, high
    QTest::addColumn<QString>("selected");

    const QList<bool> all{true, true, true};
    const QList<bool> lowMid{true, true, false};
    const QList<bool> lowOnly{true, false, false};
    // Each row lists the bounds and first frequency for one band and spacing, the power options
    // that stay enabled (low, mid, high) and the one selected after the band choice. Band 5 allows
    // only low, band 4 allows all and picks high, and the others allow low and mid and pick mid.
    QTest::newRow("band 5 at 50 kHz")
        << "khz50"
        << "banda_cinque" << 869.725 << 869.975 << "869.72500" << lowOnly << "P2_PowerLow";
    QTest::newRow("band 4 at 12.5 kHz")
        << "khz12_5"
        << "banda_quattro" << 869.40625 << 869.64375 << "869.40625" << all << "P2_PowerHigh";
    QTest::newRow("band 4 at 50 kHz")
        << "khz50"
        << "banda_quattro" << 869.425 << 869.625 << "869.42500" << all << "P2_PowerHigh";
    QTest::newRow("band 1 at 25 kHz")
        << "khz25"
        << "banda_uno" << 863.0125 << 869.9875 << "863.01250" << lowMid << "P2_PowerMid";
    QTest::newRow("band 2 at 12.5 kHz")
        << "khz12_5"
        << "banda_due" << 868.00625 << 868.59375 << "868.00625" << lowMid << "P2_PowerMid";
    QTest::newRow("band 3 at 25 kHz")
        << "khz25"
        << "banda_tre" << 868.7125 << 869.1875 << "868.71250" << lowMid << "P2_PowerMid";
    QTest::newRow("band 6 at 25 kHz")
        << "khz25"
        << "banda_sei" << 870.0125 << 875.9875 << "870.01250" << lowMid << "P2_PowerMid";
    QTest::newRow("band 7 at 25 kHz")
        << "khz25"
        << "banda_sette" << 870.0125 << 875.7875 << "870.01250" << lowMid << "P2_PowerMid";
}

void TestChannelPlan::bandAndSpacing() {
    QFETCH(QString, spacing);
    QFETCH(QString, band);
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(QString, channel1);
    QFETCH(QList<bool>, enabled);
    QFETCH(QString, selected);

    Page2 f(spacing.toLatin1().constData(), band.toLatin1().constData());
    QCOMPARE(f.plan.BandLowerMHz, lower);
    QCOMPARE(f.plan.BandUpperMHz, upper);
    QCOMPARE(checkedItems(f, kBandItems), QStringList{band});
    QCOMPARE(checkedItems(f, kSpacingItems), QStringList{spacing});
    // BandCode follows the menu position: for "banda_uno" the index is 0, so the code is 1.
    QCOMPARE(int(f.config.model.BandCode), int(kBandItems.indexOf(band)) + 1);
    QCOMPARE(f.rx(0)->text(), channel1);

    const char* options[] = {"P2_PowerLow", "P2_PowerMid", "P2_PowerHigh"};
    for (int i = 0; i < 3; ++i) {
        auto* option = f.child<QRadioButton>(options[i]);
        QCOMPARE(knet7::ownEnabled(option), enabled[i]);
        QCOMPARE(option->isChecked(), selected == QLatin1String(options[i]));
    }

    // The highest channel is the upper limit: typing above it gives exactly that text.
    FormFixture::typeAndLeave(f.rx(0), QStringLiteral("880"), f.elsewhere());
    // Field index 22 is the one the form files RX channel 1 errors under. typedFrequency uses 25
    // for the TX box.
    QCOMPARE(f.form->fieldError(22),
             QStringLiteral("For this sub-band the maximum allowed frequency is ") +
                 knet7::ShortestDecimal(upper));
}

void TestChannelPlan::sameBandTwiceChangesNothingButBand4IsReapplied() {
    Page2 f("khz25", "banda_due");
    // Sets a non-default frequency and power first, so a re-application of the band would visibly
    // undo them.
    FormFixture::typeAndLeave(f.rx(0), QStringLiteral("868.3"), f.elsewhere());
    f.child<QRadioButton>("P2_PowerLow")->click();
    // Re-choosing band 2 keeps both the typed 868.3 and low power: choosing the band already shown
    // is ignored.
    f.menu("banda_due");
    QCOMPARE(f.rx(0)->text(), QStringLiteral("868.30000"));
    QVERIFY(f.child<QRadioButton>("P2_PowerLow")->isChecked());
    QCOMPARE(checkedItems(f, kBandItems), QStringList{"banda_due"});

    f.menu("banda_quattro");
    FormFixture::typeAndLeave(f.rx(0), QStringLiteral("869.5"), f.elsewhere());
    f.child<QRadioButton>("P2_PowerLow")->click();
    // Band 4 behaves differently: choosing it again resets channel 1 to its lower bound 869.4125
    // and power back to high, stored as PowerLevel 2.
    f.menu("banda_quattro");
    QCOMPARE(f.rx(0)->text(), QStringLiteral("869.41250"));
    QVERIFY(f.child<QRadioButton>("P2_PowerHigh")->isChecked());
    QCOMPARE(f.config.model.PowerLevel, quint8(2));
}

void TestChannelPlan::bandChangeUnchecksChannels3Then2() {
    Page2 f;
    // Starts with all three channels on so the band change has to switch both extra channels off.
    f.enableChannels(3);
    QVERIFY(f.ch(1)->isChecked() && f.ch(2)->isChecked());
    f.menu("banda_uno");
    QVERIFY(f.ch(0)->isChecked());
    QVERIFY(!f.ch(1)->isChecked());
    QVERIFY(!f.ch(2)->isChecked());
    // The guard counter must be back at 0 after the band change unchecks channels 3 and 2. A
    // leftover count would swallow the user's next channel click.
    QCOMPARE(f.form->channelClickGuard(), quint8(0));
    for (int i = 1; i <= 2; ++i) {
        QVERIFY(f.rx(i)->text().isEmpty() && f.tx(i)->text().isEmpty());
        QVERIFY(!knet7::ownEnabled(f.rx(i)) && !knet7::ownEnabled(f.tx(i)));
        // Switched-off channels lose any green or red separation colour as well as their text.
        QVERIFY(hasWindowColour(f.rx(i)) && hasWindowColour(f.tx(i)));
    }
    QVERIFY(hasWindowColour(f.rx(0)) && hasWindowColour(f.tx(0)));
    QCOMPARE(f.rx(0)->text(), QStringLiteral("863.01250"));
    // The band change leaves RX and TX linked.
    QVERIFY(f.link()->isChecked());
}

void TestChannelPlan::spacingWithoutConfigurationWaitsForTheNextBand() {
    // configLoaded stays false here, so choosing a spacing only records the code and moves the
    // menu check.
    StartedWindow f;
    f.child<QAction>("khz50")->trigger();
    QCOMPARE(f.config.model.SpacingCode, quint8(2));
    QVERIFY(f.child<QAction>("khz50")->isChecked());
    QVERIFY(!f.child<QAction>("khz25")->isChecked());
    // The plan still has the 25 kHz bounds and spacing until a band is chosen.
    QCOMPARE(f.plan.BandLowerMHz, 869.4125); // still the 25 kHz grid
    QCOMPARE(f.plan.ChannelSpacingMHz, 0.025);
    f.child<QAction>("banda_quattro")->trigger();
    // Re-choosing band 4 applies the stored 50 kHz spacing: the lower bound moves to 869.425 and
    // the grid step becomes 25000 Hz.
    QCOMPARE(f.plan.BandLowerMHz, 869.425);
    QCOMPARE(f.plan.GridStepHz, 25000);
}

void TestChannelPlan::spacingShowsAndHidesChannels2And3() {
    StartedWindow f;
    // The checkbox and both boxes of channels 2 and 3, six widgets counted together.
    const char* six[] = {"P2_Ch_1",       "P2_Ch_2",       "RXFreqInput_1",
                         "RXFreqInput_2", "TXFreqInput_1", "TXFreqInput_2"};
    auto hidden = [&] {
        int n = 0;
        for (const char* name : six)
            n += f.child<QWidget>(name)->isHidden() ? 1 : 0;
        return n;
    };
    QCOMPARE(hidden(), 0);
    f.child<QAction>("khz50")->trigger();
    // At 50 kHz the extra channels are hidden, so only channel 1 remains.
    QCOMPARE(hidden(), 6);
    f.child<QAction>("khz12_5")->trigger();
    // Choosing 12.5 kHz does not change visibility either way, so they stay hidden from the 50 kHz
    // step.
    QCOMPARE(hidden(), 6); // 12.5 kHz leaves them as they are
    f.child<QAction>("khz25")->trigger();
    QCOMPARE(hidden(), 0);
    // Channel 1's checkbox is never hidden by any spacing.
    QVERIFY(!f.child<QWidget>("P2_Ch_0")->isHidden());
}

void TestChannelPlan::spacingWithConfigurationReloadsDefaults() {
    Page2 f("khz25", "banda_tre");
    f.enableChannels(2);
    // Sets marker values that a defaults reload would overwrite, so the test can tell whether a
    // reload happened.
    f.config.model.OperatingMode = 3;
    f.config.model.TimeDtx = 99;
    // Choosing the spacing that is already checked must not reload anything: TimeDtx keeps 99 and
    // channel 2 stays on.
    f.menu("khz25"); // the spacing shown: nothing happens
    QCOMPARE(f.config.model.TimeDtx, quint8(99));
    QVERIFY(f.ch(1)->isChecked());

    // A different spacing with a configuration loaded resets the mode's defaults, moves to band 4
    // at 50 kHz, switches the extra channels off and hides them.
    f.menu("khz50");
    const knet7::ConfigModel& m = f.config.model;
    QCOMPARE(m.TimeDtx, quint8(15)); // the defaults of the Radiomodem mode
    QVERIFY(m.Broadcasting);
    QCOMPARE(m.SpacingCode, quint8(2));
    QCOMPARE(m.BandCode, quint8(4));
    QCOMPARE(m.PowerLevel, quint8(2));
    QCOMPARE(checkedItems(f, kBandItems), QStringList{"banda_quattro"});
    QCOMPARE(f.plan.BandLowerMHz, 869.425);
    QCOMPARE(f.rx(0)->text(), QStringLiteral("869.42500"));
    QVERIFY(!f.ch(1)->isChecked() && !f.ch(2)->isChecked());
    QVERIFY(f.ch(1)->isHidden() && f.rx(2)->isHidden());
    QVERIFY(f.child<QRadioButton>("P2_PowerHigh")->isChecked());
}

void TestChannelPlan::powerOptionsFromAConfiguration_data() {
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("level");
    QTest::addColumn<QList<bool>>("enabled");
    QTest::addColumn<QList<bool>>("selected");

    // Each row writes a band code and a power level straight into the model. Level 0 selects low,
    // 1 mid and 2 high. A level the form does not know, such as 7, selects nothing, and a high
    // level read in a band that forbids it stays checked even though its option is greyed.
    QTest::newRow("high power read in band 1 stays selected, greyed")
        << 1 << 2 << QList<bool>{true, true, false} << QList<bool>{false, false, true};
    QTest::newRow("mid power in band 5")
        << 5 << 1 << QList<bool>{true, false, false} << QList<bool>{false, true, false};
    QTest::newRow("unknown level selects none")
        << 4 << 7 << QList<bool>{true, true, true} << QList<bool>{false, false, false};
    QTest::newRow("unknown band leaves all enabled")
        << 0 << 0 << QList<bool>{true, true, true} << QList<bool>{true, false, false};
}

void TestChannelPlan::powerOptionsFromAConfiguration() {
    QFETCH(int, band);
    QFETCH(int, level);
    QFETCH(QList<bool>, enabled);
    QFETCH(QList<bool>, selected);

    // Starts from band 4 so that all three options are enabled and high is selected before
    // UpdatePowerOptions recomputes them from the model.
    Page2 f("khz25", "banda_quattro"); // high power selected
    f.config.model.BandCode = quint8(band);
    f.config.model.PowerLevel = quint8(level);
    f.form->UpdatePowerOptions();
    const char* options[] = {"P2_PowerLow", "P2_PowerMid", "P2_PowerHigh"};
    for (int i = 0; i < 3; ++i) {
        auto* option = f.child<QRadioButton>(options[i]);
        QCOMPARE(knet7::ownEnabled(option), enabled[i]);
        QCOMPARE(option->isChecked(), selected[i]);
    }
}

void TestChannelPlan::typedFrequency_data() {
    QTest::addColumn<QString>("spacing");
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("error");

    // Band 4 at 12.5 kHz runs from 869.40625 to 869.64375. A rejected entry falls back to the
    // lower bound and shows one of the messages below.
    const QString lower4 = QStringLiteral("869.40625"); // band 4 at 12.5 kHz
    const QString min4 =
        QStringLiteral("For this sub-band the minimum allowed frequency is 869.40625");
    const QString max4 =
        QStringLiteral("For this sub-band the maximum allowed frequency is 869.64375");
    const QString inputError = QStringLiteral("Frequency Input Error");
    const QString onlyNumbers = QStringLiteral("Only numbers are allowed");
    // Most rows share band 4 at 12.5 kHz, so this helper starts each row with those two columns.
    auto row = [](const char* name) -> QTestData& {
        return QTest::newRow(name) << "khz12_5"
                                   << "banda_quattro";
    };

    // 869.41 falls between grid points and is shown on the next one up, 869.4125, without any
    // message.
    row("off the grid snaps up") << "RXFreqInput_0"
                                 << "869.41"
                                 << "869.41250"
                                 << "";
    row("upper limit itself") << "RXFreqInput_0"
                              << "869.64375"
                              << "869.64375"
                              << "";
    // 869.64384 is 0.00009 MHz above the upper limit. That is within tolerance, so it is quietly
    // shown as the limit itself with no message.
    row("within the tolerance above the limit") << "RXFreqInput_0"
                                                << "869.64384"
                                                << "869.64375"
                                                << "";
    row("comma in fourth place") << "RXFreqInput_0"
                                 << "869,4" << lower4 << inputError;
    row("letter") << "RXFreqInput_0"
                  << "86a.4" << lower4 << onlyNumbers;
    row("four digits") << "RXFreqInput_0"
                       << "1000" << lower4 << inputError;
    // Empty, a bare "869" and "869." all parse below the band, so they get the minimum message
    // rather than a format error.
    row("empty") << "RXFreqInput_0"
                 << "" << lower4 << min4;
    row("exponent") << "RXFreqInput_0"
                    << "1e9" << lower4 << onlyNumbers;
    row("40 digits") << "RXFreqInput_0"
                     << "8694125000000000000000000000000000000000" << lower4 << inputError;
    row("minus sign") << "RXFreqInput_0"
                      << "-869.5" << lower4 << onlyNumbers;
    row("pasted with its unit") << "RXFreqInput_0"
                                << "869.5 MHz" << lower4 << onlyNumbers;
    row("point alone") << "RXFreqInput_0"
                       << "." << lower4 << onlyNumbers;
    row("whole MHz below the band") << "RXFreqInput_0"
                                    << "869" << lower4 << min4;
    row("above the band") << "RXFreqInput_0"
                          << "870"
                          << "869.64375" << max4;
    row("three digits and a point") << "RXFreqInput_0"
                                    << "869." << lower4 << min4;
    // Extra decimals are accepted and rounded to the five shown places.
    row("many decimals") << "RXFreqInput_0"
                         << "869.5000000000000000000000000000000000001"
                         << "869.50000"
                         << "";
    row("TX box, not linked") << "TXFreqInput_0"
                              << "869.7"
                              << "869.64375" << max4;
    row("TX box, letters") << "TXFreqInput_0"
                           << "abc" << lower4 << onlyNumbers;
    // 869.403125 in band 1 at 12.5 kHz is kept as typed with six decimals instead of being moved
    // onto a five-decimal value.
    QTest::newRow("grid midpoint stays") << "khz12_5"
                                         << "banda_uno"
                                         << "RXFreqInput_0"
                                         << "869.403125"
                                         << "869.403125"
                                         << "";
    QTest::newRow("whole MHz") << "khz12_5"
                               << "banda_uno"
                               << "RXFreqInput_0"
                               << "865"
                               << "865.00000"
                               << "";
    // At 25 kHz the minimum message prints the bound in its shortest form, 869.4125, not padded to
    // five decimals.
    QTest::newRow("empty at 25 kHz")
        << "khz25"
        << "banda_quattro"
        << "RXFreqInput_0"
        << ""
        << "869.41250"
        << "For this sub-band the minimum allowed frequency is 869.4125";
}

void TestChannelPlan::typedFrequency() {
    QFETCH(QString, spacing);
    QFETCH(QString, band);
    QFETCH(QString, boxName);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, error);

    Page2 f(spacing.toLatin1().constData(), band.toLatin1().constData());
    QLineEdit* box = f.box(boxName.toLatin1().constData());
    // RX boxes are named "RXFreqInput_n"; their errors are filed under field 22 and TX errors
    // under 25.
    const bool rx = boxName.startsWith(u'R');
    const int field = rx ? 22 : 25;
    // RX rows run linked and TX rows unlinked, because a linked TX box is read-only and could not
    // be typed into.
    f.setLinked(rx);
    // Clears the error line first, so a message left from the fixture cannot satisfy the
    // comparison below.
    f.form->errorLine().setMessage2(QString(), knet7::MessageTone::Failure);

    FormFixture::typeAndLeave(box, typed, f.elsewhere());

    QCOMPARE(box->text(), shown);
    QCOMPARE(f.form->fieldError(field), error);
    // On success the focus moves on to the other control. On failure the form pulls it back into
    // the box and shows the box's message on ErrMsg2.
    if (error.isEmpty()) {
        QVERIFY(f.elsewhere()->hasFocus());
    } else {
        // The focus is back in the box, which shows its message.
        QVERIFY(box->hasFocus());
        QCOMPARE(f.form->fieldIndex(), field);
        QCOMPARE(f.errMsg2()->text(), error);
        QVERIFY(f.errMsg2()->isVisible());
    }

    // The working value and the synthesiser word follow the corrected text.
    const double value = knet7::LeadingNumber(shown);
    QCOMPARE(rx ? f.plan.RxFreqMHz[0] : f.plan.TxFreqMHz[0], value);
    const quint32 word = f.word(rx ? 0 : 9);
    QCOMPARE(word, knet7::FrequencyToWord(value));
    // Decoding the stored word must land inside the band, allowing 0.0002 MHz (200 Hz) either
    // side, because a word reads back a few hertz off the exact frequency.
    const double fromWord = knet7::RegisterToFrequency(qint32(word));
    QVERIFY2(fromWord >= f.plan.BandLowerMHz - 0.0002 && fromWord <= f.plan.BandUpperMHz + 0.0002,
             qPrintable(QString::number(fromWord, 'f', 6)));
}

void TestChannelPlan::pastedText_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("error");

    // Pasted text goes through the same check as typed text. Newlines and tabs count as
    // non-digits, and a 5000-digit number is a format error.
    QTest::newRow("a frequency") << "869.5"
                                 << "869.50000"
                                 << "";
    QTest::newRow("two lines") << "869.5\n869.6"
                               << "869.41250"
                               << "Only numbers are allowed";
    QTest::newRow("a tab") << "\t869.5"
                           << "869.41250"
                           << "Only numbers are allowed";
    QTest::newRow("a long text") << QString(5000, u'9') << "869.41250"
                                 << "Frequency Input Error";
}

void TestChannelPlan::pastedText() {
    QFETCH(QString, clipboard);
    QFETCH(QString, shown);
    QFETCH(QString, error);

    Page2 f;
    QApplication::clipboard()->setText(clipboard);
    FormFixture::focus(f.rx(0));
    // Selecting all first makes the paste replace the box's text instead of being inserted into
    // it.
    f.rx(0)->selectAll();
    QTest::keyClick(f.rx(0), Qt::Key_V, Qt::ControlModifier);
    // Moving the focus away is what runs the box's check; the paste alone does not.
    FormFixture::focus(f.elsewhere());
    QCOMPARE(f.rx(0)->text(), shown);
    QCOMPARE(f.form->fieldError(22), error);
    QCOMPARE(f.word(0), knet7::FrequencyToWord(knet7::LeadingNumber(shown)));
}

void TestChannelPlan::storedErrorShowsWhenTheBoxGetsTheFocusAgain() {
    Page2 f;
    // "86a.4" contains a letter, so the box is reset to the lower bound 869.4125 and keeps its
    // error.
    FormFixture::typeAndLeave(f.rx(0), QStringLiteral("86a.4"), f.elsewhere());
    // The focus came back: the whole corrected text is selected, ready to be typed over,
    // and the box's message is on the error line.
    QVERIFY(f.rx(0)->hasFocus());
    QCOMPARE(f.rx(0)->text(), QStringLiteral("869.41250"));
    QCOMPARE(f.rx(0)->selectedText(), f.rx(0)->text());
    QCOMPARE(f.errMsg2()->text(), QStringLiteral("Only numbers are allowed"));

    // Leaving the corrected RX box passes its check; a failure in TX shows TX's message.
    f.setLinked(false);
    FormFixture::typeAndLeave(f.tx(0), QStringLiteral("870"), f.elsewhere());
    QVERIFY(f.tx(0)->hasFocus());
    QCOMPARE(f.errMsg2()->text(),
             QStringLiteral("For this sub-band the maximum allowed frequency is 869.6375"));
    // RX passed its check when the focus left it for TX, so its stored error is gone.
    QCOMPARE(f.form->fieldError(22), QString());

    // The corrected text passes when the box is left again, which clears its message.
    FormFixture::focus(f.elsewhere());
    QCOMPARE(f.form->fieldError(25), QString());
    FormFixture::focus(f.tx(0));
    // Returning to the box selects it as the current field and shows its now-empty message.
    QCOMPARE(f.form->fieldIndex(), 25);
    QCOMPARE(f.errMsg2()->text(), QString());
}

void TestChannelPlan::packedWords_data() {
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("at");
    QTest::addColumn<QByteArray>("bytes");

    // Each row types a frequency and checks the three stored bytes at the channel's offset, 0 for
    // RX and 9 for TX. A rejected text must leave the lower-bound bytes, the same as the first
    // row.
    QTest::newRow("RX channel 1") << "RXFreqInput_0"
                                  << "869.4125" << 0 << QByteArray("\x6C\xAD\x33");
    // Built with an explicit length because the last byte is zero and would otherwise end the
    // literal early.
    QTest::newRow("TX channel 1") << "TXFreqInput_0"
                                  << "869.5" << 9 << QByteArray("\x6C\xB0\x00", 3);
    QTest::newRow("RX channel 1, rejected text") << "RXFreqInput_0"
                                                 << "8x9" << 0 << QByteArray("\x6C\xAD\x33");
}

void TestChannelPlan::packedWords() {
    QFETCH(QString, boxName);
    QFETCH(QString, typed);
    QFETCH(int, at);
    QFETCH(QByteArray, bytes);

    Page2 f;
    // Move the channel off its default first so that the words must change.
    const QByteArray name = boxName.toLatin1();
    // RX runs linked and TX unlinked, so the TX box is writable.
    f.setLinked(at == 0);
    // Moving to 869.6 first means the expected bytes can only appear if the second entry was
    // actually packed.
    FormFixture::typeAndLeave(f.box(name.constData()), QStringLiteral("869.6"), f.elsewhere());
    FormFixture::typeAndLeave(f.box(name.constData()), typed, f.elsewhere());
    const auto& r = f.config.model.ChannelRegisters;
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(r.data()) + at, 3), bytes);
}

void TestChannelPlan::stepping_data() {
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("after");

    const int f5 = Qt::Key_F5;
    const int f6 = Qt::Key_F6;
    // Band 4 at 25 kHz runs from 869.4125 to 869.6375. F6 adds one spacing and F5 subtracts one,
    // so 869.5 becomes 869.525 or 869.475. Stepping past either end wraps to the other.
    QTest::newRow("F6 up") << false << "RXFreqInput_0"
                           << "869.5" << f6 << "869.52500";
    QTest::newRow("F5 down") << false << "RXFreqInput_0"
                             << "869.5" << f5 << "869.47500";
    QTest::newRow("F6 on the highest wraps") << false << "RXFreqInput_0"
                                             << "869.6375" << f6 << "869.41250";
    QTest::newRow("F5 on the lowest wraps") << false << "RXFreqInput_0"
                                            << "869.4125" << f5 << "869.63750";
    QTest::newRow("TX steps while not linked") << false << "TXFreqInput_0"
                                               << "869.4125" << f5 << "869.63750";
    // While linked, F6 in the read-only TX box changes nothing.
    QTest::newRow("TX locked while linked") << true << "TXFreqInput_0"
                                            << "869.4125" << f6 << "869.41250";
    // Linked, F6 on the highest RX value wraps it to 869.4125, and the TX box follows it.
    QTest::newRow("linked RX carries TX along") << true << "RXFreqInput_0"
                                                << "869.6375" << f6 << "869.41250";
}

void TestChannelPlan::stepping() {
    QFETCH(bool, linked);
    QFETCH(QString, boxName);
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(QString, after);

    Page2 f;
    const QByteArray name = boxName.toLatin1();
    QLineEdit* box = f.box(name.constData());
    // The start value is typed unlinked, because a linked TX box is read-only and would refuse the
    // start text.
    f.setLinked(false);
    FormFixture::typeAndLeave(box, start, f.elsewhere());
    f.setLinked(linked);
    QCOMPARE(f.link()->isChecked(), linked);
    // Saved so the unlinked case can prove that stepping RX leaves TX alone.
    const QString before = f.tx(0)->text();
    FormFixture::focus(box);
    QTest::keyClick(box, Qt::Key(key));
    QCOMPARE(box->text(), after);
    if (linked)
        QCOMPARE(f.tx(0)->text(), f.rx(0)->text());
    else if (box == f.rx(0))
        QCOMPARE(f.tx(0)->text(), before);
}

void TestChannelPlan::channelRules() {
    Page2 f;
    // Ch 1 cannot be unchecked and keeps its own frequency.
    FormFixture::typeAndLeave(f.rx(0), QStringLiteral("869.6"), f.elsewhere());
    // Clicking channel 1 is undone: it stays checked and keeps its typed 869.6 instead of being
    // reset. The guard counter returns to 0.
    f.ch(0)->click();
    QVERIFY(f.ch(0)->isChecked());
    QCOMPARE(f.rx(0)->text(), QStringLiteral("869.60000"));
    QCOMPARE(f.form->channelClickGuard(), quint8(0));

    // Without the link there is no agility: Ch 2 undoes itself, its boxes empty.
    f.setLinked(false);
    // Without the link, channel 2 unchecks itself and its boxes are cleared and disabled.
    f.ch(1)->click();
    QVERIFY(!f.ch(1)->isChecked());
    QVERIFY(f.rx(1)->text().isEmpty() && f.tx(1)->text().isEmpty());
    QVERIFY(!knet7::ownEnabled(f.rx(1)) && !knet7::ownEnabled(f.tx(1)));

    // With the link, Ch 2 and Ch 3 start at two and four spacings above the band.
    f.setLinked(true);
    // Linking makes TX read-only and copies the RX value into it.
    QVERIFY(f.tx(0)->isReadOnly());
    QCOMPARE(f.tx(0)->text(), f.rx(0)->text());
    f.ch(1)->click();
    QVERIFY(f.ch(1)->isChecked());
    QVERIFY(knet7::ownEnabled(f.rx(1)) && knet7::ownEnabled(f.tx(1)));
    // New channels start at the band's lower bound plus two and four spacings: 869.4125 + 2 ×
    // 0.025 = 869.4625, and + 4 × 0.025 = 869.5125.
    QCOMPARE(f.rx(1)->text(), QStringLiteral("869.46250"));
    QCOMPARE(f.tx(1)->text(), QStringLiteral("869.46250"));
    QCOMPARE(f.rx(0)->text(), QStringLiteral("869.60000")); // channel 1 is left alone
    f.ch(2)->click();
    QVERIFY(f.ch(2)->isChecked());
    QCOMPARE(f.rx(2)->text(), QStringLiteral("869.51250"));
    // The channels are all at least 0.05 MHz apart (869.6, 869.4625, 869.5125), so each box turns
    // green.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(background(f.rx(i)), kGreen);
    QCOMPARE(f.form->channelClickGuard(), quint8(0));
}

void TestChannelPlan::channel3NeedsChannel2AndChannel2WaitsForChannel3() {
    Page2 f;
    QVERIFY(f.link()->isChecked()); // the band choice links RX and TX

    // Ch 3 before Ch 2 undoes itself and clears its boxes.
    f.ch(2)->click();
    QVERIFY(!f.ch(2)->isChecked());
    QVERIFY(f.rx(2)->text().isEmpty() && !knet7::ownEnabled(f.rx(2)));

    // Ch 2 cannot go while Ch 3 is on; the guard absorbs the re-check, so channel 2
    // keeps the frequency the user gave it.
    f.ch(1)->click();
    f.ch(2)->click();
    FormFixture::focus(f.rx(1));
    // F6 moves channel 2 from 869.4625 to 869.4875, giving it a value that differs from its
    // default.
    QTest::keyClick(f.rx(1), Qt::Key_F6);
    // Unchecking channel 2 while channel 3 is on is refused. The re-check goes through the guard
    // instead of reinitialising the channel, which is why 869.4875 survives.
    f.ch(1)->click();
    QVERIFY(f.ch(1)->isChecked());
    QVERIFY(f.ch(2)->isChecked());
    QCOMPARE(f.form->channelClickGuard(), quint8(0));
    QCOMPARE(f.rx(1)->text(), QStringLiteral("869.48750"));
    QVERIFY(knet7::ownEnabled(f.rx(1)));

    // Ch 3 first, then Ch 2 goes.
    f.ch(2)->click();
    QVERIFY(!f.ch(2)->isChecked());
    QVERIFY(f.ch(1)->isChecked());
    f.ch(1)->click();
    QVERIFY(!f.ch(1)->isChecked());
    QVERIFY(f.rx(1)->text().isEmpty() && !knet7::ownEnabled(f.tx(1)));
    for (int i = 0; i < 3; ++i)
        QVERIFY(hasWindowColour(f.rx(i)) && hasWindowColour(f.tx(i)));
    // Switching the extra channels off keeps the link checked.
    QVERIFY(f.link()->isChecked());

    // Without channel 2 the link may go again.
    f.link()->click();
    // Once channel 2 is off, the link can be cleared and TX becomes editable again.
    QVERIFY(!f.link()->isChecked());
    QVERIFY(!f.tx(0)->isReadOnly());
}

void TestChannelPlan::separationColours_data() {
    QTest::addColumn<QString>("rx2");
    QTest::addColumn<QString>("rx3"); // empty: channel 3 off
    QTest::addColumn<QList<QColor>>("colours");

    // Band 4 at 25 kHz: channel 1 at 869.4125, two spacings are 0.05 MHz.
    QTest::newRow("two spacings apart") << "869.4625"
                                        << "" << QList<QColor>{kGreen, kGreen};
    QTest::newRow("one and a half spacings") << "869.45"
                                             << "" << QList<QColor>{kRed, kRed};
    // 869.4125 is 0 MHz from channel 1, so both turn red.
    QTest::newRow("below channel 1 by two spacings") << "869.4125"
                                                     << "" << QList<QColor>{kRed, kRed};
    QTest::newRow("three channels apart") << "869.4625"
                                          << "869.5125" << QList<QColor>{kGreen, kGreen, kGreen};
    // Channel 3 at 869.475 is only 0.0125 MHz from channel 2 at 869.4625, so those two turn red
    // while channel 1 stays green.
    QTest::newRow("channels 2 and 3 too close") << "869.4625"
                                                << "869.475" << QList<QColor>{kGreen, kRed, kRed};
    // Channel 3 at 869.425 is 0.0125 MHz from channel 1, while channel 2 at 869.5125 is far from
    // both, so only it stays green.
    QTest::newRow("channels 1 and 3 too close") << "869.5125"
                                                << "869.425" << QList<QColor>{kRed, kGreen, kRed};
}

void TestChannelPlan::separationColours() {
    QFETCH(QString, rx2);
    QFETCH(QString, rx3);
    QFETCH(QList<QColor>, colours);

    Page2 f;
    // Channel 3 is typed before channel 2, so the colours being compared are the ones computed
    // when channel 2's value lands.
    f.enableChannels(rx3.isEmpty() ? 2 : 3);
    if (!rx3.isEmpty())
        FormFixture::typeAndLeave(f.rx(2), rx3, f.elsewhere());
    FormFixture::typeAndLeave(f.rx(1), rx2, f.elsewhere());
    for (int i = 0; i < colours.size(); ++i) {
        QCOMPARE(background(f.rx(i)), colours[i]);
        QCOMPARE(background(f.tx(i)), colours[i]);
    }
    const QString distance = QStringLiteral("Distance between frequencies less than two channel. "
                                            "Modify the frequency value by F5 or F6 button");
    // Each red box, RX and TX alike, must show the distance hint when hovered.
    for (int i = 0; i < colours.size(); ++i) {
        if (colours[i] == kRed) {
            QCOMPARE(f.hintOver(f.rx(i)), distance);
            QCOMPARE(f.hintOver(f.tx(i)), distance);
        }
    }

    // F6 on channel 2 runs the check again.
    if (rx3.isEmpty() && colours[0] == kRed) {
        FormFixture::focus(f.rx(1));
        QTest::keyClick(f.rx(1), Qt::Key_F6);
        QTest::keyClick(f.rx(1), Qt::Key_F6);
        QCOMPARE(background(f.rx(1)), kGreen);
        QCOMPARE(background(f.tx(0)), kGreen);
    }
}

void TestChannelPlan::linkIsKeptWhileAgilityIsOn() {
    Page2 f;
    f.enableChannels(2);
    // With agility on, clicking the link is undone and both channels' TX boxes stay read-only.
    f.link()->click();
    QVERIFY(f.link()->isChecked());
    for (int i = 0; i < 2; ++i)
        QVERIFY(f.tx(i)->isReadOnly());

    // Linked: every RX change is copied to its TX box at once.
    FormFixture::focus(f.rx(1));
    f.rx(1)->selectAll();
    // Typing into the linked RX box updates TX on every change, before any focus-out check. TX
    // shows the raw 869.6 rather than the formatted text.
    QTest::keyClicks(f.rx(1), QStringLiteral("869.6"));
    QCOMPARE(f.tx(1)->text(), QStringLiteral("869.6"));
}

void TestChannelPlan::channel2RefusalEndsWhenTheLinkWasDroppedQuietly() {
    // Channels 2 and 3 on while the link box was cleared without its click: refusing
    // to drop channel 2 must not turn into an endless undo of the undo.
    Page2 f;
    f.enableChannels(3);
    {
        // The blocker stops the checkbox's signals, so the form's link handler never sees the
        // change. It ends with the scope.
        const QSignalBlocker quiet(f.link());
        f.link()->setChecked(false);
    }
    // The refused uncheck of channel 2 must finish after a single undo and leave the guard counter
    // at 0, even though the link looks off.
    f.ch(1)->click();
    QVERIFY(f.ch(1)->isChecked());
    QVERIFY(f.ch(2)->isChecked());
    QCOMPARE(f.form->channelClickGuard(), quint8(0));
}

void TestChannelPlan::hints() {
    Page2 f;
    // Hints depend on the link state and on which channels are on, so each state is checked in
    // turn.
    f.setLinked(false);
    QCOMPARE(f.hintOver(f.ch(0)), QStringLiteral("This is the Main Channel and can't be disabled"));
    QCOMPARE(f.hintOver(f.ch(1)),
             QStringLiteral("If the Linked option is disabled the agility feature cannot be used"));
    QCOMPARE(f.hintOver(f.link()),
             QStringLiteral("The RX and TX frequency are now independent. Click this box to link "
                            "them"));
    QCOMPARE(f.hintOver(f.rx(0)), QStringLiteral("This is the RX frequency expressed in MHz. "
                                                 "Press F5 / F6 to decrement / increment"));
    QCOMPARE(f.hintOver(f.tx(0)), QStringLiteral("This is the TX frequency expressed in MHz. "
                                                 "Press F5/F6 to decrement/increment"));

    f.setLinked(true);
    QCOMPARE(f.hintOver(f.link()),
             QStringLiteral("The RX and TX frequency are now linked. Click this box to make them "
                            "indipendent"));
    QCOMPARE(f.hintOver(f.ch(2)),
             QStringLiteral("This channel can be enabled only if the channel 2 is enable"));
    QCOMPARE(f.hintOver(f.ch(1)), QStringLiteral("Enables/disables the relative channel. If more "
                                                 "then one channel is enabled the agility "
                                                 "feature is used"));
    QCOMPARE(f.hintOver(f.rx(0)), QStringLiteral("This is the frequency expressed in MHz. Press "
                                                 "F5 / F6 to decrement / increment"));
    QCOMPARE(f.hintOver(f.tx(0)), QStringLiteral("Use the above frequency input box (RX) to write "
                                                 "a new frequency value or use F5/F6 button"));

    // With channels 2 and 3 on, channel 2's hint and the link's hint switch to say why each cannot
    // be changed.
    f.ch(1)->click();
    f.ch(2)->click();
    QCOMPARE(f.hintOver(f.ch(1)),
             QStringLiteral("Before disable this channel unselect the channel 3"));
    QCOMPARE(f.hintOver(f.link()),
             QStringLiteral("When the Agility feature is enabled, the Linked option cannot be "
                            "disabled"));
}

void TestChannelPlan::lbtExcludesPowerSave() {
    Page2 f;
    // A mode with power save (the start-up model is a Low Energy one, which has none).
    f.config.model.OperatingMode = knet7::code(knet7::Mode::Radiomodem);
    auto* savOff = f.box("P2_PwSavOff");
    auto* sava = f.box("P2_PwSava");
    savOff->setText(QStringLiteral("12"));
    sava->setText(QStringLiteral("30"));
    // A power-save off time closes LBT (the field rule of P2_PwSavOff); opened again here
    // to see LBT's own rule, as a configuration with both may show it.
    QVERIFY(!knet7::ownEnabled(f.child<QWidget>("P2_LBT")));
    // The test re-enables LBT by hand; without this, click() on the disabled box would do nothing.
    f.child<QCheckBox>("P2_LBT")->setEnabled(true);
    const char* powerSave[] = {"P2_PwSavOff", "P2_PwSava", "Label1",        "Label2",
                               "Label11",     "Label17",   "P2Fr_PowerSave"};

    // Turning LBT on zeroes both power-save times and disables every power-save widget and its
    // labels.
    f.child<QCheckBox>("P2_LBT")->click();
    QCOMPARE(savOff->text(), QStringLiteral("0"));
    QCOMPARE(sava->text(), QStringLiteral("0"));
    for (const char* name : powerSave)
        QVERIFY2(!knet7::ownEnabled(f.child<QWidget>(name)), name);

    // Turning LBT off re-enables the power-save frame and widgets; only these four are checked.
    f.child<QCheckBox>("P2_LBT")->click();
    for (const char* name : {"P2Fr_PowerSave", "P2_PwSavOff", "Label1", "Label11"})
        QVERIFY2(knet7::ownEnabled(f.child<QWidget>(name)), name);
}

// Mirror and Low Energy keep power save at 0 and closed; LBT on and off again does not
// open it, and nothing typed there can reach the configuration.
void TestChannelPlan::lbtLeavesPowerSaveClosedWhereTheModeHasNone_data() {
    QTest::addColumn<QString>("modeButton");
    QTest::newRow("Mirror") << "P1_Mirror";
    QTest::newRow("Low Energy") << "P1_LowEn";
}

void TestChannelPlan::lbtLeavesPowerSaveClosedWhereTheModeHasNone() {
    QFETCH(QString, modeButton);
    Page2 f;
    // The mode button on page 1 is clicked first; the tab is then moved back to page 2, where the
    // LBT and power-save widgets are.
    f.child<QPushButton>(qPrintable(modeButton))->click();
    f.child<QTabWidget>("SSTab1")->setCurrentIndex(1);
    QCheckBox* lbt = f.child<QCheckBox>("P2_LBT");
    lbt->setEnabled(true);
    lbt->click();
    lbt->click();
    for (const char* name : {"P2Fr_PowerSave", "P2_PwSavOff", "P2_PwSava", "Label1", "Label11"})
        QVERIFY2(!knet7::ownEnabled(f.child<QWidget>(name)), name);
    // Types into the closed field, then gathers the form into the model to prove the typed value
    // is ignored.
    QTest::keyClicks(f.box("P2_PwSavOff"), QStringLiteral("50"));
    f.form->GatherFields();
    QCOMPARE(int(f.config.model.PowerSaveOff), 0);
}

// A frequency box clicked with the mouse is ready to be typed over, as every numeric
// field is.
void TestChannelPlan::aClickIntoAFrequencySelectsItsText() {
    Page2 f;
    QLineEdit* rx = f.rx(0);
    FormFixture::focus(f.elsewhere());
    // Clicks in the centre from another control, so the focus change and the selection come from
    // the mouse path.
    QTest::mouseClick(rx, Qt::LeftButton, {}, QPoint(rx->width() / 2, rx->height() / 2));
    QApplication::processEvents();
    QVERIFY(rx->hasFocus());
    QCOMPARE(rx->selectedText(), rx->text());
}

void TestChannelPlan::showAndReadChannelFrequencies() {
    Page2 f;
    // Channels 1 and 2 on, channel 3 off, so the display step has an unchecked channel to leave
    // blank.
    f.enableChannels(2);
    Form1& w = *f.form;
    // Words read from a unit: 869.4125 MHz is stored as 6C AD 33 and reads back a few
    // hertz below; the boxes show it on the grid again.
    f.config.model.ChannelRegisters = {0x6C, 0xAD, 0x33, 0x6C, 0xB0, 0x00, 0x6C, 0xB3, 0x33,
                                       0x6C, 0xAD, 0x33, 0x6C, 0xB0, 0x00, 0x6C, 0xB3, 0x33};
    // Unpacks each channel's RX and TX words into the plan; the values come out slightly off the
    // grid.
    for (int i = 0; i < 3; ++i)
        knet7::UnpackChannelFrequencies(i, f.config.model.ChannelRegisters, f.plan);
    QVERIFY(f.plan.RxFreqMHz[0] < 869.4125);
    // Shows the plan on the page; the values appear back on their five-decimal grid points.
    w.ShowChannelFrequencies();
    QCOMPARE(f.rx(0)->text(), QStringLiteral("869.41250"));
    QCOMPARE(f.tx(1)->text(), QStringLiteral("869.50000"));
    QVERIFY(f.rx(2)->text().isEmpty()); // channel 3 is off
    QVERIFY(f.tx(2)->text().isEmpty());

    // A marker value that cannot come from any box, showing whether ReadChannelBoxes touches the
    // off channel.
    f.plan.RxFreqMHz[2] = 1.0;
    // Reads the boxes of the checked channels back into the plan, so channels 1 and 2 get the
    // exact grid values shown.
    w.ReadChannelBoxes();
    QCOMPARE(f.plan.RxFreqMHz[0], 869.4125);
    QCOMPARE(f.plan.TxFreqMHz[1], 869.5);
    QCOMPARE(f.plan.RxFreqMHz[2], 1.0); // unchecked channels keep their values
}

QTEST_MAIN(TestChannelPlan)
#include "tst_channelplan.moc"
