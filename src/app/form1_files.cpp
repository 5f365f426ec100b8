// Files and leaving the program: open, save, save as, the active file in the caption,
// and the exit check that offers to save a changed configuration.

#include "form1.h"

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

void Form1::showActiveFile() {
    if (config.dataFileName.isEmpty())
        return;
    setWindowTitle(kWindowCaption + kActiveFile + QFileInfo(config.dataFileName).fileName());
}

// ---------------------------------------------------------------------------------
// Open

void Form1::open_Click() {
    const QString path = dialogs().openFileName(this, kFilePreset);
    if (path.isEmpty())
        return; // the dialog was cancelled
    if (!hasRmnExtension(path)) {
        // The refused name does not become the active file: a later Save must not write
        // over a file that is no configuration.
        dialogs().messageBox(this, QStringLiteral("Unknow Extension"), StyleCritical,
                             QStringLiteral("File Error"));
        return;
    }
    config.dataFileName = path;
    // The caption names the file before it is read, so a refused file shows in it.
    showActiveFile();
    ui->save->setEnabled(true);
    OpenConfigFile();
}

void Form1::OpenConfigFile() {
    const RmnOpenResult opened = OpenRmnFile(config.dataFileName);
    switch (opened.status) {
    case RmnOpenResult::BadFormat:
        ui->save->setEnabled(false);
        dialogs().messageBox(this, QString::fromLatin1(kBadDataFileFormat), StyleOkOnly,
                             QStringLiteral("Data File Error"));
        return;
    case RmnOpenResult::AccessError:
        // Missing, unreadable, a folder: the system's own words, nothing is loaded.
        dialogs().messageBox(this, opened.errorText, StyleOkOnly, opened.errorText);
        return;
    case RmnOpenResult::Opened:
        break;
    }
    LoadRecordIntoConfiguration(opened.record, config);
    ClearModePage();
    RefreshForm();
    ui->saveas->setEnabled(true);
}

// ---------------------------------------------------------------------------------
// Save and save as

void Form1::save_Click() {
    SaveConfigFile();
}

void Form1::saveas_Click() {
    QString path;
    for (;;) {
        path = dialogs().saveFileName(this, kFilePreset);
        if (path.isEmpty())
            return; // cancelled: the active file stays what it was
        if (!QFileInfo::exists(path) && !hasRmnExtension(path))
            path += QStringLiteral(".rmn");
        // A file already there, under the name as chosen or as completed, is only
        // replaced when the user says so.
        if (!QFileInfo::exists(path))
            break;
        if (dialogs().messageBox(this, QStringLiteral("File Already Existing, OVERWRITE ?"),
                                 StyleYesNo | StyleCritical | StyleDefaultButton2,
                                 QStringLiteral("File Overwrite")) == Answer::Yes)
            break;
    }
    config.dataFileName = path;
    showActiveFile();
    SaveConfigFile();
    ui->save->setEnabled(true);
}

void Form1::SaveConfigFile() {
    // Three attempts, each failure reported; the reference moves only with a saved file.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        GatherFields();
        PackParamBlock(config.model, config.paramBlock);
        const RmnSaveResult saved =
            SaveRmnFile(config.dataFileName, RecordFromConfiguration(config));
        if (saved.ok) {
            config.TakeReference();
            return;
        }
        dialogs().messageBox(this, saved.errorText + QStringLiteral(".  Protected disk ?"),
                             StyleOkOnly, saved.errorText);
    }
}

// ---------------------------------------------------------------------------------
// Leaving the program

void Form1::offerToSaveChanges() {
    closeLinkPort();
    GatherFields();
    PackParamBlock(config.model, config.paramBlock);
    if (!config.IsConfigChanged())
        return;
    const Answer answer =
        dialogs().messageBox(this, QStringLiteral("Configuration has changed. Save to File ?"),
                             StyleYesNo | StyleExclamation | StyleDefaultButton2,
                             QStringLiteral("Change in configuration data"));
    if (answer != Answer::Yes)
        return;
    // A failed save has reported itself; the program ends all the same.
    if (ui->save->isEnabled())
        save_Click();
    else
        saveas_Click();
}

void Form1::RequestExit() {
    offerToSaveChanges();
    // The window closes without asking again; the program ends with its last window.
    closingFromExit_ = true;
    close();
}

void Form1::closeRequested() {
    offerToSaveChanges();
}
