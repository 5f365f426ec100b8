#include "tools/systemcode.h"

#include "routing/routeeditor.h"

namespace knet7 {

quint8 EditorSystemCode(int operatingMode, bool isMaster, const RoutingTable& table,
                        quint8 ownRouteSystemCode, const QString& targetAddrText) {
    OwnRoute own{};
    own[0] = ownRouteSystemCode;
    const quint8 code =
        RouteEditorSystemCode(table, own, {targetAddrText, operatingMode, isMaster});
    // A frame needs a system code: the editor's own change rule makes 0 a 1.
    return code == 0 ? 1 : code;
}

} // namespace knet7
