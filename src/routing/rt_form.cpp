/*
 * Implements the node entry dialog on top of the routeeditor rules. The constructor connects each
 * box's textChanged to the change rule and installs this dialog as event filter on the boxes and
 * buttons, so focus, Enter, Escape and hover all arrive in eventFilter. Form_Load fills the
 * widgets from LoadRouteEditor. Boxes are checked when they lose the focus and on Enter, and OK
 * checks every enabled box again before storing into the routing table or the own route. closing_
 * stops checks and actions once the dialog is closing, and finishChanged is the single path that
 * records a change.
 */
#include "rt_form.h"

#include "ui_rt_form.h"

#include "mult_erase.h"

#include "ui/dialogs.h"
#include "ui/errorline.h"
#include "ui/placement.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

using namespace knet7;

namespace {
// 1700 twips right of and 2400 twips below the main window's top-left corner.
constexpr int kRightTwips = 1700;
// Used by showEvent to place the dialog relative to the main window.
constexpr int kDownTwips = 2400;
} // namespace

RT_Form::RT_Form(Configuration& config, ErrorLine& errorLine, Dialogs& dialogs,
                 const RouteEditorContext& context, Hooks hooks, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::RT_Form>()), config_(config), errorLine_(errorLine),
      dialogs_(dialogs), context_(context), hooks_(std::move(hooks)) {
    ui->setupUi(this);
    // Without mouse tracking, mouseMoveEvent would arrive only while a button is held.
    setMouseTracking(true); // the form background clears the hint
    for (int box = 0; box < kRouteBoxCount; ++box) {
        QLineEdit* edit = RT_Text(box);
        edit->installEventFilter(this);
        // box is captured by value, so each lambda knows which box changed.
        connect(edit, &QLineEdit::textChanged, this, [this, box] { RT_Text_Change(box); });
    }
    ui->RT_OK->installEventFilter(this);
    ui->RT_Cancel->installEventFilter(this);
    connect(ui->RT_OK, &QPushButton::clicked, this, &RT_Form::RT_OK_Click);
    connect(ui->RT_Cancel, &QPushButton::clicked, this, &RT_Form::RT_Cancel_Click);
    connect(ui->RT_Erase1, &QPushButton::clicked, this, &RT_Form::RT_Erase1_Click);
    connect(ui->RT_EraseMany, &QPushButton::clicked, this, &RT_Form::RT_EraseMany_Click);
    // Runs in the constructor, so view_ and every widget are set before the dialog is shown.
    Form_Load();
}

RT_Form::~RT_Form() = default;

bool RT_Form::Open(Configuration& config, ErrorLine& errorLine, Dialogs& dialogs,
                   const RouteEditorContext& context, Hooks hooks, QWidget* parent) {
    // Open runs the dialog modally through Dialogs, and hasChanged is read after exec returns.
    RT_Form form(config, errorLine, dialogs, context, std::move(hooks), parent);
    dialogs.exec(form);
    return form.hasChanged();
}

QLineEdit* RT_Form::RT_Text(int box) const {
    QLineEdit* const boxes[kRouteBoxCount] = {
        ui->RT_Text_0, ui->RT_Text_1, ui->RT_Text_2, ui->RT_Text_3, ui->RT_Text_4,
        ui->RT_Text_5, ui->RT_Text_6, ui->RT_Text_7, ui->RT_Text_8, ui->RT_Text_9};
    // Out-of-range indices give nullptr; refocus relies on this when movedTo is -1.
    return box >= 0 && box < kRouteBoxCount ? boxes[box] : nullptr;
}

RouteBoxTexts RT_Form::texts() const {
    RouteBoxTexts t;
    for (int box = 0; box < kRouteBoxCount; ++box)
        t[std::size_t(box)] = RT_Text(box)->text();
    return t;
}

// ---------------------------------------------------------------------------------
// Loading

void RT_Form::Form_Load() {
    // Must come before LoadRouteEditor, which reads the own route's target byte.
    if (RouteEditorLayout(context_) != RouteLayout::Table && hooks_.gatherFields)
        hooks_.gatherFields(); // the own route's target byte follows P2_TargetAddr
    view_ = LoadRouteEditor(config_.routingTable, config_.ownRoute, context_);
    setWindowTitle(view_.caption);
    QLabel* const labels[kRouteBoxCount] = {
        ui->RT_Label_0, ui->RT_Label_1, ui->RT_Label_2, ui->RT_Label_3, ui->RT_Label_4,
        ui->RT_Label_5, ui->RT_Label_6, ui->RT_Label_7, ui->RT_Label_8, ui->RT_Label_9};
    for (int box = 0; box < kRouteBoxCount; ++box) {
        const bool enabled = view_.boxEnabled[std::size_t(box)];
        // setText fires textChanged, so the change rule runs here too; the view's texts have
        // already passed it.
        RT_Text(box)->setText(view_.boxes[std::size_t(box)]);
        RT_Text(box)->setEnabled(enabled);
        // The Slave keeps only the system code; elsewhere every caption stays readable.
        labels[box]->setEnabled(view_.layout != RouteLayout::Slave || box == kSystemCodeBox);
    }
    ui->RT_Frame1->setVisible(view_.eraseFrameVisible);
    ui->RT_Erase1->setText(view_.eraseOneCaption);
    ui->RT_Erase1->setEnabled(view_.eraseOneEnabled);
    ui->RT_EraseMany->setEnabled(view_.eraseManyEnabled);
    // Clears the follow-up state, so nothing from an earlier opening carries over.
    tooLargeBox_ = 0;
    tooLargePending_ = false;
}

void RT_Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    PlaceFromMainWindow(*this, kRightTwips, kDownTwips);
}

// ---------------------------------------------------------------------------------
// The boxes

void RT_Form::RT_Text_Change(int box) {
    QLineEdit* edit = RT_Text(box);
    // Writing only when the text differs ends the recursion: the nested textChanged finds no
    // change. A "0" in box 0 becomes "1", and a "0" in box 3 becomes empty.
    const QString after = RouteBoxAfterChange(box, edit->text());
    if (after != edit->text())
        edit->setText(after);
}

void RT_Form::CheckForMouse(QLineEdit* box) {
    // Keeps a selection the user already made, for example by dragging with the mouse.
    if (!box->hasSelectedText())
        box->selectAll();
}

void RT_Form::RT_Text_GotFocus(int box) {
    CheckForMouse(RT_Text(box));
    FollowUpMaximum();
}

void RT_Form::FollowUpMaximum() {
    // Only a value refused in this window is followed up: the message of an earlier
    // opening, still on the line, must not put 255 into a box of this one.
    if (!tooLargePending_ || errorLine_.message2() != QLatin1String(kMaximumValue))
        return;
    tooLargePending_ = false;
    // The trailing blank makes the follow-up run once.
    errorLine_.setMessage2(QString::fromLatin1(kMaximumValueFollowedUp), MessageTone::Failure);
    RT_Text(tooLargeBox_)->setText(QStringLiteral("255"));
    refocus(tooLargeBox_);
}

void RT_Form::RT_Text_LostFocus(int box) {
    CheckBox(box, false);
}

void RT_Form::RT_Text_Enter(int box) {
    // When the box passes, Enter in it acts like OK.
    if (CheckBox(box, true))
        RT_OK_Click();
}

bool RT_Form::CheckBox(int box, bool enter) {
    // Checks a copy and writes back only the boxes that differ, so unchanged boxes fire no
    // textChanged.
    RouteBoxTexts t = texts();
    const RouteBoxCheck check = CheckRouteBox(t, box, enter);
    if (check.problem == RouteBoxProblem::None)
        return true;
    for (int b = 0; b < kRouteBoxCount; ++b)
        if (RT_Text(b)->text() != t[std::size_t(b)])
            RT_Text(b)->setText(t[std::size_t(b)]);
    errorLine_.setMessage2(check.message, MessageTone::Failure);
    switch (check.problem) {
    case RouteBoxProblem::TooLarge:
        // Records the box so that the next focus on a box or on OK puts "255" into it and moves
        // the focus back to it.
        tooLargeBox_ = box;
        tooLargePending_ = true;
        [[fallthrough]];
    case RouteBoxProblem::NotDigits:
        // Selects the refused text only on Enter, because then the box keeps the focus.
        if (enter)
            CheckForMouse(RT_Text(box));
        break;
    case RouteBoxProblem::NotContiguous:
        // The focus follows the value to the box that took it.
        refocus(check.movedTo);
        break;
    case RouteBoxProblem::None:
        break;
    }
    return false;
}

void RT_Form::refocus(int box) {
    QLineEdit* edit = RT_Text(box);
    // Returns for a null or disabled box, for example when movedTo is -1.
    if (!edit || !edit->isEnabled())
        return;
    // The focus moves once the current focus change is over; the first box that asks
    // wins, so two refused boxes cannot send the focus back and forth.
    if (refocusPending_ >= 0)
        return;
    refocusPending_ = box;
    // A zero timeout runs the lambda from the event loop, after the current focus change has
    // finished.
    QTimer::singleShot(0, this, [this] {
        QLineEdit* target = RT_Text(refocusPending_);
        refocusPending_ = -1;
        // The state is checked again because the dialog may have started closing or the box may
        // have changed in the meantime.
        if (closing_ || !target || !target->isEnabled() || !isVisible() || target->hasFocus())
            return;
        target->setFocus(Qt::OtherFocusReason);
    });
}

// ---------------------------------------------------------------------------------
// Store, erase, cancel

void RT_Form::RT_OK_Click() {
    if (closing_)
        return;
    // Every box passes its checks before anything is stored: a box whose message
    // timed out or whose focus never left still cannot put a wrong value in memory.
    for (int box = 0; box < kRouteBoxCount; ++box) {
        // Disabled boxes are skipped. Checking with enter set applies the Enter corrections, so a
        // too-large value becomes "255".
        if (!RT_Text(box)->isEnabled() || CheckBox(box, true))
            continue;
        if (RT_Text(box)->isEnabled() && !RT_Text(box)->hasFocus())
            refocus(box);
        // Stops at the first refused box, so only one message and one focus move result.
        return;
    }
    const std::optional<RouteValues> values = RouteBoxValues(texts());
    if (!values)
        return;
    if (view_.layout == RouteLayout::Table) {
        const qint64 node = RouteEditorNode(context_);
        // Clamping keeps a huge node out of range after the cast to int: 70000 becomes 256, which
        // StoreRoute refuses as NotANode.
        switch (StoreRoute(config_.routingTable, int(std::clamp<qint64>(node, 0, 256)), *values)) {
        case RouteStoreResult::Stored:
            break;
        case RouteStoreResult::TableFull:
            errorLine_.setMessage2(QString::fromLatin1(kRoutingTableFull), MessageTone::Failure);
            return;
        // A node outside 1..255 closes the dialog without a change.
        case RouteStoreResult::NotANode:
            reject();
            return;
        }
    } else {
        StoreOwnRoute(config_.ownRoute, *values, view_.layout);
    }
    finishChanged(tr("Store Route"));
}

void RT_Form::RT_Erase1_Click() {
    if (closing_ || view_.layout != RouteLayout::Table)
        return;
    const qint64 node = RouteEditorNode(context_);
    // The range test comes before the cast to int. The dialog is rejected when nothing was erased.
    if (node < 1 || node > 255 || !EraseRoute(config_.routingTable, int(node))) {
        reject();
        return;
    }
    finishChanged(tr("Erase Node"));
}

void RT_Form::RT_EraseMany_Click() {
    if (closing_)
        return;
    // Set before hide, so the focus-out events that hiding causes run no checks.
    closing_ = true;
    hide();
    // Parented to the main window, because this dialog is now hidden.
    Mult_Erase multErase(config_.routingTable, parentWidget());
    dialogs_.exec(multErase);
    if (multErase.erasedCount() > 0)
        finishChanged(tr("Multiple Erase"));
    else
        done(Rejected);
}

void RT_Form::RT_Cancel_Click() {
    reject();
}

void RT_Form::finishChanged(const QString& action) {
    changed_ = true;
    // changed_ is set and the signal emitted before the dialog closes; the hook runs last, with
    // the action name.
    Q_EMIT routeChanged();
    done(Accepted);
    if (hooks_.changed)
        hooks_.changed(action);
}

void RT_Form::done(int result) {
    // Set before QDialog::done, so focus events during the close skip the checks.
    closing_ = true;
    QDialog::done(result);
}

// ---------------------------------------------------------------------------------
// Events

void RT_Form::showHint(const QString& text) {
    if (hooks_.showHint)
        hooks_.showHint(text);
}

void RT_Form::mouseMoveEvent(QMouseEvent* event) {
    // The background and the controls without a hint of their own clear the line.
    QWidget* under = childAt(event->position().toPoint());
    // Only OK, Cancel and the boxes keep a hint; every other spot clears it.
    bool hinted = under == ui->RT_OK || under == ui->RT_Cancel;
    for (int box = 0; box < kRouteBoxCount; ++box)
        hinted = hinted || under == RT_Text(box);
    if (!hinted)
        showHint(QString());
    QDialog::mouseMoveEvent(event);
}

bool RT_Form::eventFilter(QObject* watched, QEvent* event) {
    const bool hover = event->type() == QEvent::Enter || event->type() == QEvent::MouseMove;
    if (watched == ui->RT_OK) {
        if (event->type() == QEvent::FocusIn)
            FollowUpMaximum();
        else if (hover)
            showHint(QString::fromLatin1(kStoreHint));
        // The event is not consumed, so the button still handles it as usual.
        return QDialog::eventFilter(watched, event);
    }
    if (watched == ui->RT_Cancel) {
        if (hover)
            showHint(QString::fromLatin1(kCancelHint));
        return QDialog::eventFilter(watched, event);
    }
    int box = 0;
    // Finds the box index; kRouteBoxCount means the object is not a box.
    while (box < kRouteBoxCount && RT_Text(box) != watched)
        ++box;
    if (box == kRouteBoxCount)
        return QDialog::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::FocusIn:
        if (!closing_)
            RT_Text_GotFocus(box);
        break;
    case QEvent::FocusOut: {
        // Leaving the window or opening a menu is not leaving the box.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // These reasons come from a window or popup change, not from the user leaving the box.
        if (closing_ || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        RT_Text_LostFocus(box);
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RT_Text_Enter(box);
            // Returning true keeps the key from the box and from the dialog's own key handling.
            return true;
        }
        if (key == Qt::Key_Escape) {
            RT_Cancel_Click();
            // Escape is consumed as well, so the cancel runs only once.
            return true;
        }
        break;
    }
    case QEvent::Enter:
    case QEvent::MouseMove:
        showHint(RouteBoxHint(box));
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
