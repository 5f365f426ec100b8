#pragma once
// The configuration the main window owns: the image (parameter block and routing table),
// its decoded model, the own route being edited, the port number, and the reference
// against which leaving the program detects a change.

#include "model/paramblock.h"
#include "model/routingtable.h"

#include <QString>

namespace knet7 {

// What was last read, opened or saved: port number, whole block, whole table.
class ReferenceImage {
public:
    void TakeReference(int comPortNumber, const ParamBlock& block, const RoutingTable& table);
    bool IsConfigChanged(int comPortNumber, const ParamBlock& block,
                         const RoutingTable& table) const;
    // The same, leaving out the unit's counter (bytes 32..35, packed as 0 by every
    // gathering) and the checksum that follows from it: what the user changed.
    bool IsEditedBeyondCounter(int comPortNumber, const ParamBlock& block,
                               const RoutingTable& table) const;

    int comPortNumber() const { return comPortNumber_; }
    const ParamBlock& paramBlock() const { return block_; }
    const RoutingTable& routingTable() const { return table_; }

private:
    int comPortNumber_ = 0;
    ParamBlock block_{};
    RoutingTable table_;
};

struct Configuration {
    ParamBlock paramBlock{};
    RoutingTable routingTable;
    ConfigModel model;
    std::array<quint8, 10> ownRoute{}; // system code, digipeaters 1..8, target
    int comPortNumber = 1;             // n of COMn, 1..16
    bool configLoaded = false;
    ReferenceImage reference;
    QString dataFileName;

    void TakeReference() { reference.TakeReference(comPortNumber, paramBlock, routingTable); }
    bool IsConfigChanged() const {
        return reference.IsConfigChanged(comPortNumber, paramBlock, routingTable);
    }
    bool IsEditedBeyondCounter() const {
        return reference.IsEditedBeyondCounter(comPortNumber, paramBlock, routingTable);
    }
};

} // namespace knet7
