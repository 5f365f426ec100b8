// The line monitor: the name of every frame of every exchange, sent and received, a
// frame that arrives in pieces, the text of a line, and the port's tap that costs
// nothing once the monitor has gone.

#include "monitor/linemonitor.h"

#include "link/configframes.h"
#include "link/inprocesscommport.h"
#include "link/modeentry.h"
#include "model/defaults.h"
#include "service/servicecommand.h"
#include "sim/radiomodem.h"
#include "tools/counterrules.h"
#include "tools/linktestrules.h"

#include <QSignalSpy>
#include <QTest>

using namespace knet7;

// Lets `LineDirection` be a QTest column and be fetched.
Q_DECLARE_METATYPE(knet7::LineDirection)

class TestLineMonitor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void frameName_data();
    void frameName();
    void frameInPieces();
    void lineText();
    void tapOnlyWhileAttached();
};

// The lastSent column holds the name of the last frame sent. Received bytes are named from it, so
// the same single byte reads as a count after a read request but as nothing after an ACK.
void TestLineMonitor::frameName_data() {
    QTest::addColumn<LineDirection>("direction");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("baud");
    QTest::addColumn<QString>("lastSent");
    QTest::addColumn<QString>("name");

    const auto sent = LineDirection::Sent;
    const auto received = LineDirection::Received;
    const QList<QByteArray> frames =
        BuildConfigFrames(DefaultModemParamBlock(), QByteArray(100 * 11, '\x01'));
    // Guards the `frames[0]` and `frames[1]` used below.
    QCOMPARE(frames.size(), 2);

    QTest::newRow("mode entry, Lumet")
        << sent << ModeEntryCommand(ModemModel::Lumet) << 19200 << "" << "mode entry";
    QTest::newRow("mode entry, Sorvik")
        << sent << ModeEntryCommand(ModemModel::Sorvik) << 19200 << "" << "mode entry";
    QTest::newRow("its answer") << received << QByteArray("\x16\x00", 2) << 19200 << "mode entry"
                                << "mode entry answer";
    QTest::newRow("read request") << sent << ReadRequest() << 19200 << "" << "read request";
    QTest::newRow("the entries announced")
        << received << QByteArray(1, char(100)) << 19200 << "read request" << "routing entries: 100";
    QTest::newRow("ACK sent") << sent << QByteArray(1, char(kAck)) << 19200 << "" << "ACK";
    QTest::newRow("NAK sent") << sent << QByteArray(1, char(kNak)) << 19200 << "" << "NAK";
    // Received after an ACK, the frames are named by their number. The same bytes sent (row "write
    // frame") are named as a write.
    QTest::newRow("frame 1/2 received") << received << frames[0] << 19200 << "ACK" << "frame 1/2";
    QTest::newRow("frame 2/2 received") << received << frames[1] << 19200 << "ACK" << "frame 2/2";
    QTest::newRow("write frame") << sent << frames[0] << 19200 << "" << "write frame 1/2";
    // Replacing the last byte breaks the check, and the row expects an empty name.
    QTest::newRow("a frame with a wrong check is no write frame")
        << sent << frames[1].chopped(1) + 'x' << 19200 << "" << "";
    QTest::newRow("ACK CR of a write") << received << QByteArray("\x06\x0D") << 19200
                                       << "write frame 1/2" << "ACK";
    QTest::newRow("NAK of a write")
        << received << QByteArray(1, char(kNak)) << 19200 << "write frame 1/2" << "NAK";
    QTest::newRow("link-test command")
        << sent << QByteArray(kLinkCommand) << 19200 << "" << "link-test command";
    const QByteArray testFrame = LinkTestFrame(1, {3, 4}, 9, "Link test");
    QTest::newRow("link-test frame") << sent << testFrame << 9600 << "" << "link-test frame";
    // The baud rate is part of the context, so the same bytes are named only at 9600.
    QTest::newRow("the same bytes at 19200 baud are no link-test frame")
        << sent << testFrame << 19200 << "" << "";
    QTest::newRow("link-test answer")
        << received << QByteArray("\x09\x50\x80\x01\x40\x00\x00", 7) << 9600 << "link-test frame"
        << "link-test answer";
    QTest::newRow("service command") << sent << ServiceCommandFrame(kDiagnosticCommand) << 19200
                                     << "" << "service command PROB__PROB__";
    QTest::newRow("service answer") << received << DiagnosticAnswer << 19200
                                    << "service command PROB__PROB__" << "service answer";
    QTest::newRow("test-board probe")
        << sent << QByteArray(kTestBoardProbe) << 19200 << "" << "test-board probe";
    QTest::newRow("counter write") << sent << CounterWriteFrame(1234567) << 19200 << ""
                                   << "counter write";
    // Bytes that match nothing get an empty name, not a guess.
    QTest::newRow("stray bytes") << received << QByteArray("\xFF\xFE\xFD") << 19200 << "ACK" << "";
}

void TestLineMonitor::frameName() {
    QFETCH(LineDirection, direction);
    QFETCH(QByteArray, bytes);
    QFETCH(int, baud);
    QFETCH(QString, lastSent);
    QFETCH(QString, name);
    // `LineFrameName` gets its context passed in. `LineDecoder` below builds the same context from
    // the calls it has seen.
    QCOMPARE(LineFrameName(direction, bytes, LineContext{baud, lastSent}), name);
}

// A frame that arrives in three pieces: named on the first, continued on the others;
// what follows is named on its own again.
void TestLineMonitor::frameInPieces() {
    // With no payload the config frames come to a single frame, which is named "1/1" below.
    const QByteArray frame = BuildConfigFrames(DefaultModemParamBlock(), {}).first();
    LineDecoder decoder;
    QCOMPARE(decoder.name(LineDirection::Sent, ReadRequest(), 19200), QStringLiteral("read request"));
    QCOMPARE(decoder.name(LineDirection::Received, QByteArray(1, '\0'), 19200),
             QStringLiteral("routing entries: 0"));
    QCOMPARE(decoder.name(LineDirection::Sent, QByteArray(1, char(kAck)), 19200),
             QStringLiteral("ACK"));
    // The decoder carries the last sent name on its own: the count is named after the read
    // request, and two bytes after the ACK still name nothing.
    QCOMPARE(decoder.name(LineDirection::Received, frame.left(2), 19200), QString());
    // Two bytes name nothing yet; from the header on the frame is known.
    LineDecoder fresh;
    // The new decoder has seen only an ACK, so the next call begins the frame at its first byte.
    fresh.name(LineDirection::Sent, QByteArray(1, char(kAck)), 19200);
    QCOMPARE(fresh.name(LineDirection::Received, frame.left(10), 19200),
             QStringLiteral("frame 1/1 (part)"));
    QCOMPARE(fresh.name(LineDirection::Received, frame.mid(10, 40), 19200),
             QStringLiteral("frame 1/1 (continued)"));
    // The frame keeps "(continued)" until its last byte.
    QCOMPARE(fresh.name(LineDirection::Received, frame.mid(50), 19200),
             QStringLiteral("frame 1/1 (continued)"));
    // Once the frame has ended, the next byte is named on its own.
    QCOMPARE(fresh.name(LineDirection::Received, QByteArray(1, char(kAck)), 19200),
             QStringLiteral("ACK"));
}

void TestLineMonitor::lineText() {
    LineRecord r;
    // A fixed time keeps the text comparable, down to the milliseconds shown.
    r.time = QDateTime(QDate(2026, 12, 13), QTime(15, 28, 25, 123));
    r.direction = LineDirection::Sent;
    r.bytes = ReadRequest();
    r.name = QStringLiteral("read request");
    // Time, then direction and name padded to fixed widths, then the bytes in hex, separated by
    // spaces.
    QCOMPARE(LineRecordText(r),
             QStringLiteral("15:28:25.123  sent      read request                03 05 41"));
    r.direction = LineDirection::Received;
    r.bytes = QByteArray("\xFF\x00", 2);
    r.name.clear();
    // An empty name leaves its column blank, so the bytes stay aligned.
    QCOMPARE(LineRecordText(r),
             QStringLiteral("15:28:25.123  received                              FF 00"));
}

// A read against the simulated modem, through the port's tap: every byte both ways, in
// order; once the monitor is gone the port has no listener.
void TestLineMonitor::tapOnlyWhileAttached() {
    RadioModem modem;
    modem.setDribbleIntervalMs(0);
    InProcessCommPort port(modem);
    // Before any attach the port has no tap.
    QCOMPARE(port.lineTap(), nullptr);
    QByteArray sent;
    QByteArray received;
    {
        // The block bounds the monitor's life. The check after it shows that destroying the
        // monitor clears the port's tap.
        LineMonitor monitor;
        monitor.attach(port);
        QCOMPARE(port.lineTap(), &monitor);
        QStringList names;
        // The lambda writes to `sent` and `received` by reference. They are declared outside the
        // block, so they outlive the monitor.
        connect(&monitor, &LineMonitor::recorded, this, [&](const LineRecord& r) {
            (r.direction == LineDirection::Sent ? sent : received) += r.bytes;
            names << r.name;
        });
        QVERIFY(port.setPortOpen(true).ok());
        port.Output(ModeEntryCommand(ModemModel::Lumet));
        // `QTRY_VERIFY` keeps the event loop running until the answer comes in or the timeout runs
        // out.
        QTRY_VERIFY(!received.isEmpty());
        QCOMPARE(sent, ModeEntryCommand(ModemModel::Lumet));
        // One record per frame each way, named in the order they crossed the line.
        QCOMPARE(names, (QStringList{"mode entry", "mode entry answer"}));
    }
    QCOMPARE(port.lineTap(), nullptr);
    port.Output(ReadRequest()); // nobody listens: nothing recorded, nothing breaks
    // `sent` still holds only the mode entry, so the read request went out unrecorded.
    QCOMPARE(sent, ModeEntryCommand(ModemModel::Lumet));
}

// A core application without a GUI still gives `QTRY_VERIFY` its event loop.
QTEST_GUILESS_MAIN(TestLineMonitor)
#include "tst_linemonitor.moc"
