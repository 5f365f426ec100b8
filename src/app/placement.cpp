/*
 * Places a child window relative to its main window's frame corner, with offsets in twips
 * converted at the main window's logical DPI (1440 twips per inch).
 */
#include "placement.h"

#include <QWidget>

namespace knet7 {

int TwipsToPixels(const QWidget& widget, int twips) {
    // Integer division truncates: 2000 twips at 96 dpi gives 192000 / 1440 = 133 pixels.
    return twips * widget.logicalDpiX() / 1440;
}

void PlaceFromMainWindow(QWidget& window, int rightTwips, int downTwips) {
    const QWidget* parent = window.parentWidget();
    // A window without a parent is left where it is.
    if (!parent)
        return;
    const QWidget* main = parent->window();
    window.move(main->frameGeometry().topLeft() +
                QPoint(TwipsToPixels(*main, rightTwips), TwipsToPixels(*main, downTwips)));
}

} // namespace knet7
