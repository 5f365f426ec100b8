#pragma once
// The "Messages" window: every text the error line has shown since the program started,
// with its time and whether it told of a success or a failure, selectable and copyable.
// It is not modal: it stays open beside the main window and grows as texts appear.

#include "shell/messagelog.h"

#include <QDialog>

#include <memory>

namespace Ui {
class MessageHistory;
}

class MessageHistory : public QDialog {
    Q_OBJECT
public:
    MessageHistory(const knet7::MessageLog& log, QWidget* parent = nullptr);
    ~MessageHistory() override;

    // Shows the one window of `parent` over `log`, created on first use, and brings it to
    // the front.
    static MessageHistory* ShowFor(const knet7::MessageLog& log, QWidget* parent);

    // What the list shows.
    QString listText() const;

private:
    void append(const knet7::LoggedMessage& entry);
    void copyAll();

    std::unique_ptr<Ui::MessageHistory> ui;
    const knet7::MessageLog& log_;
};
