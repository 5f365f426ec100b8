/*
 * Compares the form's configuration with either a chosen .rmn file or a fresh read of the unit
 * over the shared link. CompareFile_Click opens and parses a file and hands it to showComparison.
 * CompareUnit_Click starts a link read into empty blocks; readFinished then builds a record from
 * what was read, passes it to showComparison and emits unitCompared. The reading_ flag is the
 * state all of these share: it disables the buttons, gates the progress text, filters completions
 * that are not this window's, and blocks closing. offerButtons runs again on every link state or
 * activity change.
 */
#include "comparewindow.h"

#include "ui_comparewindow.h"

#include "link/linksession.h"
#include "link/linktexts.h"
#include "ui/dialogs.h"
#include "ui/placement.h"

#include <QFileInfo>
#include <QHeaderView>

using namespace knet7;

CompareWindow::CompareWindow(const RmnRecord& form, LinkSession& link, Dialogs& dialogs,
                             QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CompareWindow>()), form_(form), link_(link),
      dialogs_(dialogs) {
    ui->setupUi(this);
    ui->CompareList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(ui->CompareFile, &QPushButton::clicked, this, &CompareWindow::CompareFile_Click);
    connect(ui->CompareUnit, &QPushButton::clicked, this, &CompareWindow::CompareUnit_Click);
    connect(ui->CompareClose, &QPushButton::clicked, this, &CompareWindow::reject);
    connect(&link_, &LinkSession::progress, this, &CompareWindow::showProgress);
    connect(&link_, &LinkSession::stateChanged, this, &CompareWindow::offerButtons);
    connect(&link_, &LinkSession::activityChanged, this, &CompareWindow::offerButtons);
    offerButtons();
}

CompareWindow::~CompareWindow() = default;

// The reason text is empty only when the link is open and not busy. While this window's read runs,
// every button is off, so no second read, file comparison or close can overlap it.
void CompareWindow::offerButtons() {
    const QString why = CompareUnitUnavailableText(link_.state() == LinkSession::State::Open,
                                                   link_.busy());
    ui->CompareUnit->setEnabled(why.isEmpty() && !reading_);
    ui->CompareUnit->setToolTip(why);
    ui->CompareFile->setEnabled(!reading_);
    ui->CompareClose->setEnabled(!reading_);
}

void CompareWindow::CompareFile_Click() {
    const QString path = dialogs_.openFileName(this, QString());
    if (path.isEmpty())
        return;
    const RmnOpenResult opened = OpenRmnFile(path);
    if (!opened.ok()) {
        ui->CompareList->clear();
        ui->CompareVerdict->setText(path + QStringLiteral(": ") + opened.errorText);
        return;
    }
    showComparison(CompareSource::File, QFileInfo(path).fileName(), opened.record);
}

void CompareWindow::CompareUnit_Click() {
    // The same check as offerButtons, repeated because this public method can run without the
    // button being enabled.
    const QString why = CompareUnitUnavailableText(link_.state() == LinkSession::State::Open,
                                                   link_.busy());
    if (!why.isEmpty()) {
        ui->CompareVerdict->setText(why);
        return;
    }
    // The flag is set before read() so that readFinished accepts a completion even if it arrives
    // during the call. The test after read() skips the reset when that completion has already
    // cleared the flag.
    reading_ = true;
    offerButtons();
    ui->CompareList->clear();
    ui->CompareVerdict->setText(tr("Reading the unit..."));
    // Staged on an empty image of the window's own: the form's image is not involved.
    if (!link_.read(form_.comPortNumber, ParamBlock{}, RoutingTable{}, this,
                    [this](const ReadResult& r) { readFinished(r); }) &&
        reading_) {
        reading_ = false; // busy after all: nothing was reported
        offerButtons();
        ui->CompareVerdict->setText(CompareUnitUnavailableText(true, true));
    }
}

// Progress arrives for any link activity, so it is shown only while this window's own read runs.
void CompareWindow::showProgress(const LinkProgress& progress) {
    if (reading_)
        ui->CompareVerdict->setText(tr("Reading the unit... %1 / %2 bytes")
                                        .arg(progress.bytesDone)
                                        .arg(progress.bytesTotal));
}

void CompareWindow::readFinished(const ReadResult& result) {
    if (!reading_)
        return; // a read of the main window or of a write
    reading_ = false;
    offerButtons();
    // A failed read is still reported, with 0 differences and the link's end text as the verdict.
    if (!result.ok()) {
        ui->CompareVerdict->setText(LinkEndText(result));
        Q_EMIT unitCompared(result, 0, LinkEndText(result));
        return;
    }
    // The record gets only the form's port number and the two blocks that were read.
    RmnRecord unit;
    unit.comPortNumber = form_.comPortNumber;
    unit.paramBlock = result.paramBlock;
    unit.routingTable = result.routingTable;
    showComparison(CompareSource::Unit, QStringLiteral("COM %1").arg(form_.comPortNumber), unit);
    // The differences are computed a second time just for the count, and the verdict is read back
    // from the label that showComparison has just set.
    Q_EMIT unitCompared(result, CompareConfigurations(form_, unit).size(),
                        ui->CompareVerdict->text());
}

void CompareWindow::showComparison(CompareSource source, const QString& name,
                                   const RmnRecord& other) {
    const QList<ConfigDifference> differences = CompareConfigurations(form_, other);
    ui->CompareVerdict->setText(CompareVerdictText(source, name, differences.size()));
    ui->CompareList->clear();
    ui->CompareList->setHeaderLabels({tr("Value"), tr("On the form"), CompareColumnTitle(source)});
    QTreeWidgetItem* page = nullptr;
    // A bold heading spanning all columns starts whenever the page differs from the previous
    // difference's page. Pages A, A, B give two headings; if pages interleaved, a page would get a
    // second heading.
    for (qsizetype i = 0; i < differences.size(); ++i) {
        const ConfigDifference& d = differences[i];
        if (i == 0 || differences[i - 1].page != d.page) {
            page = new QTreeWidgetItem(ui->CompareList, {FormPageTitle(d.page)});
            QFont bold = page->font(0);
            bold.setBold(true);
            page->setFont(0, bold);
            page->setFirstColumnSpanned(true);
        }
        QString from = d.from;
        QString to = d.to;
        // With both sides empty, the text after the first ": " fills the form's column. "Key:
        // differs" shows "differs"; an empty side shows a dash.
        if (from.isEmpty() && to.isEmpty()) // a secret, or entries at other positions
            from = d.text.section(QStringLiteral(": "), 1);
        auto* item = new QTreeWidgetItem(page, {d.label, from.isEmpty() ? QStringLiteral("—") : from,
                                                to.isEmpty() ? QStringLiteral("—") : to});
        item->setToolTip(0, d.text);
    }
    ui->CompareList->expandAll();
}

// Close and Esc do nothing while this window's read runs.
void CompareWindow::reject() {
    if (reading_)
        return; // the read ends within its timeout
    QDialog::reject();
}
