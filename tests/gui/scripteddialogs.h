#pragma once
// Scripted answers to the dialog seam for tests: every message box, file dialog and
// modal window the windows show is recorded and answered from the script.

#include "ui/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <vector>

namespace knet7 {

// Scripted answers for tests; records every box and dialog shown.
class ScriptedDialogs : public Dialogs {
public:
    struct Box {
        QString text;
        int style;
        QString title;
        QString details;
    };
    std::vector<Box> boxes;        // every message box shown, in order
    std::deque<Answer> answers;    // next answers to Yes/No(/Cancel) boxes (default: No)
    std::deque<QString> fileNames; // next paths returned by file dialogs (default: "")
    // Next lists returned by the dialogs for several files (default: none).
    std::deque<QStringList> fileLists;
    QStringList fileDialogs;       // "open", "save", "folder" or "files" per dialog shown
    QStringList fileTitles;        // the title of each file dialog ("" for a .rmn file)
    QStringList filePresets;       // the preset (folder and name pattern) of each file dialog
    QStringList fileFilters;       // the filter each file dialog offers ("" for .rmn or a folder)
    QStringList windows;           // objectName of every modal window shown
    // Plays the user of a modal window: it is shown (not modal) when this runs; drive its
    // controls and return its result, or close it (done()) and return window.result().
    // Without it every window is cancelled at once.
    std::function<int(QDialog&)> onWindow;
    // Plays the user of a real message box: when set, the next Yes/No(/Cancel) box is the
    // real one (WidgetDialogs) and this runs once it is shown, to press a key or close it.
    // Used once, then cleared.
    std::function<void(QWidget& box)> onRealBox;

    Answer messageBox(QWidget* parent, const QString& text, int style, const QString& title,
                      const QString& details = QString()) override;
    QString openFileName(QWidget* parent, const QString& preset,
                         const FileKind& kind = {}) override;
    QString saveFileName(QWidget* parent, const QString& preset,
                         const FileKind& kind = {}) override;
    QString folderName(QWidget* parent, const QString& preset, const QString& title) override;
    QStringList openFileNames(QWidget* parent, const QString& preset,
                              const FileKind& kind) override;
    int exec(QDialog& window) override;

private:
    QString nextFileName();
};

inline Answer ScriptedDialogs::messageBox(QWidget*, const QString& text, int style,
                                          const QString& title, const QString& details) {
    boxes.push_back({text, style, title, details});
    if ((style & 0x0F) != StyleYesNo && (style & 0x0F) != StyleYesNoCancel)
        return Answer::Ok;
    if (onRealBox) {
        const std::function<void(QWidget&)> play = std::move(onRealBox);
        onRealBox = nullptr;
        QTimer::singleShot(0, [play] {
            if (QWidget* box = QApplication::activeModalWidget())
                play(*box);
        });
        return WidgetDialogs().messageBox(nullptr, text, style, title, details);
    }
    if (answers.empty())
        return Answer::No;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
}

inline QString ScriptedDialogs::nextFileName() {
    if (fileNames.empty())
        return QString();
    QString f = fileNames.front();
    fileNames.pop_front();
    return f;
}

inline QString ScriptedDialogs::openFileName(QWidget*, const QString& preset,
                                             const FileKind& kind) {
    fileDialogs << QStringLiteral("open");
    filePresets << preset;
    fileTitles << kind.title;
    fileFilters << kind.filter;
    return nextFileName();
}

inline QString ScriptedDialogs::saveFileName(QWidget*, const QString& preset,
                                             const FileKind& kind) {
    fileDialogs << QStringLiteral("save");
    filePresets << preset;
    fileTitles << kind.title;
    fileFilters << kind.filter;
    return nextFileName();
}

inline QString ScriptedDialogs::folderName(QWidget*, const QString& preset, const QString& title) {
    fileDialogs << QStringLiteral("folder");
    filePresets << preset;
    fileTitles << title;
    fileFilters << QString();
    return nextFileName();
}

inline QStringList ScriptedDialogs::openFileNames(QWidget*, const QString& preset,
                                                  const FileKind& kind) {
    fileDialogs << QStringLiteral("files");
    filePresets << preset;
    fileTitles << kind.title;
    fileFilters << kind.filter;
    if (fileLists.empty())
        return {};
    QStringList l = fileLists.front();
    fileLists.pop_front();
    return l;
}

inline int ScriptedDialogs::exec(QDialog& window) {
    windows << window.objectName();
    if (!onWindow)
        return QDialog::Rejected;
    window.show();
    const int result = onWindow(window);
    window.hide();
    return result;
}

} // namespace knet7
