/*
 * Checks the 16-bit frame check against fixed values, both through the one-shot Compute and byte
 * by byte through a FrameCheck register after Preset. It also checks the helpers around it:
 * appending and verifying the check on a frame, splitting and joining 16-bit words, and 32-bit
 * shifts with out-of-range counts. Each data function feeds rows to the test of the same name.
 */
#include "link/framecheck.h"

#include <QTest>

using namespace knet7;

class TestFrameCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void checkValues_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("check");
        QTest::newRow("digits 1..9") << QByteArray("123456789") << 0x29B1;
        QTest::newRow("abc") << QByteArray("abc") << 0x514A;
        // With no bytes fed, the register keeps its preset, so the empty input yields 0xFFFF
        // through both paths.
        QTest::newRow("empty") << QByteArray() << 0xFFFF;
    }
    void checkValues() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, check);
        QCOMPARE(int(FrameCheck::Compute(bytes)), check);

        // Byte by byte through the register gives the same value, whatever the upper
        // bits of the preset register hold.
        FrameCheck reg;
        reg.Preset();
        for (char c : bytes)
            reg.CrcUpdate(quint8(c));
        QCOMPARE(int(reg.Value()), check);
        QCOMPARE(int(reg.LowByte()), check & 0xFF);
        QCOMPARE(int(reg.HighByte()), check >> 8);
    }

    void appendAndVerify() {
        QByteArray frame("123456789");
        AppendFrameCheck(frame);
        QCOMPARE(frame.right(2), QByteArray("\xB1\x29", 2)); // low byte first
        QVERIFY(FrameCheckMatches(frame));
        // Flipping one bit of one payload byte must make the check fail. A one-byte frame is too
        // short to hold the two check bytes, so it never matches.
        frame[3] = char(frame[3] ^ 0x01);
        QVERIFY(!FrameCheckMatches(frame));
        QVERIFY(!FrameCheckMatches(QByteArray("\x01", 1)));
    }

    void splitWord_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("low");
        // 1036 = 4 × 256 + 12, so the high byte is 4 and the low byte is 12; likewise 32767 = 127
        // × 256 + 255.
        QTest::newRow("1036") << 1036 << 4 << 12;
        QTest::newRow("255") << 255 << 0 << 255;
        QTest::newRow("256") << 256 << 1 << 0;
        QTest::newRow("0") << 0 << 0 << 0;
        QTest::newRow("32767") << 32767 << 127 << 255;
    }
    void splitWord() {
        QFETCH(int, value);
        QFETCH(int, high);
        QFETCH(int, low);
        // Both outputs start at 99, so a SplitWord that skipped writing one of them would fail
        // even on the zero row.
        quint8 h = 99, l = 99;
        SplitWord(qint16(value), h, l);
        QCOMPARE(int(h), high);
        QCOMPARE(int(l), low);
    }

    void joinBytes() {
        // JoinBytes takes the low byte first and yields a signed 16-bit value: 0x00 then 0x80
        // makes 0x8000, which reads as -32768.
        QCOMPARE(int(JoinBytes(0x34, 0x12)), 0x1234);
        QCOMPARE(int(JoinBytes(0x00, 0x80)), -32768);
        QCOMPARE(int(JoinBytes(0xFF, 0xFF)), -1);
    }

    void shifts_data() {
        QTest::addColumn<bool>("left");
        QTest::addColumn<quint32>("value");
        QTest::addColumn<int>("count");
        QTest::addColumn<quint32>("result");
        QTest::newRow("left 1 of bits 31 and 0") << true << 0x80000001u << 1 << 2u;
        QTest::newRow("right 31 of bit 31") << false << 0x80000000u << 31 << 1u;
        QTest::newRow("left 0 unchanged") << true << 0x12345678u << 0 << 0x12345678u;
        QTest::newRow("right 0 unchanged") << false << 0x12345678u << 0 << 0x12345678u;
        // Counts of 32 or more, and negative counts, give 0. The built-in << and >> on a 32-bit
        // value are undefined for such counts.
        QTest::newRow("left 32") << true << 0xFFFFFFFFu << 32 << 0u;
        QTest::newRow("right 32") << false << 0xFFFFFFFFu << 32 << 0u;
        QTest::newRow("left negative") << true << 1u << -1 << 0u;
        QTest::newRow("right negative") << false << 1u << -3 << 0u;
        // A right shift fills with zeros from the top: 0xF0000000 shifted by 4 gives 0x0F000000.
        QTest::newRow("right zero fill") << false << 0xF0000000u << 4 << 0x0F000000u;
    }
    void shifts() {
        QFETCH(bool, left);
        QFETCH(quint32, value);
        QFETCH(int, count);
        QFETCH(quint32, result);
        QCOMPARE(left ? ShiftLeft32(value, qint16(count)) : ShiftRight32(value, qint16(count)),
                 result);
    }
};

QTEST_APPLESS_MAIN(TestFrameCheck)
#include "tst_framecheck.moc"
