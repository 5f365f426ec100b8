// Profiles as text: export then apply gives back the same bytes for a unit of every
// mode; every refusal names its line and field; text that is no profile (tabs, binary,
// a huge or deeply nested document, duplicate or unknown names) is refused before
// anything is built.

#include "files/rmnfile.h"
#include "profile/profile.h"

#include <QTest>

using namespace knet7;

namespace {

RmnRecord fixture(const QString& name) {
    // The data directory comes from the build as KNET7_TEST_DATA_DIR, joined by literal
    // concatenation. Any open error ends the run with its text.
    const RmnOpenResult r = OpenRmnFile(QStringLiteral(KNET7_TEST_DATA_DIR "/") + name);
    if (!r.ok())
        qFatal("fixture %s: %s", qPrintable(name), qPrintable(r.errorText));
    return r.record;
}

// The record as a save after apply writes it: the counter packed as 0.
RmnRecord packed(RmnRecord r) {
    r.paramBlock = PackedForWrite(r.paramBlock);
    return r;
}

// Returns the refusal UnitFromProfileText gave. When the text was accepted, it returns an error
// with line -1 and reason "taken" instead, so a caller's checks on line, field or reason do not
// match.
ProfileError refusal(const QByteArray& text, const std::optional<UnitConfig>& base = {}) {
    const auto r = UnitFromProfileText(text, base);
    if (const auto* e = std::get_if<ProfileError>(&r))
        return *e;
    return {-1, {}, QStringLiteral("taken")};
}

} // namespace

class TestProfile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void withoutKeyNeedsTheBase();
    void baseKeepsWhatIsNotNamed();
    void defaultsOfTheMode();
    void refused_data();
    void refused();
    void tooLargeIsRefusedBeforeParsing();
    void exportLeavesTheKeyOut();
};

void TestProfile::roundTrip_data() {
    QTest::addColumn<QString>("file");
    for (const char* f : {"modbus_master.rmn", "modbus_master_changed.rmn", "mirror_master.rmn",
                          "lowenergy_master.rmn", "radiomodem_slave.rmn"})
        QTest::newRow(f) << QString::fromLatin1(f);
}

void TestProfile::roundTrip() {
    QFETCH(QString, file);
    const RmnRecord original = fixture(file);
    // The export includes the key (true) and parsing gets no base, so the text alone must rebuild
    // the unit.
    const QByteArray text = ProfileText(UnitConfigFromRecord(original), true);
    const auto built = UnitFromProfileText(text, std::nullopt);
    const auto* error = std::get_if<ProfileError>(&built);
    // On failure, the message shows the error and the whole exported text.
    QVERIFY2(!error, qPrintable(error ? error->text() + "\n" + text : QString()));
    // The round trip must keep byte equality of the encoded file, not only equality of the
    // UnitConfig.
    QCOMPARE(EncodeRmnRecord(RecordFromUnitConfig(std::get<UnitConfig>(built))),
             EncodeRmnRecord(packed(original)));
    // And the text of the result is the text it came from.
    QCOMPARE(ProfileText(std::get<UnitConfig>(built), true), text);
}

void TestProfile::withoutKeyNeedsTheBase() {
    const RmnRecord original = fixture("modbus_master.rmn");
    const UnitConfig unit = UnitConfigFromRecord(original);
    // Exporting without the key leaves out the AesKey line and the key's hex. Parsing that text
    // with no base is then refused on AesEnabled, since the key is not set.
    const QByteArray text = ProfileText(unit, false);
    QVERIFY(!text.contains("AesKey:"));
    QVERIFY(!text.contains("1112131415"));
    const ProfileError e = refusal(text);
    QCOMPARE(e.field, QStringLiteral("AesEnabled"));
    QVERIFY2(e.reason.contains("the AES key is not set"), qPrintable(e.text()));
    // With the unit as base, the missing key comes from it, and the bytes match the packed
    // original again.
    const auto built = UnitFromProfileText(text, unit);
    QVERIFY(std::holds_alternative<UnitConfig>(built));
    QCOMPARE(EncodeRmnRecord(RecordFromUnitConfig(std::get<UnitConfig>(built))),
             EncodeRmnRecord(packed(original)));
}

void TestProfile::baseKeepsWhatIsNotNamed() {
    const UnitConfig base = UnitConfigFromRecord(fixture("modbus_master.rmn"));
    // Only the named fields change: OwnAddress becomes 9 and an empty Routes list clears the whole
    // table. Everything else comes from the base.
    const auto built = UnitFromProfileText("OwnAddress: 9\nRoutes: []\n", base);
    QVERIFY(std::holds_alternative<UnitConfig>(built));
    UnitConfig expected = base;
    expected.model.OwnAddress = 9;
    expected.routingTable.Clear();
    QCOMPARE(std::get<UnitConfig>(built), expected);
    // An empty profile changes nothing.
    QCOMPARE(std::get<UnitConfig>(UnitFromProfileText("# nothing\n", base)), base);
}

void TestProfile::defaultsOfTheMode() {
    // A profile holding only the mode and no base yields exactly that mode's defaults; Modbus Low
    // Energy is mode 1.
    const auto built = UnitFromProfileText("OperatingMode: Modbus Low Energy\n", std::nullopt);
    QVERIFY(std::holds_alternative<UnitConfig>(built));
    QCOMPARE(std::get<UnitConfig>(built), ModeDefaults(1));
    // Without a base, a profile that names no OperatingMode is refused on that field.
    const ProfileError e = refusal("OwnAddress: 3\n");
    QCOMPARE(e.field, QStringLiteral("OperatingMode"));
    QVERIFY(e.reason.contains("needed when no base"));
}

void TestProfile::refused_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("reason");
    const QByteArray ms = "OperatingMode: Modbus Standard\n";

    QTest::newRow("unknown field") << ms + "OwnAdress: 3\n"
                                   << 2 << "OwnAdress"
                                   << "unknown field";
    QTest::newRow("duplicate key") << ms + "OwnAddress: 3\nOwnAddress: 4\n"
                                   << 3 << "OwnAddress"
                                   << "named twice (first on line 2)";
    // A name under Kept counts against the same name at top level, and the line reported is the
    // second occurrence.
    QTest::newRow("duplicate across Kept") << ms + "CycleTime: 3\nKept:\n  CycleTime: 4\n"
                                           << 4 << "CycleTime"
                                           << "named twice (first on line 2)";
    QTest::newRow("no value") << ms + "OwnAddress:\n"
                              << 2 << "OwnAddress"
                              << "no value";
    QTest::newRow("list for one value") << ms + "OwnAddress: [1, 2]\n"
                                        << 2 << "OwnAddress"
                                        << "expects one value, not a list or a map";
    // Refusals about the document's shape or its characters carry an empty field, since no name
    // has been read.
    QTest::newRow("not a map") << QByteArray("- 1\n- 2\n") << 1 << ""
                               << "a profile is a list of \"Name: value\" lines";
    QTest::newRow("yaml syntax") << ms + "OwnAddress: [1\n"
                                 << 3 << ""
                                 << "not a readable profile";
    QTest::newRow("tab") << ms + "OwnAddress:\t3\n"
                         << 2 << ""
                         << "a tab character";
    // The explicit length of 15 keeps the embedded NUL, which the C-string constructor would stop
    // at.
    QTest::newRow("nul byte") << ms + QByteArray("Own\0Address: 3\n", 15) << 2 << ""
                              << "a control character (U+0000)";
    QTest::newRow("escape") << ms + "\x1b[31mOwnAddress: 3\n"
                            << 2 << ""
                            << "a control character (U+001b)";
    QTest::newRow("not UTF-8") << ms + "\n\nOwnAddress: \xff\xfe\n"
                               << 4 << ""
                               << "the profile is not UTF-8 text";
    QTest::newRow("deep flow nesting") << ms + "Digipeaters: " + QByteArray(5000, '[') << 2 << ""
                                       << "nested too deeply";
    // replace turns 2000 dashes into "- - - ...", which is 2000 nested block list markers before
    // the value 1.
    QTest::newRow("deep block lists") << ms + QByteArray(2000, '-').replace("-", "- ") + "1\n"
                                      << 2 << ""
                                      << "lists nested too deeply";
    QTest::newRow("deep indentation") << ms + "a:\n" + QByteArray(100, ' ') + "b: 1\n"
                                      << 3 << ""
                                      << "indented too deeply";
    // An anchored list of 17 items under Kept is refused on its own line, for its length.
    QTest::newRow("anchor to a long list")
        << ms + "Kept:\n  SpareBytes: &x [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, "
                "17]\n"
        << 3 << "SpareBytes"
        << "17 items: too many";
    QTest::newRow("Kept inside Kept") << ms + "Kept:\n  Kept:\n    CycleTime: 1\n"
                                      << 3 << "Kept"
                                      << "Kept inside Kept";
    // With IsMaster true, OwnAddress is a field the Modbus Standard master uses, so it may not sit
    // under Kept.
    QTest::newRow("used field under Kept")
        << ms + "IsMaster: true\nKept:\n  OwnAddress: 3\n"
        << 4 << "OwnAddress"
        << "used in Modbus Standard Master: name it outside Kept";
    QTest::newRow("routes outside Modbus master")
        << QByteArray("OperatingMode: Radiomodem\nRoutes:\n  - {Node: 1, SystemCode: 1, Target: "
                      "1}\n")
        << 2 << "Routes"
        << "only a Modbus Standard Master uses a routing table";
    QTest::newRow("route twice")
        << ms + "Routes:\n  - {Node: 5, SystemCode: 1, Target: 5}\n  - {Node: 5, SystemCode: 1, "
                "Target: 6}\n"
        << 4 << "Routes.Node"
        << "node 5 has a route already (line 3)";
    QTest::newRow("route node 0") << ms + "Routes:\n  - {Node: 0, SystemCode: 1, Target: 5}\n"
                                  << 3 << "Routes.Node"
                                  << "0 marks a free entry";
    QTest::newRow("route target 300") << ms + "Routes:\n  - {Node: 4, SystemCode: 1, Target: 300}\n"
                                      << 3 << "Routes.Target"
                                      << "\"300\" is not an address 0..255";
    QTest::newRow("route without target") << ms + "Routes:\n  - {Node: 4, SystemCode: 1}\n"
                                          << 3 << "Routes.Target"
                                          << "missing in this route";
    QTest::newRow("route unknown key")
        << ms + "Routes:\n  - {Node: 4, SystemCode: 1, Target: 2, Via: 3}\n"
        << 3 << "Routes"
        << "unknown key \"Via\"";
    // A 0 between digipeaters 2 and 3 breaks the contiguous run of digipeaters.
    QTest::newRow("route digipeater gap")
        << ms + "Routes:\n  - {Node: 4, SystemCode: 1, Digipeaters: [2, 0, 3], Target: 2}\n"
        << 3 << "Routes.Digipeaters"
        << "The insertion of digipeaters must be contiguous";
    QTest::newRow("first problem wins") << ms + "OwnAddress: 0\nBaudRate: 14400\n"
                                        << 2 << "OwnAddress"
                                        << "the form turns 0 into 1";
    // This row has no mode line, so refused() parses it on the modbus_master base. PowerLevel is
    // checked against the BandCode set on the line before it.
    QTest::newRow("value of the base checked")
        << QByteArray("BandCode: 5\nPowerLevel: mid\n") << 2 << "PowerLevel"
        << "mid power is not allowed in band 5";
}

void TestProfile::refused() {
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QString, field);
    QFETCH(QString, reason);
    const UnitConfig base = UnitConfigFromRecord(fixture("modbus_master.rmn"));
    // Text that starts with OperatingMode is parsed without a base; all other text is parsed on
    // the modbus_master unit.
    const ProfileError e =
        refusal(text, text.startsWith("OperatingMode") ? std::nullopt : std::optional(base));
    // The reason only needs to contain the expected words, while line and field must match
    // exactly.
    QVERIFY2(e.reason.contains(reason), qPrintable(e.text()));
    QCOMPARE(e.line, line);
    QCOMPARE(e.field, field);
}

void TestProfile::tooLargeIsRefusedBeforeParsing() {
    QByteArray text = "OperatingMode: Radiomodem\n";
    text += QByteArray(kMaxProfileBytes, '#');
    const ProfileError e = refusal(text);
    QCOMPARE(e.line, 0);
    QVERIFY2(e.reason.contains("larger than"), qPrintable(e.text()));
}

void TestProfile::exportLeavesTheKeyOut() {
    const UnitConfig unit = UnitConfigFromRecord(fixture("radiomodem_slave.rmn"));
    // The same unit is exported with and without its key. Only the first may contain the key's
    // hex, and the second must hold neither the hex nor the other probe string.
    const QByteArray withKey = ProfileText(unit, true);
    const QByteArray without = ProfileText(unit, false);
    QVERIFY(withKey.contains("AesKey: 41E39E1E231E7D2182CC4B19C8E4DA4E"));
    QVERIFY(!without.contains("41E39E1E231E7D2182CC4B19C8E4DA4E"));
    QVERIFY(!without.contains("ABCDEFGHIJKLMNOP"));
}

QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
