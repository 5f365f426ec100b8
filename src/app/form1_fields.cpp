// Numeric field validation and the cross-field rules.

#include "form1.h"

#include "ui_form1.h"

#include "model/textnumbers.h"
#include "modes/fields.h"
#include "modes/rules.h"

#include <QTimer>

using namespace knet7;

namespace {

qint64 valueOf(const QLineEdit* box) {
    return NumericValue(box->text());
}

void setTextIfChanged(QLineEdit* box, const QString& text) {
    if (box->text() != text)
        box->setText(text);
}

} // namespace

// ---------------------------------------------------------------------------------
// Wiring of the rules that hang on option clicks and text changes

void Form1::wireFieldRules() {
    auto onSelected = [this](QRadioButton* option, void (Form1::*click)()) {
        connect(option, &QRadioButton::toggled, this, [this, click](bool on) {
            if (on)
                (this->*click)();
        });
    };
    onSelected(ui->P1_OptSec1, &Form1::P1_OptSec1_Click);
    onSelected(ui->P1_OptSec2, &Form1::LowEnergyUnit_Click);
    onSelected(ui->P1_OptMin2, &Form1::LowEnergyUnit_Click);
    onSelected(ui->P1_OptHour2, &Form1::LowEnergyUnit_Click);
    onSelected(ui->P1mir_AnalogOff, &Form1::P1mir_AnalogOff_Click);
    onSelected(ui->P1mir_AnalogOn, &Form1::P1mir_AnalogOn_Click);

    connect(ui->P2_PwSavOff, &QLineEdit::textChanged, this, &Form1::P2_PwSavOff_Change);
    connect(ui->P2_SafeValue, &QLineEdit::textChanged, this, &Form1::P2_SafeValue_Change);
    connect(ui->P1_EtxtNodeAddr, &QLineEdit::textChanged, this, &Form1::P1_EtxtNodeAddr_Change);
    connect(ui->P1_StartAddr, &QLineEdit::textChanged, this, &Form1::P1_StartAddr_Change);
    connect(ui->P1_Quantity, &QLineEdit::textChanged, this, &Form1::P1_Quantity_Change);

    connect(ui->P2_Ack, &QCheckBox::toggled, this, &Form1::P2_Ack_Click);
    connect(ui->P2_Broadcasting, &QCheckBox::toggled, this, &Form1::P2_Broadcasting_Click);
    connect(ui->P2_AddrFromDte, &QCheckBox::toggled, this, &Form1::P2_AddrFromDte_Click);
    connect(ui->P2_RxAddrForTx, &QCheckBox::toggled, this, &Form1::P2_RxAddrForTx_Click);
}

// ---------------------------------------------------------------------------------
// Focus and keys of fields 1..21

void Form1::fieldGotFocus(int field) {
    const FieldSpec* spec = FieldByIndex(field);
    QLineEdit* box = fieldBox(field);
    if (!spec || !box)
        return;
    // Select the whole text unless the user has selected part of it; a mouse click
    // places the cursor after the focus arrives, so look once that is done.
    if (!box->hasSelectedText())
        box->selectAll();
    QTimer::singleShot(0, box, [box] {
        if (box->hasFocus() && !box->hasSelectedText())
            box->selectAll();
    });
    FieldIndex = field;
    if (spec->Label == ErrorLabel::ErrMsg1)
        errorLine().setMessage1(FieldErrors[std::size_t(field)]);
    else
        errorLine().setMessage2(FieldErrors[std::size_t(field)]);
}

void Form1::fieldLostFocus(int field) {
    const FieldSpec* spec = FieldByIndex(field);
    QLineEdit* box = fieldBox(field);
    if (!spec || !box || spec->Kind == FieldKind::Frequency)
        return;
    // A refresh that closes the focused field moves the focus on; the text it leaves
    // there is the configuration's, not the user's.
    if (refreshDepth_ > 0)
        return;
    FieldIndex = field;

    FieldContext context;
    context.LowEnergyMaster = config.model.OperatingMode == 1 && ui->P1_Master2->isChecked();
    context.NumUnitText = ui->P1_NumUnit->text();
    context.MirrorSecondsSelected = ui->P1_OptSec1->isChecked();
    const FieldCheck check = ValidateField(field, box->text(), context);

    if (check.Error.isEmpty()) {
        FieldErrors[std::size_t(field)].clear();
    } else {
        FieldErrors[std::size_t(field)] = check.Error;
        beep();
        RefocusField(field);
    }
    setTextIfChanged(box, check.Text);
    ApplyFieldRule(field);
}

void Form1::fieldKeyUp(int field) {
    if (QLineEdit* box = fieldBox(field)) {
        const QString checked = CheckForSpaceChar(box->text());
        setTextIfChanged(box, checked);
    }
}

void Form1::RefocusField(int field) {
    if (field < kFirstField || field > kLastField)
        return;
    QLineEdit* box = fieldBox(field);
    if (!box || !box->isEnabled() || (field == 19 && box->isHidden()))
        return; // the corrected text stays, the focus goes where the user sent it
    // The focus moves once the current focus change is over. The first field that asks
    // wins, and a field that loses the focus to a queued return does not queue one of
    // its own, so two wrong fields cannot send the focus back and forth.
    if (refocusPending_ != 0 || refocusing_)
        return;
    refocusPending_ = field;
    QTimer::singleShot(0, this, [this] {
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

void Form1::ApplyFieldRule(int field) {
    const FieldSpec* spec = FieldByIndex(field);
    if (!spec)
        return;
    ConfigModel& m = config.model;
    PowerSaveInputs power;
    power.OperatingMode = m.OperatingMode;
    power.IsMaster = m.IsMaster;
    power.OffTime = valueOf(ui->P2_PwSavOff);
    power.OnTime = valueOf(ui->P2_PwSava);
    power.BootTime = valueOf(ui->P1ms_BootTime);

    switch (spec->Rule) {
    case FieldRule::None:
    case FieldRule::Frequency:
        break;
    case FieldRule::MirrorCycle:
        EnforceMirrorCycle();
        break;
    case FieldRule::LowEnergyCycle:
        // The own address counts only while the Low Energy frame is in use.
        if (field != 10 || ownEnabled(ui->P1Fr_LowEnergy))
            EnforceLowEnergyCycle();
        break;
    case FieldRule::PowerSaveOffTime:
        ApplyPowerSaveOffRule();
        if (auto text = PwSavaAfterOffTimeCheck(power))
            ui->P2_PwSava->setText(*text);
        break;
    case FieldRule::PowerSaveOnTime:
        if (auto text = PwSavaAfterOwnCheck(power))
            ui->P2_PwSava->setText(*text);
        break;
    case FieldRule::PowerSaveBootTime:
        if (auto text = PwSavaAfterBootTimeCheck(power))
            ui->P2_PwSava->setText(*text);
        break;
    case FieldRule::SafetyTimer:
        m.SafeTimeInHours = ui->P2_SafeTimeHour->isChecked();
        m.SafeStateOn = ui->P2_SafeStateOn->isChecked();
        UpdateSafetyOptions(false);
        break;
    case FieldRule::StoreTimeDtx:
        m.TimeDtx = quint8(std::clamp<qint64>(valueOf(ui->P2_TimeDTX), 0, 255));
        break;
    }
}

// ---------------------------------------------------------------------------------
// Update cycles

void Form1::EnforceMirrorCycle() {
    if (refreshDepth_ > 0)
        return; // the refresh applies it once the whole form is shown
    MirrorCycleInputs in;
    in.SecondsSelected = ui->P1_OptSec1->isChecked();
    in.SlaveSelected = ui->P1_Slave1->isChecked();
    for (int k = 0; k < 3; ++k)
        in.CheckedChannels += chBox(k)->isChecked() ? 1 : 0;
    in.AnalogOn = ui->P1mir_AnalogOn->isChecked();
    in.BootTime = valueOf(ui->P1mir_BootTime);
    in.Cycle = valueOf(ui->P1_CyUpdate1);
    if (auto text = knet7::EnforceMirrorCycle(in))
        setTextIfChanged(ui->P1_CyUpdate1, *text);
}

void Form1::EnforceLowEnergyCycle() {
    if (refreshDepth_ > 0)
        return;
    CycleUnit unit = CycleUnit::Seconds;
    if (ui->P1_OptMin2->isChecked())
        unit = CycleUnit::Minutes;
    else if (ui->P1_OptHour2->isChecked())
        unit = CycleUnit::Hours;
    const auto change = knet7::EnforceLowEnergyCycle(
        valueOf(ui->P1_ModTimeout), valueOf(ui->P2_ItsAddr), valueOf(ui->P1_CyUpdate2), unit);
    if (!change)
        return;
    // The text first: the unit's own click then finds the cycle long enough.
    setTextIfChanged(ui->P1_CyUpdate2, change->Cycle);
    setOption(change->Unit == CycleUnit::Seconds ? ui->P1_OptSec2 : ui->P1_OptMin2, true);
}

void Form1::P1_OptSec1_Click() {
    EnforceMirrorCycle();
}

void Form1::LowEnergyUnit_Click() {
    EnforceLowEnergyCycle();
}

// ---------------------------------------------------------------------------------
// Mirror analog output: the sensor's start-up time matters only while the 18 V are on

void Form1::P1mir_AnalogOff_Click() {
    ui->P1mir_BootTime->clear();
    ui->P1mir_BootTime->setEnabled(false);
    ui->Label4->setEnabled(false);
}

void Form1::P1mir_AnalogOn_Click() {
    if (!config.model.IsMaster)
        return;
    ui->P1mir_BootTime->setEnabled(true);
    ui->Label4->setEnabled(true);
    setTextIfChanged(ui->P1mir_BootTime, QString::number(config.model.BootTime));
    EnforceMirrorCycle();
}

// ---------------------------------------------------------------------------------
// Power save and LBT

void Form1::P2_PwSavOff_Change() {
    ApplyPowerSaveOffRule();
}

void Form1::ApplyPowerSaveOffRule() {
    const PowerSaveOffEffect effect =
        PowerSaveOffConsequences(valueOf(ui->P2_PwSavOff), config.model.OperatingMode);
    if (effect.PwSavaText)
        setTextIfChanged(ui->P2_PwSava, *effect.PwSavaText);
    for (QWidget* w : {static_cast<QWidget*>(ui->P2_PwSava), static_cast<QWidget*>(ui->Label2),
                       static_cast<QWidget*>(ui->Label17)})
        w->setEnabled(effect.PwSavaEnabled);
    switch (effect.Lbt) {
    case LbtChange::Unchanged:
        break;
    case LbtChange::Enable:
        ui->P2_LBT->setEnabled(true);
        break;
    case LbtChange::UncheckAndDisable:
        ui->P2_LBT->setChecked(false);
        ui->P2_LBT->setEnabled(false);
        break;
    }
}

// ---------------------------------------------------------------------------------
// Safety timer

void Form1::P2_SafeValue_Change() {
    // A timer that starts opens its options as the configuration has them; options
    // already open keep what the user chose there.
    if (valueOf(ui->P2_SafeValue) > 0 && !ownEnabled(ui->P2_SafeTimeMin))
        UpdateSafetyOptions(false);
}

void Form1::UpdateSafetyOptions(bool disable) {
    const SafetyOptionsState s = knet7::UpdateSafetyOptions(
        ui->P2_SafeValue->text(), config.model.SafeTimeInHours, config.model.SafeStateOn, disable);
    if (s.SafeValueText)
        setTextIfChanged(ui->P2_SafeValue, *s.SafeValueText);
    ui->P2_SafeValue->setEnabled(!s.DisableSafeValue);
    ui->P2_SafeLabel->setEnabled(!s.DisableSafeValue);
    ui->P2Fr_SafeOptions->setEnabled(!s.DisableSafeValue);
    for (QWidget* w :
         {static_cast<QWidget*>(ui->P2_SafeTimeMin), static_cast<QWidget*>(ui->P2_SafeTimeHour),
          static_cast<QWidget*>(ui->P2Fr_SafeState), static_cast<QWidget*>(ui->P2_SafeStateOff),
          static_cast<QWidget*>(ui->P2_SafeStateOn)})
        w->setEnabled(s.OptionsEnabled);
    setOption(ui->P2_SafeTimeMin, s.MinSelected);
    setOption(ui->P2_SafeTimeHour, s.HourSelected);
    setOption(ui->P2_SafeStateOff, s.StateOffSelected);
    setOption(ui->P2_SafeStateOn, s.StateOnSelected);
}

// ---------------------------------------------------------------------------------
// External node (Low Energy): without a node address there is no register range

void Form1::P1_EtxtNodeAddr_Change() {
    const QString text = ui->P1_EtxtNodeAddr->text();
    if (text.isEmpty() || text == QLatin1String("0")) {
        setTextIfChanged(ui->P1_EtxtNodeAddr, QString());
        setTextIfChanged(ui->P1_StartAddr, QString());
        setTextIfChanged(ui->P1_Quantity, QString());
    } else if (NumericValue(text) > 0) {
        // Filled again where the missing node had emptied them; what the user has
        // typed there meanwhile stays.
        if (ui->P1_StartAddr->text().isEmpty())
            ui->P1_StartAddr->setText(QString::number(config.model.StartAddr));
        if (ui->P1_Quantity->text().isEmpty())
            ui->P1_Quantity->setText(QString::number(config.model.Quantity));
    }
}

void Form1::P1_StartAddr_Change() {
    if (ui->P1_EtxtNodeAddr->text().isEmpty())
        setTextIfChanged(ui->P1_StartAddr, QString());
}

void Form1::P1_Quantity_Change() {
    if (ui->P1_EtxtNodeAddr->text().isEmpty())
        setTextIfChanged(ui->P1_Quantity, QString());
}

// ---------------------------------------------------------------------------------
// Addressing and acknowledge

void Form1::ShowTargetAddress(bool enabled) {
    ui->P2_TargetAddr->setEnabled(enabled);
    setTextIfChanged(ui->P2_TargetAddr,
                     enabled ? QString::number(config.model.TargetAddress) : QStringLiteral("1"));
}

void Form1::P2_Ack_Click() {
    // Acknowledged transmission and broadcasting exclude each other.
    if (ui->P2_Ack->isChecked()) {
        ui->P2_Broadcasting->setChecked(false);
        ui->P2_Broadcasting->setEnabled(false);
        ui->P2_NakToDte->setEnabled(true);
        ui->P2_Repetition->setEnabled(true);
        ui->Label3->setEnabled(true);
    } else {
        ui->P2_NakToDte->setChecked(false);
        ui->P2_NakToDte->setEnabled(false);
        setTextIfChanged(ui->P2_Repetition, QStringLiteral("0"));
        ui->P2_Repetition->setEnabled(false);
        ui->Label3->setEnabled(false);
        // Broadcasting is offered in the Radiomodem mode only.
        if (!ui->P2_AddrFromDte->isChecked() && config.model.OperatingMode == 3)
            ui->P2_Broadcasting->setEnabled(true);
    }
}

void Form1::P2_Broadcasting_Click() {
    if (config.model.OperatingMode != 3)
        return;
    // The acknowledge frame is open exactly while broadcasting is off.
    ui->P2Fr_ACK->setEnabled(!ui->P2_Broadcasting->isChecked());
    if (ui->P2_Broadcasting->isChecked()) {
        ui->P2_Ack->setChecked(false);
        ui->P2_Ack->setEnabled(false);
        setTextIfChanged(ui->P2_Repetition, QStringLiteral("0"));
        ui->P2_Repetition->setEnabled(false);
        ui->Label3->setEnabled(false);
        ui->P2_AddrFromDte->setChecked(false);
        ui->P2_AddrFromDte->setEnabled(false);
    } else {
        if (!ui->P2_AddrFromDte->isChecked())
            ui->P2_Ack->setEnabled(true);
        // The last received address and the DTE's address still exclude each other.
        ui->P2_AddrFromDte->setEnabled(!ui->P2_RxAddrForTx->isChecked());
    }
}

void Form1::P2_AddrFromDte_Click() {
    if (config.model.OperatingMode != 3)
        return;
    if (ui->P2_AddrFromDte->isChecked()) {
        // The DTE supplies the destination address.
        ui->P2_RxAddrForTx->setChecked(false);
        ui->P2_RxAddrForTx->setEnabled(false);
        ShowTargetAddress(false);
        ui->P2LabelTargetAddr->setEnabled(false);
        ui->P2_Broadcasting->setChecked(false);
    } else {
        ui->P2_RxAddrForTx->setEnabled(true);
        ShowTargetAddress(true);
        ui->P2LabelTargetAddr->setEnabled(true);
    }
}

void Form1::P2_RxAddrForTx_Click() {
    if (config.model.OperatingMode != 3)
        return;
    if (ui->P2_RxAddrForTx->isChecked()) {
        ui->P2_AddrFromDte->setChecked(false);
        ui->P2_AddrFromDte->setEnabled(false);
        ShowTargetAddress(false);
    } else {
        if (!ui->P2_Broadcasting->isChecked())
            ui->P2_AddrFromDte->setEnabled(true);
        ShowTargetAddress(true);
    }
}
