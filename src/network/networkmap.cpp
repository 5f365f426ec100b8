/*
 * Builds the picture of a network from its units and the findings about them. A Builder adds one
 * node per unit, then the routes: a Modbus standard Master's from its routing table, any other
 * unit's from its target and digipeaters, with a placeholder node for each address no unit of that
 * system code holds. It then attaches findings, lays nodes out in one band per system code with
 * columns by hop count, and gives each route its colour and curves. The free functions after it
 * give a node's text and tag colour.
 */
#include "network/networkmap.h"

#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

namespace knet7 {

namespace {

constexpr double kMargin = 20;
constexpr double kBandCaption = 30;
constexpr double kBandPadding = 16;
constexpr double kBandGap = 24;
// One node height plus a gap of 24 between rows.
constexpr double kRowPitch = MapStyle::NodeHeight + 24;
constexpr double kColumnGap = 48; // between the columns of one layer
constexpr double kLayerGap = 110; // between layers, where most routes run

const char* const kRouteColours[] = {"#1565c0", "#2e7d32", "#6a1b9a", "#00838f",
                                     "#ef6c00", "#4e342e", "#283593", "#558b2f"};

bool used(const UnitConfig& u, const char* field) {
    return findUnitField(QString::fromLatin1(field))->Used(u);
}

// The point where the line from the centre of `box` towards `towards` leaves the box.
QPointF edgeOf(const QRectF& box, const QPointF& towards) {
    const QPointF c = box.center();
    const double dx = towards.x() - c.x(), dy = towards.y() - c.y();
    if (dx == 0 && dy == 0)
        return c;
    // The scale t stops the line at the side it reaches first; an axis without movement gets an
    // effectively infinite limit. Box 100×40 centred at (50,20) towards (150,20): tx = 0.5, so t =
    // 0.5 and the point is (100,20) on the right side.
    const double tx = dx != 0 ? (box.width() / 2) / std::abs(dx) : 1e300;
    const double ty = dy != 0 ? (box.height() / 2) / std::abs(dy) : 1e300;
    const double t = std::min(tx, ty);
    return c + QPointF(dx * t, dy * t);
}

MapRoute::Segment segmentBetween(const QRectF& from, const QRectF& to) {
    if (from == to) {
        // A unit that names itself: a loop on the right side of its box.
        const double x = from.right(), y = from.center().y();
        return {QPointF(x, y - 12), QPointF(x + 44, y), QPointF(x, y + 12)};
    }
    const QPointF a = from.center(), b = to.center();
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    // Bowed to the right of the direction of travel, more for longer hops.
    const double bow = length > 0 ? std::min(60.0, 14 + length * 0.12) / length : 0;
    const QPointF control = (a + b) / 2 + QPointF(-d.y() * bow, d.x() * bow);
    // Both ends move to the box borders towards the control point, so the arrow tip sits on the
    // target's border.
    return {edgeOf(from, control), control, edgeOf(to, control)};
}

// Holds references to the units and findings, so it lives only for one BuildNetworkMap call.
class Builder {
public:
    Builder(const QList<PlanUnit>& units, const QList<Finding>& findings)
        : units_(units), findings_(findings) {}

    // The order matters: routes resolve addresses through the nodes already added, the layout
    // walks the neighbours routes recorded, and curves need the boxes the layout set.
    NetworkMap run() {
        addUnits();
        addRoutes();
        attachFindings();
        layOut();
        drawRoutes();
        return map_;
    }

private:
    const QList<PlanUnit>& units_;
    const QList<Finding>& findings_;
    NetworkMap map_;
    // std::map keeps the bands in ascending system code, their order top to bottom.
    std::map<int, QList<int>> bandNodes_;  // system code -> its nodes
    // Only the first node with a given system code and address is kept, so every route to that
    // address goes to it.
    QHash<quint32, int> byAddress_;        // system code << 8 | address -> first node
    QList<QSet<int>> neighbours_;

    // Address in the low 8 bits, system code above: system 3, address 5 gives 0x305.
    static quint32 key(int system, int address) { return quint32(system) << 8 | quint32(address); }

    int addNode(MapNode node) {
        const int index = int(map_.nodes.size());
        bandNodes_[node.systemCode].append(index);
        if (!byAddress_.contains(key(node.systemCode, node.ownAddress)))
            byAddress_.insert(key(node.systemCode, node.ownAddress), index);
        map_.nodes.append(std::move(node));
        neighbours_.append(QSet<int>());
        return index;
    }

    void addUnits() {
        // Units are added before any placeholder, so node i is unit i for every unit.
        for (int i = 0; i < units_.size(); ++i) {
            const ConfigModel& m = units_[i].config.model;
            MapNode n;
            n.unit = i;
            n.name = units_[i].name;
            n.label = QFileInfo(n.name).fileName();
            n.systemCode = m.SystemCode;
            n.ownAddress = m.OwnAddress;
            const char* caption = ModeCaption(m.OperatingMode);
            n.mode = caption ? QString::fromLatin1(caption)
                             : QStringLiteral("mode %1").arg(m.OperatingMode);
            n.role = m.IsMaster ? QStringLiteral("Master") : QStringLiteral("Slave");
            addNode(std::move(n));
        }
    }

    // The unit of `system` holding `address`, or a missing node for it.
    int resolve(int system, int address) {
        if (const auto it = byAddress_.constFind(key(system, address)); it != byAddress_.cend())
            return *it;
        // addNode indexes the placeholder, so later routes to the same address share it.
        MapNode n;
        n.systemCode = system;
        n.ownAddress = address;
        n.label = QStringLiteral("address %1").arg(address);
        return addNode(std::move(n));
    }

    void addRoute(int owner, bool fromTable, int node, int system, const QList<int>& relays,
                  int target) {
        MapRoute r;
        r.owner = owner;
        r.fromTable = fromTable;
        r.node = node;
        r.systemCode = system;
        r.relayAddresses = relays;
        r.targetAddress = target;
        // The path runs from the owner through each relay to the target, resolved in the route's
        // system code, which for a table entry may differ from the owner's; each hop makes both
        // nodes neighbours.
        r.path << owner;
        for (int a : relays)
            r.path << resolve(system, a);
        r.path << resolve(system, target);
        const QString& label = map_.nodes[owner].label;
        r.label = fromTable ? QStringLiteral("route of node %1 (%2)").arg(node).arg(label)
                            : QStringLiteral("own route of %1").arg(label);
        for (int k = 1; k < r.path.size(); ++k) {
            neighbours_[r.path[k - 1]].insert(r.path[k]);
            neighbours_[r.path[k]].insert(r.path[k - 1]);
        }
        map_.routes.append(std::move(r));
    }

    void addRoutes() {
        for (int i = 0; i < units_.size(); ++i) {
            const UnitConfig& u = units_[i].config;
            const ConfigModel& m = u.model;
            // A Modbus standard Master draws only its used table entries, the nonzero of eight
            // digipeater fields as relays; its own target is not drawn.
            if (isMode(m.OperatingMode, Mode::ModbusStandard) && m.IsMaster) {
                // The Master reaches each node through its routing table.
                for (int e = 0; e < kRouteCount; ++e) {
                    const RoutingEntry& entry = u.routingTable[e];
                    if (!RoutingTable::isUsed(entry))
                        continue;
                    QList<int> relays;
                    for (int d = 0; d < 8; ++d)
                        if (const int a = entry[FirstDigipeaterField + d]; a != 0)
                            relays << a;
                    addRoute(i, true, entry[NodeAddressField], entry[SystemCodeField], relays,
                             entry[TargetField]);
                }
                continue;
            }
            // Any other unit draws one route in its own system code, only when its target address
            // is in use; digipeaters count only when in use and nonzero.
            if (!used(u, "TargetAddress"))
                continue;
            QList<int> relays;
            if (used(u, "Digipeaters"))
                for (quint8 d : m.Digipeaters)
                    if (d != 0)
                        relays << d;
            addRoute(i, false, 0, m.SystemCode, relays, m.TargetAddress);
        }
    }

    void attachFindings() {
        for (int f = 0; f < findings_.size(); ++f) {
            const Finding& finding = findings_[f];
            for (MapNode& n : map_.nodes)
                if (!n.missing() && finding.units.contains(n.name))
                    n.findings.append(f);
            for (MapRoute& r : map_.routes) {
                if (!finding.units.contains(map_.nodes[r.owner].name))
                    continue;
                // A finding is about a table route when it names the Routes field and its text
                // holds "route of node N:" (for node 12, "route of node 12:"), and about an own
                // route when it names TargetAddress or Digipeaters.
                const bool about =
                    r.fromTable
                        ? finding.fields.contains(QStringLiteral("Routes")) &&
                              finding.text.contains(QStringLiteral("route of node %1:").arg(r.node))
                        : finding.fields.contains(QStringLiteral("TargetAddress")) ||
                              finding.fields.contains(QStringLiteral("Digipeaters"));
                if (!about)
                    continue;
                r.findings.append(f);
                // Placeholders have no name, so they take the findings of routes through them,
                // each once even when several routes pass.
                for (int n : std::as_const(r.path))
                    if (map_.nodes[n].missing() && !map_.nodes[n].findings.contains(f))
                        map_.nodes[n].findings.append(f);
            }
        }
    }

    // Hop counts inside one band, from its Masters; a part of the band no Master reaches
    // starts again at 0 from its lowest address.
    QMap<int, QList<int>> layersOf(const QList<int>& members) {
        const QSet<int> inBand(members.cbegin(), members.cend());
        QHash<int, int> layer;
        QList<int> queue;
        // Breadth-first search inside the band: each newly reached node gets one more than the
        // node it came from, and the queue grows while it is walked.
        auto spread = [&] {
            for (qsizetype q = 0; q < queue.size(); ++q)
                for (int next : std::as_const(neighbours_[queue[q]]))
                    if (inBand.contains(next) && !layer.contains(next)) {
                        layer.insert(next, layer[queue[q]] + 1);
                        queue.append(next);
                    }
        };
        // All Masters start at layer 0 together, so each reached node's layer is its hop count
        // from the nearest Master.
        for (int n : members)
            if (!map_.nodes[n].missing() && units_[map_.nodes[n].unit].config.model.IsMaster) {
                layer.insert(n, 0);
                queue.append(n);
            }
        spread();
        QList<int> rest;
        for (int n : members)
            if (!layer.contains(n))
                rest.append(n);
        // Unreached nodes are seeded in column order: a band without a Master, holding linked
        // addresses 7 and 3, puts 3 in layer 0 and 7 in layer 1.
        std::sort(rest.begin(), rest.end(), [&](int a, int b) { return lessInColumn(a, b); });
        for (int n : std::as_const(rest))
            if (!layer.contains(n)) {
                layer.insert(n, 0);
                queue = {n};
                spread();
            }
        QMap<int, QList<int>> layers;
        for (int n : members) {
            map_.nodes[n].layer = layer[n];
            layers[layer[n]].append(n);
        }
        return layers;
    }

    // Present before missing, then by address, then by index, so no two nodes compare equal.
    bool lessInColumn(int a, int b) const {
        const MapNode &x = map_.nodes[a], &y = map_.nodes[b];
        if (x.missing() != y.missing())
            return !x.missing();
        if (x.ownAddress != y.ownAddress)
            return x.ownAddress < y.ownAddress;
        return a < b;
    }

    void layOut() {
        double top = kMargin;
        double width = 0;
        for (auto& [system, members] : bandNodes_) {
            QMap<int, QList<int>> layers = layersOf(members);
            QHash<int, int> row; // position in its layer
            double x = kMargin + kBandPadding;
            int rows = 1;
            for (auto it = layers.begin(); it != layers.end(); ++it) {
                QList<int>& column = it.value();
                // Each node weighs the mean row of its same-system neighbours in the previous
                // layer, so it stands near the nodes it links to; a node without any weighs -1 and
                // goes first.
                QHash<int, double> weight;
                for (int n : std::as_const(column)) {
                    double sum = 0;
                    int count = 0;
                    for (int m : std::as_const(neighbours_[n]))
                        if (map_.nodes[m].systemCode == system && map_.nodes[m].layer == it.key() - 1) {
                            sum += row.value(m);
                            ++count;
                        }
                    weight.insert(n, count ? sum / count : -1);
                }
                std::stable_sort(column.begin(), column.end(), [&](int a, int b) {
                    if (weight[a] != weight[b])
                        return weight[a] < weight[b];
                    return lessInColumn(a, b);
                });
                const double y0 = top + kBandCaption;
                // Rows are recorded for the next layer's weights; past kMapRowsPerColumn nodes a
                // layer goes on in a further sub-column at row 0.
                for (int j = 0; j < column.size(); ++j) {
                    row.insert(column[j], j);
                    const int sub = j / kMapRowsPerColumn, r = j % kMapRowsPerColumn;
                    map_.nodes[column[j]].box =
                        QRectF(x + sub * (MapStyle::NodeWidth + kColumnGap), y0 + r * kRowPitch,
                               MapStyle::NodeWidth, MapStyle::NodeHeight);
                }
                const int subColumns = int((column.size() + kMapRowsPerColumn - 1) / kMapRowsPerColumn);
                rows = std::max(rows, int(std::min<qsizetype>(column.size(), kMapRowsPerColumn)));
                x += subColumns * MapStyle::NodeWidth + (subColumns - 1) * kColumnGap + kLayerGap;
            }
            x += -kLayerGap + kBandPadding;
            // Caption, rows without the gap under the last, and padding: two rows give 30 + 2 ×
            // (NodeHeight + 24) − 24 + 16 = 2 × NodeHeight + 70.
            const double height = kBandCaption + rows * kRowPitch - (kRowPitch - MapStyle::NodeHeight) +
                                  kBandPadding;
            map_.bands.append({system, QRectF(kMargin, top, x - kMargin, height),
                               QStringLiteral("System code %1").arg(system)});
            width = std::max(width, x - kMargin);
            top += height + kBandGap;
        }
        // Every band as wide as the widest.
        for (MapBand& b : map_.bands)
            b.box.setWidth(width);
        // With no units the map is 40 by 40.
        map_.size = QSizeF(width + 2 * kMargin, std::max(top - kBandGap + kMargin, 2 * kMargin));
    }

    void drawRoutes() {
        QHash<int, int> colourOf; // owner -> colour index
        for (MapRoute& r : map_.routes) {
            // Owners get colours in the order of their first route, so the ninth owner shares the
            // first one's colour.
            if (!colourOf.contains(r.owner))
                colourOf.insert(r.owner, int(colourOf.size()));
            r.colour = QString::fromLatin1(
                kRouteColours[colourOf[r.owner] % int(std::size(kRouteColours))]);
            for (int n : std::as_const(r.path))
                r.points << map_.nodes[n].box.center();
            // One curve per hop; a hop from a node to itself gives a loop.
            for (int k = 1; k < r.path.size(); ++k)
                r.segments << segmentBetween(map_.nodes[r.path[k - 1]].box,
                                             map_.nodes[r.path[k]].box);
        }
    }
};

} // namespace

NetworkMap BuildNetworkMap(const QList<PlanUnit>& units, const QList<Finding>& findings) {
    return Builder(units, findings).run();
}

QString MapNodeSummary(const MapNode& node) {
    if (node.missing())
        return QStringLiteral("%1 · no unit holds it").arg(node.ownAddress);
    return QStringLiteral("%1 · %2 %3").arg(node.ownAddress).arg(node.mode, node.role);
}

namespace {
std::pair<int, int> counts(const MapNode& node, const QList<Finding>& findings) {
    int errors = 0, warnings = 0;
    for (int f : node.findings)
        (findings.value(f).severity == Severity::Error ? errors : warnings)++;
    return {errors, warnings};
}
} // namespace

// One error and two warnings give "1 error, 2 warnings"; a placeholder without findings gives
// "missing", a unit without findings "".
QString MapNodeTag(const MapNode& node, const QList<Finding>& findings) {
    const auto [errors, warnings] = counts(node, findings);
    QStringList parts;
    if (errors)
        parts << QStringLiteral("%1 error%2").arg(errors).arg(errors > 1 ? "s" : "");
    if (warnings)
        parts << QStringLiteral("%1 warning%2").arg(warnings).arg(warnings > 1 ? "s" : "");
    if (node.missing() && parts.isEmpty())
        parts << QStringLiteral("missing");
    return parts.join(QStringLiteral(", "));
}

// Error colour when the node has an error or is a placeholder, else warning colour.
QString MapNodeTagColour(const MapNode& node, const QList<Finding>& findings) {
    const auto [errors, warnings] = counts(node, findings);
    Q_UNUSED(warnings);
    return QString::fromLatin1(errors || node.missing() ? MapStyle::ErrorColour
                                                        : MapStyle::WarningColour);
}

} // namespace knet7
