#pragma once
// The field tools on the main window: the link-test page on the link's port, the counter
// write and the AES key dialogs of the second page. The tools tell the link session while
// they use its port, so nothing else starts meanwhile and the window's link state stays
// true afterwards.

#include "model/configuration.h"

#include <QObject>

namespace Ui {
class Form1;
}
namespace knet7 {
class Dialogs;
class ErrorLine;
class LinkSession;
} // namespace knet7
class LinkControls;

class ToolControls : public QObject {
    Q_OBJECT
public:
    ToolControls(Ui::Form1& ui, knet7::LinkSession& link, knet7::Configuration& config,
                 knet7::ErrorLine& errorLine, knet7::Dialogs& dialogs, LinkControls& linkControls,
                 QWidget* window, QObject* parent = nullptr);

    void P2_ResCount_Click();
    void P2_AES_Key_Click();
    void P2_AES_En_Click(bool checked);

Q_SIGNALS:
    // LTExitRestore: the window's exit command.
    void exitRequested();

private:
    Ui::Form1& ui;
    knet7::LinkSession& link_;
    knet7::Configuration& config_;
    knet7::ErrorLine& errorLine_;
    knet7::Dialogs& dialogs_;
    LinkControls& linkControls_;
    QWidget* window_;
};
