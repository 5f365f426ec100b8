#pragma once
// The map of a network: every unit as a node (its own address, mode, role, and the
// findings of the plan check that touch it) and every route as a path from the unit
// that sends through its relays, in order, to its target. The geometry is the map's own,
// so the window's scene and the SVG text draw the same picture.
//
// Layout: one band per system code, top to bottom in ascending code. Inside a band the
// units stand in columns by their hop count from the system's Masters (routes taken as
// links either way), left to right; a column holds at most kMapRowsPerColumn nodes and
// continues in a further column beside it. Within a column nodes follow the mean row of
// their neighbours in the column before (fewer crossings), then the own address. An
// address a route names that no unit of the system holds is a node of its own, marked
// missing, so the route can still be drawn to it.

#include "network/plancheck.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace knet7 {

constexpr int kMapRowsPerColumn = 16;

struct MapNode {
    int unit = -1;         // index into the units given; -1 for a missing address
    QString name;          // the unit's name as findings give it ("" when missing)
    QString label;         // the short name shown (the file name without its folder)
    int systemCode = 0;
    int ownAddress = 0;
    QString mode;          // "Modbus Standard", ...; "" when missing
    QString role;          // "Master" or "Slave"; "" when missing
    int layer = 0;         // hops from the system's Masters
    QList<int> findings;   // indices of the findings that name the unit
    QRectF box;
    bool missing() const { return unit < 0; }
};

struct MapRoute {
    int owner = -1;        // the node of the unit that holds the route
    bool fromTable = false; // an entry of a Modbus standard Master's routing table
    int node = 0;          // the entry's node address (fromTable only)
    int systemCode = 0;
    QList<int> relayAddresses; // as the route names them, in order
    int targetAddress = 0;
    QList<int> path;       // node indices: owner, the relays in order, the target
    QList<QPointF> points; // the centres of the path's nodes
    // What is drawn: one curve per hop, from the edge of one node's box to the edge of
    // the next, bowed to the right of its direction (so the two ways between two units,
    // and hops along a column, stay apart). Quadratic: start, control, end.
    struct Segment {
        QPointF start, control, end;
    };
    QList<Segment> segments;
    QString colour;        // "#rrggbb", one per unit that holds routes
    QList<int> findings;   // indices of the findings about this route
    QString label;         // "own route of <unit>", "route of node 5 (<unit>)"
};

struct MapBand {
    int systemCode = 0;
    QRectF box;
    QString caption; // "System code 3"
};

struct NetworkMap {
    QList<MapNode> nodes;
    QList<MapRoute> routes;
    QList<MapBand> bands;
    QSizeF size; // the whole picture, margins included
};

// How the picture is drawn, shared by the window and the SVG text ("#rrggbb").
namespace MapStyle {
inline constexpr double NodeWidth = 204;
inline constexpr double NodeHeight = 60;
inline constexpr const char* MasterFill = "#dbe8f7";
inline constexpr const char* SlaveFill = "#f4f4f4";
inline constexpr const char* MissingFill = "#ffffff";
inline constexpr const char* NodeBorder = "#4a4a4a";
inline constexpr const char* ErrorColour = "#c62828";
inline constexpr const char* WarningColour = "#e08a00";
inline constexpr const char* HighlightColour = "#d81b60";
inline constexpr const char* BandFill = "#fafafa";
inline constexpr const char* BandBorder = "#c8c8c8";
} // namespace MapStyle

// The tag of a node that findings touch ("1 error", "2 warnings", "1 error, 1 warning"),
// "" when none does, and its colour (errors win).
QString MapNodeTag(const MapNode& node, const QList<Finding>& findings);
QString MapNodeTagColour(const MapNode& node, const QList<Finding>& findings);

// The map of `units` with the findings CheckPlan gave for them.
NetworkMap BuildNetworkMap(const QList<PlanUnit>& units, const QList<Finding>& findings);

// The first line of a node's text: "12 · Modbus Standard Slave" (or "12 · no unit").
QString MapNodeSummary(const MapNode& node);

} // namespace knet7
