// knet7ctl diag and lbt against knet7-sim and its test board on a pseudo-terminal.

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kCtl = QStringLiteral(KNET7_BINARY_DIR "/cli/knet7ctl");
const QString kSim = QStringLiteral(KNET7_BINARY_DIR "/sim/knet7-sim");

// exitCode stays -1 unless knet7ctl ends normally within 60 s; out and err hold its standard
// output and standard error, decoded as UTF-8.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// knet7ctl runs one after another against one knet7-sim started with `simArgs`, stopped
// afterwards; each run gets --port.
QList<Run> onBench(const QStringList& simArgs, const QList<QStringList>& runs) {
    QProcess sim;
    sim.start(kSim, simArgs);
    QList<Run> done;
    // If the simulator does not start, or prints no line within 5 s, one default Run per requested
    // run comes back, so callers still get runs.size() entries and their checks fail on exit code
    // -1.
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000))
        return QList<Run>(runs.size());
    // The simulator's first output line is taken as its pseudo-terminal device; trimming drops the
    // line end.
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    for (const QStringList& args : runs) {
        Run run;
        QProcess ctl;
        // The caller's arguments are copied and the bench's --port is appended after them.
        QStringList line = QStringList(args) << QStringLiteral("--port") << device;
        // The board answers at once: the diagnostic need not wait its full 6 s for it.
        if (args.value(0) == QLatin1String("diag"))
            line << QStringLiteral("--test-config-wait-ms") << QStringLiteral("600");
        ctl.start(kCtl, line);
        // A timeout or crash leaves exitCode at -1; the output is still read either way.
        if (ctl.waitForFinished(60000) && ctl.exitStatus() == QProcess::NormalExit)
            run.exitCode = ctl.exitCode();
        run.out = QString::fromUtf8(ctl.readAllStandardOutput());
        run.err = QString::fromUtf8(ctl.readAllStandardError());
        done << run;
    }
    // The simulator is stopped only after every run, so successive runs see one bench and whatever
    // state earlier runs left in it.
    sim.terminate();
    sim.waitForFinished(5000);
    return done;
}

Run onBench(const QStringList& simArgs, const QStringList& args) {
    // onBench returns one entry per run in every case, so first() always has an entry here.
    return onBench(simArgs, QList<QStringList>{args}).first();
}

QStringList faults(const QStringList& list) {
    // Each fault gets its own --board-fault flag, e.g. {"2=bad", "5=silent"} becomes four
    // arguments.
    QStringList args;
    for (const QString& f : list)
        args << QStringLiteral("--board-fault") << f;
    return args;
}

} // namespace

class TestBenchCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void diagAllGood() {
        QTemporaryDir dir;
        // The report path contains a space.
        const QString report = dir.filePath(QStringLiteral("unit 17.txt"));
        // Empty simulator arguments give a board with no faults.
        const Run r = onBench({}, {"diag", "--json", "--report", report});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        const QJsonObject root = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(root.value("ok"), QJsonValue(true));
        QCOMPARE(root.value("errors"), QJsonValue(0));
        QCOMPARE(root.value("end"), QJsonValue("OK, the test is ended without errors"));
        const QJsonArray functions = root.value("functions").toArray();
        QCOMPARE(functions.size(), 21); // every measured step of functions 1..12
        // Entry 1 is the second measured step, function 2, the battery voltage.
        const QJsonObject vbatt = functions.at(1).toObject();
        QCOMPARE(vbatt.value("function"), QJsonValue(2));
        QCOMPARE(vbatt.value("valueText"), QJsonValue("3.701 V"));
        QCOMPARE(vbatt.value("window"), QJsonValue("3.626..3.774 V"));
        QCOMPARE(vbatt.value("good"), QJsonValue(true));
        QCOMPARE(functions.last().toObject().value("name"), QJsonValue("Eeprom r/w test"));

        QFile saved(report);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(saved.readAll());
        QVERIFY(text.startsWith("Diagnostic of the unit on /dev/"));
        // The saved text report carries the same step 2.0 as a column line: value, window and
        // verdict.
        QVERIFY(text.contains(QRegularExpression("\n 2\\.0  VBatt 3,7 V +3\\.701 V +window "
                                                 "3\\.626\\.\\.3\\.774 V +good\n")));
        QVERIFY(text.endsWith("\nOK, the test is ended without errors\n"));
    }

    // The board leaves the diagnostic with its end: the unit on it is read right after.
    void readAfterDiag() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("unit.rmn"));
        // Both runs go to the same simulator: read follows the diagnostic on the same bench.
        const QList<Run> runs = onBench({}, {{"diag"}, {"read", "-o", file}});
        QCOMPARE(runs.at(0).exitCode, 0);
        QCOMPARE(runs.at(1).err, QString());
        QCOMPARE(runs.at(1).exitCode, 0);
        QVERIFY(QFileInfo(file).size() > 0);
    }

    // Nobody at the bench presses Enter: after a stop the next function follows, and the
    // end counts every error.
    void diagWithErrors() {
        // Function 2 measures out of range and function 5 gives no answer.
        const Run r = onBench(faults({"2=bad", "5=silent"}), {"diag"});
        QCOMPARE(r.exitCode, 3); // the run ended, with failed functions
        const QStringList lines = r.out.split('\n');
        QCOMPARE(lines.size(), 22); // 21 steps, one of them without a value, and ""
        QVERIFY(QRegularExpression(
                    "^ 2\\.0  VBatt 3,7 V +3\\.423 V +window 3\\.626\\.\\.3\\.774 V +BAD  "
                    "Value out of range\\. Check the board !$")
                    .match(lines.at(1))
                    .hasMatch());
        QVERIFY(QRegularExpression("^ 5\\.0  \\+ 18 Volt +BAD  Test command without response: "
                                   "check the serial connection$")
                    .match(lines.at(4))
                    .hasMatch());
        QVERIFY(lines.at(5).startsWith(" 6.0  In1"));
        // The count is printed with a leading space, hence two spaces before "2".
        QCOMPARE(r.err, QStringLiteral("knet7ctl: The test is ended with  2 errors\n"));
    }

    // No test board answers: the run is said not to have ended, and an older report of
    // the unit is not replaced by an empty one.
    void diagWithoutBoard() {
        QTemporaryDir dir;
        const QString report = dir.filePath(QStringLiteral("unit.txt"));
        {
            QFile older(report);
            QVERIFY(older.open(QIODevice::WriteOnly));
            older.write("older report\n");
        }
        // The simulator never answers, so no function is tested.
        const Run r = onBench({"--misbehave", "silent"}, {"diag", "--report", report});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QString());
        QCOMPARE(r.err, "knet7ctl: The run did not end: No answer from the Test Board. Check the "
                        "connection\nknet7ctl: no function was tested: the report is not written "
                        "to " +
                            report + "\n");
        QFile older(report);
        QVERIFY(older.open(QIODevice::ReadOnly));
        // The older report is left byte for byte as it was.
        QCOMPARE(older.readAll(), QByteArray("older report\n"));
    }

    // A report that can never be written is refused before anything goes on the line.
    void diagReportRefusedFirst() {
        QTemporaryDir dir;
        // The directory "missing" is never created, so the report path cannot be opened.
        const QString report = dir.filePath(QStringLiteral("missing/unit.txt"));
        const Run r = onBench({}, {"diag", "--report", report});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QString());
        // Empty stdout shows nothing ran before the refusal.
        QCOMPARE(r.err, "knet7ctl: " + report + ": No such file or directory\n");
    }

    void lbt_data() {
        QTest::addColumn<QStringList>("fault");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // The corrected RSSI is the reading minus the offset: -10 - 94 = -104, and with the bad
        // offset -10 - 99 = -109; the window 90.24..97.76 equals 94 ± 4%.
        QTest::newRow("in range") << QStringList() << 0
                                  << "RSSI before correction (dbm): -10\n"
                                     "RSSI offset (dbm): 94  window 90.24..97.76  good\n"
                                     "RSSI corrected (saved for LBT use): -104\n"
                                     "Succesfully completed\n"
                                  << "";
        QTest::newRow("offset out of range")
            << QStringList{"lbt=bad"} << 1
            << "RSSI before correction (dbm): -10\n"
               "RSSI offset (dbm): 99  window 90.24..97.76  BAD\n"
               "RSSI corrected (saved for LBT use): -109\n"
            << "knet7ctl: RSSI offset out of range: check pcb solder\n";
        QTest::newRow("no answer")
            << QStringList{"lbt=silent"} << 1 << ""
            << "knet7ctl: No answer from MODEM unit. Check the connections\n";
        QTest::newRow("wrong length")
            << QStringList{"lbt=length"} << 1 << ""
            << "knet7ctl: Incorrect answer. Check the connection and try again\n";
    }
    void lbt() {
        QFETCH(QStringList, fault);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Run r = onBench(faults(fault), {"lbt"});
        // Output and error text are checked before the exit code, so a failure shows what the
        // command said.
        QCOMPARE(r.out, out);
        QCOMPARE(r.err, err);
        QCOMPARE(r.exitCode, exitCode);
    }

    void usage_data() {
        QTest::addColumn<QStringList>("args");
        // Each row starts knet7ctl with no simulator: a missing --port, or an extra argument after
        // a complete command, is a usage error.
        QTest::newRow("diag without port") << QStringList{"diag"};
        QTest::newRow("lbt without port") << QStringList{"lbt"};
        QTest::newRow("diag with an argument") << QStringList{"diag", "--port", "COM1", "x"};
    }
    void usage() {
        QFETCH(QStringList, args);
        QProcess ctl;
        ctl.start(kCtl, args);
        QVERIFY(ctl.waitForFinished(10000));
        // Usage errors exit with 2 and print nothing on standard output.
        QCOMPARE(ctl.exitCode(), 2);
        QCOMPARE(ctl.readAllStandardOutput(), QByteArray());
    }
};

// The tests run under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestBenchCommands)
#include "tst_benchcommands.moc"
