/*
 * Wraps the upper part of a page's box layout in a scroll area so that only the foot stays fixed.
 * holds finds the first item that is footStart or contains it, and every item above that item is
 * moved, stretch and all, into a new body widget, which the scroll area then shows.
 */
#include "ui/scrollbody.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace knet7 {

namespace {

// Whether the layout item is `w` or holds it.
bool holds(QLayoutItem* item, const QWidget* w) {
    if (item->widget() == w)
        return true;
    // Nested layouts are searched recursively, so footStart may sit deep inside a row of the
    // layout.
    if (QLayout* l = item->layout()) {
        for (int i = 0; i < l->count(); ++i)
            if (holds(l->itemAt(i), w))
                return true;
    }
    return false;
}

} // namespace

QScrollArea* ScrollBodyAboveFoot(QWidget& page, QWidget& footStart, const QString& name) {
    auto* layout = qobject_cast<QBoxLayout*>(page.layout());
    // Without a box layout nothing is moved and no scroll area is made.
    if (!layout)
        return nullptr;
    int foot = 0;
    // If no item holds footStart, foot ends at count() and every item moves into the body.
    while (foot < layout->count() && !holds(layout->itemAt(foot), &footStart))
        ++foot;
    auto* body = new QWidget;
    body->setObjectName(name + QStringLiteral("Body"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(layout->spacing());
    for (int i = 0; i < foot; ++i) {
        // Index 0 is used each time because takeAt shifts the rest up; the stretch is read before
        // the item is taken out.
        const int stretch = layout->stretch(0);
        QLayoutItem* item = layout->takeAt(0);
        if (QWidget* w = item->widget()) {
            // Only the wrapper item is deleted; addWidget reparents the widget to the body.
            delete item;
            bodyLayout->addWidget(w);
        } else if (QLayout* l = item->layout()) {
            bodyLayout->addLayout(l); // taken out of the page's layout, it has no parent
        } else {
            bodyLayout->addItem(item);
        }
        // Each pass adds exactly one item to bodyLayout, so index i is the item just added.
        bodyLayout->setStretch(i, stretch);
    }
    auto* scroll = new QScrollArea;
    scroll->setObjectName(name + QStringLiteral("Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(body);
    // Placed first, with all the stretch, the scroll area takes the room the moved items had,
    // above the foot.
    layout->insertWidget(0, scroll, 1);
    return scroll;
}

} // namespace knet7
