/*
 * ReferenceImage holds copies of the port number, block and table. The change checks compare the
 * current values against those copies. IsEditedBeyondCounter compares both blocks with the counter
 * cleared and the checksum recomputed, so a change of the counter alone does not count as an edit.
 */
#include "model/configuration.h"

#include <algorithm>

namespace knet7 {

void ReferenceImage::TakeReference(int comPortNumber, const ParamBlock& block,
                                   const RoutingTable& table) {
    comPortNumber_ = comPortNumber;
    block_ = block;
    table_ = table;
}

bool ReferenceImage::IsConfigChanged(int comPortNumber, const ParamBlock& block,
                                     const RoutingTable& table) const {
    return comPortNumber != comPortNumber_ || block != block_ || !(table == table_);
}

namespace {

// The block is taken by value, so the caller's copy is untouched. The checksum is stored again
// because it depends on the cleared counter bytes.
ParamBlock withoutCounter(ParamBlock block) {
    ClearCounter(block);
    StoreParamBlockChecksum(block);
    return block;
}

} // namespace

bool ReferenceImage::IsEditedBeyondCounter(int comPortNumber, const ParamBlock& block,
                                           const RoutingTable& table) const {
    return comPortNumber != comPortNumber_ || withoutCounter(block) != withoutCounter(block_) ||
           !(table == table_);
}

} // namespace knet7
