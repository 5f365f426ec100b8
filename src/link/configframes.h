#pragma once
// The configuration frames of read and write: two length bytes (frame size minus 3,
// low byte first), a header byte (high nibble number of frames, low nibble this frame's
// number), the payload and the two check bytes. Frame 1 carries the parameter block and
// up to 87 routing entries, frame 2 up to 90, frame 3 the rest (at most 78).

#include "model/paramblock.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace knet7 {

constexpr quint8 kAck = 0x06;
constexpr quint8 kNak = 0x15;
constexpr quint8 kCarriageReturn = 0x0D;
constexpr int kFrameOverhead = 5;       // length, header, check
constexpr int kFrame1MaxEntries = 87;   // node bytes 1..957
constexpr int kFrame12MaxEntries = 177; // node bytes 1..1947
constexpr int kMaxFrameSize = 1036;

// The length field of a frame: its first two bytes, low byte first (missing bytes
// count as 0). A whole frame is this many bytes plus 3.
int FrameLengthField(QByteArrayView frame);

// The read request 0x03 0x05 0x41.
QByteArray ReadRequest();

// One frame of `frameCount` frames around `payload`.
QByteArray BuildConfigFrame(int frameCount, int frameNumber, QByteArrayView payload);

// The payloads of a configuration: the block and the node bytes of the used entries,
// split after 87 and 177 entries.
QList<QByteArray> ConfigFramePayloads(const ParamBlock& block, QByteArrayView nodeBytes);
QList<QByteArray> BuildConfigFrames(const ParamBlock& block, QByteArrayView nodeBytes);

// Frames of a read announcing `entries` routing entries (0..255): how many, and the size
// of frame 1..3 (0 for a frame that is not sent).
int ConfigFrameCount(int entries);
int ConfigFrameSize(int entries, int frameNumber);

} // namespace knet7
