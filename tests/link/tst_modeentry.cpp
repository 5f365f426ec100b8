// Configuration-mode entry: the command bytes, the acceptance rule, the send limit and
// the blinking of the Turn ON/OFF buttons, with ticks shortened to milliseconds.

#include "link/linktexts.h"
#include "linkfixture.h"

using namespace knet7;
using namespace knet7::test;

// Answers every whole command (46 bytes) with a fixed reply (or only the first), from the
// `from`-th command on.
class ScriptedDevice : public SimulatedDevice {
public:
    QByteArray reply;
    bool replyOnce = false;
    int from = 1;
    int commands = 0;
    QString description() const override { return QStringLiteral("scripted"); }
    void receive(const QByteArray& bytes) override {
        pending_ += bytes;
        while (pending_.size() >= 46) {
            pending_.remove(0, 46);
            ++commands;
            if (!reply.isEmpty() && commands >= from && (!replyOnce || commands == from))
                Q_EMIT transmit(reply);
        }
    }

private:
    QByteArray pending_;
};

class TestModeEntry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commandBytes_data();
    void commandBytes();
    void acceptance_data();
    void acceptance();
    void settlesOnlyAfterSeveralCopies_data();
    void settlesOnlyAfterSeveralCopies();
    void blinksWhileWaiting();
    void portLostWhileWaiting();
};

void TestModeEntry::commandBytes_data() {
    QTest::addColumn<ModemModel>("model");
    QTest::addColumn<QByteArray>("copy");
    // 21 characters, then their sum low byte first (1801 = 0x0709, 1804 = 0x070C).
    QTest::newRow("lumet") << ModemModel::Lumet << QByteArray("K7aRb4rMoDeOn SwItChX\x09\x07");
    QTest::newRow("sorvik") << ModemModel::Sorvik << QByteArray("K7aRb4uMoDeOn SwItChX\x0C\x07");
}

void TestModeEntry::commandBytes() {
    QFETCH(ModemModel, model);
    QFETCH(QByteArray, copy);
    QCOMPARE(ModeEntryCommand(model), copy + copy);

    ScriptedDevice device;
    InProcessCommPort port(device);
    ConfigModeEntry entry(port);
    entry.setTickDurations(1, 20);
    device.reply = QByteArray("\x06\x0D", 2);
    QSignalSpy done(&entry, &ConfigModeEntry::finished);
    QVERIFY(entry.start(1, model));
    QVERIFY(done.wait(2000));
    QCOMPARE(port.Settings(), QStringLiteral("19200,n,8,1"));
    QCOMPARE(device.commands, 1);
}

void TestModeEntry::acceptance_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("ACK CR") << QByteArray("\x06\x0D", 2) << true;
    QTest::newRow("0x16 and any byte") << QByteArray("\x16\xFF", 2) << true;
    QTest::newRow("0xF6 0x00") << QByteArray("\xF6\x00", 2) << true;
    QTest::newRow("one byte") << QByteArray("\x06", 1) << false;
    QTest::newRow("three bytes") << QByteArray("\x06\x0D\x0D", 3) << false;
    QTest::newRow("low nibble 7") << QByteArray("\x07\x0D", 2) << false;
    QTest::newRow("silence") << QByteArray() << false;
}

void TestModeEntry::acceptance() {
    QFETCH(QByteArray, reply);
    QFETCH(bool, accepted);
    QCOMPARE(ModeEntryAnswerAccepted(reply), accepted);

    ScriptedDevice device;
    device.reply = reply;
    // Two one-byte answers that a slow tick takes together would make an accepted pair.
    device.replyOnce = reply.size() == 1;
    InProcessCommPort port(device);
    ConfigModeEntry entry(port);
    entry.setTickDurations(1, 5);
    QSignalSpy states(&entry, &ConfigModeEntry::stateChanged);
    QSignalSpy done(&entry, &ConfigModeEntry::finished);
    QVERIFY(entry.start(1, ModemModel::Lumet));
    QVERIFY(done.wait(5000));
    const ModeEntryResult result = done.first().first().value<ModeEntryResult>();
    QVERIFY(result.ok()); // the window goes on to "Turn OFF" either way
    QVERIFY(result.text.isEmpty());
    QCOMPARE(result.accepted, accepted);
    // The error line: nothing after an answer; an entry never answered is told as an
    // information the technician acts on, not as a failure.
    const TonedText end = ModeEntryEndText(result);
    QCOMPARE(end.text, accepted ? QString() : texts::ModeEntryNotConfirmed);
    if (!accepted)
        QCOMPARE(end.tone, MessageTone::Information);
    // Unanswered, the command goes out once at the start and on 59 of the 60 ticks.
    QCOMPARE(result.sends, accepted ? 1 : ConfigModeEntry::kMaxTicks);
    QCOMPARE(device.commands, result.sends);
    QCOMPARE(entry.ModeEntryTicks(), accepted ? 1 : 60);
    QCOMPARE(states.first().first().value<quint8>(), quint8(ConfigModeEntry::Requested));
    QCOMPARE(states.last().first().value<quint8>(), quint8(ConfigModeEntry::Finished));
    QCOMPARE(LinkButtonsOffered(false), (LinkButtons{true, false}));
    QCOMPARE(LinkButtonsOffered(true), (LinkButtons{true, true}));
}

void TestModeEntry::settlesOnlyAfterSeveralCopies_data() {
    QTest::addColumn<int>("answeredCopy");
    QTest::addColumn<bool>("settles");
    QTest::newRow("the first copy answered: nothing can follow") << 1 << false;
    QTest::newRow("the third copy answered: answers to others may follow") << 3 << true;
}

// The quiet-line wait after the answer guards against late answers to other copies of
// the command; with one copy sent there are none.
void TestModeEntry::settlesOnlyAfterSeveralCopies() {
    QFETCH(int, answeredCopy);
    QFETCH(bool, settles);
    ScriptedDevice device;
    device.reply = QByteArray("\x06\x0D", 2);
    device.replyOnce = true;
    device.from = answeredCopy;
    InProcessCommPort port(device);
    ConfigModeEntry entry(port);
    entry.setTickDurations(1, 5);
    QSignalSpy done(&entry, &ConfigModeEntry::finished);
    QVERIFY(entry.start(1, ModemModel::Lumet));
    QVERIFY(done.wait(5000));
    const ModeEntryResult result = done.first().first().value<ModeEntryResult>();
    QVERIFY(result.accepted);
    QCOMPARE(result.sends, answeredCopy);
    QCOMPARE(result.settleTicks, settles ? ConfigModeEntry::kQuietTicks : 0);
}

void TestModeEntry::blinksWhileWaiting() {
    ScriptedDevice device;
    InProcessCommPort port(device);
    ConfigModeEntry entry(port);
    entry.setTickDurations(1, 1);
    QSignalSpy blink(&entry, &ConfigModeEntry::blinkChanged);
    QSignalSpy done(&entry, &ConfigModeEntry::finished);
    entry.start(1, ModemModel::Sorvik);
    QVERIFY(done.wait(5000));
    // 59 waiting ticks toggle the colour every third tick (19 times); finishing restores
    // the button face.
    QCOMPARE(blink.size(), 20);
    for (int i = 0; i < blink.size(); ++i)
        QCOMPARE(blink[i].first().toBool(), i % 2 == 0);
    QVERIFY(!entry.green());
}

void TestModeEntry::portLostWhileWaiting() {
    ScriptedDevice device;
    InProcessCommPort port(device);
    ConfigModeEntry entry(port);
    entry.setTickDurations(1, 5);
    QSignalSpy done(&entry, &ConfigModeEntry::finished);
    entry.start(1, ModemModel::Lumet);
    QTest::qWait(10);
    Q_EMIT device.hangUp();
    QVERIFY(done.wait(1000));
    const ModeEntryResult result = done.first().first().value<ModeEntryResult>();
    QVERIFY(!result.ok());
    QVERIFY(result.portLost);
    QVERIFY(result.text.startsWith(QLatin1String("I/O Error, code:57 - ")));
    QCOMPARE(ModeEntryEndText(result), (TonedText{result.text, MessageTone::Failure}));
    QVERIFY(!port.PortOpen());
    QCOMPARE(entry.ConfigModeState(), quint8(ConfigModeEntry::Requested));
}

QTEST_GUILESS_MAIN(TestModeEntry)
#include "tst_modeentry.moc"
