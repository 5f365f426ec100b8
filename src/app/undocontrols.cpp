/*
 * Builds the Edit menu with Undo and Redo and drives a ConfigurationHistory through two hooks:
 * gatherState reads the form, restore puts a state back. formState_ holds what the form gave at
 * the current step, so record() adds a step only when a fresh gathering differs from it. busy_ is
 * set around every hook call, so a record() reached while gathering or restoring returns at once.
 */
#include "undocontrols.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

using namespace knet7;

UndoControls::UndoControls(QMainWindow& window, Hooks hooks, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)) {
    auto* edit = new QMenu(tr("&Edit"), &window);
    edit->setObjectName(QStringLiteral("editmenu"));
    undo_ = edit->addAction(tr("&Undo"));
    undo_->setObjectName(QStringLiteral("undo"));
    undo_->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    redo_ = edit->addAction(tr("&Redo"));
    redo_->setObjectName(QStringLiteral("redo"));
    redo_->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    // Beside the File menu.
    QMenuBar* bar = window.menuBar();
    const QList<QAction*> menus = bar->actions();
    // Inserting before the second menu puts Edit right after the first; with one menu or none it
    // goes at the end.
    bar->insertMenu(menus.size() > 1 ? menus[1] : nullptr, edit);
    connect(undo_, &QAction::triggered, this, &UndoControls::undo_Click);
    connect(redo_, &QAction::triggered, this, &UndoControls::redo_Click);
    showActions();
}

void UndoControls::reset(const ConfigurationState& base) {
    history_.reset(base);
    busy_ = true;
    formState_ = hooks_.gatherState();
    busy_ = false;
    showActions();
    Q_EMIT formStateTaken(formState_);
}

void UndoControls::record(const QString& name) {
    if (busy_)
        return;
    busy_ = true;
    const ConfigurationState state = hooks_.gatherState();
    busy_ = false;
    if (state != formState_) {
        // An empty name is filled in by EditName from the old and the new form state.
        history_.record(name.isEmpty() ? EditName(formState_, state) : name, state);
        formState_ = state;
        showActions();
    }
    Q_EMIT formStateTaken(formState_);
}

void UndoControls::undo_Click() {
    // An edit not yet recorded is the first thing undone.
    record();
    // Checked after record(), so an edit just recorded is now the step that gets undone.
    if (!history_.canUndo() || busy_)
        return;
    busy_ = true;
    hooks_.restore(history_.undo());
    // The form is gathered again rather than keeping the restored state, because the form may show
    // it a little apart from the bytes.
    formState_ = hooks_.gatherState();
    busy_ = false;
    showActions();
    Q_EMIT formStateTaken(formState_);
}

void UndoControls::redo_Click() {
    if (!history_.canRedo() || busy_)
        return;
    busy_ = true;
    hooks_.restore(history_.redo());
    formState_ = hooks_.gatherState();
    busy_ = false;
    showActions();
    Q_EMIT formStateTaken(formState_);
}

void UndoControls::showActions() {
    // Undo stays offered: an edit of the form not yet recorded is the first it takes back.
    undo_->setEnabled(true);
    undo_->setText(history_.canUndo() ? tr("&Undo %1").arg(history_.undoName()) : tr("&Undo"));
    redo_->setEnabled(history_.canRedo());
    redo_->setText(history_.canRedo() ? tr("&Redo %1").arg(history_.redoName()) : tr("&Redo"));
}
