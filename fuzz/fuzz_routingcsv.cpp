// A routing-table CSV of any content: reading never crashes, a refused text gives an
// empty table, and an accepted one is packed, sorted, free of repeated nodes, and reads
// back the same after writing.

#include "routing/routingcsv.h"

#include <cstdlib>

using namespace knet7;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const RoutingCsvResult r = ParseRoutingCsv(bytes);
    if (!r.ok) {
        if (r.errorText.isEmpty() || !(r.table == RoutingTable{}))
            std::abort();
        return 0;
    }
    int previous = 0;
    for (int i = 0; i < kRouteCount; ++i) {
        const int node = r.table[i][NodeAddressField];
        if (i < r.nodes ? node <= previous : !(r.table[i] == RoutingEntry{}))
            std::abort();
        previous = node;
    }
    const RoutingCsvResult back = ParseRoutingCsv(RoutingTableCsv(r.table));
    if (!back.ok || !(back.table == r.table))
        std::abort();
    return 0;
}
