// The status line of the main window, driven by the pointer: every control of the status
// tables shows its text in its label (and has it as its tooltip), the background of each
// kind of frame and of the tab control empties its labels, the target address explains
// itself by mode and role, and the link-test input boxes offer copy and paste.

#include "formfixture.h"

#include <QtTest>
#include <QtWidgets>

namespace {

// The three status labels checked after every pointer move; each data row names the one label that
// should change, and the other two must keep their mark.
const char* const kLabels[] = {"Info1", "Info2", "Info3"};
// A text no control shows, so a label still holding it was neither rewritten nor emptied by the
// move under test.
const QString kMark = QStringLiteral("(before)");

// Overwrites all three labels with the mark; the tests call it after parking the pointer, so
// whatever the parking move showed does not count.
void markLabels(FormFixture& fx) {
    for (const char* label : kLabels)
        fx.child<QLabel>(label)->setText(kMark);
}

// Moves the pointer to `at` within `w` from a spot of the menu bar, so that it enters
// `w` as a hand would move it.
void pointTo(FormFixture& fx, QWidget* w, QPoint at) {
    // Parking the pointer at (1, 1) of the form first makes the next move an entry into `w`; a
    // pointer already over `w` would bring no enter event. Events are processed after each move so
    // leave and enter arrive in that order.
    QTest::mouseMove(fx.form.get(), QPoint(1, 1));
    QApplication::processEvents();
    QTest::mouseMove(w, at);
    QApplication::processEvents();
}

// A point of `surface` over its own background, not over any of its controls.
std::optional<QPoint> backgroundPoint(QWidget* surface) {
    // The lower half is scanned first, from the middle downward in 3-pixel steps with a 3-pixel
    // side margin; only then the upper half from y = 2. For a height of 40 the rows tried are 20,
    // 23 … 35, then 2, 5 … 17.
    for (int y = surface->height() / 2; y < surface->height() - 2; y += 3) {
        for (int x = 3; x < surface->width() - 3; x += 3) {
            // No child at the point means the point lies on the surface's own background.
            if (!surface->childAt(x, y))
                return QPoint(x, y);
        }
    }
    for (int y = 2; y < surface->height() / 2; y += 3) {
        for (int x = 3; x < surface->width() - 3; x += 3) {
            if (!surface->childAt(x, y))
                return QPoint(x, y);
        }
    }
    // Reached when every sampled point is covered by a child, or when the surface is too small to
    // sample; a width of 6 or less leaves no x to try.
    return std::nullopt;
}

} // namespace

// Each test function, and each row of a data-driven one, runs on a fresh form, because init and
// cleanup wrap every run.
class TestStatusLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Builds the form before each run, so a mode, role or tab chosen in one row never leaks into
    // the next.
    void init() {
        fx_ = std::make_unique<FormFixture>();
        // Radiomodem: both pages and the link-test page can be shown.
        fx_->child<QPushButton>("P1_Radiomodem")->click();
    }
    // Destroys the form after each run; `fx_` is the only owner.
    void cleanup() { fx_.reset(); }

    void everyControlExplainsItself_data();
    void everyControlExplainsItself();
    void backgroundsEmptyTheirLabels_data();
    void backgroundsEmptyTheirLabels();
    void buttonReleaseEmptiesOnlyTheLowEnergyFrame_data();
    void buttonReleaseEmptiesOnlyTheLowEnergyFrame();
    void targetAddressByModeAndRole_data();
    void targetAddressByModeAndRole();
    void formDependentTooltipsFollowTheForm();
    void linkTestBoxesOfferCopyAndPaste_data();
    void linkTestBoxesOfferCopyAndPaste();

private:
    // Owned form of the current run; it is null between cleanup and the next init.
    std::unique_ptr<FormFixture> fx_;
};

// One row per control: its object name, the label it writes to, and the exact text. Row names are
// the control names, so a failure points straight at the control.
void TestStatusLine::everyControlExplainsItself_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    // Turns three literals into a row; the text goes through UTF-8.
    auto row = [](const char* control, const char* label, const char* text) {
        QTest::newRow(control) << QString::fromLatin1(control) << QString::fromLatin1(label)
                               << QString::fromUtf8(text);
    };
    // Shared by the three logo images; each writes it to the label of its own page.
    const char* logo = "Radiomodem Configurator: click the logo for About in the user manual";
    const char* copyPaste = "For copy and paste function press right mouse button";

    // Texts are compared exactly, spacing included: the P1ms_ and P1mir_ boot-time rows have two
    // spaces before "(step 100mS)", while P1_BootTime has one.
    row("P1_AnalogOff", "Info1", "Disable the external 18 Volt output while in sleep mode");
    row("P1_AnalogOn", "Info1", "The external 18 Volt output is always enabled");
    // The mode-specific copies of the analog switches share one text per state.
    for (const char* c : {"P1mir_AnalogOff", "P1ms_AnalogOff", "P1rm_AnalogOff"})
        row(c, "Info1", "Disable the external 18 Volt output");
    for (const char* c : {"P1mir_AnalogOn", "P1ms_AnalogOn", "P1rm_AnalogOn"})
        row(c, "Info1", "Enable the external 18 Volt output");
    row("P1_BootTime", "Info1",
        "Sets the time required for the external node to be operational (step 100mS)");
    row("P1ms_BootTime", "Info1",
        "Sets the time required for the external node to be operational  (step 100mS)");
    row("P1mir_BootTime", "Info1",
        "Sets the time required for the external sensor to be operational  (step 100mS)");
    row("P1_CyUpdate1", "Info1",
        "Update time: this is the time interval for periodic packet trasmission");
    row("P1_CyUpdate2", "Info1",
        "Update time: this is the time interval for periodic modbus packet trasmission");
    row("P1_EtxtNodeAddr", "Info1", "Sets the address of the external node (modbus address)");
    row("P1_IntNodeAddr", "Info1",
        "This is the modbus address of the radiomodem to access its peripherals");
    row("P1_ModTimeout", "Info1",
        "Sets the maximum time to wait for response to the modbus packet  (step 100mS)");
    row("P1_NumUnit", "Info1", "Sets the number of master radio modems in the network (max 16)");
    row("P1_Quantity", "Info1",
        "Sets the quantity of registers to be read from the external modbus node");
    row("P1_StartAddr", "Info1",
        "Sets the starting address of the discrete inputs or input registers of the external "
        "modbus node");
    row("P1_Radiomodem", "Info1", "This is the mode for normal radiomodem operation");
    row("P1_ModStand", "Info1",
        "This is the mode for normal modbus operation. This mode use the routing table for "
        "addressing");
    row("P1_LowEn", "Info1",
        "This mode is used to transmit a modbus packet at a chosen rate. It is a very low power "
        "consuming mode");
    row("P1_Mirror", "Info1",
        "In this mode the inputs of one unit are reflected to the outputs of the other unit and "
        "viceversa");
    row("P1_Master1", "Info1",
        "The master radio modem may use the Update Cycle function for periodic update of the "
        "I/O");
    row("P1_Master2", "Info1",
        "The master radio modem collects (internally and/or from the external node) and sends "
        "data to the slave radiomodem");
    row("P1_Master3", "Info1",
        "The master radiomodem, normally connected to a scada program, sends data to the slave "
        "via routing table");
    row("P1_Master4", "Info1",
        "In this operating mode Master and Slave are equal except for power save feature");
    row("P1_Slave1", "Info1", "The slave radiomodem responds to the packet sent from the master");
    row("P1_Slave2", "Info1",
        "The slave radio modem (normally connected to a SCADA program) responds to the master "
        "radiomodem");
    row("P1_Slave3", "Info1",
        "The slave radiomodem receives commands from the master (modbus data) and executes "
        "them");
    row("P1_Slave4", "Info1",
        "In this operating mode Slave and Master are equal except for power save feature");
    row("P1_OptSec1", "Info1", "Time interval of Cycle Update is expressed in Seconds");
    row("P1_OptSec2", "Info1", "The time interval of Cycle Update is expressed in Seconds");
    row("P1_OptMin1", "Info1", "Time interval of Cycle Update is expressed in Minutes");
    row("P1_OptMin2", "Info1", "The time interval of Cycle Update is expressed in Minutes");
    row("P1_OptHour1", "Info1", "Time interval of Cycle Update is expressed in Hours");
    row("P1_OptHour2", "Info1", "The time interval of Cycle Update is expressed in Hours");
    row("ReadData", "Info1", "Read the configuration from radio modem");
    row("WriteData", "Info1", "Write all channels");
    row("LoadDef", "Info1", "Load default values");
    row("Uscita", "Info1", "Exit from Program");
    row("Image1", "Info1", logo);

    // Second-page controls write to Info2.
    row("P2_AddrFromDte", "Info2", "Dte must send Address before data (in each frame)");
    row("P2_AddrToDte", "Info2", "Send the sender address to DTE");
    row("P2_RxAddrForTx", "Info2", "Use last received address for data trasmitting");
    row("P2_Ack", "Info2", "Enable Packet Acknowledge");
    row("P2_NakToDte", "Info2",
        "Send NAK to DTE when no ack received after all repetitions has expired");
    row("P2_Repetition", "Info2", "Packet repetition number when no acknowledge");
    row("P2_Repetition2", "Info2",
        "Packet repetition number when no acknowledge from radiomodem Slave (The Slave is "
        "connected to a SCADA program)");
    row("P2_Broadcasting", "Info2",
        "Enable broadcasting mode: data to all radiomodems with same System Code");
    row("P2_TimeDTX", "Info2", "Set the DTE data timeout before trasmitting a packet");
    row("P2_BaudRate", "Info2", "Set serial port baud rate");
    row("P2OptParityN", "Info2", "No parity is used");
    row("P2OptParityE", "Info2", "Use parity Even");
    row("P2OptParityO", "Info2", "Use parity Odd");
    row("P2_ItsAddr", "Info2", "Set the address of this radio modem");
    row("P2_AES_En", "Info2", "Enables / disables the AES 128 encryption");
    row("P2_AES_Key", "Info2", "Sets the key for the AES 128 encryption");
    row("P2_LBT", "Info2", "Enables / Disables the \"Listen Before Talk\" feature");
    row("P2_PowerLow", "Info2", "Sets low RF Power");
    row("P2_PowerMid", "Info2", "Sets mid RF power");
    row("P2_PowerHigh", "Info2", "Sets high RF power");
    row("P2_PwSava", "Info2",
        "1 - 254: Power Save reactivation time.   255: always ON unit (see manual)");
    row("P2_PwSavOff", "Info2", "Power Save duty cycle OFF time");
    row("P2_SafeStateOn", "Info2",
        "When the safety timer has expired, the relays switch of the digital outputs will be "
        "closed");
    row("P2_SafeStateOff", "Info2",
        "When the safety timer has expired, the relays switch of the digital outputs will be "
        "open");
    row("P2_SafeTimeHour", "Info2", "Time is expressed in hours");
    row("P2_SafeTimeMin", "Info2", "Time is expressed in minutes");
    row("P2_SafeValue", "Info2",
        "This is the time interval (minutes or hours) of the safety timer. Set to 0 to "
        "disable this function");
    row("P2OptLedOn", "Info2",
        "The leds indicating the states of the digital input/output are always enabled");
    row("P2OptLedOff", "Info2",
        "The leds indicating the states of the digital input/output are only enabled by "
        "pressing the button");
    row("P2_Diagnostic", "Info2", "Append diagnostic data to the frame sended to DTE");
    row("P2_Counter", "Info2", "This field indicate the number of counts reached");
    row("P2_ResCount", "Info2", "Sets a starting value for the counter");
    row("ReadData2", "Info2", "Read all channels");
    row("WriteData2", "Info2", "Write all channels");
    row("LoadDef2", "Info2", "Load default values in all channels");
    row("Uscita2", "Info2", "Exit from program");
    row("Image2", "Info2", logo);

    // The form-dependent texts as the Radiomodem defaults leave the form: channel 1 alone,
    // RX and TX linked, the Master's target address.
    row("P2_TargetAddr", "Info2",
        "Set the target Address. Double click or Enter to set system code and digipeaters");
    // The channel rows assume the Radiomodem default of only the first channel enabled; changing
    // that default changes these texts.
    row("P2_Ch_0", "Info2", "This is the Main Channel and can't be disabled");
    row("P2_Ch_1", "Info2",
        "Enables/disables the relative channel. If more then one channel is enabled the "
        "agility feature is used");
    row("P2_Ch_2", "Info2", "This channel can be enabled only if the channel 2 is enable");
    row("P2_FLink", "Info2",
        "The RX and TX frequency are now linked. Click this box to make them indipendent");
    // The three RX boxes share one text, as do the three TX boxes below.
    for (const char* rx : {"RXFreqInput_0", "RXFreqInput_1", "RXFreqInput_2"})
        row(rx, "Info2",
            "This is the frequency expressed in MHz. Press F5 / F6 to decrement / increment");
    for (const char* tx : {"TXFreqInput_0", "TXFreqInput_1", "TXFreqInput_2"})
        row(tx, "Info2",
            "Use the above frequency input box (RX) to write a new frequency value or use F5/F6 "
            "button");

    // Link-test controls write to Info3; every input box there gives the same copy-and-paste hint.
    row("Image4", "Info3", logo);
    row("LTTargetInput", "Info3", copyPaste);
    for (const char* digi : {"LTDigiInput_0", "LTDigiInput_1", "LTDigiInput_2", "LTDigiInput_3",
                             "LTDigiInput_4", "LTDigiInput_5", "LTDigiInput_6", "LTDigiInput_7"})
        row(digi, "Info3", copyPaste);
    row("LTTextInput", "Info3", copyPaste);
}

// The pointer over the control, enabled or not, shows the text in the label and leaves
// the other labels as they were; the text is the control's tooltip too.
void TestStatusLine::everyControlExplainsItself() {
    // Hidden controls are shown first, because a pointer cannot enter a hidden widget. The
    // control's tab page is then selected so that it is actually visible.
    QFETCH(QString, control);
    QFETCH(QString, label);
    QFETCH(QString, text);
    FormFixture& fx = *fx_;
    QWidget* w = fx.child(control.toLatin1().constData());
    if (w->isHidden()) // shown by some modes and roles only
        w->show();
    fx.showPageOf(w);
    QVERIFY(w->isVisible());
    // The pointer is parked before the labels are marked, so only the entry into `w` can change
    // them.
    QTest::mouseMove(fx.form.get(), QPoint(1, 1));
    markLabels(fx);
    QTest::mouseMove(w, w->rect().center());
    QApplication::processEvents();
    for (const char* name : kLabels) {
        const QString shown = fx.child<QLabel>(name)->text();
        // The row's own label must hold the text; the others must still show the mark.
        QCOMPARE(shown, label == QLatin1String(name) ? text : kMark);
    }

    // The tooltip, as the control shows it when the pointer rests on it.
    QHelpEvent rest(QEvent::ToolTip, w->rect().center(), w->mapToGlobal(w->rect().center()));
    // The help event is delivered synchronously, so whatever handles it has run before the tooltip
    // is read.
    QApplication::sendEvent(w, &rest);
    QCOMPARE(w->toolTip(), text);
}

// Each row pairs a surface with the labels that pointing at its background must empty; the rest
// keep the mark. The analog frame carries a second-page name but empties Info1. The tab bar and
// the tab pages empty all three.
void TestStatusLine::backgroundsEmptyTheirLabels_data() {
    QTest::addColumn<QString>("surface");
    QTest::addColumn<QStringList>("emptied");
    const QStringList info1{"Info1"};
    const QStringList info2{"Info2"};
    const QStringList all{"Info1", "Info2", "Info3"};
    QTest::newRow("mode frame") << "P1Fr_Radiomodem" << info1;
    QTest::newRow("disabled mode frame") << "P1Fr_Mirror" << info1;
    QTest::newRow("Master/Slave frame") << "P1Fr_SlaMas4" << info1;
    QTest::newRow("Frame1") << "Frame1" << info1;
    QTest::newRow("Frame2") << "Frame2" << info1;
    QTest::newRow("second-page frame") << "P2Fr_Channel" << info2;
    QTest::newRow("frame in a frame") << "P2Fr_SafeState" << info2;
    QTest::newRow("serial-port frame") << "P2Fr_SerialPort" << info2;
    QTest::newRow("analog frame empties the first page's line") << "P2Fr_Analog" << info1;
    // "qt_tabwidget_tabbar" is treated as a key, not looked up by name: the test takes the tab
    // widget's bar through `tabBar()`.
    QTest::newRow("tab of the tab control") << "qt_tabwidget_tabbar" << all;
    QTest::newRow("page of the tab control") << "tabPage2" << all;
    QTest::newRow("link-test page") << "linkTestPage" << all;
}

void TestStatusLine::backgroundsEmptyTheirLabels() {
    QFETCH(QString, surface);
    QFETCH(QStringList, emptied);
    FormFixture& fx = *fx_;
    auto* tabs = fx.child<QTabWidget>("SSTab1");
    // Every other surface is looked up by its object name.
    QWidget* w = surface == QLatin1String("qt_tabwidget_tabbar")
                     ? tabs->tabBar()
                     : fx.child(surface.toLatin1().constData());
    // A hidden surface is shown and given a height of 40, which leaves background rows to scan (20
    // to 35, then 2 to 17).
    if (w->isHidden()) {
        w->show();
        w->setMinimumHeight(40);
    }
    fx.showPageOf(w);
    QVERIFY(w->isVisible());
    const std::optional<QPoint> background = backgroundPoint(w);
    // Stops the row before the optional is dereferenced when no background point exists.
    QVERIFY2(background, "no background to point at");

    // Same order as for controls: park, mark, then enter the background point.
    QTest::mouseMove(fx.form.get(), QPoint(1, 1));
    markLabels(fx);
    QTest::mouseMove(w, *background);
    QApplication::processEvents();
    for (const char* name : kLabels) {
        QCOMPARE(fx.child<QLabel>(name)->text(),
                 emptied.contains(QLatin1String(name)) ? QString() : kMark);
    }
}

// Only the Low Energy frame should empty Info1 on a button release; the Mirror frame should leave
// it alone.
void TestStatusLine::buttonReleaseEmptiesOnlyTheLowEnergyFrame_data() {
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("emptied");
    QTest::newRow("Low Energy frame") << "P1Fr_LowEnergy" << true;
    QTest::newRow("Mirror frame") << "P1Fr_Mirror" << false;
}

// A text shown while the pointer rests on the frame's background (by the window, not
// the pointer) goes with the button's release over the Low Energy frame only.
void TestStatusLine::buttonReleaseEmptiesOnlyTheLowEnergyFrame() {
    QFETCH(QString, frame);
    QFETCH(bool, emptied);
    FormFixture& fx = *fx_;
    QWidget* w = fx.child(frame.toLatin1().constData());
    fx.showPageOf(w);
    const QPoint at = *backgroundPoint(w);
    // The mark is set after the pointer has entered, standing for a text put there by the window
    // while the pointer rests. The click's release is then the only event that may remove it.
    pointTo(fx, w, at);
    auto* info1 = fx.child<QLabel>("Info1");
    info1->setText(kMark);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(info1->text(), emptied ? QString() : kMark);
}

// Mode button, role radio button and the Info2 text expected over the target-address box. Both
// Modbus standard roles give the node text, the Low Energy Slave gives the system-code text, and
// the other rows give the target text.
void TestStatusLine::targetAddressByModeAndRole_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("text");
    const QString node =
        QStringLiteral("Set the Node Address. Double click or Enter to set the routing table");
    const QString target = QStringLiteral(
        "Set the target Address. Double click or Enter to set system code and digipeaters");
    const QString systemCode = QStringLiteral("Double click to set the SYSTEM CODE");
    QTest::newRow("Modbus standard Master") << "P1_ModStand"
                                            << "P1_Master3" << node;
    QTest::newRow("Modbus standard Slave") << "P1_ModStand"
                                           << "P1_Slave3" << node;
    QTest::newRow("Low Energy Slave") << "P1_LowEn"
                                      << "P1_Slave2" << systemCode;
    QTest::newRow("Low Energy Master") << "P1_LowEn"
                                       << "P1_Master2" << target;
    QTest::newRow("Mirror Slave") << "P1_Mirror"
                                  << "P1_Slave1" << target;
    QTest::newRow("Radiomodem Slave") << "P1_Radiomodem"
                                      << "P1_Slave4" << target;
}

void TestStatusLine::targetAddressByModeAndRole() {
    QFETCH(QString, mode);
    QFETCH(QString, role);
    QFETCH(QString, text);
    FormFixture& fx = *fx_;
    // The mode is clicked before the role; the expected text depends on both as they stand when
    // the pointer arrives.
    fx.child<QPushButton>(mode.toLatin1().constData())->click();
    fx.child<QRadioButton>(role.toLatin1().constData())->click();
    auto* box = fx.child<QLineEdit>("P2_TargetAddr");
    fx.showPageOf(box);
    pointTo(fx, box, box->rect().center());
    QCOMPARE(fx.child<QLabel>("Info2")->text(), text);
    // Reached by the keyboard, the box carries the same text as its tooltip.
    FormFixture::focus(box);
    QCOMPARE(box->toolTip(), text);
}

// A tooltip that depends on the form is renewed when the control gets the focus, so a
// keyboard user hears the text of the form as it stands.
void TestStatusLine::formDependentTooltipsFollowTheForm() {
    FormFixture& fx = *fx_;
    auto* link = fx.child<QCheckBox>("P2_FLink");
    auto* ch2 = fx.child<QCheckBox>("P2_Ch_1");
    // The frequency and channel boxes are on the second page, index 1.
    fx.child<QTabWidget>("SSTab1")->setCurrentIndex(1);
    // Radiomodem defaults leave RX and TX linked; the sequence below depends on that start.
    QVERIFY(link->isChecked());
    // Unlinking changes both this box's tooltip and the tooltip of the channel box `ch2`.
    link->click();
    FormFixture::focus(link);
    QCOMPARE(
        link->toolTip(),
        QStringLiteral("The RX and TX frequency are now independent. Click this box to link them"));
    FormFixture::focus(ch2);
    QCOMPARE(ch2->toolTip(), QStringLiteral("If the Linked option is disabled the agility "
                                            "feature cannot be used"));
    // Relinking and then enabling the channel gives the link box a third text, saying it can no
    // longer be unlinked.
    link->click();
    ch2->click();
    FormFixture::focus(link);
    QCOMPARE(link->toolTip(),
             QStringLiteral(
                 "When the Agility feature is enabled, the Linked option cannot be disabled"));
}

// One box of each kind on the link-test page; the digipeater boxes are assumed to behave alike, so
// one stands for all eight.
void TestStatusLine::linkTestBoxesOfferCopyAndPaste_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("target") << "LTTargetInput";
    QTest::newRow("digipeater") << "LTDigiInput_3";
    QTest::newRow("text") << "LTTextInput";
}

// The right button opens the box's own menu with Copy and Paste (no keystrokes faked).
void TestStatusLine::linkTestBoxesOfferCopyAndPaste() {
    QFETCH(QString, box);
    FormFixture& fx = *fx_;
    QWidget* w = fx.child(box.toLatin1().constData());
    fx.showPageOf(w);
    // A scroll-area box takes pointer events on its viewport, so the event goes there; a plain
    // line edit takes it on itself.
    QWidget* target = qobject_cast<QAbstractScrollArea*>(w)
                          ? qobject_cast<QAbstractScrollArea*>(w)->viewport()
                          : w;
    // The right button's press, as the system hands it to the box.
    QContextMenuEvent press(QContextMenuEvent::Mouse, target->rect().center(),
                            target->mapToGlobal(target->rect().center()));
    // The menu appears as a popup rather than through a blocking loop, so the call returns and the
    // test polls for it.
    QApplication::sendEvent(target, &press);
    QStringList offered;
    QTRY_VERIFY(QApplication::activePopupWidget());
    QWidget* popup = QApplication::activePopupWidget();
    for (QAction* a : popup->actions())
        offered << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    // Closed so that no popup is left over into the next row.
    popup->close();
    // On failure the message lists every offered action.
    QVERIFY2(offered.contains(QStringLiteral("Copy")), qPrintable(offered.join(", ")));
    QVERIFY(offered.contains(QStringLiteral("Paste")));
}

QTEST_MAIN(TestStatusLine)
#include "tst_statusline.moc"
