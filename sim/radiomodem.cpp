#include "sim/radiomodem.h"

#include "link/configframes.h"
#include "link/framecheck.h"
#include "link/modeentry.h"
#include "model/defaults.h"
#include "radio/channelplan.h"
#include "radio/frequency.h"

namespace knet7 {

namespace {

struct KindName {
    Misbehaviour::Kind kind;
    const char* name;
};

constexpr KindName kKindNames[] = {
    {Misbehaviour::None, "none"},
    {Misbehaviour::Silent, "silent"},
    {Misbehaviour::CorruptCheck, "corrupt-check"},
    {Misbehaviour::WrongLength, "wrong-length"},
    {Misbehaviour::TwoByteNodeCount, "two-byte-count"},
    {Misbehaviour::FewerEntries, "fewer-entries"},
    {Misbehaviour::Nak, "nak"},
    {Misbehaviour::AckLineFeed, "ack-lf"},
    {Misbehaviour::Dribble, "dribble"},
    {Misbehaviour::StrayBytes, "stray"},
    {Misbehaviour::HangUp, "hangup"},
};

constexpr int kCommandCopySize = 23;

enum class Match { Whole, NeedMore, No };

// Does the inbox start with one copy of a configuration-mode command (either model)?
Match matchCommandCopy(const QByteArray& inbox) {
    for (ModemModel model : {ModemModel::Lumet, ModemModel::Sorvik}) {
        const QByteArray copy = ModeEntryCommand(model).left(kCommandCopySize);
        const qsizetype n = qMin(inbox.size(), copy.size());
        if (inbox.left(n) != copy.left(n))
            continue;
        return n == copy.size() ? Match::Whole : Match::NeedMore;
    }
    return Match::No;
}

QByteArray twoBytes(quint8 a, quint8 b) {
    QByteArray out;
    out.append(char(a));
    out.append(char(b));
    return out;
}

} // namespace

std::optional<Misbehaviour> Misbehaviour::parse(const QString& text) {
    const QString name = text.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
    Misbehaviour m;
    if (text.contains(QLatin1Char(':'))) {
        bool ok = false;
        m.frame = text.section(QLatin1Char(':'), 1).trimmed().toInt(&ok);
        if (!ok || m.frame < 1 || m.frame > 3)
            return std::nullopt;
    }
    for (const KindName& k : kKindNames) {
        if (name == QLatin1String(k.name)) {
            m.kind = k.kind;
            return m;
        }
    }
    return std::nullopt;
}

QStringList Misbehaviour::names() {
    QStringList list;
    for (const KindName& k : kKindNames)
        list << QString::fromLatin1(k.name);
    return list;
}

RoutingTable GeneratedRoutingTable(int count) {
    RoutingTable table;
    for (int j = 0; j < qBound(0, count, kRouteCount); ++j) {
        RoutingEntry& e = table[j];
        e[NodeAddressField] = quint8(j + 1);
        e[SystemCodeField] = quint8(1 + j % 7);
        const int digipeaters = j % 9; // 0..8, contiguous from D1
        for (int d = 0; d < digipeaters; ++d)
            e[FirstDigipeaterField + d] = quint8(200 + (j + d) % 50);
        e[TargetField] = quint8(j + 1);
    }
    return table;
}

ParamBlock DefaultModemParamBlock() {
    // A unit as it leaves the factory: Radiomodem mode, Master, 25 kHz in band 4, the
    // mode's defaults, channel 1 at the lowest channel of the band.
    ConfigModel model;
    InitModel(model);
    model.OperatingMode = 3;
    model.IsMaster = true;
    model.SpacingCode = 1;
    LoadDefaults(model);
    ChannelPlan plan;
    plan.SelectBand(model.BandCode, model.SpacingCode);
    for (int i = 0; i < 3; ++i) {
        plan.RxFreqMHz[i] = plan.TxFreqMHz[i] = plan.BandLowerMHz + 2 * i * plan.ChannelSpacingMHz;
        PackChannelFrequencies(i, plan, model.ChannelRegisters);
    }
    ParamBlock block{};
    PackParamBlock(model, block);
    return block;
}

RadioModem::RadioModem(QObject* parent)
    : SimulatedDevice(parent), block_(DefaultModemParamBlock()) {
    dribbleTimer_.setSingleShot(true);
    connect(&dribbleTimer_, &QTimer::timeout, this, &RadioModem::flushOutbox);
}

void RadioModem::setImage(const ParamBlock& block, const RoutingTable& table) {
    block_ = block;
    table_ = table;
}

QString RadioModem::description() const {
    return tr("Simulated K-NET-7 radio modem (built in)");
}

void RadioModem::lineClosed() {
    // Without a host the unit drops back to its normal operation.
    mode_ = Mode::Normal;
    exchange_ = Exchange::Idle;
    inbox_.clear();
    outbox_.clear();
    dribbleTimer_.stop();
    swallowCommandCopy_ = false;
}

void RadioModem::receive(const QByteArray& bytes) {
    if (misbehaviour_.kind == Misbehaviour::Silent)
        return;
    inbox_.append(bytes);
    dispatch();
}

void RadioModem::dispatch() {
    for (;;) {
        bool progressed = false;
        switch (mode_) {
        case Mode::Normal:
            progressed = handleNormal();
            break;
        case Mode::Configuration:
            progressed = handleConfiguration();
            break;
        }
        if (!progressed || inbox_.isEmpty())
            return;
    }
}

// Outside configuration mode only the configuration-mode command is heard.
bool RadioModem::handleNormal() {
    const qsizetype k = inbox_.indexOf('K');
    if (k < 0) {
        inbox_.clear();
        return false;
    }
    if (k > 0) {
        inbox_.remove(0, k);
        swallowCommandCopy_ = false;
    }
    bool answered = false;
    return takeModeCommand(answered);
}

// Takes one copy of the command off the inbox (or the first byte when it starts no
// command). The command is sent twice in a row; the modem answers the first copy and
// lets the second pass.
bool RadioModem::takeModeCommand(bool& answered) {
    answered = false;
    switch (matchCommandCopy(inbox_)) {
    case Match::NeedMore:
        return false;
    case Match::No:
        inbox_.remove(0, 1);
        swallowCommandCopy_ = false;
        return true;
    case Match::Whole:
        break;
    }
    inbox_.remove(0, kCommandCopySize);
    if (swallowCommandCopy_) {
        swallowCommandCopy_ = false;
        return true;
    }
    swallowCommandCopy_ = true;
    answered = true;
    mode_ = Mode::Configuration;
    exchange_ = Exchange::Idle;
    ++modeEntryAnswers_;
    send(twoBytes(kAck, kCarriageReturn));
    return true;
}

bool RadioModem::handleConfiguration() {
    if (exchange_ == Exchange::ReadAwaitingAck) {
        if (quint8(inbox_[0]) == kAck) {
            inbox_.remove(0, 1);
            serveNextReadFrame();
            return true;
        }
        exchange_ = Exchange::Idle;
    }
    const quint8 first = quint8(inbox_[0]);
    // No valid write frame begins with the length byte of 'K', 0x03 or 0x06, so these
    // bytes always start a command, a read request or a stray acknowledge.
    if (first == 'K') {
        const Match m = matchCommandCopy(inbox_);
        if (m == Match::NeedMore)
            return false;
        if (m == Match::Whole) {
            bool answered = false;
            return takeModeCommand(answered);
        }
    }
    if (first == 0x03) {
        if (inbox_.size() < 3)
            return false;
        if (inbox_.startsWith(ReadRequest())) {
            inbox_.remove(0, 3);
            startRead();
            return true;
        }
    }
    if (first == kAck) {
        inbox_.remove(0, 1);
        return true;
    }
    swallowCommandCopy_ = false;
    return takeWriteFrame();
}

bool RadioModem::takeWriteFrame() {
    if (inbox_.size() < 2)
        return false;
    const int L = quint8(inbox_[0]) + 256 * quint8(inbox_[1]);
    if (L < 2 || L > kMaxFrameSize - 3) {
        inbox_.remove(0, 1); // not the start of a frame
        return true;
    }
    if (inbox_.size() < L + 3)
        return false;
    const QByteArray frame = inbox_.left(L + 3);
    inbox_.remove(0, L + 3);

    const quint8 header = quint8(frame[2]);
    const int count = header >> 4;
    const int number = header & 0x0F;
    if (number == 1)
        writeFrames_.clear();
    writeFrames_.append(frame);

    if (!FrameCheckMatches(frame)) {
        abortWrite(true);
        return true;
    }
    const int P = L - 2;
    const bool sequenceOk = count >= 1 && count <= 3 && number >= 1 && number <= count &&
                            (number == 1 || (exchange_ == Exchange::WriteAwaitingFrame &&
                                             number == writeExpected_ && count == writeCount_));
    const bool sizeOk =
        number == 1 ? P >= kParamBlockSize && (P - kParamBlockSize) % 11 == 0 : P % 11 == 0;
    if (!sequenceOk || !sizeOk) {
        abortWrite(true);
        return true;
    }
    if (number == 1)
        writeCount_ = count;
    if (misbehaves(Misbehaviour::HangUp, number)) {
        abortWrite(false);
        hangUpAfterOutput();
        return true;
    }
    if (misbehaves(Misbehaviour::Nak, number)) {
        abortWrite(true);
        return true;
    }
    if (misbehaves(Misbehaviour::AckLineFeed, number)) {
        abortWrite(false);
        send(twoBytes(kAck, 0x0A));
        return true;
    }
    answerWriteFrame(number, number == count);
    return true;
}

void RadioModem::answerWriteFrame(int number, bool lastFrame) {
    if (lastFrame) {
        QByteArray nodeBytes;
        ParamBlock block{};
        for (int i = 0; i < writeFrames_.size(); ++i) {
            const QByteArray& f = writeFrames_[i];
            QByteArray payload = f.mid(3, f.size() - kFrameOverhead);
            if (i == 0) {
                std::copy_n(reinterpret_cast<const quint8*>(payload.constData()), kParamBlockSize,
                            block.begin());
                payload.remove(0, kParamBlockSize);
            }
            nodeBytes.append(payload);
        }
        if (nodeBytes.size() > kRoutingBytes) {
            abortWrite(true);
            return;
        }
        block_ = block;
        table_.setAllBytes(nodeBytes); // entries beyond those sent become free
        ++writesStored_;
        exchange_ = Exchange::Idle;
    } else {
        exchange_ = Exchange::WriteAwaitingFrame;
        writeExpected_ = number + 1;
    }
    QByteArray answer = twoBytes(kAck, kCarriageReturn);
    if (misbehaves(Misbehaviour::StrayBytes, number))
        answer.append('\0');
    send(answer);
}

void RadioModem::abortWrite(bool nak) {
    exchange_ = Exchange::Idle;
    if (nak)
        send(twoBytes(kNak, kCarriageReturn));
}

void RadioModem::startRead() {
    const int announced = table_.usedPrefixCount();
    const int served =
        misbehaviour_.kind == Misbehaviour::FewerEntries ? qMax(0, announced - 1) : announced;
    readFrames_ = BuildConfigFrames(block_, table_.usedPrefixBytes().left(served * kRouteFields));
    for (int i = 0; i < readFrames_.size(); ++i) {
        QByteArray& f = readFrames_[i];
        if (misbehaves(Misbehaviour::WrongLength, i + 1)) {
            QByteArray body = f.left(f.size() - 2);
            const int L = quint8(body[0]) + 256 * quint8(body[1]) + 1;
            body[0] = char(L & 0xFF);
            body[1] = char(L >> 8);
            AppendFrameCheck(body);
            f = body;
        }
        if (misbehaves(Misbehaviour::CorruptCheck, i + 1))
            f[f.size() - 1] = char(quint8(f[f.size() - 1]) ^ 0xFF);
        if (misbehaves(Misbehaviour::StrayBytes, i + 1))
            f.append('\0');
    }
    readNext_ = 0;
    exchange_ = Exchange::ReadAwaitingAck;
    QByteArray count(1, char(announced));
    if (misbehaviour_.kind == Misbehaviour::TwoByteNodeCount)
        count.append('\0');
    send(count);
}

void RadioModem::serveNextReadFrame() {
    if (readNext_ >= readFrames_.size()) {
        // The host's acknowledge of the last frame.
        ++readsServed_;
        exchange_ = Exchange::Idle;
        return;
    }
    const int number = readNext_ + 1;
    const QByteArray& frame = readFrames_[readNext_++];
    if (misbehaves(Misbehaviour::HangUp, number)) {
        send(frame.left(frame.size() / 2));
        exchange_ = Exchange::Idle;
        hangUpAfterOutput();
        return;
    }
    send(frame);
}

bool RadioModem::misbehaves(Misbehaviour::Kind kind, int frame) const {
    return misbehaviour_.kind == kind && misbehaviour_.frame == frame;
}

void RadioModem::send(const QByteArray& bytes) {
    outbox_.push_back({bytes, false});
    flushOutbox();
}

void RadioModem::hangUpAfterOutput() {
    outbox_.push_back({{}, true});
    flushOutbox();
}

void RadioModem::flushOutbox() {
    const bool dribble = misbehaviour_.kind == Misbehaviour::Dribble;
    while (!outbox_.empty()) {
        Out& out = outbox_.front();
        if (out.hangUp) {
            outbox_.pop_front();
            inbox_.clear();
            exchange_ = Exchange::Idle;
            Q_EMIT hangUp();
            continue;
        }
        if (!dribble) {
            const QByteArray bytes = out.bytes;
            outbox_.pop_front();
            Q_EMIT transmit(bytes);
            continue;
        }
        if (dribbleTimer_.isActive())
            return;
        const QByteArray one = out.bytes.left(1);
        out.bytes.remove(0, 1);
        if (out.bytes.isEmpty())
            outbox_.pop_front();
        Q_EMIT transmit(one);
        dribbleTimer_.start(dribbleMs_);
        return;
    }
}

} // namespace knet7
