#pragma once
// The undo history of the configuration: whole states of the image (parameter block and
// routing table), one per action that changed it, each under the action's name. A read or
// an open starts the history anew: undo goes no further back than the configuration it
// brought.

#include "model/paramblock.h"
#include "model/routingtable.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace knet7 {

struct ConfigurationState {
    ParamBlock paramBlock{};
    RoutingTable routingTable;

    bool operator==(const ConfigurationState& other) const {
        return paramBlock == other.paramBlock && routingTable == other.routingTable;
    }
};

class ConfigurationHistory {
public:
    // The history starts at `base`; nothing to undo or redo.
    void reset(const ConfigurationState& base);
    // The configuration after the action `name`. A state equal to the current one is no
    // step (false); otherwise it becomes the current state and whatever could be redone
    // is dropped.
    bool record(const QString& name, const ConfigurationState& state);

    bool canUndo() const { return index_ > 0; }
    bool canRedo() const { return index_ + 1 < steps_.size(); }
    // The name of the action Undo takes back / Redo makes again ("" when none).
    QString undoName() const;
    QString redoName() const;
    // Steps back / forward; the state to show. Only when canUndo() / canRedo().
    const ConfigurationState& undo();
    const ConfigurationState& redo();
    const ConfigurationState& current() const { return steps_[index_].state; }

private:
    struct Step {
        QString name; // the action that led to this state ("" for the base)
        ConfigurationState state;
    };
    std::vector<Step> steps_{Step{}};
    size_t index_ = 0;
};

// The name of an edit from what it changed: "Edit <field>" when one field of the block
// changed, "Edit Routing Table" when only the table did, else "Edit".
QString EditName(const ConfigurationState& before, const ConfigurationState& after);

} // namespace knet7
