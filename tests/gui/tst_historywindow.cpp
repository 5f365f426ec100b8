// The history on the main window: the window's own operations on the simulated unit (read,
// write with its backup and verification, counter, link test, the comparison with the
// unit, a batch run's units) each leave one record through the recorder; View > "Unit
// history" finds records, shows a unit's timeline, opens a record's configuration in the
// form through the open that first offers to save, compares records and exports them;
// File > "Commissioning sheet..." and "Print commissioning sheet..."; Options >
// "History..." refuses a password and switches the recorder.

#include "historycontrols.h"
#include "servicebench.h"
#include "simulatedlink.h"

#include "files/rmnfile.h"
#include "files/safefile.h"
#include "history/historyrecorder.h"
#include "history/historystore.h"
#include "history/historywindow.h"
#include "jobs/batchrun.h"
#include "sim/unitbench.h"
#include "tools/batchwindow.h"
#include "tools/linktestpage.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>

using namespace knet7;

namespace {

// Shorthand for knet7::control on a given window; the tests use it on the dialogs handed to the
// dialog hook and on the history window.
template <class T> T* in(QWidget& window, const char* name) {
    return knet7::control<T>(window, name);
}

// A recorder into an SQLite file of a temporary folder, and what it holds.
struct History {
    // Members are built in declaration order: the folder must exist before location takes a path
    // in it, and the recorder is built from location, so these three fields must stay in this
    // order.
    QTemporaryDir dir;
    HistoryLocation location;
    HistoryRecorder recorder;
    History() : location(local(dir.filePath("history.sqlite"))), recorder(location) {}

    static HistoryLocation local(const QString& path) {
        HistoryLocation l;
        l.sqlitePath = path;
        return l;
    }
    // Flushing first puts any record the recorder still holds into the SQLite file, so a read
    // right after an operation sees it. The store returns records newest first, as the history
    // window's first row shows, and the reversal lets index 0 be the operation that ran first.
    QList<HistoryRecord> records() {
        recorder.flush();
        QString error;
        auto store = HistoryStore::openLocal(location.sqlitePath, error);
        if (!store)
            return {};
        HistoryQuery q;
        q.withImages = true;
        QList<HistoryRecord> found = store->find(q, error);
        std::reverse(found.begin(), found.end()); // oldest first
        return found;
    }
    // Each record becomes "action outcome", for example "read success", the form the tests compare
    // as one ordered list.
    QStringList actions() {
        QStringList list;
        for (const HistoryRecord& r : records())
            list << HistoryActionName(r.action) + QLatin1Char(' ') + r.outcome;
        return list;
    }
};

// The record's time is an hour back plus the given minutes: 0 gives 60 minutes ago and 30 gives 30
// minutes ago, so samples made with 0, 10, 20 and 30 are ordered oldest to newest and all lie in
// the past.
HistoryRecord sample(const QString& id, int minutes, HistoryAction action, int address,
                     const QString& label = {}) {
    HistoryRecord r;
    r.id = id;
    r.time = QDateTime::currentDateTimeUtc().addSecs(-3600 + 60 * minutes);
    r.station = "bench-1";
    r.user = "anna";
    r.program = "knet7ctl";
    r.port = "COM1";
    r.action = action;
    r.outcome = historyoutcome::Success;
    r.message = "Configuration successfully written";
    r.model = "Lumet";
    r.label = label;
    // The test data configuration gets its own address patched in by unpacking, setting OwnAddress
    // and repacking, so the image, ownAddress and systemCode all describe the same block.
    RmnRecord config = OpenRmnFile(QStringLiteral(KNET7_TEST_DATA_DIR "/modbus_master.rmn")).record;
    ConfigModel m;
    UnpackParamBlock(config.paramBlock, m);
    m.OwnAddress = quint8(address);
    PackParamBlock(m, config.paramBlock);
    r.image = MakeHistoryImage(config, false);
    r.ownAddress = address;
    r.systemCode = m.SystemCode;
    return r;
}

// Fatal rather than failing one check: without pdftotext no sheet test can read its PDF. The
// output is read after at most 20 seconds of waiting.
QString pdfText(const QString& pdf) {
    const QString program = QStandardPaths::findExecutable("pdftotext");
    if (program.isEmpty())
        qFatal("pdftotext is missing: Debian's poppler-utils (scripts/install-deps)");
    QProcess p;
    p.start(program, {"-layout", pdf, "-"});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// QtTest runs the private slots in declaration order; each one builds its own History, so no
// records pass from one test to the next.
class TestHistoryWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowOperationsLeaveRecords();
    void batchUnitsFromTheWindow();
    void diagnosticOfTheServicePanel();
    void findOpenCompareExport();
    void sheetOfTheForm();
    void historyOptions();
};

// The operations run in the same order as the expected action list, and each one must leave
// exactly one record for that comparison to hold.
void TestHistoryWindow::windowOperationsLeaveRecords() {
    History history;
    SimulatedLink link({}, &history.recorder);
    FormFixture& fx = link.fx;
    QVERIFY(link.turnOn());
    QVERIFY(link.read());
    // A write with its backup (at home without a folder used: the test's own home) and
    // read-back.
    const QByteArray home = qgetenv("HOME");
    // The backup goes to the home folder when no folder is set, so HOME points at the temporary
    // folder during the write and is restored straight after it.
    qputenv("HOME", history.dir.path().toLocal8Bit());
    fx.child<QAction>("verifyafterwrite")->trigger();
    fx.child<QAction>("backupbeforewrite")->trigger();
    QVERIFY(link.write());
    qputenv("HOME", home);
    // The form against the unit.
    fx.dialogs.onWindow = [&](QDialog& window) {
        in<QPushButton>(window, "CompareUnit")->click();
        SimulatedLink::runUntil(
            [&] { return in<QPushButton>(window, "CompareClose")->isEnabled(); });
        return int(QDialog::Rejected);
    };
    fx.child<QAction>("compare")->trigger();
    // The counter (the Modbus standard mode shows it).
    fx.child<QPushButton>("P1_ModStand")->click();
    // Yes answers the question box shown before the counter window; the hook then enters 77, sends
    // it, and waits for the window to close, which gives the summary "counter set to 77".
    fx.dialogs.answers.push_back(Answer::Yes);
    fx.dialogs.onWindow = [&](QDialog& window) {
        in<QLineEdit>(window, "Text1")->setText("77");
        QTest::mouseClick(in<QPushButton>(window, "Command1"), Qt::LeftButton);
        SimulatedLink::runUntil([&] { return !window.isVisible(); });
        return window.result();
    };
    fx.showPageOf(fx.child<QPushButton>("P2_ResCount"));
    fx.child<QPushButton>("P2_ResCount")->click();
    // A link test, stopped after two answers (the Radiomodem mode offers it).
    fx.child<QPushButton>("P1_Radiomodem")->click();
    auto* page = fx.child<LinkTestPage>("linkTestPage");
    // The shortened switch wait and period let two answers arrive well within the QTRY timeout.
    page->setSwitchWaitMs(20);
    page->setPeriodOverrideMs(40);
    fx.child<QTabWidget>("SSTab1")->setCurrentIndex(2);
    fx.box("LTTargetInput")->setText("12");
    fx.child<QPushButton>("LTStartTest")->click();
    // QTRY polls until two answers have been counted; the second click on the same button stops
    // the test, and waiting until the link is no longer busy lets the link test's record be
    // written before the records are read.
    QTRY_VERIFY(fx.child<QLabel>("LTRXCounter")->text().trimmed().toInt() >= 2);
    fx.child<QPushButton>("LTStartTest")->click(); // stop
    QTRY_VERIFY(!fx.form->linkBusy());

    const QList<HistoryRecord> records = history.records();
    QCOMPARE(history.actions(), QStringList({"read success", "write success", "verify success",
                                             "counter success", "linktest success"}));
    // Records from the window carry the configurator's own program name and the simulated port's
    // description, not values that a caller supplies.
    for (const HistoryRecord& r : records) {
        QCOMPARE(r.program, "knet7-configurator");
        QCOMPARE(r.port, "COM1 (simulated radio modem)");
        QCOMPARE(r.model, "Lumet");
    }
    const HistoryRecord& read = records[0];
    QCOMPARE(read.message, "Configuration successfully read");
    // The read's image hash is the hash of what the form holds after the read; 1 is the same
    // leading field that SaveRmnFile gets for a record elsewhere in these tests.
    QCOMPARE(read.image->sha256,
             ConfigurationSha256({1, fx.config.paramBlock, fx.config.routingTable}));
    const HistoryRecord& write = records[1];
    QVERIFY2(write.message.contains("verified"), qPrintable(write.message));
    QVERIFY(write.previous && write.image);
    QCOMPARE(records[2].message, "The form and the unit on COM 1 hold the same configuration.");
    QCOMPARE(records[3].summary, "counter set to 77");
    QVERIFY2(records[4].summary.startsWith("to 12; sent "), qPrintable(records[4].summary));
}

void TestHistoryWindow::batchUnitsFromTheWindow() {
    History history;
    // Two generated units with the second set to answer Nak, so the run leaves one success and one
    // failure; a dribble interval of 0 and short durations keep the run quick.
    QList<BenchUnit> units = GeneratedBenchUnits(2);
    units[1].fault = BenchUnit::Fault::Nak;
    UnitBench bench(units, {300, 30, 0});
    for (int i = 0; i < bench.unitCount(); ++i)
        bench.unit(i).setDribbleIntervalMs(0);
    LinkSession::Durations d;
    d.modeEntryFirstTickMs = 1;
    d.modeEntryTickMs = 3;
    d.readTimeoutMs = 300;
    d.writeTimeoutMs = 300;
    FormFixture fx(PortMap::Build({}, {}, &bench), d, &history.recorder);
    const QString templ = history.dir.filePath("template.rmn");
    QVERIFY(SaveRmnFile(templ, {1, DefaultModemParamBlock(), GeneratedRoutingTable(2)}).ok);
    const QString list = history.dir.filePath("units.csv");
    // Rows count from the first data line: PS-7 is row 1 with address 21, which the first record's
    // row and image address must match.
    QVERIFY(SaveWholeFile(list, "Label,OwnAddress\nPS-7,21\nPS-8,22\n").ok);
    const QString runDir = history.dir.filePath("run");
    // The file dialog's answers are used in order by the three choose buttons. After StartRun, the
    // failed unit stops the run and enables StartRun again as "Go on"; a second click finishes the
    // run before the window closes.
    fx.dialogs.onWindow = [&](QDialog& window) {
        auto& w = dynamic_cast<BatchWindow&>(window);
        fx.dialogs.fileNames = {templ, list, runDir};
        for (const char* name : {"ChooseTemplate", "ChooseUnitList", "ChooseRunFolder"})
            QTest::mouseClick(in<QPushButton>(w, name), Qt::LeftButton);
        QTest::mouseClick(in<QPushButton>(w, "StartRun"), Qt::LeftButton);
        // The failed unit waits for "Go on".
        SimulatedLink::runUntil([&] { return in<QPushButton>(w, "StartRun")->isEnabled(); }, 10000);
        QTest::mouseClick(in<QPushButton>(w, "StartRun"), Qt::LeftButton);
        SimulatedLink::runUntil([&] { return !w.isRunning(); }, 10000);
        w.reject();
        return w.result();
    };
    fx.form->findChild<QAction*>("batchrun")->trigger();
    const QList<HistoryRecord> records = history.records();
    QCOMPARE(history.actions(), QStringList({"batch success", "batch failed"}));
    QCOMPARE(records[0].label, "PS-7");
    QCOMPARE(records[0].row, 1);
    QCOMPARE(records[0].run, runDir);
    QCOMPARE(records[0].image->ownAddress, 21);
    QVERIFY(records[0].previous);
    QCOMPARE(records[1].label, "PS-8");
}

// The service panel's diagnostic on a unit on its test board (a pseudo-terminal on COM 2),
// one function answering a bad value: one record, failed, naming it.
void TestHistoryWindow::diagnosticOfTheServicePanel() {
    History history;
    PtyBench bench({QStringLiteral("2=bad")});
    QVERIFY(bench.ready);
    FormFixture fx(bench.map, SimulatedLink::durations(), &history.recorder);
    // The form is pointed at the bench's port number so that turning on and reading reach the
    // pseudo-terminal.
    fx.config.comPortNumber = kBenchCom;
    QTest::mouseClick(fx.child<QPushButton>("TurnOnOff"), Qt::LeftButton);
    QVERIFY(SimulatedLink::runUntil([&] { return !fx.form->linkBusy(); }));
    QTest::mouseClick(fx.child<QPushButton>("ReadData"), Qt::LeftButton);
    QVERIFY(SimulatedLink::runUntil([&] { return !fx.form->linkBusy(); }));
    bool ended = false;
    fx.dialogs.onWindow = [&](QDialog& window) {
        auto& panel = dynamic_cast<Form6&>(window);
        panel.session().setDurations(shortServiceDurations());
        // Near the left edge: an option button takes clicks only on its circle and caption.
        const auto click = [&](const char* name) {
            auto* b = in<QAbstractButton>(panel, name);
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
        };
        click("OpenComm");
        click("StartAutoDiag");
        // Nobody at the bench: after the bad value, Enter goes on, to the end.
        ended = waitFor([&] {
            if (panel.session().run() == ServiceSession::Run::Stopped)
                panel.session().enterKey();
            return panel.session().run() == ServiceSession::Run::Ended;
        });
        panel.reject();
        return int(QDialog::Rejected);
    };
    // The panel opens inside this click; the hook above runs the whole diagnostic before the click
    // returns.
    fx.child<QPushButton>("LabOption")->click();
    QVERIFY(ended);
    const QList<HistoryRecord> records = history.records();
    QCOMPARE(history.actions(), QStringList({"read success", "diag failed"}));
    QVERIFY2(records[1].summary.contains(" 1 errors: 2."), qPrintable(records[1].summary));
    QVERIFY(!records[1].message.isEmpty());
}

void TestHistoryWindow::findOpenCompareExport() {
    History history;
    {
        QString error;
        // These three records go straight into the store, not through the recorder, before the
        // history window opens; the store goes out of scope before the window reads.
        auto store = HistoryStore::openLocal(history.location.sqlitePath, error);
        QVERIFY2(store, qPrintable(error));
        QVERIFY(store->add(sample("aaaaaaaa-1", 0, HistoryAction::Read, 7, "PS-7"), error));
        HistoryRecord changed = sample("bbbbbbbb-2", 10, HistoryAction::Write, 7, "PS-7");
        ConfigModel m;
        UnpackParamBlock(changed.image->record->paramBlock, m);
        m.BaudIndex = 6;
        PackParamBlock(m, changed.image->record->paramBlock);
        // The image is rebuilt from the edited block so that its derived fields, such as the hash,
        // follow the baud change that the comparison below must show.
        changed.image = MakeHistoryImage(*changed.image->record, false);
        QVERIFY(store->add(changed, error));
        QVERIFY(store->add(sample("cccccccc-3", 20, HistoryAction::Read, 9, "PS-9"), error));
    }
    SimulatedLink link({}, &history.recorder);
    FormFixture& fx = link.fx;
    fx.child<QAction>("unithistory")->trigger();
    auto* w = fx.form->findChild<HistoryWindow*>();
    QVERIFY(w && w->isVisible());
    // With no filter, the window lists every stored record.
    QCOMPARE(w->records().size(), 3);

    // By address: the two records of unit 7, newest first; its timeline and details.
    in<QLineEdit>(*w, "historyAddress")->setText("7");
    QTest::mouseClick(in<QPushButton>(*w, "historySearch"), Qt::LeftButton);
    QCOMPARE(w->records().size(), 2);
    QCOMPARE(w->records()[0].id, "bbbbbbbb-2");
    auto* list = in<QTableWidget>(*w, "historyRecords");
    // Row 1 is the older of the two records for unit 7, because the list is newest first.
    list->selectRow(1);
    QCOMPARE(w->currentRecord()->id, "aaaaaaaa-1");
    QCOMPARE(w->timeline().size(), 2);
    QVERIFY(in<QTextBrowser>(*w, "historyDetails")->toPlainText().contains("Label: PS-7"));
    // 300 is outside 0 to 255 and is refused in the status line; searching for 7 again brings back
    // the two rows that the next steps select.
    in<QLineEdit>(*w, "historyAddress")->setText("300");
    QTest::mouseClick(in<QPushButton>(*w, "historySearch"), Qt::LeftButton);
    QVERIFY(in<QLabel>(*w, "historyStatus")->text().contains("is not a number from 0 to 255"));
    in<QLineEdit>(*w, "historyAddress")->setText("7");
    QTest::mouseClick(in<QPushButton>(*w, "historySearch"), Qt::LeftButton);

    // Two records compared: from the older to the newer.
    list->selectRow(0);
    // Adding row 1 with Select keeps row 0 selected, so two records are chosen and they are
    // compared with each other instead of with the form.
    list->selectionModel()->select(list->model()->index(1, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::mouseClick(in<QPushButton>(*w, "historyCompare"), Qt::LeftButton);
    const QString compared = in<QTextBrowser>(*w, "historyDetails")->toPlainText();
    QVERIFY2(compared.contains("Baud Rate: 9600 baud -> 38400 baud"), qPrintable(compared));

    // One record with the form: the comparison window.
    list->selectRow(1);
    QString verdict;
    fx.dialogs.onWindow = [&](QDialog& window) {
        verdict = in<QLabel>(window, "CompareVerdict")->text();
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(in<QPushButton>(*w, "historyCompare"), Qt::LeftButton);
    QVERIFY2(verdict.contains("record aaaaaaaa"), qPrintable(verdict));

    // Opened in the form: the open's question comes first when the form has changes.
    FormFixture::typeAndLeave(fx.box("P2_ItsAddr"), "42", fx.box("P2_TargetAddr"));
    fx.dialogs.answers.push_back(Answer::No); // do not save the form's changes
    QTest::mouseClick(in<QPushButton>(*w, "historyOpen"), Qt::LeftButton);
    QVERIFY(!fx.dialogs.boxes.empty());
    QCOMPARE(fx.box("P2_ItsAddr")->text(), "7");
    {
        QString error;
        auto store = HistoryStore::openLocal(history.location.sqlitePath, error);
        const std::optional<HistoryRecord> opened = store->findId("aaaaaaaa-1", error);
        QCOMPARE(fx.config.paramBlock, opened->image->record->paramBlock); // its key masked
    }
    QVERIFY(fx.config.dataFileName.isEmpty()); // Save asks for a name

    // The records found, as CSV.
    const QString csv = history.dir.filePath("export.csv");
    fx.dialogs.fileNames = {csv};
    QTest::mouseClick(in<QPushButton>(*w, "historyExport"), Qt::LeftButton);
    QFile exported(csv);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    const QByteArray text = exported.readAll();
    QCOMPARE(text.count('\n'), 3);
    QVERIFY(text.contains("bbbbbbbb-2") && !text.contains("cccccccc-3"));

    // A new record shows up.
    history.recorder.record(sample("dddddddd-4", 30, HistoryAction::Counter, 7));
    QTRY_COMPARE(w->records().size(), 3);
    w->close();
}

void TestHistoryWindow::sheetOfTheForm() {
    History history;
    SimulatedLink link({}, &history.recorder);
    FormFixture& fx = link.fx;
    QVERIFY(link.turnOn());
    QVERIFY(link.read());
    fx.child<QAction>("verifyafterwrite")->trigger();
    QVERIFY(link.write());
    // The form holds what was written and verified: its sheet says so.
    const QString pdf = history.dir.filePath("sheet.pdf");
    // The save dialog's answer is the PDF path; the sheet's text must state the verified write
    // that was just made.
    fx.dialogs.fileNames = {pdf};
    fx.child<QAction>("commissioningsheet")->trigger();
    QVERIFY(QFile::exists(pdf));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains("Verified: written, read back and compared"), qPrintable(text));
    QVERIFY(text.contains("COM1 (simulated radio modem)"));
    QVERIFY(text.contains("Own Address") && text.contains("MHz"));
    // Printed: the print dialog's printer, here a PDF file.
    const QString printed = history.dir.filePath("printed.pdf");
    // The print dialog is accepted with its printer writing a PDF file, so the printed sheet can
    // be read back as text.
    fx.dialogs.onWindow = [&](QDialog& window) {
        auto& dialog = dynamic_cast<QPrintDialog&>(window);
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(printed);
        return int(QDialog::Accepted);
    };
    fx.child<QAction>("printsheet")->trigger();
    QVERIFY(pdfText(printed).contains("commissioning sheet"));
}

void TestHistoryWindow::historyOptions() {
    // The variable is cleared so the test starts without it, with settings as the only source for
    // the recorder's location.
    qunsetenv(kHistoryEnvironment);
    History history;
    QSettings settings(history.dir.filePath("settings.ini"), QSettings::IniFormat);
    FormFixture fx({}, {}, &history.recorder, &settings);
    QString problem;
    bool stayed = false;
    bool emptied = false;
    // The first OK carries a password in the address and must be refused: the dialog stays open,
    // the box is emptied, and the problem text points elsewhere for the password without repeating
    // it. The second OK, with keys kept and history off, is accepted; the hook returns Rejected if
    // the first OK had closed the window.
    fx.dialogs.onWindow = [&](QDialog& window) {
        in<QLineEdit>(window, "historyStore")->setText("postgresql://line:Secret7@db/history");
        in<QDialogButtonBox>(window, "historyButtons")->button(QDialogButtonBox::Ok)->click();
        problem = in<QLabel>(window, "historyProblem")->text();
        stayed = window.isVisible();
        emptied = in<QLineEdit>(window, "historyStore")->text().isEmpty();
        in<QCheckBox>(window, "historyKeepKeys")->setChecked(true);
        in<QCheckBox>(window, "historyOff")->setChecked(true);
        in<QDialogButtonBox>(window, "historyButtons")->button(QDialogButtonBox::Ok)->click();
        return stayed ? window.result() : int(QDialog::Rejected);
    };
    fx.child<QAction>("historysettings")->trigger();
    QVERIFY(stayed && emptied); // refused, the password gone from the box
    QVERIFY2(problem.contains("~/.pgpass or PGPASSWORD"), qPrintable(problem));
    QVERIFY(!problem.contains("Secret7"));
    // The choice is stored in the settings file, the recorder is switched off at once, and
    // startLocation reads the stored "off" back as the Off kind.
    QCOMPARE(settings.value("history/store").toString(), "off");
    QCOMPARE(settings.value("history/keepKeys").toBool(), true);
    QVERIFY(!history.recorder.isOn());
    QVERIFY(history.recorder.keepsKeys());
    QCOMPARE(int(HistoryControls::startLocation(&settings).kind), int(HistoryLocation::Kind::Off));
}

QTEST_MAIN(TestHistoryWindow)
#include "tst_historywindow.moc"
