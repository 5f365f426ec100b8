#include "statusline.h"

#include "controls.h"

#include "modes/statushints.h"

#include <QEvent>
#include <QLabel>

using namespace knet7;

StatusLine::StatusLine(QWidget& window, std::function<QString(const QString&)> conditionalText,
                       QObject* parent)
    : QObject(parent), window_(window), conditionalText_(std::move(conditionalText)) {
    for (const StatusHint& hint : kStatusHints) {
        QWidget* w = control<QWidget>(window_, hint.Control);
        control<QLabel>(window_, hint.Label);
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

bool StatusLine::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Enter && event->type() != QEvent::MouseMove)
        return false;
    const StatusHint* hint = StatusHintFor(watched->objectName());
    if (!hint)
        return false;
    const QString text =
        hint->Text ? QString::fromUtf8(hint->Text) : conditionalText_(watched->objectName());
    control<QLabel>(window_, hint->Label)->setText(text);
    return false;
}
