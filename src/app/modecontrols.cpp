/*
 * Drives the operating-mode widgets of the first page on the shared Ui::Form1. Mode frames listed
 * in kModeFrames are enabled group by group, one of the four mode buttons gets the highlight
 * palette, and the page's options and texts are emptied from name tables. Widgets named in those
 * tables are looked up by object name under the main window through control<>. Each help button
 * stores its frame's topic in HelpTopic and emits helpRequested.
 */
#include "modecontrols.h"

#include "ui_form1.h"

#include "model/paramblock.h"
#include "modes/modetables.h"
#include "ui/controls.h"

#include <QApplication>

using namespace knet7;

namespace {

// The current mode's button shows the highlight colour (the active border of the old
// system palette), the other three the plain button face.
QColor activeModeColour() {
    // The application palette's Highlight colour serves as the active colour.
    return QApplication::palette().color(QPalette::Highlight);
}

} // namespace

ModeControls::ModeControls(Ui::Form1& form, QObject* parent) : QObject(parent), ui(form) {
    // Index m of this array is mode m, matching the button array in modeButton.
    QPushButton* helps[] = {ui.P1_MirrorHelp, ui.P1_LowEnHelp, ui.P1_ModStandHelp,
                            ui.P1_RadiomodemHelp};
    for (int m = 0; m < kModeCount; ++m)
        connect(helps[m], &QPushButton::clicked, this, [this, m] { Help_Click(m); });
}

QWidget* ModeControls::window() const {
    return ui.centralwidget->window();
}

QPushButton* ModeControls::modeButton(int mode) const {
    QPushButton* buttons[] = {ui.P1_Mirror, ui.P1_LowEn, ui.P1_ModStand, ui.P1_Radiomodem};
    // An out-of-range mode gives null; HighlightModeButton turns that into -1.
    return mode >= 0 && mode < kModeCount ? buttons[mode] : nullptr;
}

void ModeControls::Help_Click(int mode) {
    const ModeFrame* frame = ModeFrameFor(mode);
    // A mode with no frame emits nothing and leaves HelpTopic unchanged.
    if (!frame)
        return;
    HelpTopic = quint8(frame->HelpTopic);
    Q_EMIT helpRequested(HelpTopic);
}

void ModeControls::SetModeFrameEnabled(int mode, bool groupA, bool groupB) {
    const ModeFrame* frame = ModeFrameFor(mode);
    if (!frame)
        return;
    for (const char* name : frame->GroupA)
        control<QWidget>(*window(), name)->setEnabled(groupA);
    for (const char* name : frame->GroupB)
        control<QWidget>(*window(), name)->setEnabled(groupB);
}

void ModeControls::ActivateModeFrame(int mode, bool isMaster) {
    for (const ModeFrame& frame : kModeFrames) {
        // The chosen mode gets group A, and group B only when isMaster; every other frame has both
        // groups disabled.
        if (frame.Mode == mode)
            SetModeFrameEnabled(frame.Mode, true, isMaster);
        else
            SetModeFrameEnabled(frame.Mode, false, false);
    }
}

void ModeControls::HighlightModeButton(int mode) {
    // For example, mode 7 records -1, and the loop gives all buttons the plain face.
    highlighted_ = modeButton(mode) ? mode : -1;
    for (int m = 0; m < kModeCount; ++m) {
        QPushButton* button = modeButton(m);
        if (m == mode) {
            QPalette pal = button->palette();
            pal.setColor(QPalette::Button, activeModeColour());
            pal.setColor(QPalette::ButtonText,
                         QApplication::palette().color(QPalette::HighlightedText));
            button->setPalette(pal);
        } else {
            // A default QPalette brings the button back to the application's normal colours.
            button->setPalette(QPalette()); // the plain button face
        }
    }
}

void ModeControls::ClearModePage() {
    // Each listed radio button is unticked through setOption, and each listed line edit is
    // emptied.
    for (const char* name : kClearModePageOptions)
        setOption(control<QRadioButton>(*window(), name), false);
    for (const char* name : kClearModePageTexts)
        control<QLineEdit>(*window(), name)->clear();
}

void ModeControls::ResetAddressingOptions(ConfigModel& model) {
    // Each uncheck runs the box's own rule.
    ui.P2_RxAddrForTx->setChecked(false);
    ui.P2_AddrFromDte->setChecked(false);
    ui.P2_Broadcasting->setChecked(false);
    ui.P2_Ack->setChecked(false);
    ui.P2_NakToDte->setChecked(false);
    // This is set after the unticks, so the role ends as Master whatever their rules did.
    model.IsMaster = true;
}
