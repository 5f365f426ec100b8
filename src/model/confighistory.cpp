/*
 * Keeps whole states in a vector with a current index. record drops the redo tail and appends a
 * step, while undo and redo only move the index. EditName names a change by decoding both blocks
 * and comparing them field by field.
 */
#include "model/confighistory.h"

#include "model/modelfields.h"

#include <QCoreApplication>

namespace knet7 {

void ConfigurationHistory::reset(const ConfigurationState& base) {
    steps_.assign(1, Step{QString(), base});
    index_ = 0;
}

bool ConfigurationHistory::record(const QString& name, const ConfigurationState& state) {
    if (state == current())
        return false;
    // Cuts off everything after the current step. Example: 4 steps with index 1 resize to 2, and
    // the push then makes 3 steps with index 2.
    steps_.resize(index_ + 1);
    steps_.push_back(Step{name, state});
    ++index_;
    return true;
}

QString ConfigurationHistory::undoName() const {
    // Undo takes back the action that led to the current state, so it uses the current step's
    // name.
    return canUndo() ? steps_[index_].name : QString();
}

QString ConfigurationHistory::redoName() const {
    return canRedo() ? steps_[index_ + 1].name : QString();
}

const ConfigurationState& ConfigurationHistory::undo() {
    if (canUndo())
        --index_;
    return current();
}

const ConfigurationState& ConfigurationHistory::redo() {
    if (canRedo())
        ++index_;
    return current();
}

// Both blocks are unpacked into fresh models and compared on every listed field. Example: two
// fields changed, or one field plus the table, gives plain "Edit".
QString EditName(const ConfigurationState& before, const ConfigurationState& after) {
    ConfigModel a;
    ConfigModel b;
    UnpackParamBlock(before.paramBlock, a);
    UnpackParamBlock(after.paramBlock, b);
    QStringList fields;
    for (const ModelField& field : modelFields()) {
        if (field.value(a) != field.value(b))
            fields << QString::fromLatin1(field.name);
    }
    const bool table = !(before.routingTable == after.routingTable);
    if (fields.size() == 1 && !table)
        return QCoreApplication::translate("ConfigHistory", "Edit %1").arg(fields.first());
    if (fields.isEmpty() && table)
        return QCoreApplication::translate("ConfigHistory", "Edit Routing Table");
    return QCoreApplication::translate("ConfigHistory", "Edit");
}

} // namespace knet7
