/*
 * Serves the user manual's Markdown pages from one folder. showPage turns a file name into a path
 * through pagePath, which looks in the language subfolder first and then in the folder itself, and
 * hands the local URL to the browser. The browser's loadResource reads that page whole under a
 * size cap, or puts MissingPageMessage in its place and records this in showsMessage_, which
 * currentPage then checks. followLink only opens pages in the manual folder or its language
 * subfolder, and it opens them again through showPage, so the language choice is made afresh for
 * each page.
 */
#include "manualwindow.h"

#include "programinfo.h"
#include "ui_manualwindow.h"

#include "files/safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace knet7;

namespace {

// No page of the manual comes near this; a larger file is not a page.
constexpr qint64 kMaxPageBytes = 1 << 20;

} // namespace

QVariant ManualBrowser::loadResource(int type, const QUrl& name) {
    // Only local Markdown and HTML pages go through the capped read below; images and any other
    // URL are loaded by the base browser as usual.
    if ((type != QTextDocument::MarkdownResource && type != QTextDocument::HtmlResource) ||
        !name.isLocalFile())
        return QTextBrowser::loadResource(type, name);
    const QString path = name.toLocalFile();
    QByteArray bytes;
    const FileResult read = ReadWholeFile(path, kMaxPageBytes, bytes);
    // This is set on every page load, so it always describes the last page asked for; currentPage
    // relies on that.
    showsMessage_ = !read.ok;
    if (!read.ok)
        return ManualWindow::MissingPageMessage(QFileInfo(path).fileName(), read.errorText);
    return QString::fromUtf8(bytes);
}

QString ManualWindow::ManualDirectory(const QString& programDir) {
    // cleanPath removes "." and ".." segments and doubled slashes from the joined path, so the
    // result compares as a plain directory path.
    return QDir::cleanPath(programDir + QLatin1Char('/') +
                           QStringLiteral(KNET7_MANUAL_FROM_PROGRAM));
}

QString ManualWindow::ManualDirectory() {
    return ManualDirectory(QCoreApplication::applicationDirPath());
}

QString ManualWindow::MissingPageMessage(const QString& page, const QString& errorText) {
    return tr("# The manual page %1 is missing\n\n"
              "The Radiomodem Configurator looked for this page of its user manual and could "
              "not read it:\n\n"
              "    %2\n\n"
              "The installation is incomplete. Install the program again: from its Debian "
              "package (`sudo apt install --reinstall ./knet7-configurator_*.deb`) or from its "
              "sources (`cmake --install build`). Everything else in the program works "
              "without the manual; the status line still explains each control while the "
              "pointer is over it, and the \"?\" buttons explain the operating modes.\n")
        .arg(page, errorText);
}

ManualWindow::ManualWindow(const QString& directory, const QString& language, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::ManualWindow>()), directory_(directory),
      language_(language) {
    ui->setupUi(this);
    ui->manualText->document()->setDocumentMargin(12);
    connect(ui->manualContents, &QPushButton::clicked, this,
            [this] { showPage(QString::fromLatin1(kContentsPage)); });
    connect(ui->manualBack, &QPushButton::clicked, ui->manualText, &QTextBrowser::backward);
    connect(ui->manualForward, &QPushButton::clicked, ui->manualText, &QTextBrowser::forward);
    connect(ui->manualClose, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->manualText, &QTextBrowser::backwardAvailable, ui->manualBack,
            &QPushButton::setEnabled);
    connect(ui->manualText, &QTextBrowser::forwardAvailable, ui->manualForward,
            &QPushButton::setEnabled);
    // Clicked links go through followLink, which decides whether they may open.
    connect(ui->manualText, &QTextBrowser::anchorClicked, this, &ManualWindow::followLink);
}

ManualWindow::~ManualWindow() = default;

QString ManualWindow::pagePath(const QString& page) const {
    const QDir folder(directory_);
    // English pages sit in the folder itself; another language first tries its subfolder, e.g.
    // "it/index.md", and falls back to "index.md" when that file is absent.
    if (language_ != QLatin1String("en")) {
        const QString translated = folder.filePath(language_ + QLatin1Char('/') + page);
        if (QFileInfo(translated).isFile())
            return translated;
    }
    return folder.filePath(page);
}

void ManualWindow::showPage(const QString& page) {
    // The MarkdownResource type is passed on to loadResource, so it is this page load that goes
    // through the capped read.
    ui->manualText->setSource(QUrl::fromLocalFile(pagePath(page)), QTextDocument::MarkdownResource);
}

QString ManualWindow::currentPage() const {
    // While the message is shown, the source URL still names the unreadable file, so an empty name
    // is returned instead.
    if (ui->manualText->showsMessage())
        return QString();
    return QFileInfo(ui->manualText->source().toLocalFile()).fileName();
}

// A link to another page of the manual opens it (in the window's language where the
// manual has it); the manual links nowhere else, and an address outside the program is not
// opened from here.
void ManualWindow::followLink(const QUrl& link) {
    // A URL whose scheme is not file (for example https) is dropped; relative links have no scheme
    // and pass.
    if (!link.scheme().isEmpty() && !link.isLocalFile())
        return;
    if (link.path().isEmpty()) { // "#anchor" within the page
        ui->manualText->scrollToAnchor(link.fragment());
        return;
    }
    // Relative links resolve against the page shown, or against the contents page when nothing has
    // been shown yet.
    const QUrl base = ui->manualText->source().isEmpty()
                          ? QUrl::fromLocalFile(QDir(directory_).filePath(kContentsPage))
                          : ui->manualText->source();
    const QFileInfo target(base.resolved(link).toLocalFile());
    // Only targets directly in the manual folder or its language subfolder open; "../notes.md"
    // seen from the folder itself resolves outside and is ignored.
    if (QDir(target.absolutePath()) != QDir(directory_) &&
        QDir(target.absolutePath()) != QDir(QDir(directory_).filePath(language_)))
        return;
    // Only the file name is passed on, so an Italian page linking to "setup.md" shows the English
    // page when there is no Italian one.
    showPage(target.fileName());
}
