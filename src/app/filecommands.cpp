#include "filecommands.h"

#include "ui_form1.h"
#include "windowsettings.h"

#include "profile/configdiff.h"
#include "shell/exitquestion.h"
#include "files/rmnfile.h"
#include "files/writechecks.h"
#include "link/portmap.h"
#include "ui/dialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using namespace knet7;

namespace {

const QString kFilePreset = QStringLiteral("*.rmn");
// Where the caption shows "*" while the window is modified (QWidget::setWindowModified).
const QString kModifiedMark = QStringLiteral("[*]");

bool hasRmnExtension(const QString& path) {
    return path.right(4).toLower() == QLatin1String(".rmn");
}

} // namespace

FileCommands::FileCommands(Ui::Form1& form, Configuration& config, Dialogs& dialogs,
                           QMainWindow& window, WindowSettings& settings, Window hooks,
                           QObject* parent)
    : QObject(parent), ui(form), config_(config), dialogs_(dialogs), window_(window),
      settings_(settings), hooks_(std::move(hooks)) {
    showRecentFiles();
    showActiveFile();
    // Ctrl+S while Save is not offered (no file yet, or a read since): Save As. It
    // holds the key only while Save does not, so the two never compete for it.
    auto* saveKey = new QAction(&window_);
    saveKey->setObjectName(QStringLiteral("savekey"));
    saveKey->setShortcut(ui.save->shortcut());
    saveKey->setShortcutContext(Qt::WindowShortcut);
    window_.addAction(saveKey);
    const auto offer = [this, saveKey] {
        saveKey->setEnabled(!ui.save->isEnabled() && ui.saveas->isEnabled());
    };
    connect(ui.save, &QAction::changed, saveKey, offer);
    connect(ui.saveas, &QAction::changed, saveKey, offer);
    offer();
    connect(saveKey, &QAction::triggered, this, [this] { saveas_Click(); });
}

void FileCommands::showActiveFile() {
    const QString caption = tr("K-NET-7 Setup");
    if (config_.dataFileName.isEmpty()) {
        window_.setWindowTitle((unsavedSource_.isEmpty()
                                    ? caption
                                    : caption + QStringLiteral(" - ") + unsavedSource_) +
                               kModifiedMark);
        return;
    }
    window_.setWindowTitle(
        caption + tr("          Active file: %1").arg(QFileInfo(config_.dataFileName).fileName()) +
        kModifiedMark);
}

// ---------------------------------------------------------------------------------
// Open

bool FileCommands::offerToSaveBeforeOpen() {
    // Only the user's edits count here: the unit's counter, which every gathering packs
    // as 0, is not worth a question before another file is opened. Without edits the
    // image stays exactly as it was loaded.
    const ParamBlock block = config_.paramBlock;
    const ConfigModel model = config_.model;
    hooks_.gatherAndPack();
    if (!config_.IsEditedBeyondCounter()) {
        config_.paramBlock = block;
        config_.model = model;
        return true;
    }
    const Answer answer = dialogs_.messageBox(
        &window_, tr("Configuration has changed. Save to File before opening another ?"),
        StyleYesNoCancel | StyleExclamation, tr("Change in configuration data"),
        DifferenceLines(ConfigurationChanges(config_)).join(QLatin1Char('\n')));
    switch (answer) {
    case Answer::Yes:
        // Only a saved configuration gives way to the file.
        return ui.save->isEnabled() ? save_Click() : saveas_Click();
    case Answer::No:
        return true;
    case Answer::Ok:
    case Answer::Cancel:
        break;
    }
    // Cancel: the configuration stays as it was, not even packed.
    config_.paramBlock = block;
    config_.model = model;
    return false;
}

void FileCommands::open_Click() {
    if (!offerToSaveBeforeOpen())
        return;
    const QString path = dialogs_.openFileName(&window_, kFilePreset);
    if (path.isEmpty())
        return; // the dialog was cancelled
    openPath(path);
}

void FileCommands::openRecent(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        // Never opened as an empty configuration: the entry goes, and the user is told.
        settings_.values.recentFiles.removeAll(path);
        settings_.save();
        showRecentFiles();
        dialogs_.messageBox(&window_,
                            tr("%1\n\nThis file is no longer there. It has been removed from "
                               "the recent files.")
                                .arg(path),
                            StyleExclamation, tr("Recent Files"));
        return;
    }
    if (!offerToSaveBeforeOpen())
        return;
    openPath(path);
}

void FileCommands::openFile(const QString& path) {
    if (!offerToSaveBeforeOpen())
        return;
    openPath(path);
}

void FileCommands::openStored(const knet7::RmnRecord& record, const QString& source) {
    if (!offerToSaveBeforeOpen())
        return;
    knet7::RmnRecord stored = record;
    stored.comPortNumber = quint8(config_.comPortNumber);
    LoadRecordIntoConfiguration(stored, config_);
    hooks_.showLoaded();
    config_.dataFileName.clear();
    unsavedSource_ = source + QStringLiteral(", not saved");
    ui.save->setEnabled(true);
    showActiveFile();
    Q_EMIT sourceChanged(unsavedSource_);
}

void FileCommands::openPath(const QString& path) {
    if (!hasRmnExtension(path)) {
        // The refused name does not become the active file: a later Save must not write
        // over a file that is no configuration.
        dialogs_.messageBox(&window_, tr("Unknow Extension"), StyleCritical, tr("File Error"));
        return;
    }
    const QString previous = config_.dataFileName;
    const bool couldSave = ui.save->isEnabled();
    const int previousPort = config_.comPortNumber;
    config_.dataFileName = path;
    // The caption names the file before it is read, so a refused file shows in it.
    showActiveFile();
    ui.save->setEnabled(true);
    const bool opened = OpenConfigFile();
    if (config_.dataFileName.isEmpty()) {
        // A file that could not be read at all does not become the active file: Save
        // keeps writing where it wrote before.
        config_.dataFileName = previous;
        showActiveFile();
        ui.save->setEnabled(couldSave);
    }
    if (!opened)
        return;
    attach(path);
    addRecentFile(path);
    if (config_.comPortNumber != previousPort)
        Q_EMIT portSetByFile(previousPort, config_.comPortNumber, QFileInfo(path).fileName());
}

bool FileCommands::OpenConfigFile() {
    const RmnOpenResult opened = OpenRmnFile(config_.dataFileName);
    switch (opened.status) {
    case RmnOpenResult::BadFormat:
        ui.save->setEnabled(false);
        dialogs_.messageBox(&window_, tr("Bad data file format"), StyleOkOnly,
                            tr("Data File Error"));
        return false;
    case RmnOpenResult::AccessError:
        // Missing, unreadable, a folder: the system's own words, nothing is loaded.
        config_.dataFileName.clear();
        dialogs_.messageBox(&window_, opened.errorText, StyleOkOnly, opened.errorText);
        return false;
    case RmnOpenResult::Opened:
        break;
    }
    LoadRecordIntoConfiguration(opened.record, config_);
    hooks_.showLoaded();
    return true;
}

// ---------------------------------------------------------------------------------
// Save and save as

bool FileCommands::save_Click() {
    if (config_.dataFileName.isEmpty())
        return saveas_Click();
    return SaveConfigFile();
}

bool FileCommands::saveas_Click() {
    // A configuration read from a unit is offered under the unit's backup name, in the
    // folder last used.
    const QString preset =
        unsavedSource_.isEmpty()
            ? kFilePreset
            : QFileInfo(UnitBackupPath(QString(), QDir::homePath(), QDateTime::currentDateTime()))
                  .fileName();
    const QString path = AskSaveFileName(dialogs_, &window_, preset, {}, QStringLiteral(".rmn"));
    if (path.isEmpty())
        return false; // cancelled: the active file stays what it was
    config_.dataFileName = path;
    attach(path);
    const bool saved = SaveConfigFile();
    ui.save->setEnabled(true);
    return saved;
}

void FileCommands::takeUnitConfiguration(int port) {
    config_.dataFileName.clear();
    unsavedSource_ = tr("read from the unit on %1, not saved").arg(PortMap::ComLabel(port));
    // Save stays offered: it asks for a name.
    ui.save->setEnabled(true);
    showActiveFile();
    Q_EMIT sourceChanged(unsavedSource_);
}

void FileCommands::attach(const QString& path) {
    config_.dataFileName = path;
    if (!unsavedSource_.isEmpty()) {
        unsavedSource_.clear();
        Q_EMIT sourceChanged(unsavedSource_);
    }
    showActiveFile();
}

bool FileCommands::SaveConfigFile() {
    // Three attempts, each failure reported; the reference moves only with a saved file.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        hooks_.gatherAndPack();
        const RmnSaveResult saved =
            SaveRmnFile(config_.dataFileName, RecordFromConfiguration(config_));
        if (saved.ok) {
            config_.TakeReference();
            addRecentFile(config_.dataFileName);
            Q_EMIT configurationSaved();
            return true;
        }
        dialogs_.messageBox(&window_, tr("%1.  Protected disk ?").arg(saved.errorText), StyleOkOnly,
                            saved.errorText);
    }
    return false;
}

// ---------------------------------------------------------------------------------
// Recent files

void FileCommands::addRecentFile(const QString& path) {
    settings_.values.recentFiles = WithRecentFile(settings_.values.recentFiles, path);
    settings_.save();
    showRecentFiles();
}

void FileCommands::showRecentFiles() {
    QMenu* menu = ui.recentfiles;
    // The item being chosen may be the one that runs this: the old items go later.
    for (QAction* a : menu->actions()) {
        menu->removeAction(a);
        a->deleteLater();
    }
    const QStringList& files = settings_.values.recentFiles;
    for (int i = 0; i < files.size(); ++i) {
        const QFileInfo info(files[i]);
        QAction* item =
            menu->addAction(QStringLiteral("&%1  %2   (%3)")
                                .arg(i + 1)
                                .arg(info.fileName(), QDir::toNativeSeparators(info.path())));
        item->setObjectName(QStringLiteral("recentfile_%1").arg(i));
        item->setData(files[i]);
        const QString path = files[i];
        connect(item, &QAction::triggered, this, [this, path] { openRecent(path); });
    }
    menu->setEnabled(!files.isEmpty());
}

// ---------------------------------------------------------------------------------
// Leaving the program

bool FileCommands::offerToSaveChanges() {
    const ParamBlock block = config_.paramBlock;
    const ConfigModel model = config_.model;
    hooks_.gatherAndPack();
    if (!config_.IsConfigChanged()) {
        hooks_.closeLink();
        return true;
    }
    // Everything leaving would lose, and what Yes saves of it.
    UnsavedWork unsaved;
    unsaved.changes = ConfigurationChanges(config_);
    unsaved.savedPort = config_.reference.comPortNumber();
    unsaved.port = config_.comPortNumber;
    if (ui.save->isEnabled() && !config_.dataFileName.isEmpty())
        unsaved.saveFileName = QFileInfo(config_.dataFileName).fileName();
    unsaved.unsavedLogCycles = hooks_.unsavedLogCycles ? hooks_.unsavedLogCycles() : 0;
    const Answer answer = dialogs_.messageBox(
        &window_, tr("Configuration has changed. Save to File ?"),
        StyleYesNoCancel | StyleExclamation | StyleDefaultButton2,
        tr("Change in configuration data"), ExitQuestionDetails(unsaved).join(QLatin1Char('\n')));
    switch (answer) {
    case Answer::No:
        hooks_.closeLink();
        return true;
    case Answer::Yes:
        // A save that is cancelled or fails (and has reported itself) keeps the window open
        // with the configuration as it is.
        if (!(ui.save->isEnabled() ? save_Click() : saveas_Click()))
            return false;
        hooks_.closeLink();
        return true;
    case Answer::Ok:
    case Answer::Cancel:
        break;
    }
    // Cancel: nothing happened, not even the packing of the form.
    config_.paramBlock = block;
    config_.model = model;
    return false;
}
