/*
 * Turns the differences between two stored records into readable lines: the port number, each
 * model field of the unpacked parameter blocks, the stored checksum and the routing table. Routing
 * entries are grouped by node address and paired by position within each node, so entries that
 * only change slots relative to other nodes give no per-node difference. When none remains yet the
 * tables are unequal, one Moved difference stands for it. Secret fields are reported without their
 * values.
 */
#include "files/recorddiff.h"

#include <algorithm>

#include "model/modelfields.h"

#include <map>
#include <vector>

namespace knet7 {
namespace {

QString entryText(const RoutingEntry& e) {
    QStringList digipeaters;
    // The fields from FirstDigipeaterField up to, but not including, TargetField are the
    // digipeaters, listed with spaces between them.
    for (int f = FirstDigipeaterField; f < TargetField; ++f)
        digipeaters << QString::number(e[f]);
    return QStringLiteral("SystemCode %1, Digipeaters %2, Target %3")
        .arg(e[SystemCodeField])
        .arg(digipeaters.join(QLatin1Char(' ')))
        .arg(e[TargetField]);
}

// The used entries of each node address in index order (a table taken from a file may
// hold a node address twice).
std::map<int, std::vector<RoutingEntry>> entriesByNode(const RoutingTable& table) {
    std::map<int, std::vector<RoutingEntry>> byNode;
    for (int i = 0; i < kRouteCount; ++i)
        if (RoutingTable::isUsed(table[i]))
            byNode[table[i][NodeAddressField]].push_back(table[i]);
    return byNode;
}

QStringList routingDifferences(const RoutingTable& a, const RoutingTable& b) {
    QStringList lines;
    for (const RouteDifference& d : RoutingDifferences(a, b)) {
        const QString prefix = QStringLiteral("RoutingTable node %1").arg(d.node);
        switch (d.kind) {
        case RouteDifference::Added:
            lines << prefix + QStringLiteral(" added: ") + entryText(d.b);
            break;
        case RouteDifference::Removed:
            lines << prefix + QStringLiteral(" removed: ") + entryText(d.a);
            break;
        case RouteDifference::Changed: {
            QStringList changes;
            // Each field from SystemCodeField to TargetField is compared and only the differing
            // ones are listed, as in "Target 3 -> 5".
            for (int f = SystemCodeField; f <= TargetField; ++f)
                if (d.a[f] != d.b[f])
                    changes << QStringLiteral("%1 %2 -> %3")
                                   .arg(RoutingEntryFieldName(f))
                                   .arg(d.a[f])
                                   .arg(d.b[f]);
            lines << prefix + QStringLiteral(" changed: ") + changes.join(QStringLiteral(", "));
            break;
        }
        case RouteDifference::Moved:
            // Moved carries no node and no entries, so its line has no node prefix.
            lines << QStringLiteral("RoutingTable: same entries, but at other positions or with "
                                    "other bytes in free entries");
            break;
        }
    }
    return lines;
}

} // namespace

QString RoutingEntryFieldName(int field) {
    if (field == SystemCodeField)
        return QStringLiteral("SystemCode");
    if (field == TargetField)
        return QStringLiteral("Target");
    // Digipeaters are numbered from 1: the first digipeater field is D1.
    return QStringLiteral("D%1").arg(field - FirstDigipeaterField + 1);
}

QList<RouteDifference> RoutingDifferences(const RoutingTable& a, const RoutingTable& b) {
    QList<RouteDifference> found;
    const auto byNodeA = entriesByNode(a);
    const auto byNodeB = entriesByNode(b);
    // The map holds each node address once, in ascending order, whether it occurs in one table or
    // in both.
    std::map<int, bool> nodes;
    for (const auto& [node, entries] : byNodeA)
        nodes[node] = true;
    for (const auto& [node, entries] : byNodeB)
        nodes[node] = true;

    // An empty list stands for a node missing from one table, so all its entries in the other come
    // out Added or Removed.
    static const std::vector<RoutingEntry> none;
    for (const auto& [node, unused] : nodes) {
        const auto itA = byNodeA.find(node);
        const auto itB = byNodeB.find(node);
        const auto& inA = itA == byNodeA.end() ? none : itA->second;
        const auto& inB = itB == byNodeB.end() ? none : itB->second;
        // The k-th entry of a node in one table is paired with the k-th in the other; two entries
        // in a and three in b give two comparisons and one Added.
        for (std::size_t k = 0; k < std::max(inA.size(), inB.size()); ++k) {
            RouteDifference d;
            d.node = node;
            if (k >= inA.size()) {
                d.kind = RouteDifference::Added;
                d.b = inB[k];
            } else if (k >= inB.size()) {
                d.kind = RouteDifference::Removed;
                d.a = inA[k];
            } else if (inA[k] != inB[k]) {
                d.kind = RouteDifference::Changed;
                d.a = inA[k];
                d.b = inB[k];
            } else {
                continue;
            }
            found << d;
        }
    }
    // Same entries per node, yet the tables differ: the order, a gap (a write stops at
    // the first free entry) or bytes left in free entries.
    if (found.isEmpty() && !(a == b))
        found << RouteDifference{RouteDifference::Moved, 0, {}, {}};
    return found;
}

QStringList RecordDifferences(const RmnRecord& a, const RmnRecord& b) {
    QStringList lines;
    if (a.comPortNumber != b.comPortNumber)
        lines
            << QStringLiteral("ComPortNumber: %1 -> %2").arg(a.comPortNumber).arg(b.comPortNumber);

    ConfigModel ma;
    ConfigModel mb;
    // Both blocks are unpacked into models so each field is compared by its value rather than by
    // raw bytes.
    UnpackParamBlock(a.paramBlock, ma);
    UnpackParamBlock(b.paramBlock, mb);
    for (const ModelField& f : modelFields()) {
        const QJsonValue va = f.value(ma);
        const QJsonValue vb = f.value(mb);
        // Values are compared as JSON, the same form valueText prints.
        if (va == vb)
            continue;
        const QString name = QString::fromLatin1(f.name);
        if (f.secret)
            lines << name + QStringLiteral(": differs (values hidden)");
        else
            lines << name + QStringLiteral(": ") + valueText(va) + QStringLiteral(" -> ") +
                         valueText(vb);
    }
    // The stored checksum is compared on its own, so a change in it alone still gives a line.
    const int sumA = storedChecksum(a.paramBlock);
    const int sumB = storedChecksum(b.paramBlock);
    if (sumA != sumB)
        lines << QStringLiteral("Checksum: %1 -> %2 (stored in bytes 72, 73)").arg(sumA).arg(sumB);

    lines << routingDifferences(a.routingTable, b.routingTable);
    return lines;
}

} // namespace knet7
