// The link test and the counter write against the simulated radio modem, inside the
// process and on a pseudo-terminal through QSerialPort: what is counted and evaluated,
// every byte the modem hears, misbehaving remote units, stopping, a lost port, and the
// port's state afterwards.

#include "modembench.h"

#include "link/configframes.h"
#include "link/inprocesscommport.h"
#include "link/readtransaction.h"
#include "tools/counterwritetransaction.h"
#include "tools/linktest.h"

#include <QSignalSpy>
#include <QTest>

using namespace knet7;

namespace {

using test::ModemLine;

// Builds a setup whose frame comes from `LinkTestFrame` and also keeps `target` and `text` on
// their own, so the tests can compare the echoed text with `setup.text` and rebuild the expected
// modem bytes from `setup.frame`. The period defaults to 80 ms.
LinkTestSetup setupFor(quint8 target, const QByteArray& text, int periodMs = 80) {
    LinkTestSetup s;
    s.frame = LinkTestFrame(3, {7, 9}, target, text);
    s.target = target;
    s.text = text;
    s.periodMs = periodMs;
    return s;
}

// Shortens the switch wait so each run reaches its first frame quickly. The countdown is expected
// to start at this value and end at 0. `stopDuringTheSwitchWait` uses 5000 ms instead, so that its
// stop lands inside the wait.
constexpr int kSwitchMs = 60;

} // namespace

// These declarations let `QSignalSpy` arguments be read back with `value<T>()`. `initTestCase`
// registers the types the spies carry.
Q_DECLARE_METATYPE(knet7::ModeEntryResult)
Q_DECLARE_METATYPE(knet7::ReadResult)

class TestFieldTools : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void answeredFramesCountedAndStopEvaluatesTheLast_data();
    void answeredFramesCountedAndStopEvaluatesTheLast();
    void misbehavingRemoteLeavesTheDisplay_data();
    void misbehavingRemoteLeavesTheDisplay();
    void lostFramesKeepTheCountersApart();
    void fixedRunEndsByItself_data();
    void fixedRunEndsByItself();
    void stopDuringTheSwitchWait();
    void openingErrors();
    void portLostEndsTheRun();
    void counterWrite_data();
    void counterWrite();
};

// Registration has to happen before any spy is created, so that signals carrying these types can
// be recorded.
void TestFieldTools::initTestCase() {
    qRegisterMetaType<ModeEntryResult>();
    qRegisterMetaType<LinkTestResult>();
    qRegisterMetaType<LinkTestSample>();
    qRegisterMetaType<LinkTestAnswer>();
    qRegisterMetaType<CounterWriteResult>();
}

// Each row runs the same scenario twice: once with the port closed and once after configuration
// mode was entered on it.
void TestFieldTools::answeredFramesCountedAndStopEvaluatesTheLast_data() {
    QTest::addColumn<bool>("overPty");
    QTest::addColumn<bool>("fromConfigurationMode");
    QTest::newRow("in-process, port closed") << false << false;
    QTest::newRow("in-process, in configuration mode") << false << true;
    QTest::newRow("pseudo-terminal, port closed") << true << false;
    QTest::newRow("pseudo-terminal, in configuration mode") << true << true;
}

void TestFieldTools::answeredFramesCountedAndStopEvaluatesTheLast() {
    QFETCH(bool, overPty);
    QFETCH(bool, fromConfigurationMode);
    ModemLine bench(overPty);
    if (fromConfigurationMode)
        QVERIFY(bench.enterConfigurationMode());
    // Cleared after the optional configuration-mode entry, so the final comparison sees only what
    // `LinkTest` itself sent.
    bench.modem.heard.clear();

    LinkTest test(*bench.port);
    test.setSwitchWaitMs(kSwitchMs);
    QSignalSpy countdown(&test, &LinkTest::switchCountdown);
    QSignalSpy evaluated(&test, &LinkTest::cycleEvaluated);
    QSignalSpy answered(&test, &LinkTest::answered);
    QSignalSpy finished(&test, &LinkTest::finished);
    const LinkTestSetup setup = setupFor(42, "Hello\r\nremote");
    QVERIFY(test.start(setup));
    // Right after `start` the tool is still waiting out the switch, and the port keeps the 19200
    // settings.
    QCOMPARE(test.state(), LinkTest::State::Switching);
    QCOMPARE(bench.port->Settings(), QStringLiteral("19200,n,8,1"));
    // Waiting for three frames guarantees the switch is over. By then the port must run at 9600
    // baud with `RThreshold` 0.
    QVERIFY(QTest::qWaitFor([&] { return test.sentFrames() >= 3; }, 5000));
    QCOMPARE(bench.port->Settings(), QStringLiteral("9600,n,8,1"));
    QCOMPARE(bench.port->RThreshold(), 0);
    // The frame in the air is not yet evaluated: it is neither answered nor lost.
    QCOMPARE(test.evaluatedFrames(), test.sentFrames() - 1);
    QVERIFY(!countdown.isEmpty());
    // The countdown runs down from the configured wait (60) to 0 before the first frame.
    QCOMPARE(countdown.first().at(0).toInt(), kSwitchMs);
    QCOMPARE(countdown.last().at(0).toInt(), 0);

    // A stop request does not end the run at once. The state becomes `Stopping`, and `finished`
    // arrives only after a later tick.
    test.requestStop();
    QCOMPARE(test.state(), LinkTest::State::Stopping);
    QVERIFY(finished.wait(3000));
    // Read after `finished`, so this is the final count. Every one of these frames must have been
    // both evaluated and answered.
    const qint64 sent = test.sentFrames();
    // The tick after the request still took the last frame's answer.
    QCOMPARE(test.receivedFrames(), sent);
    QCOMPARE(evaluated.size(), int(sent));
    QCOMPARE(answered.size(), int(sent));
    // The last sample's frame number equals the sent count, so samples are numbered from 1.
    const auto last = evaluated.last().first().value<LinkTestSample>();
    QCOMPARE(last.frame, sent);
    QVERIFY(last.answered);
    QCOMPARE(last.answer.text, setup.text);
    // The remote RSSI and battery values come from the simulated modem's answer. Here they are
    // checked through the `RssiDbm` and `BatteryText` conversions.
    QVERIFY(RssiDbm(last.answer.remoteRssiRaw) >= -81 && RssiDbm(last.answer.remoteRssiRaw) <= -75);
    QCOMPARE(BatteryText(last.answer.batteryRaw), QStringLiteral("3.62"));
    const auto result = finished.first().first().value<LinkTestResult>();
    // A stop on request is reported with an empty text and neither `portLost` nor `cancelled` set.
    QVERIFY(result.text.isEmpty() && !result.portLost && !result.cancelled);

    // The port is closed and the modem heard "LINK" and the frames, nothing else.
    QVERIFY(!bench.port->PortOpen());
    // Gives bytes still in transit, notably over the pseudo-terminal, time to reach the modem
    // before `heard` is compared.
    QTest::qWait(30);
    // Expected: "LINK" once, then the frame once per sent frame. For example, three sent frames
    // give "LINK" followed by three copies. This holds even when the run started from
    // configuration mode.
    QByteArray expected("LINK");
    for (qint64 i = 0; i < sent; ++i)
        expected += setup.frame;
    QCOMPARE(bench.modem.heard, expected);
    QCOMPARE(bench.modem.fieldTools().framesHeard, int(sent));

    // The counters survive the stop; the unit is back in normal operation: the
    // configuration-mode entry at 19200 baud is answered again.
    QCOMPARE(test.sentFrames(), sent);
    // A successful entry at 19200 baud shows that the unit left link mode after the stop.
    QVERIFY(bench.enterConfigurationMode());
    QVERIFY(!bench.modem.fieldTools().linkMode);
}

void TestFieldTools::misbehavingRemoteLeavesTheDisplay_data() {
    QTest::addColumn<int>("misbehaviour");
    QTest::newRow("no answer") << int(LinkTestOptions::NoAnswer);
    QTest::newRow("wrong target") << int(LinkTestOptions::WrongTarget);
    QTest::newRow("altered text") << int(LinkTestOptions::AlteredText);
    QTest::newRow("7-byte answer") << int(LinkTestOptions::ShortAnswer);
}

// For each misbehaviour the modem still hears every frame, but no reply is accepted:
// `receivedFrames` stays 0 and `answered` never fires.
void TestFieldTools::misbehavingRemoteLeavesTheDisplay() {
    QFETCH(int, misbehaviour);
    ModemLine bench(false);
    LinkTestOptions o;
    o.misbehaviour = LinkTestOptions::Misbehaviour(misbehaviour);
    bench.modem.setLinkTestOptions(o);
    LinkTest test(*bench.port);
    test.setSwitchWaitMs(kSwitchMs);
    QSignalSpy answered(&test, &LinkTest::answered);
    QSignalSpy finished(&test, &LinkTest::finished);
    QVERIFY(test.start(setupFor(5, "abc")));
    QVERIFY(QTest::qWaitFor([&] { return test.sentFrames() >= 3; }, 5000));
    test.requestStop();
    QVERIFY(finished.wait(3000));
    QCOMPARE(test.receivedFrames(), 0);
    QVERIFY(answered.isEmpty());
    QCOMPARE(bench.modem.fieldTools().framesHeard, int(test.sentFrames()));
}

// With half the frames dropped by the modem, the test expects some but not all of at least 16
// frames to be answered.
void TestFieldTools::lostFramesKeepTheCountersApart() {
    ModemLine bench(false);
    LinkTestOptions o;
    o.lostPercent = 50;
    bench.modem.setLinkTestOptions(o);
    LinkTest test(*bench.port);
    test.setSwitchWaitMs(kSwitchMs);
    QSignalSpy finished(&test, &LinkTest::finished);
    QVERIFY(test.start(setupFor(5, "abc", 40)));
    QVERIFY(QTest::qWaitFor([&] { return test.sentFrames() >= 16; }, 8000));
    test.requestStop();
    QVERIFY(finished.wait(3000));
    QVERIFY(test.receivedFrames() > 0);
    QVERIFY(test.receivedFrames() < test.sentFrames());
    // `LinkTest` counts exactly the answers the modem reports having sent, so a lost frame is
    // never counted as received.
    QCOMPARE(test.receivedFrames(), qint64(bench.modem.fieldTools().framesAnswered));
    // A new run counts on; only a reset clears.
    const qint64 sent = test.sentFrames();
    // The second run reuses the same `LinkTest`. Waiting for `sentFrames` to pass the earlier
    // total shows the count continues from it.
    QVERIFY(test.start(setupFor(5, "abc", 40)));
    QVERIFY(QTest::qWaitFor([&] { return test.sentFrames() > sent; }, 5000));
    test.requestStop();
    QVERIFY(finished.wait(3000));
    // `resetCounters` zeroes sent, received and evaluated together.
    test.resetCounters();
    QCOMPARE(test.sentFrames(), 0);
    QCOMPARE(test.receivedFrames(), 0);
    QCOMPARE(test.evaluatedFrames(), 0);
}

// A run of a fixed count or duration ends by itself after the last frame's answer time,
// closes the port and counts every frame it sent as evaluated.
void TestFieldTools::fixedRunEndsByItself_data() {
    // Each row sets one limit and leaves the other at 0: either 4 frames or 150 ms.
    QTest::addColumn<bool>("overPty");
    QTest::addColumn<qint64>("frames");
    QTest::addColumn<qint64>("durationMs");
    QTest::newRow("4 frames, in-process") << false << qint64(4) << qint64(0);
    QTest::newRow("4 frames, pseudo-terminal") << true << qint64(4) << qint64(0);
    QTest::newRow("duration, in-process") << false << qint64(0) << qint64(150);
}

void TestFieldTools::fixedRunEndsByItself() {
    QFETCH(bool, overPty);
    QFETCH(qint64, frames);
    QFETCH(qint64, durationMs);
    ModemLine bench(overPty);
    bench.modem.heard.clear();
    LinkTest test(*bench.port);
    test.setSwitchWaitMs(kSwitchMs);
    QSignalSpy evaluated(&test, &LinkTest::cycleEvaluated);
    QSignalSpy finished(&test, &LinkTest::finished);
    LinkTestSetup setup = setupFor(42, "abc", 40);
    // Limits are given as {frame count, duration in ms}.
    setup.limits = {frames, durationMs};
    QVERIFY(test.start(setup));
    QVERIFY(finished.wait(8000));
    const auto result = finished.first().first().value<LinkTestResult>();
    // A run that ends on its own reports `completed` with no text, returns to `Idle` and closes
    // the port.
    QVERIFY(result.completed && result.text.isEmpty());
    QCOMPARE(test.state(), LinkTest::State::Idle);
    QVERIFY(!bench.port->PortOpen());
    // Only the frame-limited rows have an exact count. The 150 ms run must just have sent at least
    // one frame.
    if (frames > 0)
        QCOMPARE(test.sentFrames(), frames);
    QVERIFY(test.sentFrames() >= 1);
    // Unlike a stopped run, where the frame still in the air is left unevaluated, every sent frame
    // has been evaluated here.
    QCOMPARE(test.evaluatedFrames(), test.sentFrames());
    QCOMPARE(evaluated.size(), int(test.sentFrames()));
    QTest::qWait(30);
    QByteArray expected("LINK");
    for (qint64 i = 0; i < test.sentFrames(); ++i)
        expected += setup.frame;
    QCOMPARE(bench.modem.heard, expected);
}

void TestFieldTools::stopDuringTheSwitchWait() {
    ModemLine bench(false);
    LinkTest test(*bench.port);
    // A 5 s wait, so the stop after 20 ms falls well inside the switch phase.
    test.setSwitchWaitMs(5000);
    QSignalSpy finished(&test, &LinkTest::finished);
    QVERIFY(test.start(setupFor(5, "abc")));
    QTest::qWait(20);
    test.requestStop();
    // Checked without waiting: stopping during the switch wait emits `finished`, flagged
    // `cancelled`, from within `requestStop` itself.
    QCOMPARE(finished.size(), 1);
    QVERIFY(finished.first().first().value<LinkTestResult>().cancelled);
    QCOMPARE(test.state(), LinkTest::State::Idle);
    QVERIFY(!bench.port->PortOpen());
    // The pause shows that no frame goes out later. The modem heard only the mode switch, which
    // was sent before the stop.
    QTest::qWait(100);
    QCOMPARE(test.sentFrames(), 0);
    QCOMPARE(bench.modem.heard, QByteArray("LINK"));
}

// A second `InProcessCommPort` on the same modem cannot open while `holder` has it open. `start`
// then fails with "Port already open", still emits `finished` once, and stays `Idle`.
void TestFieldTools::openingErrors() {
    RadioModem modem;
    InProcessCommPort holder(modem);
    QVERIFY(holder.setPortOpen(true).ok());
    InProcessCommPort port(modem);
    LinkTest test(port);
    QSignalSpy message(&test, &LinkTest::message);
    QSignalSpy finished(&test, &LinkTest::finished);
    QVERIFY(!test.start(setupFor(5, "abc")));
    QCOMPARE(message.first().first().toString(), QStringLiteral("Port already open"));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(test.state(), LinkTest::State::Idle);

    // A device path that does not exist yields the serial-port message instead.
    SerialCommPort missing(QStringLiteral("/dev/knet7-no-such-device"));
    LinkTest test2(missing);
    QSignalSpy message2(&test2, &LinkTest::message);
    QVERIFY(!test2.start(setupFor(5, "abc")));
    QCOMPARE(message2.first().first().toString(),
             QStringLiteral("Device unavailable, change serial port"));
    // The exact texts are pinned, including the double space before 13 in the run-time error.
    QCOMPARE(linktexts::OpeningError(57), QStringLiteral("I/O Error, code: 57"));
    QCOMPARE(linktexts::OpeningError(13), QStringLiteral("Run-time error, code:  13"));
}

void TestFieldTools::portLostEndsTheRun() {
    // A real hang-up: the pseudo-terminal goes away under QSerialPort.
    ModemLine bench(true);
    LinkTest test(*bench.port);
    test.setSwitchWaitMs(kSwitchMs);
    QSignalSpy finished(&test, &LinkTest::finished);
    QVERIFY(test.start(setupFor(5, "abc")));
    // Waiting for two answers puts the hang-up in the middle of a running cycle.
    QVERIFY(QTest::qWaitFor([&] { return test.receivedFrames() >= 2; }, 5000));
    const qint64 received = test.receivedFrames();
    Q_EMIT bench.modem.hangUp();
    QVERIFY(finished.wait(3000));
    const auto result = finished.first().first().value<LinkTestResult>();
    QVERIFY(result.portLost);
    // The lost-port text embeds the code-57 I/O error wording that `OpeningError(57)` produces.
    QVERIFY2(result.text.startsWith(QLatin1String("Link test stopped: the port was lost (I/O "
                                                  "Error, code: 57)")),
             qPrintable(result.text));
    QCOMPARE(test.state(), LinkTest::State::Idle);
    QVERIFY(!bench.port->PortOpen());
    // The counters survive the loss and stay consistent: received never exceeds sent.
    QVERIFY(test.receivedFrames() >= received);
    QVERIFY(test.sentFrames() >= test.receivedFrames());
}

void TestFieldTools::counterWrite_data() {
    QTest::addColumn<bool>("overPty");
    QTest::addColumn<bool>("configurationMode");
    QTest::addColumn<int>("misbehaviour");
    QTest::addColumn<int>("answer");
    // The expected answer is stored as an int so it fits a data column. The rows cover acceptance,
    // no answer outside configuration mode, a silent unit, and a doubled ACK, which is judged
    // incorrect.
    const int ok = int(CounterAnswer::Accepted);
    const int none = int(CounterAnswer::NoAnswer);
    const int wrong = int(CounterAnswer::Incorrect);
    QTest::newRow("in-process") << false << true << int(LinkTestOptions::None) << ok;
    QTest::newRow("pseudo-terminal") << true << true << int(LinkTestOptions::None) << ok;
    QTest::newRow("not in configuration mode")
        << false << false << int(LinkTestOptions::None) << none;
    QTest::newRow("silent") << false << true << int(LinkTestOptions::CounterSilent) << none;
    QTest::newRow("ACK ACK") << true << true << int(LinkTestOptions::CounterDoubleAck) << wrong;
}

void TestFieldTools::counterWrite() {
    QFETCH(bool, overPty);
    QFETCH(bool, configurationMode);
    QFETCH(int, misbehaviour);
    QFETCH(int, answer);
    ModemLine bench(overPty);
    LinkTestOptions o;
    o.misbehaviour = LinkTestOptions::Misbehaviour(misbehaviour);
    bench.modem.setLinkTestOptions(o);
    if (configurationMode)
        QVERIFY(bench.enterConfigurationMode());
    // Recorded after the optional configuration-mode entry, because the write must leave the port
    // exactly as it found it.
    const bool wasOpen = bench.port->PortOpen();
    bench.modem.heard.clear();

    CounterWriteTransaction write(*bench.port);
    QSignalSpy message(&write, &CounterWriteTransaction::message);
    QSignalSpy finished(&write, &CounterWriteTransaction::finished);
    // 4000000000 still fits an unsigned 32-bit value (at most 4294967295), but it exceeds the
    // signed range (2147483647).
    QVERIFY(write.start(1, 4000000000u));
    // The first message is sent on start. The last one must be the text for whatever answer the
    // write ended with.
    QCOMPARE(message.first().first().toString(), QStringLiteral("Writing new Counter value"));
    QVERIFY(finished.wait(2000));
    const auto result = finished.first().first().value<CounterWriteResult>();
    QCOMPARE(int(result.answer), answer);
    QCOMPARE(message.last().first().toString(), CounterAnswerText(CounterAnswer(answer)));
    // In every row, including the failing ones, the modem heard exactly one counter-write frame
    // and nothing else.
    QCOMPARE(bench.modem.heard, CounterWriteFrame(4000000000u));
    // A port the write opened is closed again; an open one stays open.
    QCOMPARE(bench.port->PortOpen(), wasOpen);
    // Only an accepted write changes the unit's counter, so only then is it read back.
    if (answer != int(CounterAnswer::Accepted))
        return;

    // The next read carries the new counter.
    ReadTransaction read(*bench.port);
    QSignalSpy readDone(&read, &ReadTransaction::finished);
    read.start(1);
    QVERIFY(readDone.wait(3000));
    const auto r = readDone.first().first().value<ReadResult>();
    QVERIFY(r.ok());
    // The read block is unpacked into a model to check the counter. Its checksum must also still
    // be valid after the write.
    ConfigModel model;
    UnpackParamBlock(r.paramBlock, model);
    QCOMPARE(model.Counter, 4000000000u);
    QVERIFY(ParamBlockChecksumOk(r.paramBlock));
}

QTEST_GUILESS_MAIN(TestFieldTools)
#include "tst_fieldtools.moc"
