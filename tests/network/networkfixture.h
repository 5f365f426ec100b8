#pragma once
// Units and routes of the network tests: a unit of a mode and role as the form settles
// it, with its system code, own and target address and digipeaters; a routing entry.

#include "profile/unitfields.h"
#include "network/plancheck.h"

#include <QList>

namespace knet7::test {

inline UnitConfig unit(int mode, bool master, int system, int own, int target,
                       const QList<int>& digis = {}) {
    UnitConfig u = ModeDefaults(mode);
    u.model.IsMaster = master;
    SettleUnit(u, false, false);
    u.model.SystemCode = quint8(system);
    u.model.OwnAddress = quint8(own);
    u.model.TargetAddress = quint8(target);
    int i = 0;
    for (int d : digis)
        u.model.Digipeaters[i++] = quint8(d);
    return u;
}

inline RoutingEntry route(int node, int system, const QList<int>& digis, int target) {
    RoutingEntry e{};
    e[NodeAddressField] = quint8(node);
    e[SystemCodeField] = quint8(system);
    int i = FirstDigipeaterField;
    for (int d : digis)
        e[i++] = quint8(d);
    e[TargetField] = quint8(target);
    return e;
}

} // namespace knet7::test
