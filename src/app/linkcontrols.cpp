#include "linkcontrols.h"

#include "dialogs.h"
#include "errorline.h"
#include "form2.h"
#include "ui_form1.h"

#include "link/linktexts.h"

#include <QProgressBar>

using namespace knet7;

namespace {

const QColor kEntryGreen(0, 255, 17);

// The error-line text of an end of an exchange, followed by what this computer tells
// about the cause (no permission on the device, device busy, device gone), if anything.
QString endText(const LinkResult& result) {
    if (result.detail.isEmpty() || result.text.contains(result.detail))
        return result.text;
    return result.text + QStringLiteral(" - ") + result.detail;
}

QString caption(LinkSession::State state) {
    switch (state) {
    case LinkSession::State::Closed:
        break;
    case LinkSession::State::EnteringConfigMode:
        return QStringLiteral("Wait");
    case LinkSession::State::Open:
        return QStringLiteral("Turn OFF");
    }
    return QStringLiteral("Turn ON");
}

} // namespace

LinkControls::LinkControls(Ui::Form1& form, LinkSession& link, Configuration& config,
                           ErrorLine& errorLine, Dialogs& dialogs, QWidget* window, QObject* parent)
    : QObject(parent), ui(form), link_(link), config_(config), errorLine_(errorLine),
      dialogs_(dialogs), window_(window) {
    connect(&link_, &LinkSession::stateChanged, this, &LinkControls::showState);
    connect(&link_, &LinkSession::blinkChanged, this, &LinkControls::setGreen);
    connect(&link_, &LinkSession::modeEntryFinished, this, &LinkControls::modeEntryFinished);
    connect(&link_, &LinkSession::readFinished, this, &LinkControls::readFinished);
    connect(&link_, &LinkSession::writeFinished, this, &LinkControls::writeFinished);
    connect(&link_, &LinkSession::progress, this, &LinkControls::showProgress);
    connect(&link_, &LinkSession::lineEvent, this, &LinkControls::lineEvent);
    connect(&link_, &LinkSession::portLost, this, &LinkControls::portLost);
    showState(link_.state());
    DisableLinkButtons();
    hideProgress();
}

void LinkControls::showState(LinkSession::State state) {
    ui.TurnOnOff->setText(caption(state));
    ui.TurnOnOff2->setText(caption(state));
    if (state == LinkSession::State::Closed) {
        // Turn OFF, a port change, a lost port: nothing can be read or written.
        setGreen(false);
        hideProgress();
        DisableLinkButtons();
    }
}

void LinkControls::setGreen(bool green) {
    for (QPushButton* b : {ui.TurnOnOff, ui.TurnOnOff2}) {
        if (green) {
            QPalette p = b->palette();
            p.setColor(QPalette::Button, kEntryGreen);
            b->setPalette(p);
        } else {
            b->setPalette(QPalette()); // the button face of the system
        }
    }
}

// ---------------------------------------------------------------------------------
// Turn ON / Turn OFF and the configuration-mode entry

void LinkControls::TurnOnOff_Click(ModemModel model) {
    switch (link_.state()) {
    case LinkSession::State::EnteringConfigMode:
        return;
    case LinkSession::State::Open:
        closeLink();
        return;
    case LinkSession::State::Closed:
        // An opening error shows its text and leaves everything else as it was.
        link_.turnOn(config_.comPortNumber, model);
        return;
    }
}

void LinkControls::closeLink() {
    link_.turnOff();
    DisableLinkButtons();
}

void LinkControls::modeEntryFinished(const ModeEntryResult& result) {
    if (!result.ok() || result.portLost) {
        errorLine_.setMessage1(endText(result));
        return;
    }
    // Answered or not: after the last tick the window behaves as if the answer had come.
    setLinkButtons(ButtonsAfterModeEntry(config_.configLoaded));
}

void LinkControls::portLost(const LinkResult& result) {
    // The configuration in the window is untouched; the link is back at "Turn ON".
    errorLine_.setMessage1(endText(result));
}

// ---------------------------------------------------------------------------------
// The port selector

void LinkControls::configport_Click() {
    link_.renewPortMap();
    Form2 selector(window_);
    selector.Form_Load(link_.portMap(), config_.comPortNumber);
    if (dialogs_.exec(selector) != QDialog::Accepted || selector.chosenPort() == 0)
        return; // SelComCancel: nothing changes
    closeLink();
    config_.comPortNumber = selector.chosenPort();
}

// ---------------------------------------------------------------------------------
// Read and write

void LinkControls::ReadData_Click() {
    DisableLinkButtons();
    errorLine_.setMessage1(texts::ReadInProgress);
    // What arrives is staged; the image changes only when the whole read succeeded.
    link_.read(config_.comPortNumber, config_.paramBlock, config_.routingTable);
}

void LinkControls::readFinished(const ReadResult& result) {
    hideProgress();
    if (result.portLost) {
        errorLine_.setMessage1(endText(result));
        return;
    }
    if (result.ok())
        Q_EMIT configurationRead(result);
    errorLine_.setMessage1(endText(result));
    EnableLinkButtons();
    FocusLinkButton();
}

void LinkControls::startWrite() {
    errorLine_.setMessage1(texts::WriteInProgress);
    DisableLinkButtons();
    link_.write(config_.comPortNumber, config_.paramBlock, config_.routingTable);
}

void LinkControls::writeFinished(const LinkResult& result) {
    hideProgress();
    // A write takes no new reference: leaving still compares with what was last read,
    // opened or saved.
    errorLine_.setMessage1(endText(result));
    if (result.portLost)
        return;
    EnableLinkButtons();
    FocusLinkButton();
}

void LinkControls::showProgress(const LinkProgress& progress) {
    for (QProgressBar* bar : {ui.LinkProgress1, ui.LinkProgress2}) {
        bar->setRange(0, qMax(1, progress.bytesTotal));
        bar->setValue(qBound(0, progress.bytesDone, bar->maximum()));
        bar->show();
    }
}

void LinkControls::hideProgress() {
    for (QProgressBar* bar : {ui.LinkProgress1, ui.LinkProgress2}) {
        bar->hide();
        bar->reset();
    }
}

// ---------------------------------------------------------------------------------
// The read/write buttons

void LinkControls::setLinkButtons(LinkButtons buttons) {
    buttons_ = buttons;
    ui.ReadData->setEnabled(buttons.read);
    ui.ReadData2->setEnabled(buttons.read);
    ui.WriteData->setEnabled(buttons.write);
    ui.WriteData2->setEnabled(buttons.write);
}

void LinkControls::EnableLinkButtons() {
    setLinkButtons(ButtonsAfterTransaction());
}

void LinkControls::DisableLinkButtons() {
    setLinkButtons({false, false});
}

void LinkControls::offerWrite() {
    if (link_.state() == LinkSession::State::Open && !link_.busy())
        setLinkButtons({buttons_.read, true});
}

void LinkControls::FocusLinkButton() {
    const int tab = ui.SSTab1->currentIndex();
    if (tab != 0 && tab != 1)
        return;
    QPushButton* button = link_.LinkOperation() == 1 ? (tab == 0 ? ui.ReadData : ui.ReadData2)
                                                     : (tab == 0 ? ui.WriteData : ui.WriteData2);
    if (button->isEnabled())
        button->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------------
// Events of the port

void LinkControls::lineEvent(int code) {
    // Line events and errors are shown only while the read and write buttons are offered.
    if (!buttons_.read || !buttons_.write)
        return;
    const QString text = CommEventText(code);
    if (!text.isEmpty())
        errorLine_.setMessage1(text);
}
