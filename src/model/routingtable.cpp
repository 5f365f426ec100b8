/*
 * Keeps 255 entries of 11 bytes back to back in one array, so byte views and memcpy can treat the
 * table as 2805 contiguous bytes. A node address of 0 marks a free entry, so searching for node 0
 * finds free space.
 */
#include "model/routingtable.h"

#include <cstring>

namespace knet7 {

int RoutingTable::FindNode(quint8 node) const {
    for (int i = 0; i < kRouteCount; ++i)
        if (entries_[i][NodeAddressField] == node)
            return i;
    return -1;
}

int RoutingTable::FirstFreeIndex() const {
    // The lowest free entry is simply the first entry whose node address is 0.
    return FindNode(0);
}

int RoutingTable::CountUsed() const {
    int n = 0;
    for (const auto& e : entries_)
        n += isUsed(e) ? 1 : 0;
    return n;
}

void RoutingTable::Clear() {
    entries_ = {};
}

int RoutingTable::usedPrefixCount() const {
    const int free = FirstFreeIndex();
    // The prefix stops at the first free entry even when used entries follow it. With entries 0
    // and 1 used, 2 free and 3 used, the count is 2; a full table gives 255.
    return free < 0 ? kRouteCount : free;
}

QByteArray RoutingTable::usedPrefixBytes() const {
    const int n = usedPrefixCount();
    return QByteArray(reinterpret_cast<const char*>(entries_.data()), n * kRouteFields);
}

QByteArray RoutingTable::allBytes() const {
    return QByteArray(reinterpret_cast<const char*>(entries_.data()), kRoutingBytes);
}

void RoutingTable::setAllBytes(QByteArrayView bytes) {
    // Clearing first leaves every entry that the input does not reach at 0; bytes beyond 2805 are
    // ignored.
    entries_ = {};
    const qsizetype n = qMin<qsizetype>(bytes.size(), kRoutingBytes);
    // An empty view (a write of no entries) may carry no pointer at all.
    if (n > 0)
        std::memcpy(entries_.data(), bytes.data(), size_t(n));
}

} // namespace knet7
