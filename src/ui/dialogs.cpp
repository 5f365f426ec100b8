/*
 * Shows message boxes and file and folder choosers through Qt, behind the Dialogs interface, with
 * a style word chosen by the caller. FolderRememberingDialogs wraps another Dialogs: it starts
 * each file choice in the last folder used, records the folder of what was chosen into a string
 * the caller owns, and calls a change callback when that folder moves. Message boxes and dialog
 * execution pass straight through. AskSaveFileName sits on top of any Dialogs: it adds the
 * extension, asks before overwriting, and reopens the chooser after a No.
 */
#include "ui/dialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>

namespace knet7 {

namespace {

// Shows the box; one with details gets room for a line of them without wrapping (the
// box lays itself out anew with each setting, so this comes last).
int run(QMessageBox& box) {
    // The spacer goes in a new last row spanning all columns, so it widens the box without moving
    // any of its parts.
    if (!box.detailedText().isEmpty()) {
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
            grid->addItem(new QSpacerItem(560, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                          grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box.exec();
}

} // namespace

Answer WidgetDialogs::messageBox(QWidget* parent, const QString& text, int style,
                                 const QString& title, const QString& details) {
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowTitle(title);
    box.setText(text);
    if (!details.isEmpty())
        box.setDetailedText(details);
    // The style holds an icon part and a button part, masked separately; an unknown icon part
    // gives no icon.
    switch (style & 0x70) {
    case StyleCritical:
        box.setIcon(QMessageBox::Critical);
        break;
    case StyleExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case StyleInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    if ((style & 0x0F) == StyleYesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // StyleDefaultButton2 moves the default to No, so Enter on a risky question declines.
        box.setDefaultButton((style & StyleDefaultButton2) ? QMessageBox::No : QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        switch (run(box)) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        // Escape, mapped to Cancel, and any other close both end here as Cancel.
        default:
            return Answer::Cancel;
        }
    }
    if ((style & 0x0F) == StyleYesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton((style & StyleDefaultButton2) ? QMessageBox::No : QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        // In a Yes/No box any close other than Yes, Escape included, answers No.
        return run(box) == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    // Any other button part gives an OK box, and the answer is Ok whatever the user does.
    box.setStandardButtons(QMessageBox::Ok);
    run(box);
    return Answer::Ok;
}

static QString rmnFilter() {
    return QCoreApplication::translate("Dialogs", "Configuration files (*.rmn);;All files (*)");
}

// `fallback` is marked for translation where it is given.
static QString orDefault(const QString& value, const char* fallback) {
    // The fallback is translated at the call, in the "Dialogs" context it was marked in.
    return value.isEmpty() ? QCoreApplication::translate("Dialogs", fallback) : value;
}

QString WidgetDialogs::openFileName(QWidget* parent, const QString& preset, const FileKind& kind) {
    return QFileDialog::getOpenFileName(
        parent, orDefault(kind.title, QT_TRANSLATE_NOOP("Dialogs", "Open configuration")), preset,
        kind.filter.isEmpty() ? rmnFilter() : kind.filter);
}

QString WidgetDialogs::saveFileName(QWidget* parent, const QString& preset, const FileKind& kind) {
    // The program asks about overwriting itself, with its own box.
    return QFileDialog::getSaveFileName(
        parent, orDefault(kind.title, QT_TRANSLATE_NOOP("Dialogs", "Save configuration as")),
        preset, kind.filter.isEmpty() ? rmnFilter() : kind.filter, nullptr,
        QFileDialog::DontConfirmOverwrite);
}

QString WidgetDialogs::folderName(QWidget* parent, const QString& preset, const QString& title) {
    return QFileDialog::getExistingDirectory(parent, title, preset);
}

QStringList WidgetDialogs::openFileNames(QWidget* parent, const QString& preset,
                                         const FileKind& kind) {
    return QFileDialog::getOpenFileNames(
        parent, orDefault(kind.title, QT_TRANSLATE_NOOP("Dialogs", "Open configurations")), preset,
        kind.filter.isEmpty() ? rmnFilter() : kind.filter);
}

int WidgetDialogs::exec(QDialog& window) {
    return window.exec();
}

// lastFolder is held by reference, so the caller's string must outlive this object; it is both
// read and written here.
FolderRememberingDialogs::FolderRememberingDialogs(Dialogs& inner, QString& lastFolder,
                                                   std::function<void()> changed)
    : inner_(inner), lastFolder_(lastFolder), changed_(std::move(changed)) {}

Answer FolderRememberingDialogs::messageBox(QWidget* parent, const QString& text, int style,
                                            const QString& title, const QString& details) {
    return inner_.messageBox(parent, text, style, title, details);
}

QString FolderRememberingDialogs::inLastFolder(const QString& preset) const {
    // A preset that names a folder of its own keeps it; a folder that has gone is not
    // offered.
    if (lastFolder_.isEmpty() || QDir::isAbsolutePath(preset) || !QFileInfo(lastFolder_).isDir())
        return preset;
    return QDir(lastFolder_).filePath(preset);
}

QString FolderRememberingDialogs::remember(const QString& chosen) {
    // An empty choice means cancelled, so the remembered folder stays as it was.
    if (!chosen.isEmpty()) {
        const QString folder = QFileInfo(chosen).absolutePath();
        // The callback runs only on a real change, not on every choice.
        if (folder != lastFolder_) {
            lastFolder_ = folder;
            if (changed_)
                changed_();
        }
    }
    // The choice is returned unchanged, so the wrapped calls can return remember's result
    // directly.
    return chosen;
}

QString FolderRememberingDialogs::openFileName(QWidget* parent, const QString& preset,
                                               const FileKind& kind) {
    return remember(inner_.openFileName(parent, inLastFolder(preset), kind));
}

QString FolderRememberingDialogs::saveFileName(QWidget* parent, const QString& preset,
                                               const FileKind& kind) {
    return remember(inner_.saveFileName(parent, inLastFolder(preset), kind));
}

QString FolderRememberingDialogs::folderName(QWidget* parent, const QString& preset,
                                             const QString& title) {
    // Only an empty preset is replaced, and only by a folder that still exists; the chosen folder
    // itself is remembered, not its parent.
    const QString chosen = inner_.folderName(
        parent, preset.isEmpty() && QFileInfo(lastFolder_).isDir() ? lastFolder_ : preset, title);
    if (!chosen.isEmpty() && chosen != lastFolder_) {
        lastFolder_ = chosen;
        if (changed_)
            changed_();
    }
    return chosen;
}

QStringList FolderRememberingDialogs::openFileNames(QWidget* parent, const QString& preset,
                                                    const FileKind& kind) {
    const QStringList chosen = inner_.openFileNames(parent, inLastFolder(preset), kind);
    // Only the folder of the first chosen file is recorded.
    if (!chosen.isEmpty())
        remember(chosen.first());
    return chosen;
}

int FolderRememberingDialogs::exec(QDialog& window) {
    return inner_.exec(window);
}

QString AskSaveFileName(Dialogs& dialogs, QWidget* parent, const QString& preset,
                        const FileKind& kind, const QString& extension) {
    for (;;) {
        QString path = dialogs.saveFileName(parent, preset, kind);
        if (path.isEmpty())
            return path;
        // The extension is added only when the typed name does not exist, so an existing file
        // without it keeps its own name. For example "net" with ".rmn" becomes "net.rmn".
        if (!QFileInfo::exists(path) && !path.endsWith(extension, Qt::CaseInsensitive))
            path += extension;
        if (!QFileInfo::exists(path))
            return path;
        // A No or a closed box reopens the chooser with the original preset, and the loop runs
        // until a path is accepted or the chooser is cancelled.
        if (dialogs.messageBox(
                parent,
                QCoreApplication::translate("Dialogs", "File Already Existing, OVERWRITE ?"),
                StyleYesNo | StyleCritical | StyleDefaultButton2,
                QCoreApplication::translate("Dialogs", "File Overwrite")) == Answer::Yes)
            return path;
    }
}

} // namespace knet7
