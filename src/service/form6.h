#pragma once
// The factory service panel, "Service Operations": its own port on the main window's COM
// number, the power setting, the LBT threshold, the RTX I/O check and the automatic
// diagnostic. The exchanges and what they show live in ServiceSession; this window only
// passes clicks and keys on and draws the session's display. Enter and Space drive the
// diagnostic; every key the window gets is taken by it. Closing the panel in any way
// closes its port.

#include "service/servicesession.h"

#include <QDialog>

#include <memory>

namespace Ui {
class Form6;
}

namespace knet7 {
class ErrorLine;
class MappedCommPort;
class PortMap;
} // namespace knet7

class QAbstractButton;
class QCheckBox;
class QLabel;
class QWidget;

class Form6 : public QDialog {
    Q_OBJECT
public:
    // `map` gives the device behind `comPortNumber` each time the port opens; the panel's
    // texts go to `errorLine` (the main window's ErrMsg1). Both must outlive the panel.
    Form6(const knet7::PortMap& map, int comPortNumber, knet7::ErrorLine& errorLine,
          QWidget* parent = nullptr);
    ~Form6() override;

    Ui::Form6& form() { return *ui; }
    knet7::ServiceSession& session() { return *session_; }
    knet7::CommPort& commPort();

    void OpenComm_Click();
    void CloseComm_Click();
    void Command3_Click();

    QLabel* valueLabel(int i) const; // Label5_0 .. Label5_11

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void wireControls();
    void render();
    void placeCover();
    void refused(bool accepted);
    static void paint(QWidget* w, knet7::Shade shade);
    static void showMark(QCheckBox* box, const knet7::CheckMark& mark);

    std::unique_ptr<Ui::Form6> ui;
    std::unique_ptr<knet7::MappedCommPort> port_;
    std::unique_ptr<knet7::ServiceSession> session_;
    knet7::ErrorLine& errorLine_;
    int comPortNumber_;
    QAbstractButton* levelShown_ = nullptr; // PLow, PMid or PHigh, as last sent
};
