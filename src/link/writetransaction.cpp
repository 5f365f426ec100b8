/*
 * Sends the configuration frame by frame. start builds the frames from the block and the table's
 * used prefix, then sends frame 1. Each answer must be ACK followed by CR, which moves on to the
 * next frame; any other answer fails the write. After the last acknowledge, succeed reports the
 * outcome. Progress is measured in bytes across all frames.
 */
#include "link/writetransaction.h"

#include "link/configframes.h"
#include "link/linktexts.h"

namespace knet7 {

WriteTransaction::WriteTransaction(CommPort& port, QObject* parent)
    : LinkTransaction(port, kNoAnswerTimeoutMs, parent) {}

bool WriteTransaction::start(int comPortNumber, const ParamBlock& block,
                             const RoutingTable& table) {
    if (running_)
        return false;
    // running_ is set before the port is opened; if the open fails, that failure has already ended
    // the write when start returns false.
    running_ = true;
    frames_ = BuildConfigFrames(block, table.usedPrefixBytes());
    FrameNumber = 1;
    WriteFrameCount = int(frames_.size());
    bytesAcknowledged_ = 0;
    bytesTotal_ = 0;
    for (const QByteArray& f : frames_)
        bytesTotal_ += int(f.size());
    lastProgress_ = {};

    if (!openPort(comPortNumber))
        return false;
    sendFrame();
    return true;
}

void WriteTransaction::sendFrame() {
    // Discards stale input before the frame goes out. The threshold of 2 raises the receive event
    // once the two-byte answer is in.
    port_.Input();
    port_.setRThreshold(2);
    port_.Output(frames_[FrameNumber - 1]);
    Q_EMIT message(texts::WriteInProgress);
    armNoAnswer();
    reportProgress();
}

void WriteTransaction::onPortEvent() {
    if (!takeReceiveEvent())
        return;
    const QByteArray s = port_.Input();
    // Anything other than exactly two bytes ending in CR is a response error. Two bytes ending in
    // CR whose first byte is not ACK fail with a text that names that byte.
    if (s.size() != 2 || quint8(s[1]) != kCarriageReturn) {
        fail(texts::ResponseError);
        return;
    }
    if (quint8(s[0]) != kAck) {
        fail(ExpectedAckText(quint8(s[0])));
        return;
    }
    bytesAcknowledged_ += int(frames_[FrameNumber - 1].size());
    if (FrameNumber < WriteFrameCount) {
        ++FrameNumber;
        sendFrame();
        return;
    }
    succeed();
}

void WriteTransaction::succeed() {
    LinkResult result;
    result.status = LinkStatus::Succeeded;
    result.text = texts::WriteSucceeded;
    reportProgress();
    endCommon();
    Q_EMIT message(result.text);
    Q_EMIT finished(result);
}

void WriteTransaction::fail(const QString& text, const QString& detail, const PortError& error,
                            bool portLost) {
    Q_EMIT finished(endWithFailure<LinkResult>(text, detail, error, portLost));
}

// A frame in flight counts as far as it has left the output buffer, capped at its size. Example:
// frames of 100 and 80 bytes, first acknowledged, 30 bytes of the second still queued: done = 100
// + 50 = 150 of 180. Nothing is emitted when the values are unchanged.
void WriteTransaction::reportProgress() {
    int done = bytesAcknowledged_;
    if (running_ && FrameNumber <= frames_.size()) {
        // The frame being sent counts as far as it has left the port.
        const int size = int(frames_[FrameNumber - 1].size());
        done += qMax(0, size - port_.OutBufferCount());
        done = qMin(done, bytesAcknowledged_ + size);
    }
    LinkProgress p{done, bytesTotal_, FrameNumber, WriteFrameCount};
    if (p == lastProgress_)
        return;
    lastProgress_ = p;
    Q_EMIT progress(p);
}

} // namespace knet7
