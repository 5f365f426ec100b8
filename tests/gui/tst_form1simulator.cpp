// The main window against knet7-sim on a pseudo-terminal given with --port: Turn ON,
// read and write through the system's serial port, then the simulator goes away.

#include "simulatedlink.h"

#include "files/rmnfile.h"
#include "model/routingtable.h"

#include <QProcess>
#include <QtTest>

using namespace knet7;

namespace {

const QString kSim = QStringLiteral(KNET7_BINARY_DIR "/sim/knet7-sim");

} // namespace

class TestForm1Simulator : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readWriteAndAVanishingPort();
    void writeWithBackupAndVerify();
};

void TestForm1Simulator::readWriteAndAVanishingPort() {
    QProcess sim;
    sim.start(kSim, {QStringLiteral("--entries"), QStringLiteral("200")});
    QVERIFY(sim.waitForStarted(5000) && sim.waitForReadyRead(5000));
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    QVERIFY(device.startsWith(QLatin1String("/dev/")));

    SimulatedLink link({*PortOverride::parse(QStringLiteral("2=") + device)});
    link.fx.config.comPortNumber = 2;
    QVERIFY(link.turnOn());
    QVERIFY(link.read());
    QCOMPARE(link.errorLine(), QStringLiteral("Configuration successfully read"));
    QCOMPARE(link.fx.config.routingTable.CountUsed(), 200);
    QVERIFY(link.write());
    QCOMPARE(link.errorLine(), QStringLiteral("Configuration successfully written"));

    // The simulator stops: the window says so and returns to "Turn ON", the
    // configuration it holds stays.
    const RoutingTable table = link.fx.config.routingTable;
    sim.terminate();
    QVERIFY(sim.waitForFinished(5000));
    QVERIFY(SimulatedLink::runUntil([&] { return link.caption() == QLatin1String("Turn ON"); }));
    QVERIFY2(
        link.errorLine().startsWith(QLatin1String("I/O Error, code:57")) ||
            link.errorLine().startsWith(QLatin1String("Device unavailable, change serial port")),
        qPrintable(link.errorLine()));
    QCOMPARE(link.linkButtons(), (QList<bool>{false, false, false, false}));
    QVERIFY(link.fx.config.routingTable == table);

    // Turning on again names the missing device.
    QTest::mouseClick(link.button("TurnOnOff"), Qt::LeftButton);
    QVERIFY(link.settle());
    QVERIFY2(
        link.errorLine().startsWith(QLatin1String("Device unavailable, change serial port - ")),
        qPrintable(link.errorLine()));
    QCOMPARE(link.caption(), QStringLiteral("Turn ON"));
}

// The write options over a real serial line: the unit is read into a backup, written,
// and read back; the read-back finding no difference shows the unit got every byte.
void TestForm1Simulator::writeWithBackupAndVerify() {
    QTemporaryDir dir;
    QProcess sim;
    sim.start(kSim, {QStringLiteral("--entries"), QStringLiteral("30")});
    QVERIFY(sim.waitForStarted(5000) && sim.waitForReadyRead(5000));
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();

    SimulatedLink link({*PortOverride::parse(QStringLiteral("2=") + device)});
    FormFixture& fx = link.fx;
    fx.config.comPortNumber = 2;
    QVERIFY(link.turnOn());
    QVERIFY(link.read());
    const RoutingTable unitTable = fx.config.routingTable;
    const ParamBlock unitBlock = fx.config.paramBlock;
    // Save the read configuration, so the backup lands beside it, then edit a route.
    fx.dialogs.fileNames = {dir.filePath(QStringLiteral("unit.rmn"))};
    fx.child<QAction>("saveas")->trigger();
    QVERIFY(QFileInfo::exists(fx.config.dataFileName));
    fx.config.routingTable.setField(0, FirstDigipeaterField, 77);
    fx.child<QAction>("verifyafterwrite")->trigger();
    fx.child<QAction>("backupbeforewrite")->trigger();

    QVERIFY(link.write());
    const QStringList backups = QDir(dir.path()).entryList({QStringLiteral("unit-backup-*.rmn")});
    QCOMPARE(backups.size(), 1);
    const QString backup = dir.filePath(backups.first());
    QCOMPARE(link.errorLine(), texts::WriteSucceeded +
                                   QStringLiteral(" and verified - backup of the unit: ") + backup);
    const RmnOpenResult kept = OpenRmnFile(backup);
    QVERIFY(kept.ok());
    QVERIFY(kept.record.routingTable == unitTable);
    QVERIFY(kept.record.paramBlock == unitBlock);

    // A plain read afterwards brings the edited route back from the unit.
    QVERIFY(link.read());
    QCOMPARE(fx.config.routingTable.field(0, FirstDigipeaterField), 77);
    sim.terminate();
    QVERIFY(sim.waitForFinished(5000));
}

QTEST_MAIN(TestForm1Simulator)
#include "tst_form1simulator.moc"
