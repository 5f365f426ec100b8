#pragma once
// The map of a network as SVG text: the same picture the network window draws, written
// without a display. Each unit is a group with the unit's name as its title, each route
// a group of curves, one per hop, with an arrow at the unit it reaches.

#include "network/networkmap.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

namespace knet7 {

// The SVG text, or why it could not be written whole (then the text is no picture and
// must not be kept).
struct MapSvg {
    QByteArray text;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// `highlighted`: indices of findings whose units and routes are drawn highlighted.
MapSvg NetworkMapSvg(const NetworkMap& map, const QList<Finding>& findings,
                     const QList<int>& highlighted = {});
// The same onto `device`: "" when it was written whole, else the reason.
QString WriteNetworkMapSvg(QIODevice& device, const NetworkMap& map,
                           const QList<Finding>& findings, const QList<int>& highlighted = {});

// A node's text cut to the width of its box ("a-long-file-na…"): at most `maxChars` - 1
// UTF-16 units before the ellipsis, cut between two characters as a reader sees them
// (an emoji, a flag, a letter with its accents stay whole).
QString MapElided(const QString& text, int maxChars = 26);
// A text as XML can carry it: what XML cannot hold (a byte of a file name that is not
// UTF-8, kept as a lone surrogate; a control character) becomes U+FFFD.
QString MapText(const QString& text);

// Whether the finding's units or routes include the node or the route.
bool MapNodeTouched(const MapNode& node, const QList<int>& highlighted);
bool MapRouteTouched(const MapRoute& route, const QList<int>& highlighted);

} // namespace knet7
