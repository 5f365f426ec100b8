// Configuration read on the device side: the node count on the read request, then one
// to three frames, each after the host's ACK.

#include "sim/radiomodem.h"

#include "link/configframes.h"
#include "link/framecheck.h"

namespace knet7 {

// The whole read is built up front: the node count goes out now, and serveNextReadFrame hands out
// the prepared frames one at a time, each on the host's ACK.
void RadioModem::startRead() {
    ++readsStarted_;
    const int announced = table_.usedPrefixCount();
    // With FewerEntries the frames carry one routing entry fewer than the count announced (5
    // announced, 4 served); qMax keeps an empty table at 0.
    const int served =
        misbehaviour_.kind == Misbehaviour::FewerEntries ? qMax(0, announced - 1) : announced;
    readFrames_ = BuildConfigFrames(block_, table_.usedPrefixBytes().left(served * kRouteFields));
    for (int i = 0; i < readFrames_.size(); ++i) {
        QByteArray& f = readFrames_[i];
        // Frames are numbered from 1 for misbehaves, so "wrong-length:2" alters the second frame
        // only.
        if (misbehaves(Misbehaviour::WrongLength, i + 1)) {
            // The last two bytes (the check) are cut off, the length field is raised by one, and a
            // new check is appended, so the check still matches a frame whose length field is one
            // too large.
            QByteArray body = f.left(f.size() - 2);
            const int L = FrameLengthField(body) + 1;
            body[0] = char(L & 0xFF);
            body[1] = char(L >> 8);
            AppendFrameCheck(body);
            f = body;
        }
        // Flipping every bit of the last check byte makes the frame fail its check while its
        // length stays right.
        if (misbehaves(Misbehaviour::CorruptCheck, i + 1))
            f[f.size() - 1] = char(quint8(f[f.size() - 1]) ^ 0xFF);
        if (misbehaves(Misbehaviour::StrayBytes, i + 1))
            f.append('\0');
    }
    readNext_ = 0;
    exchange_ = Exchange::ReadAwaitingAck;
    // The node count is the announced one, not the served one, which is what makes FewerEntries
    // visible to the host.
    QByteArray count(1, char(announced));
    if (misbehaviour_.kind == Misbehaviour::TwoByteNodeCount)
        count.append('\0');
    send(count);
}

void RadioModem::serveNextReadFrame() {
    // readNext_ past the last frame means this ACK answers the final frame, so the read is
    // complete.
    if (readNext_ >= readFrames_.size()) {
        // The host's acknowledge of the last frame.
        ++readsServed_;
        exchange_ = Exchange::Idle;
        return;
    }
    const int number = readNext_ + 1;
    const QByteArray& frame = readFrames_[readNext_++];
    // A hang-up sends only the first half of the frame (7 of 14 bytes, say) before the line drops.
    if (misbehaves(Misbehaviour::HangUp, number)) {
        send(frame.left(frame.size() / 2));
        exchange_ = Exchange::Idle;
        hangUpAfterOutput();
        return;
    }
    send(frame);
}

} // namespace knet7
