#pragma once
// The counter dialog of the second page (P2_ResCount): the new value of the radio
// modem's pulse counter, checked as typed, confirmed, and written in a frame of its own
// outside the configuration write. Its messages go to the main window's ErrMsg1.

#include "tools/counterwritetransaction.h"

#include <QDialog>

#include <memory>

namespace Ui {
class CounterWrite;
}

namespace knet7 {
class Dialogs;
class ErrorLine;
} // namespace knet7

class CounterWrite : public QDialog {
    Q_OBJECT
public:
    // `counterText` is the text of P2_Counter.
    CounterWrite(knet7::CommPort& port, int comPortNumber, const QString& counterText,
                 knet7::ErrorLine& errorLine, knet7::Dialogs& dialogs, QWidget* parent = nullptr);
    ~CounterWrite() override;

    // The radio modem took the value (the dialog then closes with Accepted).
    bool written() const { return written_; }

    void Text1_GotFocus();
    void Text1_LostFocus();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

Q_SIGNALS:
    // The frame goes out (true) and its answer has been taken (false): only then does the
    // counter write hold the port.
    void writingChanged(bool writing);
    // A write of `value` ended, written or not (the history records it).
    void writeEnded(quint32 value, const knet7::CounterWriteResult& result);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    bool checkText();
    void writeFinished(const knet7::CounterWriteResult& result);
    quint32 value_ = 0; // of the write under way

    std::unique_ptr<Ui::CounterWrite> ui;
    knet7::CounterWriteTransaction transaction_;
    int comPortNumber_;
    knet7::ErrorLine& errorLine_;
    knet7::Dialogs& dialogs_;
    bool written_ = false;
};
