// The batch window over a simulated bench of units on COM 1: the inputs chosen through the
// file dialogs, the table filling live, the count, a failed unit that waits for "Go on"
// (the button, Space or Enter), Stop between units and during a write (nothing lost, the
// run resumed), a row an earlier run left half written, a resume refused, the step line
// and the bar between units, the choosers and the hints, the buttons' letters, the window
// on small screens, and the main window's link commands resting while the run has the
// port. Lanes: two ports driven at once over the pseudo-terminals of knet7-sim (every row
// once, each lane's outcome, the journal naming both ports, a failure on one lane waiting
// for its own Go on while the other goes on, labels typed in a lane), the ports added and
// removed before a run only, and the lanes remembered for the next time.

#include "formfixture.h"
#include "italiantexts.h"
#include "programs.h"

#include "jobs/batchjournal.h"

#include "files/rmnfile.h"
#include "files/safefile.h"
#include "jobs/batchrun.h"
#include "sim/radiomodem.h"
#include "sim/unitbench.h"
#include "tools/batchwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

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

// The template, a unit list (OwnAddress 21, 22, ... with SystemCode 9, `rows` rows) and
// the run folder's path, in `folder`.
struct BatchInputs {
    QString templatePath;
    QString listPath;
    QString runDir;

    void write(const QString& folder, int rows) {
        RmnRecord record;
        record.comPortNumber = 1;
        record.paramBlock = DefaultModemParamBlock();
        record.routingTable = GeneratedRoutingTable(2);
        templatePath = folder + "/template.rmn";
        if (!SaveRmnFile(templatePath, record).ok)
            qFatal("template not saved");
        listPath = folder + "/units.csv";
        QByteArray list = "OwnAddress,SystemCode\n";
        for (int i = 0; i < rows; ++i)
            list += QByteArray::number(21 + i) + ",9\n";
        if (!SaveWholeFile(listPath, list).ok)
            qFatal("list not saved");
        runDir = folder + "/run";
    }
};

// File > "Program many units..." of `fx`, the window played by `play`.
void openBatchWindow(FormFixture& fx, const std::function<void(BatchWindow&)>& play) {
    fx.dialogs.onWindow = [play](QDialog& window) {
        auto& batch = dynamic_cast<BatchWindow&>(window);
        play(batch);
        if (batch.isVisible())
            batch.reject();
        return batch.result();
    };
    fx.form->findChild<QAction*>("batchrun")->trigger();
}

// A main window whose COM 1 is a bench of units (and the devices `devices` from COM 2
// on), with a template, a unit list and a run folder on disk that the file dialogs hand
// out.
struct BatchBench : BatchInputs {
    QTemporaryDir dir;
    UnitBench bench;
    FormFixture fx;

    // `folder`: where the files go (a temporary folder by default).
    explicit BatchBench(QList<BenchUnit> units, QString folder = {},
                        const QList<SerialDeviceInfo>& devices = {}, QSettings* settings = nullptr)
        : bench(units, {300, 30, 0}),
          fx(devices.isEmpty() ? PortMap::Build({}, {}, &bench)
                               : PortMap::Build(devices, {PortOverride{1, "sim"}}, &bench),
             durations(), nullptr, settings) {
        if (folder.isEmpty())
            folder = dir.path();
        for (int i = 0; i < bench.unitCount(); ++i)
            bench.unit(i).setDribbleIntervalMs(0);
        write(folder, 3);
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

    void openWindow(const std::function<void(BatchWindow&)>& play) { openBatchWindow(fx, play); }
};

// The stable name the second bench of LaneBench has, as a USB adapter has one.
const QString kBench2Stable = "/dev/serial/by-id/usb-knet7-sim_bench_2-if00";

// A main window whose COM 1 and COM 2 are the two benches of knet7-sim on their
// pseudo-terminals, listed as the system lists serial devices (the second with a stable
// name), with a template, a list of `rows` rows and a run folder.
struct LaneBench : BatchInputs {
    QTemporaryDir dir;
    Benches benches;
    std::unique_ptr<FormFixture> fx;

    // `simArgs`: the benches' units and faults ("--units", "3", ...); `folder`: where the
    // files go (a temporary folder by default).
    LaneBench(const QStringList& simArgs, int rows, const QString& folder = {})
        : benches(QStringList{"--slots", "2"} + simArgs) {
        QList<SerialDeviceInfo> devices;
        for (int i = 0; i < benches.paths().size(); ++i) {
            const QString path = benches.paths()[i];
            devices << SerialDeviceInfo{path, path.mid(5),
                                        QStringLiteral("knet7-sim bench %1").arg(i + 1), {},
                                        i == 1 ? kBench2Stable : QString()};
        }
        fx = std::make_unique<FormFixture>(PortMap::Build(devices, {}, nullptr), durations());
        write(folder.isEmpty() ? dir.path() : folder, rows);
    }

    // As knet7ctl's tests wait for knet7-sim.
    static LinkSession::Durations durations() {
        LinkSession::Durations d;
        d.modeEntryFirstTickMs = 5;
        d.modeEntryTickMs = 10;
        d.readTimeoutMs = 1000;
        d.writeTimeoutMs = 500;
        return d;
    }

    void openWindow(const std::function<void(BatchWindow&)>& play) {
        openBatchWindow(*fx, play);
    }

    // The journal's lines.
    QList<JournalLine> journal() const {
        QByteArray text;
        if (!ReadWholeFile(QDir(runDir).filePath(kBatchLogName), 1 << 20, text).ok)
            return {};
        JournalRead read;
        QString error;
        ReadBatchJournal(text, read, error);
        return read.lines;
    }
};

struct Window {
    BatchWindow& w;
    QPushButton* button(const char* name) const { return knet7::control<QPushButton>(w, name); }
    QTableWidget* table() const { return knet7::control<QTableWidget>(w, "UnitTable"); }
    // A control of lane `slot`: "StepLine" of 2 is StepLine_2.
    template <class T = QWidget> T* laneControl(const char* name, int slot) const {
        return knet7::control<T>(w, QStringLiteral("%1_%2").arg(name).arg(slot));
    }
    QPushButton* laneButton(const char* name, int slot) const {
        return laneControl<QPushButton>(name, slot);
    }
    // The step line of lane `slot` as it reads (long names may break anywhere).
    QString step(int slot = 1) const {
        return laneControl<QLabel>("StepLine", slot)->text().remove(QChar(0x200B));
    }
    QString outcome(int slot) const { return laneControl<QLabel>("LastOutcome", slot)->text(); }
    QLineEdit* label(int slot) const { return laneControl<QLineEdit>("UnitLabel", slot); }
    QString count() const { return knet7::control<QLabel>(w, "CountLine")->text(); }
    QLabel* notice() const { return knet7::control<QLabel>(w, "NoticeLine"); }
    QProgressBar* bar(int slot = 1) const { return laneControl<QProgressBar>("UnitProgress", slot); }
    // The bar at rest: no unit in progress, no number shown.
    bool barEmpty() const { return bar()->value() < bar()->minimum() && bar()->text().isEmpty(); }
    QStringList states() const {
        QStringList s;
        for (int i = 0; i < table()->rowCount(); ++i)
            s << (table()->item(i, 2) ? table()->item(i, 2)->text() : QString());
        return s;
    }
    void click(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    // The template, the list and the folder, as the file dialogs give them.
    void chooseInputs(BatchBench& b) const { chooseInputs(b.fx, b); }
    void chooseInputs(FormFixture& fx, const BatchInputs& b) const {
        fx.dialogs.fileNames = {b.templatePath, b.listPath, b.runDir};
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
    void italianWindowEnglishJournal();
    void stop_data();
    void stop();
    void skipAndPause();
    void stepLineSaysWhatToDoNext_data();
    void stepLineSaysWhatToDoNext();
    void barRestsBetweenUnits();
    void keys_data();
    void keys();
    void mnemonics_data();
    void mnemonics();
    void skipSaysWhy();
    void resumeQuestion_data();
    void resumeQuestion();
    void unitListChooser();
    void interruptedRow_data();
    void interruptedRow();
    void startRefused_data();
    void startRefused();
    void fitsSmallScreens_data();
    void fitsSmallScreens();
    void opensWithinTheScreen();
    void smallScreens_data();
    void smallScreens();
    void addAndRemovePorts_data();
    void addAndRemovePorts();
    void rememberedLanes();
    void twoLanes_data();
    void twoLanes();
    void goOnPerLane();
    void spaceGoesOnTheLongestWaiting();
    void screenshot();
    void screenshotLanes();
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
        QCOMPARE(win.button("StartRun")->text(), "&Go on");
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
        QVERIFY(win.barEmpty());
        QCOMPARE(win.button("StartRun")->text(), "&Start");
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

// In Italian the window says why a unit failed in Italian, while the journal keeps the
// outcome and its reason in English, as a resumed run and the history read them.
void TestBatchWindow::italianWindowEnglishJournal() {
    ItalianTexts texts;
    QList<BenchUnit> units = GeneratedBenchUnits(3);
    units[1].fault = BenchUnit::Fault::Nak;
    BatchBench b(units);
    QString failureStep;
    b.openWindow([&](BatchWindow& w) {
        const Window win{w};
        win.chooseInputs(b);
        QCOMPARE(win.states(), QStringList({"in attesa", "in attesa", "in attesa"}));
        win.click("StartRun");
        QVERIFY(until([&] { return win.button("StartRun")->isEnabled(); }));
        failureStep = win.step();
        QCOMPARE(win.states(), QStringList({"verificata", "non riuscita", "in attesa"}));
        QCOMPARE(win.count(), "1 di 3 verificate, 1 non riuscite");
        QCOMPARE(win.table()->item(1, 3)->text(),
                 "Unità 2, indirizzo 12: scrittura: l'unità ha rifiutato la configurazione (NAK)");
        win.click("StartRun");
        QVERIFY(until([&] { return !w.isRunning(); }));
    });
    QVERIFY2(failureStep.startsWith("Non riuscita: scrittura: l'unità ha rifiutato la "
                                    "configurazione (NAK) — mettere da parte questa unità"),
             qPrintable(failureStep));
    QByteArray log;
    QVERIFY(ReadWholeFile(QDir(b.runDir).filePath(kBatchLogName), 1 << 20, log).ok);
    JournalRead read;
    QString error;
    QVERIFY2(ReadBatchJournal(log, read, error), qPrintable(error));
    QStringList outcomes;
    for (const JournalLine& line : read.lines)
        outcomes << line.outcome;
    QCOMPARE(outcomes,
             QStringList({"writing", "verified", "writing",
                          "failed: write: The unit refused the configuration (NAK)", "writing",
                          "verified"}));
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
        QCOMPARE(win.button("PauseRun")->text(), "&Resume");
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

void TestBatchWindow::stepLineSaysWhatToDoNext_data() {
    QTest::addColumn<QStringList>("actions"); // in order: what is chosen, a log, a whole run
    QTest::addColumn<QString>("step");
    const QString listOrFolder =
        "Choose the unit list, or the run folder: without a list every unit gets the template";
    const QString goOnWithLog =
        "Start: the run folder holds the log of a run, which Start offers to go on with";
    QTest::newRow("nothing chosen") << QStringList{} << "Choose the template";
    QTest::newRow("the template") << QStringList{"template"} << listOrFolder;
    QTest::newRow("a list refused with the template")
        << QStringList{"template", "bad list"} << listOrFolder;
    QTest::newRow("the template and the list")
        << QStringList{"template", "list"} << "Choose the run folder";
    QTest::newRow("the template and the folder")
        << QStringList{"template", "folder"}
        << "Choose the unit list or start: every unit gets the template";
    QTest::newRow("all three") << QStringList{"template", "list", "folder"} << "Start";
    QTest::newRow("a folder that holds a log")
        << QStringList{"template", "list", "log", "folder"} << goOnWithLog;
    QTest::newRow("the template again after a run")
        << QStringList{"template", "list", "folder", "run", "template"} << goOnWithLog;
    QTest::newRow("another folder after a run")
        << QStringList{"template", "list", "folder", "run", "other folder"} << "Start";
}

// While no run goes on, the big line says what to do next: never the end of a run once
// something new is chosen, never a choice already made.
void TestBatchWindow::stepLineSaysWhatToDoNext() {
    QFETCH(QStringList, actions);
    QFETCH(QString, step);
    BatchBench b(GeneratedBenchUnits(3));
    const QString badList = b.dir.filePath("bad.csv");
    QVERIFY(SaveWholeFile(badList, "OwnAddress,Colour\n5,red\n").ok);
    QString shown;
    b.openWindow([&](BatchWindow& w) {
        const Window win{w};
        for (const QString& action : actions) {
            if (action == "template") {
                b.fx.dialogs.fileNames = {b.templatePath};
                win.click("ChooseTemplate");
            } else if (action == "list" || action == "bad list") {
                b.fx.dialogs.fileNames = {action == "list" ? b.listPath : badList};
                win.click("ChooseUnitList");
            } else if (action == "folder" || action == "other folder") {
                b.fx.dialogs.fileNames = {action == "folder" ? b.runDir
                                                             : b.dir.filePath("other-run")};
                win.click("ChooseRunFolder");
            } else if (action == "log") {
                b.writeLog(0, {});
            } else if (action == "run") {
                win.click("StartRun");
                QVERIFY(until([&] { return !w.isRunning(); }));
                QVERIFY2(win.step().startsWith("Run complete"), qPrintable(win.step()));
            }
        }
        shown = win.step();
    });
    QCOMPARE(shown, step);
}

// The bar shows the unit in progress only: empty while the run waits (for a unit, for the
// last one to go, for the technician) and at the end, from 0 at each unit's start.
void TestBatchWindow::barRestsBetweenUnits() {
    QList<BenchUnit> units = GeneratedBenchUnits(3);
    units[0].stays = true; // taken off by hand below
    units[1].fault = BenchUnit::Fault::Nak;
    BatchBench b(units);
    struct Seen {
        BatchStep step;
        int unit;
        int value;
        QString text;
    };
    QList<Seen> atSteps;    // the bar as each step began
    QList<Seen> atProgress; // the bar as the unit's progress came
    QString stillConnected;
    bool emptyWhileStillConnected = false;
    b.openWindow([&](BatchWindow& w) {
        const Window win{w};
        win.chooseInputs(b);
        // After the window's own handlers.
        connect(&w.run(), &BatchRun::statusChanged, &w, [&](const BatchStatus& s) {
            atSteps << Seen{s.step, s.unit, win.bar()->value(), win.bar()->text()};
            if (s.step == BatchStep::Confirm)
                QTimer::singleShot(0, &w, [&] { win.click("StartRun"); });
        });
        connect(&w.run(), &BatchRun::unitProgress, &w, [&] {
            const BatchStatus& s = w.run().status();
            atProgress << Seen{s.step, s.unit, win.bar()->value(), win.bar()->text()};
        });
        win.click("StartRun");
        QVERIFY(win.barEmpty());
        QVERIFY(until([&] { return w.run().status().step == BatchStep::LastToGo &&
                                   win.step().contains("still connected"); }));
        stillConnected = win.step();
        emptyWhileStillConnected = win.barEmpty();
        b.bench.unplug();
        QVERIFY(until([&] { return !w.isRunning(); }));
        QVERIFY(win.barEmpty());
        QCOMPARE(win.states(), QStringList({"verified", "failed", "verified"}));
    });
    QCOMPARE(stillConnected, "Unit 1 is still connected: disconnect it");
    QVERIFY(emptyWhileStillConnected);
    QSet<BatchStep> waits;
    for (const Seen& s : atSteps) {
        if (s.step == BatchStep::Reading || s.step == BatchStep::Writing ||
            s.step == BatchStep::ReadingBack) {
            // A unit's bar starts empty or from 0, never where the last unit ended.
            if (s.step == BatchStep::Reading)
                QVERIFY2(s.value <= 0, qPrintable(s.text));
            continue;
        }
        waits << s.step;
        QVERIFY2(s.value < 0 && s.text.isEmpty(),
                 qPrintable(QStringLiteral("step %1 of unit %2 shows %3")
                                .arg(int(s.step))
                                .arg(s.unit)
                                .arg(s.text)));
    }
    QVERIFY(waits.contains(BatchStep::Connect));
    QVERIFY(waits.contains(BatchStep::LastToGo));
    QVERIFY(waits.contains(BatchStep::Confirm));
    QVERIFY(waits.contains(BatchStep::Idle));
    // While a unit is in progress the bar names it.
    QVERIFY(!atProgress.isEmpty());
    for (const Seen& s : atProgress)
        if (s.step == BatchStep::Writing)
            QCOMPARE(s.text, QStringLiteral("Unit %1: %2%").arg(s.unit).arg(s.value));
}

void TestBatchWindow::keys_data() {
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("target"); // where the focus is
    QTest::addColumn<int>("key");
    const std::pair<const char*, int> keys[] = {
        {"Space", Qt::Key_Space}, {"Enter", Qt::Key_Return}, {"keypad Enter", Qt::Key_Enter}};
    for (const char* when : {"idle", "waiting for a unit", "after a failed unit"})
        for (const char* target :
             {"StartRun", "PauseRun", "StopRun", "SkipRow", "UnitTable", "UnitLabel_1"})
            for (const auto& [name, key] : keys)
                QTest::addRow("%s, %s on %s", when, name, target) << when << target << key;
}

// Space and Enter go on after a failed unit wherever the focus is but in a label field,
// where a label may hold a space and Enter sets it; otherwise they start, pause, stop or
// skip nothing.
void TestBatchWindow::keys() {
    QFETCH(QString, when);
    QFETCH(QString, target);
    QFETCH(int, key);
    QList<BenchUnit> units = GeneratedBenchUnits(3);
    units[0].fault = BenchUnit::Fault::Nak;
    BatchBench b(units);
    b.openWindow([&](BatchWindow& w) {
        const Window win{w};
        win.chooseInputs(b);
        const int dialogs = int(b.fx.dialogs.fileDialogs.size());
        if (when != "idle")
            win.click("StartRun");
        if (when == "after a failed unit")
            QVERIFY(until([&] { return w.run().status().step == BatchStep::Confirm; }));
        QWidget* focus = target == "UnitTable"     ? static_cast<QWidget*>(win.table())
                         : target == "UnitLabel_1" ? static_cast<QWidget*>(win.label(1))
                                                   : win.button(qPrintable(target));
        FormFixture::focus(focus);
        const BatchStatus before = w.run().status();
        QTest::keyClick(focus, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier
                                                                   : Qt::NoModifier);
        QCOMPARE(int(b.fx.dialogs.fileDialogs.size()), dialogs);
        QVERIFY(b.fx.dialogs.boxes.empty());
        QVERIFY(!w.run().isPaused());
        QVERIFY(!win.states().contains("skipped"));
        if (when == "idle") {
            QVERIFY(!w.isRunning());
            return;
        }
        // Still running: not stopped, nor stopping after the unit.
        QVERIFY(w.isRunning());
        QVERIFY(win.button("StopRun")->isEnabled());
        if (when == "after a failed unit") // gone on, but from a label field
            QCOMPARE(w.run().status().step == BatchStep::Confirm, target == "UnitLabel_1");
        else
            QCOMPARE(w.run().status().text, before.text);
        if (target == "UnitLabel_1")
            QCOMPARE(win.label(1)->text(), key == Qt::Key_Space ? " " : "");
    });
}

// Every button and box of the window has its letter (Alt+letter), none twice, in every
// caption it takes; a lane's buttons have its slot's digit (Alt+2 for lane 2's), one of
// them shown at a time: Remove before a run, Go on during one.
void TestBatchWindow::mnemonics_data() {
    QTest::addColumn<bool>("italian");
    QTest::addColumn<QStringList>("laneButtons");
    QTest::newRow("English") << false
                             << QStringList{"RemovePort_2 Remove (&2)", "GoOn_1 Go on (&1)",
                                            "GoOn_2 Go on (&2)"};
    QTest::newRow("Italian") << true
                             << QStringList{"RemovePort_2 Rimuovi (&2)", "GoOn_1 Prosegui (&1)",
                                            "GoOn_2 Prosegui (&2)"};
}

void TestBatchWindow::mnemonics() {
    QFETCH(bool, italian);
    QFETCH(QStringList, laneButtons);
    std::optional<ItalianTexts> texts;
    if (italian)
        texts.emplace();
    QList<BenchUnit> units = GeneratedBenchUnits(2);
    units[0].fault = BenchUnit::Fault::Nak;
    QTemporaryDir absent; // lane 2's adapter is not there: its slot ends at the start
    BatchBench b(units, {},
                 {SerialDeviceInfo{absent.filePath("ttyUSB9"), "ttyUSB9", "FT232R USB UART", "FTDI"}});
    QMap<QString, QString> captions; // caption -> button
    QSet<QString> shownLaneButtons;  // "GoOn_2 Go on (&2)": every lane button shown
    b.openWindow([&](BatchWindow& w) {
        const Window win{w};
        auto* lanes = knet7::control<QWidget>(w, "Lanes");
        auto take = [&] {
            QMap<QString, QString> shownOnLane; // lane -> its button shown
            for (QAbstractButton* button : w.findChildren<QAbstractButton*>()) {
                if (qobject_cast<QAbstractItemView*>(button->parentWidget()) ||
                    button->objectName().isEmpty())
                    continue;
                if (!lanes->isAncestorOf(button)) {
                    captions.insert(button->text(), button->objectName());
                    continue;
                }
                if (!button->isVisible())
                    continue;
                const QString lane = button->objectName().section('_', -1);
                QVERIFY2(!shownOnLane.contains(lane),
                         qPrintable(button->objectName() + " beside " + shownOnLane[lane]));
                shownOnLane.insert(lane, button->objectName());
                QVERIFY2(button->text().count('&') == 1 &&
                             button->text().contains("(&" + lane + ")"),
                         qPrintable(button->objectName() + ": " + button->text()));
                shownLaneButtons << button->objectName() + " " + button->text();
            }
        };
        win.chooseInputs(b);
        w.AddPort_Click();
        QCOMPARE(w.laneCount(), 2);
        take();
        win.click("StartRun");
        QVERIFY(until([&] { return w.run().status().step == BatchStep::Confirm; }));
        take(); // Go on
        win.click("PauseRun");
        take(); // Resume
        win.click("StopRun");
    });
    QCOMPARE(shownLaneButtons, QSet<QString>(laneButtons.cbegin(), laneButtons.cend()));
    QCOMPARE(captions.size(), 13);
    QMap<QChar, QString> letters;
    for (auto it = captions.cbegin(); it != captions.cend(); ++it) {
        const QString& caption = it.key();
        const qsizetype at = caption.indexOf('&');
        QVERIFY2(at >= 0 && at + 1 < caption.size() && caption[at + 1].isLetter(),
                 qPrintable(it.value() + ": \"" + caption + "\" has no letter"));
        QVERIFY2(caption.indexOf('&', at + 1) < 0, qPrintable(caption));
        const QChar letter = caption[at + 1].toLower();
        QVERIFY2(!letters.contains(letter),
                 qPrintable(QStringLiteral("%1 and %2 share Alt+%3")
                                .arg(caption, letters.value(letter), letter)));
        letters.insert(letter, caption);
    }
}

// "Skip this row" says why it cannot skip, or which row it skips.
void TestBatchWindow::skipSaysWhy() {
    QList<BenchUnit> units = GeneratedBenchUnits(4);
    units[1].fault = BenchUnit::Fault::Nak;
    BatchBench b(units);
    QVERIFY(SaveWholeFile(b.listPath, "OwnAddress\n21\n22\n23\n24\n").ok);
    QStringList hints;
    b.openWindow([&](BatchWindow& w) {
        const Window win{w};
        QPushButton* skip = win.button("SkipRow");
        auto hint = [&] { hints << QStringLiteral("%1: %2").arg(skip->isEnabled() ? "on" : "off",
                                                                skip->toolTip()); };
        win.chooseInputs(b);
        hint();
        win.click("StartRun");
        hint(); // the row the step line names
        win.table()->selectRow(3);
        win.click("SkipRow");
        win.table()->selectRow(3);
        hint();
        win.table()->clearSelection();
        win.click("PauseRun");
        hint(); // nothing named, nothing selected
        win.click("PauseRun");
        QVERIFY(until([&] { return win.states()[0] == "in progress"; }));
        win.table()->selectRow(0);
        hint();
        QVERIFY(until([&] { return win.states()[1] == "failed"; }));
        win.table()->selectRow(0);
        hint();
        win.table()->selectRow(1);
        hint();
        win.click("StopRun");
        QVERIFY(until([&] { return !w.isRunning(); }));
    });
    QCOMPARE(hints, QStringList({
                        "off: Skips a waiting row during a run",
                        "on: Row 1 is not offered in this run; the log says it was skipped",
                        "off: The row is skipped already",
                        "off: Select a waiting row",
                        "off: The row is in progress",
                        "off: The row is verified already",
                        "off: The row failed: this run does not offer it again",
                    }));
}

void TestBatchWindow::resumeQuestion_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("otherFolder"); // the folder chooser comes, and its choice stays
    QTest::newRow("Yes: the run goes on") << int(Answer::Yes) << true << false;
    QTest::newRow("No: another folder for a new run") << int(Answer::No) << false << true;
    QTest::newRow("Cancel: nothing") << int(Answer::Cancel) << false << false;
}

// A folder that holds a log: Start asks whether to go on with that run, and says what
// each answer does; No never starts over the log but asks for another folder.
void TestBatchWindow::resumeQuestion() {
    QFETCH(int, answer);
    QFETCH(bool, running);
    QFETCH(bool, otherFolder);
    BatchBench b(GeneratedBenchUnits(3));
    const QString other = b.dir.filePath("run-2");
    b.writeLog(1, kJournalVerified);
    QStringList folderDialogs;
    QString folder;
    QString step;
    bool wasRunning = false;
    b.openWindow([&](BatchWindow& w) {
        const Window win{w};
        win.chooseInputs(b);
        b.fx.dialogs.answers = {Answer(answer)};
        b.fx.dialogs.fileNames = {other};
        const qsizetype before = b.fx.dialogs.fileDialogs.size();
        win.click("StartRun");
        folderDialogs = b.fx.dialogs.fileDialogs.mid(before);
        wasRunning = w.isRunning();
        folder = knet7::control<QLineEdit>(w, "RunFolder")->text();
        step = win.step();
        if (wasRunning) {
            QCOMPARE(win.states(), QStringList({"verified", "waiting", "waiting"}));
            win.click("StopRun");
        }
    });
    QVERIFY(!b.fx.dialogs.boxes.empty());
    const ScriptedDialogs::Box& box = b.fx.dialogs.boxes[0];
    QCOMPARE(box.style, StyleYesNoCancel | StyleExclamation);
    for (const char* says : {"Go on with that run?", "Yes: go on with it.",
                             "No: choose another run folder for a new run.",
                             "Cancel: nothing starts."})
        QVERIFY2(box.text.contains(says), qPrintable(box.text));
    QCOMPARE(wasRunning, running);
    QCOMPARE(folderDialogs, otherFolder ? QStringList{"folder"} : QStringList{});
    QCOMPARE(folder, otherFolder ? other : b.runDir);
    if (otherFolder)
        QCOMPARE(step, "Start");
    if (answer == int(Answer::Cancel))
        QVERIFY(step.startsWith("Start: the run folder holds the log of a run"));
    // Nothing was written over the log.
    QCOMPARE(b.bench.unit(0).writesStored(), 0);
}

// The unit list chooser starts beside the list (the first time beside the template) and
// offers unit lists; a run's log chosen as the list is refused, named as what it is.
void TestBatchWindow::unitListChooser() {
    BatchBench b(GeneratedBenchUnits(1));
    const QString lists = b.dir.filePath("lists");
    QVERIFY(QDir().mkpath(lists));
    const QString list = lists + "/north.csv";
    QVERIFY(QFile::copy(b.listPath, list));
    b.writeLog(1, kJournalVerified);
    const QString log = QDir(b.runDir).filePath(kBatchLogName);
    const QString renamed = lists + "/old-run.csv";
    QVERIFY(QFile::copy(log, renamed));
    QStringList shownLists;
    b.openWindow([&](BatchWindow& w) {
        const Window win{w};
        b.fx.dialogs.fileNames = {b.templatePath, list, log, renamed};
        win.click("ChooseTemplate");
        for (int i = 0; i < 3; ++i) {
            win.click("ChooseUnitList");
            shownLists << knet7::control<QLineEdit>(w, "UnitListPath")->text();
        }
        QCOMPARE(win.table()->rowCount(), 3);
    });
    QCOMPARE(b.fx.dialogs.fileDialogs, QStringList({"open", "open", "open", "open"}));
    QCOMPARE(b.fx.dialogs.filePresets.mid(1),
             QStringList({b.dir.path(), lists, lists}));
    for (int i = 1; i < 4; ++i) {
        QCOMPARE(b.fx.dialogs.fileTitles[i], "Choose the unit list");
        QVERIFY(b.fx.dialogs.fileFilters[i].startsWith("Unit lists (*.csv)"));
    }
    QCOMPARE(shownLists, QStringList({list, list, list}));
    QCOMPARE(b.fx.dialogs.boxes.size(), size_t(2));
    for (int i = 0; i < 2; ++i) {
        const ScriptedDialogs::Box& box = b.fx.dialogs.boxes[i];
        QCOMPARE(box.style, int(StyleCritical));
        QVERIFY2(box.text.startsWith((i == 0 ? log : renamed) +
                                     ": this is the log of a batch run, not a unit list."),
                 qPrintable(box.text));
    }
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
    QString skipHint;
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
        win.table()->selectRow(0);
        skipHint = win.button("SkipRow")->toolTip();
        win.table()->clearSelection();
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
    QCOMPARE(skipHint, "The row waits for the unit whose write was interrupted");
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
        QCOMPARE(win.button("StartRun")->text(), "&Start");
        QVERIFY(win.button("ChooseTemplate")->isEnabled());
    });
    QVERIFY(!running.contains(true));
    const ScriptedDialogs::Box& box = b.fx.dialogs.boxes.back();
    QCOMPARE(box.style, int(StyleCritical));
    QVERIFY2(box.text.contains(reason), qPrintable(box.text));
    QCOMPARE(step, box.text);
    QCOMPARE(b.bench.unit(0).modeEntryAnswers(), 0);
}

namespace {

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

bool insideScrollArea(QWidget* w, QWidget* top) {
    for (QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        if (qobject_cast<QAbstractScrollArea*>(p))
            return true;
    return false;
}

// What a control needs to show its whole text at its width (nothing for other controls).
QSize roomForText(QWidget* w) {
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        QString text = b->text();
        text.remove('&');
        return {b->fontMetrics().horizontalAdvance(text) + 8, b->fontMetrics().height() + 4};
    }
    if (auto* l = qobject_cast<QLabel*>(w); l && l->wordWrap())
        return {0, l->heightForWidth(l->width())};
    if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w))
        return w->minimumSizeHint();
    return {};
}

// The window at its busiest: a long failure on every lane's step line (from lane
// `fromLane` on), two rows left half written.
void busiest(BatchWindow& w, int fromLane = 1) {
    for (int slot = fromLane; slot <= w.laneCount(); ++slot)
        knet7::control<QLabel>(w, QStringLiteral("StepLine_%1").arg(slot))
            ->setText("Failed: write: The unit refused the configuration (NAK) — set this unit "
                      "aside: it may hold part of row 2 (OwnAddress 22); connect the next unit");
    const QString interrupted = "Row %1 (OwnAddress %2) was being written to the unit backed "
                                "up in unit-%1-address-1%1-backup-20260504-102030.rmn when the "
                                "run stopped: connect that unit to finish it";
    auto* notice = knet7::control<QLabel>(w, "NoticeLine");
    notice->setText(interrupted.arg(3).arg(23) + "\n" + interrupted.arg(5).arg(25));
    notice->show();
}

// Every control in its layout, inside the window, whole and apart from the others; the
// table gives up rows but keeps one in view.
void laidOutCleanly(BatchWindow& w) {
    w.layout()->activate();
    QApplication::processEvents();
    const QRect inside = w.rect();
    QList<QWidget*> widgets;
    for (QWidget* c : w.findChildren<QWidget*>())
        if (!insideScrollArea(c, &w) && c->isVisibleTo(&w))
            widgets << c;
    QVERIFY(widgets.size() > 15);
    for (QWidget* c : widgets) {
        const QString name = c->objectName();
        QWidget* parent = c->parentWidget();
        QVERIFY2(layoutHolds(parent->layout(), c), qPrintable(name + " is not in a layout"));
        QVERIFY2(parent->rect().contains(c->geometry()), qPrintable(name + " sticks out"));
        QVERIFY2(inside.contains(QRect(c->mapTo(&w, QPoint(0, 0)), c->size())),
                 qPrintable(name + " is outside the window"));
        const QSize need = roomForText(c);
        QVERIFY2(c->width() >= need.width() && c->height() >= need.height(),
                 qPrintable(QStringLiteral("%1 is %2x%3, needs %4x%5")
                                .arg(name)
                                .arg(c->width())
                                .arg(c->height())
                                .arg(need.width())
                                .arg(need.height())));
        for (QWidget* other : widgets)
            if (other != c && other->parentWidget() == parent && c < other)
                QVERIFY2(!c->geometry().intersects(other->geometry()),
                         qPrintable(name + " overlaps " + other->objectName()));
    }
    QTableWidget* table = knet7::control<QTableWidget>(w, "UnitTable");
    QVERIFY2(table->viewport()->height() >= table->rowHeight(0),
             qPrintable(QStringLiteral("the table shows %1 px of rows %2 px high")
                            .arg(table->viewport()->height())
                            .arg(table->rowHeight(0))));
}

// A bench whose list has eight rows.
void eightRows(BatchBench& b) {
    QByteArray list = "OwnAddress,SystemCode\n";
    for (int i = 0; i < 8; ++i)
        list += QByteArray::number(21 + i) + ",9\n";
    QVERIFY(SaveWholeFile(b.listPath, list).ok);
}

} // namespace

// Serial adapters beside the bench, with long stable names.
QList<SerialDeviceInfo> adapters(int count) {
    QList<SerialDeviceInfo> devices;
    for (int i = 0; i < count; ++i)
        devices << SerialDeviceInfo{QStringLiteral("/dev/ttyUSB%1").arg(i),
                                    QStringLiteral("ttyUSB%1").arg(i), "FT232R USB UART", "FTDI",
                                    QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_"
                                                   "A50285B%1-if00-port0")
                                        .arg(i)};
    return devices;
}

// Every port the window offers added as a lane.
void addEveryPort(BatchWindow& w) {
    auto* choice = knet7::control<QComboBox>(w, "PortChoice");
    while (choice->currentData().toInt() != 0)
        w.AddPort_Click();
}

void TestBatchWindow::fitsSmallScreens_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("lanes");
    QTest::addColumn<QString>("missing"); // a lane's port last time, not connected now
    QTest::addColumn<bool>("italian");
    // The designed size, and the room inside the window frame on a 1024x600 screen and on
    // a 1280x720 screen at 150 % (853x480); two lanes side by side, four in two rows.
    QTest::newRow("designed") << QSize(960, 640) << 1 << "" << false;
    QTest::newRow("1024x600") << QSize(1016, 564) << 1 << "" << false;
    QTest::newRow("1280x720 at 150 %") << QSize(845, 444) << 1 << "" << false;
    QTest::newRow("designed, two lanes") << QSize(960, 640) << 2 << "" << false;
    QTest::newRow("780x540, two lanes") << QSize(780, 540) << 2 << "" << false;
    QTest::newRow("1024x600, two lanes") << QSize(1016, 564) << 2 << "" << false;
    QTest::newRow("1366x768, four lanes") << QSize(1358, 732) << 4 << "" << false;
    // The step line names it whole, its long name broken where the lane ends.
    const QString gone =
        "/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller_D-if00-port0";
    QTest::newRow("780x540, two lanes, a port of last time not there")
        << QSize(780, 540) << 2 << gone << false;
    // Italian, whose words are longer.
    QTest::newRow("Italian, designed") << QSize(960, 640) << 1 << "" << true;
    QTest::newRow("Italian, 1024x600") << QSize(1016, 564) << 1 << "" << true;
    QTest::newRow("Italian, 1024x600, two lanes") << QSize(1016, 564) << 2 << "" << true;
    QTest::newRow("Italian, 1366x768, four lanes") << QSize(1358, 732) << 4 << "" << true;
    QTest::newRow("Italian, 1024x600, two lanes, a port of last time not there")
        << QSize(1016, 564) << 2 << gone << true;
}

// The window at its busiest, made as small as the room on a small screen.
void TestBatchWindow::fitsSmallScreens() {
    QFETCH(QSize, size);
    QFETCH(int, lanes);
    QFETCH(QString, missing);
    QFETCH(bool, italian);
    std::optional<ItalianTexts> texts;
    if (italian)
        texts.emplace();
    QTemporaryDir dir;
    QSettings settings(dir.filePath("knet7-configurator.conf"), QSettings::IniFormat);
    // The lanes of last time: every adapter, and the one not there.
    QStringList remembered;
    for (const SerialDeviceInfo& adapter : adapters(lanes - 1))
        remembered << adapter.stableName;
    settings.setValue("batch/ports", remembered << missing);
    BatchBench b(GeneratedBenchUnits(1), {}, adapters(lanes - 1),
                 missing.isEmpty() ? nullptr : &settings);
    eightRows(b);
    b.openWindow([&](BatchWindow& w) {
        if (missing.isEmpty())
            addEveryPort(w);
        QCOMPARE(w.laneCount(), lanes);
        Window{w}.chooseInputs(b);
        if (!missing.isEmpty())
            QVERIFY2(Window{w}.step().startsWith(missing + " "), qPrintable(Window{w}.step()));
        busiest(w, missing.isEmpty() ? 1 : 2);
        w.resize(size);
        QApplication::processEvents();
        QCOMPARE(w.size(), size);
        laidOutCleanly(w);
    });
}

// The window as it opens on the screen the test runs on (see smallScreens()): within the
// room the screen leaves inside the window frame, laid out cleanly at its busiest.
void TestBatchWindow::opensWithinTheScreen() {
    BatchBench b(GeneratedBenchUnits(1));
    eightRows(b);
    QRect room;
    QSize opened;
    b.openWindow([&](BatchWindow& w) {
        room = w.screen()->availableGeometry().marginsRemoved(QMargins(4, 32, 4, 4));
        opened = w.size();
        Window{w}.chooseInputs(b);
        busiest(w);
        laidOutCleanly(w);
    });
    QVERIFY2(opened.width() <= room.width() && opened.height() <= room.height(),
             qPrintable(QStringLiteral("opens at %1x%2 in %3x%4")
                            .arg(opened.width())
                            .arg(opened.height())
                            .arg(room.width())
                            .arg(room.height())));
}

void TestBatchWindow::smallScreens_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("scale");
    QTest::newRow("1024x600") << QSize(1024, 600) << "1";
    QTest::newRow("1280x720 at 150 %") << QSize(1280, 720) << "1.5";
}

// opensWithinTheScreen() in a run of its own on a small screen.
void TestBatchWindow::smallScreens() {
    QFETCH(QSize, screen);
    QFETCH(QString, scale);
    QTemporaryDir dir;
    const QString config = dir.filePath("screen.json");
    QVERIFY(SaveWholeFile(config, QStringLiteral(R"({"screens": [{"name": "small", "x": 0,
        "y": 0, "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96,
        "dpr": 1}]})")
                                      .arg(screen.width())
                                      .arg(screen.height())
                                      .toUtf8())
                .ok);
    const Run run = runProgram(QCoreApplication::applicationFilePath(), {"opensWithinTheScreen"},
                               60000, [&](QProcess& p) {
                                   QProcessEnvironment env =
                                       QProcessEnvironment::systemEnvironment();
                                   env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
                                   env.insert("QT_SCALE_FACTOR", scale);
                                   p.setProcessEnvironment(env);
                               });
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY2(run.out.contains("PASS   : TestBatchWindow::opensWithinTheScreen()"),
             qPrintable(run.out));
}

namespace {

// What the port chooser offers, each "COM n".
QStringList offered(BatchWindow& w) {
    auto* choice = knet7::control<QComboBox>(w, "PortChoice");
    QStringList ports;
    for (int i = 0; i < choice->count(); ++i)
        if (choice->itemData(i).toInt() != 0)
            ports << choice->itemText(i).section(" - ", 0, 0);
    return ports;
}

// The lanes' ports in slot order, each "COM n".
QStringList lanePorts(BatchWindow& w) {
    QStringList ports;
    for (int slot = 1; slot <= w.laneCount(); ++slot)
        ports << Window{w}.laneControl<QLabel>("LanePort", slot)->text().section(" - ", 0, 0);
    return ports;
}

// Adds the port `com` ("COM 3") as a lane.
void addPort(BatchWindow& w, const QString& com) {
    auto* choice = knet7::control<QComboBox>(w, "PortChoice");
    for (int i = 0; i < choice->count(); ++i)
        if (choice->itemText(i).startsWith(com + " - "))
            choice->setCurrentIndex(i);
    QTest::mouseClick(knet7::control<QPushButton>(w, "AddPort"), Qt::LeftButton);
}

} // namespace

void TestBatchWindow::addAndRemovePorts_data() {
    QTest::addColumn<int>("own");                // the main window's port
    QTest::addColumn<QStringList>("offered");     // the ports the window offers
    // COM 1 the bench (the built-in simulated modem's place), COM 2 and COM 3 adapters,
    // COM 4 a path given on the command line that is not there.
    QTest::newRow("the main window on the bench") << 1 << QStringList{"COM 2", "COM 3"};
    QTest::newRow("the main window on an adapter") << 2 << QStringList{"COM 3"};
}

// Before a run the ports of the main window's map become lanes and go again: devices that
// are there only, never the simulated modem nor the main window's own port, each once; a
// lane removed takes its slot number with it.
void TestBatchWindow::addAndRemovePorts() {
    QFETCH(int, own);
    QFETCH(QStringList, offered);
    UnitBench bench(GeneratedBenchUnits(1), {100, 30, 0});
    FormFixture fx(PortMap::Build(adapters(2), {{1, "sim"}, {4, "/nonexistent/ttyACM0"}}, &bench));
    fx.config.comPortNumber = own;
    const QString ownPort = QStringLiteral("COM %1").arg(own);
    QStringList reopened;
    openBatchWindow(fx, [&](BatchWindow& w) {
        const Window win{w};
        QCOMPARE(w.laneCount(), 1);
        QCOMPARE(lanePorts(w), QStringList{ownPort});
        QCOMPARE(::offered(w), offered);
        QVERIFY(win.button("AddPort")->isEnabled());
        for (const QString& port : offered)
            addPort(w, port);
        QCOMPARE(lanePorts(w), QStringList{ownPort} + offered);
        QVERIFY(::offered(w).isEmpty());
        QVERIFY(!win.button("AddPort")->isEnabled());
        QCOMPARE(win.button("AddPort")->toolTip(), "No other serial port is connected");
        w.AddPort_Click(); // nothing left to add
        QCOMPARE(w.laneCount(), 1 + int(offered.size()));
        // Each added lane: its number, its port, its adapter's stable name, and Remove.
        for (int slot = 2; slot <= w.laneCount(); ++slot) {
            QCOMPARE(win.laneControl<QLabel>("LaneNumber", slot)->text(), QString::number(slot));
            const QString port = win.laneControl<QLabel>("LanePort", slot)->text();
            for (const SerialDeviceInfo& adapter : adapters(2))
                if (port.contains(" - " + adapter.systemLocation + " - "))
                    QCOMPARE(win.laneControl<QLabel>("LaneStableName", slot)->text(),
                             adapter.stableName);
            QVERIFY(win.laneButton("RemovePort", slot)->isVisible());
            QCOMPARE(win.step(slot), "Waits for Start");
        }
        QVERIFY(!win.laneButton("RemovePort", 1)->isVisible()); // the main window's port stays
        // Lane 2 goes: the lane after it moves up, and its port is offered again.
        QApplication::processEvents(); // the new lanes laid out where a click finds them
        QTest::mouseClick(win.laneButton("RemovePort", 2), Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(lanePorts(w), QStringList{ownPort} + offered.mid(1));
        QCOMPARE(::offered(w), offered.mid(0, 1));
        QCOMPARE(knet7::control<QWidget>(w, "Lanes")->findChildren<QFrame*>(
                     QRegularExpression("^Lane_\\d+$")).size(),
                 w.laneCount());
    });
    // The lanes are the main window's for the next time the window opens.
    openBatchWindow(fx, [&](BatchWindow& w) { reopened = lanePorts(w); });
    QCOMPARE(reopened, QStringList{ownPort} + offered.mid(1));
}

// The lanes' ports are remembered by stable name (else device path): another day an
// adapter is found under another device, and a port that is not there is said so, not
// left out silently; it stays remembered until the lanes change.
void TestBatchWindow::rememberedLanes() {
    QTemporaryDir dir;
    const QString path = dir.filePath("knet7-configurator.conf");
    const QList<SerialDeviceInfo> usb = adapters(2);
    const SerialDeviceInfo onBoard{"/dev/ttyS4", "ttyS4", "16550A UART", {}};
    {
        QSettings settings(path, QSettings::IniFormat);
        BatchBench b(GeneratedBenchUnits(1), {}, {usb[0], usb[1], onBoard}, &settings);
        b.openWindow([&](BatchWindow& w) {
            addEveryPort(w); // COM 2 ttyUSB0, COM 3 ttyUSB1, COM 4 ttyS4
            w.RemovePort_Click(3);
        });
    }
    QCOMPARE(QSettings(path, QSettings::IniFormat).value("batch/ports").toStringList(),
             QStringList({usb[0].stableName, "/dev/ttyS4"}));
    // ttyUSB0's adapter comes up as ttyUSB3 after ttyUSB1, and ttyS4 is not there.
    SerialDeviceInfo moved = usb[0];
    moved.systemLocation = "/dev/ttyUSB3";
    moved.portName = "ttyUSB3";
    QSettings settings(path, QSettings::IniFormat);
    BatchBench b(GeneratedBenchUnits(1), {}, {usb[1], moved}, &settings);
    QStringList steps;
    for (int opening = 0; opening < 2; ++opening) {
        b.openWindow([&](BatchWindow& w) {
            const Window win{w};
            QCOMPARE(lanePorts(w), QStringList({"COM 1", "COM 3"}));
            QCOMPARE(win.laneControl<QLabel>("LanePort", 2)->text(),
                     "COM 3 - /dev/ttyUSB3 - FT232R USB UART");
            QCOMPARE(win.laneControl<QLabel>("LaneStableName", 2)->text(), usb[0].stableName);
            steps << win.step();
            if (opening == 1) {
                addPort(w, "COM 2");
                steps << win.step();
            }
        });
    }
    const QString said = "/dev/ttyS4 (a lane's port last time) is not connected: left out. "
                         "Choose the template";
    QCOMPARE(steps, QStringList({said, said, "Choose the template"}));
    QCOMPARE(QSettings(path, QSettings::IniFormat).value("batch/ports").toStringList(),
             QStringList({usb[0].stableName, usb[1].stableName}));
}

void TestBatchWindow::twoLanes_data() {
    QTest::addColumn<bool>("list");
    QTest::newRow("a unit list of four rows") << true;
    QTest::newRow("no list: four units get the template") << false;
}

// Two lanes over the pseudo-terminals of knet7-sim: every row (unit) once, each on a row
// of the table of its own that is in progress while it is written, each lane's last
// outcome, the journal naming both ports (the adapter by its stable name) and the labels
// typed in the lanes (before Start in lane 2, during the run in lane 1, with Enter as a
// barcode reader sends it); the lanes cannot change meanwhile.
void TestBatchWindow::twoLanes() {
    QFETCH(bool, list);
    LaneBench b({"--units", "2"}, 4);
    QCOMPARE(b.benches.paths().size(), 2);
    QStringList refused;
    QStringList notInProgress; // units written while their row said otherwise
    QStringList outcomes;
    QStringList tableUnits;
    b.openWindow([&](BatchWindow& w) {
        const Window win{w};
        if (list) {
            win.chooseInputs(*b.fx, b);
        } else {
            b.fx->dialogs.fileNames = {b.templatePath, b.runDir};
            win.click("ChooseTemplate");
            win.click("ChooseRunFolder");
        }
        addPort(w, "COM 2");
        QCOMPARE(w.laneCount(), 2);
        QCOMPARE(win.laneControl<QLabel>("LaneStableName", 2)->text(), kBench2Stable);
        FormFixture::focus(win.label(2));
        QTest::keyClicks(win.label(2), "SN-B1");
        QTest::keyClick(win.label(2), Qt::Key_Return);
        bool typed = false;
        connect(&w.run(), &BatchRun::statusChanged, &w, [&](const BatchStatus& s) {
            if (s.step == BatchStep::Writing) {
                // The unit's row: its row of the list, or the table's "Unit N".
                int row = s.row - 1;
                for (int i = 0; !list && i < win.table()->rowCount(); ++i)
                    if (win.table()->item(i, 0)->text() == QStringLiteral("Unit %1").arg(s.unit))
                        row = i;
                if (win.states().value(row) != "in progress")
                    notInProgress << QStringLiteral("unit %1").arg(s.unit);
            }
            if (s.slot != 1 || s.step != BatchStep::Reading || typed)
                return;
            typed = true;
            // Lane 1's first unit took its (empty) label: the next one is typed now.
            QTimer::singleShot(0, &w, [&] {
                FormFixture::focus(win.label(1));
                QTest::keyClicks(win.label(1), "SN-A2");
                QTest::keyClick(win.label(1), Qt::Key_Return);
            });
        });
        win.click("StartRun");
        QVERIFY(w.isRunning());
        // The lanes stay as they are while the run goes on.
        if (win.button("AddPort")->isEnabled() || win.laneButton("RemovePort", 2)->isVisible())
            refused << "offered";
        w.RemovePort_Click(2);
        w.AddPort_Click();
        if (w.laneCount() != 2 || lanePorts(w) != QStringList({"COM 1", "COM 2"}))
            refused << "changed";
        if (list) {
            QVERIFY(until([&] { return !w.isRunning(); }, 60000));
            QCOMPARE(win.count(), "4 of 4 verified, 0 failed");
        } else {
            // Without a list the run goes on until it is stopped.
            QVERIFY(until([&] { return win.count() == "4 verified, 0 failed"; }, 60000));
            win.click("StopRun");
            QVERIFY(until([&] { return !w.isRunning(); }));
        }
        QCOMPARE(win.states(), QStringList({"verified", "verified", "verified", "verified"}));
        outcomes << win.outcome(1) << win.outcome(2);
        for (int i = 0; i < win.table()->rowCount(); ++i)
            tableUnits << win.table()->item(i, list ? 3 : 0)->text();
        QVERIFY(win.label(1)->text().isEmpty());
        QVERIFY(win.label(2)->text().isEmpty());
    });
    QVERIFY2(refused.isEmpty(), qPrintable(refused.join(", ")));
    QVERIFY2(notInProgress.isEmpty(), qPrintable(notInProgress.join(", ")));
    for (const QString& outcome : outcomes)
        QVERIFY2(QRegularExpression("^Unit [1-4]( \\(SN-..\\))?: verified$").match(outcome).hasMatch(),
                 qPrintable(outcome));
    if (list)
        QVERIFY2(tableUnits.join("\n").contains(" at slot 1") &&
                     tableUnits.join("\n").contains(" at slot 2"),
                 qPrintable(tableUnits.join("\n")));
    else
        QCOMPARE(QSet<QString>(tableUnits.cbegin(), tableUnits.cend()),
                 QSet<QString>({"Unit 1", "Unit 2", "Unit 3", "Unit 4"}));
    // Every row verified once; each unit's lines name its slot's port.
    QMap<int, int> verified;
    QMap<int, QStringList> labels; // slot -> its units' labels in order
    for (const JournalLine& l : b.journal()) {
        QCOMPARE(l.port, l.slot == 1 ? b.benches.paths()[0] : kBench2Stable);
        if (l.verified()) {
            ++verified[list ? l.row : l.unit];
            labels[l.slot] << l.label;
        }
    }
    QCOMPARE(verified, (QMap<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    QCOMPARE(labels[1], QStringList({"", "SN-A2"}));
    QCOMPARE(labels[2], QStringList({"SN-B1", ""}));
}

// A unit that fails on lane 2 waits for lane 2's own Go on, while lane 1 goes on with its
// units; Go on of lane 1 has nothing to go on.
void TestBatchWindow::goOnPerLane() {
    LaneBench b({"--units", "3", "--unit-fault", "2:1=nak"}, 4);
    int lane1WhileLane2Waited = 0;
    QStringList seen;
    b.openWindow([&](BatchWindow& w) {
        const Window win{w};
        win.chooseInputs(*b.fx, b);
        addPort(w, "COM 2");
        connect(&w.run(), &BatchRun::unitFinished, &w, [&](const BatchUnitResult& u) {
            if (u.slot == 1 && w.run().status(2).step == BatchStep::Confirm)
                ++lane1WhileLane2Waited;
        });
        win.click("StartRun");
        QVERIFY(until([&] { return w.run().status(2).step == BatchStep::Confirm; }, 30000));
        seen << QString("GoOn_2 %1").arg(win.laneButton("GoOn", 2)->isEnabled() ? "on" : "off")
             << QString("GoOn_1 %1").arg(win.laneButton("GoOn", 1)->isEnabled() ? "on" : "off")
             << win.outcome(2).section(": ", -1) << win.step(2).section(":", 0, 0);
        w.GoOn_Click(1); // nothing waits on lane 1
        QVERIFY(until([&] { return lane1WhileLane2Waited > 0; }, 30000));
        QCOMPARE(w.run().status(2).step, BatchStep::Confirm);
        QTest::mouseClick(win.laneButton("GoOn", 2), Qt::LeftButton);
        QVERIFY(w.run().status(2).step != BatchStep::Confirm);
        QVERIFY(!win.laneButton("GoOn", 2)->isEnabled());
        QVERIFY(until([&] { return !w.isRunning(); }, 60000));
        QCOMPARE(win.count(), "3 of 4 verified, 1 failed");
    });
    QCOMPARE(seen, QStringList({"GoOn_2 on", "GoOn_1 off", "failed", "Failed"}));
    const QList<JournalLine> journal = b.journal();
    const auto failed = std::find_if(journal.cbegin(), journal.cend(),
                                     [](const JournalLine& l) {
                                         return l.outcome.startsWith("failed");
                                     });
    QVERIFY(failed != journal.cend());
    QCOMPARE(failed->slot, 2);
}

// Both lanes wait after a failed unit: Space goes on the lane that has waited longest,
// then the other.
void TestBatchWindow::spaceGoesOnTheLongestWaiting() {
    // Lane 2's first unit fails, then lane 1's second, while lane 2 still waits.
    LaneBench b({"--units", "2", "--unit-fault", "1:2=nak", "--unit-fault", "2:1=nak"}, 4);
    QList<int> waited; // the lanes in the order they began waiting
    QList<int> wentOn; // the lane each Space went on
    b.openWindow([&](BatchWindow& w) {
        const Window win{w};
        win.chooseInputs(*b.fx, b);
        addPort(w, "COM 2");
        connect(&w.run(), &BatchRun::statusChanged, &w, [&](const BatchStatus& s) {
            if (s.step == BatchStep::Confirm)
                waited << s.slot;
        });
        win.click("StartRun");
        QVERIFY(until([&] { return waited.size() == 2; }, 30000));
        FormFixture::focus(win.table());
        for (int press = 0; press < 2; ++press) {
            QTest::keyClick(win.table(), Qt::Key_Space);
            for (int slot : {1, 2})
                if (w.run().status(slot).step != BatchStep::Confirm && !wentOn.contains(slot))
                    wentOn << slot;
        }
        win.click("StopRun");
        QVERIFY(until([&] { return !w.isRunning(); }, 30000));
    });
    QCOMPARE(waited, QList<int>({2, 1}));
    QCOMPARE(wentOn, waited);
}

// With KNET7_BATCH_SCREENSHOT=PATH: the window during a resumed run (row 1 was left half
// written by a run that was killed, unit 3 failed its write on row 3 and waits for "Go on")
// saved to PATH, the whole screen beside it (PATH-screen.png), and the window as unit 4
// is written (PATH-writing.png). Run it on the screen to be shown (xvfb-run, and
// QT_SCALE_FACTOR for a scaled desktop): the window fits itself to it.
void TestBatchWindow::screenshot() {
    const QString path = qEnvironmentVariable("KNET7_BATCH_SCREENSHOT");
    if (path.isEmpty())
        QSKIP("KNET7_BATCH_SCREENSHOT names no file");
    // KNET7_SCREENSHOT_LANGUAGE=it: the window in Italian.
    std::optional<ItalianTexts> texts;
    if (qEnvironmentVariable("KNET7_SCREENSHOT_LANGUAGE") == QLatin1String("it"))
        texts.emplace();
    QList<BenchUnit> units = GeneratedBenchUnits(8);
    units[1].fault = BenchUnit::Fault::Nak;
    // Files named as a technician would name them.
    QDir folder(QDir::temp().filePath("knet7-batch-screenshot/north-pumping-stations"));
    folder.removeRecursively();
    QVERIFY(folder.mkpath("."));
    BatchBench b(units, folder.path());
    b.runDir = folder.filePath("run-2026-05-04");
    eightRows(b);
    b.writeLog(1, kJournalWriting);
    b.fx.form->move(0, 0);
    bool failedSaved = false;
    bool writingSaved = false;
    b.openWindow([&](BatchWindow& w) {
        const Window win{w};
        win.chooseInputs(b);
        // Go on with the killed run; every unit is another than the one of row 1.
        b.fx.dialogs.answers = {Answer::Yes};
        connect(&w.run(), &BatchRun::statusChanged, &w, [&](const BatchStatus& s) {
            if (s.step != BatchStep::Confirm)
                return;
            QTimer::singleShot(300, &w, [&] {
                failedSaved = w.grab().save(path);
                QGuiApplication::primaryScreen()->grabWindow(0).save(path + "-screen.png");
                win.click("StartRun");
            });
        });
        connect(&w.run(), &BatchRun::unitProgress, &w, [&](int, int percent) {
            const BatchStatus& s = w.run().status();
            if (s.step == BatchStep::Writing && s.unit == 4 && percent > 0 && !writingSaved) {
                w.layout()->activate(); // the step line just changed
                writingSaved = w.grab().save(path + "-writing.png");
                w.run().stop();
            }
        });
        win.click("StartRun");
        QVERIFY(until([&] { return !w.isRunning(); }, 20000));
    });
    QVERIFY(failedSaved);
    QVERIFY(writingSaved);
}

// With KNET7_BATCH_LANES_SCREENSHOT=PATH: two lanes over knet7-sim's benches, lane 2's
// first unit refused its write and waits for its Go on (a label typed for its next unit)
// while lane 1 writes a unit, saved to PATH, the whole screen beside it (PATH-screen.png).
// Run it on the screen to be shown (xvfb-run), as screenshot().
void TestBatchWindow::screenshotLanes() {
    const QString path = qEnvironmentVariable("KNET7_BATCH_LANES_SCREENSHOT");
    if (path.isEmpty())
        QSKIP("KNET7_BATCH_LANES_SCREENSHOT names no file");
    // KNET7_SCREENSHOT_LANGUAGE=it: the window in Italian.
    std::optional<ItalianTexts> texts;
    if (qEnvironmentVariable("KNET7_SCREENSHOT_LANGUAGE") == QLatin1String("it"))
        texts.emplace();
    QDir folder(QDir::temp().filePath("knet7-batch-screenshot/north-pumping-stations"));
    folder.removeRecursively();
    QVERIFY(folder.mkpath("."));
    LaneBench b({"--units", "6", "--unit-fault", "2:1=nak"}, 8, folder.path());
    b.runDir = folder.filePath("run-2026-05-04");
    b.fx->form->move(0, 0);
    bool saved = false;
    b.openWindow([&](BatchWindow& w) {
        const Window win{w};
        win.chooseInputs(*b.fx, b);
        addPort(w, "COM 2");
        connect(&w.run(), &BatchRun::statusChanged, &w, [&](const BatchStatus& s) {
            if (s.slot == 2 && s.step == BatchStep::Confirm)
                win.label(2)->setText("SN-0422");
        });
        connect(&w.run(), &BatchRun::unitProgress, &w, [&](int slot, int percent) {
            if (saved || slot != 1 || percent < 50 ||
                w.run().status(1).step != BatchStep::Writing ||
                w.run().status(2).step != BatchStep::Confirm)
                return;
            w.layout()->activate(); // the step lines just changed
            saved = w.grab().save(path);
            QGuiApplication::primaryScreen()->grabWindow(0).save(path + "-screen.png");
            w.run().stop();
        });
        win.click("StartRun");
        QVERIFY(until([&] { return !w.isRunning(); }, 60000));
    });
    QVERIFY(saved);
}

QTEST_MAIN(TestBatchWindow)
#include "tst_batchwindow.moc"
