// Read and write against the simulated radio modem in-process: frame layout, what lands
// on each side, and every misbehaviour of the device with its error-line text.

#include "link/configframes.h"
#include "link/framecheck.h"
#include "link/linktexts.h"
#include "linkfixture.h"

using namespace knet7;
using namespace knet7::test;

// Drives ReadTransaction and WriteTransaction through a Link fixture whose in-process RadioModem
// answers over an in-process port, then compares what each side holds afterwards. Each test loads
// the modem's image with setImage and enters configuration mode before it runs a read or a write.
// The transactions report progress through their message signal and the outcome through a result
// whose text is the error-line string. Data rows pin the frame sizes at the entry counts where a
// routing table spills into a second or third frame. The misbehaviour rows make the modem fail in
// one scripted way each.
class TestTransactions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readDelivers_data();
    void readDelivers();
    void writeStores_data();
    void writeStores();
    void writeStopsAtFirstFreeEntry();
    void misbehaviour_data();
    void misbehaviour();
    void noConfigurationModeNoAnswer();
    void openingErrors();
    void noAnswerTimerCancelledByError();
};

// Turns captured chunks or frames into their byte counts, so a whole exchange can be compared
// against one list.
static QList<int> sizesOf(const QList<QByteArray>& chunks) {
    QList<int> sizes;
    for (const QByteArray& c : chunks)
        sizes << int(c.size());
    return sizes;
}

void TestTransactions::readDelivers_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<QList<int>>("answerSizes"); // node count, then the frames
    // The first frame is 79 bytes plus 11 per entry and holds at most 87 entries, giving 79 + 87 *
    // 11 = 1036. Later frames are 5 bytes plus 11 per entry, so the 88th entry alone makes frame 2
    // of 5 + 11 = 16 bytes.
    QTest::newRow("0") << 0 << QList<int>{1, 79};
    QTest::newRow("87") << 87 << QList<int>{1, 1036};
    QTest::newRow("88") << 88 << QList<int>{1, 1036, 16};
    // Frame 2 holds at most 90 entries (5 + 90 * 11 = 995), so 177 fills two frames and 178 opens
    // a third. 255 entries leave 78 for frame 3: 5 + 78 * 11 = 863.
    QTest::newRow("177") << 177 << QList<int>{1, 1036, 995};
    QTest::newRow("178") << 178 << QList<int>{1, 1036, 995, 16};
    QTest::newRow("255") << 255 << QList<int>{1, 1036, 995, 863};
}

void TestTransactions::readDelivers() {
    QFETCH(int, entries);
    QFETCH(QList<int>, answerSizes);
    Link link;
    link.modem.setImage(PatternBlock(3), GeneratedRoutingTable(entries));
    QVERIFY(link.enterConfigurationMode().accepted);

    // The caller's image holds a different unit's configuration.
    RoutingTable old;
    // Filling every route with 0xEE means any entry the read fails to overwrite or clear shows up
    // in the table comparison below.
    for (int j = 0; j < kRouteCount; ++j)
        old[j].fill(0xEE);
    // The tap records each send of the modem as one chunk; answerSizes is compared against these.
    TransmitTap tap(link.modem);
    QSignalSpy messages(&link.read, &ReadTransaction::message);
    // Passing a stale block and table checks that nothing of them survives in the result.
    const ReadResult result = link.runRead(PatternBlock(99), old);

    QVERIFY2(result.ok(), qPrintable(result.text));
    QCOMPARE(sizesOf(tap.chunks), answerSizes);
    QCOMPARE(result.text, QStringLiteral("Configuration successfully read"));
    QCOMPARE(messages.first().first().toString(), QStringLiteral("Wait - Reading in progress"));
    QCOMPARE(result.announcedNodeCount, entries);
    QVERIFY(result.paramBlock == link.modem.paramBlock());
    QVERIFY(result.routingTable == link.modem.routingTable()); // entries N..254 cleared
    QCOMPARE(result.routingTable.CountUsed(), entries);
    QTRY_COMPARE(link.modem.readsServed(), 1); // the final ACK reached the modem
    // The transaction must leave the port's receive threshold at 0 once it is done.
    QCOMPARE(link.port.RThreshold(), 0);
}

void TestTransactions::writeStores_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<QList<int>>("frameSizes");
    QTest::addColumn<QList<int>>("headers");
    // A single frame carries header 0x11. A split write puts the frame count in the high nibble
    // and the frame number in the low one, so three frames go out as 0x31, 0x32 and 0x33.
    QTest::newRow("0") << 0 << QList<int>{79} << QList<int>{0x11};
    QTest::newRow("87") << 87 << QList<int>{1036} << QList<int>{0x11};
    QTest::newRow("88") << 88 << QList<int>{1036, 16} << QList<int>{0x21, 0x22};
    QTest::newRow("177") << 177 << QList<int>{1036, 995} << QList<int>{0x21, 0x22};
    QTest::newRow("178") << 178 << QList<int>{1036, 995, 16} << QList<int>{0x31, 0x32, 0x33};
    QTest::newRow("255") << 255 << QList<int>{1036, 995, 863} << QList<int>{0x31, 0x32, 0x33};
}

void TestTransactions::writeStores() {
    QFETCH(int, entries);
    QFETCH(QList<int>, frameSizes);
    QFETCH(QList<int>, headers);
    Link link;
    // The modem starts with 200 entries, more than most rows write, so the final comparison also
    // proves that its leftover entries do not survive.
    link.modem.setImage(PatternBlock(1), GeneratedRoutingTable(200));
    QVERIFY(link.enterConfigurationMode().accepted);

    const ParamBlock block = PatternBlock(42);
    RoutingTable table = GeneratedRoutingTable(entries);
    // Setting the system code to j * 3 makes entries differ from the generated pattern. quint8
    // wraps larger products: j = 100 gives 300 - 256 = 44.
    for (int j = 0; j < entries; ++j)
        table.setField(j, SystemCodeField, quint8(j * 3));
    QSignalSpy messages(&link.write, &WriteTransaction::message);
    const LinkResult result = link.runWrite(block, table);

    QVERIFY2(result.ok(), qPrintable(result.text));
    QCOMPARE(result.text, QStringLiteral("Configuration successfully written"));
    QCOMPARE(messages.first().first().toString(), QStringLiteral("Wait - Writing in progress"));
    const QList<QByteArray> frames = link.modem.receivedWriteFrames();
    // What the modem received must match, byte for byte, the frames the transaction reports having
    // built.
    QCOMPARE(frames, link.write.frames());
    QCOMPARE(sizesOf(frames), frameSizes);
    for (int i = 0; i < frames.size(); ++i) {
        const QByteArray& f = frames[i];
        // The first two bytes hold L, low byte first, and L counts all but three bytes of the
        // frame: a 79-byte frame carries L = 76.
        QCOMPARE(quint8(f[0]) + 256 * quint8(f[1]), int(f.size()) - 3); // L
        QCOMPARE(int(quint8(f[2])), headers[i]);
        QVERIFY(FrameCheckMatches(f));
    }
    QVERIFY(link.modem.paramBlock() == block);
    QVERIFY(link.modem.routingTable() == table);
    QCOMPARE(link.port.RThreshold(), 0);
}

void TestTransactions::writeStopsAtFirstFreeEntry() {
    Link link;
    QVERIFY(link.enterConfigurationMode().accepted);
    RoutingTable table = GeneratedRoutingTable(120);
    table[3].fill(0); // a hole hides entries 4..119
    QVERIFY(link.runWrite(PatternBlock(5), table).ok());
    QCOMPARE(link.write.frames().size(), 1);
    // Only entries 0..2 are sent, so a single frame of 112 bytes goes out.
    QCOMPARE(link.write.frames().first().size(), 79 + 3 * 11);
    QCOMPARE(link.modem.routingTable().CountUsed(), 3);
    QVERIFY(link.modem.routingTable()[2] == table[2]);
}

void TestTransactions::misbehaviour_data() {
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("write");
    QTest::addColumn<QString>("text");
    const QString noAnswer =
        QStringLiteral("No Answer from Radio Modem.  Check cable and serial port number");
    // Rows that expect this text also expect portLost to be set and the port to end up closed.
    const QString lost = QStringLiteral("I/O Error, code:57 - Simulated K-NET-7 radio modem (built "
                                        "in) hung up; the port is closed");

    QTest::newRow("read: silent") << "silent" << 10 << false << noAnswer;
    QTest::newRow("read: two-byte count")
        << "two-byte-count" << 10 << false << "Received 2 byte; expected 1 byte only";
    QTest::newRow("read: corrupt check 1")
        << "corrupt-check:1" << 10 << false << "CRC Error on frame number 1";
    QTest::newRow("read: corrupt check 3")
        << "corrupt-check:3" << 255 << false << "CRC Error on frame number 3";
    // Frame 1 of 10 entries is 189 bytes: L = 186.
    QTest::newRow("read: wrong length") << "wrong-length:1" << 10 << false
                                        << "Erroneous data. Received 186 byte; expected 187 byte";
    QTest::newRow("read: stray byte")
        << "stray:1" << 10 << false << "Erroneous data. Received 187 byte; expected 186 byte";
    // With 100 entries, frame 2 carries 13 of them: 5 + 13 * 11 = 148 bytes. L is therefore 145,
    // and the stray byte makes 146.
    QTest::newRow("read: stray byte frame 2")
        << "stray:2" << 100 << false << "Erroneous data. Received 146 byte; expected 145 byte";
    // One entry short: frame 3 never reaches its receive threshold.
    QTest::newRow("read: fewer entries") << "fewer-entries" << 255 << false << noAnswer;
    QTest::newRow("read: hang-up in frame 2") << "hangup:2" << 120 << false << lost;
    QTest::newRow("write: silent") << "silent" << 10 << true << noAnswer;
    // The text gives the byte that came in place of ACK in decimal; 21 is NAK.
    QTest::newRow("write: NAK frame 1")
        << "nak:1" << 10 << true << "Expected ACK(6). Received 21 instead";
    QTest::newRow("write: NAK frame 3")
        << "nak:3" << 200 << true << "Expected ACK(6). Received 21 instead";
    // An ACK followed by a line feed, or by an extra byte, does not count as an ACK; both rows
    // expect the generic response error.
    QTest::newRow("write: ACK LF") << "ack-lf:2" << 100 << true << "Response error";
    QTest::newRow("write: stray byte") << "stray:1" << 100 << true << "Response error";
    QTest::newRow("write: hang-up on frame 2") << "hangup:2" << 150 << true << lost;
}

void TestTransactions::misbehaviour() {
    QFETCH(QString, device);
    QFETCH(int, entries);
    QFETCH(bool, write);
    QFETCH(QString, text);
    Link link;
    const ParamBlock modemBlock = PatternBlock(11);
    const RoutingTable modemTable = GeneratedRoutingTable(entries);
    link.modem.setImage(modemBlock, modemTable);
    // parse yields an empty optional for an unknown device string, which the QVERIFY turns into a
    // failing row.
    const auto m = Misbehaviour::parse(device);
    QVERIFY(m);
    link.modem.setMisbehaviour(*m);
    link.enterConfigurationMode();

    LinkResult result;
    if (write) {
        RoutingTable table = GeneratedRoutingTable(entries);
        // Changing entry 0 guarantees that the attempted write differs from the modem's table, so
        // the unchanged-image checks can tell.
        table.setField(0, TargetField, 77);
        result = link.runWrite(PatternBlock(200), table);
        // The modem keeps what it had.
        QVERIFY(link.modem.paramBlock() == modemBlock);
        QVERIFY(link.modem.routingTable() == modemTable);
    } else {
        const ReadResult read = link.runRead();
        result = read;
        QVERIFY(read.routingTable == RoutingTable{}); // nothing staged is handed out
    }
    QCOMPARE(result.status, LinkStatus::Failed);
    QCOMPARE(result.text, text);
    // portLost must be set exactly for the hang-up rows, and only then may the port end up closed.
    QCOMPARE(result.portLost, text.contains(QLatin1String("hung up")));
    QCOMPARE(link.port.PortOpen(), !result.portLost);
    // Neither transaction may still be running after a failure, whichever of the two was used.
    QVERIFY(!link.read.isRunning() && !link.write.isRunning());
}

void TestTransactions::noConfigurationModeNoAnswer() {
    Link link;
    // The port is opened without entering configuration mode, so the modem never answers and the
    // no-answer timeout decides the result.
    QVERIFY(link.port.setPortOpen(true).ok());
    const ReadResult result = link.runRead();
    QCOMPARE(result.text, texts::NoAnswer);
    QCOMPARE(link.modem.readsServed(), 0);
}

void TestTransactions::openingErrors() {
    RadioModem modem;
    // holder opens a port to the modem first; second shares the same modem and must fail to open.
    InProcessCommPort holder(modem);
    QVERIFY(holder.setPortOpen(true).ok());
    InProcessCommPort second(modem);

    ReadTransaction read(second);
    QSignalSpy readDone(&read, &ReadTransaction::finished);
    read.start(1);
    // The refusal is reported from within start, before the event loop runs.
    QCOMPARE(readDone.size(), 1);
    QCOMPARE(readDone.first().first().value<ReadResult>().text,
             QStringLiteral("Port already open"));

    WriteTransaction write(second);
    QSignalSpy writeDone(&write, &WriteTransaction::finished);
    write.start(1, PatternBlock(1), RoutingTable{});
    QCOMPARE(writeDone.first().first().value<LinkResult>().text,
             QStringLiteral("Port already open"));

    ConfigModeEntry entry(second);
    QSignalSpy entryDone(&entry, &ConfigModeEntry::finished);
    // Unlike the transactions, ConfigModeEntry also signals the refusal through start's return
    // value, and its result carries a detail text beside the code.
    QVERIFY(!entry.start(1, ModemModel::Lumet));
    const ModeEntryResult r = entryDone.first().first().value<ModeEntryResult>();
    QCOMPARE(r.text, QStringLiteral("Run-time error, code: 8005"));
    QVERIFY(!r.detail.isEmpty());
}

// An error ends the read at once; the no-answer message must not follow it later.
void TestTransactions::noAnswerTimerCancelledByError() {
    Link link;
    link.modem.setMisbehaviour({Misbehaviour::CorruptCheck, 1});
    link.enterConfigurationMode();
    QSignalSpy messages(&link.read, &ReadTransaction::message);
    link.runRead();
    // Waiting past the short timeout gives a stale no-answer timer the chance to emit.
    QTest::qWait(kShortTimeoutMs + 100);
    // Only the progress message and the CRC error may have arrived.
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.last().first().toString(), QStringLiteral("CRC Error on frame number 1"));
}

QTEST_GUILESS_MAIN(TestTransactions)
#include "tst_transactions.moc"
