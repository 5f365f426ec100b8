// knet7ctl sheet and batch --sheets: the commissioning sheet as a PDF, read back with
// poppler's pdftotext and pdfinfo (Debian's poppler-utils): the captions, the channels in
// MHz, the verification of a record, a routing table over several pages, one sheet per
// verified unit of a run, and never the key.

#include "files/rmnfile.h"
#include "files/safefile.h"
#include "history/historyrecord.h"
#include "programs.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace knet7;

namespace {

// The Modbus master template from the test data; sheetOfAFile expects its values (Modbus Standard,
// Master, 25 kHz, 9600 baud, RS-485, three routing entries) on the sheet.
const QString kTemplate = QStringLiteral(KNET7_TEST_DATA_DIR "/modbus_master.rmn");

// What poppler reads of a PDF: its text, page by page in layout, or its facts.
QString popplerRun(const QString& program, const QStringList& args) {
    // A missing poppler program stops the whole test run with qFatal instead of skipping, so a
    // machine without poppler-utils cannot pass the suite by accident.
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        qFatal("%s is missing: Debian's poppler-utils (scripts/install-deps)", qPrintable(program));
    // Only stdout is kept, and the exit code is not checked: a failed read gives less text, and
    // the callers' checks fail on that.
    return runProgram(path, args).out;
}
QString pdfText(const QString& pdf) {
    return popplerRun("pdftotext", {"-layout", pdf, "-"});
}
int pdfPages(const QString& pdf) {
    const QRegularExpressionMatch m =
        QRegularExpression("Pages:\\s+(\\d+)").match(popplerRun("pdfinfo", {pdf}));
    // 0 when pdfinfo prints no "Pages:" line, for example when the PDF was never written, so a
    // page-count check fails instead of crashing.
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// knet7ctl with a home of its own (the history in it).
Run ctlIn(const QTemporaryDir& home, const QStringList& args) {
    // runProgram applies testEnvironment first and this callback afterwards, so the environment
    // set here replaces it entirely. Dropping KNET7_HISTORY undoes the "off" that testEnvironment
    // inserts, which turns the history on inside the temporary home.
    return runProgram(kCtl, args, 60000, [&](QProcess& p) {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.remove("KNET7_HISTORY");
        e.insert("HOME", home.path());
        e.insert("XDG_DATA_HOME", home.path() + "/data");
        p.setProcessEnvironment(e);
    });
}

} // namespace

class TestSheetCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sheetOfAFile();
    void longRoutingTable();
    void sheetOfARecord();
    void sheetsOfABatchRun();
    void refused_data();
    void refused();
};

void TestSheetCommand::sheetOfAFile() {
    QTemporaryDir dir;
    // The space in the name checks that knet7ctl takes an output path with a space in it.
    const QString pdf = dir.filePath("unit 7.pdf");
    const Run run =
        runProgram(kCtl, {"sheet", kTemplate, "-o", pdf, "--label", "PS-7", "--model", "sorvik"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // A sheet is made without a display and without any message, so stderr stays empty.
    QCOMPARE(run.err, QString()); // no display needed, nothing said
    QCOMPARE(pdfPages(pdf), 1);
    const QString text = pdfText(pdf);
    for (const char* expected : {"K-NET-7 radio modem: commissioning sheet",
                                 "Label",
                                 "PS-7",
                                 "Model",
                                 "Sorvik",
                                 "Operating mode",
                                 "Modbus Standard",
                                 "Role",
                                 "Master",
                                 "Channel spacing",
                                 "25 kHz",
                                 "RX 869.50000 MHz",
                                 "TX 869.50000 MHz",
                                 "RX 869.52500 MHz",
                                 "Ext node boot Time",
                                 "Baud Rate",
                                 "9600 baud",
                                 "Interface",
                                 "RS-485",
                                 "LBT (listen before talk)",
                                 "AES Key",
                                 "Verification",
                                 "Not verified on a unit",
                                 "Routing table: 3 entries",
                                 "page 1 of 1"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    // The configuration's SHA-256 is computed here from the same template, so the sheet must show
    // the hash of exactly this record.
    QVERIFY(text.contains(ConfigurationSha256(OpenRmnFile(kTemplate).record)));
    // Captions of other modes are not on it.
    QVERIFY(!text.contains("Sensor Stab.Time"));
}

void TestSheetCommand::longRoutingTable() {
    QTemporaryDir dir;
    RmnRecord r = OpenRmnFile(kTemplate).record;
    const QByteArray key("Pump station 7!!");
    // The 16 bytes of `key` go into paramBlock from index 36 on; the last check in this test
    // expects none of them to appear in the PDF text.
    for (int i = 0; i < 16; ++i)
        r.paramBlock[size_t(36 + i)] = quint8(key[i]);
    // Every route is filled, with node address and target i + 1, to make the table long enough to
    // span several pages.
    for (int i = 0; i < kRouteCount; ++i) {
        r.routingTable.setField(i, NodeAddressField, quint8(i + 1));
        r.routingTable.setField(i, SystemCodeField, 1);
        r.routingTable.setField(i, TargetField, quint8(i + 1));
    }
    const QString file = dir.filePath("master.rmn");
    QVERIFY(SaveRmnFile(file, r).ok);
    const QString pdf = dir.filePath("master.pdf");
    QCOMPARE(runProgram(kCtl, {"sheet", file, "-o", pdf}).exitCode, 0);
    const int pages = pdfPages(pdf);
    // A full table does not fit on fewer than four pages; the failure message reports the count
    // that was found.
    QVERIFY2(pages >= 4, qPrintable(QString::number(pages)));
    // -f and -l both set to the last page make pdftotext read only that page.
    const QString last = popplerRun("pdftotext", {"-layout", "-f", QString::number(pages), "-l",
                                                  QString::number(pages), pdf, "-"});
    QVERIFY2(last.contains(QStringLiteral("page %1 of %1").arg(pages)), qPrintable(last));
    // The last entry, i + 1 = 255, as a row: 255, then system code 1, then eight zero columns,
    // then target 255.
    QVERIFY(last.contains(QRegularExpression("\\b255\\s+1\\s+(0\\s+){8}255\\b")));
    // Each continuation page repeats the table header.
    QVERIFY(last.contains("System Code")); // the table's header again
    const QString text = pdfText(pdf);
    QVERIFY(!text.contains("Pump"));
}

void TestSheetCommand::sheetOfARecord() {
    QTemporaryDir home;
    Simulator sim({});
    QVERIFY(!sim.path().isEmpty());
    const QString file = home.filePath("unit.rmn");
    QVERIFY(QFile::copy(kTemplate, file));
    // A verified write with the history on leaves one record in the temporary home's history.
    QCOMPARE(ctlIn(home, {"write", "--verify", "--port", sim.path(), file}).exitCode, 0);
    const Run listed = ctlIn(home, {"history", "--json"});
    // The history holds only the record written above, so the first element of the array is that
    // record.
    const QJsonObject record = QJsonDocument::fromJson(listed.out.toUtf8()).array()[0].toObject();
    const QString pdf = home.filePath("sheet.pdf");
    const Run run =
        ctlIn(home, {"sheet", "--record", record["id"].toString().left(8), "-o", pdf, "--text"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QString text = pdfText(pdf);
    for (const QString& expected :
         {QStringLiteral("Verified: written, read back and compared"), record["station"].toString(),
          record["user"].toString(), sim.path(), "history record " + record["id"].toString(),
          record["sha256"].toString(), QStringLiteral("set (not stored)")})
        QVERIFY2(text.contains(expected), qPrintable(expected));
    // --text prints the same sheet.
    QVERIFY(run.out.contains("Verification: Verified: written, read back and compared"));
}

void TestSheetCommand::sheetsOfABatchRun() {
    QTemporaryDir home;
    const QString list = home.filePath("units.csv");
    QVERIFY(SaveWholeFile(list, "Label,OwnAddress\nPS-7,21\nPS-8,22\n").ok);
    const QString runDir = home.filePath("run");
    Simulator sim(
        {"--units", "2", "--unit-fault", "2=nak", "--connect-ms", "800", "--quiet-ms", "100"});
    QVERIFY(!sim.path().isEmpty());
    const Run run = ctlIn(home, {"batch", kTemplate, "--units", list, "--dir", runDir,
                                 "--no-prompt", "--sheets", "--port", sim.path(),
                                 "--test-entry-ticks", "5,10", "--test-timeouts", "1000,500"});
    // Exit code 3 is the code this run is expected to end with when one unit of the batch fails.
    QVERIFY2(run.exitCode == 3, qPrintable(run.out + run.err));
    const QString sheet = runDir + "/unit-1-PS-7-address-21-sheet.pdf";
    QVERIFY2(run.out.contains("Sheet saved to " + sheet), qPrintable(run.out));
    // Only the verified unit gets a sheet; the failed unit 2 gets none.
    QCOMPARE(QDir(runDir).entryList({"*.pdf"}), QStringList({"unit-1-PS-7-address-21-sheet.pdf"}));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(sheet).constData(), &st), 0);
    // The sheet is readable by its owner only (0600).
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    const QString text = pdfText(sheet);
    QVERIFY(text.contains("Verified: written, read back and compared"));
    QVERIFY(text.contains(QRegularExpression("Own Address\\s+21")));
    QVERIFY(text.contains("batch run " + runDir + ", row 1, unit 1"));
    // In a batch run the sheet shows the key section without the "not stored" note that a sheet
    // made from a history record has.
    QVERIFY(text.contains("AES Key") && !text.contains("not stored"));
}

void TestSheetCommand::refused_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");
    // Usage errors end with 2 and failures while running end with 1.
    QTest::newRow("no -o") << QStringList{"sheet", kTemplate} << 2 << "-o OUT.pdf is required";
    QTest::newRow("a folder as the PDF")
        << QStringList{"sheet", kTemplate, "-o", "/tmp"} << 1 << "Is a directory";
    QTest::newRow("no such file") << QStringList{"sheet", "/nonexistent.rmn", "-o", "x.pdf"} << 1
                                  << "/nonexistent.rmn";
    QTest::newRow("no such record")
        << QStringList{"sheet", "--record", "00000000", "-o", "x.pdf", "--history", "off"} << 1
        << "no history at off";
    QTest::newRow("a model that is none")
        << QStringList{"sheet", kTemplate, "-o", "x.pdf", "--model", "other"} << 2
        << "lumet or sorvik";
}

void TestSheetCommand::refused() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    QTemporaryDir dir;
    // The working directory is the temporary folder, so a relative x.pdf would land there for the
    // check below.
    const Run run =
        runProgram(kCtl, args, 20000, [&](QProcess& p) { p.setWorkingDirectory(dir.path()); });
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(error), qPrintable(run.err));
    // A refused command leaves no PDF behind, not even a partial one.
    QVERIFY(!QFile::exists(dir.filePath("x.pdf")));
}

QTEST_GUILESS_MAIN(TestSheetCommand)
#include "tst_sheetcommand.moc"
