#pragma once
// Edit > Undo and Redo (Ctrl+Z, Ctrl+Shift+Z) over whole states of the configuration: the
// window records the edits of the form not yet recorded right before each action that
// changes the configuration, and the configuration after it under the action's name
// ("Undo Load Default"); the history itself is the core's ConfigurationHistory. A read or
// an open starts it anew.

#include "model/confighistory.h"

#include <QObject>

#include <functional>

class QAction;
class QMainWindow;

class UndoControls : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // The state as the form shows it now (gathered and packed; the image itself is
        // left as it is).
        std::function<knet7::ConfigurationState()> gatherState;
        // A state of the history goes into the configuration and onto the form.
        std::function<void(const knet7::ConfigurationState&)> restore;
    };

    UndoControls(QMainWindow& window, Hooks hooks, QObject* parent = nullptr);

    // The history starts at `base` (a read, an open, the start).
    void reset(const knet7::ConfigurationState& base);
    // After an action: its state becomes a step when it changed the configuration. An
    // empty name is an edit of the form, named after what it changed.
    void record(const QString& name = QString());
    void undo_Click();
    void redo_Click();

    const knet7::ConfigurationHistory& history() const { return history_; }

Q_SIGNALS:
    // The form was gathered (a reset, a recorded action, undo, redo): what it holds now.
    void formStateTaken(const knet7::ConfigurationState& state);

private:
    void showActions();

    Hooks hooks_;
    knet7::ConfigurationHistory history_;
    // What the form gave at the current step: an edit is a difference from this (the
    // form's own rules may show a state a little apart from the bytes it was given).
    knet7::ConfigurationState formState_;
    QAction* undo_;
    QAction* redo_;
    bool busy_ = false; // a restore or a recording runs
};
