// The one save and the one whole-file read every file of the programs goes through: a
// full disk fails the save and leaves what was there, and what is no regular file is
// refused at once, for reading and for saving, and never replaced.

#include "files/rmnfile.h"
#include "files/safefile.h"

#include "unusablepaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace knet7;

class TestSafeFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusesWhatIsNoFile_data();
    void refusesWhatIsNoFile();
    void readsSystemDevicesNot();
    void fullDisk_data();
    void fullDisk();
    void appendOnAFullDisk();
    void newFileReplacesNothing_data();
    void newFileReplacesNothing();
};

void TestSafeFile::refusesWhatIsNoFile_data() {
    QTest::addColumn<Special>("special");
    QTest::newRow("FIFO") << Special::Fifo;
    QTest::newRow("socket") << Special::Socket;
    QTest::newRow("device") << Special::DeviceNode;
    QTest::newRow("folder") << Special::Folder;
    QTest::newRow("link to a FIFO") << Special::LinkToFifo;
    QTest::newRow("loop of links") << Special::LinkLoop;
}

void TestSafeFile::refusesWhatIsNoFile() {
    QFETCH(Special, special);
    const QString reason = reasonFor(special);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unit.rmn"));
    QVERIFY(makeSpecial(special, path));
    const QStringList entries =
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);

    // Opening a FIFO for reading would wait for a writer: the read must not get that far.
    QByteArray bytes("left over");
    const FileResult read = ReadWholeFile(path, 4096, bytes);
    QVERIFY(!read.ok);
    QCOMPARE(read.reason, reason);
    QCOMPARE(read.errorText, path + QStringLiteral(": ") + reason);
    QVERIFY(bytes.isEmpty());

    const FileResult checked = CheckSaveTarget(path);
    QVERIFY(!checked.ok);
    QCOMPARE(checked.errorText, path + QStringLiteral(": ") + reason);

    const FileResult appended = AppendToFile(path, "a line\n");
    QVERIFY(!appended.ok);
    QCOMPARE(appended.errorText, path + QStringLiteral(": ") + reason);

    const FileResult saved = SaveWholeFile(path, QByteArray(2893, 'x'), true);
    QVERIFY(!saved.ok);
    QCOMPARE(saved.reason, reason);
    QCOMPARE(saved.errorText, path + QStringLiteral(": ") + reason);

    // Nothing was replaced and no copy is left beside it.
    QVERIFY(isOfKind(path, kindOf(special)));
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             entries);
}

// The system's own devices, by their usual names: refused without a byte read.
void TestSafeFile::readsSystemDevicesNot() {
    for (const QString& device : {QStringLiteral("/dev/zero"), QStringLiteral("/dev/null")}) {
        QByteArray bytes;
        const FileResult read = ReadWholeFile(device, 1 << 20, bytes);
        QVERIFY(!read.ok);
        QCOMPARE(read.errorText, device + QStringLiteral(": Is a device, not a regular file"));
        QVERIFY(bytes.isEmpty());
    }
}

void TestSafeFile::fullDisk_data() {
    QTest::addColumn<QByteArray>("old"); // what the file held before; empty: no file
    QTest::newRow("new file") << QByteArray();
    QTest::newRow("over a shorter file") << QByteArray(100, char(0x5A));
    QTest::newRow("over a file of the same size") << QByteArray(2893, char(0x33));
}

void TestSafeFile::fullDisk() {
    QFETCH(QByteArray, old);
    FullFolder full;
    QVERIFY(full.isValid());
    qInfo("a full disk made with %s", qPrintable(full.method()));
    const QString path = full.filePath(QStringLiteral("unit.rmn"));
    if (!old.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
    }
    QVERIFY(full.fill());

    FileResult saved;
    {
        const FullFolder::Scope limited = full.limitHere();
        saved = SaveWholeFile(path, QByteArray(2893, char(0xA5)), true);
    }
    QVERIFY(!saved.ok);
    QCOMPARE(saved.reason, full.reason());
    QCOMPARE(saved.errorText, path + QStringLiteral(": ") + full.reason());
    if (old.isEmpty()) {
        QCOMPARE(full.files(), QStringList()); // no empty file left
    } else {
        QCOMPARE(full.files(), QStringList{QStringLiteral("unit.rmn")});
        QCOMPARE(readAll(path), old);
    }
}

// A log appended line by line: what it held stays when the disk runs full.
void TestSafeFile::appendOnAFullDisk() {
    FullFolder full;
    QVERIFY(full.isValid());
    const QString path = full.filePath(QStringLiteral("log.csv"));
    QVERIFY(AppendToFile(path, "header\n").ok);
    QVERIFY(AppendToFile(path, "line 1\n").ok);
    QCOMPARE(readAll(path), QByteArray("header\nline 1\n"));
    QVERIFY(full.fill());
    FileResult appended;
    {
        const FullFolder::Scope limited = full.limitHere();
        appended = AppendToFile(path, QByteArray(4096, 'x') + '\n');
    }
    QVERIFY(!appended.ok);
    QCOMPARE(appended.reason, full.reason());
    QVERIFY(readAll(path).startsWith("header\nline 1\n"));
}

void TestSafeFile::newFileReplacesNothing_data() {
    QTest::addColumn<QString>("there"); // what the name holds before
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("exists");
    QTest::newRow("nothing") << "" << true << false;
    QTest::newRow("a file") << "file" << false << true;
    QTest::newRow("a link to no file") << "dangling link" << false << true;
    QTest::newRow("a FIFO") << "fifo" << false << false;
}

// A new file takes a name only where nothing is, and is its owner's alone; .rmn backups
// then go under the next free name.
void TestSafeFile::newFileReplacesNothing() {
    QFETCH(QString, there);
    QFETCH(bool, saved);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unit.rmn"));
    if (there == "file")
        QVERIFY(SaveWholeFile(path, "old").ok);
    else if (there == "dangling link")
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")), path));
    else if (there == "fifo")
        QVERIFY(makeSpecial(Special::Fifo, path));
    bool taken = false;
    const FileResult result = SaveNewFile(path, "new", true, &taken);
    QCOMPARE(result.ok, saved);
    QCOMPARE(taken, exists);
    if (saved) {
        QCOMPARE(readAll(path), QByteArray("new"));
        QCOMPARE(QFile::permissions(path),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                     QFileDevice::WriteUser);
    }
    if (there == "file")
        QCOMPARE(readAll(path), QByteArray("old"));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("elsewhere"))));
    // No copy is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("unit.rmn")});

    if (there == "file" || there.isEmpty()) {
        QString backup = path;
        QVERIFY(SaveNewRmnFile(backup, RmnRecord{}).ok);
        QCOMPARE(backup, dir.filePath(QStringLiteral("unit-2.rmn")));
    }
}

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
