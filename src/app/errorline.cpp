/*
 * Shows short-lived error captions in three labels and hides them again after a hold measured in
 * timer ticks. A new non-empty caption restarts the hold. setMessage1 also copies its caption to
 * the second or third label while tab page 1 or 2 is current. tick counts the hold down, then
 * stops the timer and clears and hides all three labels. A click on the first or second label
 * dismisses it at once; a click on a non-empty third label restarts the hold.
 */
#include "errorline.h"

#include <QEvent>
#include <QLabel>
#include <QTabWidget>

namespace knet7 {

ErrorLine::ErrorLine(QLabel* errMsg1, QLabel* errMsg2, QLabel* errMsg3, QTabWidget* tabs,
                     QObject* parent)
    : QObject(parent), msg1_(errMsg1), msg2_(errMsg2), msg3_(errMsg3), tabs_(tabs) {
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &ErrorLine::tick);
    for (QLabel* l : {msg1_, msg2_, msg3_}) {
        l->setText(QString());
        l->hide();
        l->installEventFilter(this);
    }
}

QString ErrorLine::message1() const {
    return msg1_->text();
}

QString ErrorLine::message2() const {
    return msg2_->text();
}

void ErrorLine::startHold() {
    // Each tick takes one from holdTicks_, and the tick that finds it at zero clears the labels. A
    // hold of 3 therefore ends on the 4th tick.
    timer_.start(kTickMs);
    holdTicks_ = kHoldTicks;
}

void ErrorLine::setMessage1(const QString& text) {
    if (text == msg1_->text())
        return; // only a change of the caption starts the display
    msg1_->setText(text);
    // An empty caption only blanks the label: it stays shown, and the hold keeps running.
    if (text.isEmpty())
        return;
    msg1_->show();
    startHold();
    const int page = tabs_->currentIndex();
    QLabel* copy = page == 1 ? msg2_ : page == 2 ? msg3_ : nullptr;
    if (copy) {
        copy->setText(text);
        copy->show();
    }
}

void ErrorLine::setMessage2(const QString& text) {
    if (text == msg2_->text())
        return;
    msg2_->setText(text);
    if (text.isEmpty())
        return;
    msg2_->show();
    startHold();
}

void ErrorLine::tick() {
    if (holdTicks_ >= 1) {
        --holdTicks_;
        return;
    }
    timer_.stop();
    for (QLabel* l : {msg1_, msg2_, msg3_}) {
        l->setText(QString());
        l->hide();
    }
}

bool ErrorLine::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == msg1_ || watched == msg2_) {
            auto* l = static_cast<QLabel*>(watched);
            l->setText(QString());
            l->hide();
        } else if (watched == msg3_ && !msg3_->text().isEmpty()) {
            startHold();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace knet7
