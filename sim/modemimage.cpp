// The configuration a simulated unit starts with: the start-up values of a unit as
// delivered, and generated routing tables of any size.

#include "sim/radiomodem.h"

#include "model/defaults.h"
#include "radio/channelplan.h"
#include "radio/frequency.h"

namespace knet7 {

RoutingTable GeneratedRoutingTable(int count) {
    RoutingTable table;
    for (int j = 0; j < qBound(0, count, kRouteCount); ++j) {
        RoutingEntry& e = table[j];
        e[NodeAddressField] = quint8(j + 1);
        e[SystemCodeField] = quint8(1 + j % 7);
        const int digipeaters = j % 9; // 0..8, contiguous from D1
        for (int d = 0; d < digipeaters; ++d)
            e[FirstDigipeaterField + d] = quint8(200 + (j + d) % 50);
        e[TargetField] = quint8(j + 1);
    }
    return table;
}

ParamBlock DefaultModemParamBlock() {
    // A unit as it leaves the factory: Radiomodem mode, Master, 25 kHz in band 4, the
    // mode's defaults, channel 1 at the lowest channel of the band.
    ConfigModel model;
    InitModel(model);
    model.OperatingMode = code(Mode::Radiomodem);
    model.IsMaster = true;
    model.SpacingCode = 1;
    LoadDefaults(model);
    // With the acknowledge off a unit keeps no repetitions: the configurator shows and
    // writes 0, so a first read followed by leaving asks nothing.
    model.Repetitions = 0;
    ChannelPlan plan;
    plan.SelectBand(model.BandCode, model.SpacingCode);
    for (int i = 0; i < 3; ++i) {
        plan.RxFreqMHz[i] = plan.TxFreqMHz[i] = plan.BandLowerMHz + 2 * i * plan.ChannelSpacingMHz;
        PackChannelFrequencies(i, plan, model.ChannelRegisters);
    }
    ParamBlock block{};
    PackParamBlock(model, block);
    return block;
}

} // namespace knet7
