// The files of knet7ctl and knet7-sim that cannot be used: a FIFO, a folder or a device
// given to show, diff, write, read -o and --load ends the program at once with its
// message; a full disk fails read -o and the backup of write without losing a byte.

#include "files/rmnfile.h"
#include "sim/radiomodem.h"

#include "programs.h"
#include "unusablepaths.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace knet7;

namespace {

const QString kMaster = QStringLiteral(KNET7_TEST_DATA_DIR "/modbus_master.rmn");
// A port that does not exist: a command that got as far as the port would say so.
const QString kNoPort = QStringLiteral("/dev/knet7-no-such-device");

const QString kFifoReason = reasonFor(Special::Fifo);
const QString kDeviceReason = reasonFor(Special::DeviceNode);
const QString kFolderReason = reasonFor(Special::Folder);

} // namespace

class TestKnet7ctlFiles : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    // The special files by the name the table uses; "@" in a command line stands for it.
    QHash<QString, QString> paths_;
    QHash<QString, mode_t> kinds_;

private Q_SLOTS:
    void initTestCase();
    void unusablePaths_data();
    void unusablePaths();
    void diskFull_data();
    void diskFull();
    void namesThatAreNotUtf8();
};

void TestKnet7ctlFiles::initTestCase() {
    QVERIFY(tmp_.isValid());
    paths_ = {{"FIFO", tmp_.filePath("pipe.rmn")},
              {"folder", tmp_.filePath("folder.rmn")},
              {"device node", tmp_.filePath("null.rmn")},
              {"/dev/null", "/dev/null"},
              {"/dev/zero", "/dev/zero"}};
    kinds_ = {{"FIFO", S_IFIFO},
              {"folder", S_IFDIR},
              {"device node", S_IFCHR},
              {"/dev/null", S_IFCHR},
              {"/dev/zero", S_IFCHR}};
    QVERIFY(makeSpecial(Special::Fifo, paths_["FIFO"]));
    QVERIFY(makeSpecial(Special::Folder, paths_["folder"]));
    QVERIFY(makeSpecial(Special::DeviceNode, paths_["device node"]));
}

void TestKnet7ctlFiles::unusablePaths_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("special");
    QTest::addColumn<QString>("reason");

    const QString ctl = QStringLiteral("knet7ctl");
    const QString sim = QStringLiteral("knet7-sim");
    const QList<std::pair<QString, QString>> readable = {{"FIFO", kFifoReason},
                                                         {"folder", kFolderReason},
                                                         {"/dev/null", kDeviceReason},
                                                         {"/dev/zero", kDeviceReason}};
    for (const auto& [special, reason] : readable) {
        const QByteArray what = special.toLatin1();
        QTest::newRow("show " + what) << ctl << QStringList{"show", "@"} << special << reason;
        QTest::newRow("diff FILE " + what)
            << ctl << QStringList{"diff", kMaster, "@"} << special << reason;
        QTest::newRow("diff " + what + " FILE")
            << ctl << QStringList{"diff", "@", kMaster} << special << reason;
        // The file is refused before the port is looked at.
        QTest::newRow("write " + what)
            << ctl << QStringList{"write", "--port", kNoPort, "@"} << special << reason;
        QTest::newRow("knet7-sim --load " + what)
            << sim << QStringList{"--load", "@"} << special << reason;
    }
    // The output is refused before the port is looked at. The system's own devices are
    // not offered to a save that might replace them: a node made in the test's folder.
    const QList<std::pair<QString, QString>> writable = {
        {"FIFO", kFifoReason}, {"folder", kFolderReason}, {"device node", kDeviceReason}};
    for (const auto& [special, reason] : writable)
        QTest::newRow("read -o " + special.toLatin1())
            << ctl << QStringList{"read", "--port", kNoPort, "-o", "@"} << special << reason;
}

void TestKnet7ctlFiles::unusablePaths() {
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(QString, special);
    QFETCH(QString, reason);
    const QString path = paths_.value(special);
    args.replaceInStrings(QStringLiteral("@"), path);

    const Run run = runProgram(program == QLatin1String("knet7ctl") ? kCtl : kSim, args, 10000);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, program + QStringLiteral(": ") + path + QStringLiteral(": ") + reason +
                          QLatin1Char('\n'));
    QCOMPARE(run.out, QString());
    QVERIFY(isOfKind(path, kinds_.value(special)));
}

void TestKnet7ctlFiles::diskFull_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("existing"); // unit.rmn is there before the command
    QTest::newRow("read -o, new file") << "read" << false;
    QTest::newRow("read -o over an existing file") << "read" << true;
    QTest::newRow("write: the backup of the unit") << "write" << true;
}

void TestKnet7ctlFiles::diskFull() {
    QFETCH(QString, command);
    QFETCH(bool, existing);
    constexpr int kUnitEntries = 40; // the fixture holds 3
    Simulator sim({QStringLiteral("--entries"), QString::number(kUnitEntries)});
    QVERIFY(sim.path().startsWith(QLatin1String("/dev/")));
    FullFolder full;
    QVERIFY(full.isValid());
    qInfo("a full disk made with %s", qPrintable(full.method()));
    const QString unit = full.filePath(QStringLiteral("unit.rmn"));
    const QByteArray old = readAll(kMaster);
    if (existing)
        QVERIFY(QFile::copy(kMaster, unit));
    QVERIFY(full.fill());

    const QStringList args =
        command == QLatin1String("read")
            ? QStringList{QStringLiteral("read"), QStringLiteral("--port"), sim.path(),
                          QStringLiteral("-o"), unit}
            : QStringList{QStringLiteral("write"), QStringLiteral("--port"), sim.path(), unit};
    const Run run = runProgram(kCtl, args, 20000, [&](QProcess& p) { full.limit(p); });

    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.endsWith(QStringLiteral(": ") + full.reason() + QLatin1Char('\n')),
             qPrintable(run.err));
    QVERIFY2(!run.out.contains(QLatin1String("saved")), qPrintable(run.out));
    if (command == QLatin1String("read"))
        QVERIFY2(run.err.contains(unit + QStringLiteral(": ")), qPrintable(run.err));
    else
        QVERIFY2(run.err.contains(full.filePath(QStringLiteral("unit-backup-"))),
                 qPrintable(run.err));

    // Nothing lost, nothing empty left.
    QCOMPARE(full.files(), existing ? QStringList{QStringLiteral("unit.rmn")} : QStringList());
    if (existing)
        QCOMPARE(readAll(unit), old);

    // Without its backup the unit is not written: it still holds its own configuration.
    QTemporaryDir elsewhere;
    const QString now = elsewhere.filePath(QStringLiteral("now.rmn"));
    const Run read = knet7ctl(
        {QStringLiteral("read"), QStringLiteral("--port"), sim.path(), QStringLiteral("-o"), now});
    QVERIFY2(read.exitCode == 0, qPrintable(read.err));
    QVERIFY(OpenRmnFile(now).record.routingTable == GeneratedRoutingTable(kUnitEntries));
}

// A file named in another encoding is found, read and written under its own bytes, and
// a message shows its stray bytes as \xNN. The names go through a shell: a QProcess
// argument is text, not bytes.
void TestKnet7ctlFiles::namesThatAreNotUtf8() {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray unit = folder + "/stazione-\xe0.rmn";
    const QByteArray csv = folder + "/rotte-\xe8.csv";
    const QByteArray out = folder + "/nuova-\xf9.rmn";
    {
        QByteArray bytes = readAll(kMaster);
        const int fd = ::open(unit.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(fd);
    }
    const auto shell = [&](const QString& script) {
        return runProgram(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), script, QStringLiteral("sh"), kCtl, QFile::decodeName(folder)});
    };
    // $1 is the program, $2 the folder; printf makes the bytes.
    const Run shown =
        shell(QStringLiteral("exec \"$1\" show \"$(printf '%s/stazione-\\340.rmn' \"$2\")\""));
    QVERIFY2(shown.exitCode == 0, qPrintable(shown.err));
    QVERIFY(shown.out.contains(QLatin1String("Routing table:")));

    const Run exported =
        shell(QStringLiteral("exec \"$1\" routes \"$(printf '%s/stazione-\\340.rmn' \"$2\")\" > "
                             "\"$(printf '%s/rotte-\\350.csv' \"$2\")\""));
    QCOMPARE(exported.exitCode, 0);
    const Run imported = shell(QStringLiteral(
        "exec \"$1\" routes \"$(printf '%s/stazione-\\340.rmn' \"$2\")\" --import "
        "\"$(printf '%s/rotte-\\350.csv' \"$2\")\" -o \"$(printf '%s/nuova-\\371.rmn' \"$2\")\""));
    QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
    struct stat st {};
    QCOMPARE(::stat(csv.constData(), &st), 0);
    QCOMPARE(::stat(out.constData(), &st), 0);

    const Run missing =
        shell(QStringLiteral("exec \"$1\" show \"$(printf '%s/manca-\\377.rmn' \"$2\")\""));
    QCOMPARE(missing.exitCode, 1);
    QCOMPARE(missing.err, QStringLiteral("knet7ctl: ") + dir.path() +
                              QStringLiteral("/manca-\\xff.rmn: No such file or directory\n"));
}

QTEST_GUILESS_MAIN(TestKnet7ctlFiles)
#include "tst_knet7ctlfiles.moc"
