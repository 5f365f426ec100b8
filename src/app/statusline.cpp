#include "statusline.h"

#include "modes/statushints.h"
#include "shell/fixedtext.h"
#include "ui/controls.h"

#include <QEnterEvent>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTabBar>
#include <QScrollArea>
#include <QTabWidget>

using namespace knet7;

StatusLine::StatusLine(QWidget& window, std::function<QString(const QString&)> conditionalText,
                       QObject* parent)
    : QObject(parent), window_(window), conditionalText_(std::move(conditionalText)) {
    for (const StatusHint& hint : kStatusHints) {
        QWidget* w = control<QWidget>(window_, hint.Control);
        control<QLabel>(window_, hint.Label);
        w->setMouseTracking(true);
        w->installEventFilter(this);
        // The tooltip tells keyboard and screen-reader users the same; a text that
        // depends on the form is renewed whenever the control is pointed at or focused.
        w->setToolTip(hintText(w));
    }
    for (const StatusClear& clear : kStatusClears) {
        QWidget* w = control<QWidget>(window_, clear.Control);
        QLabel* label = control<QLabel>(window_, clear.Label);
        // The tab control's background is its tabs and the background of its pages.
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            watchSurface(tabs->tabBar(), label, clear.OnRelease);
            for (int i = 0; i < tabs->count(); ++i) {
                QWidget* page = tabs->widget(i);
                watchSurface(page, label, clear.OnRelease);
                // The body of a page scrolls: over it, the body is the surface the pointer
                // meets.
                const auto scrolls =
                    page->findChildren<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
                for (QScrollArea* scroll : scrolls)
                    watchSurface(scroll->widget(), label, clear.OnRelease);
            }
        }
        watchSurface(w, label, clear.OnRelease);
    }
}

void StatusLine::watchSurface(QWidget* w, QLabel* label, bool onRelease) {
    Surface& surface = surfaces_[w];
    surface.labels << label;
    surface.onRelease = surface.onRelease || onRelease;
    w->setMouseTracking(true);
    w->installEventFilter(this);
}

QString StatusLine::hintText(QObject* control) const {
    const StatusHint* hint = StatusHintFor(control->objectName());
    if (!hint)
        return QString();
    return hint->Text ? TranslatedText("StatusHints", hint->Text)
                      : conditionalText_(control->objectName());
}

// Only the surface's own background counts: a move over one of its controls reaches the
// surface too when the control lets it pass on to its parent.
void StatusLine::clearOver(QWidget* surface, const QEvent* event) const {
    const auto* pointer = static_cast<const QSinglePointEvent*>(event);
    if (surface->childAt(pointer->position().toPoint()))
        return;
    for (QLabel* label : surfaces_.value(surface).labels)
        label->setText(QString());
}

bool StatusLine::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (auto surface = surfaces_.constFind(watched); surface != surfaces_.constEnd()) {
        if (type == QEvent::Enter || type == QEvent::MouseMove ||
            (type == QEvent::MouseButtonRelease && surface->onRelease))
            clearOver(static_cast<QWidget*>(watched), event);
        return false;
    }
    const StatusHint* hint = StatusHintFor(watched->objectName());
    if (!hint)
        return false;
    switch (type) {
    case QEvent::Enter:
    case QEvent::MouseMove:
        control<QLabel>(window_, hint->Label)->setText(hintText(watched));
        break;
    case QEvent::ToolTip:
    case QEvent::FocusIn:
        if (!hint->Text)
            static_cast<QWidget*>(watched)->setToolTip(hintText(watched));
        break;
    default:
        break;
    }
    return false;
}
