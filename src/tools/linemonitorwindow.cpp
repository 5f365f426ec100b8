/*
 * Shows the lines of a LineMonitor in a modeless dialog. The monitor is attached to the port on
 * show and detached on hide. Every recorded line is kept in lines_, and shown_ counts how many of
 * them are already in the text view. Pause only stops the copying into the view, and releasing it
 * catches the view up. Clear resets both the list and the count, and Save writes the whole list,
 * shown or held.
 */
#include "linemonitorwindow.h"

#include "ui_linemonitorwindow.h"

#include "files/safefile.h"
#include "ui/dialogs.h"

#include <QScrollBar>

using namespace knet7;

LineMonitorWindow::LineMonitorWindow(CommPort& port, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::LineMonitorWindow>()), port_(port),
      dialogs_(dialogs) {
    ui->setupUi(this);
    setModal(false);
    connect(&monitor_, &LineMonitor::recorded, this, &LineMonitorWindow::append);
    connect(ui->LineMonitorPause, &QPushButton::toggled, this,
            &LineMonitorWindow::LineMonitorPause_Toggled);
    connect(ui->LineMonitorClear, &QPushButton::clicked, this,
            &LineMonitorWindow::LineMonitorClear_Click);
    connect(ui->LineMonitorSave, &QPushButton::clicked, this,
            &LineMonitorWindow::LineMonitorSave_Click);
    connect(ui->LineMonitorClose, &QPushButton::clicked, this, &QDialog::close);
}

LineMonitorWindow::~LineMonitorWindow() = default;

LineMonitorWindow* LineMonitorWindow::ShowFor(CommPort& port, Dialogs& dialogs, QWidget* parent) {
    // `parent` must not be null. Only its direct children are searched, by object name, so
    // repeated calls bring back the same window instead of opening another.
    auto* window = parent->findChild<LineMonitorWindow*>(QStringLiteral("LineMonitorWindow"),
                                                         Qt::FindDirectChildrenOnly);
    if (!window)
        window = new LineMonitorWindow(port, dialogs, parent);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void LineMonitorWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    monitor_.attach(port_);
}

void LineMonitorWindow::hideEvent(QHideEvent* event) {
    // Closed, the port has no listener again.
    monitor_.detach();
    QDialog::hideEvent(event);
}

void LineMonitorWindow::append(const LineRecord& record) {
    // The line is stored even while paused, so Save and a later release still have it.
    lines_ << LineRecordText(record);
    if (ui->LineMonitorPause->isChecked())
        return;
    // Copies every line not yet in the view, in order, so lines held during a pause come out
    // before the new one.
    for (; shown_ < lines_.size(); ++shown_)
        ui->LineMonitorText->appendPlainText(lines_[shown_]);
}

void LineMonitorWindow::LineMonitorPause_Toggled(bool paused) {
    if (paused)
        return;
    // Releasing Pause flushes the held lines in the order they were recorded.
    for (; shown_ < lines_.size(); ++shown_)
        ui->LineMonitorText->appendPlainText(lines_[shown_]);
}

void LineMonitorWindow::LineMonitorClear_Click() {
    lines_.clear();
    shown_ = 0;
    ui->LineMonitorText->clear();
    ui->LineMonitorStatus->clear();
}

void LineMonitorWindow::LineMonitorSave_Click() {
    const FileKind kind{tr("Save the line monitor"), tr("Text files (*.txt);;All files (*)")};
    const QString path =
        AskSaveFileName(dialogs_, this, QStringLiteral("line-monitor.txt"), kind,
                        QStringLiteral(".txt"));
    if (path.isEmpty())
        return;
    // Each line ends with a newline: lines "a" and "b" give "a\nb\n", and an empty list gives an
    // empty file.
    const QByteArray text = lines_.isEmpty() ? QByteArray() : (lines_.join(u'\n') + u'\n').toUtf8();
    const FileResult saved = SaveWholeFile(path, text);
    // The result is reported in the window's own status line, not in a dialog.
    ui->LineMonitorStatus->setText(saved.ok ? tr("Saved to %1").arg(path) : saved.errorText);
}
