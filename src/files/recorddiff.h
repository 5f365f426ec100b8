#pragma once
// The comparison of two configurations, field by field, under the model's own names
// (`knet7ctl diff --json` and the tests use it); the comparison a technician reads, in
// the form's captions and units, is built on it (profile/configdiff.h).

#include "files/rmnfile.h"
#include "model/configuration.h"

#include <QList>
#include <QStringList>

namespace knet7 {

// Every field in which two records differ, one line each ("Name: a -> b"): the port
// number, the parameters by name (the AES key only as differing), the stored checksum,
// and the routing entries by node address (added, removed, or changed with the fields
// that differ). Empty when they hold the same configuration.
QStringList RecordDifferences(const RmnRecord& a, const RmnRecord& b);

// A difference of two routing tables by node address.
struct RouteDifference {
    enum Kind {
        Added,   // `b` holds an entry for the node that `a` does not
        Removed, // `a` holds an entry for the node that `b` does not
        Changed, // both hold it, with other fields (`a` and `b` are the two entries)
        Moved,   // same entries per node, but at other positions or with other bytes in
                 // free entries (a write stops at the first free entry); node 0
    };
    Kind kind = Changed;
    int node = 0;
    RoutingEntry a{};
    RoutingEntry b{};
};
QList<RouteDifference> RoutingDifferences(const RoutingTable& a, const RoutingTable& b);

// The fields of a routing entry by name: "SystemCode", "D1".."D8", "Target".
QString RoutingEntryFieldName(int field);

} // namespace knet7
