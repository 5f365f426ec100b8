// What a commissioning sheet says of a unit: its identity and every channel in MHz, the
// settings the form offers in its mode under the form's captions (a key only as set), its
// routing table, and the verification a record of the history tells.

#include "files/rmnfile.h"
#include "history/historyrecord.h"
#include "sheet/commissioningsheet.h"

#include <QTest>

using namespace knet7;

namespace {

// Loads an .rmn file from the test data directory. A fixture that cannot be opened stops the whole
// run through qFatal, not just the current test.
RmnRecord fixture(const char* name) {
    const RmnOpenResult opened =
        OpenRmnFile(QStringLiteral(KNET7_TEST_DATA_DIR "/") + QLatin1String(name));
    if (!opened.ok())
        qFatal("no fixture %s", name);
    return opened.record;
}

// Returns the value of the first line with this caption, or "(none)" when there is none, which is
// the marker the data rows use for "not on the sheet".
QString valueOf(const QList<SheetLine>& lines, const QString& caption) {
    for (const SheetLine& l : lines)
        if (l.caption == caption)
            return l.value;
    return QStringLiteral("(none)");
}

// Captions are kept in sheet order, so comparing the lists checks the order as well as the set.
QStringList captionsOf(const QList<SheetLine>& lines) {
    QStringList captions;
    for (const SheetLine& l : lines)
        captions << l.caption;
    return captions;
}

} // namespace

class TestCommissioningSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unitAndChannels();
    void settingsAsTheFormShowsThem_data();
    void settingsAsTheFormShowsThem();
    void keyNeverShown();
    void routingTable();
    void verificationFromARecord_data();
    void verificationFromARecord();
};

// The identity captions must come in exactly this order. Each channel line gives RX and TX in MHz
// with five decimals, and a channel that is off begins with "off (". The sheet's digest must equal
// ConfigurationSha256 of the same fixture loaded again.
void TestCommissioningSheet::unitAndChannels() {
    SheetContext context;
    context.label = "PS-7";
    context.model = "Lumet";
    const CommissioningSheet sheet = MakeCommissioningSheet(fixture("modbus_master.rmn"), context);
    QCOMPARE(captionsOf(sheet.identity),
             QStringList({"Label", "Own Address", "System Code", "Model", "Operating mode", "Role",
                          "Band", "Channel spacing"}));
    QCOMPARE(valueOf(sheet.identity, "Label"), "PS-7");
    QCOMPARE(valueOf(sheet.identity, "Operating mode"), "Modbus Standard");
    QCOMPARE(valueOf(sheet.identity, "Role"), "Master");
    QCOMPARE(valueOf(sheet.identity, "Band"), "Band 4 (869.400–869.650 MHz)");
    QCOMPARE(valueOf(sheet.identity, "Channel spacing"), "25 kHz");
    QCOMPARE(sheet.channels.size(), 3);
    QCOMPARE(valueOf(sheet.channels, "Channel 1"), "RX 869.50000 MHz   TX 869.50000 MHz");
    QCOMPARE(valueOf(sheet.channels, "Channel 2"), "RX 869.52500 MHz   TX 869.52500 MHz");
    QVERIFY(valueOf(sheet.channels, "Channel 3").startsWith("off ("));
    QCOMPARE(sheet.sha256, ConfigurationSha256(fixture("modbus_master.rmn")));

    // Without a label or a model the identity does not invent them.
    const CommissioningSheet bare = MakeCommissioningSheet(fixture("mirror_master.rmn"), {});
    QVERIFY(!captionsOf(bare.identity).contains("Label"));
    QVERIFY(!captionsOf(bare.identity).contains("Model"));
}

// The same byte shows under "Ext node boot Time" in Modbus Standard and under "Sensor Stab.Time"
// in the Mirror mode, so captions follow the mode. Settings the mode does not offer, and the
// computer's COM port, are absent.
void TestCommissioningSheet::settingsAsTheFormShowsThem_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("value"); // "(none)": not on the sheet
    QTest::newRow("boot time in Modbus Standard") << "modbus_master.rmn"
                                                  << "Page 1"
                                                  << "Ext node boot Time"
                                                  << "2.0 s";
    QTest::newRow("the same byte in the Mirror mode") << "mirror_master.rmn"
                                                      << "Page 1"
                                                      << "Sensor Stab.Time"
                                                      << "2.0 s";
    QTest::newRow("baud rate in its unit") << "modbus_master.rmn"
                                           << "Page 2"
                                           << "Baud Rate"
                                           << "9600 baud";
    QTest::newRow("an option by its caption") << "modbus_master.rmn"
                                              << "Page 2"
                                              << "Interface"
                                              << "RS-485";
    QTest::newRow("not offered in the mode: left out") << "modbus_master.rmn"
                                                       << "Page 1"
                                                       << "Cycle Update"
                                                       << "(none)";
    QTest::newRow("the port is the computer's, not the unit's") << "modbus_master.rmn"
                                                                << "Page 2"
                                                                << "COM port"
                                                                << "(none)";
}

// Every sheet has exactly two settings sections; each row looks only at the section whose title is
// its page.
void TestCommissioningSheet::settingsAsTheFormShowsThem() {
    QFETCH(QString, file);
    QFETCH(QString, page);
    QFETCH(QString, caption);
    QFETCH(QString, value);
    const CommissioningSheet sheet = MakeCommissioningSheet(fixture(qPrintable(file)), {});
    QCOMPARE(sheet.settings.size(), 2);
    for (const SheetSection& s : sheet.settings)
        if (s.title == page)
            QCOMPARE(valueOf(s.lines, caption), value);
}

void TestCommissioningSheet::keyNeverShown() {
    RmnRecord r = fixture("modbus_master.rmn");
    // A readable key, so any leak of it would show as plain words or as their hex in the text.
    const QByteArray key("Pump station 7!!");
    // Writes kAesKeySize bytes of the string, starting at kAesKeyOffset in the parameter block.
    for (int i = 0; i < kAesKeySize; ++i)
        r.paramBlock[size_t(kAesKeyOffset + i)] = quint8(key[i]);
    const QString text = CommissioningSheetText(MakeCommissioningSheet(r, {}));
    // The key appears only as "set", never as its bytes in either form.
    QVERIFY(text.contains("AES Key: set\n"));
    QVERIFY(!text.contains("Pump") && !text.contains(key.toHex()));

    // A configuration the history kept without its key had one all the same.
    SheetContext masked;
    // With keyMasked, a record whose key was masked out is still reported as having had one,
    // marked "(not stored)".
    masked.keyMasked = true;
    QVERIFY(CommissioningSheetText(MakeCommissioningSheet(MaskedKey(r), masked))
                .contains("AES Key: set (not stored)\n"));
}

// Eleven columns, and one row per used entry of the routing table.
void TestCommissioningSheet::routingTable() {
    RmnRecord r = fixture("modbus_master.rmn");
    const CommissioningSheet sheet = MakeCommissioningSheet(r, {});
    QCOMPARE(sheet.routeColumns.size(), 11);
    QCOMPARE(sheet.routes.size(), r.routingTable.CountUsed());
    QCOMPARE(sheet.routes.first(),
             QStringList({"7", "1", "3", "4", "0", "0", "0", "0", "0", "0", "255"}));
    // An entry behind a free one is on the sheet too.
    r.routingTable.setField(200, NodeAddressField, 77);
    QCOMPARE(MakeCommissioningSheet(r, {}).routes.last().first(), "77");
}

// The verification line comes from the action, the outcome, the message and the summary. English
// messages are recognised by their wording; the Italian "written and verified" message counts as
// read back only through historysummary::ReadBack in the summary.
void TestCommissioningSheet::verificationFromARecord_data() {
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("verification");
    QTest::newRow("written and verified")
        << int(HistoryAction::Write) << "success"
        << "Configuration successfully written and verified - backup of the unit: x.rmn"
        << ""
        << "Verified: written, read back and compared";
    // The message is what the window showed, in its language; the summary says it was read
    // back in every language.
    QTest::newRow("written and verified, the message in Italian")
        << int(HistoryAction::Write) << "success"
        << "Configurazione scritta correttamente e verificata" << historysummary::ReadBack
        << "Verified: written, read back and compared";
    QTest::newRow("written only, the message in Italian") << int(HistoryAction::Write) << "success"
                                                          << "Configurazione scritta correttamente"
                                                          << ""
                                                          << "Written, not read back";
    QTest::newRow("written only") << int(HistoryAction::Write) << "success"
                                  << "Configuration successfully written"
                                  << ""
                                  << "Written, not read back";
    QTest::newRow("a batch unit") << int(HistoryAction::Batch) << "success"
                                  << "verified"
                                  << ""
                                  << "Verified: written, read back and compared";
    // A batch unit that already held its row was read and compared, not written.
    QTest::newRow("a batch unit that held its row")
        << int(HistoryAction::Batch) << "success"
        << "verified (it held the row already)"
        << ""
        << "Verified: the unit held it already (read and compared)";
    QTest::newRow("read") << int(HistoryAction::Read) << "success"
                          << "Configuration successfully read"
                          << ""
                          << "Read from the unit";
    // The outcome "differs" gives "Differs: " followed by the record's message.
    QTest::newRow("read back different") << int(HistoryAction::Write) << "differs"
                                         << "holds a different configuration"
                                         << ""
                                         << "Differs: holds a different configuration";
}

// SheetContextOf carries the record's time into verifiedAt, along with the station, the user and
// the label. It builds the source as "history record <id>, batch run <run>, row <row>" and sets
// keyMasked, because the image was made without the key that the fixture holds.
void TestCommissioningSheet::verificationFromARecord() {
    QFETCH(int, action);
    QFETCH(QString, outcome);
    QFETCH(QString, message);
    QFETCH(QString, summary);
    QFETCH(QString, verification);
    HistoryRecord r;
    r.id = "6319cdac-0d00-4696-b7b6-735d38a8fe96";
    r.time = QDateTime(QDate(2026, 5, 20), QTime(8, 9, 10), Qt::UTC);
    r.station = "bench-2";
    r.user = "anna";
    r.port = "COM2 (/dev/ttyUSB0)";
    r.action = HistoryAction(action);
    r.outcome = outcome;
    r.message = message;
    r.summary = summary;
    r.label = "PS-7";
    r.model = "Sorvik";
    r.run = "/srv/runs/may";
    r.row = 3;
    r.image = MakeHistoryImage(fixture("modbus_master.rmn"), false);
    const SheetContext c = SheetContextOf(r);
    QCOMPARE(c.verification, verification);
    QCOMPARE(c.verifiedAt, r.time);
    QCOMPARE(c.station, "bench-2");
    QCOMPARE(c.user, "anna");
    QCOMPARE(c.label, "PS-7");
    QVERIFY(c.keyMasked); // the fixture holds a key, the record did not keep it
    QCOMPARE(c.source, "history record " + r.id + ", batch run /srv/runs/may, row 3");
    // The sheet built from the image's record shows the context's verification, the image's
    // SHA-256 and the record's model.
    const CommissioningSheet sheet = MakeCommissioningSheet(*r.image->record, c);
    QCOMPARE(valueOf(sheet.verification, "Verification"), verification);
    QCOMPARE(valueOf(sheet.verification, "SHA-256"), r.image->sha256);
    QCOMPARE(valueOf(sheet.identity, "Model"), "Sorvik");
}

QTEST_GUILESS_MAIN(TestCommissioningSheet)
#include "tst_commissioningsheet.moc"
