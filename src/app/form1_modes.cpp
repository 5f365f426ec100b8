// Operating modes and the Master/Slave role on the first page.

#include "form1.h"

#include "ui_form1.h"

#include "model/defaults.h"
#include "modes/modetables.h"
#include "radio/frequency.h"

#include <QApplication>

using namespace knet7;

namespace {

// The current mode's button shows the highlight colour (the active border of the old
// system palette), the other three the plain button face.
QColor activeModeColour() {
    return QApplication::palette().color(QPalette::Highlight);
}

} // namespace

QWidget* Form1::control(const char* name) const {
    QWidget* w = findChild<QWidget*>(QString::fromLatin1(name));
    Q_ASSERT_X(w, "Form1::control", name);
    return w;
}

void Form1::setControlsEnabled(std::span<const char* const> names, bool enabled) {
    for (const char* name : names)
        control(name)->setEnabled(enabled);
}

// ---------------------------------------------------------------------------------
// Mode buttons

void Form1::ModeButton_Click(int mode) {
    if (!ModeFrameFor(mode))
        return;
    // The current mode's button is ignored: the edits made since stay as they are.
    if (highlightedMode() == mode)
        return;
    config.configLoaded = true;
    // Every mode but the Radiomodem starts from the band's default frequencies. The
    // Radiomodem keeps the frequencies the boxes show (a TX box that follows its RX box
    // is not packed on its own).
    if (mode != 3) {
        SetAllChannelDefaults();
    } else {
        ReadChannelBoxes();
        for (int i = 0; i < 3; ++i) {
            if (chBox(i)->isChecked())
                PackChannelFrequencies(i, plan, config.model.ChannelRegisters);
        }
    }
    ClearModePage();
    config.model.OperatingMode = quint8(mode);
    ResetAddressingOptions();
    LoadDefaults(config.model);
    RefreshForm();
    ui->saveas->setEnabled(true);
    setLinkTestAvailable(mode == 3);
}

void Form1::Master_Click(int) {
    if (refreshDepth_ > 0) {
        // The refresh selects the option the configuration already names.
        config.model.IsMaster = true;
        return;
    }
    keepEditsAcrossRoleChange();
    config.model.IsMaster = true;
    RefreshForm();
}

void Form1::Slave_Click(int) {
    if (refreshDepth_ > 0) {
        config.model.IsMaster = false;
        return;
    }
    keepEditsAcrossRoleChange();
    config.model.IsMaster = false;
    RefreshForm();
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
    switch (m.OperatingMode) {
    case 0:
        m.BootTime = before.BootTime;
        m.CycleTime = before.CycleTime;
        m.CycleTimeUnit = before.CycleTimeUnit;
        break;
    case 1:
        m.NumUnits = before.NumUnits;
        m.EtxtNodeAddr = before.EtxtNodeAddr;
        m.StartAddr = before.StartAddr;
        m.Quantity = before.Quantity;
        m.BootTime = before.BootTime;
        m.ModTimeout = before.ModTimeout;
        m.CycleTime = before.CycleTime;
        m.CycleTimeUnit = before.CycleTimeUnit;
        break;
    default:
        break;
    }
}

void Form1::Help_Click(int mode) {
    const ModeFrame* frame = ModeFrameFor(mode);
    if (!frame)
        return;
    HelpTopic = quint8(frame->HelpTopic);
    Q_EMIT helpRequested(HelpTopic);
}

// ---------------------------------------------------------------------------------
// Frames and buttons

void Form1::SetModeFrameEnabled(int mode, bool groupA, bool groupB) {
    const ModeFrame* frame = ModeFrameFor(mode);
    if (!frame)
        return;
    setControlsEnabled(frame->GroupA, groupA);
    setControlsEnabled(frame->GroupB, groupB);
}

void Form1::ActivateModeFrame(int mode, bool isMaster) {
    for (const ModeFrame& frame : kModeFrames) {
        if (frame.Mode == mode)
            SetModeFrameEnabled(frame.Mode, true, isMaster);
        else
            SetModeFrameEnabled(frame.Mode, false, false);
    }
}

void Form1::HighlightModeButton(int mode) {
    for (int m = 0; m < 4; ++m) {
        QPushButton* button = modeButton(m);
        if (m == mode) {
            QPalette pal = button->palette();
            pal.setColor(QPalette::Button, activeModeColour());
            pal.setColor(QPalette::ButtonText,
                         QApplication::palette().color(QPalette::HighlightedText));
            button->setPalette(pal);
        } else {
            button->setPalette(QPalette()); // the plain button face
        }
    }
}

int Form1::highlightedMode() const {
    for (int m = 0; m < 4; ++m) {
        if (modeButton(m)->palette().color(QPalette::Button) == activeModeColour())
            return m;
    }
    return -1;
}

void Form1::ClearModePage() {
    for (const char* name : kClearModePageOptions)
        setOption(findChild<QRadioButton*>(QString::fromLatin1(name)), false);
    for (const char* name : kClearModePageTexts)
        findChild<QLineEdit*>(QString::fromLatin1(name))->clear();
}

void Form1::ResetAddressingOptions() {
    // Each uncheck runs the box's own rule.
    ui->P2_RxAddrForTx->setChecked(false);
    ui->P2_AddrFromDte->setChecked(false);
    ui->P2_Broadcasting->setChecked(false);
    ui->P2_Ack->setChecked(false);
    ui->P2_NakToDte->setChecked(false);
    config.model.IsMaster = true;
}
