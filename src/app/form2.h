#pragma once

#include <memory>
#include <QDialog>

namespace Ui {
class Form2;
}

namespace knet7 {
class PortMap;
}

// The serial port selector: lists COM 1..16, each with the device behind it, and
// confirms the chosen port. Modal, centred on the screen.
class Form2 : public QDialog {
    Q_OBJECT

public:
    explicit Form2(QWidget* parent = nullptr);
    ~Form2() override;

    // Fills List1 with "COM 1" .. "COM 16", each followed by the device `map` puts
    // behind it, and selects the entry of `comPortNumber` (none when outside 1..16).
    void Form_Load(const knet7::PortMap& map, int comPortNumber);
    // The port confirmed with SelComOk (n of COMn), 0 until then.
    int chosenPort() const { return chosenPort_; }

    void SelComOk_Click();
    void SelComCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::Form2> ui;
    int chosenPort_ = 0;
};
