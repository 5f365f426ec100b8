/*
 * Writes a NetworkMap as an SVG 1.1 document through QXmlStreamWriter, onto any QIODevice or into
 * a byte array. NetworkMapSvg only wraps WriteNetworkMapSvg in a QBuffer over its own text and
 * empties that text when the writer fails. Elements are written in paint order: a title, arrow
 * markers, a white background, the system bands, the routes in two passes so highlighted ones lie
 * over the rest, and the nodes last over everything. Every text that reaches the writer passes
 * through MapText, and node labels and summaries are first cut by MapElided.
 */
#include "network/mapsvg.h"

#include <QBuffer>
#include <QTextBoundaryFinder>
#include <QXmlStreamWriter>

#include <algorithm>

namespace knet7 {

// Text that already fits is returned as it is. Otherwise the cut lands at most at maxChars - 1
// units, leaving one unit for the ellipsis, itself a single UTF-16 unit: with the default 26 and a
// 40-character ASCII name, the result is the first 25 characters plus the ellipsis, 26 units in
// all.
QString MapElided(const QString& text, int maxChars) {
    if (text.size() <= maxChars)
        return text;
    // The last grapheme boundary that leaves room for the ellipsis.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(int(std::max(0, maxChars - 1)));
    // A cut inside a grapheme moves back to its start: if position 25 falls between the two units
    // of a surrogate pair, the cut is at 24 and the whole emoji is left out.
    if (!graphemes.isAtBoundary())
        graphemes.toPreviousBoundary();
    return text.left(std::max<qsizetype>(0, graphemes.position())) + QChar(0x2026);
}

// Walks the text one UTF-16 unit at a time and replaces each unit XML 1.0 cannot carry with
// U+FFFD, one unit for one, so the result is as long as the input.
QString MapText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A high surrogate followed by a low one is a well-formed character beyond the BMP: both
        // units are copied and the index skips the second.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        const char16_t u = c.unicode();
        // What fails here is a lone surrogate, U+FFFE, U+FFFF, or a control character below U+0020
        // other than tab, line feed and carriage return.
        const bool allowed = !c.isSurrogate() && u != 0xFFFE && u != 0xFFFF &&
                             (u >= 0x20 || u == u'\t' || u == u'\n' || u == u'\r');
        out += allowed ? c : QChar(QChar::ReplacementCharacter);
    }
    return out;
}

// True as soon as one highlighted finding index is in the node's own findings; an empty highlight
// list touches nothing.
bool MapNodeTouched(const MapNode& node, const QList<int>& highlighted) {
    for (int f : highlighted)
        if (node.findings.contains(f))
            return true;
    return false;
}

bool MapRouteTouched(const MapRoute& route, const QList<int>& highlighted) {
    for (int f : highlighted)
        if (route.findings.contains(f))
            return true;
    return false;
}

namespace {

// Every coordinate and size is written with exactly one decimal: 120 becomes "120.0".
QString num(double v) {
    return QString::number(v, 'f', 1);
}

// Drops the first character of the colour, so "#1565c0" gives "arrow-1565c0"; routes of one colour
// point to one marker.
QString markerId(const QString& colour) {
    return QStringLiteral("arrow-") + colour.mid(1);
}

// The font-weight attribute is written only when a weight is given.
void text(QXmlStreamWriter& w, double x, double y, const QString& t, const char* fill,
          const char* weight = nullptr, int size = 12) {
    w.writeStartElement(QStringLiteral("text"));
    w.writeAttribute(QStringLiteral("x"), num(x));
    w.writeAttribute(QStringLiteral("y"), num(y));
    w.writeAttribute(QStringLiteral("font-size"), QString::number(size));
    w.writeAttribute(QStringLiteral("fill"), QString::fromLatin1(fill));
    if (weight)
        w.writeAttribute(QStringLiteral("font-weight"), QString::fromLatin1(weight));
    w.writeCharacters(MapText(t));
    w.writeEndElement();
}

void title(QXmlStreamWriter& w, const QString& t) {
    w.writeTextElement(QStringLiteral("title"), MapText(t));
}

} // namespace

// The buffer writes straight into svg.text; a failed write leaves part of a document there, so
// only the error is returned.
MapSvg NetworkMapSvg(const NetworkMap& map, const QList<Finding>& findings,
                     const QList<int>& highlighted) {
    MapSvg svg;
    QBuffer buffer(&svg.text);
    buffer.open(QIODevice::WriteOnly);
    svg.error = WriteNetworkMapSvg(buffer, map, findings, highlighted);
    if (!svg.ok())
        svg.text.clear();
    return svg;
}

QString WriteNetworkMapSvg(QIODevice& device, const NetworkMap& map,
                           const QList<Finding>& findings, const QList<int>& highlighted) {
    QXmlStreamWriter w(&device);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("svg"));
    w.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    w.writeAttribute(QStringLiteral("width"), num(map.size.width()));
    w.writeAttribute(QStringLiteral("height"), num(map.size.height()));
    w.writeAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 %1 %2")
                                                    .arg(num(map.size.width()),
                                                         num(map.size.height())));
    w.writeAttribute(QStringLiteral("font-family"), QStringLiteral("DejaVu Sans, sans-serif"));
    // Missing nodes stand for addresses no unit holds and are not counted: 5 nodes of which 2 are
    // missing, with 4 findings, give "Network of 3 units, 4 findings".
    title(w, QStringLiteral("Network of %1 units, %2 findings")
                           .arg(map.nodes.size() - std::count_if(map.nodes.cbegin(),
                                                                 map.nodes.cend(),
                                                                 [](const MapNode& n) {
                                                                     return n.missing();
                                                                 }))
                           .arg(findings.size()));

    // One arrow head per colour in use.
    QStringList colours;
    for (const MapRoute& r : map.routes)
        if (!colours.contains(r.colour))
            colours << r.colour;
    // The highlight colour needs its own marker because touched routes are stroked with it and
    // point to that marker.
    colours << QString::fromLatin1(MapStyle::HighlightColour);
    w.writeStartElement(QStringLiteral("defs"));
    for (const QString& c : std::as_const(colours)) {
        w.writeStartElement(QStringLiteral("marker"));
        w.writeAttribute(QStringLiteral("id"), markerId(c));
        w.writeAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 10 10"));
        // refX 9 and refY 5 put the tip of the triangle at the end of the path, and orient auto
        // turns the head along the curve.
        w.writeAttribute(QStringLiteral("refX"), QStringLiteral("9"));
        w.writeAttribute(QStringLiteral("refY"), QStringLiteral("5"));
        w.writeAttribute(QStringLiteral("markerWidth"), QStringLiteral("7"));
        w.writeAttribute(QStringLiteral("markerHeight"), QStringLiteral("7"));
        w.writeAttribute(QStringLiteral("orient"), QStringLiteral("auto"));
        w.writeEmptyElement(QStringLiteral("path"));
        w.writeAttribute(QStringLiteral("d"), QStringLiteral("M0,0 L10,5 L0,10 z"));
        w.writeAttribute(QStringLiteral("fill"), c);
        w.writeEndElement();
    }
    w.writeEndElement();

    w.writeEmptyElement(QStringLiteral("rect"));
    w.writeAttribute(QStringLiteral("width"), QStringLiteral("100%"));
    w.writeAttribute(QStringLiteral("height"), QStringLiteral("100%"));
    w.writeAttribute(QStringLiteral("fill"), QStringLiteral("#ffffff"));

    for (const MapBand& b : map.bands) {
        w.writeStartElement(QStringLiteral("g"));
        w.writeAttribute(QStringLiteral("class"), QStringLiteral("system"));
        w.writeEmptyElement(QStringLiteral("rect"));
        w.writeAttribute(QStringLiteral("x"), num(b.box.x()));
        w.writeAttribute(QStringLiteral("y"), num(b.box.y()));
        w.writeAttribute(QStringLiteral("width"), num(b.box.width()));
        w.writeAttribute(QStringLiteral("height"), num(b.box.height()));
        w.writeAttribute(QStringLiteral("rx"), QStringLiteral("6"));
        w.writeAttribute(QStringLiteral("fill"), QString::fromLatin1(MapStyle::BandFill));
        w.writeAttribute(QStringLiteral("stroke"), QString::fromLatin1(MapStyle::BandBorder));
        text(w, b.box.x() + 10, b.box.y() + 20, b.caption, "#555555", "bold", 13);
        w.writeEndElement();
    }

    // Routes under the units, the highlighted ones last so they lie on top.
    for (int pass = 0; pass < 2; ++pass)
        for (const MapRoute& r : map.routes) {
            const bool touched = MapRouteTouched(r, highlighted);
            // Pass 0 writes the routes no highlighted finding touches and pass 1 the touched ones,
            // so each route is written exactly once.
            if (touched != (pass == 1))
                continue;
            const QString colour =
                touched ? QString::fromLatin1(MapStyle::HighlightColour) : r.colour;
            w.writeStartElement(QStringLiteral("g"));
            w.writeAttribute(QStringLiteral("class"), QStringLiteral("route"));
            w.writeAttribute(QStringLiteral("fill"), QStringLiteral("none"));
            w.writeAttribute(QStringLiteral("stroke"), colour);
            w.writeAttribute(QStringLiteral("stroke-width"), touched ? QStringLiteral("3")
                                                                     : QStringLiteral("1.5"));
            title(w, r.label);
            // Each hop is a quadratic curve from start through its control point to end, and its
            // arrow uses the group's stroke colour, so a touched route's arrows are highlighted
            // too.
            for (const MapRoute::Segment& s : r.segments) {
                w.writeEmptyElement(QStringLiteral("path"));
                w.writeAttribute(QStringLiteral("d"),
                                 QStringLiteral("M%1,%2 Q%3,%4 %5,%6")
                                     .arg(num(s.start.x()), num(s.start.y()), num(s.control.x()),
                                          num(s.control.y()), num(s.end.x()), num(s.end.y())));
                w.writeAttribute(QStringLiteral("marker-end"),
                                 QStringLiteral("url(#%1)").arg(markerId(colour)));
            }
            w.writeEndElement();
        }

    for (const MapNode& n : map.nodes) {
        const bool touched = MapNodeTouched(n, highlighted);
        w.writeStartElement(QStringLiteral("g"));
        w.writeAttribute(QStringLiteral("class"), n.missing() ? QStringLiteral("missing")
                                                              : QStringLiteral("unit"));
        // A missing node's title is its label (the address); a unit's title is its name, the path
        // it was read from.
        title(w, n.missing() ? n.label : n.name);
        w.writeEmptyElement(QStringLiteral("rect"));
        w.writeAttribute(QStringLiteral("x"), num(n.box.x()));
        w.writeAttribute(QStringLiteral("y"), num(n.box.y()));
        w.writeAttribute(QStringLiteral("width"), num(n.box.width()));
        w.writeAttribute(QStringLiteral("height"), num(n.box.height()));
        w.writeAttribute(QStringLiteral("rx"), QStringLiteral("4"));
        w.writeAttribute(QStringLiteral("fill"),
                         QString::fromLatin1(n.missing()             ? MapStyle::MissingFill
                                             : n.role == u"Master" ? MapStyle::MasterFill
                                                                   : MapStyle::SlaveFill));
        w.writeAttribute(QStringLiteral("stroke"),
                         QString::fromLatin1(touched ? MapStyle::HighlightColour
                                                     : MapStyle::NodeBorder));
        w.writeAttribute(QStringLiteral("stroke-width"),
                         touched ? QStringLiteral("3") : QStringLiteral("1"));
        if (n.missing())
            w.writeAttribute(QStringLiteral("stroke-dasharray"), QStringLiteral("5,3"));
        // Up to three lines, 17 apart from the box's top: the label in bold, the summary, and the
        // findings tag in its own colour only when the tag is not empty.
        const double x = n.box.x() + 8;
        text(w, x, n.box.y() + 17, MapElided(n.label), "#000000", "bold");
        text(w, x, n.box.y() + 34, MapElided(MapNodeSummary(n)), "#333333");
        const QString tag = MapNodeTag(n, findings);
        if (!tag.isEmpty())
            text(w, x, n.box.y() + 51, tag, qPrintable(MapNodeTagColour(n, findings)), "bold",
                 11);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    // The writer drops what it cannot write (a character XML cannot hold, a device that
    // refuses the bytes) and goes on: such a text is no picture.
    if (!w.hasError())
        return {};
    // The device's reason is appended only when it says something: an empty string or QIODevice's
    // default "Unknown error" leaves the bare message.
    const QString reason = device.errorString();
    return QStringLiteral("the map could not be written as SVG") +
           (reason.isEmpty() || reason == QLatin1String("Unknown error") ? QString()
                                                                         : QStringLiteral(": ") + reason);
}

} // namespace knet7
