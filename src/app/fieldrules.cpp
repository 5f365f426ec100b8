/*
 * Ties the main window's numeric fields to their checks and to the rules that couple them. The
 * constructor filters focus, key and mouse events for every field in kFieldTable and connects
 * option clicks, text changes and check boxes to handlers. A change of the ticked channels reruns
 * the Mirror cycle rule. Leaving a plain field checks its text with ValidateField, keeps the error
 * for that field in FieldErrors, beeps and queues a return of the focus, then runs the field's
 * rule. Frequency boxes are handed to ChannelControls. Several handlers do nothing while
 * refreshDepth_ is above zero.
 */
#include "fieldrules.h"

#include "channelcontrols.h"
#include "ui_form1.h"

#include "model/textnumbers.h"
#include "modes/fields.h"
#include "modes/rules.h"
#include "ui/controls.h"
#include "ui/errorline.h"

#include <QKeyEvent>
#include <QTimer>

using namespace knet7;

namespace {

// The box text as a number from NumericValue, which the rule inputs below read.
qint64 valueOf(const QLineEdit* box) {
    return NumericValue(box->text());
}

} // namespace

FieldRules::FieldRules(Ui::Form1& form, Configuration& config, ErrorLine& errorLine,
                       ChannelControls& channels, const int& refreshDepth, QObject* parent)
    : QObject(parent), ui(form), config_(config), errorLine_(errorLine), channels_(channels),
      refreshDepth_(refreshDepth) {
    // Every field named in the table gets this object as its event filter, so eventFilter sees
    // focus, keys and clicks of all of them.
    for (const FieldSpec& spec : kFieldTable)
        control<QLineEdit>(*window(), spec.ObjectName)->installEventFilter(this);
    wireRules();
    // The number of ticked channels is one of the Mirror cycle rule's inputs, so any change to the
    // channels checks the cycle again.
    connect(&channels_, &ChannelControls::channelsChanged, this, &FieldRules::EnforceMirrorCycle);
}

QWidget* FieldRules::window() const {
    return ui.centralwidget->window();
}

QLineEdit* FieldRules::fieldBox(int field) const {
    const FieldSpec* spec = FieldByIndex(field);
    // Null for a number that no FieldSpec has, so callers can test the result.
    return spec ? control<QLineEdit>(*window(), spec->ObjectName) : nullptr;
}

const QString& FieldRules::fieldError(int field) const {
    static const QString none;
    // Field numbers index FieldErrors directly. Numbers outside 1..kFieldErrorCount get one shared
    // empty string, so the array is never read out of range here.
    return field >= 1 && field <= kFieldErrorCount ? FieldErrors[std::size_t(field)] : none;
}

void FieldRules::clearFieldErrors() {
    // The current field goes back to 1 along with the errors.
    FieldIndex = 1;
    for (QString& e : FieldErrors)
        e.clear();
}

// ---------------------------------------------------------------------------------
// Wiring of the rules that hang on option clicks and text changes

void FieldRules::wireRules() {
    // toggled also fires with false for the option being left. Only the selection runs the
    // handler, so a switch between two options runs it once.
    auto onSelected = [this](QRadioButton* option, void (FieldRules::*click)()) {
        connect(option, &QRadioButton::toggled, this, [this, click](bool on) {
            if (on)
                (this->*click)();
        });
    };
    onSelected(ui.P1_OptSec1, &FieldRules::P1_OptSec1_Click);
    // The three Low Energy cycle units share one handler, since each of them only reruns the Low
    // Energy cycle rule.
    onSelected(ui.P1_OptSec2, &FieldRules::LowEnergyUnit_Click);
    onSelected(ui.P1_OptMin2, &FieldRules::LowEnergyUnit_Click);
    onSelected(ui.P1_OptHour2, &FieldRules::LowEnergyUnit_Click);
    onSelected(ui.P1mir_AnalogOff, &FieldRules::P1mir_AnalogOff_Click);
    onSelected(ui.P1mir_AnalogOn, &FieldRules::P1mir_AnalogOn_Click);

    // These run on every keystroke and also on each setText made by the rules, so a rule that
    // writes a box can start another one.
    connect(ui.P2_PwSavOff, &QLineEdit::textChanged, this, &FieldRules::P2_PwSavOff_Change);
    connect(ui.P2_SafeValue, &QLineEdit::textChanged, this, &FieldRules::P2_SafeValue_Change);
    connect(ui.P1_EtxtNodeAddr, &QLineEdit::textChanged, this, &FieldRules::P1_EtxtNodeAddr_Change);
    connect(ui.P1_StartAddr, &QLineEdit::textChanged, this, &FieldRules::P1_StartAddr_Change);
    connect(ui.P1_Quantity, &QLineEdit::textChanged, this, &FieldRules::P1_Quantity_Change);

    connect(ui.P2_Ack, &QCheckBox::toggled, this, &FieldRules::P2_Ack_Click);
    connect(ui.P2_Broadcasting, &QCheckBox::toggled, this, &FieldRules::P2_Broadcasting_Click);
    connect(ui.P2_AddrFromDte, &QCheckBox::toggled, this, &FieldRules::P2_AddrFromDte_Click);
    connect(ui.P2_RxAddrForTx, &QCheckBox::toggled, this, &FieldRules::P2_RxAddrForTx_Click);
}

// ---------------------------------------------------------------------------------
// Focus and keys

bool FieldRules::eventFilter(QObject* watched, QEvent* event) {
    // Events for objects whose name no field spec knows pass on untouched.
    const FieldSpec* spec = FieldByName(watched->objectName());
    if (!spec)
        return false;
    const int field = spec->Index;
    const bool frequency = spec->Kind == FieldKind::Frequency;
    switch (event->type()) {
    case QEvent::FocusIn:
        fieldGotFocus(field);
        break;
    case QEvent::FocusOut: {
        // Leaving the window or opening a menu is not leaving the field.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            fieldLostFocus(field);
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter is swallowed; in the target address it opens the route editor for
            // a node address 1..255.
            if (field == FieldNo::P2_TargetAddr) {
                const qint64 node = NumericValue(ui.P2_TargetAddr->text());
                if (node > 0 && node <= 255)
                    Q_EMIT routeEditorRequested();
            }
            return true;
        }
        // In a frequency box, F5 and F6 go to ChannelControls and are consumed.
        if (frequency && (key == Qt::Key_F5 || key == Qt::Key_F6)) {
            channels_.frequencyKeyDown(frequencyChannel(field), frequencyBox(field), key);
            return true;
        }
        break;
    }
    // On a key release the text of a plain field goes through CheckForSpaceChar. Frequency boxes
    // are left alone here.
    case QEvent::KeyRelease:
        if (!frequency)
            fieldKeyUp(field);
        break;
    // A double click asks for the route editor whatever the address is, unlike Enter, which needs
    // 1..255.
    case QEvent::MouseButtonDblClick:
        if (field == FieldNo::P2_TargetAddr)
            Q_EMIT routeEditorRequested();
        break;
    default:
        break;
    }
    // Returning false lets the box handle every event except the Enter, F5 and F6 keys consumed
    // above.
    return false;
}

void FieldRules::fieldGotFocus(int field) {
    const FieldSpec* spec = FieldByIndex(field);
    if (!spec)
        return;
    if (spec->Kind == FieldKind::Frequency) {
        channels_.frequencyEntered(frequencyChannel(field), frequencyBox(field));
    } else {
        QLineEdit* box = fieldBox(field);
        // Select the whole text unless the user has selected part of it; a mouse click
        // places the cursor after the focus arrives, so look once that is done.
        if (!box->hasSelectedText())
            box->selectAll();
        QTimer::singleShot(0, box, [box] {
            if (box->hasFocus() && !box->hasSelectedText())
                box->selectAll();
        });
    }
    // The field becomes the current one, and its stored error is shown again on the line its
    // spec's Label names.
    FieldIndex = field;
    if (spec->Label == ErrorLabel::ErrMsg1)
        errorLine_.setMessage1(FieldErrors[std::size_t(field)], MessageTone::Failure);
    else
        errorLine_.setMessage2(FieldErrors[std::size_t(field)], MessageTone::Failure);
}

void FieldRules::fieldLostFocus(int field) {
    const FieldSpec* spec = FieldByIndex(field);
    if (!spec)
        return;
    // A frequency box is checked by ChannelControls. When its channel is off there is no outcome,
    // and the stored error stays as it was.
    if (spec->Kind == FieldKind::Frequency) {
        FieldIndex = field;
        const auto check = channels_.frequencyLeft(frequencyChannel(field), frequencyBox(field));
        if (!check)
            return;
        FieldErrors[std::size_t(field)] = check->Error;
        if (!check->Error.isEmpty()) {
            beep();
            RefocusField(field);
        }
        return;
    }
    // A refresh that closes the focused field moves the focus on; the text it leaves
    // there is the configuration's, not the user's.
    if (refreshDepth_ > 0)
        return;
    FieldIndex = field;
    QLineEdit* box = fieldBox(field);

    // The context carries what other widgets decide about this field's range: whether this is a
    // Low Energy master, the unit count text, and whether Mirror seconds is selected.
    FieldContext context;
    context.LowEnergyMaster =
        isMode(config_.model.OperatingMode, Mode::LowEnergy) && ui.P1_Master2->isChecked();
    context.NumUnitText = ui.P1_NumUnit->text();
    context.MirrorSecondsSelected = ui.P1_OptSec1->isChecked();
    const FieldCheck check = ValidateField(field, box->text(), context);

    // An empty error clears the field's entry. Any other error is kept, beeps, and asks for the
    // focus to come back.
    if (check.Error.isEmpty()) {
        FieldErrors[std::size_t(field)].clear();
    } else {
        FieldErrors[std::size_t(field)] = check.Error;
        beep();
        RefocusField(field);
    }
    // The checked text replaces the typed one even when there was an error, and the field's
    // coupling rule then runs on that text.
    setTextIfChanged(box, check.Text);
    ApplyFieldRule(field);
}

void FieldRules::fieldKeyUp(int field) {
    if (QLineEdit* box = fieldBox(field))
        setTextIfChanged(box, CheckForSpaceChar(box->text()));
}

void FieldRules::RefocusField(int field) {
    // Numbers outside kFirstField..kLastField are ignored.
    if (field < kFirstField || field > kLastField)
        return;
    QLineEdit* box = fieldBox(field);
    if (!box->isEnabled() || (field == FieldNo::P2_Repetition2 && box->isHidden()))
        return; // the corrected text stays, the focus goes where the user sent it
    // The focus moves once the current focus change is over. The first field that asks
    // wins, and a field that loses the focus to a queued return does not queue one of
    // its own, so two wrong fields cannot send the focus back and forth.
    if (refocusPending_ != 0 || refocusing_)
        return;
    refocusPending_ = field;
    QTimer::singleShot(0, this, [this] {
        // The pending field is cleared first, so later requests can queue again. refocusing_ is
        // true only during setFocus. Example: fields A and B are both wrong. Tabbing from A to B
        // queues a return to A. That return makes B lose the focus and fail its check, but B's
        // request is dropped, so the focus stays on A.
        const int pending = refocusPending_;
        refocusPending_ = 0;
        QLineEdit* target = fieldBox(pending);
        // A field on a page the user has left, or disabled meanwhile, is not brought back.
        if (!target || !target->isEnabled() || !target->isVisible() || target->hasFocus())
            return;
        refocusing_ = true;
        target->setFocus(Qt::OtherFocusReason);
        refocusing_ = false;
    });
}

void FieldRules::CheckFocusedField() {
    // The window's focus child, also while a dialog of the save or exit has the focus.
    QWidget* focused = window()->focusWidget();
    if (!focused)
        return;
    const FieldSpec* spec = FieldByName(focused->objectName());
    // The focused field gets the same check and rule as when its focus leaves, without any focus
    // change.
    if (spec && fieldBox(spec->Index) == focused)
        fieldLostFocus(spec->Index);
}

void FieldRules::ApplyFieldRule(int field) {
    const FieldSpec* spec = FieldByIndex(field);
    if (!spec)
        return;
    ConfigModel& m = config_.model;
    // The power save inputs are read from the boxes' current texts for every rule, but only the
    // three power save cases use them.
    PowerSaveInputs power;
    power.OperatingMode = m.OperatingMode;
    power.IsMaster = m.IsMaster;
    power.OffTime = valueOf(ui.P2_PwSavOff);
    power.OnTime = valueOf(ui.P2_PwSava);
    power.BootTime = valueOf(ui.P1ms_BootTime);

    switch (spec->Rule) {
    case FieldRule::None:
    case FieldRule::Frequency:
        break;
    case FieldRule::MirrorCycle:
        EnforceMirrorCycle();
        break;
    case FieldRule::LowEnergyCycle:
        // The own address counts only while the Low Energy frame is in use.
        if (field != FieldNo::P2_ItsAddr || ownEnabled(ui.P1Fr_LowEnergy))
            EnforceLowEnergyCycle();
        break;
    case FieldRule::PowerSaveOffTime:
        ApplyPowerSaveOffRule();
        // The off time first applies its own effects, then may give the on time box a new text.
        if (auto text = PwSavaAfterOffTimeCheck(power))
            ui.P2_PwSava->setText(*text);
        break;
    case FieldRule::PowerSaveOnTime:
        if (auto text = PwSavaAfterOwnCheck(power))
            ui.P2_PwSava->setText(*text);
        break;
    case FieldRule::PowerSaveBootTime:
        if (auto text = PwSavaAfterBootTimeCheck(power))
            ui.P2_PwSava->setText(*text);
        break;
    case FieldRule::SafetyTimer:
        m.SafeTimeInHours = ui.P2_SafeTimeHour->isChecked();
        m.SafeStateOn = ui.P2_SafeStateOn->isChecked();
        UpdateSafetyOptions(false);
        break;
    case FieldRule::StoreTimeDtx:
        // The DTX time is clamped into a byte: 300 is stored as 255, and -5 as 0.
        m.TimeDtx = quint8(std::clamp<qint64>(valueOf(ui.P2_TimeDTX), 0, 255));
        break;
    }
}

// ---------------------------------------------------------------------------------
// Update cycles

void FieldRules::EnforceMirrorCycle() {
    if (refreshDepth_ > 0)
        return; // the refresh applies it once the whole form is shown
    MirrorCycleInputs in;
    in.SecondsSelected = ui.P1_OptSec1->isChecked();
    in.SlaveSelected = ui.P1_Slave1->isChecked();
    in.CheckedChannels = channels_.checkedChannelCount();
    in.AnalogOn = ui.P1mir_AnalogOn->isChecked();
    in.BootTime = valueOf(ui.P1mir_BootTime);
    in.Cycle = valueOf(ui.P1_CyUpdate1);
    // When the rule returns a text, it replaces the cycle box; no text leaves the box as it is.
    if (auto text = knet7::EnforceMirrorCycle(in))
        setTextIfChanged(ui.P1_CyUpdate1, *text);
}

void FieldRules::EnforceLowEnergyCycle() {
    if (refreshDepth_ > 0)
        return;
    // Seconds unless minutes or hours is selected.
    CycleUnit unit = CycleUnit::Seconds;
    if (ui.P1_OptMin2->isChecked())
        unit = CycleUnit::Minutes;
    else if (ui.P1_OptHour2->isChecked())
        unit = CycleUnit::Hours;
    const auto change = knet7::EnforceLowEnergyCycle(
        valueOf(ui.P1_ModTimeout), valueOf(ui.P2_ItsAddr), valueOf(ui.P1_CyUpdate2), unit);
    if (!change)
        return;
    // The text first: the unit's own click then finds the cycle long enough.
    setTextIfChanged(ui.P1_CyUpdate2, change->Cycle);
    // Any result unit other than seconds selects the minutes option.
    setOption(change->Unit == CycleUnit::Seconds ? ui.P1_OptSec2 : ui.P1_OptMin2, true);
}

void FieldRules::P1_OptSec1_Click() {
    EnforceMirrorCycle();
}

void FieldRules::LowEnergyUnit_Click() {
    EnforceLowEnergyCycle();
}

// ---------------------------------------------------------------------------------
// Mirror analog output: the sensor's start-up time matters only while the 18 V are on

void FieldRules::P1mir_AnalogOff_Click() {
    ui.P1mir_BootTime->clear();
    ui.P1mir_BootTime->setEnabled(false);
    ui.Label4->setEnabled(false);
}

void FieldRules::P1mir_AnalogOn_Click() {
    // Only a master gets the box opened and refilled from the model's BootTime. The Mirror cycle
    // is then checked again, because the boot time is one of its inputs.
    if (!config_.model.IsMaster)
        return;
    ui.P1mir_BootTime->setEnabled(true);
    ui.Label4->setEnabled(true);
    setTextIfChanged(ui.P1mir_BootTime, QString::number(config_.model.BootTime));
    EnforceMirrorCycle();
}

// ---------------------------------------------------------------------------------
// Power save and LBT

void FieldRules::P2_PwSavOff_Change() {
    ApplyPowerSaveOffRule();
}

void FieldRules::ApplyPowerSaveOffRule() {
    // The off time and the mode decide whether the on time box and its labels can be used, whether
    // the on time text changes, and what happens to LBT.
    const PowerSaveOffEffect effect =
        PowerSaveOffConsequences(valueOf(ui.P2_PwSavOff), config_.model.OperatingMode);
    if (effect.PwSavaText)
        setTextIfChanged(ui.P2_PwSava, *effect.PwSavaText);
    for (QWidget* w : {static_cast<QWidget*>(ui.P2_PwSava), static_cast<QWidget*>(ui.Label2),
                       static_cast<QWidget*>(ui.Label17)})
        w->setEnabled(effect.PwSavaEnabled);
    switch (effect.Lbt) {
    case LbtChange::Unchanged:
        break;
    case LbtChange::Enable:
        ui.P2_LBT->setEnabled(true);
        break;
    case LbtChange::UncheckAndDisable:
        // The box is unticked first, so LBT is never left ticked while it is disabled.
        ui.P2_LBT->setChecked(false);
        ui.P2_LBT->setEnabled(false);
        break;
    }
}

// ---------------------------------------------------------------------------------
// Safety timer

void FieldRules::P2_SafeValue_Change() {
    // A timer that starts opens its options as the configuration has them; options
    // already open keep what the user chose there.
    if (valueOf(ui.P2_SafeValue) > 0 && !ownEnabled(ui.P2_SafeTimeMin))
        UpdateSafetyOptions(false);
}

void FieldRules::UpdateSafetyOptions(bool disable) {
    const ConfigModel& m = config_.model;
    // The rule works from the box text and the unit and state saved in the model; the widgets
    // below only show its result.
    const SafetyOptionsState s = knet7::UpdateSafetyOptions(
        ui.P2_SafeValue->text(), m.SafeTimeInHours, m.SafeStateOn, disable);
    if (s.SafeValueText)
        setTextIfChanged(ui.P2_SafeValue, *s.SafeValueText);
    // One flag locks the timer value, its label and the options frame together; the options inside
    // follow OptionsEnabled.
    ui.P2_SafeValue->setEnabled(!s.DisableSafeValue);
    ui.P2_SafeLabel->setEnabled(!s.DisableSafeValue);
    ui.P2Fr_SafeOptions->setEnabled(!s.DisableSafeValue);
    for (QWidget* w :
         {static_cast<QWidget*>(ui.P2_SafeTimeMin), static_cast<QWidget*>(ui.P2_SafeTimeHour),
          static_cast<QWidget*>(ui.P2Fr_SafeState), static_cast<QWidget*>(ui.P2_SafeStateOff),
          static_cast<QWidget*>(ui.P2_SafeStateOn)})
        w->setEnabled(s.OptionsEnabled);
    setOption(ui.P2_SafeTimeMin, s.MinSelected);
    setOption(ui.P2_SafeTimeHour, s.HourSelected);
    setOption(ui.P2_SafeStateOff, s.StateOffSelected);
    setOption(ui.P2_SafeStateOn, s.StateOnSelected);
}

// ---------------------------------------------------------------------------------
// External node (Low Energy): without a node address there is no register range

void FieldRules::P1_EtxtNodeAddr_Change() {
    const QString text = ui.P1_EtxtNodeAddr->text();
    if (text.isEmpty() || text == QLatin1String("0")) {
        setTextIfChanged(ui.P1_EtxtNodeAddr, QString());
        setTextIfChanged(ui.P1_StartAddr, QString());
        setTextIfChanged(ui.P1_Quantity, QString());
    } else if (NumericValue(text) > 0) {
        // Filled again where the missing node had emptied them; what the user has
        // typed there meanwhile stays.
        if (ui.P1_StartAddr->text().isEmpty())
            ui.P1_StartAddr->setText(QString::number(config_.model.StartAddr));
        if (ui.P1_Quantity->text().isEmpty())
            ui.P1_Quantity->setText(QString::number(config_.model.Quantity));
    }
}

void FieldRules::P1_StartAddr_Change() {
    // While the node address is empty, this box takes no text, so anything typed is removed at
    // once.
    if (ui.P1_EtxtNodeAddr->text().isEmpty())
        setTextIfChanged(ui.P1_StartAddr, QString());
}

void FieldRules::P1_Quantity_Change() {
    if (ui.P1_EtxtNodeAddr->text().isEmpty())
        setTextIfChanged(ui.P1_Quantity, QString());
}

// ---------------------------------------------------------------------------------
// Addressing and acknowledge

void FieldRules::ShowTargetAddress(bool enabled) {
    // When disabled, the box shows 1. When enabled, it shows the model's target address again,
    // which replaces anything typed into it before.
    ui.P2_TargetAddr->setEnabled(enabled);
    setTextIfChanged(ui.P2_TargetAddr,
                     enabled ? QString::number(config_.model.TargetAddress) : QStringLiteral("1"));
}

void FieldRules::P2_Ack_Click() {
    // Acknowledged transmission and broadcasting exclude each other.
    if (ui.P2_Ack->isChecked()) {
        ui.P2_Broadcasting->setChecked(false);
        ui.P2_Broadcasting->setEnabled(false);
        ui.P2_NakToDte->setEnabled(true);
        ui.P2_Repetition->setEnabled(true);
        ui.Label3->setEnabled(true);
    } else {
        // Without acknowledge, the NAK option and the repetitions are reset and locked.
        ui.P2_NakToDte->setChecked(false);
        ui.P2_NakToDte->setEnabled(false);
        setTextIfChanged(ui.P2_Repetition, QStringLiteral("0"));
        ui.P2_Repetition->setEnabled(false);
        ui.Label3->setEnabled(false);
        // Broadcasting is offered in the Radiomodem mode only.
        if (!ui.P2_AddrFromDte->isChecked() &&
            isMode(config_.model.OperatingMode, Mode::Radiomodem))
            ui.P2_Broadcasting->setEnabled(true);
    }
}

void FieldRules::P2_Broadcasting_Click() {
    // Outside the Radiomodem mode, the broadcasting box changes nothing else.
    if (!isMode(config_.model.OperatingMode, Mode::Radiomodem))
        return;
    // The acknowledge frame is open exactly while broadcasting is off.
    ui.P2Fr_ACK->setEnabled(!ui.P2_Broadcasting->isChecked());
    // Broadcasting also unticks and locks the acknowledge box, the repetitions and the DTE address
    // option.
    if (ui.P2_Broadcasting->isChecked()) {
        ui.P2_Ack->setChecked(false);
        ui.P2_Ack->setEnabled(false);
        setTextIfChanged(ui.P2_Repetition, QStringLiteral("0"));
        ui.P2_Repetition->setEnabled(false);
        ui.Label3->setEnabled(false);
        ui.P2_AddrFromDte->setChecked(false);
        ui.P2_AddrFromDte->setEnabled(false);
    } else {
        // Acknowledge reopens only while the DTE does not supply the address, just as P2_Ack_Click
        // offers broadcasting only then.
        if (!ui.P2_AddrFromDte->isChecked())
            ui.P2_Ack->setEnabled(true);
        ui.P2_AddrFromDte->setEnabled(true);
    }
}

void FieldRules::P2_AddrFromDte_Click() {
    if (!isMode(config_.model.OperatingMode, Mode::Radiomodem))
        return;
    if (ui.P2_AddrFromDte->isChecked()) {
        // The DTE supplies the destination address.
        ui.P2_RxAddrForTx->setChecked(false);
        ui.P2_RxAddrForTx->setEnabled(false);
        ShowTargetAddress(false);
        ui.P2LabelTargetAddr->setEnabled(false);
        // Unticking broadcasting runs its own handler too, which in Radiomodem mode opens the
        // acknowledge frame again.
        ui.P2_Broadcasting->setChecked(false);
    } else {
        ui.P2_RxAddrForTx->setEnabled(true);
        ShowTargetAddress(true);
        ui.P2LabelTargetAddr->setEnabled(true);
    }
}

void FieldRules::P2_RxAddrForTx_Click() {
    if (!isMode(config_.model.OperatingMode, Mode::Radiomodem))
        return;
    // The receive address and the DTE address exclude each other. Ticking this unticks and locks
    // the DTE option and sets the target box to 1.
    if (ui.P2_RxAddrForTx->isChecked()) {
        ui.P2_AddrFromDte->setChecked(false);
        ui.P2_AddrFromDte->setEnabled(false);
        ShowTargetAddress(false);
    } else {
        // The DTE option reopens only while broadcasting is off, because broadcasting keeps that
        // option locked.
        if (!ui.P2_Broadcasting->isChecked())
            ui.P2_AddrFromDte->setEnabled(true);
        ShowTargetAddress(true);
    }
}
