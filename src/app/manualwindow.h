#pragma once
// The user manual inside the program: Markdown pages in one folder, shown in a browser
// with contents, back and forward. Links between pages follow within the folder; a link
// to anything else opens nothing. A page that is not there (an incomplete installation)
// shows a message that says which file is missing and what to do, never an empty window.
// Not modal: the technician reads beside the main window. The pages a technician reads
// first are also in Italian, in the folder named after the language ("it/index.md"); in
// that language the window shows them, and the English page where there is none.

#include <QDialog>
#include <QTextBrowser>
#include <QUrl>

#include <memory>

namespace Ui {
class ManualWindow;
}

// The browser of the manual window: it reads each page through the program's one way of
// reading a file whole, and stands a message in for a page it cannot read.
class ManualBrowser : public QTextBrowser {
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl& name) override;
    // The last page asked for could not be read: its message is shown.
    bool showsMessage() const { return showsMessage_; }

private:
    bool showsMessage_ = false;
};

class ManualWindow : public QDialog {
    Q_OBJECT

public:
    // The pages a program opens directly.
    static constexpr const char* kContentsPage = "index.md";
    static constexpr const char* kAboutPage = "about.md";

    // The manual's folder for a program whose executable is in `programDir`: installed
    // beside the program's data, and laid out the same way in the build tree.
    static QString ManualDirectory(const QString& programDir);
    // The manual's folder of this program.
    static QString ManualDirectory();
    // The text (Markdown) shown in place of the page `page` that could not be read, with
    // the reason (`errorText` names the path).
    static QString MissingPageMessage(const QString& page, const QString& errorText);

    // The pages of `language` ("en", "it") come first where the manual has them.
    explicit ManualWindow(const QString& directory, const QString& language = QStringLiteral("en"),
                          QWidget* parent = nullptr);
    ~ManualWindow() override;

    // Shows a page of the manual by its file name ("index.md").
    void showPage(const QString& page);
    // The file name of the page shown, "" while a message stands in for a missing one.
    QString currentPage() const;

private:
    void followLink(const QUrl& link);
    // The file of `page` in the window's language, else the English one.
    QString pagePath(const QString& page) const;

    std::unique_ptr<Ui::ManualWindow> ui;
    QString directory_;
    QString language_;
};
