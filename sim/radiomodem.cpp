/*
 * Parses the misbehaviour option text and runs the modem's byte handling. receive appends to
 * inbox_, and dispatch offers the head of inbox_ first to the test board, then to the field tools,
 * and then to the handler for the current mode, looping while bytes are taken and bytes remain.
 * Every answer goes through queueOutput: it is held in late_ when answers are delayed, then
 * flushed from outbox_ either whole or byte by byte under Dribble. Hang-up requests use the same
 * queue, so a hang-up takes effect only after the answers queued before it.
 */
#include "sim/radiomodem.h"

#include "link/configframes.h"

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

} // namespace

std::optional<Misbehaviour> Misbehaviour::parse(const QString& text) {
    // The text has the form "name" or "name:frame"; for example "nak:2" gives Nak for frame 2.
    const QString name = text.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
    Misbehaviour m;
    if (text.contains(QLatin1Char(':'))) {
        bool ok = false;
        m.frame = text.section(QLatin1Char(':'), 1).trimmed().toInt(&ok);
        // The frame is checked before the name, so "nak:4" and "nak:x" are rejected even though
        // the name is valid.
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

RadioModem::RadioModem(QObject* parent)
    : SimulatedDevice(parent), block_(DefaultModemParamBlock()) {
    dribbleTimer_.setSingleShot(true);
    connect(&dribbleTimer_, &QTimer::timeout, this, &RadioModem::flushOutbox);
    connectTestBoard();
    setUpFieldTools();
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
    late_.clear();
    // Advancing the generation makes every delayed answer still waiting in a timer do nothing when
    // it fires.
    ++lineGeneration_;
    dribbleTimer_.stop();
    swallowCommandCopy_ = false;
    board_.lineClosed();
    fieldToolsLineClosed();
}

void RadioModem::receive(const QByteArray& bytes) {
    // A silent unit does not even keep the bytes, so nothing is answered later either.
    if (misbehaviour_.kind == Misbehaviour::Silent)
        return;
    inbox_.append(bytes);
    dispatch();
}

void RadioModem::dispatch() {
    for (;;) {
        // The service exchanges first (exchange_service.cpp).
        const TestBoard::Take service = board_.take(inbox_);
        // NeedMore keeps the partial bytes in inbox_ and waits for the next receive.
        if (service == TestBoard::Take::NeedMore)
            return;
        if (service == TestBoard::Take::Took) {
            if (inbox_.isEmpty())
                return;
            continue;
        }
        bool progressed = false;
        if (takeFieldToolBytes(progressed)) {
            // The field tools claimed the head of the inbox but took nothing yet, so they are
            // waiting for more bytes.
            if (!progressed || inbox_.isEmpty())
                return;
            continue;
        }
        switch (mode_) {
        case Mode::Normal:
            progressed = handleNormal();
            break;
        case Mode::Configuration:
            progressed = handleConfiguration();
            break;
        }
        // A handler returns false when it needs more bytes to decide.
        if (!progressed || inbox_.isEmpty())
            return;
    }
}

bool RadioModem::handleConfiguration() {
    // While waiting for the ACK of a read frame, an ACK serves the next frame; any other byte
    // abandons the read and is then handled as fresh input below.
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
        // A 'K' that cannot be a mode command falls through and is finally handled as the start of
        // a write frame.
        const CommandMatch m = matchModeCommand();
        if (m == CommandMatch::NeedMore)
            return false;
        if (m == CommandMatch::Whole) {
            bool answered = false;
            return takeModeCommand(answered);
        }
    }
    if (first == 0x03) {
        // Fewer than three bytes cannot yet be told apart from a read request.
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

bool RadioModem::misbehaves(Misbehaviour::Kind kind, int frame) const {
    return misbehaviour_.kind == kind && misbehaviour_.frame == frame;
}

void RadioModem::send(const QByteArray& bytes) {
    queueOutput({bytes, false});
}

void RadioModem::hangUpAfterOutput() {
    queueOutput({{}, true});
}

void RadioModem::queueOutput(const Out& out) {
    if (lateMs_ <= 0) {
        outbox_.push_back(out);
        flushOutbox();
        return;
    }
    late_.push_back(out);
    // Each answer gets its own timer, but the timer takes the front of late_ rather than the
    // answer it was started for, so answers always leave in the order they were queued.
    QTimer::singleShot(lateMs_, this, [this, generation = lineGeneration_] {
        if (generation != lineGeneration_ || late_.empty())
            return;
        outbox_.push_back(late_.front());
        late_.pop_front();
        flushOutbox();
    });
}

void RadioModem::flushOutbox() {
    const bool dribble = misbehaviour_.kind == Misbehaviour::Dribble;
    while (!outbox_.empty()) {
        Out& out = outbox_.front();
        // A hang-up entry also drops unread input and any exchange in progress.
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
        // Under Dribble one byte leaves per timer shot, and the timer's timeout calls this method
        // again; for example ACK CR with a 1 ms interval sends ACK at once and CR 1 ms later.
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
