/*
 * Builds and measures the configuration frames. BuildConfigFrames splits the block and node bytes
 * into up to three payloads and wraps each with BuildConfigFrame, which adds length, header and
 * check. FrameLengthField, ConfigFrameCount and ConfigFrameSize let a reader tell how many frames
 * to expect and how long each one is.
 */
#include "link/configframes.h"

#include "link/framecheck.h"

namespace knet7 {

int FrameLengthField(QByteArrayView frame) {
    // Example: 0x2C 0x01 gives 44 + 256 = 300, so the whole frame is 303 bytes.
    const int low = frame.size() > 0 ? quint8(frame[0]) : 0;
    const int high = frame.size() > 1 ? quint8(frame[1]) : 0;
    return low + 256 * high;
}

QByteArray ReadRequest() {
    return QByteArray("\x03\x05\x41", 3);
}

QByteArray BuildConfigFrame(int frameCount, int frameNumber, QByteArrayView payload) {
    QByteArray frame;
    frame.reserve(payload.size() + kFrameOverhead);
    // Example: 2 frames, frame 1 gives 0x21; values above 15 lose their upper bits.
    const quint8 header = quint8(((frameCount << 4) & 0xF0) + (frameNumber & 0x0F));
    quint8 high = 0;
    quint8 low = 0;
    // Two length bytes, header, payload and two check bytes make payload + 5; the field holds that
    // minus 3.
    SplitWord(qint16(payload.size() + 2), high, low);
    frame.append(char(low));
    frame.append(char(high));
    frame.append(char(header));
    frame.append(payload.data(), payload.size());
    // The check covers length, header and payload.
    AppendFrameCheck(frame);
    return frame;
}

QList<QByteArray> ConfigFramePayloads(const ParamBlock& block, QByteArrayView nodeBytes) {
    constexpr qsizetype split1 = kFrame1MaxEntries * 11;
    constexpr qsizetype split2 = kFrame12MaxEntries * 11;
    QByteArray first(reinterpret_cast<const char*>(block.data()), qsizetype(block.size()));
    // Example: 2000 node bytes go 957 to frame 1, 990 to frame 2 and 53 to frame 3. Fewer than 958
    // give one payload.
    first.append(nodeBytes.first(qMin(nodeBytes.size(), split1)));
    QList<QByteArray> payloads{first};
    if (nodeBytes.size() > split1)
        payloads.append(
            nodeBytes.sliced(split1, qMin(nodeBytes.size(), split2) - split1).toByteArray());
    if (nodeBytes.size() > split2)
        payloads.append(nodeBytes.sliced(split2).toByteArray());
    return payloads;
}

QList<QByteArray> BuildConfigFrames(const ParamBlock& block, QByteArrayView nodeBytes) {
    const QList<QByteArray> payloads = ConfigFramePayloads(block, nodeBytes);
    QList<QByteArray> frames;
    for (int i = 0; i < payloads.size(); ++i)
        frames.append(BuildConfigFrame(int(payloads.size()), i + 1, payloads[i]));
    return frames;
}

int ConfigFrameCount(int entries) {
    // Example: 87 entries give 1, 88 give 2 and 178 give 3.
    return entries > kFrame12MaxEntries ? 3 : entries > kFrame1MaxEntries ? 2 : 1;
}

int ConfigFrameSize(int entries, int frameNumber) {
    switch (frameNumber) {
    case 1:
        // Frame 1 is always sent. Example: 100 entries give 5 + block + 957 here, and 5 + 11 * 13
        // = 148 for frame 2.
        return kFrameOverhead + kParamBlockSize + 11 * qMin(entries, kFrame1MaxEntries);
    case 2:
        if (entries <= kFrame1MaxEntries)
            return 0;
        return kFrameOverhead + 11 * (qMin(entries, kFrame12MaxEntries) - kFrame1MaxEntries);
    case 3:
        if (entries <= kFrame12MaxEntries)
            return 0;
        return kFrameOverhead + 11 * (entries - kFrame12MaxEntries);
    default:
        return 0;
    }
}

} // namespace knet7
