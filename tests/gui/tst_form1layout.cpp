// The forms of the main window and the port selector: every control the window code
// drives exists with its name, type, caption and page; option groups are exclusive only
// within themselves; the pages and the other windows are laid out without overlaps or
// clipped texts, in English and in Italian, whose words are longer.

#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "italiantexts.h"
#include "manualwindow.h"
#include "messagehistory.h"
#include "p1_help.h"
#include "scripteddialogs.h"

#include "files/rmnfile.h"
#include "history/historyoptions.h"
#include "history/historystore.h"
#include "history/historywindow.h"
#include "network/networkwindow.h"
#include "routing/mult_erase.h"
#include "routing/rt_form.h"
#include "routing/rt_view.h"
#include "service/form4.h"
#include "service/form6.h"
#include "shell/messagelog.h"
#include "tools/aes.h"
#include "tools/comparewindow.h"
#include "tools/counterwrite.h"
#include "tools/linemonitorwindow.h"
#include "ui/errorline.h"

#include "link/linksession.h"
#include "link/linktexts.h"

#include <QtTest>
#include <QtWidgets>

namespace {

// Checks the main window and the other windows against fixed descriptions: every named control
// exists once with its class, caption and tab page, menus have set items, texts and checkability,
// and every option button sits in exactly one exclusive group. The layout tests show windows
// offscreen at set sizes, in English and with ItalianTexts active, then walk their widgets with
// the helpers below. Each widget must sit in a layout, stay inside its parent, have room for its
// text and not overlap a sibling. BareWindow builds Form1 without showing it, and WindowParts
// supplies the other windows' inputs, including a routing table, a message log and a small history
// store. A message handler installed first drops the offscreen platform's size-hint warnings.
enum Page { NoPage = -1, Page1 = 0, Page2 = 1, LinkTest = 2 };

// One expected control of Form1, used as one row of the controls test.
struct Control {
    QString name;
    // A Qt class name checked with `inherits`, so a subclass of the named class also passes.
    const char* cls;
    // `add` leaves this as a null QString by default, and the controls test compares the caption
    // only when it is not null.
    QString caption; // null: no caption is fixed for this control
    // An index of SSTab1's pages, or NoPage for a control whose page is not checked.
    int page;
};

// The main window with what the program gives it, not shown.
struct BareWindow {
    // Members are initialized in declaration order, and the link takes `map` while the form takes
    // `config`, `plan` and `link`, so each must come after what it refers to.
    knet7::Configuration config;
    knet7::ChannelPlan plan;
    knet7::PortMap map;
    knet7::LinkSession link{map};
    Form1 form{config, plan, link, Form1::Options{}};
};

// Gives the text a user reads on the control. Any other widget gives an empty string, so a fixed
// caption on such a control fails its comparison.
QString captionOf(QObject* o) {
    if (auto* g = qobject_cast<QGroupBox*>(o))
        return g->title();
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(o))
        return l->text();
    if (auto* m = qobject_cast<QMenu*>(o))
        return m->title();
    return {};
}

// Lists every control Form1 must have. Loops expand the numbered and prefixed names: for example,
// n = 2 gives P1Fr_SlaMas2, P1_Master2 and P1_Slave2.
QList<Control> form1Controls() {
    QList<Control> c;
    auto add = [&](const QString& name, const char* cls, int page, const QString& caption = {}) {
        c.append({name, cls, caption, page});
    };
    const char* button = "QPushButton";
    const char* frame = "QGroupBox";
    const char* option = "QRadioButton";
    const char* check = "QCheckBox";
    const char* text = "QLineEdit";
    const char* label = "QLabel";

    // The tab widget belongs to no page.
    add("SSTab1", "QTabWidget", NoPage);

    // Page 1: mode buttons, their help buttons and frames.
    add("P1_Mirror", button, Page1, "Mirror");
    add("P1_LowEn", button, Page1, "Modbus Low Energy");
    add("P1_ModStand", button, Page1, "Modbus Standard");
    add("P1_Radiomodem", button, Page1, "Radiomodem");
    for (const char* h : {"P1_MirrorHelp", "P1_LowEnHelp", "P1_ModStandHelp", "P1_RadiomodemHelp"})
        add(h, button, Page1);
    for (const char* f : {"P1Fr_Mirror", "P1Fr_LowEnergy", "P1Fr_ModbusStand", "P1Fr_Radiomodem",
                          "Frame1", "Frame2"})
        add(f, frame, Page1);
    for (int n = 1; n <= 4; ++n) {
        add(QStringLiteral("P1Fr_SlaMas%1").arg(n), frame, Page1);
        add(QStringLiteral("P1_Master%1").arg(n), option, Page1);
        add(QStringLiteral("P1_Slave%1").arg(n), option, Page1);
    }
    // Each of the four prefixes gets its own Off and On pair, which optionGroups lists as a
    // separate group.
    for (const char* p : {"P1mir_", "P1_", "P1ms_", "P1rm_"}) {
        add(QString(p) + "AnalogOff", option, Page1);
        add(QString(p) + "AnalogOn", option, Page1);
    }
    // There are two time-unit triples, each of Seconds, Minutes and Hours.
    for (int n = 1; n <= 2; ++n) {
        add(QStringLiteral("P1_OptSec%1").arg(n), option, Page1, "Seconds");
        add(QStringLiteral("P1_OptMin%1").arg(n), option, Page1, "Minutes");
        add(QStringLiteral("P1_OptHour%1").arg(n), option, Page1, "Hours");
    }
    for (const char* t : {"P1mir_BootTime", "P1_CyUpdate1", "P1_NumUnit", "P1_EtxtNodeAddr",
                          "P1_StartAddr", "P1_Quantity", "P1_BootTime", "P1_ModTimeout",
                          "P1_CyUpdate2", "P1_IntNodeAddr", "P1ms_BootTime"})
        add(t, text, Page1);
    add("Label6", label, Page1, "Output Analog Supply");
    add("Label4", label, Page1, "Sensor Stab.Time");
    add("Label33", label, Page1, "Cycle Update");
    add("Label5", label, Page1, "Node Supply 18V");
    add("Label47", label, Page1, "Master unit quantity");
    add("Label49", label, Page1, "Ext. Node Address");
    add("Label48", label, Page1, "Starting Address");
    add("Label51", label, Page1, "Quantity");
    add("Label52", label, Page1, "node/sens. S.Time");
    // Every time of the first page shows its unit.
    for (const char* unit :
         {"p1mirBootTimeUnit", "p1BootTimeUnit", "p1ModTimeoutUnit", "p1msBootTimeUnit"})
        add(unit, label, Page1, "× 100 ms");
    add("Label50", label, Page1, "Modbus Timeout");
    add("Label34", label, Page1, "Cycle Update");
    add("Label53", label, Page1, "Int. Node Address");
    add("Label7", label, Page1, "Analog Supply 18V");
    add("Label8", label, Page1, "Ext node boot Time");
    add("Label9", label, Page1, "Analog Supply 18V");
    // Page 1: commands, status and error line, logo, service entry.
    add("TurnOnOff", button, Page1, "Turn ON");
    for (const char* b : {"ReadData", "WriteData", "LoadDef", "Uscita", "NextPage"})
        add(b, button, Page1);
    add("LabOption", button, Page1, "Lab Options");
    add("Info1", label, Page1);
    add("ErrMsg1", label, Page1);
    add("Image1", label, Page1);

    // Page 2: channels, power, addressing, serial port and the other groups.
    add("P2Fr_Channel", frame, Page2, "RTX Frequency + Agility + LBT");
    // The names count from 0 and the captions from 1: i = 0 gives P2_Ch_0 captioned "Ch 1".
    for (int i = 0; i < 3; ++i) {
        add(QStringLiteral("P2_Ch_%1").arg(i), check, Page2, QStringLiteral("Ch %1").arg(i + 1));
        add(QStringLiteral("RXFreqInput_%1").arg(i), text, Page2);
        add(QStringLiteral("TXFreqInput_%1").arg(i), text, Page2);
    }
    add("P2_FLink", check, Page2, "Link");
    add("P2_LBT", check, Page2);
    add("P2Fr_Power", frame, Page2, "RF Power");
    add("P2_PowerLow", option, Page2, "Low power");
    add("P2_PowerMid", option, Page2, "Mid power");
    add("P2_PowerHigh", option, Page2, "High power");
    for (const char* f : {"P2Fr_Addressing", "P2Fr_SerialPort", "Frame3", "P2Fr_Diagnostic",
                          "P2Fr_ACK", "P2Fr_Counter", "P2Fr_LedOnOff", "P2Fr_AES", "P2Fr_PowerSave",
                          "P2Fr_SafeOptions", "P2Fr_SafeState", "P2Fr_Analog"})
        add(f, frame, Page2);
    for (const char* b : {"P2_RxAddrForTx", "P2_AddrFromDte", "P2_Broadcasting", "P2_AddrToDte",
                          "P2_FlowCtrl", "P2_Diagnostic", "P2_Ack", "P2_NakToDte", "P2_AES_En"})
        add(b, check, Page2);
    for (const char* t :
         {"P2_ItsAddr", "P2_TargetAddr", "P2_BaudRate", "P2_TimeDTX", "P2_Repetition",
          "P2_Repetition2", "P2_Counter", "P2_PwSavOff", "P2_PwSava", "P2_SafeValue"})
        add(t, text, Page2);
    for (const char* o :
         {"P2OptParityN", "P2OptParityE", "P2OptParityO", "P2OptRS485", "P2OptRS232", "P2OptLedOn",
          "P2OptLedOff", "P2_SafeStateOn", "P2_SafeStateOff", "P2_SafeTimeMin", "P2_SafeTimeHour"})
        add(o, option, Page2);
    for (const char* b : {"P2_RouTabRead", "P2_AES_Key", "P2_ResCount", "ReadData2", "WriteData2",
                          "LoadDef2", "Uscita2"})
        add(b, button, Page2);
    add("TurnOnOff2", button, Page2, "Turn ON");
    add("P2LabelTargetAddr", label, Page2, "Target Address");
    for (const char* l : {"Label1", "Label2", "Label3", "Label10", "Label11", "Label14", "Label17",
                          "Label18", "P2_SafeLabel", "Info2", "ErrMsg2", "Image2"})
        add(l, label, Page2);

    // Link test page.
    add("LTTargetInput", text, LinkTest);
    // There are eight digit boxes, LTDigiInput_0 to LTDigiInput_7.
    for (int i = 0; i < 8; ++i)
        add(QStringLiteral("LTDigiInput_%1").arg(i), text, LinkTest);
    add("LTTextInput", "QPlainTextEdit", LinkTest);
    add("LTTextOutput", "QPlainTextEdit", LinkTest);
    add("LTStartTest", button, LinkTest, "Start Test");
    add("LTCounterReset", button, LinkTest, "Counters Reset");
    add("LTExitRestore", button, LinkTest, "Exit");
    for (const char* l : {"LTTXCounter", "LTRXCounter", "LTRSSIRem", "LTVBattRem", "LTRSSILoc",
                          "Info3", "ErrMsg3", "Image4"})
        add(l, label, LinkTest);
    return c;
}

// Option-button groups: each must be exclusive within itself and independent of the others.
const QList<QStringList>& optionGroups() {
    // The groups are built once on first use. The exclusivity test also compares their union with
    // all of Form1's option buttons, so a button added to the form must be listed here too.
    static const QList<QStringList> groups = {
        {"P1_Master1", "P1_Slave1"},
        {"P1_Master2", "P1_Slave2"},
        {"P1_Master3", "P1_Slave3"},
        {"P1_Master4", "P1_Slave4"},
        {"P1mir_AnalogOff", "P1mir_AnalogOn"},
        {"P1_AnalogOff", "P1_AnalogOn"},
        {"P1ms_AnalogOff", "P1ms_AnalogOn"},
        {"P1rm_AnalogOff", "P1rm_AnalogOn"},
        {"P1_OptSec1", "P1_OptMin1", "P1_OptHour1"},
        {"P1_OptSec2", "P1_OptMin2", "P1_OptHour2"},
        {"P2OptParityN", "P2OptParityE", "P2OptParityO"},
        {"P2OptRS485", "P2OptRS232"},
        {"P2OptLedOn", "P2OptLedOff"},
        {"P2_PowerLow", "P2_PowerMid", "P2_PowerHigh"},
        {"P2_SafeTimeMin", "P2_SafeTimeHour"},
        {"P2_SafeStateOn", "P2_SafeStateOff"},
    };
    return groups;
}

// Searches nested layouts depth-first. A null layout gives false, so a widget whose parent has no
// layout fails the check, and items that hold no layout end the recursion.
bool layoutHolds(QLayout* layout, QWidget* w) {
    if (!layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w || layoutHolds(item->layout(), w))
            return true;
    }
    return false;
}

// Walks up to `top` without testing `top` itself, so a page that is itself a scroll area does not
// count. If `top` is not an ancestor, the walk ends at the window with no parent.
bool insideScrollArea(QWidget* w, QWidget* top) {
    for (QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        if (qobject_cast<QAbstractScrollArea*>(p))
            return true;
    return false;
}

// The widgets of a page that come from the form (not the inner parts of text editors).
QList<QWidget*> formWidgets(QWidget* page) {
    // `findChildren` is recursive, so nested widgets are included, and hidden ones are dropped by
    // `isVisibleTo`. Widgets inside a scroll area below `page` are left out, so the layout test
    // takes the page and its scroll body separately without counting the body's controls twice.
    QList<QWidget*> result;
    const auto all = page->findChildren<QWidget*>();
    for (QWidget* w : all) {
        // The line edit inside a spin box is the spin box's own part, laid out by it.
        if (qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            continue;
        if (!insideScrollArea(w, page) && w->isVisibleTo(page))
            result.append(w);
    }
    return result;
}

// The size a control needs to show its text in full; nothing for the status and error
// lines, which are single lines that may be cut at the window's edge.
QSize roomForText(QWidget* w) {
    // An empty QSize is (-1, -1), so any widget passes the size comparison the tests make against
    // it.
    if (w->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
        return {};
    // A push button is measured by the width of its drawn text rather than by its size hint.
    if (auto* b = qobject_cast<QPushButton*>(w)) { // styles add a minimum width of their own
        // The text as it is drawn: a mnemonic's "&" is not, "&&" is one "&".
        QString shown = b->text();
        // A temporary \x01 keeps a doubled ampersand from being removed with the mnemonic ones:
        // "Save &As" is measured as "Save As", and "A && B" as "A & B".
        shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
            .remove(u'&')
            .replace(u'\x01', u'&');
        return {b->fontMetrics().horizontalAdvance(shown) + 8, b->fontMetrics().height() + 4};
    }
    // Labels, other buttons and group boxes take their minimum size hint. Line edits and any other
    // widget need nothing and pass.
    if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
        qobject_cast<QGroupBox*>(w))
        return w->minimumSizeHint();
    return {};
}

// The offscreen platform reports each shown window's size hints as unsupported.
QtMessageHandler testLogHandler = nullptr;
// Every other message goes on to the handler that was installed before, saved when the tests
// started.
void dropPlatformNoise(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
    if (!msg.contains(QLatin1String("propagateSizeHints")))
        testLogHandler(type, context, msg);
}

} // namespace

// Tests Form1's and Form2's controls and menus, and the layout of every page and window, each in a
// fresh window.
class TestForm1Layout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void window();
    void controls_data();
    void controls();
    void menus_data();
    void menus();
    void menuItems_data();
    void menuItems();
    void optionGroupsExclusiveWithinGroupOnly();
    void switchedFramesLeaveIndependentControlsOut_data();
    void switchedFramesLeaveIndependentControlsOut();
    void textBoxesFitTheirValues_data();
    void textBoxesFitTheirValues();
    void pagesLaidOutCleanly_data();
    void pagesLaidOutCleanly();
    void commandRowStaysInView_data();
    void commandRowStaysInView();
    void windowsLaidOutCleanly_data();
    void windowsLaidOutCleanly();
    void portSelector();
};

// Installed before any test shows a window. The handler it replaces is kept for the messages that
// are passed on.
void TestForm1Layout::initTestCase() {
    testLogHandler = qInstallMessageHandler(dropPlatformNoise);
}

// The tab indices compared here are the Page values used by every other test. The size limit is
// checked on the window as constructed, before any resize.
void TestForm1Layout::window() {
    BareWindow bare;
    Form1& f = bare.form;
    QCOMPARE(f.objectName(), QStringLiteral("Form1"));
    QCOMPARE(f.windowTitle(), QStringLiteral("K-NET-7 Setup[*]"));
    auto* tabs = f.findChild<QTabWidget*>("SSTab1");
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(Page1), QStringLiteral("Page 1"));
    QCOMPARE(tabs->tabText(Page2), QStringLiteral("Page 2"));
    QCOMPARE(tabs->tabText(LinkTest), QStringLiteral("Link Test"));
    // The default size fits a 1366x768 laptop screen with room for the window frame.
    QVERIFY2(f.width() <= 1366 && f.height() <= 720,
             qPrintable(QStringLiteral("%1x%2").arg(f.width()).arg(f.height())));
}

// Each row is named after its control, so a failure names the missing or wrong control.
void TestForm1Layout::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("page");
    for (const Control& c : form1Controls())
        QTest::newRow(qPrintable(c.name)) << c.name << QString(c.cls) << c.caption << c.page;
}

// Exactly one widget may carry the name, so both a missing control and a duplicate name fail. The
// page is checked by ancestry, so a control inside a frame on the page passes.
void TestForm1Layout::controls() {
    QFETCH(QString, name);
    QFETCH(QString, cls);
    QFETCH(QString, caption);
    QFETCH(int, page);
    BareWindow bare;
    Form1& f = bare.form;
    const auto found = f.findChildren<QWidget*>(name);
    QCOMPARE(found.size(), 1);
    QWidget* w = found.first();
    QVERIFY2(w->inherits(qPrintable(cls)),
             qPrintable(QStringLiteral("%1 is a %2").arg(name, w->metaObject()->className())));
    if (!caption.isNull())
        QCOMPARE(captionOf(w), caption);
    if (page != NoPage) {
        auto* tabs = f.findChild<QTabWidget*>("SSTab1");
        QVERIFY(tabs->widget(page)->isAncestorOf(w));
    }
}

// Each menu is listed by its object name and title, with its entries in order. Submenus appear
// under their menu's object name (for example "recentfiles" and "language"), and separators under
// their action's name.
void TestForm1Layout::menus_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("file") << "file"
                          << "&File"
                          << QStringList{"open",         "recentfiles", "opennetwork",
                                         "save",         "saveas",      "exportroutes",
                                         "importroutes", "batchrun",    "commissioningsheet",
                                         "printsheet",   "separator1",  "exit"};
    QTest::newRow("options") << "options"
                             << "&Options" << QStringList{"modello",           "configport",
                                                          "canalization",      "bansel",
                                                          "separator2",        "verifyafterwrite",
                                                          "backupbeforewrite", "historysettings",
                                                          "separator3",        "language"};
    QTest::newRow("language") << "language"
                              << "&Language"
                              << QStringList{"languagesystem", "languageenglish",
                                             "languageitalian"};
    QTest::newRow("view") << "view"
                          << "&View"
                          << QStringList{"messages", "compare", "linemonitor", "unithistory"};
    QTest::newRow("modello") << "modello"
                             << "&Model" << QStringList{"nolumet", "lumet"};
    QTest::newRow("canalization") << "canalization"
                                  << "&Canalization" << QStringList{"khz12_5", "khz25", "khz50"};
    QTest::newRow("bansel") << "bansel"
                            << "&Band selector"
                            << QStringList{"titolo",    "banda_uno",     "banda_due",
                                           "banda_tre", "banda_quattro", "banda_cinque",
                                           "banda_sei", "banda_sette"};
    QTest::newRow("help") << "help"
                          << "&Help" << QStringList{"italiano", "about"};
}

// Builds the list of entry names as the rows give it, taking a submenu's own object name for its
// entry, and compares it in order.
void TestForm1Layout::menus() {
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(QStringList, items);
    BareWindow bare;
    Form1& f = bare.form;
    auto* m = f.findChild<QMenu*>(menu);
    QVERIFY(m);
    QCOMPARE(m->title(), title);
    QStringList names;
    for (QAction* a : m->actions())
        names << (a->menu() ? a->menu()->objectName() : a->objectName());
    QCOMPARE(names, items);
    // Only the File menu's separator is checked to be drawn as one.
    if (menu == "file")
        QVERIFY(m->actions().at(items.indexOf(QStringLiteral("separator1")))->isSeparator());
}

// Gives every named action its shown text, mnemonic ampersand included, and whether it is
// checkable. The band entries are all checkable, while their title entry is not.
void TestForm1Layout::menuItems_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("checkable");
    QTest::newRow("open") << "open"
                          << "&Open" << false;
    QTest::newRow("opennetwork") << "opennetwork"
                                 << "Open network..." << false;
    QTest::newRow("save") << "save"
                          << "&Save" << false;
    QTest::newRow("saveas") << "saveas"
                            << "Save &As" << false;
    QTest::newRow("exportroutes") << "exportroutes"
                                  << "Export routing table..." << false;
    QTest::newRow("importroutes") << "importroutes"
                                  << "Import routing table..." << false;
    QTest::newRow("batchrun") << "batchrun"
                              << "Program many units..." << false;
    QTest::newRow("commissioningsheet") << "commissioningsheet"
                                        << "Commissioning sheet..." << false;
    QTest::newRow("printsheet") << "printsheet"
                                << "Print commissioning sheet..." << false;
    QTest::newRow("exit") << "exit"
                          << "&Exit" << false;
    QTest::newRow("verifyafterwrite") << "verifyafterwrite"
                                      << "&Verify after write" << true;
    QTest::newRow("backupbeforewrite") << "backupbeforewrite"
                                       << "Back &up the unit before writing" << true;
    QTest::newRow("messages") << "messages"
                              << "&Messages" << false;
    QTest::newRow("compare") << "compare"
                             << "Compare with..." << false;
    QTest::newRow("linemonitor") << "linemonitor"
                                 << "Line monitor" << false;
    QTest::newRow("unithistory") << "unithistory"
                                 << "Unit history" << false;
    QTest::newRow("historysettings") << "historysettings"
                                     << "History..." << false;
    QTest::newRow("nolumet") << "nolumet"
                             << "Sorvik" << true;
    QTest::newRow("lumet") << "lumet"
                           << "Lumet" << true;
    QTest::newRow("configport") << "configport"
                                << "&Serial port selector" << false;
    QTest::newRow("khz12_5") << "khz12_5"
                             << "12.5 KHz (4800 bps)" << true;
    QTest::newRow("khz25") << "khz25"
                           << "25 KHz    (9600 bps)" << true;
    QTest::newRow("khz50") << "khz50"
                           << "50 KHz    (19200 bps)" << true;
    QTest::newRow("titolo") << "titolo"
                            << "Bands specification by ERC RECOMMENDATION 70-03" << false;
    const QList<QPair<QString, QString>> bands = {
        {"banda_uno",
         "863.000 - 870.000 MHz - P 25mW - Non specific use - D.C. <= 0.1% or LBT + AFA"},
        {"banda_due",
         "868.000 - 868.600 MHz - P 25mW - Non specific use - D.C. <= 1% or LBT + AFA"},
        {"banda_tre",
         "868.700 - 869.200 MHz - P 25mW - Non specific use - D.C. <= 0.1% or LBT + AFA"},
        {"banda_quattro",
         "869.400 - 869.650 MHz - P 500mW - Non specific use - D.C. <= 10% or LBT + AFA"},
        {"banda_cinque", "869.700 - 870.000 MHz - P 5mW - Non specific use - No requirement"},
        {"banda_sei",
         "870.000 - 876.000 MHz - P 25mW - Non specific use - D.C. <= 1% or LBT + AFA"},
        {"banda_sette",
         "870.000 - 875.800 MHz - P 25mW - Non specific use - D.C. <= 1% or LBT + AFA"},
    };
    // The band entries take their texts from this table and are all checkable.
    for (const auto& [name, text] : bands)
        QTest::newRow(qPrintable(name)) << name << text << true;
    QTest::newRow("italiano") << "italiano"
                              << "&Index   F1" << false;
    QTest::newRow("about") << "about"
                           << "&About" << false;
    // The languages by their own names.
    QTest::newRow("languagesystem") << "languagesystem"
                                    << "System" << true;
    QTest::newRow("languageenglish") << "languageenglish"
                                     << "English" << true;
    QTest::newRow("languageitalian") << "languageitalian"
                                     << "Italiano" << true;
}

// Exactly one action may carry the name, and it must not be a separator.
void TestForm1Layout::menuItems() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(bool, checkable);
    BareWindow bare;
    Form1& f = bare.form;
    const auto found = f.findChildren<QAction*>(name);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first()->text(), text);
    QCOMPARE(found.first()->isCheckable(), checkable);
    QVERIFY(!found.first()->isSeparator());
}

// Checks that the toolkit's grouping makes each listed group exclusive and keeps groups
// independent of one another.
void TestForm1Layout::optionGroupsExclusiveWithinGroupOnly() {
    BareWindow bare;
    Form1& f = bare.form;
    auto button = [&](const QString& n) {
        auto* b = f.findChild<QRadioButton*>(n);
        if (!b)
            qFatal("no option button %s", qPrintable(n));
        return b;
    };

    // Every option button of the window belongs to exactly one group.
    QStringList listed;
    // Sorting both lists makes the comparison ignore order. A button listed in two groups appears
    // twice in `listed` and fails, as does an unlisted one.
    for (const QStringList& g : optionGroups())
        listed += g;
    QStringList present;
    for (QRadioButton* b : f.findChildren<QRadioButton*>())
        present << b->objectName();
    listed.sort();
    present.sort();
    QCOMPARE(present, listed);

    // Only the toolkit's grouping is under test here: the window's own option clicks
    // (role changes refresh the whole form) stay quiet.
    std::vector<std::unique_ptr<QSignalBlocker>> quiet;
    // The blockers live in the vector until the function returns, keeping the buttons quiet for
    // the whole test.
    for (QRadioButton* b : f.findChildren<QRadioButton*>())
        quiet.push_back(std::make_unique<QSignalBlocker>(b));

    // Select the first option of every group: no group clears another.
    for (const QStringList& g : optionGroups())
        button(g.first())->setChecked(true);
    for (const QStringList& g : optionGroups())
        QVERIFY2(button(g.first())->isChecked(), qPrintable(g.first()));

    // Within a group, each choice replaces the previous one and leaves the others alone.
    for (const QStringList& g : optionGroups()) {
        for (const QString& chosen : g) {
            button(chosen)->setChecked(true);
            for (const QString& other : g)
                QVERIFY2(
                    button(other)->isChecked() == (other == chosen),
                    qPrintable(QStringLiteral("after choosing %1, %2 is %3")
                                   .arg(chosen, other, button(other)->isChecked() ? "on" : "off")));
        }
        // Every other group's first button, checked above, must still be on after this group's
        // choices.
        for (const QStringList& h : optionGroups()) {
            if (h == g)
                continue;
            QVERIFY2(button(h.first())->isChecked(),
                     qPrintable(QStringLiteral("%1 cleared by %2").arg(h.first(), g.last())));
        }
        // Restores this group's first button, so that the next group's check of the other groups
        // finds it on.
        button(g.first())->setChecked(true);
    }
}

// Gives 4 frames × 8 mode and help buttons = 32 rows, plus the two acknowledge-frame rows.
void TestForm1Layout::switchedFramesLeaveIndependentControlsOut_data() {
    // Frames that the window disables as a whole must not hold controls that stay usable:
    // the mode buttons choose a mode while its frame is still disabled, and the Low Energy
    // repetition box is used while the acknowledge frame is disabled.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("frame");
    for (const char* fr : {"P1Fr_Mirror", "P1Fr_LowEnergy", "P1Fr_ModbusStand", "P1Fr_Radiomodem"})
        for (const char* b :
             {"P1_Mirror", "P1_LowEn", "P1_ModStand", "P1_Radiomodem", "P1_MirrorHelp",
              "P1_LowEnHelp", "P1_ModStandHelp", "P1_RadiomodemHelp"})
            QTest::newRow(qPrintable(QStringLiteral("%1 in %2").arg(b, fr))) << b << fr;
    QTest::newRow("P2_Repetition2") << "P2_Repetition2"
                                    << "P2Fr_ACK";
    QTest::newRow("Label10") << "Label10"
                             << "P2Fr_ACK";
}

// Whether the control sits inside the frame is checked by ancestry, so nesting at any depth
// counts.
void TestForm1Layout::switchedFramesLeaveIndependentControlsOut() {
    QFETCH(QString, control);
    QFETCH(QString, frame);
    BareWindow bare;
    Form1& f = bare.form;
    auto* c = f.findChild<QWidget*>(control);
    auto* fr = f.findChild<QWidget*>(frame);
    QVERIFY(c && fr);
    QVERIFY(!fr->isAncestorOf(c));
}

// Gives each text box the widest value it must show. "4294967295" is the largest unsigned 32-bit
// value, "999999" has six digits, and 255 has three.
void TestForm1Layout::textBoxesFitTheirValues_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sample");
    for (int i = 0; i < 3; ++i) {
        QTest::newRow(qPrintable(QStringLiteral("RX %1").arg(i)))
            << QStringLiteral("RXFreqInput_%1").arg(i) << "869.40625";
        QTest::newRow(qPrintable(QStringLiteral("TX %1").arg(i)))
            << QStringLiteral("TXFreqInput_%1").arg(i) << "869.40625";
    }
    QTest::newRow("P2_Counter") << "P2_Counter"
                                << "4294967295";
    for (const char* n :
         {"P1mir_BootTime", "P1_CyUpdate1",   "P1_NumUnit",    "P1_EtxtNodeAddr", "P1_StartAddr",
          "P1_Quantity",    "P1_BootTime",    "P1_ModTimeout", "P1_CyUpdate2",    "P1_IntNodeAddr",
          "P1ms_BootTime",  "P2_ItsAddr",     "P2_TargetAddr", "P2_BaudRate",     "P2_TimeDTX",
          "P2_Repetition",  "P2_Repetition2", "P2_PwSavOff",   "P2_PwSava",       "P2_SafeValue"})
        QTest::newRow(n) << n << "999999";
    QTest::newRow("LTTargetInput") << "LTTargetInput"
                                   << "255";
    for (int i = 0; i < 8; ++i)
        QTest::newRow(qPrintable(QStringLiteral("LTDigiInput_%1").arg(i)))
            << QStringLiteral("LTDigiInput_%1").arg(i) << "255";
}

// Page 2 needs a configuration and the link-test page the Radiomodem mode; the layout
// tests look at every page.
static void unlockAllPages(BareWindow& bare) {
    // Set on the configuration object the form refers to, so the form finds it loaded. Link-test
    // availability is set on the form itself.
    bare.config.configLoaded = true;
    bare.form.setLinkTestAvailable(true);
}

// Shows the page that holds the box, so the box is laid out at its real width before being
// measured.
void TestForm1Layout::textBoxesFitTheirValues() {
    QFETCH(QString, name);
    QFETCH(QString, sample);
    BareWindow bare;
    Form1& f = bare.form;
    unlockAllPages(bare);
    f.show();
    auto* tabs = f.findChild<QTabWidget*>("SSTab1");
    auto* box = f.findChild<QLineEdit*>(name);
    QVERIFY(box);
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(box))
            tabs->setCurrentIndex(i);
    // Some boxes are hidden in some states, and this one is shown so its place in the layout is
    // measured.
    box->setVisible(true);
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.layout()->activate();
    QApplication::processEvents();
    // Frame and inner margins of a line edit take a few pixels on each side.
    const int needed = box->fontMetrics().horizontalAdvance(sample) + 10;
    QVERIFY2(box->width() >= needed,
             qPrintable(QStringLiteral("%1 px wide, needs %2").arg(box->width()).arg(needed)));
    // Numeric boxes stay narrow rather than stretching across the page.
    QVERIFY2(box->width() <= needed + 60, qPrintable(QString::number(box->width())));
}

// Builds 5 sizes × 3 pages = 15 rows.
void TestForm1Layout::pagesLaidOutCleanly_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("italian");
    // The designed size, and the room inside the window frame on a 1024x600 screen and on
    // a 1280x720 screen at 150 % (853x480); in Italian at the designed size and on the
    // 1024x600 screen.
    const std::tuple<const char*, QSize, bool> sizes[] = {
        {"designed", QSize(1100, 700), false},
        {"1024x600", QSize(1016, 564), false},
        {"853x480", QSize(845, 444), false},
        {"Italian, designed", QSize(1100, 700), true},
        {"Italian, 1024x600", QSize(1016, 564), true}};
    for (const auto& [name, size, italian] : sizes) {
        QTest::addRow("Page 1, %s", name) << int(Page1) << size << italian;
        QTest::addRow("Page 2, %s", name) << int(Page2) << size << italian;
        QTest::addRow("Link Test, %s", name) << int(LinkTest) << size << italian;
    }
}

// Shows one page at one size and language, then checks its scroll area and every control on it.
void TestForm1Layout::pagesLaidOutCleanly() {
    QFETCH(int, page);
    QFETCH(QSize, size);
    QFETCH(bool, italian);
    // `texts` is declared before the window, so the Italian texts are active when the window is
    // built and are destroyed only after it.
    std::optional<ItalianTexts> texts;
    if (italian)
        texts.emplace();
    BareWindow bare;
    Form1& f = bare.form;
    unlockAllPages(bare);
    // The window fits itself to the screen it starts on; the offscreen screen is smaller
    // than any a technician has, so the size is set here. On a small screen the window
    // still takes it: the pages scroll rather than squeeze.
    f.resize(size);
    // The window must take the size exactly, as the comparison below requires.
    const QSize defaultSize = f.size();
    QCOMPARE(defaultSize, size);
    // Controls the window shows only in some states must have their place as well.
    for (const char* n :
         {"ErrMsg1", "ErrMsg2", "ErrMsg3", "LabOption", "Label10", "P2_Repetition2"})
        f.findChild<QWidget*>(n)->setVisible(true);
    // The error lines get a real message, so their width is that of a text.
    for (const char* n : {"ErrMsg1", "ErrMsg2", "ErrMsg3"})
        f.findChild<QLabel*>(n)->setText(knet7::texts::NoAnswer);
    auto* tabs = f.findChild<QTabWidget*>("SSTab1");
    tabs->setCurrentIndex(page);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QApplication::processEvents();
    // The default size is not overruled by the layouts' minimum.
    QCOMPARE(f.size(), defaultSize);

    // The body of each page sits in a scroll area of its own: never smaller than it needs,
    // it scrolls when the window is smaller. The foot below it is laid out in the page (the
    // link test page has its body and its command row of its own).
    QWidget* pageWidget = tabs->widget(page);
    // The page's scroll area is found by a name ending in "Scroll". `value(0)` gives null when
    // there is none, which the next line catches.
    auto* scroll =
        pageWidget->findChildren<QScrollArea*>(QRegularExpression(QStringLiteral("Scroll$")))
            .value(0);
    QVERIFY(scroll);
    QWidget* body = scroll->widget();
    QVERIFY(body->width() >= body->minimumSizeHint().width());
    QVERIFY(body->height() >= body->minimumSizeHint().height());
    // Only the 845-wide rows fall below 1000, and in them the page must scroll in at least one
    // direction.
    if (size.width() < 1000)
        QVERIFY(scroll->horizontalScrollBar()->isVisible() ||
                scroll->verticalScrollBar()->isVisible());
    // At the designed size the whole page is in view, in either language.
    if (size == QSize(1100, 700))
        QVERIFY2(!scroll->horizontalScrollBar()->isVisible() &&
                     !scroll->verticalScrollBar()->isVisible(),
                 qPrintable(QStringLiteral("the page needs %1x%2, has %3x%4")
                                .arg(body->minimumSizeHint().width())
                                .arg(body->minimumSizeHint().height())
                                .arg(scroll->viewport()->width())
                                .arg(scroll->viewport()->height())));
    // The scroll body's controls come from the first list and the page's foot from the second,
    // which leaves out everything inside the scroll area.
    const QList<QWidget*> widgets = formWidgets(body) + formWidgets(pageWidget);
    QVERIFY(widgets.size() > 10);
    // For each control, the test requires that a layout holds it, that it stays inside its parent,
    // that it has room for its text, and that no sibling overlaps it.
    for (QWidget* w : widgets) {
        const QString name = w->objectName();
        QWidget* parent = w->parentWidget();
        // Managed by a layout, so it moves and grows with the window.
        QVERIFY2(layoutHolds(parent->layout(), w), qPrintable(name + " is not in a layout"));
        // Inside its parent.
        QVERIFY2(parent->rect().contains(w->geometry()), qPrintable(name + " sticks out"));
        // Its text is not cut off.
        const QSize need = roomForText(w);
        QVERIFY2(w->width() >= need.width() && w->height() >= need.height(),
                 qPrintable(QStringLiteral("%1 is %2x%3, needs %4x%5")
                                .arg(name)
                                .arg(w->width())
                                .arg(w->height())
                                .arg(need.width())
                                .arg(need.height())));
        // No sibling covers it.
        for (QWidget* other : widgets) {
            // Comparing pointers tests each pair of siblings once, not twice.
            if (other != w && other->parentWidget() == parent && w < other)
                QVERIFY2(!w->geometry().intersects(other->geometry()),
                         qPrintable(name + " overlaps " + other->objectName()));
        }
    }
}

// On a small screen the page scrolls, but the commands of its foot (Turn ON, Read, Write,
// ...), the hint line and the error line stay in the window, outside the scroll area.
void TestForm1Layout::commandRowStaysInView_data() {
    // Gives 3 sizes × 3 pages = 9 rows. Each page has its own foot controls, and the link-test
    // foot includes "ltSaveLog".
    QTest::addColumn<int>("page");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("foot");
    QTest::addColumn<bool>("italian");
    const QStringList page1{"TurnOnOff", "ReadData", "WriteData", "LoadDef",
                            "NextPage",  "Uscita",   "Info1",     "ErrMsg1"};
    const QStringList page2{"TurnOnOff2", "ReadData2", "WriteData2", "LoadDef2",
                            "Uscita2",    "Info2",     "ErrMsg2"};
    // The room inside the window frame on a 1024x600 screen and on a 1280x720 screen at
    // 150 % (853x480).
    for (const auto& [name, size, italian] :
         {std::tuple<const char*, QSize, bool>{"1024x600", QSize(1016, 564), false},
          {"853x480", QSize(845, 444), false},
          {"Italian, 1024x600", QSize(1016, 564), true}}) {
        QTest::addRow("Page 1, %s", name) << int(Page1) << size << page1 << italian;
        QTest::addRow("Page 2, %s", name) << int(Page2) << size << page2 << italian;
        QTest::addRow("Link Test, %s", name)
            << int(LinkTest) << size << QStringList{"LTStartTest",   "LTCounterReset", "ltSaveLog",
                                                    "LTExitRestore", "Info3",          "ErrMsg3"}
            << italian;
    }
}

// The foot's controls must be visible, outside every scroll area, and wholly inside the central
// widget at the given size.
void TestForm1Layout::commandRowStaysInView() {
    QFETCH(int, page);
    QFETCH(QSize, size);
    QFETCH(QStringList, foot);
    QFETCH(bool, italian);
    std::optional<ItalianTexts> texts;
    if (italian)
        texts.emplace();
    BareWindow bare;
    Form1& f = bare.form;
    unlockAllPages(bare);
    for (const char* n : {"ErrMsg1", "ErrMsg2", "ErrMsg3"}) {
        f.findChild<QLabel*>(n)->setText(knet7::texts::NoAnswer);
        f.findChild<QWidget*>(n)->setVisible(true);
    }
    f.resize(size);
    auto* tabs = f.findChild<QTabWidget*>("SSTab1");
    tabs->setCurrentIndex(page);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QApplication::processEvents();
    QCOMPARE(f.size(), size);
    // The central widget's rectangle and each foot control's rectangle are both mapped to window
    // coordinates, so `contains` compares like with like.
    const QRect central(f.centralWidget()->mapTo(&f, QPoint(0, 0)), f.centralWidget()->size());
    for (const QString& name : foot) {
        auto* w = f.findChild<QWidget*>(name);
        QVERIFY2(w && w->isVisible(), qPrintable(name));
        QVERIFY2(!insideScrollArea(w, &f), qPrintable(name + " scrolls with the page"));
        const QRect r(w->mapTo(&f, QPoint(0, 0)), w->size());
        QVERIFY2(central.contains(r), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 is not in view")
                                                     .arg(name)
                                                     .arg(r.x())
                                                     .arg(r.y())
                                                     .arg(r.width())
                                                     .arg(r.height())));
    }
}

// What the other windows need from the program, as the main window gives it.
struct WindowParts {
    // `main` is the parent of the labels and the tab widget made below, so their lifetime is tied
    // to it. Members are initialized in declaration order, so `errorLine` is built after the
    // widgets it takes and destroyed before `main`.
    QWidget main;
    QLabel& errMsg1 = *new QLabel(&main);
    QLabel& errMsg2 = *new QLabel(&main);
    QLabel& errMsg3 = *new QLabel(&main);
    QTabWidget& tabs = *new QTabWidget(&main);
    knet7::ErrorLine errorLine{&errMsg1, &errMsg2, &errMsg3, &tabs};
    knet7::ScriptedDialogs dialogs;
    knet7::Configuration config;
    knet7::PortMap map;
    knet7::LinkSession link{map};
    knet7::MessageLog log;
    knet7::RoutingTable table;

    // The routing table gets rows for nodes 3, 17 and 200, and the log gets one failure message,
    // so the table views and the message history open with content.
    WindowParts() {
        const int nodes[] = {3, 17, 200};
        for (int i = 0; i < 3; ++i)
            table[i] = {quint8(nodes[i]), 1, 2, 0, 0, 0, 0, 0, 0, 0, quint8(nodes[i])};
        log.add(knet7::texts::NoAnswer, knet7::MessageTone::Failure);
    }

    // A history of a few records, as the unit-history window finds it after a day's work.
    QTemporaryDir historyDir;
    // Writes a new SQLite store of three records, taken 600, 540 and 480 seconds before now (-600
    // + 60 × i). The third is a failed link test. Any failure ends the whole run through `qFatal`.
    // The store is destroyed on return, and only the location goes to the window.
    knet7::HistoryLocation history() {
        knet7::HistoryLocation location;
        location.sqlitePath = historyDir.filePath(QStringLiteral("history.sqlite"));
        QString error;
        const std::unique_ptr<knet7::HistoryStore> store =
            knet7::HistoryStore::openLocal(location.sqlitePath, error);
        if (!store)
            qFatal("no history store: %s", qPrintable(error));
        const knet7::RmnRecord configuration =
            knet7::OpenRmnFile(QStringLiteral(KNET7_TEST_DATA_DIR "/modbus_master.rmn")).record;
        const knet7::HistoryAction actions[] = {knet7::HistoryAction::Read,
                                                knet7::HistoryAction::Write,
                                                knet7::HistoryAction::LinkTest};
        for (int i = 0; i < 3; ++i) {
            knet7::HistoryRecord r;
            r.id = QStringLiteral("0000000%1-layout").arg(i);
            r.time = QDateTime::currentDateTimeUtc().addSecs(-600 + 60 * i);
            r.station = QStringLiteral("bench-1");
            r.user = QStringLiteral("anna");
            r.program = QStringLiteral("knet7-configurator");
            r.port = QStringLiteral("COM1");
            r.action = actions[i];
            r.outcome = i == 2 ? knet7::historyoutcome::Failed : knet7::historyoutcome::Success;
            r.message = knet7::texts::NoAnswer;
            r.label = QStringLiteral("Pump station 4");
            r.image = knet7::MakeHistoryImage(configuration, false);
            r.ownAddress = r.image->ownAddress;
            r.systemCode = r.image->systemCode;
            if (!store->add(r, error))
                qFatal("no record added: %s", qPrintable(error));
        }
        return location;
    }

    // The window by its name, as it opens with content in it.
    std::unique_ptr<QWidget> open(const QString& name, bool italian) {
        if (name == u"Form2")
            return std::make_unique<Form2>();
        if (name == u"Form3")
            return std::make_unique<Form3>();
        if (name == u"P1_Help")
            return std::make_unique<P1_Help>(3);
        if (name == u"Form4")
            return std::make_unique<Form4>(QStringLiteral("code"));
        if (name == u"Form6")
            return std::make_unique<Form6>(map, 1, errorLine);
        if (name == u"RT_Form")
            return std::make_unique<RT_Form>(
                config, errorLine, dialogs, knet7::RouteEditorContext{QStringLiteral("5"), 2, true},
                RT_Form::Hooks{[](const QString&) {}, [] {}, {}});
        if (name == u"RT_View")
            return std::make_unique<RT_View>(table);
        if (name == u"Mult_Erase")
            return std::make_unique<Mult_Erase>(table);
        if (name == u"AES")
            return std::make_unique<AES>(knet7::AesKeyBytes{}, errorLine);
        if (name == u"CounterWrite")
            return std::make_unique<CounterWrite>(link.port(), 1, QStringLiteral("4294967295"),
                                                  errorLine, dialogs);
        if (name == u"CompareWindow")
            return std::make_unique<CompareWindow>(knet7::RmnRecord{}, link, dialogs);
        if (name == u"LineMonitorWindow")
            return std::make_unique<LineMonitorWindow>(link.port(), dialogs);
        if (name == u"MessageHistory")
            return std::make_unique<MessageHistory>(log);
        // The manual opens at its contents page, in the row's language.
        if (name == u"ManualWindow") {
            auto w = std::make_unique<ManualWindow>(
                ManualWindow::ManualDirectory(QStringLiteral(KNET7_BINARY_DIR "/src")),
                QString::fromLatin1(italian ? knet7::kItalianLanguage : knet7::kEnglishLanguage));
            w->showPage(QString::fromLatin1(ManualWindow::kContentsPage));
            return w;
        }
        if (name == u"HistoryWindow")
            return std::make_unique<HistoryWindow>(
                history(), dialogs, [] { return knet7::RmnRecord{}; }, link);
        if (name == u"HistoryOptions")
            return std::make_unique<HistoryOptions>(HistoryOptions::Values{});
        if (name == u"NetworkWindow") {
            auto w = std::make_unique<NetworkWindow>(dialogs);
            w->showNetwork({QStringLiteral(KNET7_TEST_DATA_DIR "/network")});
            return w;
        }
        qFatal("no window %s", qPrintable(name));
    }
};

// The parts of a window laid out by the window itself (not the inner parts of text
// editors, lists, spin boxes, charts or tab and scroll bars).
bool ownPart(QWidget* w, QWidget* top) {
    for (QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView*>(p) || qobject_cast<QTextEdit*>(p) ||
            qobject_cast<QPlainTextEdit*>(p) || qobject_cast<QAbstractSpinBox*>(p) ||
            qobject_cast<QComboBox*>(p) || qobject_cast<QGraphicsView*>(p) ||
            qobject_cast<QTabBar*>(p) || qobject_cast<QScrollBar*>(p))
            return false;
    // A scroll area's own parts (its viewport and bars) are not; what it scrolls is.
    return !qobject_cast<QAbstractScrollArea*>(w->parentWidget()) && !qobject_cast<QScrollBar*>(w);
}

// Builds 17 windows × 2 languages × 2 sizes = 68 rows.
void TestForm1Layout::windowsLaidOutCleanly_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("italian");
    QTest::addColumn<bool>("smallScreen");
    const char* windows[] = {"Form2",          "Form3",         "P1_Help",
                             "Form4",          "Form6",         "RT_Form",
                             "RT_View",        "Mult_Erase",    "AES",
                             "CounterWrite",   "CompareWindow", "LineMonitorWindow",
                             "MessageHistory", "ManualWindow",  "NetworkWindow",
                             "HistoryWindow",  "HistoryOptions"};
    for (const char* w : windows)
        for (const bool italian : {false, true})
            for (const bool small : {false, true})
                QTest::addRow("%s, %s, %s", w, italian ? "Italian" : "English",
                              small ? "1024x600" : "designed")
                    << QString::fromLatin1(w) << italian << small;
}

// Every window as it opens, at its designed size and within a 1024x600 screen: each text
// whole, nothing over its neighbour, nothing outside its frame.
void TestForm1Layout::windowsLaidOutCleanly() {
    // Opens a window at the larger of its size and size hint, or bounded to the room on a 1024x600
    // screen, then checks each of the window's own parts.
    QFETCH(QString, window);
    QFETCH(bool, italian);
    QFETCH(bool, smallScreen);
    std::optional<ItalianTexts> texts;
    if (italian)
        texts.emplace();
    WindowParts parts;
    std::unique_ptr<QWidget> w = parts.open(window, italian);
    QCOMPARE(w->objectName(), window);
    w->ensurePolished();
    // Takes the larger of the two in each dimension: a size of 400x300 with a hint of 500x250
    // gives 500x300.
    const QSize designed = w->size().expandedTo(w->sizeHint());
    // A designed 1200x500 is bounded to 1016x500 on the small screen.
    w->resize(smallScreen ? designed.boundedTo(QSize(1016, 564)) : designed);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QApplication::processEvents();
    QList<QWidget*> widgets;
    for (QWidget* c : w->findChildren<QWidget*>())
        if (c->isVisibleTo(w.get()) && ownPart(c, w.get()))
            widgets << c;
    QVERIFY(!widgets.isEmpty());
    for (QWidget* c : std::as_const(widgets)) {
        const QString name = c->objectName().isEmpty()
                                 ? QString::fromLatin1(c->metaObject()->className())
                                 : c->objectName();
        QWidget* parent = c->parentWidget();
        // What a scroll area scrolls may be larger than its viewport.
        const bool scrolled = qobject_cast<QAbstractScrollArea*>(parent->parentWidget());
        QVERIFY2(scrolled || parent->rect().contains(c->geometry()),
                 qPrintable(name + " sticks out"));
        const QSize need = roomForText(c);
        QVERIFY2(c->width() >= need.width() && c->height() >= need.height(),
                 qPrintable(QStringLiteral("%1 is %2x%3, needs %4x%5 (\"%6\")")
                                .arg(name)
                                .arg(c->width())
                                .arg(c->height())
                                .arg(need.width())
                                .arg(need.height())
                                .arg(captionOf(c))));
        // Widgets placed outside a layout are still checked for text room but are left out of the
        // overlap check.
        if (!layoutHolds(parent->layout(), c))
            continue;
        for (QWidget* other : std::as_const(widgets)) {
            if (other != c && other->parentWidget() == parent && c < other &&
                layoutHolds(parent->layout(), other))
                QVERIFY2(!c->geometry().intersects(other->geometry()),
                         qPrintable(name + " overlaps " + other->objectName()));
        }
    }
}

// Checks the port selector's name, title, modality, list and buttons on a dialog that is never
// shown.
void TestForm1Layout::portSelector() {
    Form2 d;
    QCOMPARE(d.objectName(), QStringLiteral("Form2"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Serial port selector"));
    QVERIFY(d.isModal());
    QVERIFY(d.findChild<QListWidget*>("List1"));
    auto* ok = d.findChild<QPushButton*>("SelComOk");
    auto* cancel = d.findChild<QPushButton*>("SelComCancel");
    QVERIFY(ok && cancel);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
}

QTEST_MAIN(TestForm1Layout)
#include "tst_form1layout.moc"
