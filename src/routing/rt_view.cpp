/*
 * Builds and shows the read-only routing-table listing. The constructor fills a fixed-width text
 * box with the listing text and widens the dialog so the longest line fits. It also puts an event
 * filter on the box, so Esc, Return, Enter or Space accept the dialog. ShowListing focuses the
 * target-address field before and after a modal run through Dialogs, and showEvent places the
 * window and gives the text box the focus.
 */
#include "rt_view.h"

#include "ui_rt_view.h"

#include "routing/routinglisting.h"
#include "ui/dialogs.h"
#include "ui/placement.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QScrollBar>

using namespace knet7;

namespace {
// The longest listing line and a little room for the scroll bar.
constexpr int kListingColumns = 74;
} // namespace

RT_View::RT_View(const RoutingTable& table, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::RT_View>()) {
    ui->setupUi(this);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    ui->RT_TextBox->setFont(font);
    ui->RT_TextBox->setFocusPolicy(Qt::StrongFocus);
    // The listing's CR LF line ends are one paragraph break each in the text box.
    ui->RT_TextBox->setPlainText(
        RoutingListingText(table).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    ui->RT_TextBox->installEventFilter(this);
    const QFontMetrics metrics(font);
    // The dialog keeps at least its designed width and grows to 74 digit advances of the fixed
    // font, plus the vertical scroll bar and 8 pixels of margin, so a listing line needs no
    // horizontal scrolling.
    resize(qMax(width(), metrics.horizontalAdvance(QString(kListingColumns, QLatin1Char('0'))) +
                             ui->RT_TextBox->verticalScrollBar()->sizeHint().width() + 8),
           height());
}

RT_View::~RT_View() = default;

void RT_View::ShowListing(Dialogs& dialogs, const RoutingTable& table, QWidget* targetAddr,
                          QWidget* parent) {
    if (targetAddr && targetAddr->isEnabled())
        targetAddr->setFocus(Qt::OtherFocusReason);
    RT_View view(table, parent);
    dialogs.exec(view);
    // The enabled state is read again after the run rather than reusing the first check.
    if (targetAddr && targetAddr->isEnabled())
        targetAddr->setFocus(Qt::OtherFocusReason);
}

bool RT_View::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->RT_TextBox && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Space is taken here too, so it closes the listing instead of reaching the text box.
            accept();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RT_View::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // At the main window's own left and top.
    PlaceFromMainWindow(*this, 0, 0);
    ui->RT_TextBox->setFocus(Qt::OtherFocusReason);
}
