#pragma once
// View > "Line monitor": the bytes sent and received on the link's port, live, each line
// with its time, direction and the name of the frame (the core's LineMonitor). Read-only;
// Pause holds the view (nothing is lost: the lines held appear when it is released),
// Clear empties it, "Save as..." writes it as text. The monitor listens only while the
// window is shown.

#include "monitor/linemonitor.h"

#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class LineMonitorWindow;
}

namespace knet7 {
class CommPort;
class Dialogs;
} // namespace knet7

class LineMonitorWindow : public QDialog {
    Q_OBJECT
public:
    LineMonitorWindow(knet7::CommPort& port, knet7::Dialogs& dialogs, QWidget* parent = nullptr);
    ~LineMonitorWindow() override;

    // Shows the one window of `parent` on `port`, created on first use, and brings it to
    // the front.
    static LineMonitorWindow* ShowFor(knet7::CommPort& port, knet7::Dialogs& dialogs,
                                      QWidget* parent);

    // Every line recorded since the last Clear, shown or held by Pause.
    const QStringList& lines() const { return lines_; }

    void LineMonitorPause_Toggled(bool paused);
    void LineMonitorClear_Click();
    void LineMonitorSave_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void append(const knet7::LineRecord& record);

    std::unique_ptr<Ui::LineMonitorWindow> ui;
    knet7::CommPort& port_;
    knet7::Dialogs& dialogs_;
    knet7::LineMonitor monitor_;
    QStringList lines_;
    qsizetype shown_ = 0; // lines_ already in the view
};
