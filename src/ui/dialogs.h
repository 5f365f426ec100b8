#pragma once
// The dialog seam: every message box and file dialog of the windows goes through one
// Dialogs object, so tests script the answers and see what was asked.

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

namespace knet7 {

// Message-box styles: 0 OK only, 16 critical, 48 exclamation, 64 information,
// plus 3 for Yes/No/Cancel or 4 for Yes/No buttons, and 256 for "No" as the default button.
enum MessageStyle : int {
    StyleOkOnly = 0,
    StyleYesNoCancel = 3,
    StyleYesNo = 4,
    StyleCritical = 16,
    StyleExclamation = 48,
    StyleInformation = 64,
    StyleDefaultButton2 = 256,
};

enum class Answer { Ok, Yes, No, Cancel };

// What a file dialog offers: its title and its filter ("CSV files (*.csv);;All files (*)").
// The default is the configuration files of the File menu.
struct FileKind {
    QString title;
    QString filter;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // `details`: a longer text the box offers behind a "Show Details..." button.
    virtual Answer messageBox(QWidget* parent, const QString& text, int style, const QString& title,
                              const QString& details = QString()) = 0;
    // The full path chosen, or "" when the user cancels. `kind` empty: a configuration
    // file (.rmn).
    virtual QString openFileName(QWidget* parent, const QString& preset,
                                 const FileKind& kind = {}) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& preset,
                                 const FileKind& kind = {}) = 0;
    // A folder (existing or made in the dialog), or "" when the user cancels.
    virtual QString folderName(QWidget* parent, const QString& preset, const QString& title) = 0;
    // Shows a modal window of the program (the port selector, the route editor, ...) and
    // returns its result (QDialog::Accepted or Rejected).
    virtual int exec(QDialog& window) = 0;
};

// The real dialogs: QMessageBox and QFileDialog.
class WidgetDialogs : public Dialogs {
public:
    Answer messageBox(QWidget* parent, const QString& text, int style, const QString& title,
                      const QString& details = QString()) override;
    QString openFileName(QWidget* parent, const QString& preset,
                         const FileKind& kind = {}) override;
    QString saveFileName(QWidget* parent, const QString& preset,
                         const FileKind& kind = {}) override;
    QString folderName(QWidget* parent, const QString& preset, const QString& title) override;
    int exec(QDialog& window) override;
};

// Dialogs that remember the folder of the last file chosen in any file dialog and start
// every file dialog there; the rest goes to `inner` unchanged.
class FolderRememberingDialogs : public Dialogs {
public:
    // `lastFolder` is read and updated in place; `changed` runs after each update.
    FolderRememberingDialogs(Dialogs& inner, QString& lastFolder, std::function<void()> changed);

    Answer messageBox(QWidget* parent, const QString& text, int style, const QString& title,
                      const QString& details = QString()) override;
    QString openFileName(QWidget* parent, const QString& preset,
                         const FileKind& kind = {}) override;
    QString saveFileName(QWidget* parent, const QString& preset,
                         const FileKind& kind = {}) override;
    QString folderName(QWidget* parent, const QString& preset, const QString& title) override;
    int exec(QDialog& window) override;

private:
    QString inLastFolder(const QString& preset) const;
    QString remember(const QString& chosen);

    Dialogs& inner_;
    QString& lastFolder_;
    std::function<void()> changed_;
};

// Asks for the name of a file to write (the file dialogs never confirm an overwrite
// themselves): a name without a file there gets `extension` (".rmn"), and a file already
// there, under the name as chosen or as completed, is only replaced when the user says
// so. Empty when the user cancelled.
QString AskSaveFileName(Dialogs& dialogs, QWidget* parent, const QString& preset,
                        const FileKind& kind, const QString& extension);

} // namespace knet7
