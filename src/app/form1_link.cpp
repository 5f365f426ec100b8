// The serial link from the window: the port object, Turn ON/OFF and the configuration-
// mode entry, the port selector, read and write with their progress, and the events of
// the port.

#include "form1.h"
#include "form2.h"

#include "ui_form1.h"

#include "link/linktexts.h"
#include "link/mappedcommport.h"
#include "link/modeentry.h"
#include "link/readtransaction.h"
#include "link/writetransaction.h"
#include "sim/radiomodem.h"

#include <QProgressBar>

using namespace knet7;

namespace {

const QString kTurnOn = QStringLiteral("Turn ON");
const QString kTurnOff = QStringLiteral("Turn OFF");
const QString kWait = QStringLiteral("Wait");
const QColor kEntryGreen(0, 255, 17);

// The error-line text of an end of an exchange, followed by what this computer tells
// about the cause (no permission on the device, device busy, device gone), if anything.
QString endText(const LinkResult& result) {
    if (result.detail.isEmpty() || result.text.contains(result.detail))
        return result.text;
    return result.text + QStringLiteral(" - ") + result.detail;
}

} // namespace

// ---------------------------------------------------------------------------------
// The port object and the exchanges over it, one of each for the whole run

void Form1::setUpLink(const Options& options) {
    portOverrides_ = options.portOverrides;
    if (options.portMap) {
        portMap_ = options.portMap;
    } else {
        builtInModem_ = new RadioModem(this);
        ownPortMap_ = std::make_unique<PortMap>(PortMap::FromSystem(portOverrides_, builtInModem_));
        portMap_ = ownPortMap_.get();
    }
    commPort_ = new MappedCommPort(*portMap_, this);
    modeEntry_ = new ConfigModeEntry(*commPort_, this);
    readTransaction_ = new ReadTransaction(*commPort_, this);
    writeTransaction_ = new WriteTransaction(*commPort_, this);

    if (options.modeEntryFirstTickMs > 0 || options.modeEntryTickMs > 0) {
        modeEntry_->setTickDurations(
            options.modeEntryFirstTickMs > 0 ? options.modeEntryFirstTickMs
                                             : ConfigModeEntry::kFirstTickMs,
            options.modeEntryTickMs > 0 ? options.modeEntryTickMs : ConfigModeEntry::kTickMs);
    }
    if (options.readTimeoutMs > 0)
        readTransaction_->setNoAnswerTimeoutMs(options.readTimeoutMs);
    if (options.writeTimeoutMs > 0)
        writeTransaction_->setNoAnswerTimeoutMs(options.writeTimeoutMs);

    // Connected before any exchange connects: the dispatcher sees each event first.
    connect(commPort_, &CommPort::OnComm, this, &Form1::CommEvent_Dispatch);

    connect(modeEntry_, &ConfigModeEntry::stateChanged, this, [this](quint8 state) {
        ConfigModeState = state;
        if (state == ConfigModeEntry::Waiting)
            setTurnOnOffCaptions(kWait);
    });
    connect(modeEntry_, &ConfigModeEntry::blinkChanged, this, &Form1::setTurnOnOffGreen);
    connect(modeEntry_, &ConfigModeEntry::finished, this, &Form1::modeEntryFinished);
    connect(readTransaction_, &ReadTransaction::progress, this, &Form1::showLinkProgress);
    connect(readTransaction_, &ReadTransaction::finished, this, &Form1::readFinished);
    connect(writeTransaction_, &WriteTransaction::progress, this, &Form1::showLinkProgress);
    connect(writeTransaction_, &WriteTransaction::finished, this, &Form1::writeFinished);
}

bool Form1::linkBusy() const {
    return modeEntry_->isRunning() || readTransaction_->isRunning() ||
           writeTransaction_->isRunning();
}

void Form1::renewPortMap() {
    // Only a map of our own, and never under an open port: COM n keeps its device while
    // it is in use.
    if (ownPortMap_ && !commPort_->PortOpen())
        *ownPortMap_ = PortMap::FromSystem(portOverrides_, builtInModem_);
}

void Form1::setTurnOnOffCaptions(const QString& caption) {
    ui->TurnOnOff->setText(caption);
    ui->TurnOnOff2->setText(caption);
}

void Form1::setTurnOnOffGreen(bool green) {
    for (QPushButton* b : {ui->TurnOnOff, ui->TurnOnOff2}) {
        if (green) {
            QPalette p = b->palette();
            p.setColor(QPalette::Button, kEntryGreen);
            b->setPalette(p);
        } else {
            b->setPalette(QPalette()); // the button face of the system
        }
    }
}

void Form1::closeLinkPort() {
    modeEntry_->cancel();
    readTransaction_->cancel();
    writeTransaction_->cancel();
    hideLinkProgress();
    setTurnOnOffGreen(false);
    if (commPort_->PortOpen())
        commPort_->setPortOpen(false);
    setTurnOnOffCaptions(kTurnOn);
    ConfigModeState = ConfigModeEntry::Requested;
    DisableLinkButtons();
}

void Form1::linkPortLost(const LinkResult& result) {
    // The port is closed already; whatever was being read was staged and is dropped, the
    // configuration in the window is untouched.
    closeLinkPort();
    errorLine().setMessage1(endText(result));
}

// ---------------------------------------------------------------------------------
// Turn ON / Turn OFF and the configuration-mode entry

void Form1::TurnOnOff_Click() {
    const QString caption = ui->TurnOnOff->text();
    if (caption == kWait)
        return;
    if (caption == kTurnOff) {
        closeLinkPort();
        return;
    }
    // "Turn ON": an opening error shows its text and leaves everything else as it was.
    modeEntry_->start(config.comPortNumber,
                      isLumetModel() ? ModemModel::Lumet : ModemModel::Sorvik);
}

void Form1::modeEntryFinished(const ModeEntryResult& result) {
    if (result.portLost) {
        linkPortLost(result);
        return;
    }
    if (!result.ok()) {
        errorLine().setMessage1(endText(result));
        return;
    }
    // Answered or not: after the last tick the window behaves as if the answer had come.
    setTurnOnOffGreen(false);
    setTurnOnOffCaptions(kTurnOff);
    const LinkButtons buttons = ButtonsAfterModeEntry(config.configLoaded);
    ui->ReadData->setEnabled(buttons.read);
    ui->ReadData2->setEnabled(buttons.read);
    ui->WriteData->setEnabled(buttons.write);
    ui->WriteData2->setEnabled(buttons.write);
    ConfigModeState = ConfigModeEntry::Finished;
}

// ---------------------------------------------------------------------------------
// The port selector

void Form1::configport_Click() {
    renewPortMap();
    Form2 selector(this);
    selector.Form_Load(portMap(), config.comPortNumber);
    if (dialogs().exec(selector) != QDialog::Accepted || selector.chosenPort() == 0)
        return; // SelComCancel: nothing changes
    closeLinkPort();
    config.comPortNumber = selector.chosenPort();
}

// ---------------------------------------------------------------------------------
// Read and write

void Form1::ReadData_Click() {
    DisableLinkButtons();
    errorLine().setMessage1(texts::ReadInProgress);
    LinkOperation = 1;
    // What arrives is staged; the image changes only when the whole read succeeded.
    readTransaction_->start(config.comPortNumber, config.paramBlock, config.routingTable);
}

void Form1::readFinished(const ReadResult& result) {
    hideLinkProgress();
    if (result.portLost) {
        linkPortLost(result);
        return;
    }
    if (result.ok()) {
        config.paramBlock = result.paramBlock;
        config.routingTable = result.routingTable;
        config.TakeReference();
        config.configLoaded = true;
        UnpackParamBlock(config.paramBlock, config.model);
        ClearModePage();
        RefreshForm();
        ui->saveas->setEnabled(true);
    }
    errorLine().setMessage1(endText(result));
    EnableLinkButtons();
    FocusLinkButton();
}

void Form1::WriteData_Click() {
    GatherFields();
    PackParamBlock(config.model, config.paramBlock);
    LinkOperation = 0;
    errorLine().setMessage1(texts::WriteInProgress);
    DisableLinkButtons();
    writeTransaction_->start(config.comPortNumber, config.paramBlock, config.routingTable);
}

void Form1::writeFinished(const LinkResult& result) {
    hideLinkProgress();
    if (result.portLost) {
        linkPortLost(result);
        return;
    }
    // A write takes no new reference: leaving still compares with what was last read,
    // opened or saved.
    errorLine().setMessage1(endText(result));
    EnableLinkButtons();
    FocusLinkButton();
}

void Form1::showLinkProgress(const LinkProgress& progress) {
    for (QProgressBar* bar : {ui->LinkProgress1, ui->LinkProgress2}) {
        bar->setRange(0, qMax(1, progress.bytesTotal));
        bar->setValue(qBound(0, progress.bytesDone, bar->maximum()));
        bar->show();
    }
}

void Form1::hideLinkProgress() {
    for (QProgressBar* bar : {ui->LinkProgress1, ui->LinkProgress2}) {
        bar->hide();
        bar->reset();
    }
}

// ---------------------------------------------------------------------------------
// The read/write buttons

void Form1::EnableLinkButtons() {
    for (QPushButton* b : {ui->ReadData, ui->ReadData2, ui->WriteData, ui->WriteData2})
        b->setEnabled(true);
}

void Form1::DisableLinkButtons() {
    for (QPushButton* b : {ui->ReadData, ui->ReadData2, ui->WriteData, ui->WriteData2})
        b->setEnabled(false);
}

void Form1::FocusLinkButton() {
    const int tab = ui->SSTab1->currentIndex();
    if (tab != 0 && tab != 1)
        return;
    QPushButton* button = LinkOperation == 1 ? (tab == 0 ? ui->ReadData : ui->ReadData2)
                                             : (tab == 0 ? ui->WriteData : ui->WriteData2);
    if (button->isEnabled())
        button->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------------
// Events of the port

void Form1::CommEvent_Dispatch() {
    const int code = commPort_->CommEvent();
    if (code == comEvReceive)
        return; // the running exchange takes its bytes itself
    if (code == comEventPortLost) {
        // A running exchange reports the loss itself when it ends.
        if (linkBusy())
            return;
        LinkResult lost;
        lost.portError = commPort_->LastError();
        lost.portLost = true;
        lost.text = PortLostText(lost.portError);
        lost.detail = lost.portError.cause;
        linkPortLost(lost);
        return;
    }
    // Line events and errors are shown only while no exchange runs.
    if (ownEnabled(ui->ReadData) && ownEnabled(ui->WriteData)) {
        const QString text = CommEventText(code);
        if (!text.isEmpty())
            errorLine().setMessage1(text);
    }
}
