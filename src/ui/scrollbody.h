#pragma once
// A page that scrolls above a foot that stays in view: on a small screen the body of a
// page scrolls instead of squeezing its frames, while its command row (and whatever the
// page shows below it) keeps its place at the page's foot.

#include <QString>

class QScrollArea;
class QWidget;

namespace knet7 {

// The items of `page`'s box layout above the one that holds `footStart` move into a widget
// of their own (`name` + "Body", with their stretch) inside a scroll area (`name` +
// "Scroll") that takes their place with all the stretch; `footStart` and the items after
// it stay below. The scroll area shows the body whole whenever there is room.
QScrollArea* ScrollBodyAboveFoot(QWidget& page, QWidget& footStart, const QString& name);

} // namespace knet7
