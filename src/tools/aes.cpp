#include "aes.h"

#include "ui_aes.h"

#include "ui/dialogs.h"
#include "ui/errorline.h"
#include "ui/placement.h"

using namespace knet7;

AES::AES(const AesKeyBytes& key, ErrorLine& errorLine, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::AES>()), errorLine_(errorLine), key_(key) {
    ui->setupUi(this);
    ui->AES_Text->setText(AesKeyText(key));
    connect(ui->AES_Ok, &QPushButton::clicked, this, &AES::AES_Ok_Click);
    connect(ui->AES_Cancel, &QPushButton::clicked, this, &AES::AES_Cancel_Click);
    connect(ui->AES_Show, &QCheckBox::toggled, this, [this](bool shown) {
        ui->AES_Text->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
}

AES::~AES() {
    // The key leaves no copy in the box's memory behind.
    ui->AES_Text->clear();
}

void AES::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    knet7::PlaceFromMainWindow(*this, kLeftTwips, kTopTwips);
}

void AES::AES_Ok_Click() {
    const AesKeyEntry entry = AesKeyFromText(ui->AES_Text->text());
    if (!entry.key) {
        errorLine_.setMessage2(entry.message, MessageTone::Failure);
        if (ui->AES_Text->isEnabled())
            ui->AES_Text->setFocus(Qt::OtherFocusReason);
        return;
    }
    key_ = *entry.key;
    accept();
}

void AES::AES_Cancel_Click() {
    cancelled_ = true;
    QDialog::reject();
}

void AES::reject() {
    // Esc or the close button: a cancel, never a half-entered key switched on.
    AES_Cancel_Click();
}

bool AES::EnableTicked(AesKeyBytes& key, ErrorLine& errorLine, Dialogs& dialogs, QWidget* parent) {
    if (AesEnableTicked(key) == AesTickStep::KeepTick)
        return true;
    // The request flag stays up only while the dialog ends with a confirmed key: every
    // other way out of it is a cancel.
    AES dialog(key, errorLine, parent);
    quint8 aesEnableRequest = kAesEnableRequested;
    if (dialogs.exec(dialog) == QDialog::Accepted)
        key = dialog.key();
    else
        aesEnableRequest = kAesEnableCancelled;
    return AesTickAfterKeyDialog(aesEnableRequest);
}
