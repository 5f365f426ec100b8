// Bytes may reach the host in any split. Valid exchanges in random splits still succeed;
// damaged and random answers never crash or hang: every read and write ends with its
// message. Also the receive event's arming rule of the port.

#include "link/configframes.h"
#include "link/linktexts.h"
#include "linkfixture.h"

#include <QRandomGenerator>

#include <deque>

using namespace knet7;
using namespace knet7::test;

// Passes the host's bytes to an inner device and hands the device's answers to the host
// in random pieces, one piece per turn of the event loop. A mutator may damage them.
class SplittingDevice : public SimulatedDevice {
public:
    // Each answer of the inner device is optionally damaged, cut into pieces and queued; pump then
    // sends the pieces out one at a time.
    SplittingDevice(SimulatedDevice& inner, quint32 seed) : inner_(inner), random_(seed) {
        connect(&inner_, &SimulatedDevice::transmit, this, [this](const QByteArray& bytes) {
            QByteArray b = mutate ? mutate(bytes, random_) : bytes;
            while (!b.isEmpty()) {
                // bounded(k) yields 0 to k-1, so a piece is 1 to min(size, 300) bytes; a 10-byte
                // answer gives a first piece of 1 to 10 bytes.
                const int n = 1 + int(random_.bounded(qMin<qsizetype>(b.size(), 300)));
                queue_.push_back(b.left(n));
                b.remove(0, n);
            }
            pump();
        });
        // Hang-ups are forwarded at once, not through the queue, so one may overtake answer bytes
        // still queued.
        connect(&inner_, &SimulatedDevice::hangUp, this, &SimulatedDevice::hangUp);
    }
    // When it is empty, bytes pass unchanged. It gets the device's own generator, so the same seed
    // reproduces the same damage.
    std::function<QByteArray(const QByteArray&, QRandomGenerator&)> mutate;
    QString description() const override { return QStringLiteral("splitting"); }
    // Bytes from the host reach the inner device whole, without splitting.
    void receive(const QByteArray& bytes) override { inner_.receive(bytes); }
    void lineClosed() override { inner_.lineClosed(); }

private:
    // At most one zero-delay timer is pending at a time. Each timer sends the front piece and then
    // arms the next, so pieces leave in order, one per turn of the event loop; answers arriving
    // meanwhile join the same queue.
    void pump() {
        if (pumping_ || queue_.empty())
            return;
        pumping_ = true;
        QTimer::singleShot(0, this, [this] {
            pumping_ = false;
            Q_EMIT transmit(queue_.front());
            queue_.pop_front();
            pump();
        });
    }
    SimulatedDevice& inner_;
    QRandomGenerator random_;
    std::deque<QByteArray> queue_;
    bool pumping_ = false;
};

// Answers every request with random bytes.
class NoiseDevice : public SimulatedDevice {
public:
    // The seed fixes the noise, so a failing seed replays the same bytes.
    explicit NoiseDevice(quint32 seed) : random_(seed) {}
    QString description() const override { return QStringLiteral("noise"); }
    void receive(const QByteArray&) override {
        QByteArray noise;
        // The answer is 1 to 1199 bytes long.
        const int n = int(random_.bounded(1, 1200));
        for (int i = 0; i < n; ++i)
            noise.append(char(random_.bounded(256)));
        // A plausible length field now and then, huge ones too.
        if (n > 3 && random_.bounded(2)) {
            // L is either n-3 or any value up to 65535, stored low byte first: n = 10 gives L = 7,
            // so bytes 0 and 1 become 7 and 0.
            const int L = random_.bounded(2) ? n - 3 : int(random_.bounded(65536));
            noise[0] = char(L & 0xFF);
            noise[1] = char(L >> 8);
        }
        Q_EMIT transmit(noise);
    }

private:
    QRandomGenerator random_;
};

class TestChunking : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void validExchangesInRandomSplits_data();
    void validExchangesInRandomSplits();
    void damagedAnswersEndWithAMessage();
    void noiseEndsWithAMessage();
    void receiveEventArming();
};

void TestChunking::validExchangesInRandomSplits_data() {
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 8; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

void TestChunking::validExchangesInRandomSplits() {
    QFETCH(quint32, seed);
    RadioModem modem;
    // The seed sets the table size: seed 1 gives 31 entries and seed 8 gives 248.
    modem.setImage(PatternBlock(8), GeneratedRoutingTable(int(seed * 31 % 256)));
    SplittingDevice device(modem, seed);
    InProcessCommPort port(device);
    ReadTransaction read(port);
    WriteTransaction write(port);
    ConfigModeEntry entry(port);
    entry.setTickDurations(1, 20);
    QSignalSpy entered(&entry, &ConfigModeEntry::finished);
    entry.start(1, ModemModel::Lumet);
    QVERIFY(entered.wait(5000));
    // Mode entry works even with split answers: the modem ends up in configuration mode.
    QCOMPARE(modem.mode(), RadioModem::Mode::Configuration);

    QSignalSpy readDone(&read, &ReadTransaction::finished);
    read.start(1);
    QVERIFY(readDone.wait(5000));
    const ReadResult r = readDone.first().first().value<ReadResult>();
    QVERIFY2(r.ok(), qPrintable(r.text));
    QVERIFY(r.routingTable == modem.routingTable());

    // The table written has a different size from the one read: seed 1 gives 57 entries and seed 5
    // gives 29.
    const RoutingTable table = GeneratedRoutingTable(int(seed * 57 % 256));
    QSignalSpy writeDone(&write, &WriteTransaction::finished);
    write.start(1, PatternBlock(9), table);
    QVERIFY(writeDone.wait(5000));
    QVERIFY(writeDone.first().first().value<LinkResult>().ok());
    QVERIFY(modem.routingTable() == table);
}

void TestChunking::damagedAnswersEndWithAMessage() {
    for (quint32 seed = 1; seed <= 30; ++seed) {
        RadioModem modem;
        modem.setImage(PatternBlock(8), GeneratedRoutingTable(int(seed * 13 % 256)));
        SplittingDevice device(modem, seed);
        device.mutate = [](const QByteArray& bytes, QRandomGenerator& random) {
            QByteArray b = bytes;
            // Cases 0 to 3 damage the answer, while 4 and 5 leave it as it is, so about a third of
            // answers arrive intact.
            switch (random.bounded(6)) {
            case 0: // flip a byte
                b[random.bounded(int(b.size()))] = char(random.bounded(256));
                break;
            case 1: // truncate
                b.truncate(random.bounded(int(b.size())));
                break;
            case 2: // extra bytes
                b.append(QByteArray(random.bounded(1, 40), char(random.bounded(256))));
                break;
            case 3: // a huge or tiny length field
                if (b.size() > 2) {
                    b[0] = char(random.bounded(256));
                    b[1] = char(random.bounded(256));
                }
                break;
            default: // untouched
                break;
            }
            return b;
        };
        InProcessCommPort port(device);
        ReadTransaction read(port);
        // A 20 ms timeout makes a truncated or lost answer end the transaction quickly.
        read.setNoAnswerTimeoutMs(20);
        WriteTransaction write(port);
        write.setNoAnswerTimeoutMs(20);
        ConfigModeEntry entry(port);
        entry.setTickDurations(1, 1);
        QSignalSpy entered(&entry, &ConfigModeEntry::finished);
        entry.start(1, ModemModel::Lumet);
        QVERIFY(entered.wait(5000));

        QSignalSpy readDone(&read, &ReadTransaction::finished);
        QSignalSpy readMessages(&read, &ReadTransaction::message);
        read.start(1);
        QVERIFY(readDone.wait(2000));
        // The extra wait gives a second finished emission time to arrive; exactly one must have
        // come.
        QTest::qWait(25);
        QCOMPARE(readDone.size(), 1);
        // The last message emitted is the same text as the result's.
        QCOMPARE(readMessages.last().first().toString(),
                 readDone.first().first().value<ReadResult>().text);

        QSignalSpy writeDone(&write, &WriteTransaction::finished);
        write.start(1, PatternBlock(1), GeneratedRoutingTable(int(seed * 7 % 256)));
        // The write only has to end, and end once; it does not have to succeed.
        QVERIFY(writeDone.wait(2000));
        QTest::qWait(25);
        QCOMPARE(writeDone.size(), 1);
    }
}

void TestChunking::noiseEndsWithAMessage() {
    for (quint32 seed = 1; seed <= 40; ++seed) {
        NoiseDevice noise(seed);
        SplittingDevice device(noise, seed);
        InProcessCommPort port(device);
        ReadTransaction read(port);
        read.setNoAnswerTimeoutMs(20);
        // No mode entry is run, because the noise device answers any bytes.
        QSignalSpy done(&read, &ReadTransaction::finished);
        read.start(1);
        QVERIFY(done.wait(2000));
        const ReadResult r = done.first().first().value<ReadResult>();
        QVERIFY(!r.text.isEmpty());
        // A read that the noise happens to pass must still announce at most 255 nodes.
        QVERIFY(!r.ok() || r.announcedNodeCount <= 255);
    }
}

void TestChunking::receiveEventArming() {
    RadioModem modem;
    InProcessCommPort port(modem);
    QVERIFY(port.setPortOpen(true).ok());
    int events = 0;
    connect(&port, &CommPort::OnComm, this, [&] {
        if (port.CommEvent() == comEvReceive)
            ++events;
    });
    // With a threshold of 3, an event fires when the receive buffer reaches 3 bytes.
    port.setRThreshold(3);
    Q_EMIT modem.transmit(QByteArray("ab"));
    QTest::qWait(5);
    // Two bytes are below the threshold, so no event has fired yet.
    QCOMPARE(events, 0);
    Q_EMIT modem.transmit(QByteArray("c"));
    QTRY_COMPARE(events, 1);
    Q_EMIT modem.transmit(QByteArray("def")); // not re-armed: no second event
    QTest::qWait(5);
    QCOMPARE(events, 1);
    QCOMPARE(port.Input(), QByteArray("abcdef")); // re-arms
    Q_EMIT modem.transmit(QByteArray("ghi"));
    QTRY_COMPARE(events, 2);
    port.setRThreshold(2); // an assignment re-arms and fires at once on a full buffer
    QTRY_COMPARE(events, 3);
    // A threshold of 0 turns receive events off, which is why the seven bytes below raise none.
    port.setRThreshold(0);
    QCOMPARE(port.Input(), QByteArray("ghi"));
    Q_EMIT modem.transmit(QByteArray("jklmnop"));
    QTest::qWait(5);
    QCOMPARE(events, 3);
    // An input length of 2 caps each Input call at two bytes, leaving 5 of the 7 in the buffer.
    port.setInputLen(2);
    QCOMPARE(port.Input(), QByteArray("jk"));
    QCOMPARE(port.InBufferCount(), 5);
}

QTEST_GUILESS_MAIN(TestChunking)
#include "tst_chunking.moc"
