// A record as the history keeps it: the key masked (and the block's sum with it), the
// fingerprint of a configuration, the stored bytes, where the history lives (a URL
// with a password refused), and the record for programs (JSON, CSV).

#include "files/rmnfile.h"
#include "files/safefile.h"
#include "history/historylocation.h"
#include "history/historyrecord.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace knet7;

namespace {

const QString kTemplate = QStringLiteral(KNET7_TEST_DATA_DIR "/modbus_master.rmn");

// Writes the first kAesKeySize bytes of `key` into the parameter block at kAesKeyOffset, then
// stores a fresh checksum so the block's sum matches its new contents. `key.at(i)` needs at least
// kAesKeySize bytes; every key passed in this file is 16 bytes long.
RmnRecord withKey(RmnRecord r, const QByteArray& key) {
    for (int i = 0; i < kAesKeySize; ++i)
        r.paramBlock[size_t(kAesKeyOffset + i)] = quint8(key.at(i));
    StoreParamBlockChecksum(r.paramBlock);
    return r;
}

// Every test in this file starts from the record in the template file. qFatal ends the whole run
// if that file cannot be opened, so no test runs against an empty record.
RmnRecord templateRecord() {
    const RmnOpenResult opened = OpenRmnFile(kTemplate);
    if (!opened.ok())
        qFatal("no template");
    return opened.record;
}

} // namespace

class TestHistoryRecord : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void maskedKey_data();
    void maskedKey();
    void fingerprint();
    void imageKeepsKeyOnlyWhenAsked_data();
    void imageKeepsKeyOnlyWhenAsked();
    void storedBytes();
    void location_data();
    void location();
    void environmentNamesTheStore();
    void forPrograms();
};

// An all-zero key counts as no key. sumError shifts the stored sum away from the computed one, so
// one row checks that masking leaves a wrong sum exactly as wrong.
void TestHistoryRecord::maskedKey_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("sumError"); // added to the stored sum before masking
    QTest::newRow("a key, sum right") << QByteArray("Pump station 7!!") << 0;
    QTest::newRow("bytes 255, sum right") << QByteArray(16, char(0xFF)) << 0;
    QTest::newRow("a key, sum wrong by 3") << QByteArray("0123456789abcdef") << 3;
    QTest::newRow("no key") << QByteArray(16, '\0') << 0;
}

void TestHistoryRecord::maskedKey() {
    QFETCH(QByteArray, key);
    QFETCH(int, sumError);
    RmnRecord r = withKey(templateRecord(), key);
    // The sum wraps in quint16 and is stored low byte first at bytes 72 and 73. For example, a
    // computed sum of 0x12FE with sumError 3 gives 0x1301, stored as 0x01 at 72 and 0x13 at 73.
    const quint16 sum = quint16(ParamBlockChecksum(r.paramBlock) + sumError);
    r.paramBlock[72] = quint8(sum & 0xFF);
    r.paramBlock[73] = quint8(sum >> 8);

    const RmnRecord m = MaskedKey(r);
    // The original holds a key exactly when its key bytes are not all zero; the masked copy never
    // holds one.
    QCOMPARE(HoldsKey(r), key != QByteArray(16, '\0'));
    QVERIFY(!HoldsKey(m));
    // Every byte but the key's and the sum's stays; the sum stays as right or as wrong.
    for (int i = 0; i < kParamDataSize; ++i)
        if (i < kAesKeyOffset || i >= kAesKeyOffset + kAesKeySize)
            QCOMPARE(m.paramBlock[size_t(i)], r.paramBlock[size_t(i)]);
    // Reads the masked block's stored sum back in the same low-byte-first order.
    const quint16 stored = quint16(m.paramBlock[72] | m.paramBlock[73] << 8);
    // The stored sum minus the recomputed one, wrapped to 16 bits, must still be sumError.
    // MaskedKey therefore moves the stored sum along with the key bytes it clears: a right sum
    // stays right, and one wrong by 3 stays wrong by 3.
    QCOMPARE(int(quint16(stored - ParamBlockChecksum(m.paramBlock))), sumError);
    // Masking changes only the parameter block; the routing table and the port number are carried
    // over unchanged.
    QCOMPARE(m.routingTable, r.routingTable);
    QCOMPARE(m.comPortNumber, r.comPortNumber);
}

// The record is saved with an all-zero key, so the file holds no key bytes for the hash to see.
void TestHistoryRecord::fingerprint() {
    const RmnRecord plain = withKey(templateRecord(), QByteArray(16, '\0'));
    QTemporaryDir dir;
    const QString file = dir.filePath("unit.rmn");
    QVERIFY(SaveRmnFile(file, plain).ok);
    QByteArray bytes;
    QVERIFY(ReadWholeFile(file, 4096, bytes).ok);
    // Bytes 13 to 2891 of the file: what sha256sum of them gives.
    const QString expected = QString::fromLatin1(
        QCryptographicHash::hash(bytes.mid(13, 2879), QCryptographicHash::Sha256).toHex());
    QCOMPARE(ConfigurationSha256(plain), expected);
    // A SHA-256 digest is 32 bytes, which is 64 hex characters.
    QCOMPARE(ConfigurationSha256(plain).size(), 64);

    // Not the port's, not the key's; every other byte's.
    RmnRecord otherPort = plain;
    // The port number is left out of the fingerprint, so the same configuration on another port
    // hashes the same.
    otherPort.comPortNumber = 9;
    QCOMPARE(ConfigurationSha256(otherPort), expected);
    // The key bytes are left out too, which is why a masked copy of a record keeps the record's
    // fingerprint.
    QCOMPARE(ConfigurationSha256(withKey(plain, "Pump station 7!!")), expected);
    RmnRecord otherRoute = plain;
    // A change to one routing-table entry must change the hash; the routing table is part of what
    // is hashed.
    otherRoute.routingTable.setField(254, TargetField, 1);
    QVERIFY(ConfigurationSha256(otherRoute) != expected);
    RmnRecord otherCounter = plain;
    // Flipping one bit in a parameter-block byte outside the key must also change the hash.
    otherCounter.paramBlock[32] ^= 1;
    QVERIFY(ConfigurationSha256(otherCounter) != expected);
}

// `keep` matters only when there is a key. Without a key the state is NotSet either way, and
// nothing is stored.
void TestHistoryRecord::imageKeepsKeyOnlyWhenAsked_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<int>("expected"); // HistoryKey
    QTest::addColumn<bool>("keyStored");
    QTest::newRow("no key") << QByteArray(16, '\0') << false << int(HistoryKey::NotSet) << false;
    QTest::newRow("no key, keys kept")
        << QByteArray(16, '\0') << true << int(HistoryKey::NotSet) << false;
    QTest::newRow("key masked") << QByteArray("Pump station 7!!") << false
                                << int(HistoryKey::SetNotStored) << false;
    QTest::newRow("key kept") << QByteArray("Pump station 7!!") << true
                              << int(HistoryKey::SetStored) << true;
}

void TestHistoryRecord::imageKeepsKeyOnlyWhenAsked() {
    QFETCH(QByteArray, key);
    QFETCH(bool, keep);
    QFETCH(int, expected);
    QFETCH(bool, keyStored);
    const RmnRecord r = withKey(templateRecord(), key);
    // `keep` decides whether the stored copy holds the key or has it masked; the image always
    // carries a stored record.
    const HistoryImage image = MakeHistoryImage(r, keep);
    QCOMPARE(int(image.key), expected);
    QVERIFY(image.record);
    QCOMPARE(HoldsKey(*image.record), keyStored);
    // The fingerprint is the same for the original and for the stored copy, because the key is not
    // hashed.
    QCOMPARE(image.sha256, ConfigurationSha256(r));
    QCOMPARE(image.sha256, ConfigurationSha256(*image.record));
    // Only checked when the record holds a key, because otherwise there is no key text to look
    // for. The stored bytes unpack with qUncompress, and the key appears in them only when it was
    // kept.
    if (HoldsKey(r))
        QCOMPARE(qUncompress(StoredImageBytes(*image.record)).contains(key), keyStored);
    // The image's address and system code must equal the values unpacked from the record's own
    // parameter block.
    ConfigModel m;
    UnpackParamBlock(r.paramBlock, m);
    QCOMPARE(image.ownAddress, int(m.OwnAddress));
    QCOMPARE(image.systemCode, int(m.SystemCode));
}

void TestHistoryRecord::storedBytes() {
    RmnRecord r = templateRecord();
    // A port number other than the template's checks that the stored bytes carry the port through
    // the round trip.
    r.comPortNumber = 4;
    const QByteArray stored = StoredImageBytes(r);
    // The stored form is compressed. A routing table that is mostly free entries packs small, so
    // the whole record fits in under 1000 bytes.
    QVERIFY(stored.size() < 1000); // most of a routing table is free entries
    QCOMPARE(ImageFromStoredBytes(stored), std::optional<RmnRecord>(r));
    // Empty input, input that is not compressed at all, and well-compressed bytes that are no
    // record each give nullopt.
    QCOMPARE(ImageFromStoredBytes(QByteArray()), std::nullopt);
    QCOMPARE(ImageFromStoredBytes("not a record"), std::nullopt);
    QCOMPARE(ImageFromStoredBytes(qCompress(QByteArray(100, 'x'))), std::nullopt);
    // Dropping the last 4 bytes leaves compressed data that cannot be unpacked.
    QByteArray cut = stored;
    cut.chop(4);
    // qUncompress warns about the damaged data. ignoreMessage expects that warning, and the test
    // fails if it does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("qUncompress"));
    QCOMPARE(ImageFromStoredBytes(cut), std::nullopt);
}

// A kind of -1 means the text is refused, and `error` is a part the reason must contain. A port of
// -1 means no port was given.
void TestHistoryRecord::location_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind"); // -1: refused
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("error"); // a part of the reason
    const int shared = int(HistoryLocation::Kind::Shared);
    QTest::newRow("host and port")
        << "postgresql://line@db.plant:5433/history" << shared << "db.plant" << 5433 << "line"
        << "history"
        << ""
        << "";
    QTest::newRow("postgres://, no port")
        << "postgres://line@db/history" << shared << "db" << -1 << "line"
        << "history"
        << ""
        << "";
    // The authority has no host, so the host and port come from the query parameters. They are
    // then taken out of `options`, which stays empty.
    QTest::newRow("socket folder") << "postgresql://line@/history?host=/run/postgresql&port=5432"
                                   << shared << "/run/postgresql" << 5432 << "line"
                                   << "history"
                                   << ""
                                   << "";
    // The brackets around the IPv6 address are dropped from the host, and sslmode stays in the
    // options.
    QTest::newRow("IPv6 and options")
        << "postgresql://line@[::1]:6000/h?sslmode=require" << shared << "::1" << 6000 << "line"
        << "h"
        << "sslmode=require"
        << "";
    // The user name is percent-decoded, so %20 becomes a space.
    QTest::newRow("escaped user") << "postgresql://bench%201@host/h" << shared << "host" << -1
                                  << "bench 1"
                                  << "h"
                                  << ""
                                  << "";
    // A password in the authority, or a password query parameter, is refused. So is a port that is
    // not a number, and any scheme other than postgres or postgresql.
    QTest::newRow("password in the user part")
        << "postgresql://line:secret@db/history" << -1 << "" << -1 << ""
        << ""
        << ""
        << "holds a password";
    QTest::newRow("password as a parameter")
        << "postgresql://line@db/history?password=secret" << -1 << "" << -1 << ""
        << ""
        << ""
        << "~/.pgpass or PGPASSWORD";
    QTest::newRow("a port that is none")
        << "postgresql://line@db:http/history" << -1 << "" << -1 << ""
        << ""
        << ""
        << "is no port";
    QTest::newRow("another scheme") << "mysql://line@db/history" << -1 << "" << -1 << ""
                                    << ""
                                    << ""
                                    << "begins with postgresql://";
    // The word "off" turns the history off. Any other text that is not a URL is taken as the path
    // of a local SQLite file.
    QTest::newRow("off") << "off" << int(HistoryLocation::Kind::Off) << "" << -1 << ""
                         << ""
                         << ""
                         << "";
    QTest::newRow("a file") << "/srv/line/history.sqlite" << int(HistoryLocation::Kind::Local) << ""
                            << -1 << ""
                            << ""
                            << ""
                            << "";
}

void TestHistoryRecord::location() {
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, user);
    QFETCH(QString, database);
    QFETCH(QString, options);
    QFETCH(QString, error);
    const HistoryLocationChoice c = ParseHistoryLocation(text);
    if (kind < 0) {
        QVERIFY(!c.location);
        QVERIFY2(c.error.contains(error), qPrintable(c.error));
        // A refusal must never repeat the password it found.
        QVERIFY2(!c.error.contains("secret"), qPrintable(c.error)); // never repeated
        return;
    }
    QVERIFY2(c.location, qPrintable(c.error));
    QCOMPARE(int(c.location->kind), kind);
    // For a local file, the text given is kept unchanged as the path.
    if (kind == int(HistoryLocation::Kind::Local))
        QCOMPARE(c.location->sqlitePath, text);
    if (kind != int(HistoryLocation::Kind::Shared))
        return;
    QCOMPARE(c.location->host, host);
    QCOMPARE(c.location->port, port);
    QCOMPARE(c.location->user, user);
    QCOMPARE(c.location->database, database);
    QCOMPARE(c.location->options, options);
    // describe() gives back exactly the text that was parsed for each of these shared locations.
    QCOMPARE(c.location->describe(), text);
    // A shared location still carries the default SQLite path alongside its server details.
    QCOMPARE(c.location->sqlitePath, DefaultHistoryPath());
}

void TestHistoryRecord::environmentNamesTheStore() {
    // The default path is built from XDG_DATA_HOME, so a temporary folder stands in for it. The
    // history variable is cleared so the first call sees no setting at all.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    qunsetenv(kHistoryEnvironment);
    // With nothing given, the file is XDG_DATA_HOME/knet7-configurator/history.sqlite.
    QCOMPARE(ChooseHistoryLocation({}, {}).location->sqlitePath,
             home.path() + "/knet7-configurator/history.sqlite");
    QCOMPARE(int(ChooseHistoryLocation({}, "off").location->kind), int(HistoryLocation::Kind::Off));
    qputenv(kHistoryEnvironment, "postgresql://line@db/history");
    // A value in the environment wins over the second argument's "off", and the location carries
    // the URL.
    QCOMPARE(ChooseHistoryLocation({}, "off").location->url, "postgresql://line@db/history");
    // The first argument wins over the environment.
    QCOMPARE(int(ChooseHistoryLocation("off", {}).location->kind), int(HistoryLocation::Kind::Off));
    qputenv(kHistoryEnvironment, "off");
    QCOMPARE(int(ChooseHistoryLocation({}, {}).location->kind), int(HistoryLocation::Kind::Off));
    // Both variables are cleared so that later tests see neither.
    qunsetenv(kHistoryEnvironment);
    qunsetenv("XDG_DATA_HOME");
}

void TestHistoryRecord::forPrograms() {
    HistoryRecord read;
    read.id = "0f0e0d0c-0000-4000-8000-000000000001";
    read.time = QDateTime(QDate(2026, 5, 20), QTime(8, 9, 10, 11), Qt::UTC);
    read.station = "bench-2";
    read.user = "anna";
    read.program = "knet7ctl";
    read.port = "COM2 (/dev/ttyUSB0)";
    read.action = HistoryAction::Read;
    read.outcome = historyoutcome::Success;
    // Quotes, a comma and a newline in the message test the CSV quoting and the single-line form.
    read.message = "Configuration successfully read, \"all\"\nof it";
    read.model = "Lumet";
    // The image is made with the key masked, so no output format should show the key text.
    read.image = MakeHistoryImage(withKey(templateRecord(), "Pump station 7!!"), false);
    read.ownAddress = read.image->ownAddress;
    read.systemCode = read.image->systemCode;

    HistoryRecord batch = read;
    batch.id = "0f0e0d0c-0000-4000-8000-000000000002";
    batch.action = HistoryAction::Batch;
    batch.run = "/srv/runs/may";
    batch.row = 3;
    batch.label = "SN 0042";
    // Batch-only fields: the run, its row, the label and the configuration found before the write.
    batch.previous = MakeHistoryImage(templateRecord(), false);

    HistoryRecord counter = read;
    counter.action = HistoryAction::Counter;
    counter.image.reset();
    // A counter record carries no image, and -1 marks an address and system code that were not
    // read. Both come out as JSON null.
    counter.ownAddress = counter.systemCode = -1;

    const QJsonObject r = HistoryRecordJson(read);
    // The time is written in UTC with milliseconds and a trailing Z.
    QCOMPARE(r["time"].toString(), "2026-05-20T08:09:10.011Z");
    QCOMPARE(r["unit"]["OwnAddress"].toInt(), read.ownAddress);
    QCOMPARE(r["unit"]["Model"].toString(), "Lumet");
    QCOMPARE(r["sha256"].toString(), read.image->sha256);
    QCOMPARE(r["key"].toString(), "set (not stored)");
    // Batch-only fields are left out of a read record's JSON rather than written as empty values.
    QVERIFY(!r.contains("run") && !r.contains("row") && !r.contains("previousSha256"));
    const QJsonObject b = HistoryRecordJson(batch);
    QCOMPARE(b["run"].toString(), "/srv/runs/may");
    QCOMPARE(b["row"].toInt(), 3);
    QCOMPARE(b["unit"]["Label"].toString(), "SN 0042");
    QCOMPARE(b["previousSha256"].toString(), batch.previous->sha256);
    const QJsonObject c = HistoryRecordJson(counter);
    QVERIFY(c["unit"]["OwnAddress"].isNull());
    QVERIFY(c["sha256"].isNull());

    const QByteArray csv = HistoryCsv({read, batch});
    // Only the header line is checked after splitting, because the quoted message carries its own
    // newline into the CSV.
    const QList<QByteArray> lines = csv.split('\n');
    QVERIFY(lines[0].startsWith("id,time,station,user,"));
    // Inner quotes are doubled, and the field is wrapped in quotes with its newline kept as it is.
    QVERIFY(csv.contains(",\"Configuration successfully read, \"\"all\"\"\nof it\","));
    QVERIFY(csv.contains(",SN 0042,/srv/runs/may,3,"));
    // The masked key's text appears nowhere in the CSV.
    QVERIFY(!csv.contains("Pump station"));
    // The one-line form states the key's state and stays on a single line, even though the message
    // holds a newline.
    QVERIFY(HistoryLine(read).contains("(key set (not stored))"));
    QVERIFY(!HistoryLine(read).contains('\n'));
}

QTEST_GUILESS_MAIN(TestHistoryRecord)
#include "tst_historyrecord.moc"
