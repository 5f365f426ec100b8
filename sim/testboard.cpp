/*
 * Simulates the test board that the unit sits on. take runs inside the modem's dispatch before the
 * unit's own exchanges and claims checked command frames, the two-byte probe, power-mode keys, and
 * single-byte diagnostic test requests. Each claimed request ends in reply, which uses faultOf to
 * look up a configured BoardFault and then emits the good answer, the bad answer, a padded answer,
 * nothing, or a late answer. powerMode_ and diagnosticMode_ decide how single bytes are read, and
 * lineClosed resets both and advances generation_, so any late answer still waiting is dropped.
 */
#include "sim/testboard.h"

#include "link/framecheck.h"
#include "service/diagnostic.h"
#include "service/servicecommand.h"

#include <QTimer>

namespace knet7 {

namespace {

struct Named {
    const char* name;
    int value;
};

constexpr Named kExchanges[] = {
    {"probe", BoardFault::Probe},     {"diag", BoardFault::Diagnostic},
    {"power", BoardFault::PowerMode}, {"store", BoardFault::PowerStore},
    {"lbt", BoardFault::Lbt},         {"rtx", BoardFault::Rtx},
};

constexpr Named kKinds[] = {
    {"bad", BoardFault::Bad},
    {"late", BoardFault::Late},
    {"silent", BoardFault::Silent},
    {"length", BoardFault::WrongLength},
};

constexpr char kFramePrefix[] = "\x04\x05\x41";

// How the available bytes compare with `prefix`: all of it there, a part of it, or not.
TestBoard::Take matchPrefix(const QByteArray& inbox, QByteArrayView prefix) {
    // Only the bytes present so far are compared; for example, two received bytes that equal the
    // first two of a three-byte prefix give NeedMore.
    const qsizetype n = qMin(inbox.size(), prefix.size());
    if (QByteArrayView(inbox).first(n) != prefix.first(n))
        return TestBoard::Take::NotMine;
    return n == prefix.size() ? TestBoard::Take::Took : TestBoard::Take::NeedMore;
}

// The host's longest wait for the answer of a test request.
int requestWaitMs(int function, int subFunction) {
    return RequestWatchdogMs(quint8(function), quint8(subFunction));
}

QByteArray testAnswer(int function, int subFunction, quint16 value) {
    QByteArray a;
    // For example, function 2, sub-function 0, value 1516 (0x05EC) gives 0x82, 0xEC, 0x05, CR: the
    // value low byte first.
    a.append(char(0x80 | ((subFunction & 0x07) << 4) | (function & 0x0F)));
    a.append(char(value & 0xFF));
    a.append(char(value >> 8));
    a.append('\r');
    return a;
}

} // namespace

std::optional<BoardFault> BoardFault::parse(const QString& text) {
    // The text has the form "target=kind", for example "3.1=bad", "5=silent" or "diag=late"; text
    // without '=' is rejected.
    const QString target = text.section(QLatin1Char('='), 0, 0).trimmed().toLower();
    const QString kind = text.section(QLatin1Char('='), 1).trimmed().toLower();
    if (!text.contains(QLatin1Char('=')))
        return std::nullopt;
    BoardFault f;
    f.kind = None;
    for (const Named& k : kKinds) {
        if (kind == QLatin1String(k.name))
            f.kind = Kind(k.value);
    }
    // The kind is checked before the target, so an unknown kind rejects the text whatever its
    // target.
    if (f.kind == None)
        return std::nullopt;
    for (const Named& e : kExchanges) {
        if (target == QLatin1String(e.name)) {
            f.exchange = Exchange(e.value);
            return f;
        }
    }
    bool ok = false;
    // A target that names no exchange must be a function number, optionally followed by
    // ".sub-function"; "3.1" gives function 3, sub-function 1.
    f.exchange = Function;
    f.function = target.section(QLatin1Char('.'), 0, 0).toInt(&ok);
    if (!ok || f.function < 1 || f.function > kLastTestFunction)
        return std::nullopt;
    if (target.contains(QLatin1Char('.'))) {
        f.subFunction = target.section(QLatin1Char('.'), 1).toInt(&ok);
        if (!ok || f.subFunction < 0 || f.subFunction > 7)
            return std::nullopt;
    }
    return f;
}

QStringList BoardFault::exchangeNames() {
    // The first two entries describe the numeric form of the target rather than naming an
    // exchange.
    QStringList list{QStringLiteral("1..13"), QStringLiteral("F.S")};
    for (const Named& e : kExchanges)
        list << QString::fromLatin1(e.name);
    return list;
}

QStringList BoardFault::kindNames() {
    QStringList list;
    for (const Named& k : kKinds)
        list << QString::fromLatin1(k.name);
    return list;
}

TestBoard::TestBoard(QObject* parent) : QObject(parent) {}

void TestBoard::setLbt(qint8 rssiDbm, qint8 offsetDb) {
    rssiDbm_ = rssiDbm;
    offsetDb_ = offsetDb;
}

void TestBoard::lineClosed() {
    powerMode_ = false;
    diagnosticMode_ = false;
    // Any Late answer still waiting sees a different generation and is dropped.
    ++generation_;
}

TestBoard::Take TestBoard::take(QByteArray& inbox) {
    if (inbox.isEmpty())
        return Take::NotMine;
    const quint8 first = quint8(inbox[0]);
    // In the diagnostic every single byte is a test request, whatever its value.
    const bool lone = inbox.size() == 1 && diagnosticMode_;

    if (first == 0x04 && !lone) {
        const Take prefix = matchPrefix(inbox, QByteArrayView(kFramePrefix, 3));
        if (prefix == Take::NeedMore)
            return prefix;
        if (prefix == Take::Took) {
            if (inbox.size() < 4)
                return Take::NeedMore;
            const int L = quint8(inbox[3]);
            // L counts two bytes beyond the command text; for example L = 5 gives 4 + 3 + 2 = 9
            // bytes, of which the 3 bytes from offset 4 are the command.
            const qsizetype total = 4 + qMax(0, L - 2) + 2;
            if (inbox.size() < total)
                return Take::NeedMore;
            const QByteArray frame = inbox.left(total);
            inbox.remove(0, total);
            // Every claimed request is recorded in heard_, whether or not it is answered.
            heard_.append(frame);
            // A frame whose check fails is not answered.
            if (FrameCheckMatches(QByteArrayView(frame).sliced(3)))
                command(frame.mid(4, total - 6));
            return Take::Took;
        }
    }
    if (first == 0x0F && !lone) {
        const Take prefix = matchPrefix(inbox, QByteArrayView(kTestBoardProbe, 2));
        if (prefix == Take::NeedMore)
            return prefix;
        if (prefix == Take::Took) {
            heard_.append(inbox.left(2));
            inbox.remove(0, 2);
            probe();
            return Take::Took;
        }
    }
    // In power mode only the keys 'a' to 'f' belong to the board; any other byte falls through to
    // the later checks.
    if (powerMode_ && first >= 'a' && first <= 'f') {
        heard_.append(inbox.left(1));
        inbox.remove(0, 1);
        powerKey(char(first));
        return Take::Took;
    }
    if (diagnosticMode_) {
        const int function = first & 0x0F;
        if (function == 0 || function > kLastTestFunction) {
            // No test request: the host has left the diagnostic without ending it, and
            // the unit's own exchanges take the bytes again.
            diagnosticMode_ = false;
            return Take::NotMine;
        }
        heard_.append(inbox.left(1));
        inbox.remove(0, 1);
        // The request byte carries the function in its low four bits and the sub-function in its
        // high four; 0x23 is function 3, sub-function 2.
        testRequest(first);
        // The last function ends the run: what follows is for the unit again.
        if (function == kLastTestFunction)
            diagnosticMode_ = false;
        return Take::Took;
    }
    return Take::NotMine;
}

void TestBoard::command(const QByteArray& text) {
    // These host wait times matter only for a Late fault, which answers after the wait plus 500
    // ms.
    constexpr int kStepWaitMs = 200;
    // Power mode and the diagnostic exclude each other: entering one leaves the other. Text that
    // matches no command gets no answer.
    if (text == kPowerModeCommand) {
        powerMode_ = true;
        diagnosticMode_ = false;
        reply(BoardFault::PowerMode, 0, -1, PowerModeAnswer, QByteArrayLiteral("PX\r"),
              kStepWaitMs);
    } else if (text == kLbtCommand) {
        QByteArray good;
        good.append(char(rssiDbm_)).append(char(offsetDb_)).append('\r');
        QByteArray bad;
        // The bad answer keeps the RSSI and puts 99 in place of the offset.
        bad.append(char(rssiDbm_)).append(char(99)).append('\r');
        reply(BoardFault::Lbt, 0, -1, good, bad, kStepWaitMs);
    } else if (text == kRtxCommand) {
        reply(BoardFault::Rtx, 0, -1, RtxAnswer, QByteArrayLiteral("CX\r"), kStepWaitMs);
    } else if (text == kDiagnosticCommand) {
        diagnosticMode_ = true;
        powerMode_ = false;
        reply(BoardFault::Diagnostic, 0, -1, DiagnosticAnswer, QByteArrayLiteral("DX\r"), 400);
    }
}

void TestBoard::powerKey(char key) {
    switch (key) {
    case 'a':
    case 'b':
    case 'c':
        selected_ = key - 'a';
        break;
    case 'd':
        // Levels saturate at 0 and 255 instead of wrapping.
        levels_[selected_] = quint8(qMax(0, levels_[selected_] - 1));
        break;
    case 'e':
        levels_[selected_] = quint8(qMin(255, levels_[selected_] + 1));
        break;
    case 'f': {
        // Storing ends power mode, so the bytes that follow go to the unit again.
        powerMode_ = false;
        QByteArray good;
        for (quint8 level : levels_)
            good.append(char(level));
        QByteArray bad = good;
        good.append('\r');
        bad.append('X'); // four bytes, the last not CR
        reply(BoardFault::PowerStore, 0, -1, good, bad, 200);
        break;
    }
    default:
        break;
    }
}

void TestBoard::probe() {
    // The unit on the board is held in configuration mode: it answers ACK; a bad board
    // answers that the unit is not in configuration mode.
    reply(BoardFault::Probe, 0, -1, QByteArray(1, '\x06'),
          QByteArray(1, char(kNotInConfigurationMode)), 6000);
}

void TestBoard::testRequest(quint8 request) {
    // testAnswer keeps only the low three bits of the sub-function in the answer's first byte.
    const int function = request & 0x0F;
    const int subFunction = request >> 4;
    reply(BoardFault::Function, function, subFunction,
          testAnswer(function, subFunction, goodValue(function, subFunction)),
          testAnswer(function, subFunction, badValue(function, subFunction)),
          requestWaitMs(function, subFunction));
}

quint16 TestBoard::goodValue(int function, int subFunction) {
    switch (function) {
    case 1:
        return 0x0080; // 128, bit 8 clear
    case 2:
        return 1516; // 3.701 V
    case 3:
        return subFunction == 1 ? 844 : 0; // 4.121 V
    case 4:
        return subFunction == 1 ? 853 : 0; // 4.998 V
    case 5:
        return subFunction == 1 ? 922 : 0; // 18.008 V
    case 6:
        return quint16(1 << (subFunction & 3)); // only this input active
    case 7:
        return 5; // pulses
    case 8: {
        constexpr quint16 outputs[] = {0, 1, 2, 0};
        return outputs[subFunction & 3];
    }
    case 9:
        return subFunction == 0 ? 0 : 914; // 18.00 mA
    case 10:
        return quint16(0x40 + subFunction); // calibration byte, bit 8 clear
    case 11:
        return 866; // 17.05 mA
    case 12:
        return 0xAA55;
    default:
        return 0;
    }
}

quint16 TestBoard::badValue(int function, int subFunction) {
    switch (function) {
    case 1:
        return 0x0180; // bit 8 set
    case 2:
        return 1402; // 3.423 V
    case 3:
        return subFunction == 1 ? 800 : 0; // 3.906 V
    case 4:
        return subFunction == 1 ? 700 : 0; // 4.102 V
    case 5:
        return subFunction == 1 ? 850 : 0; // 16.602 V
    case 6:                                // another input active too
        // For example, sub-function 3 makes the good value 0x8, while the bad value also sets bit
        // 0, giving 0x9.
        return quint16((1 << (subFunction & 3)) | (1 << ((subFunction + 1) & 3)));
    case 7:
        return 4;
    case 8: {
        constexpr quint16 outputs[] = {1, 3, 3, 2};
        return outputs[subFunction & 3];
    }
    case 9:
        return subFunction == 0 ? 0 : 800; // 15.75 mA
    case 10:
        return quint16(0x140 + subFunction); // bit 8 set
    case 11:
        return 700; // 13.78 mA
    case 12:
        return 0xAA54;
    default:
        return 0;
    }
}

BoardFault::Kind TestBoard::faultOf(BoardFault::Exchange exchange, int function,
                                    int subFunction) const {
    // The first matching fault in faults_ wins; a fault with a negative subFunction matches every
    // sub-function of its function.
    for (const BoardFault& f : faults_) {
        if (f.exchange != exchange)
            continue;
        if (exchange == BoardFault::Function &&
            (f.function != function || (f.subFunction >= 0 && f.subFunction != subFunction)))
            continue;
        return f.kind;
    }
    return BoardFault::None;
}

void TestBoard::reply(BoardFault::Exchange exchange, int function, int subFunction,
                      const QByteArray& good, const QByteArray& bad, int hostWaitMs) {
    switch (faultOf(exchange, function, subFunction)) {
    case BoardFault::None:
        Q_EMIT answer(good);
        return;
    case BoardFault::Bad:
        Q_EMIT answer(bad);
        return;
    case BoardFault::Silent:
        return;
    case BoardFault::WrongLength:
        // One extra zero byte after the good answer.
        Q_EMIT answer(good + QByteArray(1, '\0'));
        return;
    case BoardFault::Late: {
        // Without a set delay, the answer comes 500 ms after the host stops waiting; the probe's
        // 6000 ms gives 6500 ms.
        const int delayMs = lateMs_ > 0 ? lateMs_ : hostWaitMs + 500;
        const quint64 generation = generation_;
        QTimer::singleShot(delayMs, this, [this, good, generation] {
            // A line closed in the meantime has advanced generation_, and the answer is dropped.
            if (generation == generation_)
                Q_EMIT answer(good);
        });
        return;
    }
    }
}

} // namespace knet7
