// What a write keeps and checks, and what changed since the reference: the backup name
// of a unit, the comparison of what was sent with what came back, and the changes the
// exit question lists.

#include "files/writechecks.h"
#include "model/defaults.h"
#include "modes/fields.h"
#include "profile/configdiff.h"
#include "sim/radiomodem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace knet7;

class TestWriteChecks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void backupPath();
    void readBack_data();
    void readBack();
    void configurationChanges();
};

void TestWriteChecks::backupPath() {
    QTemporaryDir dir;
    const QDateTime when(QDate(2026, 3, 9), QTime(14, 5, 7));
    const QString file = dir.filePath(QStringLiteral("site-12.rmn"));
    QCOMPARE(UnitBackupPath(file, QStringLiteral("/fallback"), when),
             dir.filePath(QStringLiteral("site-12-backup-20260309-140507.rmn")));
    // No file yet: "unit", in the fallback folder.
    QCOMPARE(UnitBackupPath(QString(), dir.path(), when),
             dir.filePath(QStringLiteral("unit-backup-20260309-140507.rmn")));
    // A file whose folder has gone: the fallback folder.
    QCOMPARE(
        UnitBackupPath(dir.filePath(QStringLiteral("gone/a.rmn")), QStringLiteral("/fb"), when),
        QStringLiteral("/fb/a-backup-20260309-140507.rmn"));
}

void TestWriteChecks::readBack_data() {
    QTest::addColumn<QString>("change"); // what the unit gives back differently
    QTest::addColumn<QStringList>("differences");
    QTest::newRow("the same") << "" << QStringList{};
    QTest::newRow("its own counter") << "counter" << QStringList{};
    QTest::newRow("bytes in a free entry") << "free bytes" << QStringList{};
    QTest::newRow("a parameter") << "address"
                                 << QStringList{"OwnAddress: 1 -> 9",
                                                "Checksum: 1 -> 1 (stored in bytes 72, 73)"};
    QTest::newRow("a route") << "route"
                             << QStringList{"RoutingTable node 2 changed: Target 3 -> 200"};
    QTest::newRow("a node not stored") << "lost node"
                                       << QStringList{"RoutingTable node 3 removed: SystemCode 3, "
                                                      "Digipeaters 0 0 0 0 0 0 0 0, Target 4"};
}

void TestWriteChecks::readBack() {
    QFETCH(QString, change);
    QFETCH(QStringList, differences);
    const ParamBlock sent = DefaultModemParamBlock();
    RoutingTable table;
    for (int n = 1; n <= 3; ++n) {
        table.setField(n - 1, 0, quint8(n));
        table.setField(n - 1, 1, quint8(n));
        table.setField(n - 1, 10, quint8(n + 1));
    }
    ParamBlock back = sent;
    RoutingTable backTable = table;
    RoutingTable sentTable = table;
    if (change == QLatin1String("counter")) {
        back[32] = 0xD2;
        back[33] = 0x04;
        StoreParamBlockChecksum(back);
    } else if (change == QLatin1String("free bytes")) {
        sentTable.setField(100, 5, 7); // no node address: not written
    } else if (change == QLatin1String("address")) {
        ConfigModel m;
        UnpackParamBlock(back, m);
        m.OwnAddress = 9;
        PackParamBlock(m, back);
    } else if (change == QLatin1String("route")) {
        backTable.setField(1, 10, 200);
    } else if (change == QLatin1String("lost node")) {
        backTable.setField(2, 0, 0);
        backTable.setField(2, 1, 0);
        backTable.setField(2, 10, 0);
    }
    QStringList got = ReadBackDifferences(sent, sentTable, back, backTable);
    // The checksum line carries the sums; only its presence matters here.
    for (QString& line : got)
        if (line.startsWith(QLatin1String("Checksum:")))
            line = QStringLiteral("Checksum: 1 -> 1 (stored in bytes 72, 73)");
    QCOMPARE(got, differences);
}

void TestWriteChecks::configurationChanges() {
    Configuration config;
    config.comPortNumber = 1;
    config.paramBlock = DefaultModemParamBlock();
    UnpackParamBlock(config.paramBlock, config.model);
    config.TakeReference();
    QVERIFY(ConfigurationChanges(config).isEmpty());

    // The unit's counter alone, packed as 0 by a gathering: a change, yet no edit.
    config.paramBlock[32] = 0x87; // 1234567 as the unit reports it
    config.paramBlock[33] = 0xD6;
    config.paramBlock[34] = 0x12;
    StoreParamBlockChecksum(config.paramBlock);
    config.TakeReference();
    config.paramBlock = DefaultModemParamBlock();
    QVERIFY(config.IsConfigChanged());
    QVERIFY(!config.IsEditedBeyondCounter());
    QCOMPARE(DifferenceLines(ConfigurationChanges(config)),
             (QStringList{"Page 2", "  Counter: 1234567 -> 0 (set by the form: the counter is the "
                                    "unit's own and is never written back)"}));
    config.TakeReference();

    const int baudBefore = config.model.BaudIndex;
    config.comPortNumber = 3;
    config.routingTable.setField(0, 0, 17);
    config.routingTable.setField(0, 10, 5);
    config.model.BaudIndex = quint8(baudBefore == 7 ? 6 : 7);
    PackParamBlock(config.model, config.paramBlock);
    // The port is the computer's, not the unit's: the config changed, yet it is not listed.
    QVERIFY(config.IsConfigChanged());
    const QStringList changes = DifferenceLines(ConfigurationChanges(config));
    QCOMPARE(changes,
             (QStringList{"Page 2",
                          QStringLiteral("  Baud Rate: %1 baud -> %2 baud")
                              .arg(*BaudRateText(baudBefore), *BaudRateText(config.model.BaudIndex)),
                          "Routing table",
                          "  Node Address 17 added: System Code 0, Digipeaters none, Target 5"}));
    // Saving (a new reference) leaves nothing to list.
    config.TakeReference();
    QVERIFY(ConfigurationChanges(config).isEmpty());
}

QTEST_GUILESS_MAIN(TestWriteChecks)
#include "tst_writechecks.moc"
