// The form refresh (configuration to controls) and the field gathering (controls to
// configuration).

#include "form1.h"

#include "channelcontrols.h"
#include "fieldrules.h"
#include "linkcontrols.h"
#include "ui_form1.h"

#include "model/defaults.h"
#include "model/textnumbers.h"
#include "modes/fields.h"
#include "modes/modetables.h"
#include "radio/frequency.h"
#include "ui/controls.h"

#include <algorithm>

using namespace knet7;

namespace {

void setEnable(Form1& form, ControlNames names, Enable e) {
    if (e == Enable::Unchanged)
        return;
    for (const char* name : names)
        control<QWidget>(form, name)->setEnabled(e == Enable::On);
}

void setEnable(QWidget* w, Enable e) {
    if (e != Enable::Unchanged)
        w->setEnabled(e == Enable::On);
}

QString number(qint64 value) {
    return QString::number(value);
}

// The first selected option of a group gives its position; none selected gives none.
std::optional<quint8> firstSelected(std::initializer_list<const QRadioButton*> group) {
    quint8 i = 0;
    for (const QRadioButton* option : group) {
        if (option->isChecked())
            return i;
        ++i;
    }
    return std::nullopt;
}

} // namespace

// ---------------------------------------------------------------------------------
// RefreshForm

// Runs a check box's rule for the value it is given: the toggle runs it when the value
// changes; a box that keeps its tick runs it here, so the rule holds whatever the form
// showed before. An unticked box that stays unticked adds no restriction.
void Form1::SetCheck(QCheckBox* box, bool checked, void (FieldRules::*click)()) {
    if (box->isChecked() != checked)
        box->setChecked(checked);
    else if (checked && click)
        (fields_->*click)();
}

// The refresh that follows a role change shows the configuration values; the edits of
// the form that no gathering has taken yet are gathered first so that they stay. The
// master-only fields a Slave shows empty keep the values they had before the Slave.
void Form1::keepEditsAcrossRoleChange() {
    const ConfigModel before = config.model;
    GatherFields();
    if (before.IsMaster)
        return;
    ConfigModel& m = config.model;
    if (isMode(m.OperatingMode, Mode::Mirror)) {
        m.BootTime = before.BootTime;
        m.CycleTime = before.CycleTime;
        m.CycleTimeUnit = before.CycleTimeUnit;
    } else if (isMode(m.OperatingMode, Mode::LowEnergy)) {
        m.NumUnits = before.NumUnits;
        m.EtxtNodeAddr = before.EtxtNodeAddr;
        m.StartAddr = before.StartAddr;
        m.Quantity = before.Quantity;
        m.BootTime = before.BootTime;
        m.ModTimeout = before.ModTimeout;
        m.CycleTime = before.CycleTime;
        m.CycleTimeUnit = before.CycleTimeUnit;
    }
}

void Form1::RefreshForm() {
    ++refreshDepth_;
    ConfigModel& m = config.model;

    // 1. Commands.
    ui->NextPage->setEnabled(true);
    ui->LoadDef->setEnabled(true);
    ui->LoadDef2->setEnabled(true);
    linkControls_->offerWrite();

    // 2. Second page by mode and role.
    ApplySecondPageRules();

    // 3. First page.
    const int mode = m.OperatingMode;
    if (const ModeFrame* frame = ModeFrameFor(mode)) {
        setLinkTestAvailable(isMode(mode, Mode::Radiomodem));
        ActivateModeFrame(mode, m.IsMaster);
        HighlightModeButton(mode);
        auto text = [this](const char* name) { return control<QLineEdit>(*this, name); };
        auto option = [this](const char* name) { return control<QRadioButton>(*this, name); };
        if (!m.IsMaster) {
            setOption(option(frame->SlaveOption), true);
            for (const char* name : frame->SlaveEmptiedTexts)
                text(name)->clear();
            for (const char* name : frame->UnitOptions)
                setOption(option(name), false);
        } else {
            setOption(option(frame->MasterOption), true);
            if (isMode(mode, Mode::Mirror)) {
                ui->P1_CyUpdate1->setText(number(m.CycleTime));
                ui->P1mir_BootTime->setText(number(m.BootTime));
            } else if (isMode(mode, Mode::LowEnergy)) {
                ui->P1_NumUnit->setText(number(m.NumUnits));
                ui->P1_EtxtNodeAddr->setText(number(m.EtxtNodeAddr));
                ui->P1_StartAddr->setText(number(m.StartAddr));
                ui->P1_Quantity->setText(number(m.Quantity));
                ui->P1_BootTime->setText(number(m.BootTime));
                ui->P1_ModTimeout->setText(number(m.ModTimeout));
                ui->P1_CyUpdate2->setText(number(m.CycleTime));
            }
            if (m.CycleTimeUnit < frame->UnitOptions.size())
                setOption(option(frame->UnitOptions[m.CycleTimeUnit]), true);
        }
        // The fields every role of the Modbus standard frame shows.
        if (isMode(mode, Mode::ModbusStandard)) {
            ui->P1_IntNodeAddr->setText(number(m.IntNodeAddr));
            ui->P1ms_BootTime->setText(number(m.BootTime));
        }
        if (m.IsMaster && isMode(mode, Mode::Mirror)) {
            // The sensor's start-up time only matters while the 18 V output is on.
            ui->P1mir_BootTime->setEnabled(m.AnalogOn);
            ui->Label4->setEnabled(m.AnalogOn);
            if (m.AnalogOn)
                ui->P1mir_BootTime->setText(number(m.BootTime));
            else
                ui->P1mir_BootTime->clear();
        }
        if (m.IsMaster && isMode(mode, Mode::LowEnergy) && m.EtxtNodeAddr == 0) {
            ui->P1_EtxtNodeAddr->clear();
            ui->P1_StartAddr->clear();
            ui->P1_Quantity->clear();
        }
        if (m.IsMaster && isMode(mode, Mode::ModbusStandard) &&
            NumericValue(ui->P2_PwSavOff->text()) > 0)
            ui->P2_PwSava->setText(QStringLiteral("255"));
        setOption(option(m.AnalogOn ? frame->AnalogOn : frame->AnalogOff), true);
    }

    // 4. Channel spacing menu.
    if (m.SpacingCode <= 2) {
        setMenuCheck(ui->khz12_5, m.SpacingCode == 0);
        setMenuCheck(ui->khz25, m.SpacingCode == 1);
        setMenuCheck(ui->khz50, m.SpacingCode == 2);
    }

    // 5. Band.
    SelectBand(m.BandCode);

    // 6. Safety timer.
    ui->P2_SafeValue->setText(number(m.SafeValue));
    UpdateSafetyOptions(false);

    // 7. The unit's own route and address, and the addressing boxes.
    config.ownRoute[0] = m.SystemCode;
    for (int i = 0; i < 8; ++i)
        config.ownRoute[std::size_t(1 + i)] = m.Digipeaters[std::size_t(i)];
    config.ownRoute[9] = m.TargetAddress;
    ui->P2_ItsAddr->setText(number(m.OwnAddress));
    ui->P2_TargetAddr->setText(number(m.TargetAddress));
    // Broadcasting first: unticked it reopens the address from the DTE, which the last
    // received address then closes again where the configuration uses it.
    SetCheck(ui->P2_Broadcasting, m.Broadcasting, &FieldRules::P2_Broadcasting_Click);
    SetCheck(ui->P2_RxAddrForTx, m.RxAddrForTx, &FieldRules::P2_RxAddrForTx_Click);
    SetCheck(ui->P2_AddrFromDte, m.AddrFromDte, &FieldRules::P2_AddrFromDte_Click);
    SetCheck(ui->P2_AddrToDte, m.AddrToDte, nullptr);

    // 8. Baud rate and parity.
    if (const auto rate = BaudRateText(m.BaudIndex))
        ui->P2_BaudRate->setText(*rate);
    QRadioButton* parities[] = {ui->P2OptParityN, ui->P2OptParityE, ui->P2OptParityO};
    if (m.Parity <= 2)
        setOption(parities[m.Parity], true);

    // 9. Serial interface and the DTE timeout.
    ApplySerialInterface();
    if (ownEnabled(ui->P2_TimeDTX))
        ui->P2_TimeDTX->setText(number(m.TimeDtx));
    else
        ui->P2_TimeDTX->clear();

    // 10. Acknowledge. The Low Energy mode asks for the repetitions towards the Slaves.
    const bool lowEnergy = isMode(mode, Mode::LowEnergy);
    ui->P2_Repetition2->setVisible(lowEnergy);
    ui->Label10->setVisible(lowEnergy);
    ui->P2_Repetition->setVisible(!lowEnergy);
    if (lowEnergy)
        ui->P2_Repetition2->setText(number(m.Repetitions));
    SetCheck(ui->P2_Ack, m.AckEnabled, &FieldRules::P2_Ack_Click);
    const bool ack = ui->P2_Ack->isChecked();
    ui->P2_Repetition->setEnabled(ack);
    ui->P2_NakToDte->setEnabled(ack);
    ui->Label3->setEnabled(ack);
    if (ack) {
        ui->P2_Repetition->setText(number(m.Repetitions));
        ui->P2_NakToDte->setChecked(m.NakToDte);
    } else {
        ui->P2_Repetition->setText(QStringLiteral("0"));
        ui->P2_NakToDte->setChecked(false);
    }
    ui->P2_Diagnostic->setChecked(m.Diagnostic);

    // 11. Counter and LEDs.
    if (ownEnabled(ui->P2_Counter))
        ui->P2_Counter->setText(number(m.Counter));
    else
        ui->P2_Counter->clear();
    setOption(m.LedOn ? ui->P2OptLedOn : ui->P2OptLedOff, true);

    // 12. RF power.
    UpdatePowerOptions();

    // 13. Power save.
    ShowPowerSave();

    // 14. Encryption.
    ui->P2_AES_En->setChecked(m.AesEnabled);

    // 15. Channels and their frequencies.
    channels_->ShowChannels();

    // 16. Listen before talk; it excludes the power save.
    if (ui->P2_LBT->isChecked() != m.LbtEnabled)
        ui->P2_LBT->setChecked(m.LbtEnabled);
    else if (m.LbtEnabled)
        channels_->P2_LBT_Click();

    // 17. Channels 2 and 3 exist up to 25 kHz.
    if (m.SpacingCode == 1 || m.SpacingCode == 2) {
        const bool shown = m.SpacingCode == 1;
        for (int k = 1; k <= 2; ++k) {
            chBox(k)->setVisible(shown);
            rxBox(k)->setVisible(shown);
            txBox(k)->setVisible(shown);
        }
    }
    ShowModelLayout();

    --refreshDepth_;
    // The update-cycle minimums, on the form as now shown.
    if (isMode(mode, Mode::Mirror))
        EnforceMirrorCycle();
    else if (isMode(mode, Mode::LowEnergy) && m.IsMaster)
        EnforceLowEnergyCycle();
}

void Form1::ShowPowerSave() {
    const ConfigModel& m = config.model;
    QWidget* offControls[] = {ui->P2Fr_PowerSave, ui->P2_PwSavOff, ui->Label1, ui->Label11};
    QWidget* onControls[] = {ui->P2_PwSava, ui->Label2, ui->Label17};
    if (isMode(m.OperatingMode, Mode::Mirror) || isMode(m.OperatingMode, Mode::LowEnergy)) {
        ui->P2_PwSavOff->setText(QStringLiteral("0"));
        ui->P2_PwSava->setText(QStringLiteral("0"));
        for (QWidget* w : offControls)
            w->setEnabled(false);
        for (QWidget* w : onControls)
            w->setEnabled(false);
        return;
    }
    for (QWidget* w : offControls)
        w->setEnabled(true);
    ui->P2_PwSavOff->setText(number(m.PowerSaveOff));
    const bool on = m.PowerSaveOff > 0;
    ui->P2_PwSava->setText(on ? number(m.PowerSaveOn) : QStringLiteral("0"));
    for (QWidget* w : onControls)
        w->setEnabled(on);
    fields_->ApplyPowerSaveOffRule();
}

// ---------------------------------------------------------------------------------
// Second page and serial interface

void Form1::ApplySecondPageRules() {
    ConfigModel& m = config.model;
    const SecondPageRules r =
        SecondPageRulesFor(m.OperatingMode, m.IsMaster, ui->P2_Broadcasting->isChecked(),
                           NumericValue(ui->P2_PwSavOff->text()));

    setEnable(*this, kTargetAddressControls, Enable::On);
    ui->P2_TargetAddr->setReadOnly(r.TargetReadOnly);
    if (r.TargetLabel)
        ui->P2LabelTargetAddr->setText(QCoreApplication::translate("Form1", r.TargetLabel));
    setEnable(ui->P2_RouTabRead, r.RouTabRead);
    setEnable(ui->P2_RxAddrForTx, r.RxAddrForTx);
    setEnable(ui->P2_AddrFromDte, r.AddrFromDte);
    setEnable(ui->P2_Broadcasting, r.Broadcasting);
    setEnable(ui->P2_AddrToDte, r.AddrToDte);
    if (r.ForceRxAddrForTx)
        m.RxAddrForTx = *r.ForceRxAddrForTx;
    setEnable(*this, kSerialPortControls, r.SerialPort);
    setEnable(*this, kInterfaceOptionControls, r.InterfaceOptions);
    setEnable(*this, kDiagnosticControls, r.Diagnostics);
    setEnable(*this, kAcknowledgeControls, r.Acknowledge);
    setEnable(*this, kCounterControls, r.Counter);
    setEnable(*this, kLedControls, r.Led);
    setEnable(ui->P2_LBT, r.Lbt);
    setEnable(*this, kAesControls, r.Aes);
}

void Form1::ApplySerialInterface() {
    ConfigModel& m = config.model;
    const SerialInterfaceState s = knet7::ApplySerialInterface(m.Rs485, m.FlowControl);
    m.Rs485 = s.Rs485;
    m.FlowControl = s.FlowControl;
    // The options set here run no click of their own.
    const bool outer = serialInterfaceGuard_;
    serialInterfaceGuard_ = true;
    setOption(s.Rs485Selected ? ui->P2OptRS485 : ui->P2OptRS232, true);
    ui->P2_FlowCtrl->setChecked(s.FlowCtrlChecked);
    ui->P2_FlowCtrl->setEnabled(s.FlowCtrlEnabled);
    ui->P2_TimeDTX->setEnabled(s.TimeDtxEnabled);
    ui->Label18->setEnabled(s.TimeDtxEnabled);
    if (s.TimeDtxEnabled)
        ui->P2_TimeDTX->setText(number(m.TimeDtx));
    else
        ui->P2_TimeDTX->clear(); // the DTE timeout does not apply with flow control
    serialInterfaceGuard_ = outer;
}

void Form1::ShowModelLayout() {
    // The Sorvik model offers RS-485 and RS-232; the Lumet model has RS-485 only, so
    // the interface options and the flow control are not shown for it.
    const bool sorvik = ui->nolumet->isChecked();
    ui->Frame3->setVisible(sorvik);
    ui->P2_FlowCtrl->setVisible(sorvik);
}

void Form1::ApplyModelLayout() {
    ShowModelLayout();
    if (!ui->nolumet->isChecked()) {
        config.model.FlowControl = false;
        config.model.Rs485 = true;
        ApplySerialInterface();
    }
}

void Form1::P2OptRS232_Click() {
    if (serialInterfaceGuard_)
        return;
    config.model.Rs485 = false;
    ApplySerialInterface();
}

void Form1::P2OptRS485_Click() {
    if (serialInterfaceGuard_)
        return;
    config.model.FlowControl = false;
    config.model.Rs485 = true;
    ApplySerialInterface();
}

void Form1::P2_FlowCtrl_Click() {
    if (serialInterfaceGuard_)
        return;
    config.model.FlowControl = ui->P2_FlowCtrl->isChecked();
    ApplySerialInterface();
}

// ---------------------------------------------------------------------------------
// GatherFields

// The numeric value of a field's text, within what its configuration value holds (a
// byte; a 16-bit word for the register range). The entry limits belong to the check of
// a field the user leaves: a unit or a file may hold more (20 units, 120 registers), and
// gathering keeps it. A text that is not the plain number it gives is replaced by it, so
// the form shows what is stored.
qint64 Form1::GatheredValue(int field) {
    QLineEdit* box = fieldBox(field);
    const QString text = box->text();
    const qint64 limit =
        field == FieldNo::P1_StartAddr || field == FieldNo::P1_Quantity ? 65535 : 255;
    const qint64 kept = std::clamp<qint64>(NumericValue(text), 0, limit);
    if (!text.isEmpty() && text != number(kept))
        box->setText(number(kept));
    return kept;
}

void Form1::GatherFields() {
    fields_->CheckFocusedField();
    ConfigModel& m = config.model;
    auto byte = [this](int field) { return quint8(GatheredValue(field)); };
    auto onOff = [](const QRadioButton* off, const QRadioButton* on, bool& flag) {
        if (off->isChecked())
            flag = false;
        else if (on->isChecked())
            flag = true;
    };
    auto role = [&m](const QRadioButton* slave, const QRadioButton* master) {
        if (slave->isChecked())
            m.IsMaster = false;
        else if (master->isChecked())
            m.IsMaster = true;
    };

    // 1. The mode part: the first enabled frame.
    if (ownEnabled(ui->P1Fr_Mirror)) {
        m.OperatingMode = code(Mode::Mirror);
        if (ui->P1_Slave1->isChecked()) {
            m.IsMaster = false;
            m.AnalogOn = false;
        } else if (ui->P1_Master1->isChecked()) {
            m.IsMaster = true;
        }
        onOff(ui->P1mir_AnalogOff, ui->P1mir_AnalogOn, m.AnalogOn);
        m.BootTime = byte(FieldNo::P1mir_BootTime);
        m.CycleTime = byte(FieldNo::P1_CyUpdate1);
        if (auto unit = firstSelected({ui->P1_OptSec1, ui->P1_OptMin1, ui->P1_OptHour1}))
            m.CycleTimeUnit = *unit;
    } else if (ownEnabled(ui->P1Fr_LowEnergy)) {
        m.OperatingMode = code(Mode::LowEnergy);
        role(ui->P1_Slave2, ui->P1_Master2);
        onOff(ui->P1_AnalogOff, ui->P1_AnalogOn, m.AnalogOn);
        m.NumUnits = byte(FieldNo::P1_NumUnit);
        m.EtxtNodeAddr = byte(FieldNo::P1_EtxtNodeAddr);
        m.StartAddr = qint32(GatheredValue(FieldNo::P1_StartAddr));
        m.Quantity = qint32(GatheredValue(FieldNo::P1_Quantity));
        m.BootTime = byte(FieldNo::P1_BootTime);
        m.ModTimeout = byte(FieldNo::P1_ModTimeout);
        m.CycleTime = byte(FieldNo::P1_CyUpdate2);
        if (auto unit = firstSelected({ui->P1_OptSec2, ui->P1_OptMin2, ui->P1_OptHour2}))
            m.CycleTimeUnit = *unit;
    } else if (ownEnabled(ui->P1Fr_ModbusStand)) {
        m.OperatingMode = code(Mode::ModbusStandard);
        role(ui->P1_Slave3, ui->P1_Master3);
        m.IntNodeAddr = byte(FieldNo::P1_IntNodeAddr);
        onOff(ui->P1ms_AnalogOff, ui->P1ms_AnalogOn, m.AnalogOn);
        m.BootTime = byte(FieldNo::P1ms_BootTime);
    } else if (ownEnabled(ui->P1Fr_Radiomodem)) {
        m.OperatingMode = code(Mode::Radiomodem);
        role(ui->P1_Slave4, ui->P1_Master4);
        onOff(ui->P1rm_AnalogOff, ui->P1rm_AnalogOn, m.AnalogOn);
    }

    // 2. Spacing: the first checked item.
    if (ui->khz12_5->isChecked())
        m.SpacingCode = 0;
    else if (ui->khz25->isChecked())
        m.SpacingCode = 1;
    else if (ui->khz50->isChecked())
        m.SpacingCode = 2;

    // 3..5. Safety timer.
    m.SafeValue = byte(FieldNo::P2_SafeValue);
    onOff(ui->P2_SafeTimeMin, ui->P2_SafeTimeHour, m.SafeTimeInHours);
    onOff(ui->P2_SafeStateOff, ui->P2_SafeStateOn, m.SafeStateOn);

    // 6..8. Own address and route.
    m.OwnAddress = byte(FieldNo::P2_ItsAddr);
    m.SystemCode = config.ownRoute[0];
    for (int i = 0; i < 8; ++i)
        m.Digipeaters[std::size_t(i)] = config.ownRoute[std::size_t(1 + i)];
    config.ownRoute[9] = byte(FieldNo::P2_TargetAddr);
    m.TargetAddress = config.ownRoute[9];

    // 9. Addressing.
    m.RxAddrForTx = ui->P2_RxAddrForTx->isChecked();
    m.AddrFromDte = ui->P2_AddrFromDte->isChecked();
    m.Broadcasting = ui->P2_Broadcasting->isChecked();
    m.AddrToDte = ui->P2_AddrToDte->isChecked();

    // 10. Baud rate: one of the seven texts exactly, otherwise unchanged.
    if (const auto index = BaudIndexFromText(ui->P2_BaudRate->text()))
        m.BaudIndex = *index;

    // 11. Parity and DTE timeout.
    if (auto parity = firstSelected({ui->P2OptParityN, ui->P2OptParityE, ui->P2OptParityO}))
        m.Parity = *parity;
    m.TimeDtx = byte(FieldNo::P2_TimeDTX);

    // 12. Serial interface.
    if (ui->P2OptRS485->isChecked()) {
        m.FlowControl = false;
        m.Rs485 = true;
    } else {
        m.Rs485 = false;
        m.FlowControl = ownEnabled(ui->P2_FlowCtrl) && ui->P2_FlowCtrl->isChecked();
    }

    // 13..15. Diagnostic, acknowledge, repetitions.
    m.Diagnostic = ui->P2_Diagnostic->isChecked();
    m.AckEnabled = ui->P2_Ack->isChecked();
    if (isMode(m.OperatingMode, Mode::LowEnergy) && ui->P1_Master2->isChecked())
        m.Repetitions = byte(FieldNo::P2_Repetition2);
    else
        m.Repetitions = byte(FieldNo::P2_Repetition);
    m.NakToDte = ui->P2_NakToDte->isChecked();

    // 16, 17. LEDs and RF power.
    onOff(ui->P2OptLedOff, ui->P2OptLedOn, m.LedOn);
    if (auto power = firstSelected({ui->P2_PowerLow, ui->P2_PowerMid, ui->P2_PowerHigh}))
        m.PowerLevel = *power;

    // 18, 19. Power save, encryption.
    m.PowerSaveOff = byte(FieldNo::P2_PwSavOff);
    m.PowerSaveOn = byte(FieldNo::P2_PwSava);
    m.AesEnabled = ui->P2_AES_En->isChecked();

    // 20..24. Channels: channel 1 always, the words of the ticked channels only.
    m.ChannelFlags = ChannelFlag::Channel1;
    if (chBox(1)->isChecked())
        m.ChannelFlags |= ChannelFlag::Channel2;
    if (chBox(2)->isChecked())
        m.ChannelFlags |= ChannelFlag::Channel3;
    ReadChannelBoxes();
    for (int i = 0; i < 3; ++i) {
        if (chBox(i)->isChecked())
            PackChannelFrequencies(i, plan, m.ChannelRegisters);
    }
    if (ui->P2_FLink->isChecked())
        m.ChannelFlags |= ChannelFlag::Linked;

    // 25. Listen before talk.
    m.LbtEnabled = ui->P2_LBT->isChecked();
}

// ---------------------------------------------------------------------------------
// Defaults

void Form1::LoadDef_Click() {
    LoadDefaults(config.model);
    // The default channels lie in the band the defaults choose.
    SelectBand(config.model.BandCode);
    SetAllChannelDefaults();
    RefreshForm();
}
