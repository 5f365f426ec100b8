/*
 * Keeps the main window's error line and its page copies showing and clearing together. A setter
 * writes ErrMsg1 or ErrMsg2, styles it for its tone and calls startHold, which refills the count
 * that tick() drains every 300 ms; the tick after the count reaches zero clears and hides all
 * three labels. The event filter on the labels lets a click dismiss ErrMsg1 or ErrMsg2, or keep
 * the link-test copy up longer. All three labels share the one timer and count, so any new message
 * extends the display of every label.
 */
#include "ui/errorline.h"

#include <QEvent>
#include <QLabel>
#include <QTabWidget>

namespace knet7 {

ErrorLine::ErrorLine(QLabel* errMsg1, QLabel* errMsg2, QLabel* errMsg3, QTabWidget* tabs,
                     QObject* parent)
    : QObject(parent), msg1_(errMsg1), msg2_(errMsg2), msg3_(errMsg3), tabs_(tabs) {
    // The interval is set here and again by startHold, so the timer ticks at the same rate however
    // it is started.
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &ErrorLine::tick);
    for (QLabel* l : {msg1_, msg2_, msg3_}) {
        l->setText(QString());
        l->hide();
        l->installEventFilter(this);
        // A hidden line keeps its room: the controls around it never move.
        QSizePolicy policy = l->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        l->setSizePolicy(policy);
        // Every label starts in the failure style, so a text written straight into a label without
        // showIn still looks like an error.
        l->setStyleSheet(styleSheet(MessageTone::Failure));
    }
}

QString ErrorLine::message1() const {
    return msg1_->text();
}

QString ErrorLine::message2() const {
    return msg2_->text();
}

void ErrorLine::startHold() {
    timer_.start(kTickMs);
    // Fourteen ticks are counted down and the fifteenth clears the line, so a message stays up 15
    // × 300 ms = 4.5 s after its last change.
    holdTicks_ = kHoldTicks;
}

QString ErrorLine::styleSheet(MessageTone tone) {
    switch (tone) {
    case MessageTone::Success:
        return QStringLiteral("QLabel { color: #1b4d20; background-color: #e6f4e7; border: 1px "
                              "solid #9fcca3; border-radius: 3px; padding: 3px 8px; }");
    case MessageTone::Information:
        return QStringLiteral("QLabel { color: #0d3c61; background-color: #e8f1fa; border: 1px "
                              "solid #90b8dc; border-left: 4px solid #2f6fa8; border-radius: 3px; "
                              "padding: 3px 8px; }");
    case MessageTone::Progress:
        return QStringLiteral("QLabel { color: palette(window-text); background-color: "
                              "palette(alternate-base); border: 1px solid palette(mid); "
                              "border-radius: 3px; padding: 3px 8px; }");
    case MessageTone::Failure:
        // Failure, like any value not listed above, falls through to the alarming style below.
        break;
    }
    return QStringLiteral("QLabel { color: #8b0000; background-color: #fdecea; border: 1px solid "
                          "#e3a3a3; border-radius: 3px; padding: 3px 8px; font-weight: bold; }");
}

void ErrorLine::showIn(QLabel* label, const QString& text, MessageTone tone) {
    const QString style = styleSheet(tone);
    // The sheet is only replaced when it differs, so the label is not restyled on every message.
    if (label->styleSheet() != style)
        label->setStyleSheet(style);
    label->setText(text);
    label->show();
}

void ErrorLine::setMessage1(const QString& text, MessageTone tone) {
    if (text == msg1_->text())
        return; // only a change of the caption starts the display
    msg1_->setText(text);
    const int page = tabs_->currentIndex();
    // Tab index 1 is page 2, whose copy is ErrMsg2; index 2 is the link-test page, whose copy is
    // ErrMsg3; other pages show ErrMsg1 alone.
    QLabel* copy = page == 1 ? msg2_ : page == 2 ? msg3_ : nullptr;
    // Emptying neither stops the timer nor resets the count, and it leaves tone1_ at the tone of
    // the last text shown.
    if (text.isEmpty()) {
        // An emptied line shows no empty box, here or on the page's copy.
        msg1_->hide();
        if (copy) {
            copy->clear();
            copy->hide();
        }
        return;
    }
    tone1_ = tone;
    showIn(msg1_, text, tone);
    startHold();
    if (copy)
        showIn(copy, text, tone);
    Q_EMIT shown(text, tone);
}

void ErrorLine::setMessage2(const QString& text, MessageTone tone) {
    if (text == msg2_->text())
        return;
    // ErrMsg2 has no copy, and its tone is not kept the way tone1_ is.
    msg2_->setText(text);
    if (text.isEmpty()) {
        msg2_->hide();
        return;
    }
    showIn(msg2_, text, tone);
    startHold();
    Q_EMIT shown(text, tone);
}

void ErrorLine::tick() {
    // After startHold the count is 14, so the first 14 ticks only decrement it and the 15th
    // clears.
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
        // A click hides only the label clicked, not the page copies, and leaves the timer running.
        if (watched == msg1_ || watched == msg2_) {
            auto* l = static_cast<QLabel*>(watched);
            l->setText(QString());
            l->hide();
        } else if (watched == msg3_ && !msg3_->text().isEmpty()) {
            // Clicking the link-test copy while it shows text refills the hold, which also keeps
            // ErrMsg1 and ErrMsg2 up.
            startHold();
        }
    }
    // The event is passed on, not consumed, so the label still gets its click.
    return QObject::eventFilter(watched, event);
}

} // namespace knet7
