/*
 * Tests the RMN record format and its file operations. EncodeRmnRecord and DecodeRmnRecord convert
 * an RmnRecord (port number, parameter block and routing table) to and from kRmnRecordSize bytes
 * that begin with a 12-byte marker. OpenRmnFile and SaveRmnFile wrap them with a status and the
 * system's error text, and LoadRecordIntoConfiguration and RecordFromConfiguration move a record
 * into and out of a Configuration. Fixtures come from the test data folder. Everything the tests
 * write goes into one temporary folder that lasts as long as the test object.
 */
#include "files/rmnfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace knet7;

namespace {

const QString kDataDir = QStringLiteral(KNET7_TEST_DATA_DIR);

// A file that cannot be opened reads as empty, the same as an empty file.
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // True only when the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray fixture(const char* name) {
    return readAll(kDataDir + QLatin1Char('/') + name);
}

// The first usedRoutes entries get node addresses 1, 2, 3 and so on, all non-zero and without a
// gap, so the table reports exactly that many routes. Fields 1 onward of those entries get seeded
// random bytes.
RmnRecord randomRecord(quint32 seed, int usedRoutes) {
    QRandomGenerator rng(seed);
    RmnRecord r;
    r.comPortNumber = quint8(rng.bounded(256));
    for (auto& b : r.paramBlock)
        b = quint8(rng.bounded(256));
    for (int j = 0; j < usedRoutes; ++j) {
        r.routingTable.setField(j, NodeAddressField, quint8(j + 1));
        for (int i = 1; i < kRouteFields; ++i)
            r.routingTable.setField(j, i, quint8(rng.bounded(256)));
    }
    return r;
}

// Whether this process is held back by file permissions (root is not).
bool permissionsEnforced(const QString& dir) {
    const QString probe = dir + QStringLiteral("/probe");
    writeFile(probe, "x");
    // The probe gets no permission bits at all. Read and write are restored before removal so the
    // probe does not stay behind.
    QFile::setPermissions(probe, QFileDevice::Permissions());
    QFile f(probe);
    const bool opened = f.open(QIODevice::ReadOnly);
    f.close();
    QFile::setPermissions(probe, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::remove(probe);
    return !opened;
}

// QFile::permissions also reports bits for the current user, so comparisons mask the result down
// to these nine owner, group and other bits.
constexpr QFileDevice::Permissions kAllPermissionBits =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Selects how open() prepares the path before calling OpenRmnFile.
enum PathKind { RegularFile, Directory, MissingPath, UnreadableFile };

} // namespace

// These declarations let both types serve as QTest data columns and be fetched with QFETCH.
Q_DECLARE_METATYPE(RmnRecord)
Q_DECLARE_METATYPE(RmnOpenResult::Status)

class TestRmnFile : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    QString path(const QString& name) const { return tmp_.filePath(name); }

private Q_SLOTS:
    // Every path from path() lies inside tmp_, so a temporary folder that could not be made stops
    // the run here.
    void initTestCase() { QVERIFY(tmp_.isValid()); }

    void recordRoundTrip_data() {
        QTest::addColumn<RmnRecord>("record");
        QTest::newRow("all zero") << RmnRecord{};
        QTest::newRow("random, empty table") << randomRecord(1, 0);
        QTest::newRow("random, three routes") << randomRecord(2, 3);
        QTest::newRow("random, full table") << randomRecord(3, kRouteCount);
        // Port 255 and target 255 in route 254 set the last byte of the port region and of the
        // routing table, where a wrong offset would lose them.
        RmnRecord edges = randomRecord(4, kRouteCount);
        edges.comPortNumber = 255;
        edges.routingTable.setField(254, TargetField, 255);
        QTest::newRow("last byte of every region set") << edges;
    }
    void recordRoundTrip() {
        QFETCH(RmnRecord, record);
        const QByteArray bytes = EncodeRmnRecord(record);
        QCOMPARE(bytes.size(), kRmnRecordSize);
        QCOMPARE(bytes.left(12), QByteArray("_2rMnFoRmAt2"));
        QCOMPARE(quint8(bytes[12]), record.comPortNumber);
        // Encoding writes 0 into the final byte.
        QCOMPARE(int(bytes[kRmnRecordSize - 1]), 0);
        const std::optional<RmnRecord> back = DecodeRmnRecord(bytes);
        QVERIFY(back);
        QVERIFY(*back == record);
    }

    // Files written independently of the encoder: encoding what was decoded gives the same
    // bytes, and the fields sit where the layout puts them.
    void fileRoundTrip_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("routes");
        QTest::newRow("modbus_master") << fixture("modbus_master.rmn") << 3 << 3;
        QTest::newRow("modbus_master_changed") << fixture("modbus_master_changed.rmn") << 4 << 3;
    }
    void fileRoundTrip() {
        QFETCH(QByteArray, file);
        QFETCH(int, port);
        QFETCH(int, routes);
        QCOMPARE(file.size(), kRmnRecordSize);
        const std::optional<RmnRecord> r = DecodeRmnRecord(file);
        QVERIFY(r);
        QCOMPARE(int(r->comPortNumber), port);
        // The layout, traced from these checks: marker at bytes 0–11, port at 12, parameter block
        // bytes 0–73 at file bytes 13–86, and route entries of 11 bytes from byte 87. Route 2's
        // target field, at offset 10, is therefore file byte 87 + 22 + 10 = 119.
        QCOMPARE(int(r->paramBlock[0]), int(quint8(file[13])));
        QCOMPARE(int(r->paramBlock[73]), int(quint8(file[86])));
        QCOMPARE(r->routingTable.CountUsed(), routes);
        QCOMPARE(int(r->routingTable.field(2, NodeAddressField)), 120);
        QCOMPARE(int(r->routingTable.field(2, TargetField)), int(quint8(file[87 + 22 + 10])));
        QCOMPARE(EncodeRmnRecord(*r), file);
    }

    void trailingByteIgnored() {
        QByteArray file = fixture("modbus_master.rmn");
        // Decoding accepts any value in the final byte, and encoding writes it back as 0, so the
        // round trip differs from the file only there.
        file[kRmnRecordSize - 1] = char(0x5A);
        const std::optional<RmnRecord> r = DecodeRmnRecord(file);
        QVERIFY(r);
        QByteArray expected = file;
        expected[kRmnRecordSize - 1] = 0;
        QCOMPARE(EncodeRmnRecord(*r), expected);
    }

    void open_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<RmnOpenResult::Status>("status");
        QTest::addColumn<QString>("errorText");
        QTest::addColumn<QByteArray>("expectedRecord"); // the record's encoding when opened

        // The last column is the expected encoding of the opened record; it is empty for rows that
        // must not open.
        const QByteArray master = fixture("modbus_master.rmn");
        const QByteArray marker("_2rMnFoRmAt2");
        const QString bad = QStringLiteral("Bad data file format");

        QTest::newRow("saved record")
            << int(RegularFile) << master << RmnOpenResult::Opened << QString() << master;
        // A file holding just the marker opens. Every byte it lacks reads as zero, giving port 0,
        // an all-zero block and an empty table.
        QTest::newRow("marker only: port 0, zero block, empty table")
            << int(RegularFile) << fixture("marker_only.rmn") << RmnOpenResult::Opened << QString()
            << marker + QByteArray(kRmnRecordSize - 12, '\0');
        QByteArray shortFile = master.left(40);
        QTest::newRow("short file is zero-filled")
            << int(RegularFile) << shortFile << RmnOpenResult::Opened << QString()
            << shortFile + QByteArray(kRmnRecordSize - 40, '\0');
        QByteArray wrongSum = master;
        // Byte 13 + 72 is byte 72 of the block. Raising it by one still lets the file open, and
        // the changed byte is kept in the record.
        wrongSum[13 + 72] = char(quint8(wrongSum[13 + 72]) + 1);
        QTest::newRow("wrong checksum opens all the same")
            << int(RegularFile) << wrongSum << RmnOpenResult::Opened << QString() << wrongSum;
        // Bytes past the first kRmnRecordSize are ignored, so padding the file to 100 kB with 0x77
        // still yields the master record.
        QTest::newRow("100 kB file: only the first record counts")
            << int(RegularFile) << master + QByteArray(100 * 1024 - master.size(), char(0x77))
            << RmnOpenResult::Opened << QString() << master;

        // The marker must match exactly, case included. A different case, a marker cut to 11
        // bytes, or an empty file each give BadFormat with the same text.
        QTest::newRow("one letter in another case")
            << int(RegularFile) << fixture("bad_marker.rmn") << RmnOpenResult::BadFormat << bad
            << QByteArray();
        QTest::newRow("lower-case marker")
            << int(RegularFile) << QByteArray("_2rmnformat2") + master.mid(12)
            << RmnOpenResult::BadFormat << bad << QByteArray();
        QTest::newRow("marker cut short") << int(RegularFile) << marker.left(11)
                                          << RmnOpenResult::BadFormat << bad << QByteArray();
        QTest::newRow("empty file")
            << int(RegularFile) << QByteArray() << RmnOpenResult::BadFormat << bad << QByteArray();

        // Access failures carry the system's message for each error instead of a text of their
        // own.
        QTest::newRow("directory") << int(Directory) << QByteArray() << RmnOpenResult::AccessError
                                   << QStringLiteral("Is a directory") << QByteArray();
        QTest::newRow("missing path")
            << int(MissingPath) << QByteArray() << RmnOpenResult::AccessError
            << QStringLiteral("No such file or directory") << QByteArray();
        QTest::newRow("no read permission")
            << int(UnreadableFile) << master << RmnOpenResult::AccessError
            << QStringLiteral("Permission denied") << QByteArray();
    }
    void open() {
        QFETCH(int, kind);
        QFETCH(QByteArray, content);
        QFETCH(RmnOpenResult::Status, status);
        QFETCH(QString, errorText);
        QFETCH(QByteArray, expectedRecord);

        // The data tag becomes part of the file name, with ':' turned into '_', since one tag
        // contains a colon.
        const QString file = path(QStringLiteral("open_%1.rmn")
                                      .arg(QTest::currentDataTag())
                                      .replace(QLatin1Char(':'), QLatin1Char('_')));
        switch (PathKind(kind)) {
        case RegularFile:
            QVERIFY(writeFile(file, content));
            break;
        case Directory:
            QVERIFY(QDir().mkpath(file));
            break;
        case MissingPath:
            break;
        case UnreadableFile:
            // As root the read would succeed, so the row is skipped rather than failed.
            if (!permissionsEnforced(tmp_.path()))
                QSKIP("file permissions do not hold this user back (running as root)");
            QVERIFY(writeFile(file, content));
            // The file is write-only for its owner: it exists but cannot be read.
            QVERIFY(QFile::setPermissions(file, QFileDevice::WriteOwner));
            break;
        }

        const RmnOpenResult result = OpenRmnFile(file);
        QCOMPARE(result.status, status);
        QCOMPARE(result.errorText, errorText);
        // ok() must be true exactly when the status is Opened.
        QCOMPARE(result.ok(), status == RmnOpenResult::Opened);
        if (result.ok())
            QCOMPARE(EncodeRmnRecord(result.record), expectedRecord);

        // Opening changes nothing on disk and creates nothing.
        switch (PathKind(kind)) {
        case RegularFile:
            QCOMPARE(readAll(file), content);
            break;
        case MissingPath:
            QVERIFY(!QFileInfo::exists(file));
            break;
        case Directory:
            QVERIFY(QFileInfo(file).isDir());
            break;
        case UnreadableFile:
            // Read permission is given back so the content can be compared and the temporary
            // folder removed.
            QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            QCOMPARE(readAll(file), content);
            break;
        }
    }

    void saveNewFile() {
        const QString file = path(QStringLiteral("new.rmn"));
        const RmnRecord record = randomRecord(7, 5);
        const RmnSaveResult result = SaveRmnFile(file, record);
        QVERIFY2(result.ok, qPrintable(result.errorText));
        // A successful save leaves errorText empty.
        QVERIFY(result.errorText.isEmpty());
        QCOMPARE(readAll(file), EncodeRmnRecord(record));
        // The record holds the AES key: owner only.
        QCOMPARE(QFile::permissions(file) & kAllPermissionBits,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void saveOverExistingFile_data() {
        QTest::addColumn<int>("oldSize");
        QTest::addColumn<QFileDevice::Permissions>("perms");
        using P = QFileDevice;
        const QFileDevice::Permissions ownerRw = P::ReadOwner | P::WriteOwner;
        QTest::newRow("longer file, rw-r--r--")
            << 100 * 1024 << (ownerRw | P::ReadGroup | P::ReadOther);
        QTest::newRow("shorter file, rw-r-----") << 12 << (ownerRw | P::ReadGroup);
        QTest::newRow("same size, rw-------") << kRmnRecordSize << ownerRw;
    }
    void saveOverExistingFile() {
        QFETCH(int, oldSize);
        QFETCH(QFileDevice::Permissions, perms);
        const QString file = path(QStringLiteral("existing_%1.rmn").arg(oldSize));
        QVERIFY(writeFile(file, QByteArray(oldSize, char(0xEE))));
        QVERIFY(QFile::setPermissions(file, perms));

        const RmnRecord record = randomRecord(8, 2);
        const RmnSaveResult result = SaveRmnFile(file, record);
        QVERIFY2(result.ok, qPrintable(result.errorText));
        QCOMPARE(readAll(file), EncodeRmnRecord(record));
        // The old file was longer than, shorter than or equal to a record. The saved file must
        // have exactly the record's size, so nothing of a longer old file remains, and it must
        // keep the old permission bits instead of being reset to owner-only.
        QCOMPARE(QFileInfo(file).size(), qint64(kRmnRecordSize));
        QCOMPARE(QFile::permissions(file) & kAllPermissionBits, perms);
    }

    // A failed save reports the system's text and leaves what was on disk as it was.
    void saveFailure_data() {
        QTest::addColumn<QString>("dirName");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("oldFileExists");
        QTest::addColumn<QString>("errorText");
        // Works as root too: the file exists, but the copy that would replace it cannot
        // be given a name beside it.
        QTest::newRow("name leaves no room for the replacement copy")
            << QStringLiteral("longname") << QString(251, QLatin1Char('n')) + ".rmn" << true
            << QStringLiteral("File name too long");
        QTest::newRow("parent is a regular file")
            << QStringLiteral("parentfile") << QStringLiteral("plain/x.rmn") << false
            << QStringLiteral("Not a directory");
        QTest::newRow("read-only folder") << QStringLiteral("readonly") << QStringLiteral("a.rmn")
                                          << true << QStringLiteral("Permission denied");
    }
    void saveFailure() {
        QFETCH(QString, dirName);
        QFETCH(QString, fileName);
        QFETCH(bool, oldFileExists);
        QFETCH(QString, errorText);

        const QString dir = path(dirName);
        QVERIFY(QDir().mkpath(dir));
        // In the first row the name is 251 + 4 = 255 characters, at the usual 255-byte limit for
        // one name on Linux file systems, so the file itself can still be written.
        const QString file = dir + QLatin1Char('/') + fileName;
        const QByteArray old = fixture("modbus_master.rmn");
        if (oldFileExists)
            QVERIFY(writeFile(file, old));
        else
            QVERIFY(writeFile(dir + QStringLiteral("/plain"), "plain"));

        const bool readOnly = dirName == QLatin1String("readonly");
        if (readOnly) {
            if (!permissionsEnforced(dir))
                QSKIP("folder permissions do not hold this user back (running as root)");
            // The folder allows read and search only: the old file stays readable, but nothing can
            // be created or renamed in the folder.
            QVERIFY(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }

        const RmnSaveResult result = SaveRmnFile(file, randomRecord(9, 1));
        // Write permission is restored before any check can end the test, so the temporary folder
        // can still be removed.
        if (readOnly)
            QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
        QVERIFY(!result.ok);
        QCOMPARE(result.errorText, errorText);
        if (oldFileExists)
            QCOMPARE(readAll(file), old);
        else
            QVERIFY(!QFileInfo::exists(file));
        // No temporary copy is left behind.
        const QStringList left = QDir(dir).entryList(QDir::Files | QDir::NoDotAndDotDot);
        // The one file left is the old record, or the file named plain when no old record was
        // written.
        QCOMPARE(left.size(), 1);
    }

    void saveThenOpen() {
        const QString file = path(QStringLiteral("saved.rmn"));
        // A full table sent through disk and back checks the whole record, not only a prefix.
        const RmnRecord record = randomRecord(10, kRouteCount);
        QVERIFY(SaveRmnFile(file, record).ok);
        const RmnOpenResult opened = OpenRmnFile(file);
        QVERIFY(opened.ok());
        QVERIFY(opened.record == record);
    }

    void loadIntoConfiguration() {
        const std::optional<RmnRecord> record = DecodeRmnRecord(fixture("modbus_master.rmn"));
        QVERIFY(record);
        Configuration config;
        LoadRecordIntoConfiguration(*record, config);
        QCOMPARE(config.comPortNumber, 3);
        QVERIFY(config.configLoaded);
        // Right after loading, the configuration counts as unchanged.
        QVERIFY(!config.IsConfigChanged());
        QCOMPARE(int(config.model.OperatingMode), 2);
        QVERIFY(config.model.IsMaster);
        QCOMPARE(int(config.model.BandCode), 4);
        QCOMPARE(config.model.StartAddr, 300);
        QVERIFY(RecordFromConfiguration(config) == *record);

        // 0x103 = 259 keeps only its low byte in the one-byte port field of the record, so it
        // becomes 3.
        config.comPortNumber = 0x103; // only the low byte travels
        QCOMPARE(int(RecordFromConfiguration(config).comPortNumber), 3);
    }
};

QTEST_GUILESS_MAIN(TestRmnFile)
#include "tst_rmnfile.moc"
