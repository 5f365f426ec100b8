#pragma once
// Help for the main window: the mode help window P1_Help for a help button's topic, the
// user manual (menu item "Index" and F1), the about box Form3 (menu item "About"), and the
// logo images Image1, Image2, Image4, which open the manual's About page. The modal
// windows go through the dialog seam; the manual is a window of its own beside the main
// window, one for the whole run.

#include <QObject>
#include <QPointer>
#include <QString>

namespace Ui {
class Form1;
}
namespace knet7 {
class Dialogs;
}
class Form1;
class ManualWindow;
class QLabel;

class HelpControls : public QObject {
    Q_OBJECT
public:
    // The manual is shown in `language` ("en", "it") where it has the page in it.
    HelpControls(Ui::Form1& ui, knet7::Dialogs& dialogs, Form1& window, const QString& language,
                 QObject* parent = nullptr);

    // Handlers, under the names of the menu items.
    void italiano_Click(); // the manual's contents (also F1)
    void about_Click();    // the about box
    // P1_Help on a topic (1..4; any other shows an empty window).
    void showModeHelp(int topic);
    // The manual window on one of its pages, raised when it is open already.
    void showManualPage(const QString& page);

    // The folder the manual is read from (the installed one unless changed).
    QString manualDirectory() const { return manualDirectory_; }
    void setManualDirectory(const QString& directory);
    ManualWindow* manualWindow() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Ui::Form1& ui;
    knet7::Dialogs& dialogs_;
    Form1& window_;
    QList<QLabel*> logos_;
    QString manualDirectory_;
    QString language_;
    QPointer<ManualWindow> manual_;
};
