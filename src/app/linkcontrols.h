#pragma once
// The serial link on the main window: the Turn ON/OFF buttons and their blink, the port
// selector, the four read/write buttons, the progress bars, and the error line's texts of
// the link. The link itself (port, exchanges, state) is the LinkSession's. A write is the
// core's ProgramUnit job: it may first keep a backup of the unit and afterwards read back
// and compare (the two write options of the Options menu).

#include "jobs/programunit.h"
#include "link/linkresult.h"
#include "link/linksession.h"
#include "model/configuration.h"
#include "shell/messagelog.h"

#include <QObject>

namespace Ui {
class Form1;
}
namespace knet7 {
class Dialogs;
class ErrorLine;
} // namespace knet7

class LinkControls : public QObject {
    Q_OBJECT
public:
    LinkControls(Ui::Form1& ui, knet7::LinkSession& link, knet7::Configuration& config,
                 knet7::ErrorLine& errorLine, knet7::Dialogs& dialogs, QWidget* window,
                 QObject* parent = nullptr);

    void TurnOnOff_Click(knet7::ModemModel model);
    void configport_Click();
    void ReadData_Click();
    // What a write does besides writing.
    struct WriteOptions {
        bool verify = false; // read back afterwards and name any difference
        QString backupPath;  // keep the unit's configuration here first ("" for none)
    };
    // Sends the configuration's block and table; the caller has gathered and packed them.
    void startWrite(const WriteOptions& options);
    // Turn OFF, leaving: every exchange stops and the port closes.
    void closeLink();

    void EnableLinkButtons();
    void DisableLinkButtons();
    void FocusLinkButton();
    // The form shows a configuration: with the link on, it can be written.
    void offerWrite();
    // Another job (a batch run) has the link: Turn ON/OFF, read and write rest, and the
    // link's ends are that job's, not the window's. False gives them back.
    void setLent(bool lent);

Q_SIGNALS:
    // A read succeeded: the window takes the configuration it brought.
    void configurationRead(const knet7::ReadResult& result);
    // A new port was chosen in the port selector.
    void portChosen();
    // The window's own read ended, well or not; the window's write (with its backup and
    // read-back) ended: for the history.
    void readEnded(const knet7::ReadResult& result);
    void writeEnded(const knet7::ProgramUnitRequest& request,
                    const knet7::ProgramUnitResult& result);

private:
    void showState(knet7::LinkSession::State state);
    void setGreen(bool green);
    void modeEntryFinished(const knet7::ModeEntryResult& result);
    void readFinished(const knet7::ReadResult& result);
    void lineEvent(int code);
    void portLost(const knet7::LinkResult& result);
    void showProgress(const knet7::LinkProgress& progress);
    void hideProgress();
    void setLinkButtons(knet7::LinkButtons buttons);
    // The end of a read or a write of the window: the text in its tone, the buttons back
    // unless the port was lost.
    void finish(const QString& text, knet7::MessageTone tone, bool portLost = false);

    Ui::Form1& ui;
    knet7::LinkSession& link_;
    knet7::Configuration& config_;
    knet7::ErrorLine& errorLine_;
    knet7::Dialogs& dialogs_;
    QWidget* window_;
    knet7::LinkButtons buttons_; // what the four read/write buttons offer
    // The user's last read or write command: the reads of a write with its options
    // (backup, read-back) belong to the write.
    enum class Command { Read, Write };
    Command lastCommand_ = Command::Read;
    bool readPending_ = false; // the window's own read runs
    knet7::ProgramUnit job_; // a write, with its backup and read-back
    knet7::ProgramUnitRequest request_; // of the write under way
    bool lent_ = false;
};
