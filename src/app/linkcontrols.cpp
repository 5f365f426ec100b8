#include "linkcontrols.h"

#include "form2.h"
#include "ui_form1.h"

#include "link/linktexts.h"
#include "ui/dialogs.h"
#include "ui/errorline.h"

#include <QProgressBar>

using namespace knet7;

namespace {

const QColor kEntryGreen(0, 255, 17);

QString caption(LinkSession::State state) {
    switch (state) {
    case LinkSession::State::Closed:
        break;
    case LinkSession::State::EnteringConfigMode:
        return LinkControls::tr("Wait");
    case LinkSession::State::Open:
        return LinkControls::tr("Turn OFF");
    }
    return LinkControls::tr("Turn ON");
}

} // namespace

LinkControls::LinkControls(Ui::Form1& form, LinkSession& link, Configuration& config,
                           ErrorLine& errorLine, Dialogs& dialogs, QWidget* window, QObject* parent)
    : QObject(parent), ui(form), link_(link), config_(config), errorLine_(errorLine),
      dialogs_(dialogs), window_(window), job_(link) {
    connect(&link_, &LinkSession::stateChanged, this, &LinkControls::showState);
    connect(&link_, &LinkSession::blinkChanged, this, &LinkControls::setGreen);
    connect(&job_, &ProgramUnit::message, &errorLine_,
            [this](const QString& text, MessageTone tone) { errorLine_.setMessage1(text, tone); });
    connect(&job_, &ProgramUnit::finished, this, [this](const ProgramUnitResult& result) {
        finish(result.text, result.tone, result.portLost);
        Q_EMIT writeEnded(request_, result);
    });
    connect(&link_, &LinkSession::progress, this, &LinkControls::showProgress);
    connect(&link_, &LinkSession::lineEvent, this, &LinkControls::lineEvent);
    connect(&link_, &LinkSession::portLost, this, &LinkControls::portLost);
    for (QProgressBar* bar : {ui.LinkProgress1, ui.LinkProgress2}) {
        // A hidden bar keeps its room: the error line beside it does not move.
        QSizePolicy policy = bar->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        bar->setSizePolicy(policy);
    }
    showState(link_.state());
    DisableLinkButtons();
    hideProgress();
}

void LinkControls::setLent(bool lent) {
    if (lent_ == lent)
        return;
    lent_ = lent;
    ui.TurnOnOff->setEnabled(!lent);
    ui.TurnOnOff2->setEnabled(!lent);
    hideProgress();
    if (lent || link_.state() != LinkSession::State::Open || link_.busy())
        DisableLinkButtons();
    else
        EnableLinkButtons();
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
            p.setColor(QPalette::ButtonText, Qt::black); // readable on green in any theme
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
        link_.turnOn(config_.comPortNumber, model, this,
                     [this](const ModeEntryResult& r) { modeEntryFinished(r); });
        return;
    }
}

void LinkControls::closeLink() {
    link_.turnOff();
    DisableLinkButtons();
}

void LinkControls::modeEntryFinished(const ModeEntryResult& result) {
    const TonedText end = ModeEntryEndText(result);
    if (!end.text.isEmpty())
        errorLine_.setMessage1(end.text, end.tone);
    if (!result.ok() || result.portLost)
        return;
    // Answered or not: after the last tick the window behaves as if the answer had come.
    setLinkButtons(LinkButtonsOffered(config_.configLoaded));
}

void LinkControls::portLost(const LinkResult& result) {
    if (lent_)
        return;
    // The configuration in the window is untouched; the link is back at "Turn ON".
    errorLine_.setMessage1(LinkEndText(result), MessageTone::Failure);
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
    Q_EMIT portChosen();
}

// ---------------------------------------------------------------------------------
// Read and write

void LinkControls::ReadData_Click() {
    DisableLinkButtons();
    lastCommand_ = Command::Read;
    readPending_ = true;
    errorLine_.setMessage1(texts::ReadInProgress, MessageTone::Progress);
    // What arrives is staged; the image changes only when the whole read succeeded.
    link_.read(config_.comPortNumber, config_.paramBlock, config_.routingTable, this,
               [this](const ReadResult& r) { readFinished(r); });
}

void LinkControls::readFinished(const ReadResult& result) {
    readPending_ = false;
    if (result.ok() && !result.portLost)
        Q_EMIT configurationRead(result);
    Q_EMIT readEnded(result);
    finish(LinkEndText(result), result.ok() ? MessageTone::Success : MessageTone::Failure,
           result.portLost);
}

void LinkControls::finish(const QString& text, MessageTone tone, bool portLost) {
    hideProgress();
    errorLine_.setMessage1(text, tone);
    // A lost port has closed the link: its buttons stay as the closed link leaves them.
    if (portLost)
        return;
    EnableLinkButtons();
    FocusLinkButton();
}

void LinkControls::startWrite(const WriteOptions& options) {
    DisableLinkButtons();
    lastCommand_ = Command::Write;
    ProgramUnitRequest request;
    request.comPortNumber = config_.comPortNumber;
    request.backupPath = options.backupPath;
    request.verify = options.verify;
    request.paramBlock = config_.paramBlock;
    request.routingTable = config_.routingTable;
    request.readBaseBlock = config_.paramBlock;
    request.readBaseTable = config_.routingTable;
    request_ = request;
    job_.start(request);
}

void LinkControls::showProgress(const LinkProgress& progress) {
    if (lent_ || (!readPending_ && !job_.isRunning()))
        return; // another window's exchange shows its own progress
    for (QProgressBar* bar : {ui.LinkProgress1, ui.LinkProgress2}) {
        bar->setFormat(LinkProgressFormat(progress));
        bar->show();
        bar->setRange(0, qMax(1, progress.bytesTotal));
        bar->setValue(qBound(0, progress.bytesDone, bar->maximum()));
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
    setLinkButtons(LinkButtonsOffered(config_.configLoaded));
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
    // The button of the user's command: the reads of a write (backup, read-back) count
    // as the write.
    const bool afterRead = link_.LinkOperation() == 1 && lastCommand_ == Command::Read;
    QPushButton* button = afterRead ? (tab == 0 ? ui.ReadData : ui.ReadData2)
                                    : (tab == 0 ? ui.WriteData : ui.WriteData2);
    if (button->isEnabled())
        button->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------------
// Events of the port

void LinkControls::lineEvent(int code) {
    // Line events and errors are shown only while the link is open and nothing runs on
    // it, which the read buttons offer (the write buttons also want a configuration).
    if (!buttons_.read || lent_)
        return;
    const QString text = CommEventText(code);
    if (!text.isEmpty())
        errorLine_.setMessage1(text, code >= 1000 ? MessageTone::Failure : MessageTone::Progress);
}
