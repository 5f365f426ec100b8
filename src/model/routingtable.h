#pragma once
// The routing table: 255 entries of 11 bytes (node address, system code, digipeaters
// D1..D8, target). Node address 0 marks a free entry.

#include <array>
#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

namespace knet7 {

constexpr int kRouteCount = 255;
constexpr int kRouteFields = 11;
constexpr int kRoutingBytes = kRouteCount * kRouteFields; // 2805

using RoutingEntry = std::array<quint8, kRouteFields>;

enum RouteField : int {
    NodeAddressField = 0,
    SystemCodeField = 1,
    FirstDigipeaterField = 2, // D1..D8 in fields 2..9
    TargetField = 10,
};

class RoutingTable {
public:
    RoutingEntry& operator[](int index) { return entries_[index]; }
    const RoutingEntry& operator[](int index) const { return entries_[index]; }
    quint8 field(int entry, int field) const { return entries_[entry][field]; }
    void setField(int entry, int field, quint8 value) { entries_[entry][field] = value; }

    static bool isUsed(const RoutingEntry& e) { return e[NodeAddressField] != 0; }

    // Index of the entry whose node address is `node`, or -1.
    int FindNode(quint8 node) const;
    // Lowest index whose node address is 0, or -1 when the table is full.
    int FirstFreeIndex() const;
    // Entries whose node address is not 0, counted over all 255.
    int CountUsed() const;
    // Every field of every entry to 0.
    void Clear();

    // Entries 0, 1, 2, ... up to the first free one (excluded): what a write carries.
    int usedPrefixCount() const;
    QByteArray usedPrefixBytes() const;
    // All 255 entries, free ones included: what a file carries.
    QByteArray allBytes() const;
    // Fills all 255 entries from `bytes` (missing bytes count as 0).
    void setAllBytes(QByteArrayView bytes);

    bool operator==(const RoutingTable&) const = default;

private:
    std::array<RoutingEntry, kRouteCount> entries_{};
    static_assert(sizeof(RoutingEntry) == kRouteFields, "entries are packed back to back");
};

} // namespace knet7
