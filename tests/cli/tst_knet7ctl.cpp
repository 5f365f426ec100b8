// knet7ctl show, diff and routes, run as a separate program on .rmn fixtures.

#include "profile/unitfields.h"

#include <QDir>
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

// Path of the command under test, taken from a build-time macro; initTestCase stops the whole run
// when no executable is found there.
const QString kProgram = QStringLiteral(KNET7_BINARY_DIR "/cli/knet7ctl");
// Fixture directory from the build; every name passed to data() is looked up under it.
const QString kDataDir = QStringLiteral(KNET7_TEST_DATA_DIR);

// Joins a fixture name to kDataDir with a forward slash, so "modbus_master.rmn" becomes "<data
// dir>/modbus_master.rmn"; it does not check that the file exists.
QString data(const char* name) {
    return kDataDir + QLatin1Char('/') + QLatin1String(name);
}

// Returns the whole file, or an empty array when the file cannot be opened, so a missing file
// shows up as a failed comparison.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file's content and reports success only when opening works and every byte is
// written; a short write counts as failure.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Result of one child process. exitCode stays -1 and both streams stay empty when the process
// timed out or crashed, and no test expects -1, so such a run fails its checks.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Starts program with args, waits up to 10 seconds, then collects the exit code, stdout and stderr
// separately. The streams are never merged, so each test can require an empty stderr or an empty
// stdout on its own.
Run run(const QString& program, const QStringList& args) {
    QProcess p;
    // The history of the user running the tests is left alone.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KNET7_HISTORY"), QStringLiteral("off"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    // A timeout or an abnormal exit returns the default Run without reading either stream.
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Most tests use this shortcut; version() calls run() directly because it also starts the other
// programs.
Run knet7ctl(const QStringList& args) {
    return run(kProgram, args);
}

// The fields of ConfigModel, by name.
const QStringList kModelFieldNames = {
    "SafeValue",    "SpacingCode",  "OperatingMode", "IsMaster",
    "PowerLevel",   "FlowControl",  "AckEnabled",    "NakToDte",
    "AddrFromDte",  "RxAddrForTx",  "Broadcasting",  "AddrToDte",
    "LbtEnabled",   "AesEnabled",   "CycleTimeUnit", "AnalogOn",
    "Diagnostic",   "Rs485",        "LedOn",         "SafeTimeInHours",
    "SafeStateOn",  "ChannelFlags", "BandCode",      "SystemCode",
    "OwnAddress",   "Digipeaters",  "TargetAddress", "BaudIndex",
    "Parity",       "TimeDtx",      "PowerSaveOff",  "PowerSaveOn",
    "Repetitions",  "CycleTime",    "IntNodeAddr",   "NumUnits",
    "EtxtNodeAddr", "StartAddr",    "Quantity",      "BootTime",
    "ModTimeout",   "Counter",      "AesKey",        "ChannelRegisters",
    "SpareBytes",
};

constexpr int kBlockOffset = 13;
// Offset of the routing table: 2805 bytes of 11-byte entries (255 entries), ending at 87 + 2805 =
// 2892, the last byte of the 2893-byte record. Each entry holds node, system code, D1..D8 and
// target in that order, as the edits in diff_data show.
constexpr int kRoutingOffset = 87;

} // namespace

// Runs the command-line tool as a child process against fixtures and temporary files, and checks
// exit code, stdout and stderr. The exit codes the tests expect are 0 for success or equal files,
// 1 for an unusable file or CSV, 2 for a usage error and 3 for differences found.
class TestKnet7ctl : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    // Caches `show` runs by path and is filled only by show(), so several slots share one run of
    // the same fixture. A path must not be rewritten after its first show(), because the cached
    // output would no longer match the file; each variant gets its own name.
    QHash<QString, Run> shown_;

    // Writes a variant of modbus_master.rmn whose bytes `edit` changes.
    QString variant(const QString& name, const std::function<void(QByteArray&)>& edit) {
        // Every variant starts from the unchanged fixture bytes, so edits never pile up from one
        // variant to the next.
        QByteArray bytes = readAll(data("modbus_master.rmn"));
        edit(bytes);
        // The variant lives in tmp_, which is removed together with the test object.
        const QString path = tmp_.filePath(name);
        writeFile(path, bytes);
        return path;
    }

    // Runs `show` at most once per path and returns the cached Run for it.
    const Run& show(const QString& path) {
        if (!shown_.contains(path))
            shown_.insert(path, knet7ctl({QStringLiteral("show"), path}));
        return shown_[path];
    }

private Q_SLOTS:
    void initTestCase() {
        // tmp_ must be usable before any _data function calls tmp_.filePath.
        QVERIFY(tmp_.isValid());
        // Stops the run with the program path in the message when the binary is missing, instead
        // of letting every slot fail on its own.
        QVERIFY2(QFileInfo(kProgram).isExecutable(), qPrintable(kProgram));
    }

    // Each row pairs a fixture with one whole line that must appear in the `show` output, and the
    // row is named by the line's first 40 characters. The checksum line shows the rule: the plain
    // sum of block bytes 0..71 is compared with the stored value, here 3048 both times.
    void showText_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("line");
        const QString master = data("modbus_master.rmn");
        const QStringList lines = {
            "Serial port: COM3",
            "Operating mode: Modbus Standard, Master",
            "Band: 4 = 869.400 - 869.650 MHz - P 500mW - Non specific use - D.C. <= 10% or "
            "LBT + AFA",
            "Channel spacing: 1 = 25 KHz (9600 bps)",
            "  Ch 1  enabled   RX 869.50000 MHz  TX 869.50000 MHz",
            "  Ch 2  enabled   RX 869.52500 MHz  TX 869.52500 MHz",
            "  Ch 3  disabled  RX 0.00000 MHz  TX 0.00000 MHz",
            "  RX and TX linked: yes",
            "Parameter checksum: ok (sum of bytes 0..71 = 3048, stored 3048)",
            "  SafeValue         5           safety timer 5 minutes",
            "  PowerLevel        2           RF power high",
            "  AesEnabled        true        AES-128 encryption: on",
            "  ChannelFlags      19          channels 1, 2 enabled; RX and TX linked",
            "  BaudIndex         4           DTE baud rate 9600",
            "  Parity            0           parity none",
            "  CycleTime         10          cycle update every 10 seconds",
            "  StartAddr         300         starting address of the registers read from the "
            "external node",
            "  BootTime          20          external node or sensor ready after 2.0 s (100 ms "
            "steps)",
            "  ModTimeout        5           longest wait for the modbus reply 0.5 s (100 ms "
            "steps)",
            "  Counter           1234567     counter value reported by the modem",
            "  AesKey            set (16 bytes, hidden)  AES-128 key",
            "Routing table: 3 used entries",
            "              System Code   D1   D2   D3   D4   D5   D6   D7   D8  Target",
            "                       |    |    |    |    |    |    |    |    |    |",
            "Node Address 7  =      1    3    4    0    0    0    0    0    0  255",
            "Node Address 12  =     1    0    0    0    0    0    0    0    0   12",
            "Node Address 120  =    7   45  200    0    0    0    0    0    0    9",
        };
        for (const QString& line : lines)
            QTest::newRow(qPrintable(line.left(40))) << master << line;

        // marker_only.rmn is 12 bytes long. `show` still prints every section and treats the
        // absent bytes as zero: COM0, band code 0, a sum of 0 matching a stored 0, no key and no
        // routes. routes --import refuses the same file as too short.
        const QString markerOnly = data("marker_only.rmn");
        for (const char* line : {
                 "Serial port: COM0",
                 "Operating mode: Mirror, Slave",
                 "Band: 0 = no band (code 0)",
                 "Channel spacing: 0 = 12.5 KHz (4800 bps)",
                 "Parameter checksum: ok (sum of bytes 0..71 = 0, stored 0)",
                 "  BaudIndex         0           no baud rate (code 0)",
                 "  AesKey            not set (all zero)  AES-128 key",
                 "Routing table: 0 used entries",
             })
            QTest::newRow(qPrintable(QStringLiteral("marker only: ") + line))
                << markerOnly << QString::fromLatin1(line);
    }
    // Matching works on whole lines after splitting on '\n', so the indentation and column spacing
    // in the rows count. On failure the full output is printed.
    void showText() {
        QFETCH(QString, file);
        QFETCH(QString, line);
        const Run& r = show(file);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QByteArray());
        const QStringList lines = QString::fromUtf8(r.out).split(QLatin1Char('\n'));
        QVERIFY2(lines.contains(line), qPrintable(QString::fromUtf8(r.out)));
    }

    // The listing ends the text: each entry line followed by an empty line.
    void showListingLayout() {
        // The output must end with this text byte for byte: the column ruler, then each used entry
        // in table order, each followed by a blank line.
        const Run& r = show(data("modbus_master.rmn"));
        QVERIFY(r.out.endsWith(
            "                       |    |    |    |    |    |    |    |    |    |\n\n"
            "Node Address 7  =      1    3    4    0    0    0    0    0    0  255\n\n"
            "Node Address 12  =     1    0    0    0    0    0    0    0    0   12\n\n"
            "Node Address 120  =    7   45  200    0    0    0    0    0    0    9\n\n"));
        // Line ends must be plain '\n' with no carriage returns.
        QVERIFY(!r.out.contains('\r'));
    }

    // The key (bytes 17 .. 32) shows nowhere in the text, in any usual spelling.
    void showHidesKey() {
        // Reuses the cached run from showText where there is one.
        const QByteArray out = show(data("modbus_master.rmn")).out;
        QVERIFY(!out.isEmpty());
        // Three spellings are checked: decimal with spaces, hex run together and hex with spaces.
        // Lower-casing the output makes the hex checks ignore case.
        QVERIFY(!out.contains("17 18 19 20"));
        QVERIFY(!out.toLower().contains("1112131415"));
        QVERIFY(!out.toLower().contains("11 12 13 14"));
    }

    // Without --with-key the machine form says whether a key is set, never its bytes.
    void showJsonKeepsTheKey() {
        // Here "--json" comes before the file while showJson puts it after, so the tool must
        // accept both orders.
        const Run r = knet7ctl({"show", "--json", data("modbus_master.rmn")});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject root = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(root.value("ConfigModel").toObject().value("AesKey"),
                 QJsonValue("set (16 bytes, hidden)"));
        const QJsonArray block = root.value("ParamBlock").toArray();
        QCOMPARE(block.size(), 74);
        // ParamBlock indices 36..51 (file bytes 49..64) are 16 nulls in place of the key. The
        // array keeps its length of 74, so the indices of all other bytes stay the same.
        for (int i = 36; i < 52; ++i)
            QVERIFY(block[i].isNull());
        // Index 35, just before the hidden range, still carries its real byte, which confines the
        // hiding to exactly those 16 positions.
        QCOMPARE(block[35].toInt(-1),
                 int(quint8(readAll(data("modbus_master.rmn"))[kBlockOffset + 35])));
    }

    void showChecksumMismatch() {
        // Zeroes block byte 72. The stored 3048 is 11 * 256 + 232, and clearing the low byte
        // leaves 2816 = 11 * 256. So the stored checksum is a little-endian 16-bit value in bytes
        // 72..73, and the computed sum stays 3048 because it covers only bytes 0..71.
        const QString file = variant("badsum.rmn", [](QByteArray& b) { b[kBlockOffset + 72] = 0; });
        const Run& r = show(file);
        // A mismatch is reported in the output, not treated as an error: the exit code stays 0 in
        // both text and JSON form.
        QCOMPARE(r.exitCode, 0);
        QVERIFY(QString::fromUtf8(r.out).split('\n').contains(
            "Parameter checksum: MISMATCH (sum of bytes 0..71 = 3048, stored 2816)"));
        const Run j = knet7ctl({"show", "--json", file});
        QCOMPARE(j.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(j.out).object().value("ChecksumOk"), QJsonValue(false));
    }

    void showJson() {
        const QString file = data("modbus_master.rmn");
        const QByteArray bytes = readAll(file);
        // With --with-key nothing is hidden, so ParamBlock can be compared with the raw file byte
        // by byte.
        const Run r = knet7ctl({"show", file, "--json", "--with-key"});
        QCOMPARE(r.exitCode, 0);
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonObject root = doc.object();

        QStringList keys = root.keys();
        keys.sort();
        // The top-level object has exactly these five members, no more and no fewer.
        QCOMPARE(keys, QStringList({"ChecksumOk", "ComPortNumber", "ConfigModel", "ParamBlock",
                                    "RoutingTable"}));
        QCOMPARE(root.value("ComPortNumber"), QJsonValue(3));
        QCOMPARE(root.value("ChecksumOk"), QJsonValue(true));

        const QJsonArray block = root.value("ParamBlock").toArray();
        QCOMPARE(block.size(), 74);
        // Each of the 74 entries must be a number equal to file byte 13 + i. The -1 default of
        // toInt makes a null or non-number entry fail the comparison.
        for (int i = 0; i < 74; ++i)
            QCOMPARE(block[i].toInt(-1), int(quint8(bytes[kBlockOffset + i])));

        const QJsonObject model = root.value("ConfigModel").toObject();
        QStringList modelKeys = model.keys();
        modelKeys.sort();
        QStringList expectedKeys = kModelFieldNames;
        expectedKeys.sort();
        // The model has exactly the 45 names in kModelFieldNames, with none extra and none
        // missing.
        QCOMPARE(modelKeys, expectedKeys);
        QCOMPARE(model.value("IsMaster"), QJsonValue(true));
        QCOMPARE(model.value("FlowControl"), QJsonValue(false));
        QCOMPARE(model.value("OperatingMode"), QJsonValue(2));
        QCOMPARE(model.value("BandCode"), QJsonValue(4));
        QCOMPARE(model.value("StartAddr"), QJsonValue(300));
        QCOMPARE(model.value("Counter"), QJsonValue(1234567));
        QCOMPARE(model.value("Digipeaters").toArray(), QJsonArray({3, 4, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(model.value("SpareBytes").toArray(), QJsonArray({165, 90}));
        // The key appears as its 16 bytes 0x11..0x20 (decimal 17..32), the same bytes the text
        // form and the plain JSON form must never show.
        QJsonArray key;
        for (int i = 0x11; i <= 0x20; ++i)
            key.append(i);
        QCOMPARE(model.value("AesKey").toArray(), key); // the machine form keeps the key
        QCOMPARE(
            model.value("ChannelRegisters").toArray(),
            QJsonArray({108, 176, 0, 108, 176, 205, 0, 0, 0, 108, 176, 0, 108, 176, 205, 0, 0, 0}));
        // Every model value must be a bool, a number or an array; the hidden-key string only
        // appears without --with-key.
        for (const QString& name : kModelFieldNames) {
            const QJsonValue v = model.value(name);
            QVERIFY2(v.isBool() || v.isDouble() || v.isArray(), qPrintable(name));
        }

        const QJsonArray routes = root.value("RoutingTable").toArray();
        QCOMPARE(routes.size(), 3);
        // Entry j is the 11 raw bytes starting at 87 + 11 * j. For example, entry 2 starts at byte
        // 109 and holds node 120.
        for (int j = 0; j < 3; ++j) {
            const QJsonArray entry = routes[j].toArray();
            QCOMPARE(entry.size(), 11);
            for (int i = 0; i < 11; ++i)
                QCOMPARE(entry[i].toInt(-1), int(quint8(bytes[kRoutingOffset + 11 * j + i])));
        }
    }

    // Each row gives two files, the expected exit code (0 when equal, 3 when different) and the
    // exact stdout. Differences are grouped under the "Page 2" and "Routing table" headings.
    void diff_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        const QString master = data("modbus_master.rmn");
        const QString changed = data("modbus_master_changed.rmn");

        // Identical files must print nothing at all.
        QTest::newRow("same file") << master << master << 0 << QByteArray();
        QTest::newRow("changed") << master << changed << 3
                                 << QByteArray("Page 2\n"
                                               "  Baud Rate: 9600 baud -> 19200 baud\n"
                                               "  Parity: None -> Even\n"
                                               "  AES Key: differs (values hidden)\n"
                                               "Routing table\n"
                                               "  Node Address 7: Digipeater 2 4 -> 5\n"
                                               "  Node Address 9 added: System Code 2, "
                                               "Digipeaters none, Target 9\n"
                                               "  Node Address 12 removed: System Code 1, "
                                               "Digipeaters none, Target 12\n");
        // Swapping the arguments swaps each old -> new pair and turns "added" into "removed", and
        // the other way round.
        QTest::newRow("changed, the other way")
            << changed << master << 3
            << QByteArray("Page 2\n"
                          "  Baud Rate: 19200 baud -> 9600 baud\n"
                          "  Parity: Even -> None\n"
                          "  AES Key: differs (values hidden)\n"
                          "Routing table\n"
                          "  Node Address 7: Digipeater 2 5 -> 4\n"
                          "  Node Address 9 removed: System Code 2, "
                          "Digipeaters none, Target 9\n"
                          "  Node Address 12 added: System Code 1, "
                          "Digipeaters none, Target 12\n");
        // The last byte is not part of the configuration.
        const QString trailer = variant("trailer.rmn", [](QByteArray& b) { b[2892] = char(0x42); });
        QTest::newRow("only the last byte differs") << master << trailer << 0 << QByteArray();
        // Entry 2 is node 120. Offsets +1, +9 and +10 are its system code, D8 and target, and all
        // three changes must appear on a single line in field order.
        const QString entryFields = variant("entryfields.rmn", [](QByteArray& b) {
            b[kRoutingOffset + 11 * 2 + 1] = 8;    // node 120: system code 7 -> 8
            b[kRoutingOffset + 11 * 2 + 9] = 1;    // D8 0 -> 1
            b[kRoutingOffset + 11 * 2 + 10] = 100; // target 9 -> 100
        });
        QTest::newRow("several fields of one entry")
            << master << entryFields << 3
            << QByteArray("Routing table\n"
                          "  Node Address 120: System Code 7 -> 8, Digipeater 8 0 -> 1, Target 9 "
                          "-> 100\n");
        // Node 12 moved behind a free entry: a write would stop before it.
        const QString gap = variant("gap.rmn", [](QByteArray& b) {
            // Copies entry 1 (node 12), clears its slot to zeros and writes the copy into entry 5.
            // The set of nodes is unchanged, so only a difference in order may be reported.
            const QByteArray node12 = b.mid(kRoutingOffset + 11, 11);
            b.replace(kRoutingOffset + 11, 11, QByteArray(11, '\0'));
            b.replace(kRoutingOffset + 11 * 5, 11, node12);
        });
        QTest::newRow("same entries at other positions")
            << master << gap << 3
            << QByteArray("Routing table\n"
                          "  Order of the entries: the same entries at other positions, or other "
                          "bytes in free entries\n");
        const QString twice = variant("twice.rmn", [](QByteArray& b) {
            // Entry 3 (offset 33 = 11 * 3), the slot after the three used entries, gets a copy of
            // entry 0. The second node 7 must be reported as added, not merged with the first.
            b.replace(kRoutingOffset + 33, 11, b.mid(kRoutingOffset, 11)); // node 7 again
        });
        QTest::newRow("node address twice")
            << master << twice << 3
            << QByteArray("Routing table\n"
                          "  Node Address 7 added: System Code 1, Digipeaters 3 4, Target 255\n");
    }
    void diff() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        const Run r = knet7ctl({"diff", a, b});
        // stdout is checked before the exit code, so a wrong result first shows up as a text
        // difference.
        QCOMPARE(r.out, out);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, exitCode);
    }

    // Every value is compared: flipping every bit of the block names every field by name
    // (all but the port) and the counter; --json gives their internal names, the list
    // their captions only.
    void diffNamesEveryField() {
        // Inverts block bytes 0..71 and leaves the checksum bytes 72..73 and everything outside
        // the block as they were.
        const QString flipped = variant("flipped.rmn", [](QByteArray& b) {
            for (int i = 0; i < 72; ++i)
                b[kBlockOffset + i] = char(~quint8(b[kBlockOffset + i]));
        });
        const Run r = knet7ctl({"diff", "--json", data("modbus_master.rmn"), flipped});
        QCOMPARE(r.exitCode, 3);
        const QJsonObject root = QJsonDocument::fromJson(r.out).object();
        // The default of true makes a missing "same" member fail the check.
        QCOMPARE(root.value("same").toBool(true), false);
        QStringList named;
        for (const QJsonValue& d : root.value("differences").toArray())
            named << d.toObject().value("field").toString();
        QStringList expected;
        // The expected names are every unitFields() entry not marked Hidden, with Counter and
        // ChannelFlags added separately.
        for (const knet7::UnitField& f : knet7::unitFields())
            if (!f.Hidden)
                expected << QString::fromLatin1(f.Name);
        expected << "Counter"
                 << "ChannelFlags";
        named.sort();
        expected.sort();
        QCOMPARE(named, expected);
        QVERIFY(!r.out.contains("17 18 19 20"));

        const Run list = knet7ctl({"diff", data("modbus_master.rmn"), flipped});
        QCOMPARE(list.exitCode, 3);
        QVERIFY(list.out.contains("  Master / Slave: Master -> Slave\n"));
        // Counter is compared as an unsigned 32-bit value: 4294967295 - 1234567 = 4293732728.
        QVERIFY(list.out.contains("  Counter: 1234567 -> 4293732728\n"));
        // No internal name (the camel-case ones: "OwnAddress", "BaudRate") in the list.
        for (const QString& name : expected)
            if (name.contains(QRegularExpression(QStringLiteral("^[A-Z][a-z0-9]+[A-Z]"))))
                QVERIFY2(!list.out.contains(name.toLatin1() + ':'), qPrintable(name));
    }

    // Every row must give exit code 2, an empty stdout and the usage text on stderr.
    void usageErrors_data() {
        QTest::addColumn<QStringList>("args");
        const QString f = data("modbus_master.rmn");
        QTest::newRow("no command") << QStringList();
        QTest::newRow("unknown command") << QStringList({"shwo", f});
        QTest::newRow("show without file") << QStringList({"show"});
        QTest::newRow("show with two files") << QStringList({"show", f, f});
        QTest::newRow("show, unknown option") << QStringList({"show", "--jsn", f});
        QTest::newRow("diff with one file") << QStringList({"diff", f});
        QTest::newRow("diff with three files") << QStringList({"diff", f, f, f});
        QTest::newRow("diff, unknown option") << QStringList({"diff", "--jsn", f, f});
        QTest::newRow("routes without file") << QStringList({"routes"});
        // "-o" is accepted only together with --import.
        QTest::newRow("routes -o without --import") << QStringList({"routes", f, "-o", "/tmp/x"});
        QTest::newRow("routes --import without CSV") << QStringList({"routes", f, "--import"});
        // A usage error is reported before any file is looked at.
        QTest::newRow("show with two missing files") << QStringList({"show", "/no/a", "/no/b"});
    }
    void usageErrors() {
        QFETCH(QStringList, args);
        const Run r = knet7ctl(args);
        // Exit code 2 for usage errors is kept apart from 1, which is for unusable files.
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.out, QByteArray());
        QVERIFY(r.err.contains("Usage: knet7ctl"));
    }

    // Each of the three programs names itself and its version, and does nothing else.
    void version_data() {
        // Program paths are given relative to KNET7_BINARY_DIR.
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("option");
        QTest::newRow("knet7ctl") << "cli/knet7ctl"
                                  << "--version";
        QTest::newRow("knet7-sim") << "sim/knet7-sim"
                                   << "--version";
        QTest::newRow("knet7-sim -v") << "sim/knet7-sim"
                                      << "-v";
        QTest::newRow("knet7-configurator") << "src/knet7-configurator"
                                            << "--version";
    }
    void version() {
        QFETCH(QString, program);
        QFETCH(QString, option);
        const QString path = QStringLiteral(KNET7_BINARY_DIR "/") + program;
        // A program that has not been built is skipped rather than failed.
        if (!QFileInfo::exists(path))
            QSKIP("the program is not built");
        const Run r = run(path, {option});
        QCOMPARE(r.exitCode, 0);
        // stdout must be exactly the executable's file name, a space, the build's version text and
        // a newline.
        QCOMPARE(r.out, QFileInfo(path).fileName().toUtf8() + " " + KNET7_VERSION_TEXT "\n");
        QCOMPARE(r.err, QByteArray());
    }

    void help_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("show") << "show";
        QTest::newRow("diff") << "diff";
        QTest::newRow("routes") << "routes";
    }
    void help() {
        QFETCH(QString, command);
        // Both spellings must print help to stdout and exit 0, unlike a usage error, which goes to
        // stderr with exit 2.
        for (const char* option : {"--help", "-h"}) {
            const Run r = knet7ctl({command, QString::fromLatin1(option)});
            QCOMPARE(r.exitCode, 0);
            QVERIFY(r.out.startsWith("Usage: knet7ctl " + command.toLatin1() + " [options] "));
            QCOMPARE(r.err, QByteArray());
        }
    }

    void unusableFile_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("err");
        const QString good = data("modbus_master.rmn");
        const QString bad = data("bad_marker.rmn");
        const QString missing = tmp_.filePath("missing.rmn");
        // A directory with a .rmn name tests the error for a path that is not a regular file.
        const QString dir = tmp_.filePath("folder.rmn");
        QDir().mkpath(dir);
        const QString empty = tmp_.filePath("empty.rmn");
        writeFile(empty, QByteArray());

        // The program and the file are named, then the file command's own text.
        const auto says = [](const QString& path, const char* reason) {
            // The path is encoded the way the local 8-bit form would render it, and each message
            // ends with a newline.
            return "knet7ctl: " + path.toLocal8Bit() + ": " + reason + "\n";
        };
        QTest::newRow("show, wrong marker")
            << QStringList({"show", bad}) << says(bad, "Bad data file format");
        QTest::newRow("show --json, wrong marker")
            << QStringList({"show", "--json", bad}) << says(bad, "Bad data file format");
        QTest::newRow("show, empty file")
            << QStringList({"show", empty}) << says(empty, "Bad data file format");
        QTest::newRow("show, missing")
            << QStringList({"show", missing}) << says(missing, "No such file or directory");
        QTest::newRow("show, directory")
            << QStringList({"show", dir}) << says(dir, "Is a directory");
        QTest::newRow("diff, second file wrong marker")
            << QStringList({"diff", good, bad}) << says(bad, "Bad data file format");
        // Both problems are reported in argument order: the first unusable file does not stop the
        // second from being checked.
        QTest::newRow("diff, both unusable")
            << QStringList({"diff", missing, bad})
            << says(missing, "No such file or directory") + says(bad, "Bad data file format");
    }
    void unusableFile() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, err);
        const Run r = knet7ctl(args);
        // Exit code 1 marks an unusable file, with nothing at all on stdout.
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, err);
        QCOMPARE(r.out, QByteArray());
        // Reading a missing file must not create it.
        QVERIFY(!QFileInfo::exists(tmp_.filePath("missing.rmn")));
    }

    // ---- routes ----

    void routesPrintsCsv() {
        // A header, then one row per used entry in table order, with columns following the 11-byte
        // entry layout.
        const Run r = knet7ctl({"routes", data("modbus_master.rmn")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("node,system code,D1,D2,D3,D4,D5,D6,D7,D8,target\n"
                                   "7,1,3,4,0,0,0,0,0,0,255\n"
                                   "12,1,0,0,0,0,0,0,0,0,12\n"
                                   "120,7,45,200,0,0,0,0,0,0,9\n"));
        QCOMPARE(r.err, QByteArray());
    }

    // Export from one file, import into another (in place, or to -o): the same table,
    // every other byte of the file as it was, extra bytes behind the record included.
    void routesRoundTrip_data() {
        // One row per case: whether "-o" writes to a separate file, and which extra bytes sit
        // behind the record.
        QTest::addColumn<bool>("toOutput");
        QTest::addColumn<QByteArray>("extra");
        QTest::newRow("in place") << false << QByteArray();
        QTest::newRow("-o") << true << QByteArray();
        // Six bytes appended after the 2893-byte record must survive the import unchanged.
        QTest::newRow("bytes behind the record") << false << QByteArray("\x01\x02tail", 6);
    }
    void routesRoundTrip() {
        QFETCH(bool, toOutput);
        QFETCH(QByteArray, extra);
        const QString csv = tmp_.filePath("master.csv");
        const Run exported = knet7ctl({"routes", data("modbus_master.rmn")});
        QVERIFY(writeFile(csv, exported.out));

        // The target starts as modbus_master_changed.rmn, whose routing table differs from the
        // export (see diff_data), so an import that changed nothing would fail the comparison of
        // the routing region.
        const QByteArray before = readAll(data("modbus_master_changed.rmn")) + extra;
        const QString target = tmp_.filePath("target.rmn");
        const QString output = tmp_.filePath("output.rmn");
        // Removes output left by an earlier row, so the -o row really proves a fresh write.
        QFile::remove(output);
        QVERIFY(writeFile(target, before));
        QStringList args = {"routes", target, "--import", csv};
        if (toOutput)
            args << "-o" << output;
        const Run r = knet7ctl(args);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QByteArray());
        const QString written = toOutput ? output : target;
        QCOMPARE(r.out,
                 (written + ": routing table replaced by the 3 nodes of " + csv + "\n").toUtf8());
        // With -o the source file stays byte for byte as it was.
        if (toOutput)
            QCOMPARE(readAll(target), before);

        const QByteArray after = readAll(written);
        // The file size is kept, extra trailing bytes included.
        QCOMPARE(after.size(), before.size());
        // Everything before the routing table, the whole parameter block included, is left
        // untouched.
        QCOMPARE(after.left(kRoutingOffset), before.left(kRoutingOffset));
        // The 2805-byte routing region must equal the master's byte for byte, free entries
        // included.
        QCOMPARE(after.mid(kRoutingOffset, 2805),
                 readAll(data("modbus_master.rmn")).mid(kRoutingOffset, 2805));
        // The rest, meaning the record's last byte plus any extra bytes, is kept from the target.
        QCOMPARE(after.mid(kRoutingOffset + 2805), before.mid(kRoutingOffset + 2805));
        // Exporting from the written file gives back the same CSV text.
        QCOMPARE(knet7ctl({"routes", written}).out, exported.out);
    }

    // A bad CSV or file: exit 1 with the file and the problem, and nothing written.
    void routesImportRefused_data() {
        QTest::addColumn<QString>("rmn");
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QString>("err");
        const QString header = "node,system code,D1,D2,D3,D4,D5,D6,D7,D8,target\n";
        const QString rmn = tmp_.filePath("refused.rmn");
        auto csvFile = [this](const char* name, const QString& content) {
            const QString path = tmp_.filePath(name);
            writeFile(path, content.toUtf8());
            return path;
        };
        // good.csv holds one valid row and is used in the rows where the .rmn file, not the CSV,
        // is at fault.
        const QString good = csvFile("good.csv", header + "5,1,0,0,0,0,0,0,0,0,5\n");
        const QString letters = csvFile("letters.csv", header + "5,1,0,0,0,0,0,0,0,0,5\n"
                                                                "9,1,x,0,0,0,0,0,0,0,9\n");
        QTest::newRow("not a number")
            << rmn << letters << "knet7ctl: " + letters + ": line 3: D1 \"x\" is not a number\n";
        // A cell's control characters never reach the terminal as they are.
        const QString escape = csvFile("escape.csv", header + "5,1,\x1b[2J\x07,0,0,0,0,0,0,0,5\n");
        QTest::newRow("control characters in a cell")
            << rmn << escape
            << "knet7ctl: " + escape + ": line 2: D1 \"\\x1b[2J\\x07\" is not a number\n";
        const QString twice =
            csvFile("twice.csv", "5,1,0,0,0,0,0,0,0,0,5\n5,1,0,0,0,0,0,0,0,0,5\n");
        QTest::newRow("same node twice")
            << rmn << twice
            << "knet7ctl: " + twice + ": line 2: node 5 is given twice (first on line 1)\n";
        // Node 0 is refused because a zero node marks a free entry.
        const QString zero = csvFile("zero.csv", header + "0,1,0,0,0,0,0,0,0,0,5\n");
        QTest::newRow("node 0")
            << rmn << zero
            << "knet7ctl: " + zero +
                   ": line 2: node address 0 is not allowed (0 marks a free entry)\n";
        const QString missing = tmp_.filePath("missing.csv");
        QTest::newRow("missing CSV")
            << rmn << missing << "knet7ctl: " + missing + ": No such file or directory\n";
        const QString bad = data("bad_marker.rmn");
        QTest::newRow("no configuration file")
            << bad << good << "knet7ctl: " + bad + ": Bad data file format\n";
        const QString shortFile = data("marker_only.rmn");
        // marker_only.rmn is 12 bytes, and the import needs the full 2893-byte record, even though
        // `show` accepts the short file.
        QTest::newRow("configuration file cut short")
            << shortFile << good
            << "knet7ctl: " + shortFile + ": 12 bytes: too short for a configuration file (2893)\n";
        const QString folder = tmp_.filePath("folder.rmn");
        QDir().mkpath(folder);
        QTest::newRow("configuration file is a folder")
            << folder << good << "knet7ctl: " + folder + ": Is a directory\n";
    }
    void routesImportRefused() {
        QFETCH(QString, rmn);
        QFETCH(QString, csv);
        // refused.rmn is rewritten from the master before each row, so an earlier row cannot leave
        // it changed.
        if (rmn == tmp_.filePath("refused.rmn"))
            QVERIFY(writeFile(rmn, readAll(data("modbus_master.rmn"))));
        const QByteArray before = readAll(rmn);
        const QString output = tmp_.filePath("never.rmn");
        // Each row runs twice, in place and with -o. Neither run may change the .rmn file or
        // create never.rmn.
        for (const bool toOutput : {false, true}) {
            QStringList args = {"routes", rmn, "--import", csv};
            if (toOutput)
                args << "-o" << output;
            const Run r = knet7ctl(args);
            QCOMPARE(r.exitCode, 1);
            // QTEST compares the stderr text with the row's "err" column.
            QTEST(QString::fromUtf8(r.err), "err");
            QCOMPARE(r.out, QByteArray());
            QCOMPARE(readAll(rmn), before);
            QVERIFY(!QFileInfo::exists(output));
        }
    }

    // routes without --import refuses an unusable file with the same message and exit code as
    // `show`.
    void routesPrintRefused() {
        const QString bad = data("bad_marker.rmn");
        const Run r = knet7ctl({"routes", bad});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, ("knet7ctl: " + bad + ": Bad data file format\n").toUtf8());
        QCOMPARE(r.out, QByteArray());
    }
};

// Builds main around a QCoreApplication, with no GUI application object.
QTEST_GUILESS_MAIN(TestKnet7ctl)
#include "tst_knet7ctl.moc"
