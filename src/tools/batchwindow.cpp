/*
 * Programs a series of units from a template and an optional unit list, over one or more serial
 * ports shown as lanes side by side. Lane 1 is the main window's port and uses its LinkSession,
 * and each added lane owns a LinkSession of its own. The lane widgets are rebuilt whenever the
 * lanes change, and the lanes are saved through setup_.rememberLanePorts. The Choose buttons fill
 * templ_, list_ and logPath_, which StartRun_Click gathers with the lanes into a BatchRequest for
 * run_. From then on run_'s signals drive the step lines, the bars, the table and the counts, and
 * updateButtons runs after each change. Space and Enter, caught by an event filter on every child,
 * act as Go on for the lane that has waited longest.
 */
#include "batchwindow.h"

#include "ui_batchwindow.h"

#include "files/rmnfile.h"
#include "files/safefile.h"
#include "shell/remembered.h"
#include "ui/dialogs.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>

using namespace knet7;

namespace {

QString title() {
    return BatchWindow::tr("Program many units");
}

// Waiting gives an invalid colour, which setState takes as no colour at all, so a waiting cell
// keeps the table's own background.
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
    // A file that cannot be read, or is over 64 MiB, counts as no log. Both the current and the
    // older log header are recognised.
    QByteArray text;
    if (!ReadWholeFile(path, kLogMaxBytes, text).ok)
        return false;
    return text.startsWith(kBatchLogHeader) || text.startsWith(kBatchLogHeaderV1);
}

// The room the system's frame takes around a window: its title bar and borders.
const QMargins kWindowFrame(4, 32, 4, 4);

// ItemIsEditable is left out, so the table is read-only while rows can still be selected for Skip.
QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// Failed and any value outside the three cases both give a failed row.
BatchRowState stateOf(BatchOutcome outcome) {
    switch (outcome) {
    case BatchOutcome::Verified:
        return BatchRowState::Verified;
    case BatchOutcome::Failed:
        break;
    case BatchOutcome::Skipped:
        return BatchRowState::Skipped;
    }
    return BatchRowState::Failed;
}

// A line of text that gives up its end where the room is short (its whole text in
// text() and in its tooltip).
class ElidingLabel : public QLabel {
public:
    // The mode is ElideRight for the port line and ElideMiddle for the stable name, whose end
    // tells adapters apart.
    ElidingLabel(Qt::TextElideMode mode, QWidget* parent) : QLabel(parent), mode_(mode) {}
    void setFullText(const QString& text) {
        setText(text);
        setToolTip(text);
    }
    // About six average characters wide, so the layout can squeeze the label far below its text's
    // width, and paintEvent elides what no longer fits.
    QSize minimumSizeHint() const override {
        return {fontMetrics().averageCharWidth() * 6, QLabel::minimumSizeHint().height()};
    }

protected:
    // QLabel's own painting is replaced, so text() keeps the whole string for setFullText's
    // tooltip while only the elided form is drawn.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect room = contentsRect();
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(room, int(alignment()),
                         fontMetrics().elidedText(text(), mode_, room.width()));
    }

private:
    Qt::TextElideMode mode_;
};

// A step line wraps long names (a port's stable name, a backup's) inside them too: after
// their first characters, at a slash, underscore or dash.
QString Breakable(const QString& text) {
    // Counts the characters since the last space. Only after more than 12 of them does a slash,
    // underscore or dash get a zero-width break after it.
    constexpr int kUnbroken = 12;
    QString out;
    int wordLength = 0;
    for (const QChar c : text) {
        out += c;
        // The count is not reset at a break, so every later slash, underscore or dash in the same
        // word gets one too. In a 20-character name with slashes at characters 5 and 15, only the
        // second is followed by a break.
        wordLength = c.isSpace() ? 0 : wordLength + 1;
        if (wordLength > kUnbroken &&
            (c == QLatin1Char('/') || c == QLatin1Char('_') || c == QLatin1Char('-')))
            out += QChar(0x200B); // a place to break the line
    }
    return out;
}

// Lanes side by side, in rows of this many.
int laneColumns(int lanes) {
    // 1 lane gives 1 column, 2 to 4 give 2, 5 to 9 give 3, and more give 4. With 5 lanes,
    // buildLanes places them at (i / 3, i % 3): three in the first row and two in the second.
    return lanes <= 1 ? 1 : lanes <= 4 ? 2 : lanes <= 9 ? 3 : 4;
}

} // namespace

// One lane per port taking part. Its widget pointers belong to the frame that buildLanes made and
// are replaced at each rebuild, while the text fields here carry step and label across rebuilds.
struct BatchWindow::Lane {
    int comPortNumber = 1;
    QString portText;    // "COM 2 - /dev/ttyUSB1 - FT232R USB UART"
    QString stableName;  // "/dev/serial/by-id/..." or ""
    QString device;      // the device path ("" for the simulated modem)
    QString journalName; // as the journal names the port
    std::unique_ptr<LinkSession> link; // none for slot 1: the main window's
    QString label;       // for the next unit (taken when it is read)
    QString step;        // the step line's text
    // Values come from the rising counter waits_, so the smaller value marks the lane that waited
    // longer, which longestWaiting uses.
    int waitingSince = 0; // when it began waiting for "Go on" (0: it does not wait)

    QLabel* number = nullptr;
    ElidingLabel* port = nullptr;
    ElidingLabel* stable = nullptr;
    QLabel* stepLine = nullptr;
    QProgressBar* bar = nullptr;
    QLabel* outcome = nullptr;
    QPushButton* goOn = nullptr;
    QPushButton* remove = nullptr;
    QLineEdit* labelBox = nullptr;
};

// run_ drives the main window's link directly. logOpener_ opens the log with the desktop's handler
// for the file, and OpenLog_Click reports when it fails.
BatchWindow::BatchWindow(LinkSession& link, Dialogs& dialogs, const Setup& setup, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::BatchWindow>()), dialogs_(dialogs),
      setup_(setup), link_(link), run_(link),
      logOpener_([](const QString& path) {
          return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
      }) {
    ui->setupUi(this);
    ui->NoticeLine->hide();
    ui->NoticeLine->setBackgroundRole(QPalette::ToolTipBase);
    ui->NoticeLine->setForegroundRole(QPalette::ToolTipText);
    // The row values (column 1) take the spare width. Column 0 holds the row or unit number,
    // column 2 the state from setState, and column 3 the outcome from unitFinished.
    ui->UnitTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ui->UnitTable->horizontalHeader()->setStretchLastSection(false);
    ui->UnitTable->setColumnWidth(0, 50);
    ui->UnitTable->setColumnWidth(2, 90);
    ui->UnitTable->setColumnWidth(3, 240);
    // A stable name is long: the choice shows the start, its list the whole.
    ui->PortChoice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ui->PortChoice->setMinimumContentsLength(16);
    ui->PortChoice->setToolTip(tr("A serial port of this computer that programs "
                                  "units beside the main window's port"));
    // Before any run the counts come from an idle run_; showCounts takes the row total from the
    // list once one is chosen.
    showCounts();

    connect(ui->ChooseTemplate, &QPushButton::clicked, this, &BatchWindow::ChooseTemplate_Click);
    connect(ui->ChooseUnitList, &QPushButton::clicked, this, &BatchWindow::ChooseUnitList_Click);
    connect(ui->ChooseRunFolder, &QPushButton::clicked, this,
            &BatchWindow::ChooseRunFolder_Click);
    connect(ui->AddPort, &QPushButton::clicked, this, &BatchWindow::AddPort_Click);
    connect(ui->StartRun, &QPushButton::clicked, this, &BatchWindow::StartRun_Click);
    connect(ui->PauseRun, &QPushButton::clicked, this, &BatchWindow::PauseRun_Click);
    connect(ui->StopRun, &QPushButton::clicked, this, &BatchWindow::StopRun_Click);
    connect(ui->SkipRow, &QPushButton::clicked, this, &BatchWindow::SkipRow_Click);
    connect(ui->OpenLog, &QPushButton::clicked, this, &BatchWindow::OpenLog_Click);
    // Close goes through reject, so closing during a run asks first and waits for the run to end.
    connect(ui->CloseWindow, &QPushButton::clicked, this, &BatchWindow::reject);
    connect(ui->UnitTable, &QTableWidget::itemSelectionChanged, this,
            &BatchWindow::updateButtons);

    connect(&run_, &BatchRun::statusChanged, this, &BatchWindow::showStatus);
    connect(&run_, &BatchRun::rowChanged, this, &BatchWindow::showRow);
    connect(&run_, &BatchRun::unitFinished, this, &BatchWindow::unitFinished);
    connect(&run_, &BatchRun::unitProgress, this, &BatchWindow::showProgress);
    connect(&run_, &BatchRun::finished, this, &BatchWindow::runFinished);
    // Rows an earlier run left half written: named while they wait for their unit.
    connect(&run_, &BatchRun::notice, this,
            [this] { showInterrupted(run_.interruptedTexts()); });
    // Only the technician can tell whether the unit on the line is the one whose write an
    // earlier run left unfinished. The box is shown once the run's signal has returned;
    // No, the safe answer (the unit gets a free row of its own), is its default.
    connect(&run_, &BatchRun::question, this, [this](int slot, const QString& text) {
        // A singleShot of 0 shows the box only after the signal has returned. If the slot's step
        // or question text has changed in the meantime, the question is no longer open and no box
        // is shown.
        QTimer::singleShot(0, this, [this, slot, text] {
            if (run_.status(slot).step != BatchStep::Question || run_.status(slot).text != text)
                return;
            const Answer a = dialogs_.messageBox(
                this, text, StyleYesNo | StyleExclamation | StyleDefaultButton2, title());
            // The answer is given for this slot only; the other slots are not held up by it.
            run_.answer(a == Answer::Yes, slot);
        });
    });
    // Rebuilds the lanes from the saved ports before the filters below are installed, so the lane
    // widgets are included.
    restoreLanes(setup_.lanePorts);
    // Space and Enter reach the window wherever the focus is (the lanes' own widgets
    // are watched as they are made).
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // Within the screen: the table gives up its rows first.
    if (const QScreen* screen = this->screen())
        resize(FitWindow(QRect(), size(), minimumSizeHint(), screen->availableGeometry(),
                         kWindowFrame)
                   .size());
    showNextStep();
    updateButtons();
}

// Disconnecting first keeps anything run_ emits while stopping from reaching this window's slots.
BatchWindow::~BatchWindow() {
    // A window taken down with the program: the run ends between units at once, with
    // nothing left to show.
    disconnect(&run_, nullptr, this, nullptr);
    run_.stop();
}

// ---------------------------------------------------------------------------------
// The lanes

void BatchWindow::restoreLanes(const QStringList& ports) {
    // Lane 1 follows the main window's port number even when no entry stands there, so the run's
    // slot 1 always has a lane.
    const PortEntry& own = setup_.ports.entry(setup_.comPortNumber);
    PortEntry first = own;
    first.number = setup_.comPortNumber; // also when nothing stands there
    addLane(first);
    for (const QString& key : ports) {
        const PortEntry* found = nullptr;
        // A saved key matches a live device by stable name or system location. The loop does not
        // break, so the last matching entry wins.
        for (const PortEntry& e : setup_.ports.entries())
            if (e.kind == PortKind::Device && !e.gone &&
                (e.stableName == key || e.systemLocation == key))
                found = &e;
        if (!found) {
            // Unmatched keys are kept for showNextStep's note until rememberLanes saves a list
            // without them.
            missingPorts_ << key;
            continue;
        }
        // The main window's port is lane 1 already; a device once only.
        const bool taken = std::any_of(lanes_.cbegin(), lanes_.cend(), [&](const auto& l) {
            // Compares both number and device path, so one adapter known under two numbers still
            // gets only one lane.
            return l->comPortNumber == found->number || l->device == found->systemLocation;
        });
        if (!taken)
            addLane(*found);
    }
    // Widgets are made after all lanes are known, so the column count from laneColumns fits the
    // final number of lanes.
    buildLanes();
    fillPortChoice();
}

// Only the first lane added (lanes_ is empty) uses the main window's link, which is why
// restoreLanes adds it before the saved ports.
void BatchWindow::addLane(const PortEntry& entry) {
    auto l = std::make_unique<Lane>();
    l->comPortNumber = entry.number;
    if (lanes_.empty()) {
        // The main window's port, on its link.
        l->portText = entry.kind == PortKind::Device
                          ? PortMap::ComLabel(entry.number) + QStringLiteral(" - ") +
                                entry.systemLocation
                          : setup_.portLabel;
    } else {
        l->portText = PortMap::ComLabel(entry.number) + QStringLiteral(" - ") +
                      entry.systemLocation;
        // Each added lane opens its own port through an override that maps its number to its
        // system location, and uses the main link's durations.
        l->link = std::make_unique<LinkSession>(QList<SerialDeviceInfo>{},
                                                QList<PortOverride>{{entry.number,
                                                                     entry.systemLocation}},
                                                nullptr);
        l->link->setDurations(link_.durations());
    }
    if (entry.kind == PortKind::Device) {
        if (!entry.description.isEmpty())
            l->portText += QStringLiteral(" - ") + entry.description;
        l->device = entry.systemLocation;
        // A stable name equal to the path is dropped, so the small second line appears only for a
        // real stable name.
        if (entry.stableName != entry.systemLocation)
            l->stableName = entry.stableName;
        // The journal names a unit's port by its stable name where there is one, so the name
        // survives the adapter moving to another path.
        l->journalName = entry.stableName.isEmpty() ? entry.systemLocation : entry.stableName;
    } else {
        l->journalName = setup_.portName;
    }
    lanes_.push_back(std::move(l));
}

void BatchWindow::buildLanes() {
    // The old widgets (a removed lane's too) go once the click that may have removed a
    // lane has returned.
    for (QFrame* old : ui->Lanes->findChildren<QFrame*>(Qt::FindDirectChildrenOnly)) {
        ui->LanesLayout->removeWidget(old);
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    // Every lane's frame is made anew, and slot numbers follow the current order of lanes_.
    const int columns = laneColumns(laneCount());
    for (int i = 0; i < laneCount(); ++i) {
        Lane& l = *lanes_[i];
        const int slot = i + 1;
        const QString n = QString::number(slot);
        auto* frame = new QFrame(ui->Lanes);
        frame->setObjectName(QStringLiteral("Lane_") + n);
        frame->setFrameShape(QFrame::StyledPanel);
        auto* grid = new QGridLayout(frame);
        grid->setContentsMargins(6, 4, 6, 4);
        grid->setVerticalSpacing(3);

        l.number = new QLabel(n, frame);
        l.number->setObjectName(QStringLiteral("LaneNumber_") + n);
        QFont huge = l.number->font();
        // 2.6 times the normal size, and wide enough for "88", so a two-digit slot number fits.
        huge.setPointSizeF(huge.pointSizeF() * 2.6);
        huge.setBold(true);
        l.number->setFont(huge);
        l.number->setAlignment(Qt::AlignCenter);
        l.number->setMinimumWidth(l.number->fontMetrics().horizontalAdvance(QStringLiteral("88")) +
                                  8);
        l.number->setAutoFillBackground(true);
        l.number->setBackgroundRole(QPalette::Highlight);
        l.number->setForegroundRole(QPalette::HighlightedText);
        l.number->setToolTip(tr("Slot %1: the journal names its units so").arg(slot));

        l.port = new ElidingLabel(Qt::ElideRight, frame);
        l.port->setObjectName(QStringLiteral("LanePort_") + n);
        l.port->setFullText(l.portText);

        auto* labelCaption = new QLabel(tr("Next label:"), frame);
        labelCaption->setObjectName(QStringLiteral("UnitLabelCaption_") + n);
        // A rebuild shows the label the lane took last (l.label), not text that was typed but not
        // yet taken.
        l.labelBox = new QLineEdit(l.label, frame);
        l.labelBox->setObjectName(QStringLiteral("UnitLabel_") + n);
        // Limited to kUnitLabelMaxLength characters.
        l.labelBox->setMaxLength(kUnitLabelMaxLength);
        l.labelBox->setPlaceholderText(tr("type or scan"));
        l.labelBox->setToolTip(
            tr("The label (serial number) of the next unit on this port: it goes "
               "into the log and the backup's name. Enter, or leaving the field, "
               "sets it; a barcode reader sends Enter by itself"));
        l.labelBox->setMinimumWidth(l.labelBox->fontMetrics().horizontalAdvance(
                                        QStringLiteral("SN-000000000")) +
                                    12);
        labelCaption->setBuddy(l.labelBox);
        // lanes_ holds unique_ptrs, so this pointer stays valid when other lanes are erased. The
        // lambdas find the lane's current slot at click time rather than keeping the slot number.
        Lane* lp = &l;
        connect(l.labelBox, &QLineEdit::editingFinished, this, [this, lp] { takeLabel(*lp); });

        l.remove = new QPushButton(tr("Remove (&%1)").arg(slot), frame);
        l.remove->setObjectName(QStringLiteral("RemovePort_") + n);
        l.remove->setAutoDefault(false);
        l.remove->setToolTip(tr("This port takes no part in the run"));
        // Lane 1 is the main window's port and cannot be removed; RemovePort_Click refuses slot 1
        // too.
        l.remove->setVisible(slot > 1);
        connect(l.remove, &QPushButton::clicked, this, [this, lp] {
            for (int s = 1; s <= laneCount(); ++s)
                if (lane(s) == lp)
                    return RemovePort_Click(s);
        });

        // Its end tells adapters apart (their serial numbers).
        l.stable = new ElidingLabel(Qt::ElideMiddle, frame);
        l.stable->setObjectName(QStringLiteral("LaneStableName_") + n);
        l.stable->setFullText(l.stableName);
        QFont small = l.stable->font();
        small.setPointSizeF(small.pointSizeF() * 0.9);
        l.stable->setFont(small);
        l.stable->setForegroundRole(QPalette::PlaceholderText);
        // Hidden when the lane has no stable name of its own.
        l.stable->setVisible(!l.stableName.isEmpty());

        l.stepLine = new QLabel(frame);
        l.stepLine->setObjectName(QStringLiteral("StepLine_") + n);
        l.stepLine->setWordWrap(true);
        QFont big = l.stepLine->font();
        big.setPointSizeF(big.pointSizeF() * 1.6);
        big.setBold(true);
        l.stepLine->setFont(big);
        l.stepLine->setMinimumHeight(l.stepLine->fontMetrics().height() + 4);
        // The lane's step text as it stood before the rebuild.
        l.stepLine->setText(Breakable(l.step));

        l.bar = new QProgressBar(frame);
        l.bar->setObjectName(QStringLiteral("UnitProgress_") + n);
        // The bar starts empty, as it is between units.
        l.bar->reset();
        l.outcome = new QLabel(frame);
        l.outcome->setObjectName(QStringLiteral("LastOutcome_") + n);
        l.outcome->setMargin(3);
        l.outcome->setToolTip(tr("The last unit on this port"));
        l.goOn = new QPushButton(tr("Go on (&%1)").arg(slot), frame);
        l.goOn->setObjectName(QStringLiteral("GoOn_") + n);
        // Not auto-default, so Enter in the dialog does not press the first lane's Go on; Enter is
        // handled by goOnKey instead.
        l.goOn->setAutoDefault(false);
        l.goOn->setToolTip(tr("The unit on this port failed: set it aside, connect "
                              "the next one and go on; the other ports keep "
                              "working meanwhile"));
        connect(l.goOn, &QPushButton::clicked, this, [this, lp] {
            for (int s = 1; s <= laneCount(); ++s)
                if (lane(s) == lp)
                    return GoOn_Click(s);
        });

        // The number beside the rows: the port and the next unit's label, the port's
        // stable name (where it has one), the step, the unit.
        grid->addWidget(l.number, 0, 0, 4, 1);
        auto* portRow = new QHBoxLayout;
        portRow->setSpacing(6);
        portRow->addWidget(l.port, 1);
        portRow->addWidget(labelCaption);
        portRow->addWidget(l.labelBox);
        portRow->addWidget(l.remove);
        grid->addLayout(portRow, 0, 1);
        grid->addWidget(l.stable, 1, 1);
        grid->addWidget(l.stepLine, 2, 1);
        auto* unitLine = new QHBoxLayout;
        unitLine->addWidget(l.bar, 1);
        unitLine->addWidget(l.outcome);
        unitLine->addWidget(l.goOn);
        grid->addLayout(unitLine, 3, 1);
        grid->setColumnStretch(1, 1);
        grid->setRowStretch(2, 1);

        // Fills rows left to right: with 3 columns, lane 4 (i = 3) starts the second row.
        ui->LanesLayout->addWidget(frame, i / columns, i % columns);
        frame->show(); // now, not once the window's events come round
        // Space and Enter must reach goOnKey from the lane's widgets too, and these widgets were
        // not there when the constructor installed its filters.
        for (QWidget* w : frame->findChildren<QWidget*>())
            w->installEventFilter(this);
        frame->installEventFilter(this);
    }
    // Four is the most that laneColumns gives; columns not in use get no stretch, so the used ones
    // share the width.
    for (int c = 0; c < 4; ++c)
        ui->LanesLayout->setColumnStretch(c, c < columns ? 1 : 0);
}

// Offers each live device not yet on a lane, with its port number as the item data.
void BatchWindow::fillPortChoice() {
    ui->PortChoice->clear();
    for (const PortEntry& e : setup_.ports.entries()) {
        // Devices only: the built-in simulated modem answers the main window's link alone.
        if (e.kind != PortKind::Device || e.gone)
            continue;
        const bool taken = std::any_of(lanes_.cbegin(), lanes_.cend(), [&](const auto& l) {
            return l->comPortNumber == e.number || l->device == e.systemLocation;
        });
        if (taken)
            continue;
        ui->PortChoice->addItem(PortMap::ComLabel(e.number) + QStringLiteral(" - ") +
                                    setup_.ports.deviceLabel(e.number),
                                e.number);
    }
    // The placeholder has no data, so currentData().toInt() is 0, which AddPort_Click and
    // updateButtons read as nothing to add.
    if (ui->PortChoice->count() == 0)
        ui->PortChoice->addItem(tr("no other port"));
}

// Slots are 1-based, and a slot out of range gives nullptr. showStatus and showProgress check for
// it; the loops over 1..laneCount() do not need to.
BatchWindow::Lane* BatchWindow::lane(int slot) const {
    return slot >= 1 && slot <= laneCount() ? lanes_[slot - 1].get() : nullptr;
}

// Saves slots 2 and up by stable name, or by device path where there is none. Lane 1 is not saved
// because it follows the main window's port.
void BatchWindow::rememberLanes() {
    QStringList ports;
    for (int slot = 2; slot <= laneCount(); ++slot)
        ports << (lane(slot)->stableName.isEmpty() ? lane(slot)->device : lane(slot)->stableName);
    // The saved list no longer names the missing ports, so showNextStep stops mentioning them.
    missingPorts_.clear();
    // The callback may be unset, and then nothing is saved.
    if (setup_.rememberLanePorts)
        setup_.rememberLanePorts(ports);
}

void BatchWindow::AddPort_Click() {
    if (run_.isRunning())
        return;
    // 0 is the "no other port" placeholder.
    const int number = ui->PortChoice->currentData().toInt();
    const PortEntry& e = setup_.ports.entry(number);
    if (number == 0 || e.kind != PortKind::Device)
        return;
    // Checked again here as well as in fillPortChoice.
    for (const auto& l : lanes_)
        if (l->comPortNumber == number || l->device == e.systemLocation)
            return;
    addLane(e);
    buildLanes();
    fillPortChoice();
    rememberLanes();
    showNextStep();
    updateButtons();
}

void BatchWindow::RemovePort_Click(int slot) {
    if (run_.isRunning() || slot < 2 || slot > laneCount())
        return;
    // Erasing the lane destroys its LinkSession; the run is not in progress, so the session is not
    // in use.
    lanes_.erase(lanes_.begin() + (slot - 1));
    buildLanes();
    fillPortChoice();
    rememberLanes();
    showNextStep();
    updateButtons();
}

void BatchWindow::GoOn_Click(int slot) {
    // A click only counts while the slot waits in the Confirm step; at any other moment it does
    // nothing.
    if (run_.isRunning() && run_.status(slot).step == BatchStep::Confirm)
        run_.goOn(slot);
}

// Returns the slot in the Confirm step with the smallest waitingSince, or 0 when none waits. If
// slot 2 has 3 and slot 3 has 5, slot 2 is chosen.
int BatchWindow::longestWaiting() const {
    int slot = 0;
    for (int s = 1; s <= laneCount(); ++s) {
        const Lane* l = lane(s);
        // Lanes beyond run_.slotCount() are skipped because run_ has no status for them. The
        // strict less-than means a tie goes to the lower slot.
        if (s <= run_.slotCount() && run_.status(s).step == BatchStep::Confirm &&
            (slot == 0 || l->waitingSince < lane(slot)->waitingSince))
            slot = s;
    }
    return slot;
}

void BatchWindow::takeLabel(Lane& l) {
    // Outside a run the label is only stored; StartRun_Click takes every lane's label once the run
    // has started.
    l.label = l.labelBox->text().trimmed();
    if (run_.isRunning()) {
        for (int s = 1; s <= laneCount(); ++s)
            if (lane(s) == &l)
                run_.setNextLabel(s, l.label);
    }
    // The next scan or typing replaces it.
    if (l.labelBox->hasFocus())
        l.labelBox->selectAll();
}

void BatchWindow::setStep(Lane& l, const QString& text) {
    // l.step is kept so that buildLanes can show the same text after a rebuild.
    l.step = text;
    l.stepLine->setText(Breakable(text));
}

void BatchWindow::showOutcome(Lane& l, const BatchUnitResult& unit) {
    // For example "Unit 4 (SN-12): " followed by the state's text. The tooltip adds the reason
    // where the unit gives one.
    const QString text = unit.label.isEmpty() ? tr("Unit %1").arg(unit.unit)
                                              : tr("Unit %1 (%2)").arg(unit.unit).arg(unit.label);
    // stateOf never gives Waiting, so the outcome colour is a valid one.
    const BatchRowState state = stateOf(unit.outcome);
    l.outcome->setText(text + QStringLiteral(": ") + BatchRowStateText(state));
    QPalette palette = l.outcome->palette();
    palette.setColor(QPalette::Window, stateColour(state));
    palette.setColor(QPalette::WindowText, Qt::black); // readable on the light colour
    l.outcome->setPalette(palette);
    l.outcome->setAutoFillBackground(true);
    l.outcome->setToolTip(
        unit.shownReason().isEmpty() ? text : text + QStringLiteral(": ") + unit.shownReason());
}

void BatchWindow::refuse(const QString& text) {
    dialogs_.messageBox(this, text, StyleCritical, title());
}

// ---------------------------------------------------------------------------------
// The inputs

void BatchWindow::ChooseTemplate_Click() {
    const QString path = dialogs_.openFileName(
        this, QString(),
        {tr("Choose the template"), tr("Configuration files (*.rmn);;All files (*)")});
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    const RmnOpenResult opened = OpenRmnFile(path);
    if (!opened.ok())
        return refuse(path + QStringLiteral(": ") + opened.errorText);
    templ_ = UnitConfigFromRecord(opened.record);
    ui->TemplatePath->setText(path);
    // A list is checked against the template it goes with.
    if (list_) {
        // The list is parsed again against the new template. On an error the list is dropped and
        // the table emptied before the message is shown.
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
    // The list is read against the template, so a template is needed first; the button is disabled
    // until then.
    if (!templ_)
        return;
    // Where the list is, or the first time where the template is: lists lie beside them.
    const QString folder = QFileInfo(list_ ? ui->UnitListPath->text() : ui->TemplatePath->text())
                               .absolutePath();
    const QString path = dialogs_.openFileName(
        this, folder, {tr("Choose the unit list"), tr("Unit lists (*.csv);;All files (*)")});
    if (path.isEmpty())
        return;
    // A run's log lies beside the lists and ends in .csv too: it is named for what it is.
    const QString notAList =
        tr("%1: this is the log of a batch run, not a unit list.\nChoose the list of the units: "
           "a CSV file whose first row names the fields (OwnAddress, ...), then a row per unit.")
            .arg(path);
    // The name check comes before parsing, so a log named kBatchLogName is refused whatever it
    // holds.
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
        dialogs_.folderName(this, ui->RunFolder->text(), tr("Choose the run folder"));
    if (path.isEmpty())
        return;
    ui->RunFolder->setText(path);
    // A non-empty file at this path is what makes nextStepText and StartRun_Click treat the folder
    // as holding an earlier run.
    logPath_ = QDir(path).filePath(QString::fromLatin1(kBatchLogName));
    showNextStep();
    updateButtons();
}

QString BatchWindow::nextStepText() const {
    // Asks for the template first, then the run folder, and then offers Start. A list is optional,
    // and without one each unit gets the template.
    if (!templ_)
        return tr("Choose the template");
    if (ui->RunFolder->text().isEmpty())
        return list_ ? tr("Choose the run folder")
                     : tr("Choose the unit list, or the run folder: without a list "
                          "every unit gets the template");
    // QFileInfo gives size 0 for a missing file, so a missing log and an empty one both read as a
    // new run.
    const QString start = QFileInfo(logPath_).size() > 0
                              ? tr("Start: the run folder holds the log of a run, "
                                   "which Start offers to go on with")
                              : tr("Start");
    return list_ ? start : tr("Choose the unit list or start: every unit gets the template");
}

void BatchWindow::showNextStep() {
    // During a run the step lines show run_'s status, so they are left alone here.
    if (run_.isRunning())
        return;
    QString note;
    if (!missingPorts_.isEmpty())
        note = (missingPorts_.size() == 1
                    ? tr("%1 (a lane's port last time) is not connected: left out. ")
                    : tr("%1 (lanes' ports last time) are not connected: left "
                         "out. "))
                   .arg(missingPorts_.join(QStringLiteral(", ")));
    // Lane 1 shows the missing-port note and the next step, and the other lanes only wait.
    setStep(*lane(1), note + nextStepText());
    for (int slot = 2; slot <= laneCount(); ++slot)
        setStep(*lane(slot), tr("Waits for Start"));
    // What an earlier run left half written belongs to that run.
    showInterrupted({});
}

// The notice line hides itself when there is nothing to show.
void BatchWindow::showInterrupted(const QStringList& texts) {
    ui->NoticeLine->setText(texts.join(QLatin1Char('\n')));
    ui->NoticeLine->setVisible(!texts.isEmpty());
}

// ---------------------------------------------------------------------------------
// The run

void BatchWindow::StartRun_Click() {
    // During a run Start is Go on, and it acts on the lane that has waited longest.
    if (run_.isRunning()) {
        // "Go on": the technician saw the failure and connected the next unit.
        if (const int slot = longestWaiting())
            GoOn_Click(slot);
        return;
    }
    if (!templ_ || ui->RunFolder->text().isEmpty())
        return;
    BatchRequest request;
    request.comPortNumber = setup_.comPortNumber;
    request.portName = lane(1)->journalName;
    // Slot numbers follow the order of lanes_, so the slots in run_'s signals index lanes directly
    // through lane().
    for (int slot = 2; slot <= laneCount(); ++slot)
        request.morePorts << BatchPort{lane(slot)->link.get(), lane(slot)->comPortNumber,
                                       lane(slot)->journalName};
    request.model = setup_.model;
    request.templ = *templ_;
    request.list = list_;
    request.matchAddress = ui->MatchAddress->isChecked();
    request.runDir = ui->RunFolder->text();
    request.waitForTechnician = false;
    request.confirmFailures = true;
    // Yes resumes the run in this folder; Cancel, or closing the box, starts nothing.
    if (QFileInfo(logPath_).size() > 0) {
        // A new run never goes over the log of another: No is another folder.
        const Answer a =
            dialogs_.messageBox(this,
                                tr("The run folder holds the log of a run. Go on with that run?\n\n"
                                   "Yes: go on with it. Rows it names as verified are not offered "
                                   "again.\n"
                                   "No: choose another run folder for a new run.\n"
                                   "Cancel: nothing starts."),
                                StyleYesNoCancel | StyleExclamation, title());
        if (a == Answer::No)
            return ChooseRunFolder_Click();
        if (a != Answer::Yes)
            return;
        request.resume = true;
    }
    // Every row goes back to Waiting, and the states run_ reports (on a resume, verified rows for
    // example) are applied after start.
    fillTable();
    for (const auto& l : lanes_) {
        l->bar->reset();
        l->outcome->clear();
        l->outcome->setAutoFillBackground(false);
        l->waitingSince = 0;
    }
    // runFinished sets finishedSeen_, so after a refused start it tells a refusal that came with a
    // result from one that came without, which is read as a busy port.
    stopping_ = false;
    finishedSeen_ = false;
    if (!run_.start(request)) {
        // Refused (an edited list, a folder another run holds, ...): the reason is the
        // step line's, and a box says it, unless there was nothing left to do.
        if (!finishedSeen_) {
            const QString text = tr("The port is in use: wait for it, then Start");
            setStep(*lane(1), text);
            refuse(text);
        } else if (lastResult_.ok) {
            dialogs_.messageBox(this, lastResult_.text, StyleInformation, title());
        } else {
            refuse(lastResult_.text);
        }
        return;
    }
    // Copies the row states that run_ has set up for this run onto the table.
    for (int i = 0; i < run_.rowStates().size(); ++i)
        setState(i, run_.rowStates()[i]);
    // Labels typed before Start (Enter or not) are the first units'; the lanes are those of
    // the next time.
    for (int slot = 1; slot <= laneCount(); ++slot)
        takeLabel(*lane(slot));
    // Saves the lanes as they are, without the missing ports, once a run has used them.
    if (!missingPorts_.isEmpty())
        rememberLanes();
    showInterrupted(run_.interruptedTexts());
    showCounts();
    updateButtons();
    // Lets the main window know that a run holds the link.
    Q_EMIT runningChanged(true);
}

void BatchWindow::PauseRun_Click() {
    if (!run_.isRunning())
        return;
    // The same button toggles, and updateButtons relabels it Pause or Resume.
    if (run_.isPaused())
        run_.resume();
    else
        run_.pause();
    updateButtons();
}

void BatchWindow::StopRun_Click() {
    if (!run_.isRunning())
        return;
    // stopping_ disables Pause and Stop until runFinished clears it.
    stopping_ = true;
    // Between units the run ends now; a unit on the line is finished first.
    run_.stop();
    updateButtons();
}

int BatchWindow::rowToSkip() const {
    // Without a list there are no rows to skip.
    if (!list_)
        return 0;
    const QList<QTableWidgetItem*> selected = ui->UnitTable->selectedItems();
    // A selected table row wins; it is turned into the list's row number, not the table index.
    if (!selected.isEmpty())
        return list_->rows.value(selected.first()->row()).number;
    // Otherwise it is the row a slot waits to connect a unit for, taking the lowest such slot.
    for (int slot = 1; slot <= run_.slotCount(); ++slot)
        if (run_.status(slot).step == BatchStep::Connect && run_.status(slot).row > 0)
            return run_.status(slot).row;
    return 0;
}

// Gives the tooltip that explains why Skip is or is not available for the row.
QString BatchWindow::skipHint(int row, bool skippable) const {
    if (!run_.isRunning())
        return tr("Skips a waiting row during a run");
    if (!list_)
        return tr("A run without a unit list has no rows to skip");
    // A skippable row is one in the Waiting state (see updateButtons).
    if (skippable)
        return tr("Row %1 is not offered in this run; the log says it was skipped").arg(row);
    if (row <= 0)
        return tr("Select a waiting row");
    for (int i = 0; i < list_->rows.size(); ++i) {
        if (list_->rows[i].number != row)
            continue;
        switch (run_.rowStates().value(i)) {
        case BatchRowState::InProgress:
            return tr("The row is in progress");
        case BatchRowState::Verified:
            return tr("The row is verified already");
        case BatchRowState::Failed:
            return tr("The row failed: this run does not offer it again");
        case BatchRowState::Skipped:
            return tr("The row is skipped already");
        case BatchRowState::Interrupted:
            return tr("The row waits for the unit whose write was interrupted");
        case BatchRowState::Waiting:
            break;
        }
    }
    return tr("Select a waiting row");
}

void BatchWindow::SkipRow_Click() {
    // run_ takes the list's row number; the table follows through rowChanged.
    if (const int row = rowToSkip(); row > 0)
        run_.skipRow(row);
    updateButtons();
}

void BatchWindow::OpenLog_Click() {
    // Reports a missing log as well as one that the opener could not open.
    if (!QFileInfo::exists(logPath_) || !logOpener_(logPath_))
        refuse(tr("%1: the log cannot be shown").arg(logPath_));
}

bool BatchWindow::goOnKey(QObject* target, QKeyEvent* key) {
    const int k = key->key();
    // Only Space, Return and Enter count, with no modifier other than the keypad one.
    if ((k != Qt::Key_Space && k != Qt::Key_Return && k != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // A label field takes its keys: a label may hold a space, and Enter sets it (and
    // comes to the window after the field).
    for (const auto& l : lanes_)
        if (target == l->labelBox || focusWidget() == l->labelBox)
            return false;
    if (run_.isRunning() && longestWaiting() != 0) {
        // Press and release are both swallowed, but only a press that is not an auto-repeat acts,
        // so holding the key goes on once.
        if (key->type() == QEvent::KeyPress && !key->isAutoRepeat())
            StartRun_Click();
        return true;
    }
    // The run's own buttons act on a click or their letter only: a key pressed out of
    // habit starts, pauses, stops or skips nothing.
    if (target == ui->StartRun || target == ui->PauseRun || target == ui->StopRun ||
        target == ui->SkipRow)
        return true;
    for (const auto& l : lanes_)
        if (target == l->goOn || target == l->remove)
            return true;
    // Any other key, or a widget not listed, keeps its usual handling.
    return false;
}

bool BatchWindow::eventFilter(QObject* watched, QEvent* event) {
    // Installed on every child, so Space and Enter are seen before the focused widget acts on
    // them.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        goOnKey(watched, static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void BatchWindow::keyPressEvent(QKeyEvent* event) {
    // For keys that reach the dialog itself, which would otherwise press its default button.
    if (goOnKey(this, event))
        return event->accept();
    QDialog::keyPressEvent(event);
}

void BatchWindow::reject() {
    // Outside a run the window closes at once.
    if (!run_.isRunning())
        return QDialog::reject();
    const Answer a = dialogs_.messageBox(
        this,
        tr("A run is in progress. Stop it and close the window?\n"
           "A unit being written is finished first; nothing in the log is lost."),
        StyleYesNo | StyleExclamation | StyleDefaultButton2, title());
    if (a != Answer::Yes)
        return;
    // The window closes in runFinished, after a unit being written is finished.
    closeAfterRun_ = true;
    StopRun_Click();
}

// ---------------------------------------------------------------------------------
// What the run shows

void BatchWindow::showStatus(const BatchStatus& status) {
    Lane* l = lane(status.slot);
    // Statuses for a slot without a lane are ignored.
    if (!l)
        return;
    setStep(*l, status.text);
    // Several slots read at once: a unit's number is its own only once it is read.
    if (!list_ && (status.step == BatchStep::Reading ? run_.slotCount() == 1
                                                     : status.step == BatchStep::Writing))
        setState(unitRow(status.unit), BatchRowState::InProgress);
    if (status.step == BatchStep::Reading &&
        l->labelBox->text().trimmed() == l->label) {
        // The unit took the lane's label: the field waits for the next one.
        l->labelBox->clear();
        l->label.clear();
    }
    if (onUnit(status.step)) {
        // %p is the bar's percentage, for example "Unit 7: 40%".
        l->bar->setFormat(tr("Unit %1: %p%").arg(status.unit));
    } else {
        // Waiting for a unit, the technician or an answer: no unit is in progress.
        l->bar->reset();
    }
    // Numbered once on entering Confirm from the rising counter and kept while the slot stays
    // there, so the order of waiting survives repeated statuses.
    if (status.step != BatchStep::Confirm)
        l->waitingSince = 0;
    else if (l->waitingSince == 0)
        l->waitingSince = ++waits_;
    showInterrupted(run_.interruptedTexts());
    updateButtons();
}

void BatchWindow::showProgress(int slot, int percent) {
    // Percentages that arrive outside a unit's steps are dropped, so a reset bar stays empty.
    if (Lane* l = lane(slot); l && onUnit(run_.status(slot).step))
        l->bar->setValue(percent);
}

// Row state changes alter the counts and what Skip can act on.
void BatchWindow::showRow(int index, BatchRowState state) {
    setState(index, state);
    showCounts();
    updateButtons();
}

void BatchWindow::unitFinished(const BatchUnitResult& unit) {
    int tableRow = -1;
    // Without a list the row is found or added by unit number. With a list it is found by row
    // number, and a unit without a row (row 0 or less) leaves the table unchanged.
    if (!list_) {
        tableRow = unitRow(unit.unit);
        setState(tableRow, stateOf(unit.outcome));
    } else if (unit.row > 0) {
        for (int i = 0; i < list_->rows.size(); ++i)
            if (list_->rows[i].number == unit.row)
                tableRow = i;
    }
    if (Lane* l = lane(unit.slot))
        showOutcome(*l, unit);
    // For example "Unit 4 (SN-12) at slot 2, address 17: " followed by the reason, or the note
    // when there is no reason.
    if (tableRow >= 0) {
        QString text = unit.label.isEmpty() ? tr("Unit %1").arg(unit.unit)
                                            : tr("Unit %1 (%2)").arg(unit.unit).arg(unit.label);
        if (run_.slotCount() > 1)
            text = tr("%1 at slot %2").arg(text).arg(unit.slot);
        if (unit.ownAddress >= 0)
            text = tr("%1, address %2").arg(text).arg(unit.ownAddress);
        if (!unit.shownReason().isEmpty())
            text += QStringLiteral(": ") + unit.shownReason();
        else if (!unit.note.isEmpty())
            text += QStringLiteral(": ") + unit.note;
        QTableWidgetItem* item = cell(text);
        // Where a backup was made, its path is added to the tooltip only.
        item->setToolTip(
            unit.backupPath.isEmpty() ? text : tr("%1\nBackup: %2").arg(text, unit.backupPath));
        ui->UnitTable->setItem(tableRow, 3, item);
    }
    showCounts();
}

void BatchWindow::runFinished(const BatchResult& result) {
    // Kept for StartRun_Click, which reports a start refused with a result from it.
    lastResult_ = result;
    finishedSeen_ = true;
    // The result replaces lane 1's step line; the other lanes keep their last step.
    setStep(*lane(1), result.text);
    for (const auto& l : lanes_) {
        l->bar->reset();
        l->waitingSince = 0;
    }
    showInterrupted(result.interrupted);
    stopping_ = false;
    showCounts();
    updateButtons();
    // Sent before any box, so the main window knows the link is free again.
    Q_EMIT runningChanged(false);
    // The units still to connect, before anything else is done with the window.
    if (!result.interrupted.isEmpty())
        dialogs_.messageBox(
            this,
            tr("Some rows were left half written. Start again on the same run folder and "
               "connect each of these units to finish them:\n\n%1")
                .arg(result.interrupted.join(QStringLiteral("\n\n"))),
            StyleInformation, title());
    // Set by reject, once the technician has agreed to stop and close.
    if (closeAfterRun_)
        QDialog::reject();
}

void BatchWindow::fillTable() {
    // Clears the selection first, so a skip target from the old rows does not carry over.
    ui->UnitTable->clearSelection();
    ui->UnitTable->setRowCount(0);
    // Without a list the table starts empty, and unitRow adds rows as units arrive.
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
    // Finds the row by the column-0 text "Unit N" and appends it when missing. With rows for units
    // 1 and 2, unit 3 gets index 2.
    const QString name = tr("Unit %1").arg(unit);
    for (int i = 0; i < ui->UnitTable->rowCount(); ++i)
        if (ui->UnitTable->item(i, 0) && ui->UnitTable->item(i, 0)->text() == name)
            return i;
    const int i = ui->UnitTable->rowCount();
    ui->UnitTable->insertRow(i);
    ui->UnitTable->setItem(i, 0, cell(name));
    ui->UnitTable->setItem(i, 1, cell(tr("the template")));
    ui->UnitTable->setItem(i, 3, cell(QString()));
    ui->UnitTable->scrollToItem(ui->UnitTable->item(i, 0));
    return i;
}

void BatchWindow::setState(int tableRow, BatchRowState state) {
    // Indexes outside the table, such as unitFinished's -1, are ignored.
    if (tableRow < 0 || tableRow >= ui->UnitTable->rowCount())
        return;
    QTableWidgetItem* item = cell(BatchRowStateText(state));
    if (const QColor colour = stateColour(state); colour.isValid()) {
        item->setBackground(colour);
        item->setForeground(Qt::black); // readable on the light colour in any theme
    }
    ui->UnitTable->setItem(tableRow, 2, item);
    // The row being worked on is scrolled into view.
    if (state == BatchRowState::InProgress)
        ui->UnitTable->scrollToItem(item);
}

void BatchWindow::showCounts() {
    BatchCounts counts = run_.counts();
    // Before any run, the total comes from the chosen list so that it shows how many rows wait.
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
    // A list needs a template to be checked against.
    ui->ChooseUnitList->setEnabled(!running && templ_.has_value());
    // The lanes change before a run only.
    const bool morePorts = ui->PortChoice->currentData().toInt() != 0;
    ui->PortChoice->setEnabled(!running && morePorts);
    ui->AddPort->setEnabled(!running && morePorts);
    ui->AddPort->setToolTip(running     ? tr("The ports change before a run only")
                            : morePorts ? tr("The port chosen beside programs units "
                                             "too, side by side with the others")
                                        : tr("No other serial port is connected"));
    for (int slot = 1; slot <= laneCount(); ++slot) {
        Lane& l = *lane(slot);
        // Lanes are removed only before a run.
        l.remove->setVisible(slot > 1 && !running);
        // With one lane the window's own Go on is the lane's.
        l.goOn->setVisible(running && laneCount() > 1);
        // Enabled only for a slot that run_ has and that waits in Confirm.
        l.goOn->setEnabled(running && slot <= run_.slotCount() &&
                           run_.status(slot).step == BatchStep::Confirm);
    }
    if (running) {
        ui->StartRun->setText(tr("&Go on"));
        // Go on is enabled only while some lane waits.
        ui->StartRun->setEnabled(longestWaiting() != 0);
    } else {
        ui->StartRun->setText(tr("&Start"));
        ui->StartRun->setEnabled(templ_.has_value() && !ui->RunFolder->text().isEmpty());
    }
    // Disabled while a stop is pending, so neither button acts twice.
    ui->PauseRun->setEnabled(running && !stopping_);
    ui->PauseRun->setText(run_.isPaused() ? tr("&Resume") : tr("&Pause"));
    ui->StopRun->setEnabled(running && !stopping_);
    const int skip = running ? rowToSkip() : 0;
    bool skippable = false;
    // Only a row in the Waiting state can be skipped, and skipHint gives the reason for any other
    // state.
    if (skip > 0 && list_)
        for (int i = 0; i < list_->rows.size(); ++i)
            if (list_->rows[i].number == skip)
                skippable = run_.rowStates().value(i) == BatchRowState::Waiting;
    ui->SkipRow->setEnabled(skippable);
    ui->SkipRow->setToolTip(skipHint(skip, skippable));
    // Enabled only once the run folder's log exists.
    ui->OpenLog->setEnabled(!logPath_.isEmpty() && QFileInfo::exists(logPath_));
}
