// Every operation of knet7ctl on a unit leaves one record in the history, with the
// outcome the operation had, against knet7-sim on a pseudo-terminal; knet7ctl history
// lists and filters them, and gives back a record's configuration as the unit held it.
// Each test runs the programs with a home folder of its own, so the default store is a
// file there (the user's own history is never touched).

#include "files/rmnfile.h"
#include "files/safefile.h"
#include "history/historystore.h"
#include "programs.h"
#include "unusablepaths.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace knet7;

namespace {

const QString kTemplate = QStringLiteral(KNET7_TEST_DATA_DIR "/modbus_master.rmn");

// A home folder of its own for the programs a test runs: the history is the default
// file in it unless a test names another store.
class Home {
public:
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    QString store() const { return dir_.path() + "/data/knet7-configurator/history.sqlite"; }

    Run ctl(const QStringList& args, const QMap<QString, QString>& env = {},
            int waitMs = 60000) const {
        return runProgram(kCtl, args, waitMs, [&](QProcess& p) {
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.remove("KNET7_HISTORY");
            e.insert("HOME", path());
            e.insert("XDG_DATA_HOME", path() + "/data");
            for (auto i = env.begin(); i != env.end(); ++i)
                e.insert(i.key(), i.value());
            p.setProcessEnvironment(e);
        });
    }

    QList<HistoryRecord> records() const {
        QString error;
        auto store = HistoryStore::openLocal(this->store(), error);
        if (!store)
            return {};
        HistoryQuery all;
        all.withImages = true;
        return store->find(all, error);
    }

private:
    QTemporaryDir dir_;
};

RmnRecord templateRecord() {
    return OpenRmnFile(kTemplate).record;
}

// The template in the home folder: a write keeps its backup beside the file it writes.
QString templateIn(const Home& home) {
    const QString path = home.file("template.rmn");
    if (!QFile::exists(path))
        QFile::copy(kTemplate, path);
    return path;
}

// The template with its key taken out.
QString templateWithoutKey(const Home& home) {
    RmnRecord r = templateRecord();
    ConfigModel m;
    UnpackParamBlock(r.paramBlock, m);
    m.AesKey.fill(0);
    m.AesEnabled = false;
    PackParamBlock(m, r.paramBlock);
    const QString path = home.file("no-key.rmn");
    SaveRmnFile(path, r);
    return path;
}

QString idOfLatest(const Home& home, const QString& action) {
    const Run r = home.ctl({"history", "--json", "--action", action, "--limit", "1"});
    return QJsonDocument::fromJson(r.out.toUtf8()).array().at(0)["id"].toString();
}

} // namespace

class TestHistoryCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyOperationLeavesOneRecord_data();
    void everyOperationLeavesOneRecord();
    void restoredConfigurationIsTheUnits_data();
    void restoredConfigurationIsTheUnits();
    void batchUnits();
    void listing();
    void storeRefusedOrOff();
    void fullDiskStopsNothing();
};

void TestHistoryCommand::everyOperationLeavesOneRecord_data() {
    QTest::addColumn<QStringList>("sim"); // {"none"}: no unit, the port is /dev/null
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("message"); // a part of it
    QTest::addColumn<QString>("summary"); // a part of it
    QTest::addColumn<bool>("image");
    QTest::addColumn<bool>("previous");
    const QStringList out{"-o", "OUT"};
    QTest::newRow("read") << QStringList{} << (QStringList{"read"} + out) << 0 << "read"
                          << "success"
                          << "Configuration successfully read"
                          << "" << true << false;
    QTest::newRow("read, a check byte wrong")
        << QStringList{"--misbehave", "corrupt-check"} << (QStringList{"read"} + out) << 1 << "read"
        << "failed"
        << ""
        << "" << false << false;
    QTest::newRow("read, no port")
        << QStringList{"none"} << (QStringList{"read"} + out) << 1 << "read"
        << "failed"
        << ""
        << "" << false << false;
    QTest::newRow("write and verify")
        << QStringList{} << QStringList{"write", "--verify", kTemplate} << 0 << "write"
        << "success"
        << "written and verified - backup of the unit"
        << "read back and compared" << true << true;
    QTest::newRow("write without backup")
        << QStringList{} << QStringList{"write", "--no-backup", kTemplate} << 0 << "write"
        << "success"
        << "written"
        << "" << true << false;
    QTest::newRow("write refused") << QStringList{"--misbehave", "nak"}
                                   << QStringList{"write", "--verify", kTemplate} << 1 << "write"
                                   << "failed"
                                   << "Expected ACK"
                                   << "" << true << true;
    QTest::newRow("write, the read-back differs")
        << QStringList{"--units", "1", "--unit-fault", "1=differ", "--connect-ms", "0"}
        << QStringList{"write", "--verify", kTemplate} << 3 << "write"
        << "differs"
        << "holds a different configuration"
        << "" << true << true;
    QTest::newRow("counter") << QStringList{} << QStringList{"counter", "77"} << 0 << "counter"
                             << "success"
                             << "correctly updated"
                             << "counter set to 77" << false << false;
    QTest::newRow("counter unanswered") << QStringList{"--tools-misbehave", "counter-silent"}
                                        << QStringList{"counter", "77"} << 1 << "counter"
                                        << "failed"
                                        << ""
                                        << "counter not set to 77" << false << false;
    QTest::newRow("diagnostic with a bad value")
        << QStringList{"--board-fault", "2=bad"} << QStringList{"diag"} << 3 << "diag"
        << "failed"
        << ""
        << "1 errors: 2." << false << false;
    QTest::newRow("link test") << QStringList{"--noise", "0"}
                               << QStringList{"linktest", "--test-switch-ms", "300", "--target", "12",
                                              "--count", "2", "--max-loss", "0", "--config",
                                              kTemplate}
                               << 0 << "linktest"
                               << "success"
                               << "verdict: pass"
                               << "to 12; sent 2, answered 2" << true << false;
}

void TestHistoryCommand::everyOperationLeavesOneRecord() {
    QFETCH(QStringList, sim);
    QFETCH(QStringList, command);
    QFETCH(int, exitCode);
    QFETCH(QString, action);
    QFETCH(QString, outcome);
    QFETCH(QString, message);
    QFETCH(QString, summary);
    QFETCH(bool, image);
    QFETCH(bool, previous);
    Home home;
    const bool unit = sim != QStringList{"none"};
    std::optional<Simulator> simulator;
    if (unit) {
        simulator.emplace(sim);
        QVERIFY(!simulator->path().isEmpty());
    }
    const QString port = unit ? simulator->path() : QStringLiteral("/dev/null");
    command.replaceInStrings("OUT", home.file("out.rmn"));
    command.replaceInStrings(kTemplate, templateIn(home));
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    const Run run = home.ctl(command + QStringList{"--port", port});
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.out + run.err));
    QVERIFY2(!run.err.contains("history:"), qPrintable(run.err));

    const QList<HistoryRecord> records = home.records();
    QCOMPARE(records.size(), 1);
    const HistoryRecord& r = records[0];
    QCOMPARE(HistoryActionName(r.action), action);
    QCOMPARE(r.outcome, outcome);
    QVERIFY2(r.message.contains(message) && !r.message.isEmpty(), qPrintable(r.message));
    QVERIFY2(r.summary.contains(summary), qPrintable(r.summary));
    QCOMPARE(r.image.has_value(), image);
    QCOMPARE(r.previous.has_value(), previous);
    QCOMPARE(r.station, QSysInfo::machineHostName());
    QVERIFY(!r.user.isEmpty());
    QCOMPARE(r.program, "knet7ctl");
    QCOMPARE(r.programVersion, KNET7_VERSION_TEXT);
    QCOMPARE(r.port, port);
    QCOMPARE(r.model, "Lumet");
    QVERIFY(r.time >= before && r.time <= QDateTime::currentDateTimeUtc());
    QCOMPARE(r.id.size(), 36);
    if (image)
        QCOMPARE(r.image->sha256, ConfigurationSha256(*r.image->record));
    if (action == "read" && outcome == "success") {
        const RmnOpenResult saved = OpenRmnFile(home.file("out.rmn"));
        QCOMPARE(r.image->sha256, ConfigurationSha256(saved.record));
        QCOMPARE(r.ownAddress, r.image->ownAddress);
    }
}

void TestHistoryCommand::restoredConfigurationIsTheUnits_data() {
    QTest::addColumn<bool>("key");
    QTest::addColumn<bool>("keepKeys");
    QTest::addColumn<int>("diff");
    QTest::newRow("no key") << false << false << 0;
    QTest::newRow("a key, masked") << true << false << 3;
    QTest::newRow("a key, kept") << true << true << 0;
}

void TestHistoryCommand::restoredConfigurationIsTheUnits() {
    QFETCH(bool, key);
    QFETCH(bool, keepKeys);
    QFETCH(int, diff);
    Home home;
    Simulator sim({});
    QVERIFY(!sim.path().isEmpty());
    const QString original = key ? templateIn(home) : templateWithoutKey(home);
    const QString before = home.file("before.rmn");
    QCOMPARE(home.ctl({"read", "--port", sim.path(), "-o", before}).exitCode, 0);
    QStringList write{"write", "--verify", "--port", sim.path(), original};
    if (keepKeys)
        write << "--history-keeps-keys";
    QCOMPARE(home.ctl(write).exitCode, 0);

    const QString id = idOfLatest(home, "write");
    QCOMPARE(id.size(), 36);
    const QString restored = home.file("restored.rmn");
    const Run image = home.ctl({"history", "--image", id.left(8), "-o", restored});
    QVERIFY2(image.exitCode == 0, qPrintable(image.err));
    QCOMPARE(image.err.contains("holds no key"), key && !keepKeys);
    const Run compared = runProgram(kCtl, {"diff", original, restored});
    QCOMPARE(compared.exitCode, diff);
    if (diff != 0) // the key alone
        QCOMPARE(compared.out.trimmed(), "Page 2\n  AES Key: differs (values hidden)");

    // The fingerprint is over the file's bytes 13..2891, its key as 0.
    QByteArray bytes;
    QVERIFY(ReadWholeFile(restored, 4096, bytes).ok);
    if (!key)
        QVERIFY(image.out.contains(
            QCryptographicHash::hash(bytes.mid(13, 2879), QCryptographicHash::Sha256).toHex()));

    // What the unit held before the write: the backup, as the read before found it.
    const QString previous = home.file("previous.rmn");
    QCOMPARE(home.ctl({"history", "--image", id, "--previous", "-o", previous}).exitCode, 0);
    QCOMPARE(runProgram(kCtl, {"diff", before, previous}).exitCode, 0);
}

void TestHistoryCommand::batchUnits() {
    Home home;
    const QString list = home.file("units.csv");
    QVERIFY(
        SaveWholeFile(list, "Label,OwnAddress,SystemCode\nPS-7,21,5\nPS-8,22,5\nPS-9,23,5\n").ok);
    const QString runDir = home.file("run");
    Simulator sim(
        {"--units", "3", "--unit-fault", "2=nak", "--connect-ms", "1200", "--quiet-ms", "100"});
    QVERIFY(!sim.path().isEmpty());
    const Run run =
        home.ctl({"batch", kTemplate, "--units", list, "--dir", runDir, "--no-prompt", "--port",
                  sim.path(), "--test-entry-ticks", "5,10", "--test-timeouts", "1000,500"});
    QVERIFY2(run.exitCode == 3, qPrintable(run.out + run.err));

    QList<HistoryRecord> records = home.records();
    QCOMPARE(records.size(), 3);
    std::sort(records.begin(), records.end(),
              [](const HistoryRecord& a, const HistoryRecord& b) { return a.row < b.row; });
    const QStringList outcomes{"success", "failed", "success"};
    for (int i = 0; i < 3; ++i) {
        const HistoryRecord& r = records[i];
        QCOMPARE(r.action, HistoryAction::Batch);
        QCOMPARE(r.outcome, outcomes[i]);
        QCOMPARE(r.row, i + 1);
        QCOMPARE(r.runUnit, i + 1);
        QCOMPARE(r.run, QDir(runDir).absolutePath());
        QCOMPARE(r.label, QStringLiteral("PS-%1").arg(7 + i));
        QCOMPARE(r.ownAddress, 11 + i); // as read
        QVERIFY(r.previous && r.image);
        QCOMPARE(r.image->ownAddress, 21 + i); // as written
        QCOMPARE(r.image->systemCode, 5);
        QCOMPARE(r.previous->ownAddress, 11 + i);
        QCOMPARE(r.image->key, HistoryKey::SetNotStored);
    }
    QVERIFY2(records[1].message.startsWith("failed: write:"), qPrintable(records[1].message));

    // Found by the address it was given, and by its label.
    const Run byAddress = home.ctl({"history", "--unit", "5:22", "--json"});
    const QJsonArray found = QJsonDocument::fromJson(byAddress.out.toUtf8()).array();
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0]["run"].toString(), QDir(runDir).absolutePath());
    QCOMPARE(found[0]["row"].toInt(), 2);
    QCOMPARE(found[0]["unit"]["OwnAddress"].toInt(), 12);
    QCOMPARE(found[0]["unit"]["Label"].toString(), "PS-8");
    QCOMPARE(found[0]["outcome"].toString(), "failed");
    QCOMPARE(home.ctl({"history", "--label", "ps-9"}).out.count('\n'), 1);
}

void TestHistoryCommand::listing() {
    Home home;
    Simulator sim({});
    QVERIFY(!sim.path().isEmpty());
    QCOMPARE(home.ctl({"read", "--port", sim.path(), "-o", home.file("a.rmn")}).exitCode, 0);
    QCOMPARE(home.ctl({"counter", "--port", sim.path(), "5"}).exitCode, 0);
    QCOMPARE(home.ctl({"write", "--port", sim.path(), templateIn(home)}).exitCode, 0);

    const Run all = home.ctl({"history"});
    QCOMPARE(all.exitCode, 0);
    const QStringList lines = all.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[0].contains(" write ") && lines[2].contains(" read "), qPrintable(all.out));
    QVERIFY2(lines[0].contains("(key set (not stored))"), qPrintable(lines[0]));

    const Run json = home.ctl({"history", "--json"});
    const QJsonArray array = QJsonDocument::fromJson(json.out.toUtf8()).array();
    QCOMPARE(array.size(), 3);
    const QJsonObject read = array[2].toObject();
    for (const char* key : {"id", "time", "station", "user", "port", "action", "outcome", "message",
                            "unit", "sha256"})
        QVERIFY2(read.contains(key), key);
    const QJsonObject unit = read["unit"].toObject();
    for (const char* key : {"OwnAddress", "SystemCode", "Model", "Label"})
        QVERIFY2(unit.contains(key), key);
    QVERIFY(!read.contains("run") && !read.contains("row"));
    QCOMPARE(array[1]["action"].toString(), "counter");
    QVERIFY(array[1]["sha256"].isNull());

    const Run csv = home.ctl({"history", "--csv", "--action", "counter"});
    QVERIFY(csv.out.startsWith("id,time,station,user,program,version,port,"));
    QCOMPARE(csv.out.count('\n'), 2);

    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    QCOMPARE(home.ctl({"history", "--since", tomorrow}).out, QString());
    QCOMPARE(home.ctl({"history", "--until", tomorrow}).out.count('\n'), 3);
    QCOMPARE(home.ctl({"history", "--unit", QString::number(unit["OwnAddress"].toInt())})
                 .out.count('\n'),
             2); // the read and the write (the counter names no unit)

    // Wrong command lines and ids.
    QCOMPARE(home.ctl({"history", "--unit", "3:300"}).exitCode, 2);
    QCOMPARE(home.ctl({"history", "--since", "yesterday"}).exitCode, 2);
    QCOMPARE(home.ctl({"history", "--action", "erase"}).exitCode, 2);
    QCOMPARE(home.ctl({"history", "--image", "0000"}).exitCode, 2); // no -o
    const Run none = home.ctl({"history", "--image", "00000000", "-o", home.file("x.rmn")});
    QCOMPARE(none.exitCode, 1);
    QVERIFY2(none.err.contains("no record has the id 00000000"), qPrintable(none.err));
    const Run counterImage =
        home.ctl({"history", "--image", array[1]["id"].toString(), "-o", home.file("x.rmn")});
    QCOMPARE(counterImage.exitCode, 1);
    QVERIFY(!QFile::exists(home.file("x.rmn")));
}

void TestHistoryCommand::storeRefusedOrOff() {
    Home home;
    Simulator sim({});
    QVERIFY(!sim.path().isEmpty());
    const QString out = home.file("a.rmn");
    // A password on the command line or in the environment: refused before the unit.
    const Run given = home.ctl({"read", "--port", sim.path(), "-o", out, "--history",
                                "postgresql://line:Secret7@db.plant/history"});
    QCOMPARE(given.exitCode, 2);
    QVERIFY2(given.err.contains("~/.pgpass or PGPASSWORD"), qPrintable(given.err));
    QVERIFY(!given.err.contains("Secret7"));
    const Run inEnvironment =
        home.ctl({"counter", "--port", sim.path(), "1"},
                 {{"KNET7_HISTORY", "postgresql://line@db.plant/history?password=Secret7"}});
    QCOMPARE(inEnvironment.exitCode, 2);
    QVERIFY(!inEnvironment.err.contains("Secret7"));
    QVERIFY(!QFile::exists(out));

    // Off: the work is done, nothing is kept, nothing listed.
    const Run off = home.ctl({"read", "--port", sim.path(), "-o", out}, {{"KNET7_HISTORY", "off"}});
    QCOMPARE(off.exitCode, 0);
    QVERIFY(QFile::exists(out));
    QVERIFY(!QFile::exists(home.store()));
    QCOMPARE(home.ctl({"history"}, {{"KNET7_HISTORY", "off"}}).exitCode, 1);

    // Another file named by --history.
    const QString elsewhere = home.file("line/history.sqlite");
    QCOMPARE(home.ctl({"read", "--port", sim.path(), "-o", out, "--history", elsewhere}).exitCode,
             0);
    QVERIFY(!QFile::exists(home.store()));
    QCOMPARE(home.ctl({"history", "--history", elsewhere}).out.count('\n'), 1);
}

void TestHistoryCommand::fullDiskStopsNothing() {
    FullFolder full(512);
    QVERIFY(full.isValid());
    if (!full.mounted())
        QSKIP("only a full filesystem tells the history's file from the command's own");
    Home home;
    Simulator sim({});
    QVERIFY(!sim.path().isEmpty());
    QVERIFY(full.fill());
    const QString out = home.file("a.rmn");
    const Run run =
        home.ctl({"read", "--port", sim.path(), "-o", out}, {{"XDG_DATA_HOME", full.path()}});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(QFileInfo(out).size() == kRmnRecordSize);
    QVERIFY2(run.err.contains("history: the record cannot be kept in " + full.path()),
             qPrintable(run.err));
    QVERIFY2(run.err.contains("history: 1 record(s) could not be kept: "), qPrintable(run.err));
}

QTEST_GUILESS_MAIN(TestHistoryCommand)
#include "tst_historycommand.moc"
