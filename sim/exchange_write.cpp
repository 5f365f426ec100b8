// Configuration write on the device side: frames checked and stored, each answered with
// ACK CR; a frame out of sequence or with a bad check is answered with NAK CR.

#include "sim/radiomodem.h"

#include "link/configframes.h"
#include "link/framecheck.h"

namespace knet7 {

// Returns false when more bytes are needed and true when bytes were consumed. A frame is L + 3
// bytes; byte 2 holds the frame count in its high nibble and the frame number in its low nibble
// (0x21 is frame 1 of 2).
bool RadioModem::takeWriteFrame() {
    if (inbox_.size() < 2)
        return false;
    const int L = FrameLengthField(inbox_);
    // A length outside 2..kMaxFrameSize-3 cannot start a frame: one byte is dropped and the next
    // call tries again from the following byte.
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
    // Frame 1 always starts a new write. Every frame is kept before any check, so a rejected frame
    // stays in writeFrames_ until the next frame 1.
    if (number == 1)
        writeFrames_.clear();
    writeFrames_.append(frame);

    if (!FrameCheckMatches(frame)) {
        abortWrite(true);
        return true;
    }
    // P is the payload size. Frame 1 carries the parameter block followed by 11-byte routing
    // entries, and later frames carry entries only; a frame-1 payload of kParamBlockSize + 22
    // holds two entries.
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
    // The count is only remembered once frame 1 has passed every check.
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
    // On the last frame, the parameter block is taken from the front of frame 1's payload, and the
    // payloads of all frames are joined into the routing bytes.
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
        // More routing bytes than the table holds is answered with NAK, and nothing is stored.
        if (nodeBytes.size() > kRoutingBytes) {
            abortWrite(true);
            return;
        }
        // block_ and table_ change together, and only here, so a failed write leaves the previous
        // image whole.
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

// Every failed write returns to Idle; NAK CR is sent only when nak is true, which lets a hang-up
// or an ACK LF replace it.
void RadioModem::abortWrite(bool nak) {
    exchange_ = Exchange::Idle;
    if (nak)
        send(twoBytes(kNak, kCarriageReturn));
}

} // namespace knet7
