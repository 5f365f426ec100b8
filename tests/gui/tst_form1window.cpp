// The main window as a technician meets it: no edits lost on leaving or opening, Write
// only with a configuration, outcomes that read at a glance and their history, the link
// in view, a steady layout, the remembered folder, recent files and write options, the
// keyboard, and a second start.

#include "simulatedlink.h"

#include "messagehistory.h"
#include "singleinstance.h"

#include "files/rmnfile.h"
#include "shell/remembered.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace knet7;

namespace {

// Folder of the checked-in .rmn files. Tests work on copies of them made by copyOf, never on the
// originals.
const QString kData = QStringLiteral(KNET7_TEST_DATA_DIR);
// The question shown before leaving or opening over unsaved changes. The exit tests compare
// against it.
const QString kQuestion = QStringLiteral("Configuration has changed. Save to File ?");

// Any earlier copy is removed first because QFile::copy does not overwrite an existing file. Owner
// read and write are set so saves into the copy can succeed whatever permissions the data file
// has.
QString copyOf(const QString& dir, const QString& name) {
    const QString path = QDir(dir).filePath(name);
    QFile::remove(path);
    QFile::copy(kData + QLatin1Char('/') + name, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// The scripted open dialog answers with `path`, so the open goes through the form's own open
// command.
void openFile(FormFixture& fx, const QString& path) {
    fx.dialogs.fileNames = {path};
    fx.child<QAction>("open")->trigger();
}

QString label(FormFixture& fx, const char* name) {
    return fx.child<QLabel>(name)->text();
}

// COM `number` chosen in the port selector.
void choosePort(FormFixture& fx, int number) {
    // List1 rows count from 0, so COM n is row n-1: COM 4 is row 3.
    fx.dialogs.onWindow = [number](QDialog& selector) {
        selector.findChild<QListWidget*>(QStringLiteral("List1"))->setCurrentRow(number - 1);
        QTest::mouseClick(selector.findChild<QPushButton*>(QStringLiteral("SelComOk")),
                          Qt::LeftButton);
        return selector.result();
    };
    fx.child<QAction>("configport")->trigger();
}

// A window on settings kept in `settingsPath`, with scripted dialogs.
struct SettledWindow {
    // Members are built in declaration order. `map` comes before `link`, which is constructed from
    // it, and `form` comes last. It is therefore destroyed first, while the link, settings and
    // dialogs it was given still exist.
    ScriptedDialogs dialogs;
    Configuration config;
    ChannelPlan plan;
    PortMap map;
    LinkSession link{map};
    // An INI file at the given path. A second SettledWindow on the same path reads what the first
    // one wrote when it closed.
    QSettings settings;
    std::unique_ptr<Form1> form;

    // `portMap`: what COM 1..16 reach (nothing by default).
    explicit SettledWindow(const QString& settingsPath, const PortMap& portMap = {})
        : map(portMap), settings(settingsPath, QSettings::IniFormat) {
        Form1::Options options;
        options.dialogs = &dialogs;
        options.settings = &settings;
        form = std::make_unique<Form1>(config, plan, link, options);
        form->show();
    }
    template <class T> T* child(const char* name) { return control<T>(*form, name); }
};

} // namespace

class TestForm1Window : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void exitKeepsTheWindowWithoutASave_data();
    void exitKeepsTheWindowWithoutASave();
    void sessionEndClosesAfterTheAttempt();
    void exitQuestionNamesTheChanges();
    void openOnAChangedConfiguration_data();
    void openOnAChangedConfiguration();
    void writeOnlyWithAConfiguration();
    void outcomesByTheirResult();
    void messageHistory();
    void statusAreaFollowsTheLink();
    void statusAreaNamesBandAndSpacing();
    void fileThatSetsAnotherPort();
    void steadyGeometry();
    void pageTwoShownUnavailable();
    void rememberedFolderAndRecentFiles();
    void recentFileThatHasGone();
    void chosenPortIsRemembered();
    void rememberedDeviceThatIsGone();
    void corruptSettingsStartWithDefaults();
    void writeWithBackupAndVerify();
    void verifyNamesTheDifference();
    void keyboard();
    void secondStartBringsTheWindowForward();
};

void TestForm1Window::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
}

// ---------------------------------------------------------------------------------
// No lost edits

void TestForm1Window::exitKeepsTheWindowWithoutASave_data() {
    // Four rows in all: each way of leaving combined with each way the save can fail to happen.
    QTest::addColumn<QString>("how");   // Uscita or the close box
    QTest::addColumn<QString>("fault"); // "cancelled" save dialog or a "failing" save
    for (const char* how : {"Uscita", "close"})
        for (const char* fault : {"cancelled", "failing"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(how, fault))) << how << fault;
}

void TestForm1Window::exitKeepsTheWindowWithoutASave() {
    QFETCH(QString, how);
    QFETCH(QString, fault);
    QTemporaryDir dir;
    SimulatedLink link;
    FormFixture& fx = link.fx;
    // The configuration is opened from a folder that is then deleted, so saving to the file it
    // came from fails.
    if (fault == QLatin1String("failing")) {
        const QString folder = dir.filePath(QStringLiteral("stick"));
        QVERIFY(QDir().mkpath(folder));
        openFile(fx, copyOf(folder, QStringLiteral("modbus_master.rmn")));
        QVERIFY(QDir(folder).removeRecursively()); // the memory stick is gone
    }
    fx.config.routingTable.setField(7, 0, 99); // an edit, as the route editor makes
    const RoutingTable edited = fx.config.routingTable;
    // Yes to the save question. With no file open and no file name scripted, the save dialog gives
    // nothing, as in the session-end test. In the failing case the save to the vanished folder is
    // attempted instead.
    fx.dialogs.answers = {Answer::Yes};

    if (how == QLatin1String("close"))
        link.form().close();
    else
        QTest::mouseClick(link.button("Uscita"), Qt::LeftButton);

    QVERIFY(link.form().isVisible());
    QCOMPARE(fx.dialogs.boxes.front().text, kQuestion);
    // One box, the question, when the save dialog is cancelled. Four boxes in all when saving to
    // the vanished folder fails.
    QCOMPARE(fx.dialogs.boxes.size(), size_t(fault == QLatin1String("failing") ? 4 : 1));
    QVERIFY(fx.config.routingTable == edited);
    // The edit is kept and still counts as a change, so the next exit asks again.
    QVERIFY(fx.config.IsConfigChanged()); // the next exit asks again

    // Asked again, No ends the program.
    fx.dialogs.answers = {Answer::No};
    QTest::mouseClick(link.button("Uscita"), Qt::LeftButton);
    QVERIFY(!link.form().isVisible());
}

// Unlike Exit, the end of a session closes the window even though the save dialog was cancelled.
void TestForm1Window::sessionEndClosesAfterTheAttempt() {
    SimulatedLink link;
    FormFixture& fx = link.fx;
    fx.config.routingTable.setField(0, 0, 5);
    fx.dialogs.answers = {Answer::Yes}; // then the save dialog is cancelled
    link.form().endSession();
    QCOMPARE(fx.dialogs.boxes.size(), size_t(1));
    QCOMPARE(fx.dialogs.fileDialogs, QStringList{"save"});
    QVERIFY(!link.form().isVisible());
}

void TestForm1Window::exitQuestionNamesTheChanges() {
    QTemporaryDir dir;
    SimulatedLink link;
    FormFixture& fx = link.fx;
    openFile(fx, copyOf(dir.path(), QStringLiteral("modbus_master.rmn")));
    const int node = fx.config.routingTable[0][0];
    const int target = fx.config.routingTable[0][10];
    // The new target is 17, or 18 if the file already has 17, so the routing table always changes.
    const int newTarget = target == 17 ? 18 : 17;
    fx.config.routingTable.setField(0, 10, quint8(newTarget));
    // The file was saved with COM 3; changing the port here must show up in the details under
    // "Serial port".
    fx.config.comPortNumber = 5;
    const QString address = fx.box("P2_ItsAddr")->text();
    // Own Address is then typed on page 2 and committed by leaving it for P2_TargetAddr.
    fx.config.configLoaded = true;
    fx.child<QTabWidget>("SSTab1")->setCurrentIndex(1);
    FormFixture::typeAndLeave(fx.box("P2_ItsAddr"), QStringLiteral("42"), fx.box("P2_TargetAddr"));

    fx.dialogs.answers = {Answer::No};
    // The exit button on page 2, so the question is asked from there.
    QTest::mouseClick(link.button("Uscita2"), Qt::LeftButton);
    QCOMPARE(fx.dialogs.boxes.size(), size_t(1));
    const ScriptedDialogs::Box& box = fx.dialogs.boxes.front();
    // Text, title and buttons as they always were; the changes behind "Show Details...".
    QCOMPARE(box.text, kQuestion);
    QCOMPARE(box.title, QStringLiteral("Change in configuration data"));
    QCOMPARE(box.style, 307);
    const QStringList details = box.details.split(QLatin1Char('\n'));
    // Under the form's captions, by page; then the port, which the file keeps too, and
    // where Yes saves them.
    QCOMPARE(details.first(), QStringLiteral("Page 2"));
    QVERIFY2(details.contains(QStringLiteral("  Own Address: %1 -> 42").arg(address)),
             qPrintable(box.details));
    // The last five detail lines: the routing table change under the node's address, then the port
    // change, then the file Yes would save to.
    QCOMPARE(details.mid(details.size() - 5),
             (QStringList{"Routing table",
                          QStringLiteral("  Node Address %1: Target %2 -> %3")
                              .arg(node)
                              .arg(target)
                              .arg(newTarget),
                          "Serial port", "  COM 3 -> COM 5",
                          "Yes saves these to modbus_master.rmn."}));
    // The details use the form's captions, never the internal field name.
    QVERIFY2(!box.details.contains(QLatin1String("ComPortNumber")), qPrintable(box.details));
}

// One row for each answer to the open question. Each row says whether the second file ends up
// opened and whether the first was saved before it.
void TestForm1Window::openOnAChangedConfiguration_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("savedFirst");
    QTest::newRow("save, then open") << int(Answer::Yes) << true << true;
    QTest::newRow("discard") << int(Answer::No) << true << false;
    QTest::newRow("cancel") << int(Answer::Cancel) << false << false;
}

void TestForm1Window::openOnAChangedConfiguration() {
    QFETCH(int, answer);
    QFETCH(bool, opened);
    QFETCH(bool, savedFirst);
    QTemporaryDir dir;
    FormFixture fx;
    const QString first = copyOf(dir.path(), QStringLiteral("modbus_master.rmn"));
    const QString second = copyOf(dir.path(), QStringLiteral("modbus_master_changed.rmn"));
    openFile(fx, first);
    fx.config.routingTable.setField(0, 10, 77);

    fx.dialogs.answers = {Answer(answer)};
    openFile(fx, second);
    QCOMPARE(fx.dialogs.boxes.size(), size_t(1));
    QCOMPARE(fx.dialogs.boxes[0].style, StyleYesNoCancel | StyleExclamation);
    QCOMPARE(fx.dialogs.boxes[0].title, QStringLiteral("Change in configuration data"));
    QVERIFY(fx.dialogs.boxes[0].details.contains(QLatin1String("Target")));
    // Cancel: not even the open dialog.
    QCOMPARE(fx.dialogs.fileDialogs.size(), opened ? 2 : 1);
    QCOMPARE(fx.config.dataFileName, opened ? second : first);
    // The first file holds the edited target 77 only when Yes saved it.
    QCOMPARE(OpenRmnFile(first).record.routingTable.field(0, 10) == 77, savedFirst);
    if (!opened)
        QCOMPARE(fx.config.routingTable.field(0, 10), quint8(77)); // the edit is still there
}

// ---------------------------------------------------------------------------------
// Write availability, outcomes, history

void TestForm1Window::writeOnlyWithAConfiguration() {
    SimulatedLink link;
    // With the link on and nothing loaded, only the first two link buttons are offered.
    QVERIFY(link.turnOn());
    QCOMPARE(link.linkButtons(), (QList<bool>{true, true, false, false}));
    // A failed read with nothing loaded: Read again, but nothing to write.
    link.modem.setMisbehaviour({Misbehaviour::Silent});
    QVERIFY(link.read());
    QCOMPARE(link.errorLine(), texts::NoAnswer);
    QCOMPARE(link.linkButtons(), (QList<bool>{true, true, false, false}));
    // A mode chosen is a configuration to write.
    QTest::mouseClick(link.button("P1_Mirror"), Qt::LeftButton);
    QCOMPARE(link.linkButtons(), (QList<bool>{true, true, true, true}));
    // After a failed read with a configuration, it can still be written.
    QVERIFY(link.read());
    QCOMPARE(link.linkButtons(), (QList<bool>{true, true, true, true}));
}

void TestForm1Window::outcomesByTheirResult() {
    SimulatedLink link;
    ErrorLine& line = link.form().errorLine();
    auto* errMsg1 = link.fx.child<QLabel>("ErrMsg1");
    QVERIFY(link.turnOn());
    QTest::mouseClick(link.button("ReadData"), Qt::LeftButton);
    // While the read is on the line, the error line's tone is Progress.
    QCOMPARE(line.tone1(), MessageTone::Progress);
    QVERIFY(link.settle());
    QCOMPARE(link.errorLine(), texts::ReadSucceeded);
    QCOMPARE(line.tone1(), MessageTone::Success);
    // The style sheet after a success. Later successes must come back to it.
    const QString calm = errMsg1->styleSheet();

    // One NAK makes the next write fail, and the line takes the failure style.
    link.modem.setMisbehaviour({Misbehaviour::Nak, 1});
    QVERIFY(link.write());
    QCOMPARE(line.tone1(), MessageTone::Failure);
    QVERIFY(errMsg1->styleSheet() != calm);
    QCOMPARE(errMsg1->styleSheet(), ErrorLine::styleSheet(MessageTone::Failure));
    // The timing of the line is unchanged: it clears itself after its hold.
    for (int i = 0; i <= ErrorLine::kHoldTicks; ++i)
        line.tick();
    QVERIFY(!errMsg1->isVisible());

    link.modem.setMisbehaviour({});
    QVERIFY(link.write());
    QCOMPARE(link.errorLine(), texts::WriteSucceeded);
    QCOMPARE(line.tone1(), MessageTone::Success);
    QCOMPARE(errMsg1->styleSheet(), calm);
}

void TestForm1Window::messageHistory() {
    SimulatedLink link;
    QVERIFY(link.turnOn());
    QVERIFY(link.read());
    link.fx.child<QAction>("messages")->trigger();
    // The history window is a child of the form found by object name. Being non-modal, the main
    // window stays usable beside it.
    auto* window = link.form().findChild<MessageHistory*>(QStringLiteral("MessageHistory"));
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(!window->isModal());
    auto* list = window->findChild<QPlainTextEdit*>(QStringLiteral("MessageList"));
    QVERIFY(list->isReadOnly());
    QVERIFY(list->textInteractionFlags() & Qt::TextSelectableByMouse);
    QStringList lines = list->toPlainText().split(QLatin1Char('\n'));
    // A successful read logs two lines: the in-progress text, then the success.
    QCOMPARE(lines.size(), 2);
    // Each line starts with a date and time, such as "2024-01-31 09:05:07", followed by two
    // spaces.
    const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  "));
    QVERIFY(lines[0].contains(stamp));
    QVERIFY(lines[0].endsWith(texts::ReadInProgress));
    QVERIFY(lines[1].endsWith(QStringLiteral("OK      ") + texts::ReadSucceeded));

    // It grows while open, and keeps texts the line has long cleared.
    link.modem.setMisbehaviour({Misbehaviour::Silent});
    QVERIFY(link.read());
    for (int i = 0; i <= ErrorLine::kHoldTicks; ++i)
        link.form().errorLine().tick();
    lines = list->toPlainText().split(QLatin1Char('\n'));
    // The failed read adds its in-progress line and a FAILED line. They stay in the history even
    // after the error line's hold has cleared them.
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[3].endsWith(QStringLiteral("FAILED  ") + texts::NoAnswer));

    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("CopyMessages")),
                      Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), list->toPlainText());
    // The menu again brings the same window forward.
    link.fx.child<QAction>("messages")->trigger();
    // Triggering Messages again reuses the existing window rather than creating a second one.
    QCOMPARE(link.form().findChildren<MessageHistory*>().size(), 1);
}

// ---------------------------------------------------------------------------------
// The link in view

void TestForm1Window::statusAreaFollowsTheLink() {
    SimulatedLink link;
    FormFixture& fx = link.fx;
    // A new window starts on COM 1, the port the simulated modem is on.
    QCOMPARE(label(fx, "StatusPort"), QStringLiteral("COM 1"));
    QCOMPARE(label(fx, "StatusDevice"), link.map.deviceLabel(1));
    QCOMPARE(label(fx, "StatusLink"), QStringLiteral("Link closed"));
    QVERIFY(link.turnOn());
    QCOMPARE(label(fx, "StatusLink"), QStringLiteral("Configuration mode"));
    // While the link test runs on the port, at its speed.
    QVERIFY(link.session().beginTool(LinkSession::Activity::LinkTest));
    QCOMPARE(label(fx, "StatusLink"), QStringLiteral("Link test at 9600 baud"));
    link.session().endTool();
    QCOMPARE(label(fx, "StatusLink"), QStringLiteral("Configuration mode"));
    QTest::mouseClick(link.button("TurnOnOff"), Qt::LeftButton);
    QCOMPARE(label(fx, "StatusLink"), QStringLiteral("Link closed"));

    // A modem that never answers the configuration-mode command.
    link.modem.setMisbehaviour({Misbehaviour::Silent});
    QTest::mouseClick(link.button("TurnOnOff"), Qt::LeftButton);
    QCOMPARE(label(fx, "StatusLink"), QStringLiteral("Entering configuration mode"));
    QVERIFY(link.settle());
    QCOMPARE(link.caption(), QStringLiteral("Turn OFF"));
    QCOMPARE(label(fx, "StatusLink"), QStringLiteral("Configuration mode not confirmed"));
    // The error line says it too, as an information the technician acts on.
    QCOMPARE(link.errorLine(), QStringLiteral("The unit did not confirm configuration mode: "
                                              "check the cable and power, then Read"));
    // This case is reported with the Information tone, not as a failure. The message log marks it
    // NOTE.
    QCOMPARE(link.form().errorLine().tone1(), MessageTone::Information);
    QCOMPARE(link.fx.child<QLabel>("ErrMsg1")->styleSheet(),
             ErrorLine::styleSheet(MessageTone::Information));
    QVERIFY(link.form().messageLog().entries().last().tone == MessageTone::Information);
    QVERIFY(MessageLog::line(link.form().messageLog().entries().last())
                .contains(QStringLiteral("NOTE    The unit did not confirm")));

    // Another port chosen: its number and what is behind it.
    choosePort(fx, 4);
    QCOMPARE(label(fx, "StatusPort"), QStringLiteral("COM 4"));
    QCOMPARE(label(fx, "StatusDevice"), QStringLiteral("no device"));
    QCOMPARE(label(fx, "StatusLink"), QStringLiteral("Link closed"));
}

void TestForm1Window::statusAreaNamesBandAndSpacing() {
    QTemporaryDir dir;
    SimulatedLink link;
    FormFixture& fx = link.fx;
    // Reads the band label afresh at each call, so each check sees the current text.
    const auto band = [&] { return label(fx, "StatusBand"); };
    QCOMPARE(band(), QString::fromUtf8("Band 4 · 869.400–869.650 MHz · 25 kHz"));
    // The menus.
    fx.child<QAction>("banda_uno")->trigger();
    QCOMPARE(band(), QString::fromUtf8("Band 1 · 863.000–870.000 MHz · 25 kHz"));
    fx.child<QAction>("khz12_5")->trigger();
    QCOMPARE(band(), QString::fromUtf8("Band 1 · 863.000–870.000 MHz · 12.5 kHz"));
    // A read: the unit's band 5 at 12.5 kHz.
    ConfigModel unit;
    UnpackParamBlock(DefaultModemParamBlock(), unit);
    unit.BandCode = 5;
    unit.SpacingCode = 0;
    ParamBlock block{};
    PackParamBlock(unit, block);
    link.modem.setImage(block, RoutingTable());
    QVERIFY(link.turnOn());
    QVERIFY(link.read());
    QCOMPARE(link.errorLine(), texts::ReadSucceeded);
    QCOMPARE(band(), QString::fromUtf8("Band 5 · 869.700–870.000 MHz · 12.5 kHz"));
    // An open: band 6 at 50 kHz.
    openFile(fx, copyOf(dir.path(), QStringLiteral("radiomodem_slave.rmn")));
    // The opened file sets band code 6, and the label follows it to 50 kHz.
    QCOMPARE(fx.config.model.BandCode, quint8(6));
    QCOMPARE(band(), QString::fromUtf8("Band 6 · 870.000–876.000 MHz · 50 kHz"));
}

void TestForm1Window::fileThatSetsAnotherPort() {
    QTemporaryDir dir;
    SimulatedLink link;
    FormFixture& fx = link.fx;
    openFile(fx, copyOf(dir.path(), QStringLiteral("modbus_master.rmn"))); // saved with COM 3
    QCOMPARE(label(fx, "StatusPort"), QStringLiteral("COM 3"));
    // The note names the file and the port it replaces: COM 1 before the first open, then COM 3
    // before the second.
    QCOMPARE(label(fx, "StatusNote"),
             QStringLiteral("modbus_master.rmn sets the serial port: COM 3 (was COM 1)"));
    openFile(fx, copyOf(dir.path(), QStringLiteral("modbus_master_changed.rmn"))); // COM 4
    QCOMPARE(label(fx, "StatusNote"),
             QStringLiteral("modbus_master_changed.rmn sets the serial port: COM 4 (was COM 3)"));
    // A port chosen in the selector replaces the note.
    choosePort(fx, 1);
    QCOMPARE(label(fx, "StatusPort"), QStringLiteral("COM 1"));
    QCOMPARE(label(fx, "StatusNote"), QString());
}

// ---------------------------------------------------------------------------------
// Layout

void TestForm1Window::steadyGeometry() {
    SimulatedLink link;
    Form1& f = link.form();
    // The page at its smallest: the scroll area of page 1 shows its whole body, tightly.
    auto* page = link.fx.child<QWidget>("tabPage1Body");
    auto* scroll = link.fx.child<QScrollArea>("tabPage1Scroll");
    // Resizes the window by the gap between the page's minimum size hint and the viewport. For
    // example, a 500x300 viewport and a 480x320 hint shrink the width by 20 and grow the height by
    // 20, so the body fits exactly.
    f.resize(f.size() + page->minimumSizeHint() - scroll->viewport()->size());
    QApplication::processEvents();
    QCOMPARE(page->size(), page->minimumSizeHint());
    const QSize size = f.size();
    // Positions are mapped into the form's coordinates, so a shift of any parent layout shows up
    // in the comparison.
    auto geometryOf = [&](const char* name) {
        QWidget* w = link.fx.child<QWidget>(name);
        return QRect(w->mapTo(&f, QPoint(0, 0)), w->size());
    };
    const QRect exit = geometryOf("Uscita");
    const QRect read = geometryOf("ReadData");
    const QRect frame = geometryOf("P1Fr_Radiomodem");

    auto steady = [&](const char* when) {
        QApplication::processEvents();
        QVERIFY2(f.size() == size, when);
        QVERIFY2(geometryOf("Uscita") == exit, when);
        QVERIFY2(geometryOf("ReadData") == read, when);
        QVERIFY2(geometryOf("P1Fr_Radiomodem") == frame, when);
    };
    // A message six times the length of a long sentence. It must not widen the window or move the
    // buttons.
    link.form().errorLine().setMessage1(
        QStringLiteral("A message long enough to fill the whole line and more: ").repeated(6), knet7::MessageTone::Failure);
    steady("message shown");
    QVERIFY(link.turnOn());
    QTest::mouseClick(link.button("ReadData"), Qt::LeftButton);
    // The read may already have ended by now, so the progress bar is only required while the link
    // is still busy.
    QVERIFY(link.fx.child<QProgressBar>("LinkProgress1")->isVisible() || !f.linkBusy());
    steady("read running");
    QVERIFY(link.settle());
    steady("read ended");
    // Clicking the error line hides its message. The layout must not move when the line empties.
    QTest::mouseClick(link.fx.child<QLabel>("ErrMsg1"), Qt::LeftButton);
    QVERIFY(!link.fx.child<QLabel>("ErrMsg1")->isVisible());
    steady("message cleared");
}

void TestForm1Window::pageTwoShownUnavailable() {
    FormFixture fx;
    auto* tabs = fx.child<QTabWidget>("SSTab1");
    // With no mode chosen, pages 2 and 3 are disabled. A standard Modbus mode enables page 2 only,
    // and NextPage goes to it.
    QVERIFY(!tabs->isTabEnabled(1));
    QVERIFY(!tabs->isTabEnabled(2));
    QTest::mouseClick(fx.child<QPushButton>("P1_ModStand"), Qt::LeftButton);
    QVERIFY(tabs->isTabEnabled(1));
    QVERIFY(!tabs->isTabEnabled(2));
    fx.child<QPushButton>("NextPage")->click();
    QCOMPARE(tabs->currentIndex(), 1);
}

// ---------------------------------------------------------------------------------
// Remembered between runs

void TestForm1Window::rememberedFolderAndRecentFiles() {
    QTemporaryDir dir;
    const QString settingsPath = dir.filePath(QStringLiteral("settings/k.conf"));
    const QString units = dir.filePath(QStringLiteral("units"));
    QVERIFY(QDir().mkpath(units));
    const QString a = copyOf(units, QStringLiteral("modbus_master.rmn"));
    const QString b = copyOf(units, QStringLiteral("modbus_master_changed.rmn"));
    // The window's normal geometry before closing. The next window must come back at its size.
    QRect placed;
    {
        SettledWindow w(settingsPath);
        QVERIFY(!w.child<QMenu>("recentfiles")->isEnabled());
        w.dialogs.fileNames = {a};
        w.child<QAction>("open")->trigger();
        // With no remembered folder the dialog starts from the bare "*.rmn". After the first open
        // it starts in that file's folder.
        QCOMPARE(w.dialogs.filePresets.last(), QStringLiteral("*.rmn")); // nothing known yet
        w.dialogs.fileNames = {b};
        w.child<QAction>("open")->trigger();
        QCOMPARE(w.dialogs.filePresets.last(), QDir(units).filePath(QStringLiteral("*.rmn")));
        w.form->move(w.form->pos() + QPoint(10, 20));
        placed = w.form->normalGeometry();
        // Closing inside the scope writes the settings before the second window reads them.
        w.form->close();
    }
    SettledWindow w(settingsPath);
    QCOMPARE(w.form->size(), placed.size());
    QMenu* recent = w.child<QMenu>("recentfiles");
    QVERIFY(recent->isEnabled());
    // Recent files list the last opened file first: b, then a.
    QCOMPARE(recent->actions().size(), 2);
    QCOMPARE(recent->actions()[0]->data().toString(), b);
    QCOMPARE(recent->actions()[1]->data().toString(), a);
    // An empty answer cancels the open. It is used only to see where the dialog would start.
    w.dialogs.fileNames = {QString()};
    w.child<QAction>("open")->trigger();
    QCOMPARE(w.dialogs.filePresets.last(), QDir(units).filePath(QStringLiteral("*.rmn")));
    // A recent file opens without a dialog.
    recent->actions()[1]->trigger();
    QCOMPARE(w.config.dataFileName, a);
    QVERIFY(w.config.configLoaded);
    // Open network... starts in the last folder, and the folder chosen is the last one.
    w.dialogs.fileNames = {dir.path()};
    w.child<QAction>("opennetwork")->trigger();
    QCOMPARE(w.dialogs.fileDialogs.last(), QStringLiteral("folder"));
    QCOMPARE(w.dialogs.filePresets.last(), units);
    w.dialogs.fileNames = {QString()};
    w.child<QAction>("open")->trigger();
    QCOMPARE(w.dialogs.filePresets.last(), QDir(dir.path()).filePath(QStringLiteral("*.rmn")));
}

void TestForm1Window::chosenPortIsRemembered() {
    QTemporaryDir dir;
    const QString settingsPath = dir.filePath(QStringLiteral("k.conf"));
    {
        SettledWindow w(settingsPath);
        QCOMPARE(w.config.comPortNumber, 1);
        // Row 3 is COM 4, which must still be selected in the next window.
        w.dialogs.onWindow = [](QDialog& selector) {
            selector.findChild<QListWidget*>(QStringLiteral("List1"))->setCurrentRow(3);
            QTest::mouseClick(selector.findChild<QPushButton*>(QStringLiteral("SelComOk")),
                              Qt::LeftButton);
            return selector.result();
        };
        w.child<QAction>("configport")->trigger();
        QCOMPARE(w.config.comPortNumber, 4);
        w.form->close();
    }
    QSettings settings(settingsPath, QSettings::IniFormat);
    QCOMPARE(ReadRemembered(settings).comPortNumber, 4);
    SettledWindow w(settingsPath);
    QCOMPARE(w.config.comPortNumber, 4);
    QCOMPARE(w.child<QLabel>("StatusPort")->text(), QStringLiteral("COM 4"));
    // Starting on it is no change to the configuration.
    QVERIFY(!w.config.IsConfigChanged());
}

// The device chosen last time is not plugged in today and another adapter has its COM
// number: the window does not start on that other device, and says why.
void TestForm1Window::rememberedDeviceThatIsGone() {
    QTemporaryDir dir;
    const QString settingsPath = dir.filePath(QStringLiteral("k.conf"));
    {
        QSettings settings(settingsPath, QSettings::IniFormat);
        Remembered r;
        r.comPortNumber = 2;
        r.comPortDevice = QStringLiteral("/dev/ttyUSB7");
        WriteRemembered(settings, r);
    }
    // Two adapters plugged in today. The assertion shows COM 2 now reaches /dev/ttyUSB1, not the
    // remembered /dev/ttyUSB7.
    const PortMap today = PortMap::Build(
        {{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("ttyUSB0"), QStringLiteral("FT232R"), {}},
         {QStringLiteral("/dev/ttyUSB1"), QStringLiteral("ttyUSB1"), QStringLiteral("CP2102"), {}}},
        {}, nullptr);
    QCOMPARE(today.deviceKey(2), QStringLiteral("/dev/ttyUSB1"));
    SettledWindow w(settingsPath, today);
    // No device under the chosen number: Turn ON cannot reach another unit by mistake.
    QVERIFY(w.config.comPortNumber != 2);
    // The window starts on a number with no device behind it, so Turn ON cannot open the other
    // adapter.
    QCOMPARE(w.link.portMap().deviceKey(w.config.comPortNumber), QString());
    QCOMPARE(w.child<QLabel>("StatusDevice")->text(), QStringLiteral("no device"));
    const QString note = QStringLiteral("The serial device used last time, /dev/ttyUSB7 on COM 2, "
                                        "is not connected: choose a port in Options > Serial "
                                        "port selector");
    QCOMPARE(w.child<QLabel>("StatusNote")->text(), note);
    QCOMPARE(w.form->errorLine().message1(), note);
    QCOMPARE(w.form->errorLine().tone1(), MessageTone::Information);
    QVERIFY(!w.config.IsConfigChanged());
}

void TestForm1Window::recentFileThatHasGone() {
    QTemporaryDir dir;
    const QString settingsPath = dir.filePath(QStringLiteral("k.conf"));
    const QString gone = copyOf(dir.path(), QStringLiteral("modbus_master.rmn"));
    {
        SettledWindow w(settingsPath);
        w.dialogs.fileNames = {gone};
        w.child<QAction>("open")->trigger();
        w.form->close();
    }
    // The file vanishes between the two runs, while the settings still list it.
    QVERIFY(QFile::remove(gone));
    SettledWindow w(settingsPath);
    QMenu* recent = w.child<QMenu>("recentfiles");
    QCOMPARE(recent->actions().size(), 1);
    recent->actions()[0]->trigger();
    QCOMPARE(w.dialogs.boxes.size(), size_t(1));
    QVERIFY(w.dialogs.boxes[0].text.startsWith(gone));
    QVERIFY(w.dialogs.boxes[0].text.contains(QLatin1String("removed from the recent files")));
    QCOMPARE(w.dialogs.boxes[0].title, QStringLiteral("Recent Files"));
    // Never opened as an empty configuration; the entry has gone, also for the next run.
    QVERIFY(!w.config.configLoaded);
    QVERIFY(w.config.dataFileName.isEmpty());
    QVERIFY(!QFile::exists(gone));
    // Lets the recent files menu rebuild after the entry is dropped, before it is checked.
    QApplication::processEvents();
    QVERIFY(recent->actions().isEmpty());
    QVERIFY(!recent->isEnabled());
    QSettings again(settingsPath, QSettings::IniFormat);
    QVERIFY(ReadRemembered(again).recentFiles.isEmpty());
}

void TestForm1Window::corruptSettingsStartWithDefaults() {
    QTemporaryDir dir;
    const QString settingsPath = dir.filePath(QStringLiteral("k.conf"));
    QFile file(settingsPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Every group holds values of the wrong type, an out-of-range rectangle or unreadable bytes.
    // The window must still start with default options and an empty recent list.
    file.write("[window]\ngeometry=@Rect(99999 -99999 5 5)\nmaximized=\x01\x02\n[files]\n"
               "recent=@Variant(\\0\\0\\0\\x7f\\0\\0\\0)\nlastFolder=../x\n[write]\n"
               "verifyAfterWrite=@ByteArray(\xff\xfe)\n\x00\x00garbage");
    file.close();
    SettledWindow w(settingsPath);
    QVERIFY(w.form->isVisible());
    QVERIFY(!w.form->isMaximized());
    QVERIFY(!w.child<QAction>("verifyafterwrite")->isChecked());
    QVERIFY(!w.child<QAction>("backupbeforewrite")->isChecked());
    QVERIFY(!w.child<QMenu>("recentfiles")->isEnabled());
    const QRect screen = w.form->screen()->availableGeometry();
    // Whatever the stored geometry, part of the window lies on the available screen.
    QVERIFY(screen.intersects(w.form->geometry()));
}

// ---------------------------------------------------------------------------------
// The write options

void TestForm1Window::writeWithBackupAndVerify() {
    QTemporaryDir dir;
    SimulatedLink link;
    FormFixture& fx = link.fx;
    // What the unit held before the write. The backup must contain this, not the file's contents.
    const ParamBlock unitBefore = link.modem.paramBlock();
    const RoutingTable tableBefore = link.modem.routingTable();
    const QString file = copyOf(dir.path(), QStringLiteral("modbus_master.rmn"));
    openFile(fx, file);
    // The file was saved with COM 3, while the simulated modem answers on COM 1.
    fx.config.comPortNumber = 1; // the simulated modem
    fx.child<QAction>("verifyafterwrite")->trigger();
    fx.child<QAction>("backupbeforewrite")->trigger();
    QVERIFY(fx.child<QAction>("verifyafterwrite")->isChecked());
    QVERIFY(link.turnOn());
    QVERIFY(link.write());

    // One backup named after the opened file with a "-backup-" part, in the file's folder.
    const QStringList backups =
        QDir(dir.path()).entryList({QStringLiteral("modbus_master-backup-*.rmn")});
    QCOMPARE(backups.size(), 1);
    const QString backup = dir.filePath(backups.first());
    const RmnOpenResult kept = OpenRmnFile(backup);
    QVERIFY(kept.ok());
    QVERIFY(kept.record.paramBlock == unitBefore);
    QVERIFY(kept.record.routingTable == tableBefore);
    QCOMPARE(link.errorLine(), texts::WriteSucceeded +
                                   QStringLiteral(" and verified - backup of the unit: ") + backup);
    QCOMPARE(fx.form->errorLine().tone1(), MessageTone::Success);
    // The focus is back on the command the user gave, not on the read-back's.
    QCOMPARE(QApplication::focusWidget(), link.button("WriteData"));
    QVERIFY(link.modem.routingTable() == fx.config.routingTable);
    // The backup went through the history too.
    QVERIFY(fx.form->messageLog().text().contains(QStringLiteral("Backup of the unit saved to ") +
                                                  backup));
    QCOMPARE(link.linkButtons(), (QList<bool>{true, true, true, true}));
}

void TestForm1Window::verifyNamesTheDifference() {
    SimulatedLink link;
    FormFixture& fx = link.fx;
    QVERIFY(link.turnOn());
    QVERIFY(link.read());
    // A node behind a free entry is not sent: the unit does not hold it.
    fx.config.routingTable = RoutingTable();
    fx.config.routingTable.setField(1, 0, 9);
    fx.config.routingTable.setField(1, 10, 4);
    fx.child<QAction>("verifyafterwrite")->trigger();
    QVERIFY(link.write());
    QVERIFY2(link.errorLine().startsWith(
                 QStringLiteral("Verify after write: the radio modem holds a different "
                                "configuration (written -> read back): Routing table: Node "
                                "Address 9 removed")),
             qPrintable(link.errorLine()));
    QCOMPARE(fx.form->errorLine().tone1(), MessageTone::Failure);
    // A verifying read never replaces the window's configuration.
    QCOMPARE(fx.config.routingTable.field(1, 0), quint8(9));
}

// ---------------------------------------------------------------------------------
// Keyboard and a second start

void TestForm1Window::keyboard() {
    SimulatedLink link;
    FormFixture& fx = link.fx;
    const QList<QPair<const char*, QKeySequence>> shortcuts = {
        {"open", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"save", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"saveas", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"exit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"messages", QKeySequence(Qt::CTRL | Qt::Key_M)},
    };
    // Each action must carry its standard key sequence.
    for (const auto& [name, keys] : shortcuts)
        QCOMPARE(fx.child<QAction>(name)->shortcut(), keys);
    QTest::keyClick(fx.form.get(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(fx.dialogs.fileDialogs, QStringList{"open"});
    // Alt+R reads, as the button's mnemonic says.
    QVERIFY(link.turnOn());
    QTest::keyClick(fx.form.get(), Qt::Key_R, Qt::AltModifier);
    // A mnemonic clicks its button as a short animation does.
    QTRY_VERIFY(!link.errorLine().isEmpty());
    QVERIFY(link.settle());
    QCOMPARE(link.errorLine(), texts::ReadSucceeded);
    // The mnemonics of one page do not clash.
    QStringList keys;
    // The mnemonics of the five buttons on page 1 must all differ: five keys left after duplicates
    // are removed.
    for (const char* b : {"ReadData", "WriteData", "LoadDef", "NextPage", "Uscita"})
        keys << QKeySequence::mnemonic(link.button(b)->text()).toString();
    keys.removeDuplicates();
    QCOMPARE(keys.size(), 5);
    QTest::keyClick(fx.form.get(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!fx.form->isVisible());
}

void TestForm1Window::secondStartBringsTheWindowForward() {
    QTemporaryDir dir;
    const QString lock = dir.filePath(QStringLiteral("knet7.lock"));
    FormFixture fx;
    // The first instance takes the lock. A second start with the same lock must fail, tell its
    // user, and ask the first to come forward.
    SingleInstance running(lock);
    QVERIFY(CheckPrevInstance(running, fx.dialogs));
    QObject::connect(&running, &SingleInstance::activationRequested, fx.form.get(),
                     &Form1::bringToFront);
    fx.form->showMinimized();
    QVERIFY(fx.form->isMinimized());

    ScriptedDialogs secondDialogs;
    SingleInstance second(lock);
    QVERIFY(!CheckPrevInstance(second, secondDialogs));
    QCOMPARE(secondDialogs.boxes.size(), size_t(1));
    QCOMPARE(secondDialogs.boxes[0].text, QStringLiteral("Program already running"));
    // Polls until the minimized window is restored by the activation request.
    QTRY_VERIFY(!fx.form->isMinimized());
    QVERIFY(fx.form->isVisible());
    QVERIFY(running.held());
}

QTEST_MAIN(TestForm1Window)
#include "tst_form1window.moc"
