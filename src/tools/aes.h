#pragma once
// The AES key dialog of the second page (P2_AES_Key, and ticking P2_AES_En without a
// whole key): the 16 characters of the AES-128 key, each one byte. The key is a secret:
// the box masks it unless the technician asks to see it. Its messages go to the main
// window's ErrMsg2.

#include "tools/aeskey.h"

#include <QDialog>

#include <memory>

namespace Ui {
class AES;
}

namespace knet7 {
class Dialogs;
class ErrorLine;
} // namespace knet7

class QCheckBox;

class AES : public QDialog {
    Q_OBJECT
public:
    // Twips from the main window's top-left corner to the dialog's.
    static constexpr int kLeftTwips = 7600;
    static constexpr int kTopTwips = 5600;

    AES(const knet7::AesKeyBytes& key, knet7::ErrorLine& errorLine, QWidget* parent = nullptr);
    ~AES() override;

    // The key confirmed with AES_Ok (valid when the dialog was accepted).
    const knet7::AesKeyBytes& key() const { return key_; }
    // AES_Cancel (or Esc, or the close button) was used.
    bool cancelled() const { return cancelled_; }

    void AES_Ok_Click();
    void AES_Cancel_Click();

    // P2_AES_En ticked: with a whole key the tick stays; otherwise the key dialog opens
    // (through `dialogs`) and the box ends ticked unless it was cancelled. A confirmed
    // key is stored in `key`. Gives whether the box ends ticked.
    static bool EnableTicked(knet7::AesKeyBytes& key, knet7::ErrorLine& errorLine,
                             knet7::Dialogs& dialogs, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    std::unique_ptr<Ui::AES> ui;
    knet7::ErrorLine& errorLine_;
    knet7::AesKeyBytes key_{};
    bool cancelled_ = false;
};
