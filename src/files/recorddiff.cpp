#include "files/recorddiff.h"

#include "modes/setbyform.h"

#include <algorithm>

#include "model/modelfields.h"

#include <map>
#include <vector>

namespace knet7 {
namespace {

QString entryFieldName(int field) {
    if (field == SystemCodeField)
        return QStringLiteral("SystemCode");
    if (field == TargetField)
        return QStringLiteral("Target");
    return QStringLiteral("D%1").arg(field - FirstDigipeaterField + 1);
}

QString entryText(const RoutingEntry& e) {
    QStringList digipeaters;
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
    const auto byNodeA = entriesByNode(a);
    const auto byNodeB = entriesByNode(b);
    std::map<int, bool> nodes;
    for (const auto& [node, entries] : byNodeA)
        nodes[node] = true;
    for (const auto& [node, entries] : byNodeB)
        nodes[node] = true;

    static const std::vector<RoutingEntry> none;
    for (const auto& [node, unused] : nodes) {
        const auto itA = byNodeA.find(node);
        const auto itB = byNodeB.find(node);
        const auto& inA = itA == byNodeA.end() ? none : itA->second;
        const auto& inB = itB == byNodeB.end() ? none : itB->second;
        const QString prefix = QStringLiteral("RoutingTable node %1").arg(node);
        for (std::size_t k = 0; k < std::max(inA.size(), inB.size()); ++k) {
            if (k >= inA.size()) {
                lines << prefix + QStringLiteral(" added: ") + entryText(inB[k]);
            } else if (k >= inB.size()) {
                lines << prefix + QStringLiteral(" removed: ") + entryText(inA[k]);
            } else if (inA[k] != inB[k]) {
                QStringList changes;
                for (int f = SystemCodeField; f <= TargetField; ++f)
                    if (inA[k][f] != inB[k][f])
                        changes << QStringLiteral("%1 %2 -> %3")
                                       .arg(entryFieldName(f))
                                       .arg(inA[k][f])
                                       .arg(inB[k][f]);
                lines << prefix + QStringLiteral(" changed: ") + changes.join(QStringLiteral(", "));
            }
        }
    }
    // Same entries per node, yet the tables differ: the order, a gap (a write stops at
    // the first free entry) or bytes left in free entries.
    if (lines.isEmpty() && !(a == b))
        lines << QStringLiteral("RoutingTable: same entries, but at other positions or with "
                                "other bytes in free entries");
    return lines;
}

} // namespace

QStringList RecordDifferences(const RmnRecord& a, const RmnRecord& b) {
    QStringList lines;
    if (a.comPortNumber != b.comPortNumber)
        lines
            << QStringLiteral("ComPortNumber: %1 -> %2").arg(a.comPortNumber).arg(b.comPortNumber);

    ConfigModel ma;
    ConfigModel mb;
    UnpackParamBlock(a.paramBlock, ma);
    UnpackParamBlock(b.paramBlock, mb);
    for (const ModelField& f : modelFields()) {
        const QJsonValue va = f.value(ma);
        const QJsonValue vb = f.value(mb);
        if (va == vb)
            continue;
        const QString name = QString::fromLatin1(f.name);
        if (f.secret)
            lines << name + QStringLiteral(": differs (values hidden)");
        else
            lines << name + QStringLiteral(": ") + valueText(va) + QStringLiteral(" -> ") +
                         valueText(vb);
    }
    const int sumA = storedChecksum(a.paramBlock);
    const int sumB = storedChecksum(b.paramBlock);
    if (sumA != sumB)
        lines << QStringLiteral("Checksum: %1 -> %2 (stored in bytes 72, 73)").arg(sumA).arg(sumB);

    lines << routingDifferences(a.routingTable, b.routingTable);
    return lines;
}

QStringList ConfigurationChanges(const Configuration& config) {
    RmnRecord reference;
    reference.comPortNumber = quint8(config.reference.comPortNumber());
    reference.paramBlock = config.reference.paramBlock();
    reference.routingTable = config.reference.routingTable();
    ConfigModel loaded;
    ConfigModel shown;
    UnpackParamBlock(reference.paramBlock, loaded);
    UnpackParamBlock(config.paramBlock, shown);
    // The user's edits first, then what the form's own rules set.
    QStringList edits;
    QStringList byForm;
    QString checksum;
    qsizetype checksumAt = 0; // its place among the edits
    for (const QString& line : RecordDifferences(reference, RecordFromConfiguration(config))) {
        const QString name = line.section(QLatin1Char(':'), 0, 0);
        if (name == QLatin1String("Checksum")) {
            checksum = line;
            checksumAt = edits.size();
            continue;
        }
        const QString reason = SetByFormReason(name, loaded, shown);
        if (reason.isEmpty())
            edits << line;
        else
            byForm << line + QStringLiteral(" (set by the form: ") + reason + QLatin1Char(')');
    }
    // The checksum follows the block: an edit's when the user changed a value of it.
    const bool blockEdited = std::any_of(edits.cbegin(), edits.cend(), [](const QString& l) {
        return !l.startsWith(QLatin1String("RoutingTable")) &&
               !l.startsWith(QLatin1String("ComPortNumber"));
    });
    if (!checksum.isEmpty()) {
        if (blockEdited || byForm.isEmpty())
            edits.insert(checksumAt, checksum);
        else
            byForm << checksum;
    }
    return edits + byForm;
}

} // namespace knet7
