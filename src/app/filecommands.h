#pragma once
// The File menu of the main window: open, save, save as, the recent files, the active
// file in the caption, and the checks that keep edits from being lost: leaving and
// opening another file first offer to save a changed configuration (Yes, No or Cancel),
// and a save that is cancelled or fails keeps the window and its configuration. A read
// from a unit detaches the window from the file: the configuration is the unit's, and
// Save asks for a name (the unit's backup name in the last folder) until it is saved or
// another file is opened. Ctrl+S without a file to save to acts as Save As. The caption
// carries the mark of unsaved changes ("[*]"); the window says when it shows.

#include "files/rmnfile.h"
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
        // The cycles of a link test log not saved yet (0: none): leaving would lose it,
        // and Yes does not save it; the exit question's details say so.
        std::function<int()> unsavedLogCycles;
    };

    FileCommands(Ui::Form1& ui, knet7::Configuration& config, knet7::Dialogs& dialogs,
                 QMainWindow& window, WindowSettings& settings, Window hooks,
                 QObject* parent = nullptr);

    void open_Click();
    // Opens a file of the recent list; one that has gone is dropped with a message.
    void openRecent(const QString& path);
    // Opens the file at `path` (a unit of the network window), first offering to save a
    // changed configuration.
    void openFile(const QString& path);
    // Opens a configuration kept elsewhere (a record of the history) as a file is opened,
    // first offering to save a changed one; like a read, it belongs to no file: Save asks
    // for a name. `source` says where it comes from. The port in use stays.
    void openStored(const knet7::RmnRecord& record, const QString& source);
    // True when the file was saved. Without a file to save to (nothing opened yet, or a
    // read from a unit since) Save asks for a name as Save As does.
    bool save_Click();
    bool saveas_Click();
    // A read from the unit on COM `port` replaced the configuration: it is no longer the
    // file's, and no later save writes over the file that was open.
    void takeUnitConfiguration(int port);
    // Where the configuration comes from when it is not a file's ("read from the unit on
    // COM 2, not saved"), else empty.
    const QString& unsavedSource() const { return unsavedSource_; }
    bool OpenConfigFile();
    bool SaveConfigFile();
    // The exit check shared by the Exit command and closing the window: packs the form and
    // offers to save a changed configuration, naming what changed, then closes the link.
    // True when the program may end: nothing changed, the user said No, or the save
    // succeeded; false when the user said Cancel (Esc, the box's close button) or the save
    // was cancelled or failed: the window stays with its configuration and link as they
    // were.
    bool offerToSaveChanges();

    // The recent-files menu as the settings hold it.
    void showRecentFiles();

Q_SIGNALS:
    // An opened file set another serial port than the one in use.
    void portSetByFile(int previousPort, int filePort, const QString& fileName);
    // Where the configuration comes from changed (see unsavedSource()).
    void sourceChanged(const QString& unsavedSource);
    // The configuration was saved: the form holds what the file holds.
    void configurationSaved();

private:
    void showActiveFile();
    // Before another file replaces a changed configuration: save, discard or cancel.
    // True when the open may go on.
    bool offerToSaveBeforeOpen();
    void openPath(const QString& path);
    void addRecentFile(const QString& path);
    // The configuration belongs to the file `path` from now on.
    void attach(const QString& path);

    Ui::Form1& ui;
    knet7::Configuration& config_;
    knet7::Dialogs& dialogs_;
    QMainWindow& window_;
    WindowSettings& settings_;
    Window hooks_;
    QString unsavedSource_;
};
