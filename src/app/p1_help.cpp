#include "p1_help.h"

#include "ui_p1_help.h"

#include "modes/modehelp.h"
#include "ui/placement.h"

#include <QKeyEvent>

using namespace knet7;

namespace {

// Below the main window's top, where the help window opens (at its left edge).
constexpr int kHelpDownTwips = 2000;

bool isModifierOnly(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_CapsLock ||
           key == Qt::Key_NumLock;
}

} // namespace

P1_Help::P1_Help(int helpTopic, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::P1_Help>()) {
    ui->setupUi(this);
    // The text keeps its "\r\n" line breaks; the text box wants one character a break.
    ui->Text1->setPlainText(
        ModeHelpText(helpTopic).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    connect(ui->Command1, &QPushButton::clicked, this, &P1_Help::Command1_Click);
    ui->Text1->installEventFilter(this);
    ui->Command1->installEventFilter(this);
    ui->Text1->setFocus();
}

P1_Help::~P1_Help() = default;

void P1_Help::Command1_Click() {
    accept();
}

// Any key in the text or on the button closes the window (a modifier alone is not yet a
// key: it waits for the key it modifies).
bool P1_Help::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == ui->Text1 || watched == ui->Command1)) {
        if (!isModifierOnly(static_cast<QKeyEvent*>(event)->key())) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void P1_Help::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    PlaceFromMainWindow(*this, 0, kHelpDownTwips);
}
