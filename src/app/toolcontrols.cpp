#include "toolcontrols.h"

#include "linkcontrols.h"
#include "ui_form1.h"

#include "link/linksession.h"
#include "link/linktexts.h"
#include "model/textnumbers.h"
#include "tools/aes.h"
#include "tools/counterwrite.h"
#include "tools/linktestpage.h"
#include "tools/systemcode.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/errorline.h"

using namespace knet7;

namespace {

// What the window says when the port is in use by another exchange.
QString busyText(LinkSession::Activity activity) {
    switch (activity) {
    case LinkSession::Activity::Read:
        return texts::ReadInProgress;
    case LinkSession::Activity::Write:
        return texts::WriteInProgress;
    case LinkSession::Activity::CounterWrite:
        return countertexts::Writing;
    default:
        return ToolControls::tr("Wait");
    }
}

} // namespace

ToolControls::ToolControls(Ui::Form1& form, LinkSession& link, Configuration& config,
                           ErrorLine& errorLine, Dialogs& dialogs, LinkControls& linkControls,
                           QWidget* window, QObject* parent)
    : QObject(parent), ui(form), link_(link), config_(config), errorLine_(errorLine),
      dialogs_(dialogs), linkControls_(linkControls), window_(window) {
    LinkTestPage* page = ui.linkTestPage;
    page->attach(
        link_.port(), [this] { return config_.comPortNumber; },
        [this] {
            LinkTestPage::StartInputs in;
            LinkTestRadio& radio = in.radio;
            radio.systemCode = EditorSystemCode(config_.model.OperatingMode, config_.model.IsMaster,
                                                config_.routingTable, config_.ownRoute[0],
                                                ui.P2_TargetAddr->text());
            radio.powerSaveOff = int(NumericValue(ui.P2_PwSavOff->text()));
            radio.spacingCode = ui.khz12_5->isChecked() ? 0 : ui.khz25->isChecked() ? 1 : 2;
            radio.tickedChannels = int(ui.P2_Ch_0->isChecked()) + int(ui.P2_Ch_1->isChecked()) +
                                   int(ui.P2_Ch_2->isChecked());
            // For the log: the unit's own address and its channel plan, as the form shows
            // them.
            const QString own = ui.P2_ItsAddr->text();
            in.ownAddress = own.isEmpty() ? -1 : int(NumericValue(own));
            const std::array<const QCheckBox*, 3> ticked{ui.P2_Ch_0, ui.P2_Ch_1, ui.P2_Ch_2};
            const std::array<const QLineEdit*, 3> rx{ui.RXFreqInput_0, ui.RXFreqInput_1,
                                                     ui.RXFreqInput_2};
            const std::array<const QLineEdit*, 3> tx{ui.TXFreqInput_0, ui.TXFreqInput_1,
                                                     ui.TXFreqInput_2};
            QList<LinkTestChannel> channels;
            for (std::size_t i = 0; i < 3; ++i)
                if (ticked[i]->isChecked())
                    channels << LinkTestChannel{int(i) + 1, rx[i]->text().toDouble(),
                                                tx[i]->text().toDouble()};
            in.channelPlan = LinkTestChannelPlanText(radio.spacingCode, channels);
            if (link_.busy())
                in.refusal = busyText(link_.activity());
            return in;
        },
        errorLine_, dialogs_);
    connect(page, &LinkTestPage::runningChanged, this, [this](bool running) {
        if (running) {
            link_.beginTool(LinkSession::Activity::LinkTest);
            linkControls_.DisableLinkButtons();
        } else {
            // The test has closed the port: ending the tool turns an open link off.
            linkControls_.EnableLinkButtons();
            link_.endTool();
        }
    });
    connect(page, &LinkTestPage::exitRequested, this, &ToolControls::exitRequested);
    // Turn OFF, a port change or leaving ends a running test first.
    connect(&link_, &LinkSession::closing, page, &LinkTestPage::cancel);

    connect(ui.P2_ResCount, &QPushButton::clicked, this, &ToolControls::P2_ResCount_Click);
    connect(ui.P2_AES_Key, &QPushButton::clicked, this, &ToolControls::P2_AES_Key_Click);
    // clicked, not toggled: the refresh sets the box from the configuration without a
    // dialog.
    connect(ui.P2_AES_En, &QCheckBox::clicked, this, &ToolControls::P2_AES_En_Click);
}

void ToolControls::P2_ResCount_Click() {
    if (link_.busy()) {
        // Another exchange holds the port: nothing failed, it is not the time.
        errorLine_.setMessage1(busyText(link_.activity()), MessageTone::Information);
        beep();
        return;
    }
    CounterWrite dialog(link_.port(), config_.comPortNumber, ui.P2_Counter->text(), errorLine_,
                        dialogs_, window_);
    // The port is the counter write's while its frame and answer are on the line, not
    // while the dialog is merely open (nothing else can start meanwhile: it is modal).
    connect(&dialog, &CounterWrite::writingChanged, this, [this](bool writing) {
        if (writing) {
            link_.beginTool(LinkSession::Activity::CounterWrite);
        } else if (link_.activity() == LinkSession::Activity::CounterWrite) {
            // A port the counter write opened for itself it has closed again; a lost one
            // is closed too: either way the link is back at "Turn ON".
            link_.endTool();
        }
    });
    dialogs_.exec(dialog);
    if (link_.activity() == LinkSession::Activity::CounterWrite)
        link_.endTool(); // the dialog went while its write ran
}

void ToolControls::P2_AES_Key_Click() {
    AES dialog(config_.model.AesKey, errorLine_, window_);
    if (dialogs_.exec(dialog) != QDialog::Accepted)
        return;
    config_.model.AesKey = dialog.key();
    // A stored key is meant to be used: AES 128 is ticked, and the line says so.
    const AesKeyStoredOutcome stored = AesKeyStored(config_.model.AesKey, ui.P2_AES_En->isEnabled());
    if (stored.tick)
        ui.P2_AES_En->setChecked(true);
    errorLine_.setMessage2(stored.message.text, stored.message.tone);
}

void ToolControls::P2_AES_En_Click(bool checked) {
    if (checked)
        ui.P2_AES_En->setChecked(
            AES::EnableTicked(config_.model.AesKey, errorLine_, dialogs_, window_));
}
