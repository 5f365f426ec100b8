#pragma once

#include <memory>
#include <QDialog>

namespace Ui {
class Form2;
}

// The serial port selector: lists COM 1..16 and confirms the chosen port.
class Form2 : public QDialog {
    Q_OBJECT

public:
    explicit Form2(QWidget* parent = nullptr);
    ~Form2() override;

private:
    std::unique_ptr<Ui::Form2> ui;
};
