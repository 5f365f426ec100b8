// The numeric fields of the main window: the check when a field loses the focus, the
// corrections and messages, the return of the focus, and the rules between fields.

#include "formfixture.h"

#include "model/paramblock.h"
#include "model/textnumbers.h"
#include "modes/fields.h"

#include <QtTest>
#include <QtWidgets>

using knet7::FieldByIndex;

namespace {

// Drives the main form through its fixture to check the numeric fields: the check run when a field
// loses the focus, the correction to a limit or fallback, the message in one of two labels, the
// focus sent back to a wrong field, and the rules tying fields to each other. The helpers below
// choose the mode, role and page that enable a field, and a control on the same page to leave it
// to. Every test builds its own FormFixture, so nothing carries over between tests. Several tests
// gather the form, pack the model into the parameter block and unpack it again to see what would
// really be stored. An index into kModeButtons picks the mode button to click.
const char* const kModeButtons[] = {"P1_Mirror", "P1_LowEn", "P1_ModStand", "P1_Radiomodem"};

// True for empty text as well, since all_of over an empty range holds; only ASCII 0 to 9 count, so
// a non-ASCII digit makes it false.
bool allDigits(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Makes field 1..21 usable: its mode and role, and the page it is on.
void prepareField(FormFixture& fx, int field) {
    Form1& f = *fx.form;
    // Mode index as in kModeButtons: 0 is P1_Mirror, 1 P1_LowEn, 2 P1_ModStand, 3 P1_Radiomodem.
    auto mode = [&](int m) { fx.child<QPushButton>(kModeButtons[m])->click(); };
    // Each group picks what its fields need to be enabled; fields not listed fall to the default
    // mode.
    switch (field) {
    case 1:
    case 18:
        // Field 18, the mirror boot time, is only enabled with the analog output on, as
        // mirrorCycleAndAnalogOutput shows.
        mode(0);
        fx.child<QRadioButton>("P1_Master1")->click();
        if (field == 18)
            fx.child<QRadioButton>("P1mir_AnalogOn")->click();
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 19:
        mode(1);
        // The start address and quantity (fields 4 and 5) stay empty and take no keys without an
        // external node address, as externalNode shows, so one is set here.
        if (field == 4 || field == 5)
            fx.box("P1_EtxtNodeAddr")->setText(QStringLiteral("5"));
        break;
    case 14:
        // The repetitions field needs the Radiomodem mode with both the broadcasting and
        // acknowledge boxes toggled.
        mode(3);
        fx.child<QCheckBox>("P2_Broadcasting")->click();
        fx.child<QCheckBox>("P2_Ack")->click();
        break;
    case 17:
        mode(2);
        // A nonzero power-save off time enables field 17, the on time; with 0 it is closed.
        fx.box("P2_PwSavOff")->setText(QStringLiteral("5"));
        break;
    default:
        mode(2);
        break;
    }
    // The page follows the object name: names starting with P2_ are on the second tab, all others
    // on the first.
    const bool page2 = QByteArray(FieldByIndex(field)->ObjectName).startsWith("P2_");
    fx.child<QTabWidget>("SSTab1")->setCurrentIndex(page2 ? 1 : 0);
    // Lets the mode and tab changes take effect before the field is checked for being enabled and
    // visible.
    QApplication::processEvents();
    QVERIFY2(f.fieldBox(field)->isEnabled(), FieldByIndex(field)->ObjectName);
    QVERIFY2(f.fieldBox(field)->isVisible(), FieldByIndex(field)->ObjectName);
}

// A focusable control on the same page as the field, to leave the field to.
QWidget* elsewhere(FormFixture& fx, int field) {
    // LoadDef2 sits on the second page and NextPage on the first, so the focus stays on the page
    // the field is on.
    const bool page2 = QByteArray(FieldByIndex(field)->ObjectName).startsWith("P2_");
    return fx.child(page2 ? "LoadDef2" : "NextPage");
}

// Types `text` over the field's content (pastes it when the keyboard has no such keys),
// then leaves the field and lets the focus settle.
void enterAndLeave(QLineEdit* box, const QString& text, QWidget* next) {
    FormFixture::focus(box);
    // Selecting everything first makes the typed text replace the old content instead of being
    // added to it.
    box->selectAll();
    // QTest::keyClicks only works for characters a key can produce; other text is inserted as if
    // pasted.
    const bool ascii =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 128; });
    if (ascii)
        QTest::keyClicks(box, text);
    else
        box->insert(text);
    FormFixture::focus(next);
    // The focus may be sent back into the field after the focus event, so the queued events are
    // run before the caller looks.
    QApplication::processEvents();
}

QString errorLabelText(FormFixture& fx, int field) {
    // Each field names the label its message goes to: ErrMsg1 or else ErrMsg2.
    const bool label1 = FieldByIndex(field)->Label == knet7::ErrorLabel::ErrMsg1;
    return fx.child<QLabel>(label1 ? "ErrMsg1" : "ErrMsg2")->text();
}

} // namespace

// Each slot is one test; a slot with a matching _data slot runs once per row added there.
class TestFieldValidation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void edgeCases_data();
    void edgeCases();
    void badInputEndsCorrected_data();
    void badInputEndsCorrected();
    void pastedTextIsChecked();
    void aSpaceEmptiesTheField_data();
    void aSpaceEmptiesTheField();
    void lowEnergyCycle();
    void mirrorCycleAndAnalogOutput();
    void powerSave();
    void safetyTimer();
    void externalNode();
    void focusReturnsToTheFirstWrongFieldOnly();
    void focusNotReturnedIntoAClosedField();
    void enterInTargetAddress_data();
    void enterInTargetAddress();
    void gatheringNeverStoresAValueOutOfRange_data();
    void gatheringNeverStoresAValueOutOfRange();
};

// Each row gives a field number, the typed text, the text the field must show afterwards and the
// message expected, empty when the entry passes.
void TestFieldValidation::edgeCases_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("error");
    const QString tooLarge = QStringLiteral("Maximum allowed value: ");
    const QString onlyNumbers = QStringLiteral("Only numbers are allowed");
    // A value over the limit is brought down to it and the message names the limit.
    QTest::newRow("quantity 300") << 5 << "300"
                                  << "96" << tooLarge + "96";
    QTest::newRow("quantity 96 passes") << 5 << "96"
                                        << "96"
                                        << "";
    QTest::newRow("start address 65536") << 4 << "65536"
                                         << "65535" << tooLarge + "65535";
    // Non-digit text falls back per field: the unit quantity to 1, the boot time to 0, the node
    // and start addresses to empty.
    QTest::newRow("12a in the unit quantity") << 2 << "12a"
                                              << "1" << onlyNumbers;
    // Zero units are raised to the minimum of 1 with no message at all.
    QTest::newRow("0 units") << 2 << "0"
                             << "1"
                             << "";
    QTest::newRow("12a in the boot time") << 6 << "12a"
                                          << "0" << onlyNumbers;
    QTest::newRow("12a in the node address") << 3 << "12a"
                                             << "" << onlyNumbers;
    // A node address of 0 empties the field silently, which means no external node.
    QTest::newRow("node address 0") << 3 << "0"
                                    << ""
                                    << "";
    QTest::newRow("12a in the start address") << 4 << "12a"
                                              << "" << onlyNumbers;
    // 14400 is not among the seven allowed rates, so the rate falls back to 9600.
    QTest::newRow("baud 14400") << 12 << "14400"
                                << "9600"
                                << "Incorrect Parameter, allowed value: "
                                   "1200,2400,4800,9600,19200,38400,57600";
    QTest::newRow("baud 38400") << 12 << "38400"
                                << "38400"
                                << "";
    // An empty rate is none of the seven either.
    QTest::newRow("baud empty") << 12 << ""
                                << "9600"
                                << "Incorrect Parameter, allowed value: "
                                   "1200,2400,4800,9600,19200,38400,57600";
    // The counter limit is the largest 32-bit unsigned value, so the next row checks one past it.
    QTest::newRow("counter at its limit") << 15 << "4294967295"
                                          << "4294967295"
                                          << "";
    QTest::newRow("counter above") << 15 << "4294967296"
                                   << "4294967295" << tooLarge + "4294967295";
    QTest::newRow("off time 201") << 16 << "201"
                                  << "200" << tooLarge + "200";
    QTest::newRow("boot time 246") << 20 << "246"
                                   << "245" << tooLarge + "245";
    QTest::newRow("own address 0") << 10 << "0"
                                   << "1"
                                   << "";
    QTest::newRow("own address 256") << 10 << "256"
                                     << "255" << tooLarge + "255";
    // An empty target address becomes 1 without a message.
    QTest::newRow("target empty") << 11 << ""
                                  << "1"
                                  << "";
    QTest::newRow("repetitions 12a") << 14 << "12a"
                                     << "0" << onlyNumbers;
    QTest::newRow("Low Energy repetitions 999") << 19 << "999"
                                                << "255" << tooLarge + "255";
    QTest::newRow("safety 256") << 21 << "256"
                                << "255" << tooLarge + "255";
    QTest::newRow("DTE timeout 12a") << 13 << "12a"
                                     << "0" << onlyNumbers;
    QTest::newRow("node address itself empty") << 9 << ""
                                               << "1"
                                               << "";
}

void TestFieldValidation::edgeCases() {
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, error);
    FormFixture fx;
    Form1& f = *fx.form;
    prepareField(fx, field);
    QLineEdit* box = f.fieldBox(field);
    QWidget* next = elsewhere(fx, field);

    // Uses the fixture's helper to type and move the focus to the control on the same page.
    FormFixture::typeAndLeave(box, typed, next);
    QApplication::processEvents();
    QCOMPARE(box->text(), shown);
    QCOMPARE(f.fieldError(field), error);
    // A passing entry lets the focus go where it was sent; a failing one keeps it in the field.
    if (error.isEmpty()) {
        QVERIFY(next->hasFocus());
    } else {
        // The focus is back in the field, whose label shows its message.
        QVERIFY(box->hasFocus());
        QCOMPARE(f.fieldIndex(), field);
        QCOMPARE(errorLabelText(fx, field), error);
        // The next check that passes clears the message.
        FormFixture::typeAndLeave(box, shown.isEmpty() ? QStringLiteral("1") : shown, next);
        QVERIFY(f.fieldError(field).isEmpty());
        QVERIFY(next->hasFocus());
    }
}

void TestFieldValidation::badInputEndsCorrected_data() {
    QTest::addColumn<int>("field");
    // One row per numeric field, from 1 to kLastNumericField, named after its object.
    for (int field = 1; field <= knet7::kLastNumericField; ++field)
        QTest::newRow(FieldByIndex(field)->ObjectName) << field;
}

// Whatever is typed or pasted, the field ends with digits within its limit (or empty),
// with a message, and the focus back in it; nothing out of range reaches the image.
void TestFieldValidation::badInputEndsCorrected() {
    QFETCH(int, field);
    const QStringList bad = {QStringLiteral("abc"),
                             QStringLiteral("12a"),
                             QStringLiteral("-3"),
                             QStringLiteral("+7"),
                             QStringLiteral("1.5"),
                             QStringLiteral("1e3"),
                             QStringLiteral("\u0663"), // an Arabic-Indic digit
                             QStringLiteral("99999999999999999999999999")};
    FormFixture fx;
    Form1& f = *fx.form;
    prepareField(fx, field);
    QLineEdit* box = f.fieldBox(field);
    const qint64 limit = FieldByIndex(field)->Limit;
    // The baud rate only accepts its seven rates, so its good entry is 9600; every other field
    // accepts 1.
    const QString good =
        field == knet7::FieldNo::P2_BaudRate ? QStringLiteral("9600") : QStringLiteral("1");
    for (const QString& typed : bad) {
        // A good entry first, so the message seen is the one of this entry.
        enterAndLeave(box, good, elsewhere(fx, field));
        QVERIFY2(f.fieldError(field).isEmpty(), qPrintable(typed));
        // Each bad text must leave the field holding only digits (or nothing) within the limit,
        // with the focus kept and the message shown in the field's label.
        enterAndLeave(box, typed, elsewhere(fx, field));
        const QString error = f.fieldError(field);
        QVERIFY2(!error.isEmpty(), qPrintable(typed));
        QVERIFY2(allDigits(box->text()), qPrintable(typed + " -> " + box->text()));
        QVERIFY2(knet7::NumericValue(box->text()) <= limit, qPrintable(typed));
        QVERIFY2(box->hasFocus(), qPrintable(typed));
        QCOMPARE(errorLabelText(fx, field), error);

        // Round trip through the parameter block: whatever field was entered, these members must
        // come back within their ranges, with the baud index one of the seven rates.
        f.GatherFields();
        knet7::PackParamBlock(fx.config.model, fx.config.paramBlock);
        knet7::ConfigModel back;
        knet7::UnpackParamBlock(fx.config.paramBlock, back);
        QVERIFY(back.NumUnits <= 16);
        QVERIFY(back.Quantity <= 96);
        QVERIFY(back.StartAddr <= 65535);
        QVERIFY(back.PowerSaveOff <= 200);
        QVERIFY(back.BaudIndex >= 1 && back.BaudIndex <= 7);
    }
}

void TestFieldValidation::pastedTextIsChecked() {
    FormFixture fx;
    Form1& f = *fx.form;
    prepareField(fx, 5);
    QLineEdit* box = fx.box("P1_Quantity");
    // The clipboard text is pasted with Ctrl+V rather than typed, so keystroke filtering never
    // sees it.
    QApplication::clipboard()->setText(QStringLiteral("40xyz"));
    FormFixture::focus(box);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // While the field keeps the focus the pasted text stays unchanged; the check only runs on
    // leaving.
    QCOMPARE(box->text(), QStringLiteral("40xyz"));
    FormFixture::focus(fx.child("NextPage"));
    // On leaving, the quantity with letters in it is emptied, gets its message and takes the focus
    // back.
    QCOMPARE(box->text(), QString());
    QCOMPARE(f.fieldError(5), QStringLiteral("Only numbers are allowed"));
    QVERIFY(box->hasFocus());
}

void TestFieldValidation::aSpaceEmptiesTheField_data() {
    QTest::addColumn<int>("field");
    // A sample from both pages and several modes.
    for (int field : {1, 5, 9, 10, 12, 16, 21})
        QTest::newRow(FieldByIndex(field)->ObjectName) << field;
}

void TestFieldValidation::aSpaceEmptiesTheField() {
    QFETCH(int, field);
    FormFixture fx;
    Form1& f = *fx.form;
    prepareField(fx, field);
    QLineEdit* box = f.fieldBox(field);
    FormFixture::focus(box);
    // end(false) moves the cursor to the end without selecting, so the digits are added to the
    // present content.
    box->end(false);
    QTest::keyClicks(box, QStringLiteral("12"));
    QVERIFY(box->text().endsWith(QStringLiteral("12")));
    // The space empties the field at once while the focus stays in it.
    QTest::keyClick(box, Qt::Key_Space);
    QCOMPARE(box->text(), QString()); // at once, before the field is left
    QVERIFY(box->hasFocus());
}

void TestFieldValidation::lowEnergyCycle() {
    FormFixture fx;
    Form1& f = *fx.form;
    fx.child<QPushButton>("P1_LowEn")->click();
    QWidget* next = fx.child("NextPage");
    FormFixture::typeAndLeave(fx.box("P1_NumUnit"), QStringLiteral("4"), next);
    // The own address may not exceed the number of masters.
    f.fieldBox(10)->setText(QStringLiteral("4"));
    FormFixture::typeAndLeave(fx.box("P1_ModTimeout"), QStringLiteral("20"), next);
    // Selects seconds as the unit of the Low Energy cycle.
    fx.child<QRadioButton>("P1_OptSec2")->click();
    // 2 s per master and 4 masters: 8 s are needed, 5 s become 10 s.
    FormFixture::typeAndLeave(fx.box("P1_CyUpdate2"), QStringLiteral("5"), next);
    // The raised cycle is accepted silently and the unit stays seconds.
    QCOMPARE(fx.box("P1_CyUpdate2")->text(), QStringLiteral("10"));
    QVERIFY(fx.child<QRadioButton>("P1_OptSec2")->isChecked());
    QVERIFY(f.fieldError(8).isEmpty());

    // Beyond 255 s the cycle goes to minutes.
    FormFixture::typeAndLeave(fx.box("P1_ModTimeout"), QStringLiteral("255"), next);
    // 25.5 s x 4 = 102 s: need + 1 = 103 -> 104 s.
    QCOMPARE(fx.box("P1_CyUpdate2")->text(), QStringLiteral("104"));
    // The own address is field 10 on the second page, left to LoadDef2 there.
    QTabWidget* tabs = fx.child<QTabWidget>("SSTab1");
    tabs->setCurrentIndex(1);
    FormFixture::typeAndLeave(f.fieldBox(10), QStringLiteral("16"), fx.child("LoadDef2"));
    // The own address is limited by the 4 masters.
    QCOMPARE(f.fieldBox(10)->text(), QStringLiteral("4"));
    QCOMPARE(f.fieldError(10), QStringLiteral("Maximum allowed value: 4"));
    QVERIFY(f.fieldBox(10)->hasFocus());
    tabs->setCurrentIndex(0);
    // Sixteen masters lift the limit on the own address, so 16 now passes there.
    FormFixture::typeAndLeave(fx.box("P1_NumUnit"), QStringLiteral("16"), next);
    tabs->setCurrentIndex(1);
    FormFixture::typeAndLeave(f.fieldBox(10), QStringLiteral("16"), fx.child("LoadDef2"));
    // 25.5 s x 16 = 408 s: need + 1 = 409 > 255 -> 409/60 + 1 = 7 minutes.
    QCOMPARE(fx.box("P1_CyUpdate2")->text(), QStringLiteral("7"));
    // The cycle switched its unit to minutes.
    QVERIFY(fx.child<QRadioButton>("P1_OptMin2")->isChecked());
}

void TestFieldValidation::mirrorCycleAndAnalogOutput() {
    FormFixture fx;
    Form1& f = *fx.form;
    fx.child<QPushButton>("P1_Mirror")->click();
    fx.child<QRadioButton>("P1_Master1")->click();
    QLineEdit* cycle = fx.box("P1_CyUpdate1");
    QLineEdit* boot = fx.box("P1mir_BootTime");
    QWidget* next = fx.child("NextPage");
    // Mirror master defaults: a 60 s cycle in seconds.
    QVERIFY(fx.child<QRadioButton>("P1_OptSec1")->isChecked());
    QCOMPARE(cycle->text(), QStringLiteral("60"));
    // 18 V off: no sensor start-up time.
    QVERIFY(boot->text().isEmpty());
    QVERIFY(!boot->isEnabled());
    QVERIFY(!fx.child("Label4")->isEnabled());

    // The analog output opens the sensor start-up time and fills it with the configured value.
    fx.child<QRadioButton>("P1mir_AnalogOn")->click();
    QVERIFY(boot->isEnabled());
    QCOMPARE(boot->text(), QStringLiteral("0")); // the configured time
    // The start-up time 50 counts as 5 s in the cycle need below.
    FormFixture::typeAndLeave(boot, QStringLiteral("50"), next);
    FormFixture::typeAndLeave(cycle, QStringLiteral("3"), next);
    // One channel: 5 s for the sensor and 2 s for the radio.
    QCOMPARE(cycle->text(), QStringLiteral("7"));

    fx.child<QRadioButton>("P1mir_AnalogOff")->click();
    QVERIFY(boot->text().isEmpty());
    QVERIFY(!boot->isEnabled());
    // Without the analog output a cycle of 0 is raised silently to 1.
    FormFixture::typeAndLeave(cycle, QStringLiteral("0"), next);
    QCOMPARE(cycle->text(), QStringLiteral("1"));
    QVERIFY(f.fieldError(1).isEmpty());
}

void TestFieldValidation::powerSave() {
    FormFixture fx;
    Form1& f = *fx.form;
    fx.child<QPushButton>("P1_ModStand")->click();
    fx.child<QRadioButton>("P1_Slave3")->click();
    QWidget* next = fx.child("NextPage");
    QLineEdit* off = fx.box("P2_PwSavOff");
    QLineEdit* on = fx.box("P2_PwSava");
    QCheckBox* lbt = fx.child<QCheckBox>("P2_LBT");
    // The node's boot time, on the first page, which the on time below is derived from: 20 and the
    // 1 s wake delay give 30.
    FormFixture::typeAndLeave(fx.box("P1ms_BootTime"), QStringLiteral("20"), next);
    fx.child<QTabWidget>("SSTab1")->setCurrentIndex(1);
    next = fx.child("LoadDef2");
    // With the off time still empty the on time is closed and LBT is open.
    QVERIFY(!on->isEnabled());
    QVERIFY(lbt->isEnabled());

    // A Slave wakes 1 s after its node has booted.
    FormFixture::typeAndLeave(off, QStringLiteral("5"), next);
    QCOMPARE(on->text(), QStringLiteral("30"));
    QVERIFY(on->isEnabled());
    QVERIFY(!lbt->isEnabled()); // power save and LBT exclude each other
    // An on time under the derived minimum is raised back to it.
    FormFixture::typeAndLeave(on, QStringLiteral("15"), next);
    QCOMPARE(on->text(), QStringLiteral("30"));

    // Off time 0: no power save.
    FormFixture::typeAndLeave(off, QStringLiteral("0"), next);
    QCOMPARE(on->text(), QStringLiteral("0"));
    QVERIFY(!on->isEnabled());
    QVERIFY(!fx.child("Label2")->isEnabled());
    QVERIFY(!fx.child("Label17")->isEnabled());
    QVERIFY(lbt->isEnabled());

    // A Master with power save stays always on.
    fx.child<QTabWidget>("SSTab1")->setCurrentIndex(0);
    // Switching the role to Master changes what the same off time produces.
    fx.child<QRadioButton>("P1_Master3")->click();
    fx.child<QTabWidget>("SSTab1")->setCurrentIndex(1);
    FormFixture::typeAndLeave(off, QStringLiteral("5"), next);
    QCOMPARE(on->text(), QStringLiteral("255"));
    Q_UNUSED(f);
}

void TestFieldValidation::safetyTimer() {
    FormFixture fx;
    fx.child<QPushButton>("P1_ModStand")->click();
    fx.child<QTabWidget>("SSTab1")->setCurrentIndex(1);
    QLineEdit* safe = fx.box("P2_SafeValue");
    QWidget* next = fx.child("LoadDef2");
    const char* options[] = {"P2_SafeTimeMin", "P2_SafeTimeHour", "P2_SafeStateOff",
                             "P2_SafeStateOn"};
    // Safety value 0: every option is closed and none is selected.
    QCOMPARE(safe->text(), QStringLiteral("0"));
    for (const char* o : options) {
        QVERIFY2(!fx.child(o)->isEnabled(), o);
        QVERIFY2(!fx.child<QRadioButton>(o)->isChecked(), o);
    }
    // Typing a value opens the options at once.
    FormFixture::focus(safe);
    // Typing without leaving already opens the options and selects minutes and state off by
    // default.
    QTest::keyClicks(safe, QStringLiteral("5"));
    QVERIFY(fx.child("P2_SafeTimeHour")->isEnabled());
    QVERIFY(fx.child<QRadioButton>("P2_SafeTimeMin")->isChecked());
    QVERIFY(fx.child<QRadioButton>("P2_SafeStateOff")->isChecked());
    fx.child<QRadioButton>("P2_SafeTimeHour")->click();
    fx.child<QRadioButton>("P2_SafeStateOn")->click();
    // Leaving the field writes the chosen unit and state to the model, and the hour option stays
    // selected.
    FormFixture::typeAndLeave(safe, QStringLiteral("6"), next);
    QVERIFY(fx.config.model.SafeTimeInHours);
    QVERIFY(fx.config.model.SafeStateOn);
    QVERIFY(fx.child<QRadioButton>("P2_SafeTimeHour")->isChecked());

    // Going back to 0 closes all options and clears their selection again.
    FormFixture::typeAndLeave(safe, QStringLiteral("0"), next);
    for (const char* o : options) {
        QVERIFY2(!fx.child(o)->isEnabled(), o);
        QVERIFY2(!fx.child<QRadioButton>(o)->isChecked(), o);
    }
}

void TestFieldValidation::externalNode() {
    FormFixture fx;
    Form1& f = *fx.form;
    fx.child<QPushButton>("P1_LowEn")->click();
    QLineEdit* node = fx.box("P1_EtxtNodeAddr");
    QLineEdit* start = fx.box("P1_StartAddr");
    QLineEdit* quantity = fx.box("P1_Quantity");
    QWidget* next = fx.child("NextPage");
    // No node: no register range, whatever is typed there.
    QVERIFY(node->text().isEmpty());
    // Keys typed in the start address while there is no node are not taken; the field stays empty.
    FormFixture::focus(start);
    QTest::keyClicks(start, QStringLiteral("100"));
    QVERIFY(start->text().isEmpty());

    // Values set straight in the model, which typing a node address then brings into the range
    // fields.
    fx.config.model.StartAddr = 300;
    fx.config.model.Quantity = 8;
    FormFixture::focus(node);
    QTest::keyClicks(node, QStringLiteral("7"));
    QCOMPARE(start->text(), QStringLiteral("300"));
    QCOMPARE(quantity->text(), QStringLiteral("8"));
    // What the user types in the range stays while the node address is edited.
    FormFixture::typeAndLeave(start, QStringLiteral("1000"), next);
    FormFixture::typeAndLeave(node, QStringLiteral("12"), next);
    QCOMPARE(start->text(), QStringLiteral("1000"));

    // A node address of 0 empties the node and both range fields, and gathering stores zeros for
    // all three.
    FormFixture::typeAndLeave(node, QStringLiteral("0"), next);
    QVERIFY(node->text().isEmpty());
    QVERIFY(start->text().isEmpty());
    QVERIFY(quantity->text().isEmpty());
    f.GatherFields();
    QCOMPARE(int(fx.config.model.EtxtNodeAddr), 0);
    QCOMPARE(fx.config.model.StartAddr, 0);
    QCOMPARE(fx.config.model.Quantity, 0);
}

void TestFieldValidation::focusReturnsToTheFirstWrongFieldOnly() {
    FormFixture fx;
    Form1& f = *fx.form;
    fx.child<QPushButton>("P1_LowEn")->click();
    QLineEdit* a = fx.box("P1_BootTime");
    QLineEdit* b = fx.box("P1_ModTimeout");
    // Two wrong texts the program put there.
    a->setText(QStringLiteral("x1"));
    b->setText(QStringLiteral("999"));
    FormFixture::focus(a);
    // Leaving a sends the focus back to it, which takes the focus from b, so b is checked and
    // corrected too.
    FormFixture::focus(b); // a is left: corrected, and the focus is sent back to it
    // The focus return is queued, so several passes of events are run.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    QVERIFY(a->hasFocus());
    QCOMPARE(a->text(), QStringLiteral("0"));
    // b lost the focus to a's return: corrected, with its message kept for later.
    QCOMPARE(b->text(), QStringLiteral("255"));
    QCOMPARE(f.fieldError(7), QStringLiteral("Maximum allowed value: 255"));
    // ErrMsg1 shows a's message: only the first wrong field gets the focus and the label, b's
    // message is only kept.
    QCOMPARE(fx.child<QLabel>("ErrMsg1")->text(), QStringLiteral("Only numbers are allowed"));
    // Both are right now: the focus goes where it is sent.
    FormFixture::focus(b);
    QApplication::processEvents();
    QVERIFY(b->hasFocus());
    QCOMPARE(fx.child<QLabel>("ErrMsg1")->text(), QStringLiteral("Maximum allowed value: 255"));
}

void TestFieldValidation::focusNotReturnedIntoAClosedField() {
    FormFixture fx;
    Form1& f = *fx.form;
    fx.child<QPushButton>("P1_LowEn")->click();
    QLineEdit* box = fx.box("P1_BootTime");
    FormFixture::focus(box);
    QTest::keyClicks(box, QStringLiteral("abc"));
    // The role option closes the master fields: the correction stays, the focus does
    // not go back into the closed field.
    QRadioButton* slave = fx.child<QRadioButton>("P1_Slave2");
    // A real mouse click takes the focus from the boot time, so its check runs while the click
    // also makes the unit a slave.
    QTest::mouseClick(slave, Qt::LeftButton);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // The click took effect: the model is no longer a master, so the field is closed.
    QVERIFY(!fx.config.model.IsMaster);
    QVERIFY(!box->hasFocus());
    QVERIFY(box->text().isEmpty());
    QCOMPARE(f.fieldError(6), QStringLiteral("Only numbers are allowed"));
}

void TestFieldValidation::enterInTargetAddress_data() {
    QTest::addColumn<QString>("text");
    // Each row gives the target address text and whether Return must open the route editor.
    QTest::addColumn<bool>("opens");
    QTest::newRow("12") << "12" << true;
    QTest::newRow("255") << "255" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("256") << "256" << false;
    QTest::newRow("empty") << "" << false;
}

void TestFieldValidation::enterInTargetAddress() {
    QFETCH(QString, text);
    QFETCH(bool, opens);
    FormFixture fx;
    fx.child<QPushButton>("P1_ModStand")->click();
    fx.child<QTabWidget>("SSTab1")->setCurrentIndex(1);
    QLineEdit* target = fx.box("P2_TargetAddr");
    // Counts the route editor requests made by Return and by a double click.
    QSignalSpy editor(fx.form.get(), &Form1::routeEditorRequested);
    FormFixture::focus(target);
    target->setText(text);
    QTest::keyClick(target, Qt::Key_Return);
    // Return opens the editor only for an address from 1 to 255; 0, 256 and empty do not.
    QCOMPARE(editor.count(), opens ? 1 : 0);
    QCOMPARE(target->text(), text); // Enter itself is swallowed
    QTest::mouseDClick(target, Qt::LeftButton);
    // A double click opens the editor once whatever the address holds.
    QCOMPARE(editor.count(), opens ? 2 : 1);
}

void TestFieldValidation::gatheringNeverStoresAValueOutOfRange_data() {
    // Typed while the field keeps the focus, or set by the program with no check at all.
    QTest::addColumn<bool>("focused");
    QTest::newRow("typed, the field still focused") << true;
    QTest::newRow("put there by the program") << false;
}

// Save, write and exit gather the form while the focus may still be in a field whose
// text was never checked, or with values a unit or a file put there.
void TestFieldValidation::gatheringNeverStoresAValueOutOfRange() {
    QFETCH(bool, focused);
    // Mode index into kModeButtons, object name of the field and text to put there.
    struct Case {
        int mode;
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {1, "P1_NumUnit", "300"},     {1, "P1_Quantity", "300"},   {1, "P1_StartAddr", "70000"},
        {1, "P1_BootTime", "1000"},   {1, "P1_ModTimeout", "9e9"}, {1, "P1_CyUpdate2", "-4"},
        {2, "P1_IntNodeAddr", "256"}, {2, "P1ms_BootTime", "250"}, {2, "P2_ItsAddr", "1000"},
        {2, "P2_TargetAddr", "777"},  {2, "P2_TimeDTX", "4000"},   {2, "P2_PwSavOff", "255"},
        {2, "P2_SafeValue", "9999"},  {3, "P2_Repetition", "300"},
    };
    // A fresh fixture per case, so no value from an earlier case takes part.
    for (const Case& c : cases) {
        FormFixture fx;
        Form1& f = *fx.form;
        fx.child<QPushButton>(kModeButtons[c.mode])->click();
        // Like prepareField for field 14, the repetitions need broadcasting and acknowledge
        // toggled.
        if (QByteArray(c.name) == "P2_Repetition") {
            fx.child<QCheckBox>("P2_Broadcasting")->click();
            fx.child<QCheckBox>("P2_Ack")->click();
        }
        // The range fields need an external node address to take any text.
        if (QByteArray(c.name) == "P1_Quantity" || QByteArray(c.name) == "P1_StartAddr")
            fx.box("P1_EtxtNodeAddr")->setText(QStringLiteral("3"));
        QLineEdit* box = fx.box(c.name);
        const int field = knet7::FieldByName(QLatin1String(c.name))->Index;
        // The second character is 2 for names starting with P2_, which are on the second page.
        fx.child<QTabWidget>("SSTab1")->setCurrentIndex(c.name[1] == '2' ? 1 : 0);
        // When focused, the text is typed but the field is never left, so only gathering can check
        // it.
        if (focused) {
            FormFixture::focus(box);
            box->selectAll();
            QTest::keyClicks(box, QString::fromLatin1(c.text));
        } else {
            box->setText(QString::fromLatin1(c.text));
        }
        f.GatherFields();
        knet7::PackParamBlock(fx.config.model, fx.config.paramBlock);
        knet7::ConfigModel m;
        knet7::UnpackParamBlock(fx.config.paramBlock, m);
        // A field left by the user is held to its entry limit; text the program put
        // there (a unit's or a file's value) to what its configuration value holds.
        const qint64 storable = field == 4 || field == 5 ? 65535 : 255;
        const qint64 limit = focused ? qint64(FieldByIndex(field)->Limit) : storable;
        const qint64 shown = knet7::NumericValue(box->text());
        QVERIFY2(shown >= 0 && shown <= limit, c.name);
        QVERIFY2(allDigits(box->text()), qPrintable(QString(c.name) + " " + box->text()));
        // Maps the field number to its member in the unpacked model; -1 for a field not listed
        // fails the range check below.
        const qint64 stored = [&]() -> qint64 {
            switch (field) {
            case 2:
                return m.NumUnits;
            case 4:
                return m.StartAddr;
            case 5:
                return m.Quantity;
            case 6:
            case 20:
                return m.BootTime;
            case 7:
                return m.ModTimeout;
            case 8:
                return m.CycleTime;
            case 9:
                return m.IntNodeAddr;
            case 10:
                return m.OwnAddress;
            case 11:
                return m.TargetAddress;
            case 13:
                return m.TimeDtx;
            case 14:
                return m.Repetitions;
            case 16:
                return m.PowerSaveOff;
            case 21:
                return m.SafeValue;
            }
            return -1;
        }();
        QVERIFY2(stored >= 0 && stored <= limit, c.name);
        // What is stored is what the form shows (the Low Energy cycle may have grown).
        if (field != 8)
            QVERIFY2(stored == shown, c.name);
        // Gathering a field that still has the focus runs its check, so its message must be set.
        if (focused)
            QVERIFY2(!f.fieldError(field).isEmpty(), c.name);
    }
}

// Creates the application and runs each private slot of the test class in turn.
QTEST_MAIN(TestFieldValidation)
#include "tst_fieldvalidation.moc"
