/*
 * Asks for the service access code in one masked box: Enter compares the typed text with the code
 * given at construction, keeps the result for unlocked(), wipes the box and accepts the dialog.
 * The prompt centres itself on the screen each time it is shown.
 */
#include "form4.h"

#include "ui_form4.h"

#include "service/accesscode.h"
#include "ui/placement.h"

Form4::Form4(const QString& accessCode, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Form4>()), accessCode_(accessCode) {
    ui->setupUi(this);
    ui->Text1->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                   Qt::ImhNoPredictiveText);
    // Each typed character shows as "*", whatever the style's own mask would be.
    ui->Text1->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42 }"));
    connect(ui->Text1, &QLineEdit::returnPressed, this, &Form4::Text1_Enter);
}

Form4::~Form4() = default;

void Form4::Text1_Enter() {
    unlocked_ = knet7::AccessCodeMatches(ui->Text1->text(), accessCode_);
    // The typed code is wiped before the dialog closes, so it does not stay in the widget.
    ui->Text1->clear();
    accept();
}

void Form4::showEvent(QShowEvent* event) {
    knet7::CentreOnScreen(*this);
    QDialog::showEvent(event);
}
