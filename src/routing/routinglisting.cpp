/*
 * Builds the routing listing text: one aligned line per used entry, under a translated header and
 * a fixed separator.
 */
#include "routing/routinglisting.h"

#include <QCoreApplication>

namespace knet7 {

QString RoutingListingLine(const RoutingEntry& entry) {
    const QString node = QString::number(entry[NodeAddressField]);
    QString line = QCoreApplication::translate("RouteEditor", "Node Address %1").arg(node);
    // "  =  " after one digit, "  = " after two, "  =" after three.
    line += QStringLiteral("  =") + QString(3 - node.size(), QLatin1Char(' '));
    // Each field value is at most three digits, so a width of five always leaves at least two
    // blanks before it.
    for (int field = SystemCodeField; field <= TargetField; ++field)
        line += QString::number(entry[field]).rightJustified(5, QLatin1Char(' '));
    return line;
}

QString RoutingListingText(const RoutingTable& table) {
    const QString crlf = QStringLiteral("\r\n");
    // Only the header goes through translation; the separator is used as written.
    QString text = QCoreApplication::translate("RouteEditor", kRoutingListingHeader) + crlf +
                   QLatin1String(kRoutingListingSeparator) + crlf + crlf;
    for (int i = 0; i < kRouteCount; ++i) {
        if (RoutingTable::isUsed(table[i]))
            text += RoutingListingLine(table[i]) + crlf + crlf;
    }
    return text;
}

} // namespace knet7
