// A .rmn file of any content: decoding, unpacking and the routing listing never crash;
// a decoded record encodes back to the same first 2892 bytes; loading it into a
// configuration takes it as the reference; and the frames a write of it would send
// carry its block and its used entries up to the first free one, each with a right
// length and frame check.

#include "files/rmnfile.h"
#include "link/configframes.h"
#include "link/framecheck.h"
#include "model/paramblock.h"
#include "routing/routinglisting.h"

#include <cstdlib>

using namespace knet7;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto record = DecodeRmnRecord(bytes);
    if (!record)
        return 0;
    ConfigModel model;
    UnpackParamBlock(record->paramBlock, model);
    ParamBlock packed = record->paramBlock;
    PackParamBlock(model, packed);
    (void)ParamBlockChecksumOk(record->paramBlock);
    (void)RoutingListingText(record->routingTable);
    const QByteArray encoded = EncodeRmnRecord(*record);
    QByteArray padded = bytes.left(kRmnRecordSize);
    padded.resize(kRmnRecordSize, '\0');
    if (encoded.left(kRmnRecordSize - 1) != padded.left(kRmnRecordSize - 1))
        std::abort();

    // Opened in the window: the file is the reference, leaving asks nothing.
    Configuration config;
    LoadRecordIntoConfiguration(*record, config);
    if (config.IsConfigChanged() || !(RecordFromConfiguration(config) == *record))
        std::abort();

    // Written to a unit (knet7ctl write FILE).
    const int entries = record->routingTable.usedPrefixCount();
    const QByteArray nodeBytes = record->routingTable.usedPrefixBytes();
    if (nodeBytes.size() != entries * kRouteFields)
        std::abort();
    const QList<QByteArray> frames = BuildConfigFrames(record->paramBlock, nodeBytes);
    if (frames.size() != ConfigFrameCount(entries))
        std::abort();
    QByteArray carried;
    for (int k = 0; k < frames.size(); ++k) {
        const QByteArray& frame = frames[k];
        if (frame.size() != ConfigFrameSize(entries, k + 1) || !FrameCheckMatches(frame) ||
            quint8(frame[0]) + 256 * quint8(frame[1]) != frame.size() - 3 ||
            quint8(frame[2]) != quint8((frames.size() << 4) | (k + 1)))
            std::abort();
        carried += frame.mid(3, frame.size() - kFrameOverhead);
    }
    if (carried != encoded.mid(kRmnParamOffset, kParamBlockSize) + nodeBytes)
        std::abort();
    return 0;
}
