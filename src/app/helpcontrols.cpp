/*
 * Wires the main window's help entry points to their windows. The Index menu item and F1 open the
 * manual's contents, About runs Form3, and helpRequested runs P1_Help on a topic. Clicks on the
 * logos open the manual's About page. Modal windows run through the Dialogs object, while the
 * manual window is built on first use, kept in a QPointer and reused.
 */
#include "helpcontrols.h"

#include "form1.h"
#include "form3.h"
#include "manualwindow.h"
#include "p1_help.h"
#include "ui_form1.h"

#include "ui/controls.h"
#include "ui/dialogs.h"

#include <QMouseEvent>
#include <QShortcut>

using namespace knet7;

HelpControls::HelpControls(Ui::Form1& form, Dialogs& dialogs, Form1& window,
                           const QString& language, QObject* parent)
    : QObject(parent), ui(form), dialogs_(dialogs), window_(window),
      manualDirectory_(ManualWindow::ManualDirectory()), language_(language) {
    connect(ui.italiano, &QAction::triggered, this, &HelpControls::italiano_Click);
    connect(ui.about, &QAction::triggered, this, &HelpControls::about_Click);
    // The menu item's caption names F1 itself; the key works wherever the window has focus.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &window_);
    connect(f1, &QShortcut::activated, this, &HelpControls::italiano_Click);
    connect(&window_, &Form1::helpRequested, this, &HelpControls::showModeHelp);
    // Image4 sits on the link-test page, not in the window's own form.
    logos_ = {ui.Image1, ui.Image2, control<QLabel>(window_, "Image4")};
    // The installed filter sends the logos' mouse events to eventFilter, and the pointing cursor
    // shows that they can be clicked.
    for (QLabel* logo : logos_) {
        logo->setCursor(Qt::PointingHandCursor);
        logo->installEventFilter(this);
    }
}

void HelpControls::italiano_Click() {
    showManualPage(QString::fromLatin1(ManualWindow::kContentsPage));
}

void HelpControls::about_Click() {
    Form3 about(&window_);
    dialogs_.exec(about);
}

void HelpControls::showModeHelp(int topic) {
    P1_Help help(topic, &window_);
    dialogs_.exec(help);
}

void HelpControls::showManualPage(const QString& page) {
    if (!manual_) {
        manual_ = new ManualWindow(manualDirectory_, language_, &window_);
        // Qt::Window makes the manual a separate top-level window, though it keeps the main window
        // as its parent, which owns it.
        manual_->setWindowFlag(Qt::Window);
    }
    manual_->showPage(page);
    manual_->show();
    manual_->raise();
    manual_->activateWindow();
}

ManualWindow* HelpControls::manualWindow() const {
    return manual_;
}

void HelpControls::setManualDirectory(const QString& directory) {
    manualDirectory_ = directory;
    // Deleting the window clears the QPointer, so the next showManualPage builds a new one that
    // reads from the new folder; with no window open, the delete does nothing.
    delete manual_;
}

// A click on a logo (released over it) opens the manual's About page.
bool HelpControls::eventFilter(QObject* watched, QEvent* event) {
    auto* logo = qobject_cast<QLabel*>(watched);
    if (event->type() != QEvent::MouseButtonRelease || !logo || !logos_.contains(logo))
        return false;
    const auto* release = static_cast<QMouseEvent*>(event);
    if (release->button() == Qt::LeftButton && logo->rect().contains(release->position().toPoint()))
        showManualPage(QString::fromLatin1(ManualWindow::kAboutPage));
    // Returning false lets the label handle the release as it normally would.
    return false;
}
