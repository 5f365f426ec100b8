// The batch window over a simulated bench of units on COM 1: the inputs chosen through the
// file dialogs, the table filling live, the count, a failed unit that waits for "Go on",
// Stop between units and during a write (nothing lost, the run resumed), a row an earlier
// run left half written, a resume refused, and the main window's link commands resting
// while the run has the port.

#include "formfixture.h"

#include "files/rmnfile.h"
#include "files/safefile.h"
#include "jobs/batchrun.h"
#include "sim/radiomodem.h"
#include "sim/unitbench.h"
#include "tools/batchwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLockFile>
#include <QProgressBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace knet7;

namespace {

// Runs the event loop until `done` holds (or the time is up); true when it holds.
bool until(const std::function<bool()>& done, int timeoutMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs) {
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

int ownAddressOf(const ParamBlock& block) {
    RmnRecord record;
    record.paramBlock = block;
    return UnitConfigFromRecord(record).model.OwnAddress;
}

// The backup an earlier run named for the unit it was writing when it was killed.
const QString kKilledBackup = "unit-1-address-11-backup-20260504-102030.rmn";

// A main window whose COM 1 is a bench of units, with a template, a unit list and a run
// folder on disk that the file dialogs hand out.
struct BatchBench {
    QTemporaryDir dir;
    UnitBench bench;
    FormFixture fx;
    QString templatePath;
    QString listPath;
    QString runDir;

    // `folder`: where the files go (a temporary folder by default).
    explicit BatchBench(QList<BenchUnit> units, QString folder = {})
        : bench(units, {100, 30, 0}), fx(PortMap::Build({}, {}, &bench), durations()) {
        if (folder.isEmpty())
            folder = dir.path();
        for (int i = 0; i < bench.unitCount(); ++i)
            bench.unit(i).setDribbleIntervalMs(0);
        RmnRecord record;
        record.comPortNumber = 1;
        record.paramBlock = DefaultModemParamBlock();
        record.routingTable = GeneratedRoutingTable(2);
        templatePath = folder + "/template.rmn";
        if (!SaveRmnFile(templatePath, record).ok)
            qFatal("template not saved");
        listPath = folder + "/units.csv";
        if (!SaveWholeFile(listPath, "OwnAddress,SystemCode\n21,9\n22,9\n23,9\n").ok)
            qFatal("list not saved");
        runDir = folder + "/run";
    }

    static LinkSession::Durations durations() {
        LinkSession::Durations d;
        d.modeEntryFirstTickMs = 1;
        d.modeEntryTickMs = 3;
        d.readTimeoutMs = 300;
        d.writeTimeoutMs = 300;
        return d;
    }

    // A log in the run folder, as an earlier run left it: `outcome` of row `row` of the
    // list (its values as the list gives them unless `values` says otherwise), by unit 1.
    void writeLog(int row, const QString& outcome, const QString& values = {}) {
        QVERIFY(QDir().mkpath(runDir));
        QByteArray log = kBatchLogHeader;
        if (row > 0) {
            RmnOpenResult opened = OpenRmnFile(templatePath);
            const UnitConfig templ = UnitConfigFromRecord(opened.record);
            const UnitList list = std::get<UnitList>(ReadUnitListFile(listPath, templ));
            const UnitConfig unit = std::get<UnitConfig>(
                UnitFromRow(templ, list.columns, list.rows[row - 1].values));
            JournalLine line;
            line.time = "2026-05-04T10:20:30+02:00";
            line.port = "COM1";
            line.unit = 1;
            line.row = row;
            line.address = 11;
            line.systemCode = 7;
            line.values = values.isEmpty() ? RowValuesText(list.columns, unit) : values;
            line.outcome = outcome;
            line.backup = kKilledBackup;
            log += JournalLineBytes(line);
        }
        QVERIFY(SaveWholeFile(QDir(runDir).filePath(kBatchLogName), log).ok);
    }

    QPushButton* mainButton(const char* name) { return fx.child<QPushButton>(name); }
    // Read, write and Turn ON on both pages, and the link test's tab.
    bool mainLinkCommandsRest() {
        for (const char* name :
             {"ReadData", "ReadData2", "WriteData", "WriteData2", "TurnOnOff", "TurnOnOff2"})
            if (mainButton(name)->isEnabled())
                return false;
        return !fx.child<QTabWidget>("SSTab1")->isTabEnabled(2);
    }

    // File > "Program many units...", the window played by `play`.
    void openWindow(const std::function<void(BatchWindow&)>& play) {
        fx.dialogs.onWindow = [play](QDialog& window) {
            auto& batch = dynamic_cast<BatchWindow&>(window);
            play(batch);
            if (batch.isVisible())
                batch.reject();
            return batch.result();
        };
        fx.form->findChild<QAction*>("batchrun")->trigger();
    }
};

struct Window {
    BatchWindow& w;
    QPushButton* button(const char* name) const { return knet7::control<QPushButton>(w, name); }
    QTableWidget* table() const { return knet7::control<QTableWidget>(w, "UnitTable"); }
    QString step() const { return knet7::control<QLabel>(w, "StepLine")->text(); }
    QString count() const { return knet7::control<QLabel>(w, "CountLine")->text(); }
    QLabel* notice() const { return knet7::control<QLabel>(w, "NoticeLine"); }
    QStringList states() const {
        QStringList s;
        for (int i = 0; i < table()->rowCount(); ++i)
            s << (table()->item(i, 2) ? table()->item(i, 2)->text() : QString());
        return s;
    }
    void click(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    // The template, the list and the folder, as the file dialogs give them.
    void chooseInputs(BatchBench& b) const {
        b.fx.dialogs.fileNames = {b.templatePath, b.listPath, b.runDir};
        click("ChooseTemplate");
        click("ChooseUnitList");
        click("ChooseRunFolder");
    }
};

} // namespace

class TestBatchWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runFillsTheTable();
    void stop_data();
    void stop();
    void skipAndPause();
    void interruptedRow_data();
    void interruptedRow();
    void startRefused_data();
    void startRefused();
    void screenshot();
};

// Three units, the second refusing its write: the table and the count follow the run, the
// failure waits for "Go on", and the main window's link rests meanwhile without taking
// any of the run's reads.
void TestBatchWindow::runFillsTheTable() {
    QList<BenchUnit> units = GeneratedBenchUnits(3);
    units[1].fault = BenchUnit::Fault::Nak;
    BatchBench b(units);
    QStringList seen; // every state row 1 showed, in order
    bool restedWhileRunning = false;
    QString firstStep;
    QString failureStep;
    b.openWindow([&](BatchWindow& w) {
        const Window win{w};
        QVERIFY(!win.button("StartRun")->isEnabled());
        win.chooseInputs(b);
        QCOMPARE(b.fx.dialogs.fileDialogs, QStringList({"open", "open", "folder"}));
        QCOMPARE(win.states(), QStringList({"waiting", "waiting", "waiting"}));
        QCOMPARE(win.table()->item(1, 1)->text(), "OwnAddress=22 SystemCode=9");
        QCOMPARE(win.count(), "0 of 3 verified, 0 failed");
        QVERIFY(!win.button("OpenLog")->isEnabled());
        connect(&w.run(), &BatchRun::rowChanged, &w, [&](int index) {
            if (index == 0)
                seen << win.states()[0];
        });
        win.click("StartRun");
        firstStep = win.step();
        restedWhileRunning = b.mainLinkCommandsRest();
        QVERIFY(!win.button("ChooseTemplate")->isEnabled());
        QCOMPARE(win.button("StartRun")->text(), "Go on");
        // The failed unit: the run waits until the technician goes on.
        QVERIFY(until([&] { return win.button("StartRun")->isEnabled(); }));
        failureStep = win.step();
        QCOMPARE(win.states(), QStringList({"verified", "failed", "waiting"}));
        QCOMPARE(win.count(), "1 of 3 verified, 1 failed");
        QCOMPARE(win.table()->item(1, 3)->text(),
                 "Unit 2, address 12: write: The unit refused the configuration (NAK)");
        QTest::qWait(100);
        QCOMPARE(b.bench.unit(2).modeEntryAnswers(), 0);
        win.click("StartRun");
        QVERIFY(until([&] { return !w.isRunning(); }));
        QVERIFY(win.button("OpenLog")->isEnabled());
        QString opened;
        w.setLogOpener([&](const QString& path) {
            opened = path;
            return true;
        });
        win.click("OpenLog");
        QCOMPARE(opened, QDir(b.runDir).filePath(kBatchLogName));
        QCOMPARE(win.states(), QStringList({"verified", "failed", "verified"}));
        QCOMPARE(win.count(), "2 of 3 verified, 1 failed");
        QVERIFY2(win.step().startsWith("Run complete"), qPrintable(win.step()));
        QCOMPARE(knet7::control<QProgressBar>(w, "UnitProgress")->value(), 100);
        QCOMPARE(win.button("StartRun")->text(), "Start");
    });
    QCOMPARE(firstStep, "Connect unit 1 (OwnAddress 21)");
    QVERIFY2(failureStep.startsWith("Failed: write: "), qPrintable(failureStep));
    QVERIFY2(failureStep.endsWith(" — set this unit aside: it may hold part of row 2 (OwnAddress "
                                  "22); connect the next unit"),
             qPrintable(failureStep));
    QCOMPARE(seen, QStringList({"in progress", "verified"}));
    QVERIFY(restedWhileRunning);
    QCOMPARE(ownAddressOf(b.bench.unit(0).paramBlock()), 21);
    QCOMPARE(b.bench.unit(1).writesStored(), 0);
    QCOMPARE(ownAddressOf(b.bench.unit(2).paramBlock()), 23); // row 2 failed; a resume offers it
    // The run's reads never reached the main window's configuration, and its link
    // commands are back once the window is closed.
    QVERIFY(!b.fx.config.configLoaded);
    QVERIFY(b.mainButton("TurnOnOff")->isEnabled());
    QCOMPARE(b.fx.dialogs.windows, QStringList({"BatchWindow"}));
}

void TestBatchWindow::stop_data() {
    QTest::addColumn<QString>("when");
    QTest::addColumn<QStringList>("stopped"); // the rows' states once the run stopped
    QTest::newRow("between units") << "between units"
                                   << QStringList{"verified", "waiting", "waiting"};
    QTest::newRow("during a write: it ends and is verified")
        << "during the write of unit 2" << QStringList{"verified", "verified", "waiting"};
}

// Stop loses nothing: what is verified stays, the rest is waiting, and Start on the same
// folder goes on from the log.
void TestBatchWindow::stop() {
    QFETCH(QString, when);
    QFETCH(QStringList, stopped);
    BatchBench b(GeneratedBenchUnits(3));
    QString stoppingStep;
    b.openWindow([&](BatchWindow& w) {
        const Window win{w};
        win.chooseInputs(b);
        win.click("StartRun");
        if (when == "between units") {
            QVERIFY(until([&] { return win.states()[0] == "verified"; }));
            QVERIFY(w.run().status().step == BatchStep::LastToGo ||
                    w.run().status().step == BatchStep::Connect);
            win.click("StopRun");
            QVERIFY(!w.isRunning()); // at once
        } else {
            QVERIFY(until([&] {
                return w.run().status().step == BatchStep::Writing && w.run().status().unit == 2;
            }));
            win.click("StopRun");
            QVERIFY(w.isRunning()); // the write goes on
            QVERIFY(!win.button("StopRun")->isEnabled());
            stoppingStep = win.step();
            QVERIFY(until([&] { return !w.isRunning(); }));
        }
        QVERIFY2(win.step().startsWith("Stopped"), qPrintable(win.step()));
        QCOMPARE(win.states(), stopped);
        QCOMPARE(win.count(), QStringLiteral("%1 of 3 verified, 0 failed")
                                  .arg(stopped.count("verified")));
        // Start again on the same folder: the run goes on from its log.
        b.fx.dialogs.answers = {Answer::Yes};
        win.click("StartRun");
        QCOMPARE(b.fx.dialogs.boxes.size(), size_t(1));
        QVERIFY(b.fx.dialogs.boxes[0].text.contains("Go on with that run?"));
        QVERIFY(w.isRunning());
        QCOMPARE(win.states().mid(0, stopped.count("verified")),
                 stopped.mid(0, stopped.count("verified")));
        QVERIFY(until([&] { return !w.isRunning(); }));
        QCOMPARE(win.states(), QStringList({"verified", "verified", "verified"}));
        QCOMPARE(win.count(), "3 of 3 verified, 0 failed");
    });
    if (when != "between units")
        QVERIFY2(stoppingStep.endsWith(" — the run stops after this unit"),
                 qPrintable(stoppingStep));
    // Each unit written once, with its own row.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(b.bench.unit(i).writesStored(), 1);
        QCOMPARE(ownAddressOf(b.bench.unit(i).paramBlock()), 21 + i);
    }
}

// "Skip this row" skips the row the step line names, or the row selected; Pause holds the
// run before the next unit until Resume.
void TestBatchWindow::skipAndPause() {
    BatchBench b(GeneratedBenchUnits(3));
    QString afterSkip;
    QString paused;
    b.openWindow([&](BatchWindow& w) {
        const Window win{w};
        win.chooseInputs(b);
        win.click("StartRun");
        QCOMPARE(win.step(), "Connect unit 1 (OwnAddress 21)");
        QVERIFY(win.button("SkipRow")->isEnabled());
        win.click("SkipRow");
        afterSkip = win.step();
        win.table()->selectRow(2);
        QVERIFY(win.button("SkipRow")->isEnabled());
        win.click("SkipRow");
        QCOMPARE(win.states(), QStringList({"skipped", "waiting", "skipped"}));
        win.table()->selectRow(2);
        QVERIFY(!win.button("SkipRow")->isEnabled()); // skipped already
        win.click("PauseRun");
        QCOMPARE(win.button("PauseRun")->text(), "Resume");
        paused = win.step();
        QTest::qWait(200);
        QCOMPARE(b.bench.unit(0).modeEntryAnswers(), 0);
        win.click("PauseRun");
        QVERIFY(until([&] { return !w.isRunning(); }));
        QCOMPARE(win.states(), QStringList({"skipped", "verified", "skipped"}));
        QCOMPARE(win.count(), "1 of 3 verified, 0 failed, 2 skipped");
    });
    QCOMPARE(afterSkip, "Connect unit 1 (OwnAddress 22)");
    QCOMPARE(paused, "Paused — Resume goes on");
    QCOMPARE(ownAddressOf(b.bench.unit(0).paramBlock()), 22);
    QCOMPARE(b.bench.unit(1).modeEntryAnswers(), 0);
}

void TestBatchWindow::interruptedRow_data() {
    QTest::addColumn<bool>("yes"); // unit 1 is the one whose write was interrupted
    QTest::newRow("Yes: row 1 is finished on unit 1") << true;
    QTest::newRow("No: row 1 still waits for its unit") << false;
}

// A run killed while it wrote row 1: the resumed run shows the row as interrupted and
// names the unit to connect, asks of each new unit whether it is that one, and at the end
// names it again if it was not found.
void TestBatchWindow::interruptedRow() {
    QFETCH(bool, yes);
    BatchBench b(GeneratedBenchUnits(3));
    b.writeLog(1, kJournalWriting);
    const QString text = "Row 1 (OwnAddress 21) was being written to the unit backed up in " +
                         kKilledBackup + " when the run stopped: connect that unit to finish it";
    QString noticeAtStart;
    QString countAtStart;
    QBrush colour;
    QString noticeAfter;
    QString endStep;
    QStringList endStates;
    b.openWindow([&](BatchWindow& w) {
        const Window win{w};
        win.chooseInputs(b);
        b.fx.dialogs.answers = {Answer::Yes, yes ? Answer::Yes : Answer::No};
        win.click("StartRun");
        QVERIFY(w.isRunning());
        QCOMPARE(win.states(), QStringList({"interrupted", "waiting", "waiting"}));
        colour = win.table()->item(0, 2)->background();
        noticeAtStart = win.notice()->isVisible() ? win.notice()->text() : QString();
        countAtStart = win.count();
        if (yes) {
            QVERIFY(until([&] { return !w.isRunning(); }));
        } else {
            QVERIFY(until([&] { return win.states()[1] == "verified"; }));
            noticeAfter = win.notice()->isVisible() ? win.notice()->text() : QString();
            win.click("StopRun");
        }
        endStep = win.step();
        endStates = win.states();
        if (!yes)
            QCOMPARE(win.notice()->text(), text);
        else
            QVERIFY(!win.notice()->isVisible());
    });
    QCOMPARE(noticeAtStart, text);
    QCOMPARE(countAtStart, "0 of 3 verified, 0 failed, 1 interrupted");
    QCOMPARE(colour.style(), Qt::SolidPattern);
    for (const QColor other : {QColor(255, 236, 160), QColor(190, 235, 190), QColor(245, 185, 185),
                               QColor(215, 215, 215)})
        QVERIFY(colour.color() != other);
    // The question: what each answer does, No (a free row for this unit) by default.
    QVERIFY(b.fx.dialogs.boxes.size() >= 2);
    const ScriptedDialogs::Box& question = b.fx.dialogs.boxes[1];
    QCOMPARE(question.style, StyleYesNo | StyleExclamation | StyleDefaultButton2);
    QVERIFY2(question.text.contains("Yes finishes it on this unit; No gives this unit the next "
                                    "free row."),
             qPrintable(question.text));
    if (yes) {
        QCOMPARE(endStates, QStringList({"verified", "verified", "verified"}));
        QVERIFY2(endStep.startsWith("Run complete"), qPrintable(endStep));
        QCOMPARE(b.fx.dialogs.boxes.size(), size_t(2));
        QCOMPARE(ownAddressOf(b.bench.unit(0).paramBlock()), 21);
    } else {
        QCOMPARE(noticeAfter, text);
        QCOMPARE(endStates, QStringList({"interrupted", "verified", "waiting"}));
        QVERIFY2(endStep.startsWith("Stopped") && endStep.contains("1 interrupted"),
                 qPrintable(endStep));
        // The end names the unit still to connect.
        const ScriptedDialogs::Box& end = b.fx.dialogs.boxes.back();
        QCOMPARE(end.style, int(StyleInformation));
        QVERIFY2(end.text.contains(text), qPrintable(end.text));
        QCOMPARE(ownAddressOf(b.bench.unit(0).paramBlock()), 22);
    }
}

void TestBatchWindow::startRefused_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a list edited since the run began")
        << "edited" << "row 1 of the unit list differs from the run's log";
    QTest::newRow("a folder another run holds") << "locked" << "another run works in this folder";
}

// A run the core refuses to start: a box says why, the step line too, and the main window
// keeps its link.
void TestBatchWindow::startRefused() {
    QFETCH(QString, folder);
    QFETCH(QString, reason);
    BatchBench b(GeneratedBenchUnits(1));
    std::unique_ptr<QLockFile> lock;
    if (folder == "edited") {
        b.writeLog(1, kJournalVerified, "OwnAddress=99 SystemCode=9");
        b.fx.dialogs.answers = {Answer::Yes};
    } else {
        QVERIFY(QDir().mkpath(b.runDir));
        lock = std::make_unique<QLockFile>(QDir(b.runDir).filePath(kBatchLockName));
        QVERIFY(lock->tryLock(0));
    }
    QList<bool> running;
    QString step;
    b.openWindow([&](BatchWindow& w) {
        const Window win{w};
        connect(&w, &BatchWindow::runningChanged, &w, [&](bool on) { running << on; });
        win.chooseInputs(b);
        win.click("StartRun");
        QVERIFY(!w.isRunning());
        step = win.step();
        QCOMPARE(win.button("StartRun")->text(), "Start");
        QVERIFY(win.button("ChooseTemplate")->isEnabled());
    });
    QVERIFY(!running.contains(true));
    const ScriptedDialogs::Box& box = b.fx.dialogs.boxes.back();
    QCOMPARE(box.style, int(StyleCritical));
    QVERIFY2(box.text.contains(reason), qPrintable(box.text));
    QCOMPARE(step, box.text);
    QCOMPARE(b.bench.unit(0).modeEntryAnswers(), 0);
}

// With KNET7_BATCH_SCREENSHOT=PATH: the window during a run (unit 2 failed its write, unit
// 4 is being written) saved to PATH, and the whole screen beside it (PATH-screen.png).
void TestBatchWindow::screenshot() {
    const QString path = qEnvironmentVariable("KNET7_BATCH_SCREENSHOT");
    if (path.isEmpty())
        QSKIP("KNET7_BATCH_SCREENSHOT names no file");
    QList<BenchUnit> units = GeneratedBenchUnits(8);
    units[1].fault = BenchUnit::Fault::Nak;
    // Files named as a technician would name them.
    QDir folder(QDir::temp().filePath("knet7-batch-screenshot/north-pumping-stations"));
    folder.removeRecursively();
    QVERIFY(folder.mkpath("."));
    BatchBench b(units, folder.path());
    b.runDir = folder.filePath("run-2026-05-04");
    QByteArray list = "OwnAddress,SystemCode\n";
    for (int i = 0; i < 8; ++i)
        list += QByteArray::number(21 + i) + ",9\n";
    QVERIFY(SaveWholeFile(b.listPath, list).ok);
    b.fx.form->move(0, 0);
    bool saved = false;
    b.openWindow([&](BatchWindow& w) {
        const Window win{w};
        w.move(120, 40);
        win.chooseInputs(b);
        connect(&w.run(), &BatchRun::statusChanged, &w, [&](const BatchStatus& s) {
            if (s.step == BatchStep::Confirm)
                QTimer::singleShot(50, &w, [&] { win.click("StartRun"); });
        });
        connect(&w.run(), &BatchRun::unitProgress, &w, [&](int percent) {
            const BatchStatus& s = w.run().status();
            if (s.step == BatchStep::Writing && s.unit == 4 && percent > 0 && !saved) {
                saved = w.grab().save(path);
                w.run().stop();
            }
        });
        win.click("StartRun");
        QVERIFY(until([&] { return !w.isRunning(); }));
        QTest::qWait(200);
        QGuiApplication::primaryScreen()->grabWindow(0).save(path + "-screen.png");
    });
    QVERIFY(saved);
}

QTEST_MAIN(TestBatchWindow)
#include "tst_batchwindow.moc"
