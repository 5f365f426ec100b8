/*
 * Names each chunk of bytes sent or received on the serial line for a line-monitor log.
 * LineMonitor makes itself the port's line tap. onLine stamps each chunk with the time, asks
 * LineDecoder for a name and emits the record. LineDecoder keeps the name of the last sent frame,
 * so answers are read in light of what was asked. It also tracks a configuration frame that
 * arrives in several chunks. LineRecordText turns a record into one display line.
 */
#include "monitor/linemonitor.h"

#include "link/configframes.h"
#include "link/framecheck.h"
#include "link/modeentry.h"
#include "service/servicecommand.h"
#include "tools/counterrules.h"
#include "tools/linktestrules.h"

namespace knet7 {

namespace {

// receivedName compares these names with `context.lastSent`, so they must be the exact strings
// that sentName returns.
const QString kModeEntry = QStringLiteral("mode entry");
const QString kReadRequest = QStringLiteral("read request");
const QString kLinkTestFrame = QStringLiteral("link-test frame");

// A configuration frame's header: N frames, this one n (both within 1..3).
struct FrameHeader {
    int count = 0;
    int number = 0;
    qsizetype size = 0; // of the whole frame
};

// Byte 2 holds the frame count in its high nibble and the frame number in its low nibble, and the
// frame size is the length field plus 3. For example, 0x21 gives "frame 1/2". 0x23 is rejected
// because the number is greater than the count, and so is any input shorter than 3 bytes.
std::optional<FrameHeader> configFrameHeader(QByteArrayView bytes) {
    if (bytes.size() < 3)
        return std::nullopt;
    FrameHeader h;
    h.size = FrameLengthField(bytes) + 3;
    h.count = quint8(bytes[2]) >> 4;
    h.number = quint8(bytes[2]) & 0x0F;
    if (h.count < 1 || h.count > 3 || h.number < 1 || h.number > h.count ||
        h.size < kFrameOverhead || h.size > kMaxFrameSize)
        return std::nullopt;
    return h;
}

QString frameName(const FrameHeader& h) {
    return QStringLiteral("frame %1/%2").arg(h.number).arg(h.count);
}

// The recognisers are tried in order and the first match names the frame; an empty name means the
// bytes are unknown.
QString sentName(QByteArrayView bytes, const LineContext& context) {
    const QByteArray b = bytes.toByteArray();
    if (b == ModeEntryCommand(ModemModel::Lumet) || b == ModeEntryCommand(ModemModel::Sorvik))
        return kModeEntry;
    if (b == ReadRequest())
        return kReadRequest;
    if (b.size() == 1 && quint8(b[0]) == kAck)
        return QStringLiteral("ACK");
    if (b.size() == 1 && quint8(b[0]) == kNak)
        return QStringLiteral("NAK");
    if (b == QByteArray(kLinkCommand))
        return QStringLiteral("link-test command");
    if (b == QByteArray(kTestBoardProbe))
        return QStringLiteral("test-board probe");
    // 0x04 0x05 0x41, L, the command's characters, the check.
    if (b.size() > 4 && b.startsWith(QByteArrayLiteral("\x04\x05\x41"))) {
        // The text length is L minus 2; for example, L = 7 takes 5 characters from index 4.
        // Rebuilding the frame and comparing it whole makes only an exact service-command frame
        // match.
        const QByteArray text = b.mid(4, quint8(b[3]) - 2);
        if (ServiceCommandFrame(text) == b)
            return QStringLiteral("service command ") + QString::fromLatin1(text);
    }
    // Compares the 3-byte start plus the command prefix of a counter write built for the value 0,
    // so a write of any counter value matches.
    if (b.startsWith(CounterWriteFrame(0).left(3 + int(qstrlen(kCounterCommandPrefix)))))
        return QStringLiteral("counter write");
    // Link-test frames are recognised only at 9600 baud, by the type byte at index 1.
    if (context.baud == 9600 && b.size() >= 3 && quint8(b[1]) == kLinkTestFrameType)
        return kLinkTestFrame;
    // A write needs both a full-length frame and a matching check.
    if (const auto h = configFrameHeader(b); h && h->size == b.size() && FrameCheckMatches(b))
        return QStringLiteral("write ") + frameName(*h);
    return {};
}

// Some answers are named by what was sent last, for example the mode-entry answer and the single
// byte that follows a read request.
QString receivedName(QByteArrayView bytes, const LineContext& context) {
    const QByteArray b = bytes.toByteArray();
    // The entry's answer is an ACK CR of its own.
    if (context.lastSent == kModeEntry && ModeEntryAnswerAccepted(b))
        return QStringLiteral("mode entry answer");
    if (b.size() == 1 && quint8(b[0]) == kAck)
        return QStringLiteral("ACK");
    if (b == QByteArrayLiteral("\x06\x0D"))
        return QStringLiteral("ACK");
    if (b.size() == 1 && quint8(b[0]) == kNak)
        return QStringLiteral("NAK");
    if (context.lastSent == kReadRequest && b.size() == 1)
        return QStringLiteral("routing entries: %1").arg(quint8(b[0]));
    if (b == PowerModeAnswer || b == DiagnosticAnswer || b == RtxAnswer)
        return QStringLiteral("service answer");
    // Any chunk not matched above that follows a link-test frame counts as its answer.
    if (context.lastSent == kLinkTestFrame)
        return QStringLiteral("link-test answer");
    // Only the header is checked here, with no size or check test, so the first chunk of a split
    // frame is still named.
    if (const auto h = configFrameHeader(b))
        return frameName(*h);
    return {};
}

} // namespace

QString LineFrameName(LineDirection direction, QByteArrayView bytes, const LineContext& context) {
    return direction == LineDirection::Sent ? sentName(bytes, context)
                                            : receivedName(bytes, context);
}

// For example, a header announcing 40 bytes that arrives in 16-byte chunks is named "(part)" with
// 24 bytes missing. The next chunk is "(continued)" with 8 missing. The third chunk is also
// "(continued)" and leaves the count at -8, so the chunk after it is decoded afresh.
QString LineDecoder::name(LineDirection direction, const QByteArray& bytes, int baud) {
    context_.baud = baud;
    if (direction == LineDirection::Sent) {
        missing_ = 0; // whatever was arriving was given up
        const QString name = LineFrameName(direction, bytes, context_);
        context_.lastSent = name;
        return name;
    }
    if (missing_ > 0) {
        missing_ -= bytes.size();
        return frame_ + QStringLiteral(" (continued)");
    }
    const QString name = LineFrameName(direction, bytes, context_);
    // Only a received configuration frame shorter than its header's size starts a continuation.
    if (const auto h = configFrameHeader(bytes); h && name.startsWith(QLatin1String("frame ")) &&
                                                 h->size > bytes.size()) {
        frame_ = name;
        missing_ = h->size - bytes.size();
        return name + QStringLiteral(" (part)");
    }
    return name;
}

QString LineRecordText(const LineRecord& record) {
    // The name before the bytes, so that a long frame does not push it out of sight.
    return record.time.toString(QStringLiteral("HH:mm:ss.zzz")) + QStringLiteral("  ") +
           (record.direction == LineDirection::Sent ? QStringLiteral("sent    ")
                                                    : QStringLiteral("received")) +
           QStringLiteral("  ") + record.name.leftJustified(kLineNameWidth) +
           QStringLiteral("  ") + QString::fromLatin1(record.bytes.toHex(' ').toUpper());
}

LineMonitor::LineMonitor(QObject* parent) : QObject(parent) {}

// Detaching here keeps the port from calling a monitor that no longer exists.
LineMonitor::~LineMonitor() {
    detach();
}

void LineMonitor::attach(CommPort& port) {
    // Detaching first means only one port at a time has this monitor as its tap.
    detach();
    port_ = &port;
    port.setLineTap(this);
}

void LineMonitor::detach() {
    // Leaves alone a tap that another monitor has set since this one attached.
    if (port_ && port_->lineTap() == this)
        port_->setLineTap(nullptr);
    port_.clear();
}

void LineMonitor::onLine(LineDirection direction, const QByteArray& bytes) {
    LineRecord record;
    record.time = QDateTime::currentDateTime();
    record.direction = direction;
    record.bytes = bytes;
    // Without a port the baud rate is taken as 19200, at which link-test frames are not
    // recognised.
    record.name = decoder_.name(direction, bytes, port_ ? port_->lineSettings().baud : 19200);
    Q_EMIT recorded(record);
}

} // namespace knet7
