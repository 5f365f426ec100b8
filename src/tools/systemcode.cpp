#include "tools/systemcode.h"

#include "model/textnumbers.h"

namespace knet7 {

quint8 EditorSystemCode(int operatingMode, bool isMaster, const RoutingTable& table,
                        quint8 ownRouteSystemCode, const QString& targetAddrText) {
    quint8 code = ownRouteSystemCode;
    if (operatingMode == 2 && isMaster) {
        // The editor opens only for nodes 1..255; anything else has no entry.
        const qint64 node = NumericValue(targetAddrText);
        const int index = node >= 1 && node <= 255 ? table.FindNode(quint8(node)) : -1;
        code = index >= 0 ? table.field(index, SystemCodeField) : 1;
    }
    return code == 0 ? 1 : code;
}

} // namespace knet7
