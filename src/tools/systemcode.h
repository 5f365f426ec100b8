#pragma once
// The system code the node entry editor shows in its system-code box when it loads for
// the node typed in the second page's target box: the link test sends with it.

#include "model/routingtable.h"

#include <QString>

namespace knet7 {

// Modbus standard Master: the system code of the routing entry of the node
// `targetAddrText` names (1 when that node has no entry); any other mode or the Slave
// role: the system code of the unit's own route. A code of 0 shows as 1, as the editor's
// box does.
quint8 EditorSystemCode(int operatingMode, bool isMaster, const RoutingTable& table,
                        quint8 ownRouteSystemCode, const QString& targetAddrText);

} // namespace knet7
