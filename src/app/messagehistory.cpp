/*
 * Shows a MessageLog as text. The constructor fills the list once from log_.text(), and after that
 * the log's added signal appends each new entry, so an open window keeps following the log.
 * ShowFor keeps one window per parent by finding it by object name among the parent's direct
 * children.
 */
#include "messagehistory.h"

#include "ui_messagehistory.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QScrollBar>

using namespace knet7;

MessageHistory::MessageHistory(const MessageLog& log, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::MessageHistory>()), log_(log) {
    ui->setupUi(this);
    setModal(false);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    ui->MessageList->setFont(fixed);
    // The plain-text box drops its oldest lines once it holds more than kMaxEntries + 1 blocks.
    ui->MessageList->setMaximumBlockCount(MessageLog::kMaxEntries + 1);
    ui->MessageList->setPlainText(log_.text());
    connect(&log_, &MessageLog::added, this, &MessageHistory::append);
    connect(ui->CopyMessages, &QPushButton::clicked, this, &MessageHistory::copyAll);
    connect(ui->CloseMessages, &QPushButton::clicked, this, &QDialog::close);
}

MessageHistory::~MessageHistory() = default;

MessageHistory* MessageHistory::ShowFor(const MessageLog& log, QWidget* parent) {
    // This relies on the dialog's object name being "MessageHistory"; otherwise every call would
    // create another window.
    auto* window = parent->findChild<MessageHistory*>(QStringLiteral("MessageHistory"),
                                                      Qt::FindDirectChildrenOnly);
    if (!window)
        window = new MessageHistory(log, parent);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QString MessageHistory::listText() const {
    return ui->MessageList->toPlainText();
}

void MessageHistory::append(const LoggedMessage& entry) {
    QScrollBar* bar = ui->MessageList->verticalScrollBar();
    // The view scrolls to the end only when it was already there; a reader looking at older lines
    // is not moved.
    const bool atEnd = bar->value() == bar->maximum();
    ui->MessageList->appendPlainText(MessageLog::line(entry));
    if (atEnd)
        bar->setValue(bar->maximum());
}

void MessageHistory::copyAll() {
    QApplication::clipboard()->setText(listText());
}
