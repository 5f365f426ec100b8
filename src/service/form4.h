#pragma once
// The access prompt of the factory service panel: one masked box, Text1. Enter decides:
// the code in force unlocks the panel's button, anything else (an empty text too) locks
// it; either way the prompt closes. Closed without Enter it decides nothing.

#include <QDialog>

#include <memory>

namespace Ui {
class Form4;
}

class Form4 : public QDialog {
    Q_OBJECT
public:
    // `accessCode`: the code in force (the setting, or the factory code).
    explicit Form4(const QString& accessCode, QWidget* parent = nullptr);
    ~Form4() override;

    Ui::Form4& form() { return *ui; }
    // After Enter: whether the typed text was the code.
    bool unlocked() const { return unlocked_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Text1_Enter();

    std::unique_ptr<Ui::Form4> ui;
    QString accessCode_;
    bool unlocked_ = false;
};
