/*
 * Drives the unit history dialog: a search turns the filter fields into a query through
 * MakeHistorySearch, runs it on a store that is opened when first needed and cached in store_, and
 * fills the list. Selecting a listed record fills the details and loads that unit's timeline;
 * selecting in the timeline only changes the details. current_ holds the record selected last in
 * either table, and open, compare and sheet act on it after whole() fetches it again by id with
 * its configurations, which listings leave out. A failed query drops the cached store so that the
 * next action reopens it, and recordAdded() delays searches through a single-shot timer.
 */
#include "history/historywindow.h"

#include "ui_historywindow.h"

#include "files/safefile.h"
#include "history/historysearch.h"
#include "sheet/commissioningsheet.h"
#include "sheet/sheetpainter.h"
#include "tools/comparewindow.h"
#include "ui/dialogs.h"

#include <QFile>
#include <QHeaderView>

using namespace knet7;

namespace {

// The columns of the list and of the timeline, in the window's language.
QStringList listColumns() {
    // Nine captions, matching the nine cells showRecords makes when `full` is true.
    return {
        HistoryWindow::tr("Time"),    HistoryWindow::tr("Action"), HistoryWindow::tr("Outcome"),
        HistoryWindow::tr("Unit"),    HistoryWindow::tr("Label"),  HistoryWindow::tr("Port"),
        HistoryWindow::tr("Station"), HistoryWindow::tr("User"),   HistoryWindow::tr("Message")};
}
// Four captions, for the time, action and outcome cells and the message cell that showRecords
// keeps when `full` is false.
QStringList timelineColumns() {
    return {HistoryWindow::tr("Time"), HistoryWindow::tr("Action"), HistoryWindow::tr("Outcome"),
            HistoryWindow::tr("Message")};
}

// After a record is made the list is searched again this much later (records of a batch
// run come in a row).
constexpr int kRefreshDelayMs = 500;

} // namespace

HistoryWindow::HistoryWindow(const HistoryLocation& location, Dialogs& dialogs,
                             std::function<RmnRecord()> form, LinkSession& link, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::HistoryWindow>()), location_(location),
      dialogs_(dialogs), form_(std::move(form)), link_(link) {
    ui->setupUi(this);
    // The item data is what MakeHistorySearch receives as the action: an empty string for any
    // action, else the action's name.
    ui->historyAction->addItem(tr("Any action"), QString());
    for (const HistoryAction a : kHistoryActions)
        ui->historyAction->addItem(HistoryActionCaption(a), HistoryActionName(a));
    // The date range defaults to the last 30 days, but each end is used only while its checkbox is
    // ticked, so the edits start disabled.
    const QDate today = QDate::currentDate();
    ui->historyFrom->setDate(today.addDays(-30));
    ui->historyTo->setDate(today);
    ui->historyFrom->setEnabled(false);
    ui->historyTo->setEnabled(false);
    connect(ui->historyFromOn, &QCheckBox::toggled, ui->historyFrom, &QWidget::setEnabled);
    connect(ui->historyToOn, &QCheckBox::toggled, ui->historyTo, &QWidget::setEnabled);
    for (QTableWidget* table : {ui->historyRecords, ui->historyTimeline}) {
        const QStringList columns = table == ui->historyRecords ? listColumns() : timelineColumns();
        table->setColumnCount(int(columns.size()));
        table->setHorizontalHeaderLabels(columns);
        table->horizontalHeader()->setStretchLastSection(true);
        table->verticalHeader()->setVisible(false);
    }
    ui->historySplitter->setStretchFactor(0, 3);
    ui->historySplitter->setStretchFactor(1, 2);

    connect(ui->historySearch, &QPushButton::clicked, this, &HistoryWindow::historySearch_Click);
    connect(ui->historyOpen, &QPushButton::clicked, this, &HistoryWindow::historyOpen_Click);
    connect(ui->historyCompare, &QPushButton::clicked, this, &HistoryWindow::historyCompare_Click);
    connect(ui->historySheet, &QPushButton::clicked, this, &HistoryWindow::historySheet_Click);
    connect(ui->historyExport, &QPushButton::clicked, this, &HistoryWindow::historyExport_Click);
    connect(ui->historyClose, &QPushButton::clicked, this, &QDialog::close);
    for (QLineEdit* box : {ui->historyAddress, ui->historySystemCode, ui->historyLabel})
        connect(box, &QLineEdit::returnPressed, this, &HistoryWindow::historySearch_Click);
    // The currentItem()->isSelected() test skips a current row that has just been deselected, for
    // example by a ctrl-click, which would otherwise be selected again.
    connect(ui->historyRecords, &QTableWidget::itemSelectionChanged, this, [this] {
        const int row = ui->historyRecords->currentRow();
        if (row >= 0 && row < records_.size() && ui->historyRecords->currentItem() &&
            ui->historyRecords->currentItem()->isSelected())
            select(records_[row], true);
    });
    connect(ui->historyTimeline, &QTableWidget::itemSelectionChanged, this, [this] {
        const int row = ui->historyTimeline->currentRow();
        if (row >= 0 && row < timeline_.size())
            select(timeline_[row], false);
    });
    // QTimer::start() restarts a running single-shot timer, so a burst of recordAdded() calls
    // gives one search 500 ms after the last of them.
    refresh_.setSingleShot(true);
    refresh_.setInterval(kRefreshDelayMs);
    connect(&refresh_, &QTimer::timeout, this, [this] {
        // A hidden window does not search; its list is searched again only by a later search.
        if (isVisible())
            historySearch_Click();
    });
    // Also runs the first search, so the window opens with the records already listed.
    setLocation(location);
}

HistoryWindow::~HistoryWindow() = default;

void HistoryWindow::setLocation(const HistoryLocation& location) {
    location_ = location;
    // Dropping the old connection makes store() open the new location on its next call.
    store_.reset();
    setWindowTitle(tr("Unit history - %1").arg(location.describe()));
    historySearch_Click();
}

void HistoryWindow::recordAdded() {
    refresh_.start();
}

void HistoryWindow::setStatus(const QString& text, bool failure) {
    ui->historyStatus->setText(text);
    ui->historyStatus->setStyleSheet(failure ? QStringLiteral("color: #b00020") : QString());
}

HistoryStore* HistoryWindow::store() {
    if (store_)
        return store_.get();
    QString error;
    switch (location_.kind) {
    case HistoryLocation::Kind::Off:
        setStatus(tr("The history is off (Options > History): nothing is recorded"), true);
        return nullptr;
    case HistoryLocation::Kind::Local:
        // A history that was never written is empty, not an error.
        if (!QFile::exists(location_.sqlitePath)) {
            setStatus(tr("Nothing recorded yet in %1").arg(location_.sqlitePath), false);
            return nullptr;
        }
        store_ = HistoryStore::openLocal(location_.sqlitePath, error);
        break;
    case HistoryLocation::Kind::Shared:
        store_ = HistoryStore::open(location_, error);
        if (!store_)
            error = tr("the shared store %1 cannot be reached: %2").arg(location_.url, error);
        break;
    }
    if (!store_)
        setStatus(tr("History: %1").arg(error), true);
    return store_.get();
}

void HistoryWindow::historySearch_Click() {
    HistorySearchFields fields;
    fields.address = ui->historyAddress->text();
    fields.systemCode = ui->historySystemCode->text();
    fields.label = ui->historyLabel->text();
    if (ui->historyFromOn->isChecked())
        fields.from = ui->historyFrom->date();
    if (ui->historyToOn->isChecked())
        fields.to = ui->historyTo->date();
    fields.action = ui->historyAction->currentData().toString();
    const HistorySearch search = MakeHistorySearch(fields);
    if (!search.query) {
        setStatus(search.error, true);
        return;
    }
    records_.clear();
    HistoryStore* s = store();
    if (s) {
        QString error;
        records_ = s->find(*search.query, error);
        // The error is the only failure signal, because an empty list is also a valid result. The
        // store is dropped so the next search reopens it.
        if (!error.isEmpty()) {
            store_.reset();
            setStatus(tr("History: %1").arg(error), true);
        } else {
            // Reaching the limit means older records may have been left out, so the status says
            // "newest".
            setStatus(records_.size() >= fields.limit
                          ? tr("The newest %1 records found").arg(records_.size())
                          : tr("%1 records found").arg(records_.size()),
                      false);
        }
    }
    // With no store, records_ is already cleared, so the list is emptied as well.
    showRecords(*ui->historyRecords, records_, true);
    // The record shown stays when it is still listed.
    if (current_) {
        for (int i = 0; i < records_.size(); ++i)
            if (records_[i].id == current_->id) {
                // selectRow emits itemSelectionChanged, which reloads the details and the timeline
                // for this record. A record that is no longer listed stays in current_, so the
                // buttons still act on it.
                ui->historyRecords->selectRow(i);
                return;
            }
    }
}

void HistoryWindow::showRecords(QTableWidget& table, const QList<HistoryRecord>& records,
                                bool full) {
    // Blocks itemSelectionChanged while rows are cleared and rebuilt, so the handlers do not read
    // records_ or timeline_ against a half-built table.
    const QSignalBlocker blocker(table);
    table.clearContents();
    table.setRowCount(int(records.size()));
    for (int row = 0; row < records.size(); ++row) {
        const HistoryRecord& r = records[row];
        QStringList cells{r.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                          HistoryActionCaption(r.action), HistoryOutcomeCaption(r.outcome)};
        if (full)
            cells << r.unitText() << r.label << r.port << r.station << r.user;
        QString message = r.message;
        if (!r.summary.isEmpty())
            message += QStringLiteral(" [") + r.summary + QLatin1Char(']');
        cells << message;
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setToolTip(cells[c]);
            table.setItem(row, c, item);
        }
    }
    table.resizeColumnsToContents();
    if (table.columnCount() > 0)
        table.setColumnWidth(table.columnCount() - 1, 400);
}

void HistoryWindow::select(const HistoryRecord& record, bool fromList) {
    current_ = record;
    ui->historyDetails->setPlainText(HistoryRecordDetails(record).join(QLatin1Char('\n')));
    // A selection in the timeline changes only the details and current_, leaving the timeline as
    // it is.
    if (!fromList)
        return;
    timeline_.clear();
    const std::optional<HistoryQuery> query = UnitTimelineQuery(record);
    // When UnitTimelineQuery finds no unit in the record, the store is not touched and the
    // timeline is left empty.
    HistoryStore* s = query ? store() : nullptr;
    if (s) {
        QString error;
        timeline_ = s->find(*query, error);
        ui->historyTimelineTitle->setText(
            tr("Timeline of unit %1 (own address %2, system code %3): %4 records")
                .arg(query->systemCode)
                .arg(query->ownAddress)
                .arg(query->systemCode)
                .arg(timeline_.size()));
    } else {
        ui->historyTimelineTitle->setText(tr("The record names no unit"));
    }
    showRecords(*ui->historyTimeline, timeline_, false);
    for (int i = 0; i < timeline_.size(); ++i)
        if (timeline_[i].id == record.id) {
            // Blocked so that highlighting the record in the timeline does not call select() again
            // with fromList false.
            const QSignalBlocker blocker(ui->historyTimeline);
            ui->historyTimeline->selectRow(i);
        }
}

std::optional<HistoryRecord> HistoryWindow::whole(const HistoryRecord& record) {
    HistoryStore* s = store();
    if (!s)
        return std::nullopt;
    QString error;
    // The full id finds exactly this record, now with its configurations. On failure the status
    // shows the store's error.
    std::optional<HistoryRecord> found = s->findId(record.id, error);
    if (!found)
        setStatus(tr("History: %1").arg(error), true);
    return found;
}

std::optional<HistoryRecord> HistoryWindow::withConfiguration(const HistoryRecord& record) {
    std::optional<HistoryRecord> r = whole(record);
    // When whole() itself failed, it has already set the status, so only a record found without a
    // configuration is reported here.
    if (r && (!r->image || !r->image->record)) {
        setStatus(tr("This record holds no configuration"), true);
        return std::nullopt;
    }
    return r;
}

std::optional<HistoryRecord> HistoryWindow::selectedConfiguration() {
    if (!current_) {
        setStatus(tr("Select a record first"), true);
        return std::nullopt;
    }
    return withConfiguration(*current_);
}

void HistoryWindow::historyOpen_Click() {
    const std::optional<HistoryRecord> r = selectedConfiguration();
    if (!r)
        return;
    QString source = HistoryRecordName(*r);
    // The source tells the main window that the configuration opened without its AES key.
    if (r->image->key == HistoryKey::SetNotStored)
        source = tr("%1, without its AES key (not stored)").arg(source);
    Q_EMIT openRequested(*r->image->record, source);
}

void HistoryWindow::historyCompare_Click() {
    QList<int> rows;
    for (const QModelIndex& index : ui->historyRecords->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    // Two listed rows are compared with each other; the timeline's selection does not count here.
    if (rows.size() == 2) {
        // The older first: from what the unit held to what it held later.
        const std::optional<HistoryRecord> newer = whole(records_[rows[0]]);
        const std::optional<HistoryRecord> older = whole(records_[rows[1]]);
        if (!newer || !older)
            return;
        ui->historyDetails->setPlainText(
            RecordComparisonLines(*older, *newer).join(QLatin1Char('\n')));
        return;
    }
    // With zero or one row selected, the comparison uses current_, which may be a record selected
    // in the timeline.
    if (!current_ || rows.size() > 2) {
        setStatus(tr("Select one record to compare with the form, or two to compare with each "
                     "other"),
                  true);
        return;
    }
    const std::optional<HistoryRecord> r = withConfiguration(*current_);
    if (!r)
        return;
    // form_() is called now, so the comparison uses the form as it stands at this click. The
    // window is modal and run through dialogs_.
    CompareWindow window(form_(), link_, dialogs_, this);
    window.showComparison(CompareSource::File, HistoryRecordName(*r), *r->image->record);
    dialogs_.exec(window);
}

void HistoryWindow::historySheet_Click() {
    const std::optional<HistoryRecord> r = selectedConfiguration();
    if (!r)
        return;
    const QString path = AskSaveFileName(
        dialogs_, this, QStringLiteral("unit-%1-sheet.pdf").arg(r->image->ownAddress),
        {tr("Commissioning sheet"), tr("PDF documents (*.pdf)")}, QStringLiteral(".pdf"));
    if (path.isEmpty())
        return;
    SheetContext context = SheetContextOf(*r);
    // The sheet records when it was made, not when the record was made.
    context.madeAt = QDateTime::currentDateTime();
    const FileResult saved =
        SaveCommissioningSheet(path, MakeCommissioningSheet(*r->image->record, context));
    if (!saved.ok)
        dialogs_.messageBox(this, saved.errorText, StyleCritical, tr("Commissioning sheet"));
    else
        setStatus(tr("Sheet saved to %1").arg(path), false);
}

void HistoryWindow::historyExport_Click() {
    const QString path = AskSaveFileName(dialogs_, this, QStringLiteral("history.csv"),
                                         {tr("Export the records"), tr("CSV files (*.csv)")},
                                         QStringLiteral(".csv"));
    if (path.isEmpty())
        return;
    // Exports the list from the last search, not the timeline, without its configurations.
    const FileResult saved = SaveWholeFile(path, HistoryCsv(records_));
    if (!saved.ok)
        dialogs_.messageBox(this, saved.errorText, StyleCritical, tr("Export"));
    else
        setStatus(tr("%1 records exported to %2").arg(records_.size()).arg(path), false);
}
