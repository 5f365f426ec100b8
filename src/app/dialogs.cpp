/*
 * Qt versions of the program's dialogs. A style bit mask picks the icon and buttons of a message
 * box. The open and save pickers fill in a title and a filter when the FileKind brings none. exec
 * runs a given window modally and returns its result.
 */
#include "dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace knet7 {

Answer WidgetDialogs::messageBox(QWidget* parent, const QString& text, int style,
                                 const QString& title) {
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    // Only the bits under 0x70 choose the icon, so button and default bits in the same style don't
    // disturb it; a value matching none of the three gives no icon.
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
    // Only a low nibble equal to StyleYesNo gives Yes/No, and every other value ends with a lone
    // OK that always answers Ok. Escape counts as No, and StyleDefaultButton2 makes No the
    // default.
    if ((style & 0x0F) == StyleYesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton((style & StyleDefaultButton2) ? QMessageBox::No : QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return Answer::Ok;
}

// Used whenever a FileKind's own filter is empty, for opening and saving alike.
static const QString kRmnFilter = QStringLiteral("Configuration files (*.rmn);;All files (*)");

static QString orDefault(const QString& value, const char* fallback) {
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

QString WidgetDialogs::openFileName(QWidget* parent, const QString& preset, const FileKind& kind) {
    return QFileDialog::getOpenFileName(parent, orDefault(kind.title, "Open configuration"), preset,
                                        kind.filter.isEmpty() ? kRmnFilter : kind.filter);
}

QString WidgetDialogs::saveFileName(QWidget* parent, const QString& preset, const FileKind& kind) {
    // The program asks about overwriting itself, with its own box.
    return QFileDialog::getSaveFileName(parent, orDefault(kind.title, "Save configuration as"),
                                        preset, kind.filter.isEmpty() ? kRmnFilter : kind.filter,
                                        nullptr, QFileDialog::DontConfirmOverwrite);
}

int WidgetDialogs::exec(QDialog& window) {
    return window.exec();
}

} // namespace knet7
