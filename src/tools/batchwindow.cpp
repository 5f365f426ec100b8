#include "batchwindow.h"

#include "ui_batchwindow.h"

#include "files/rmnfile.h"
#include "files/safefile.h"
#include "shell/remembered.h"
#include "ui/dialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QUrl>

using namespace knet7;

namespace {

const QString kTitle = QStringLiteral("Program many units");

QColor stateColour(BatchRowState state) {
    switch (state) {
    case BatchRowState::Waiting:
        break;
    case BatchRowState::InProgress:
        return QColor(255, 236, 160);
    case BatchRowState::Verified:
        return QColor(190, 235, 190);
    case BatchRowState::Failed:
        return QColor(245, 185, 185);
    case BatchRowState::Skipped:
        return QColor(215, 215, 215);
    case BatchRowState::Interrupted:
        return QColor(205, 195, 245);
    }
    return {};
}

// The steps of a unit, which the bar follows; in every other step the bar rests empty.
bool onUnit(BatchStep step) {
    return step == BatchStep::Reading || step == BatchStep::Writing ||
           step == BatchStep::ReadingBack;
}

// The largest log a window reads to tell a log from a unit list.
constexpr qint64 kLogMaxBytes = qint64(64) * 1024 * 1024;

// Whether the file at `path`, which is no unit list, begins as the log of a batch run.
bool HoldsBatchLog(const QString& path) {
    QByteArray text;
    if (!ReadWholeFile(path, kLogMaxBytes, text).ok)
        return false;
    return text.startsWith(kBatchLogHeader) || text.startsWith(kBatchLogHeaderV1);
}

// The room the system's frame takes around a window: its title bar and borders.
const QMargins kWindowFrame(4, 32, 4, 4);

QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

BatchWindow::BatchWindow(LinkSession& link, Dialogs& dialogs, const Setup& setup, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::BatchWindow>()), dialogs_(dialogs),
      setup_(setup), run_(link),
      logOpener_([](const QString& path) {
          return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
      }) {
    ui->setupUi(this);
    ui->NoticeLine->hide();
    ui->NoticeLine->setBackgroundRole(QPalette::ToolTipBase);
    ui->NoticeLine->setForegroundRole(QPalette::ToolTipText);
    QFont big = ui->StepLine->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    ui->StepLine->setFont(big);
    ui->PortLabel->setText(QStringLiteral("Port: ") + setup_.portLabel);
    ui->UnitTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ui->UnitTable->horizontalHeader()->setStretchLastSection(false);
    ui->UnitTable->setColumnWidth(0, 50);
    ui->UnitTable->setColumnWidth(2, 90);
    ui->UnitTable->setColumnWidth(3, 240);
    showCounts();

    connect(ui->ChooseTemplate, &QPushButton::clicked, this, &BatchWindow::ChooseTemplate_Click);
    connect(ui->ChooseUnitList, &QPushButton::clicked, this, &BatchWindow::ChooseUnitList_Click);
    connect(ui->ChooseRunFolder, &QPushButton::clicked, this,
            &BatchWindow::ChooseRunFolder_Click);
    connect(ui->StartRun, &QPushButton::clicked, this, &BatchWindow::StartRun_Click);
    connect(ui->PauseRun, &QPushButton::clicked, this, &BatchWindow::PauseRun_Click);
    connect(ui->StopRun, &QPushButton::clicked, this, &BatchWindow::StopRun_Click);
    connect(ui->SkipRow, &QPushButton::clicked, this, &BatchWindow::SkipRow_Click);
    connect(ui->OpenLog, &QPushButton::clicked, this, &BatchWindow::OpenLog_Click);
    connect(ui->CloseWindow, &QPushButton::clicked, this, &BatchWindow::reject);
    connect(ui->UnitTable, &QTableWidget::itemSelectionChanged, this,
            &BatchWindow::updateButtons);

    connect(&run_, &BatchRun::statusChanged, this, &BatchWindow::showStatus);
    connect(&run_, &BatchRun::rowChanged, this, &BatchWindow::showRow);
    connect(&run_, &BatchRun::unitFinished, this, &BatchWindow::unitFinished);
    connect(&run_, &BatchRun::unitProgress, this,
            [this](int, int percent) { showProgress(percent); });
    connect(&run_, &BatchRun::finished, this, &BatchWindow::runFinished);
    // Rows an earlier run left half written: named while they wait for their unit.
    connect(&run_, &BatchRun::notice, this,
            [this] { showInterrupted(run_.interruptedTexts()); });
    // Only the technician can tell whether the unit on the line is the one whose write an
    // earlier run left unfinished. The box is shown once the run's signal has returned;
    // No, the safe answer (the unit gets a free row of its own), is its default.
    connect(&run_, &BatchRun::question, this, [this](int slot, const QString& text) {
        QTimer::singleShot(0, this, [this, slot, text] {
            if (run_.status(slot).step != BatchStep::Question || run_.status(slot).text != text)
                return;
            const Answer a = dialogs_.messageBox(
                this, text, StyleYesNo | StyleExclamation | StyleDefaultButton2, kTitle);
            run_.answer(a == Answer::Yes, slot);
        });
    });
    // Space and Enter reach the window wherever the focus is.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // Within the screen: the table gives up its rows first.
    if (const QScreen* screen = this->screen())
        resize(FitWindow(QRect(), size(), minimumSizeHint(), screen->availableGeometry(),
                         kWindowFrame)
                   .size());
    ui->UnitProgress->reset();
    showNextStep();
    updateButtons();
}

BatchWindow::~BatchWindow() {
    // A window taken down with the program: the run ends between units at once, with
    // nothing left to show.
    disconnect(&run_, nullptr, this, nullptr);
    run_.stop();
}

void BatchWindow::refuse(const QString& text) {
    dialogs_.messageBox(this, text, StyleCritical, kTitle);
}

// ---------------------------------------------------------------------------------
// The inputs

void BatchWindow::ChooseTemplate_Click() {
    const QString path = dialogs_.openFileName(
        this, QString(),
        {QStringLiteral("Choose the template"),
         QStringLiteral("Configuration files (*.rmn);;All files (*)")});
    if (path.isEmpty())
        return;
    const RmnOpenResult opened = OpenRmnFile(path);
    if (!opened.ok())
        return refuse(path + QStringLiteral(": ") + opened.errorText);
    templ_ = UnitConfigFromRecord(opened.record);
    ui->TemplatePath->setText(path);
    // A list is checked against the template it goes with.
    if (list_) {
        auto parsed = ReadUnitListFile(ui->UnitListPath->text(), *templ_);
        if (const auto* e = std::get_if<UnitListError>(&parsed)) {
            list_.reset();
            ui->UnitListPath->clear();
            fillTable();
            refuse(e->text);
        } else {
            list_ = std::get<UnitList>(parsed);
            fillTable();
        }
    }
    showCounts();
    showNextStep();
    updateButtons();
}

void BatchWindow::ChooseUnitList_Click() {
    if (!templ_)
        return;
    // Where the list is, or the first time where the template is: lists lie beside them.
    const QString folder = QFileInfo(list_ ? ui->UnitListPath->text() : ui->TemplatePath->text())
                               .absolutePath();
    const QString path = dialogs_.openFileName(
        this, folder,
        {QStringLiteral("Choose the unit list"), QStringLiteral("Unit lists (*.csv);;All files (*)")});
    if (path.isEmpty())
        return;
    // A run's log lies beside the lists and ends in .csv too: it is named for what it is.
    const QString notAList =
        path + QStringLiteral(": this is the log of a batch run, not a unit list.\n"
                              "Choose the list of the units: a CSV file whose first row names "
                              "the fields (OwnAddress, ...), then a row per unit.");
    if (QFileInfo(path).fileName().compare(QLatin1String(kBatchLogName), Qt::CaseInsensitive) ==
        0)
        return refuse(notAList);
    auto parsed = ReadUnitListFile(path, *templ_);
    if (const auto* e = std::get_if<UnitListError>(&parsed))
        return refuse(HoldsBatchLog(path) ? notAList : e->text);
    list_ = std::get<UnitList>(parsed);
    ui->UnitListPath->setText(path);
    fillTable();
    showCounts();
    showNextStep();
    updateButtons();
}

void BatchWindow::ChooseRunFolder_Click() {
    const QString path =
        dialogs_.folderName(this, ui->RunFolder->text(), QStringLiteral("Choose the run folder"));
    if (path.isEmpty())
        return;
    ui->RunFolder->setText(path);
    logPath_ = QDir(path).filePath(QString::fromLatin1(kBatchLogName));
    showNextStep();
    updateButtons();
}

QString BatchWindow::nextStepText() const {
    if (!templ_)
        return QStringLiteral("Choose the template");
    if (ui->RunFolder->text().isEmpty())
        return list_ ? QStringLiteral("Choose the run folder")
                     : QStringLiteral("Choose the unit list, or the run folder: without a list "
                                      "every unit gets the template");
    const QString start = QFileInfo(logPath_).size() > 0
                              ? QStringLiteral("Start: the run folder holds the log of a run, "
                                               "which Start offers to go on with")
                              : QStringLiteral("Start");
    return list_ ? start
                 : QStringLiteral("Choose the unit list or start: every unit gets the template");
}

void BatchWindow::showNextStep() {
    if (run_.isRunning())
        return;
    ui->StepLine->setText(nextStepText());
    // What an earlier run left half written belongs to that run.
    showInterrupted({});
}

void BatchWindow::showInterrupted(const QStringList& texts) {
    ui->NoticeLine->setText(texts.join(QLatin1Char('\n')));
    ui->NoticeLine->setVisible(!texts.isEmpty());
}

// ---------------------------------------------------------------------------------
// The run

void BatchWindow::StartRun_Click() {
    if (run_.isRunning()) {
        // "Go on": the technician saw the failure and connected the next unit.
        if (run_.status().step == BatchStep::Confirm)
            run_.goOn();
        return;
    }
    if (!templ_ || ui->RunFolder->text().isEmpty())
        return;
    BatchRequest request;
    request.comPortNumber = setup_.comPortNumber;
    request.portName = setup_.portName;
    request.model = setup_.model;
    request.templ = *templ_;
    request.list = list_;
    request.matchAddress = ui->MatchAddress->isChecked();
    request.runDir = ui->RunFolder->text();
    request.waitForTechnician = false;
    request.confirmFailures = true;
    if (QFileInfo(logPath_).size() > 0) {
        // A new run never goes over the log of another: No is another folder.
        const Answer a = dialogs_.messageBox(
            this,
            QStringLiteral("The run folder holds the log of a run. Go on with that run?\n\n"
                           "Yes: go on with it. Rows it names as verified are not offered "
                           "again.\n"
                           "No: choose another run folder for a new run.\n"
                           "Cancel: nothing starts."),
            StyleYesNoCancel | StyleExclamation, kTitle);
        if (a == Answer::No)
            return ChooseRunFolder_Click();
        if (a != Answer::Yes)
            return;
        request.resume = true;
    }
    fillTable();
    ui->UnitProgress->reset();
    stopping_ = false;
    finishedSeen_ = false;
    if (!run_.start(request)) {
        // Refused (an edited list, a folder another run holds, ...): the reason is the
        // step line's, and a box says it, unless there was nothing left to do.
        if (!finishedSeen_) {
            const QString text = QStringLiteral("The port is in use: wait for it, then Start");
            ui->StepLine->setText(text);
            refuse(text);
        } else if (lastResult_.ok) {
            dialogs_.messageBox(this, lastResult_.text, StyleInformation, kTitle);
        } else {
            refuse(lastResult_.text);
        }
        return;
    }
    for (int i = 0; i < run_.rowStates().size(); ++i)
        setState(i, run_.rowStates()[i]);
    showInterrupted(run_.interruptedTexts());
    showCounts();
    updateButtons();
    Q_EMIT runningChanged(true);
}

void BatchWindow::PauseRun_Click() {
    if (!run_.isRunning())
        return;
    if (run_.isPaused())
        run_.resume();
    else
        run_.pause();
    updateButtons();
}

void BatchWindow::StopRun_Click() {
    if (!run_.isRunning())
        return;
    stopping_ = true;
    // Between units the run ends now; a unit on the line is finished first.
    run_.stop();
    updateButtons();
}

int BatchWindow::rowToSkip() const {
    if (!list_)
        return 0;
    const QList<QTableWidgetItem*> selected = ui->UnitTable->selectedItems();
    if (!selected.isEmpty())
        return list_->rows.value(selected.first()->row()).number;
    return run_.status().step == BatchStep::Connect ? run_.status().row : 0;
}

QString BatchWindow::skipHint(int row, bool skippable) const {
    if (!run_.isRunning())
        return QStringLiteral("Skips a waiting row during a run");
    if (!list_)
        return QStringLiteral("A run without a unit list has no rows to skip");
    if (skippable)
        return QStringLiteral("Row %1 is not offered in this run; the log says it was skipped")
            .arg(row);
    if (row <= 0)
        return QStringLiteral("Select a waiting row");
    for (int i = 0; i < list_->rows.size(); ++i) {
        if (list_->rows[i].number != row)
            continue;
        switch (run_.rowStates().value(i)) {
        case BatchRowState::InProgress:
            return QStringLiteral("The row is in progress");
        case BatchRowState::Verified:
            return QStringLiteral("The row is verified already");
        case BatchRowState::Failed:
            return QStringLiteral("The row failed: this run does not offer it again");
        case BatchRowState::Skipped:
            return QStringLiteral("The row is skipped already");
        case BatchRowState::Interrupted:
            return QStringLiteral("The row waits for the unit whose write was interrupted");
        case BatchRowState::Waiting:
            break;
        }
    }
    return QStringLiteral("Select a waiting row");
}

void BatchWindow::SkipRow_Click() {
    if (const int row = rowToSkip(); row > 0)
        run_.skipRow(row);
    updateButtons();
}

void BatchWindow::OpenLog_Click() {
    if (!QFileInfo::exists(logPath_) || !logOpener_(logPath_))
        refuse(logPath_ + QStringLiteral(": the log cannot be shown"));
}

bool BatchWindow::goOnKey(QObject* target, QKeyEvent* key) {
    const int k = key->key();
    if ((k != Qt::Key_Space && k != Qt::Key_Return && k != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (run_.isRunning() && run_.status().step == BatchStep::Confirm) {
        if (key->type() == QEvent::KeyPress && !key->isAutoRepeat())
            StartRun_Click();
        return true;
    }
    // The run's own buttons act on a click or their letter only: a key pressed out of
    // habit starts, pauses, stops or skips nothing.
    return target == ui->StartRun || target == ui->PauseRun || target == ui->StopRun ||
           target == ui->SkipRow;
}

bool BatchWindow::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        goOnKey(watched, static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void BatchWindow::keyPressEvent(QKeyEvent* event) {
    if (goOnKey(this, event))
        return event->accept();
    QDialog::keyPressEvent(event);
}

void BatchWindow::reject() {
    if (!run_.isRunning())
        return QDialog::reject();
    const Answer a = dialogs_.messageBox(
        this,
        QStringLiteral("A run is in progress. Stop it and close the window?\n"
                       "A unit being written is finished first; nothing in the log is lost."),
        StyleYesNo | StyleExclamation | StyleDefaultButton2, kTitle);
    if (a != Answer::Yes)
        return;
    closeAfterRun_ = true;
    StopRun_Click();
}

// ---------------------------------------------------------------------------------
// What the run shows

void BatchWindow::showStatus(const BatchStatus& status) {
    ui->StepLine->setText(status.text);
    if (!list_ && status.step == BatchStep::Reading)
        setState(unitRow(status.unit), BatchRowState::InProgress);
    if (onUnit(status.step)) {
        ui->UnitProgress->setFormat(QStringLiteral("Unit %1: %p%").arg(status.unit));
    } else {
        // Waiting for a unit, the technician or an answer: no unit is in progress.
        ui->UnitProgress->reset();
    }
    showInterrupted(run_.interruptedTexts());
    updateButtons();
}

void BatchWindow::showProgress(int percent) {
    if (onUnit(run_.status().step))
        ui->UnitProgress->setValue(percent);
}

void BatchWindow::showRow(int index, BatchRowState state) {
    setState(index, state);
    showCounts();
    updateButtons();
}

void BatchWindow::unitFinished(const BatchUnitResult& unit) {
    int tableRow = -1;
    if (!list_) {
        tableRow = unitRow(unit.unit);
        setState(tableRow, unit.outcome == BatchOutcome::Verified ? BatchRowState::Verified
                           : unit.outcome == BatchOutcome::Failed ? BatchRowState::Failed
                                                                  : BatchRowState::Skipped);
    } else if (unit.row > 0) {
        for (int i = 0; i < list_->rows.size(); ++i)
            if (list_->rows[i].number == unit.row)
                tableRow = i;
    }
    if (tableRow >= 0) {
        QString text = QStringLiteral("Unit %1").arg(unit.unit);
        if (unit.ownAddress >= 0)
            text += QStringLiteral(", address %1").arg(unit.ownAddress);
        if (!unit.reason.isEmpty())
            text += QStringLiteral(": ") + unit.reason;
        else if (!unit.note.isEmpty())
            text += QStringLiteral(": ") + unit.note;
        QTableWidgetItem* item = cell(text);
        item->setToolTip(unit.backupPath.isEmpty()
                             ? text
                             : text + QStringLiteral("\nBackup: ") + unit.backupPath);
        ui->UnitTable->setItem(tableRow, 3, item);
    }
    showCounts();
}

void BatchWindow::runFinished(const BatchResult& result) {
    lastResult_ = result;
    finishedSeen_ = true;
    ui->StepLine->setText(result.text);
    ui->UnitProgress->reset();
    showInterrupted(result.interrupted);
    stopping_ = false;
    showCounts();
    updateButtons();
    Q_EMIT runningChanged(false);
    // The units still to connect, before anything else is done with the window.
    if (!result.interrupted.isEmpty())
        dialogs_.messageBox(
            this,
            QStringLiteral("Some rows were left half written. Start again on the same run "
                           "folder and connect each of these units to finish them:\n\n") +
                result.interrupted.join(QStringLiteral("\n\n")),
            StyleInformation, kTitle);
    if (closeAfterRun_)
        QDialog::reject();
}

void BatchWindow::fillTable() {
    ui->UnitTable->clearSelection();
    ui->UnitTable->setRowCount(0);
    if (!list_)
        return;
    ui->UnitTable->setRowCount(int(list_->rows.size()));
    for (int i = 0; i < list_->rows.size(); ++i) {
        const UnitRow& row = list_->rows[i];
        ui->UnitTable->setItem(i, 0, cell(QString::number(row.number)));
        ui->UnitTable->setItem(i, 1, cell(RowValuesText(list_->columns, row.values)));
        ui->UnitTable->setItem(i, 3, cell(QString()));
        setState(i, BatchRowState::Waiting);
    }
}

int BatchWindow::unitRow(int unit) {
    const QString name = QStringLiteral("Unit %1").arg(unit);
    for (int i = 0; i < ui->UnitTable->rowCount(); ++i)
        if (ui->UnitTable->item(i, 0) && ui->UnitTable->item(i, 0)->text() == name)
            return i;
    const int i = ui->UnitTable->rowCount();
    ui->UnitTable->insertRow(i);
    ui->UnitTable->setItem(i, 0, cell(name));
    ui->UnitTable->setItem(i, 1, cell(QStringLiteral("the template")));
    ui->UnitTable->setItem(i, 3, cell(QString()));
    ui->UnitTable->scrollToItem(ui->UnitTable->item(i, 0));
    return i;
}

void BatchWindow::setState(int tableRow, BatchRowState state) {
    if (tableRow < 0 || tableRow >= ui->UnitTable->rowCount())
        return;
    QTableWidgetItem* item = cell(BatchRowStateText(state));
    if (const QColor colour = stateColour(state); colour.isValid()) {
        item->setBackground(colour);
        item->setForeground(Qt::black); // readable on the light colour in any theme
    }
    ui->UnitTable->setItem(tableRow, 2, item);
    if (state == BatchRowState::InProgress)
        ui->UnitTable->scrollToItem(item);
}

void BatchWindow::showCounts() {
    BatchCounts counts = run_.counts();
    if (!run_.isRunning() && counts.rows == 0 && list_ && run_.rowStates().isEmpty())
        counts.rows = int(list_->rows.size());
    ui->CountLine->setText(BatchCountText(counts));
}

void BatchWindow::updateButtons() {
    const bool running = run_.isRunning();
    for (QWidget* w : {static_cast<QWidget*>(ui->ChooseTemplate),
                       static_cast<QWidget*>(ui->ChooseRunFolder),
                       static_cast<QWidget*>(ui->MatchAddress)})
        w->setEnabled(!running);
    ui->ChooseUnitList->setEnabled(!running && templ_.has_value());
    if (running) {
        ui->StartRun->setText(QStringLiteral("&Go on"));
        ui->StartRun->setEnabled(run_.status().step == BatchStep::Confirm);
    } else {
        ui->StartRun->setText(QStringLiteral("&Start"));
        ui->StartRun->setEnabled(templ_.has_value() && !ui->RunFolder->text().isEmpty());
    }
    ui->PauseRun->setEnabled(running && !stopping_);
    ui->PauseRun->setText(run_.isPaused() ? QStringLiteral("&Resume") : QStringLiteral("&Pause"));
    ui->StopRun->setEnabled(running && !stopping_);
    const int skip = running ? rowToSkip() : 0;
    bool skippable = false;
    if (skip > 0 && list_)
        for (int i = 0; i < list_->rows.size(); ++i)
            if (list_->rows[i].number == skip)
                skippable = run_.rowStates().value(i) == BatchRowState::Waiting;
    ui->SkipRow->setEnabled(skippable);
    ui->SkipRow->setToolTip(skipHint(skip, skippable));
    ui->OpenLog->setEnabled(!logPath_.isEmpty() && QFileInfo::exists(logPath_));
}
