#pragma once
// The main window's error line: ErrMsg1 with its copies ErrMsg2 (page 2) and ErrMsg3
// (link-test page). A message shows for 15 ticks of 300 ms from its last change, then
// the line clears itself. Every writer goes through this class, since a label has no
// change event of its own. Each text comes with its tone, decided by the outcome that
// produced it: a failure shows in the alarming style, a success in a calm one, an
// information in a neutral marked one, work in progress in the window's own colours. Every text shown is also announced (shown()),
// for the history of the Messages window.

#include "shell/messagelog.h"

#include <QObject>
#include <QTimer>

class QLabel;
class QTabWidget;

namespace knet7 {

class ErrorLine : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 300;
    static constexpr int kHoldTicks = 14; // ticks counted down before the clearing tick

    ErrorLine(QLabel* errMsg1, QLabel* errMsg2, QLabel* errMsg3, QTabWidget* tabs,
              QObject* parent = nullptr);

    // Sets the caption of ErrMsg1 (most writers). A change to a non-empty text shows it
    // and restarts the hold; on page 2 or the link-test page the copy shows it too.
    // The tone comes from the code that knows the outcome; there is no default.
    void setMessage1(const QString& text, MessageTone tone);
    // Sets the caption of ErrMsg2 (page-2 fields and the route editor).
    void setMessage2(const QString& text, MessageTone tone);

    QString message1() const;
    QString message2() const;
    // The tone ErrMsg1 shows its text in.
    MessageTone tone1() const { return tone1_; }

    // The style sheet of an error-line label in `tone`.
    static QString styleSheet(MessageTone tone);

    int holdTicks() const { return holdTicks_; }
    QTimer& timer() { return timer_; }

    // One tick of the hold timer (public so tests step it without waiting).
    void tick();

Q_SIGNALS:
    // A text appeared on the line (ErrMsg1 or ErrMsg2).
    void shown(const QString& text, knet7::MessageTone tone);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startHold();
    static void showIn(QLabel* label, const QString& text, MessageTone tone);

    QLabel* msg1_;
    QLabel* msg2_;
    QLabel* msg3_;
    QTabWidget* tabs_;
    QTimer timer_;
    int holdTicks_ = 0;
    MessageTone tone1_ = MessageTone::Failure;
};

} // namespace knet7
