// knet7ctl export, apply and check as a technician runs them: exit statuses, what is
// printed, what is written (and that nothing is written on a refusal).

#include "files/rmnfile.h"
#include "files/safefile.h"
#include "model/paramblock.h"

#include "programs.h"
#include "unusablepaths.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QXmlStreamReader>

#include <sys/stat.h>

// The exit statuses of knet7ctl, under another name than the function that runs it.
namespace cli {
#include "../../cli/command.h"
}
// check exits with this status when it reports findings: checkCleanAndBroken and checkWritesTheMap
// expect it. Unreadable files give 1 and usage errors give 2, and both are compared as literals.
constexpr int kExitDifferent = cli::knet7ctl::ExitDifferent;

using namespace knet7;

namespace {

// The fixture folder. Paths are built as kData + '/' + name, so this holds no trailing slash.
const QString kData = QStringLiteral(KNET7_TEST_DATA_DIR);

// A file that cannot be opened reads as an empty array, so a missing file compares equal to an
// empty one. The tests that need to tell the two apart also call QFile::exists.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates first and returns true only when every byte went out. A failed open short-circuits to
// false before anything is written.
bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Keeps only the nine rwx bits, so the result compares directly with 0600 whatever the file type
// bits are. A failed stat gives 0, which fails any such comparison. The name goes through
// encodeName so it reaches stat as the same bytes QFile used.
mode_t permissions(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// The file as a save after apply writes it: the counter packed as 0.
QByteArray packedFixture(const QString& name) {
    // apply writes the parameter block in its packed form, so the expected bytes come from the
    // fixture sent through PackedForWrite and re-encoded. Comparing against the raw fixture file
    // would not match.
    RmnRecord r = OpenRmnFile(kData + u'/' + name).record;
    r.paramBlock = PackedForWrite(r.paramBlock);
    return EncodeRmnRecord(r);
}

// Unit 1 targets 2 and kRadioB's unit 2 targets 1, both in system code 3. Applied together they
// form a pair that check passes with exit 0 and no output.
const QByteArray kRadioA = "OperatingMode: Radiomodem\nSystemCode: 3\nOwnAddress: 1\n"
                           "TargetAddress: 2\n";
const QByteArray kRadioB = "OperatingMode: Radiomodem\nIsMaster: false\nSystemCode: 3\n"
                           "OwnAddress: 2\nTargetAddress: 1\n";

} // namespace

// All tests share one temporary folder. Tests that reuse a name remove the old file or folder
// first, so leftovers from an earlier test cannot add units or satisfy an existence check.
class TestKnet7ctlProfile : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    QString path(const QString& name) const { return tmp_.filePath(name); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(tmp_.isValid()); }
    void exportToStdoutLeavesTheKeyOut();
    void exportWithKeyIsOwnerOnly();
    void exportThenApplyGivesTheSameBytes_data();
    void exportThenApplyGivesTheSameBytes();
    void applyRefusesAndWritesNothing_data();
    void applyRefusesAndWritesNothing();
    void applyUsage();
    void checkCleanAndBroken();
    void checkFolderWithBadFiles();
    void checkEmptyFolderAndUsage();
    void checkWritesTheMap();
    void checkMapOfNamesBeyondOneCodeUnit();
};

// With no -o the profile goes to stdout. Both the field name and the leading hex digits of the key
// (as seen in exportWithKeyIsOwnerOnly) are checked, so the key cannot slip out under another
// label.
void TestKnet7ctlProfile::exportToStdoutLeavesTheKeyOut() {
    const Run r = knet7ctl({"export", kData + "/modbus_master.rmn"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.contains("OperatingMode: Modbus Standard"));
    QVERIFY(r.out.contains("Channel1RxMHz: 869.50000"));
    QVERIFY(r.out.contains("- {Node: 7, SystemCode: 1, Digipeaters: [3, 4], Target: 255}"));
    QVERIFY(!r.out.contains("AesKey:"));
    QVERIFY(!r.out.contains("1112131415"));
    QVERIFY(r.err.isEmpty());
}

void TestKnet7ctlProfile::exportWithKeyIsOwnerOnly() {
    const QString out = path("key.yaml");
    // A new file created for a profile that holds the key must come out owner-only (0600).
    Run r = knet7ctl({"export", kData + "/modbus_master.rmn", "--with-key", "-o", out});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(permissions(out), mode_t(0600));
    QVERIFY(fileBytes(out).contains("AesKey: 11C0C766ED44C3FF304A71C34A28A00F"));

    // A file others may read is not given the key.
    const QString open = path("open.yaml");
    QVERIFY(writeAll(open, "old\n"));
    // The file already exists and is readable by others. export refuses it with exit 1 rather than
    // write the key into it, and its old content stays.
    QVERIFY(::chmod(QFile::encodeName(open).constData(), 0644) == 0);
    r = knet7ctl({"export", kData + "/modbus_master.rmn", "--with-key", "-o", open});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith("knet7ctl: " + open + ": others may read this file"),
             qPrintable(r.err));
    QCOMPARE(fileBytes(open), QByteArray("old\n"));
}

// Four fixtures round-trip with the key in the profile. The last row leaves the key out, and apply
// takes the rest from --base, which must still give identical bytes.
void TestKnet7ctlProfile::exportThenApplyGivesTheSameBytes_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("withKey");
    for (const char* f :
         {"modbus_master.rmn", "mirror_master.rmn", "lowenergy_master.rmn", "radiomodem_slave.rmn"})
        QTest::newRow(f) << QString::fromLatin1(f) << true;
    QTest::newRow("without the key, on its base") << "modbus_master.rmn" << false;
}

void TestKnet7ctlProfile::exportThenApplyGivesTheSameBytes() {
    QFETCH(QString, file);
    QFETCH(bool, withKey);
    const QString profile = path(file + ".yaml");
    const QString out = path(file + ".out.rmn");
    QStringList exportArgs{"export", kData + u'/' + file, "-o", profile};
    if (withKey)
        exportArgs << "--with-key";
    // The export must succeed before apply runs. Otherwise apply would fail on a missing profile
    // and hide the real cause.
    QCOMPARE(knet7ctl(exportArgs).exitCode, 0);
    QStringList applyArgs{"apply", profile, "-o", out};
    if (!withKey)
        applyArgs << "--base" << kData + u'/' + file;
    const Run r = knet7ctl(applyArgs);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // Byte-for-byte equality with the packed fixture shows that export followed by apply loses or
    // changes no field.
    QCOMPARE(fileBytes(out), packedFixture(file));
    QCOMPARE(permissions(out), mode_t(0600)); // the record holds the key
}

void TestKnet7ctlProfile::applyRefusesAndWritesNothing_data() {
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<QString>("message");
    const QByteArray ms = "OperatingMode: Modbus Standard\n";
    QTest::newRow("out of range") << ms + "OwnAddress: 300\n"
                                  << "line 2: OwnAddress: 300 does not fit (0..255)";
    QTest::newRow("off the raster")
        << ms + "Channel1RxMHz: 869.41\n"
        << "line 2: Channel1RxMHz: 869.41 MHz is off the channel raster "
           "(steps of 12.5 kHz)";
    QTest::newRow("not used in the mode")
        << ms + "CycleTime: 5\n"
        << "line 2: CycleTime: not used in Modbus Standard Master with these options: the form "
           "disables it";
    QTest::newRow("unknown field") << ms + "Colour: red\n"
                                   << "line 2: Colour: unknown field";
    QTest::newRow("duplicate") << ms + "OwnAddress: 2\nOwnAddress: 3\n"
                               << "line 3: OwnAddress: named twice (first on line 2)";
    QTest::newRow("tab") << ms + "\tOwnAddress: 2\n"
                         << "line 2: a tab character: indent with spaces";
    QTest::newRow("binary") << QByteArray("\x7f"
                                          "ELF\x02\x01\x01\0\0\0",
                                          10)
                            << "line 1: a control character";
    QTest::newRow("nested") << ms + "Kept: " + QByteArray(100000, '{')
                            << "line 2: nested too deeply";
}

void TestKnet7ctlProfile::applyRefusesAndWritesNothing() {
    QFETCH(QByteArray, profile);
    QFETCH(QString, message);
    const QString in = path("bad.yaml");
    const QString out = path("bad.rmn");
    // Every row writes to the same bad.rmn. Removing it first makes the !exists check below mean
    // that this run created nothing.
    QFile::remove(out);
    QVERIFY(writeAll(in, profile));
    const Run r = knet7ctl({"apply", in, "-o", out});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith("knet7ctl: " + in + ": " + message), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    QVERIFY(!QFile::exists(out));
    // Over an existing file, it stays as it was.
    QVERIFY(writeAll(out, "keep"));
    QCOMPARE(knet7ctl({"apply", in, "-o", out}).exitCode, 1);
    QCOMPARE(fileBytes(out), QByteArray("keep"));
}

void TestKnet7ctlProfile::applyUsage() {
    QVERIFY(writeAll(path("ok.yaml"), kRadioA));
    // Usage errors exit with 2: a missing -o, no arguments at all, and an unknown option.
    QCOMPARE(knet7ctl({"apply", path("ok.yaml")}).exitCode, 2); // no -o
    QCOMPARE(knet7ctl({"apply"}).exitCode, 2);
    QCOMPARE(knet7ctl({"apply", path("ok.yaml"), "-o", path("ok.rmn"), "--colour"}).exitCode, 2);

    // A profile of 100 MB is refused without being read whole.
    const QString huge = path("huge.yaml");
    {
        QFile f(huge);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write(kRadioA) > 0);
        // resize grows the file to 100 MiB while only the radio text is written at its start. The
        // limit in the message is 1048576 bytes, 1 MiB, and no output may be created.
        QVERIFY(f.resize(100 * 1024 * 1024));
    }
    Run r = knet7ctl({"apply", huge, "-o", path("huge.rmn")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("the profile is larger than 1048576 bytes"), qPrintable(r.err));
    QVERIFY(!QFile::exists(path("huge.rmn")));

    // A FIFO given as the profile is refused before it is opened.
    const QString fifo = path("fifo.yaml");
    // Opening a FIFO for reading with no writer blocks. The refusal has to come from the path's
    // kind, with the shared reason text.
    QVERIFY(makeSpecial(Special::Fifo, fifo));
    r = knet7ctl({"apply", fifo, "-o", path("fifo.rmn")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(reasonFor(Special::Fifo)), qPrintable(r.err));
}

void TestKnet7ctlProfile::checkCleanAndBroken() {
    // Clears the folder so that units from an earlier run cannot change the findings.
    QDir(path("net")).removeRecursively();
    QVERIFY(QDir().mkpath(path("net")));
    QVERIFY(writeAll(path("a.yaml"), kRadioA));
    QVERIFY(writeAll(path("b.yaml"), kRadioB));
    QCOMPARE(knet7ctl({"apply", path("a.yaml"), "-o", path("net/a.rmn")}).exitCode, 0);
    QCOMPARE(knet7ctl({"apply", path("b.yaml"), "-o", path("net/b.rmn")}).exitCode, 0);

    Run r = knet7ctl({"check", path("net")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.isEmpty());
    // Profiles are units too.
    QCOMPARE(knet7ctl({"check", path("a.yaml"), path("b.yaml")}).exitCode, 0);
    // A file named twice is one unit.
    r = knet7ctl({"check", path("net"), path("net/a.rmn")});
    // The folder already holds a.rmn. Counted twice, a would clash with itself over own address 1,
    // so exit 0 shows it is counted once.
    QVERIFY2(r.exitCode == 0, qPrintable(r.out));

    // Unit b twice and a target that is nobody.
    QVERIFY(QFile::copy(path("net/b.rmn"), path("net/b-again.rmn")));
    QVERIFY(writeAll(path("c.yaml"), "OperatingMode: Radiomodem\nSystemCode: 3\nOwnAddress: 4\n"
                                     "TargetAddress: 9\n"));
    // The units are net/a, net/b, net/b-again and c.yaml, four in all (the JSON count below). That
    // gives two errors: own address 2 held twice, and target 9 held by nobody.
    r = knet7ctl({"check", path("net"), path("c.yaml")});
    QCOMPARE(r.exitCode, kExitDifferent);
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    // Two files that hold the same configuration are two units with one own address.
    QCOMPARE(lines[0], "error: system code 3: own address 2 is held by 2 units: " +
                           path("net/b-again.rmn") + ", " + path("net/b.rmn") + " [OwnAddress]");
    QCOMPARE(lines[1], "error: system code 3: " + path("c.yaml") +
                           " sends to target 9, the own address of no other unit [TargetAddress]");

    r = knet7ctl({"check", "--json", path("net"), path("c.yaml")});
    QCOMPARE(r.exitCode, kExitDifferent);
    const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
    // Four units, matching the four listed in the comment before the plain-text run.
    QCOMPARE(json["units"].toInt(), 4);
    const QJsonArray findings = json["findings"].toArray();
    QCOMPARE(findings.size(), 2);
    QCOMPARE(findings[0]["severity"].toString(), "error");
    QCOMPARE(findings[0]["rule"].toString(), "own-address");
    QCOMPARE(findings[1]["severity"].toString(), "error");
    QCOMPARE(findings[1]["rule"].toString(), "target");
    QCOMPARE(findings[1]["fields"].toArray().first().toString(), "TargetAddress");
}

// The folder mixes good profiles with a file of bad format, a profile the form rejects, and a
// FIFO. Exit 1 comes from the unreadable files, while the readable units are still checked and
// their findings printed.
void TestKnet7ctlProfile::checkFolderWithBadFiles() {
    const QString dir = path("mixed");
    QDir(dir).removeRecursively();
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(writeAll(dir + "/a.yaml", kRadioA));
    QVERIFY(writeAll(dir + "/b.yaml", kRadioB));
    QVERIFY(QFile::copy(kData + "/bad_marker.rmn", dir + "/bad.rmn"));
    QVERIFY(writeAll(dir + "/broken.yaml", "OperatingMode: Radiomodem\nOwnAddress: 0\n"));
    QVERIFY(writeAll(dir + "/locked.rmn", fileBytes(kData + "/mirror_master.rmn")));
    QVERIFY(makeSpecial(Special::Fifo, dir + "/pipe.rmn"));
    const Run r = knet7ctl({"check", dir});
    // locked.rmn holds the Mirror fixture's bytes under another name. Its finding on stdout shows
    // the good files were checked despite the errors on stderr.
    QCOMPARE(r.exitCode, 1);
    // The good units were checked: the Mirror unit alone in system 1 has no partner.
    QVERIFY2(r.out.contains("locked.rmn sends to target 2"), qPrintable(r.out));
    QVERIFY(r.err.contains("knet7ctl: " + dir + "/bad.rmn: Bad data file format\n"));
    QVERIFY(r.err.contains("knet7ctl: " + dir +
                           "/broken.yaml: line 2: OwnAddress: 0: the form turns 0 into 1\n"));
    QVERIFY2(r.err.contains("knet7ctl: " + dir + "/pipe.rmn: " + reasonFor(Special::Fifo)),
             qPrintable(r.err));
}

// A folder holding no units exits 1 with its own message. A missing argument or an unknown option
// exits 2, and a missing file exits 1.
void TestKnet7ctlProfile::checkEmptyFolderAndUsage() {
    QVERIFY(QDir().mkpath(path("empty")));
    const Run r = knet7ctl({"check", path("empty")});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, "knet7ctl: " + path("empty") + ": no .rmn files or profiles in this folder\n");
    QCOMPARE(knet7ctl({"check"}).exitCode, 2);
    QCOMPARE(knet7ctl({"check", "--colour", path("empty")}).exitCode, 2);
    QCOMPARE(knet7ctl({"check", path("no-such-file.rmn")}).exitCode, 1);
}

void TestKnet7ctlProfile::checkWritesTheMap() {
    // Twelve units with a relay that is no unit and AES on one unit only.
    const QString net = kData + "/network";
    const QString svg = path("map.svg");
    Run r = knet7ctl({"check", net, "--svg", svg});
    QCOMPARE(r.exitCode, kExitDifferent);
    // Two findings, one line each, and nothing on stderr: the map is written alongside the
    // findings.
    QCOMPARE(r.out.count(u'\n'), 2);
    QVERIFY(r.err.isEmpty());
    QXmlStreamReader xml(fileBytes(svg));
    QStringList units;
    bool inUnit = false;
    // inUnit is reset at every <g>, so only titles inside a group of class "unit" are collected.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"g")
            inUnit = xml.attributes().value(QStringLiteral("class")) == u"unit";
        else if (xml.isStartElement() && xml.name() == u"title" && inUnit)
            units << xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QStringList expected;
    // The units are drawn in file-name order: the sorted *.yaml list, with full paths as titles.
    for (const QString& name : QDir(net).entryList({"*.yaml"}, QDir::Files, QDir::Name))
        expected << net + u'/' + name;
    QCOMPARE(units, expected);
    QVERIFY(fileBytes(svg).contains("address 9")); // the relay no unit holds

    // A file that cannot be read among good ones: reported, and the others drawn.
    const QString mixed = path("mixed-map");
    QDir(mixed).removeRecursively();
    QVERIFY(QDir().mkpath(mixed));
    QVERIFY(writeAll(mixed + "/a.yaml", kRadioA));
    // b.rmn holds no configuration. It is reported on stderr, left off the map, and turns the exit
    // status into 1.
    QVERIFY(writeAll(mixed + "/b.rmn", "no configuration"));
    r = knet7ctl({"check", mixed, "--svg", svg});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.err.contains(mixed + "/b.rmn"));
    QVERIFY(fileBytes(svg).contains((mixed + "/a.yaml").toUtf8()));
    QVERIFY(!fileBytes(svg).contains("b.rmn"));

    // Where the picture cannot be written: the findings are printed, the reason given,
    // and a file that was there is left as it was.
    const QByteArray before = fileBytes(svg);
    QVERIFY(makeSpecial(Special::Fifo, path("map-fifo.svg")));
    r = knet7ctl({"check", net, "--svg", path("map-fifo.svg")});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.out.count(u'\n'), 2);
    QVERIFY2(r.err.contains("knet7ctl: " + path("map-fifo.svg") + ": "), qPrintable(r.err));
    r = knet7ctl({"check", net, "--svg", path("no-such-folder/map.svg")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.err.startsWith("knet7ctl: " + path("no-such-folder/map.svg") + ": "));
    QCOMPARE(fileBytes(svg), before);
    // --svg with no value is a usage error, exit 2.
    QCOMPARE(knet7ctl({"check", net, "--svg"}).exitCode, 2);
}

// Unit files named with characters beyond one UTF-16 unit (emoji, flags, letters with
// combining marks): the names on the map are cut between characters, never inside one, and
// the picture is well-formed XML.
void TestKnet7ctlProfile::checkMapOfNamesBeyondOneCodeUnit() {
    const QString net = path("emoji-net");
    QDir(net).removeRecursively();
    QVERIFY(QDir().mkpath(net));
    const QString emoji = QString::fromUtf8("\xF0\x9F\x93\xA1"); // U+1F4E1, two UTF-16 units
    const QString flag = QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"); // DE
    const QString family = QString::fromUtf8(
        "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
    const QString accented = QStringLiteral("e") + QChar(0x0301) + QChar(0x0323);
    const QStringList names{emoji.repeated(20), flag.repeated(8), accented.repeated(12),
                            family.repeated(5)};
    // Unit 1 plus units 2 to 4 that all target 1, all in system code 3, so check exits 0.
    // profiles[i] is paired with names[i], four each.
    QList<QByteArray> profiles{kRadioA};
    for (int own = 2; own <= 4; ++own)
        profiles << "OperatingMode: Radiomodem\nIsMaster: false\nSystemCode: 3\nOwnAddress: " +
                        QByteArray::number(own) + "\nTargetAddress: 1\n";
    QStringList labels;
    for (int i = 0; i < names.size(); ++i) {
        QVERIFY(writeAll(net + u'/' + names[i] + ".yaml", profiles[i]));
        labels << names[i] + ".yaml";
    }
    const QString svg = path("emoji-map.svg");
    QFile::remove(svg);
    const Run r = knet7ctl({"check", net, "--svg", svg});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));

    QXmlStreamReader xml(fileBytes(svg));
    QStringList titles;
    QStringList texts;
    QString group;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"g")
            group = xml.attributes().value(QStringLiteral("class")).toString();
        else if (xml.isStartElement() && xml.name() == u"title" && group == u"unit")
            titles << xml.readElementText();
        else if (xml.isStartElement() && xml.name() == u"text" && group == u"unit")
            texts << xml.readElementText();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(titles.size(), 4);
    for (const QString& label : std::as_const(labels))
        QVERIFY2(titles.contains(net + u'/' + label), qPrintable(titles.join(u'\n')));
    // Each unit's first line is its name, whole or cut short with an ellipsis right after
    // a character: between two graphemes of the name.
    int cut = 0;
    for (const QString& label : std::as_const(labels)) {
        // A text matches a label when it is the whole label, or ends with U+2026 and everything
        // before it begins the label.
        const auto shown = std::find_if(texts.cbegin(), texts.cend(), [&](const QString& t) {
            return t == label || (t.endsWith(QChar(0x2026)) && label.startsWith(t.chopped(1)));
        });
        QVERIFY2(shown != texts.cend(), qPrintable(label));
        if (*shown == label)
            continue;
        ++cut;
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, label);
        // The ellipsis is one UTF-16 unit, so size() - 1 is where the label was cut. For example,
        // five emoji kept give size 11 and position 10, between two emoji. Position 9 would fall
        // inside a surrogate pair and fail isAtBoundary.
        graphemes.setPosition(int(shown->size()) - 1);
        QVERIFY2(graphemes.isAtBoundary(), qPrintable(*shown));
    }
    // Every one of the four names is longer than the map shows, so each must be cut. A name drawn
    // whole makes this fail.
    QCOMPARE(cut, 4);
}

QTEST_GUILESS_MAIN(TestKnet7ctlProfile)
#include "tst_knet7ctlprofile.moc"
