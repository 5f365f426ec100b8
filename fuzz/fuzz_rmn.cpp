// A .rmn file of any content: decoding, unpacking and the routing listing never crash,
// and a decoded record encodes back to the same first 2892 bytes.

#include "files/rmnfile.h"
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
    (void)RoutingListingText(record->routingTable);
    const QByteArray encoded = EncodeRmnRecord(*record);
    QByteArray padded = bytes.left(kRmnRecordSize);
    padded.resize(kRmnRecordSize, '\0');
    if (encoded.left(kRmnRecordSize - 1) != padded.left(kRmnRecordSize - 1))
        std::abort();
    return 0;
}
