#pragma once
// The map of a network as SVG text: the same picture the network window draws, written
// without a display. Each unit is a group with the unit's name as its title, each route
// a group of curves, one per hop, with an arrow at the unit it reaches.

#include "network/networkmap.h"

#include <QByteArray>
#include <QList>

namespace knet7 {

// `highlighted`: indices of findings whose units and routes are drawn highlighted.
QByteArray NetworkMapSvg(const NetworkMap& map, const QList<Finding>& findings,
                         const QList<int>& highlighted = {});

// A node's text cut to the width of its box ("a-long-file-na…").
QString MapElided(const QString& text, int maxChars = 26);

// Whether the finding's units or routes include the node or the route.
bool MapNodeTouched(const MapNode& node, const QList<int>& highlighted);
bool MapRouteTouched(const MapRoute& route, const QList<int>& highlighted);

} // namespace knet7
