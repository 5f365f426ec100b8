#pragma once
// Where the program's modal windows appear: at a distance from the main window's
// top-left corner, given in twips (1440 to the inch) as the forms were drawn.

class QWidget;

namespace knet7 {

// Pixels of `twips` on the screen of `widget` (15 twips a pixel at 96 dots per inch).
int TwipsToPixels(const QWidget& widget, int twips);

// Moves `window` `rightTwips` right of and `downTwips` below the top-left corner of the
// window of its parent; a window without parent stays where the system puts it.
void PlaceFromMainWindow(QWidget& window, int rightTwips, int downTwips);

// Moves `window` to the centre of the available area of the screen it is on.
void CentreOnScreen(QWidget& window);

} // namespace knet7
