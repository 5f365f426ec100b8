#include "filecommands.h"

#include "dialogs.h"
#include "ui_form1.h"

#include "files/rmnfile.h"

#include <QFileInfo>

using namespace knet7;

namespace {

const QString kFilePreset = QStringLiteral("*.rmn");
const QString kWindowCaption = QStringLiteral("K-NET-7 Setup");
const QString kActiveFile = QStringLiteral("          Active file: ");

bool hasRmnExtension(const QString& path) {
    return path.right(4).toLower() == QLatin1String(".rmn");
}

} // namespace

FileCommands::FileCommands(Ui::Form1& form, Configuration& config, Dialogs& dialogs,
                           QMainWindow& window, Window hooks, QObject* parent)
    : QObject(parent), ui(form), config_(config), dialogs_(dialogs), window_(window),
      hooks_(std::move(hooks)) {}

void FileCommands::showActiveFile() {
    if (config_.dataFileName.isEmpty()) {
        window_.setWindowTitle(kWindowCaption);
        return;
    }
    window_.setWindowTitle(kWindowCaption + kActiveFile +
                           QFileInfo(config_.dataFileName).fileName());
}

// ---------------------------------------------------------------------------------
// Open

void FileCommands::open_Click() {
    const QString path = dialogs_.openFileName(&window_, kFilePreset);
    if (path.isEmpty())
        return; // the dialog was cancelled
    if (!hasRmnExtension(path)) {
        // The refused name does not become the active file: a later Save must not write
        // over a file that is no configuration.
        dialogs_.messageBox(&window_, QStringLiteral("Unknow Extension"), StyleCritical,
                            QStringLiteral("File Error"));
        return;
    }
    const QString previous = config_.dataFileName;
    const bool couldSave = ui.save->isEnabled();
    config_.dataFileName = path;
    // The caption names the file before it is read, so a refused file shows in it.
    showActiveFile();
    ui.save->setEnabled(true);
    OpenConfigFile();
    if (config_.dataFileName.isEmpty()) {
        // A file that could not be read at all does not become the active file: Save
        // keeps writing where it wrote before.
        config_.dataFileName = previous;
        showActiveFile();
        ui.save->setEnabled(couldSave);
    }
}

void FileCommands::OpenConfigFile() {
    const RmnOpenResult opened = OpenRmnFile(config_.dataFileName);
    switch (opened.status) {
    case RmnOpenResult::BadFormat:
        ui.save->setEnabled(false);
        dialogs_.messageBox(&window_, QString::fromLatin1(kBadDataFileFormat), StyleOkOnly,
                            QStringLiteral("Data File Error"));
        return;
    case RmnOpenResult::AccessError:
        // Missing, unreadable, a folder: the system's own words, nothing is loaded.
        config_.dataFileName.clear();
        dialogs_.messageBox(&window_, opened.errorText, StyleOkOnly, opened.errorText);
        return;
    case RmnOpenResult::Opened:
        break;
    }
    LoadRecordIntoConfiguration(opened.record, config_);
    hooks_.showLoaded();
}

// ---------------------------------------------------------------------------------
// Save and save as

void FileCommands::save_Click() {
    SaveConfigFile();
}

void FileCommands::saveas_Click() {
    QString path;
    for (;;) {
        path = dialogs_.saveFileName(&window_, kFilePreset);
        if (path.isEmpty())
            return; // cancelled: the active file stays what it was
        if (!QFileInfo::exists(path) && !hasRmnExtension(path))
            path += QStringLiteral(".rmn");
        // A file already there, under the name as chosen or as completed, is only
        // replaced when the user says so.
        if (!QFileInfo::exists(path))
            break;
        if (dialogs_.messageBox(&window_, QStringLiteral("File Already Existing, OVERWRITE ?"),
                                StyleYesNo | StyleCritical | StyleDefaultButton2,
                                QStringLiteral("File Overwrite")) == Answer::Yes)
            break;
    }
    config_.dataFileName = path;
    showActiveFile();
    SaveConfigFile();
    ui.save->setEnabled(true);
}

void FileCommands::SaveConfigFile() {
    // Three attempts, each failure reported; the reference moves only with a saved file.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        hooks_.gatherAndPack();
        const RmnSaveResult saved =
            SaveRmnFile(config_.dataFileName, RecordFromConfiguration(config_));
        if (saved.ok) {
            config_.TakeReference();
            return;
        }
        dialogs_.messageBox(&window_, saved.errorText + QStringLiteral(".  Protected disk ?"),
                            StyleOkOnly, saved.errorText);
    }
}

// ---------------------------------------------------------------------------------
// Leaving the program

void FileCommands::offerToSaveChanges() {
    hooks_.closeLink();
    hooks_.gatherAndPack();
    if (!config_.IsConfigChanged())
        return;
    const Answer answer =
        dialogs_.messageBox(&window_, QStringLiteral("Configuration has changed. Save to File ?"),
                            StyleYesNo | StyleExclamation | StyleDefaultButton2,
                            QStringLiteral("Change in configuration data"));
    if (answer != Answer::Yes)
        return;
    // A failed save has reported itself; the program ends all the same.
    if (ui.save->isEnabled())
        save_Click();
    else
        saveas_Click();
}
