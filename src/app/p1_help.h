#pragma once
// The mode help window: the English and the Italian explanation of one operating mode
// (HelpTopic 1 Mirror, 2 Low Energy, 3 Modbus standard, 4 Radiomodem; empty for any
// other). It opens at the main window's left edge, 2000 twips below its top, and any key
// or its button closes it. Modal, shown through the dialog seam.

#include <QDialog>

#include <memory>

namespace Ui {
class P1_Help;
}

class P1_Help : public QDialog {
    Q_OBJECT

public:
    P1_Help(int helpTopic, QWidget* parent = nullptr);
    ~P1_Help() override;

    void Command1_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::P1_Help> ui;
};
