#pragma once
// The File menu of the main window: open, save, save as, the active file in the caption,
// and the exit check that offers to save a changed configuration.

#include "model/configuration.h"

#include <QObject>

#include <functional>

namespace Ui {
class Form1;
}
namespace knet7 {
class Dialogs;
}
class QMainWindow;

class FileCommands : public QObject {
    Q_OBJECT
public:
    // What the window does for the file commands.
    struct Window {
        // The form into the model, the model into the block (before every save and the
        // exit check).
        std::function<void()> gatherAndPack;
        // A configuration was loaded into the image: show it.
        std::function<void()> showLoaded;
        // Leaving: the link closes.
        std::function<void()> closeLink;
    };

    FileCommands(Ui::Form1& ui, knet7::Configuration& config, knet7::Dialogs& dialogs,
                 QMainWindow& window, Window hooks, QObject* parent = nullptr);

    void open_Click();
    void save_Click();
    void saveas_Click();
    void OpenConfigFile();
    void SaveConfigFile();
    // The exit check shared by the Exit command and closing the window: closes the link,
    // packs the form and offers to save a changed configuration.
    void offerToSaveChanges();

private:
    void showActiveFile();

    Ui::Form1& ui;
    knet7::Configuration& config_;
    knet7::Dialogs& dialogs_;
    QMainWindow& window_;
    Window hooks_;
};
