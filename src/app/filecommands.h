#pragma once
// The File menu of the main window: open, save, save as, the recent files, the active
// file in the caption, and the checks that keep edits from being lost: leaving and
// opening another file first offer to save a changed configuration, and a save that is
// cancelled or fails keeps the window and its configuration.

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
class WindowSettings;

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
                 QMainWindow& window, WindowSettings& settings, Window hooks,
                 QObject* parent = nullptr);

    void open_Click();
    // Opens a file of the recent list; one that has gone is dropped with a message.
    void openRecent(const QString& path);
    // True when the file was saved.
    bool save_Click();
    bool saveas_Click();
    bool OpenConfigFile();
    bool SaveConfigFile();
    // The exit check shared by the Exit command and closing the window: closes the link,
    // packs the form and offers to save a changed configuration, naming what changed.
    // True when the program may end: nothing changed, the user said No, or the save
    // succeeded; false when the save was cancelled or failed (the window stays).
    bool offerToSaveChanges();

    // The recent-files menu as the settings hold it.
    void showRecentFiles();

Q_SIGNALS:
    // An opened file set another serial port than the one in use.
    void portSetByFile(int previousPort, int filePort, const QString& fileName);

private:
    void showActiveFile();
    // Before another file replaces a changed configuration: save, discard or cancel.
    // True when the open may go on.
    bool offerToSaveBeforeOpen();
    void openPath(const QString& path);
    void addRecentFile(const QString& path);

    Ui::Form1& ui;
    knet7::Configuration& config_;
    knet7::Dialogs& dialogs_;
    QMainWindow& window_;
    WindowSettings& settings_;
    Window hooks_;
};
