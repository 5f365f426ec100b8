/*
 * Turns twip offsets into pixels at the target window's logical DPI and moves modal windows
 * relative to the main window or to the centre of their screen.
 */
#include "ui/placement.h"

#include <QScreen>
#include <QWidget>

namespace knet7 {

int TwipsToPixels(const QWidget& widget, int twips) {
    // Integer division truncates: at 96 dpi, 1440 twips give 96 px and 1000 twips give 66 px, not
    // 67.
    return twips * widget.logicalDpiX() / 1440;
}

void PlaceFromMainWindow(QWidget& window, int rightTwips, int downTwips) {
    const QWidget* parent = window.parentWidget();
    if (!parent)
        return;
    const QWidget* main = parent->window();
    // The offset is measured from the main window's frame, including its title bar, at the main
    // window's DPI.
    window.move(main->frameGeometry().topLeft() +
                QPoint(TwipsToPixels(*main, rightTwips), TwipsToPixels(*main, downTwips)));
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    // Available geometry leaves out taskbars and docks, so the frame is centred on the usable
    // area.
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

} // namespace knet7
