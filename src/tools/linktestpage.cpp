/*
 * Runs the link test page: start validates the route and text, builds a LinkTestSetup and a log
 * context, and hands both to a LinkTest created in attach(), so attach() must come before any
 * start. The LinkTest's signals then drive the page: counters and the last answer update the text
 * boxes, each evaluated cycle is stored in samples_ and feeds the chart, the summary and later the
 * CSV log, and the end of a run restores the idle controls and shows a verdict. The chart is built
 * on first show and replays samples_, so a run started while the page was hidden still appears in
 * full.
 */
#include "linktestpage.h"

#include "ui_linktestpage.h"

#include "files/safefile.h"
#include "model/textnumbers.h"
#include "ui/dialogs.h"
#include "ui/errorline.h"
#include "ui/scrollbody.h"

#include <QApplication>
#include <QDateTime>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <QShowEvent>
#include <QTextCursor>
#include <QVBoxLayout>

#include <cmath>

using namespace knet7;

namespace {

// Background of the target box while it is empty.
const QColor kEmptyTarget(255, 198, 198);
// Button colour of "Start" after a stop has been asked for and before the run has ended.
const QColor kStopRequested(255, 192, 192);
// Line colours of the three chart kinds and of the lost-frame crosses.
const QColor kRemoteColour(0x1f, 0x77, 0xb4);
const QColor kLocalColour(0x2c, 0xa0, 0x2c);
const QColor kBatteryColour(0xd6, 0x7a, 0x00);
const QColor kLostColour(0xc0, 0x20, 0x20);
// A measurement near its threshold, and beyond it (dark text on both, in any theme).
const QColor kNearColour(255, 200, 90);
// Also the background of a failed verdict; kNearColour serves for an incomplete one.
const QColor kBeyondColour(255, 120, 120);
// Background of a passed verdict.
const QColor kPassColour(170, 230, 170);

// The label's own style sheet is saved once in "ltSheet" on the first call, and each later call
// starts again from it, so colouring the same label many times never piles rules onto the sheet;
// Clear restores it unchanged.
void setLevelColour(QLabel* label, LinkTestLevel level) {
    label->setProperty("ltLevel", int(level));
    // The value boxes draw themselves with a style sheet: the colour is added to it.
    if (!label->property("ltSheet").isValid())
        label->setProperty("ltSheet", label->styleSheet());
    const QString sheet = label->property("ltSheet").toString();
    if (level == LinkTestLevel::Clear) {
        label->setStyleSheet(sheet);
        return;
    }
    // Any level other than Clear and Beyond gets the near colour.
    const QColor c = level == LinkTestLevel::Beyond ? kBeyondColour : kNearColour;
    label->setStyleSheet(
        sheet + QStringLiteral(" QLabel { background-color: %1; color: black; }").arg(c.name()));
}

} // namespace

// The live chart: remote and local RSSI (dBm, left axis) and the remote battery (volts,
// right axis) over the frame numbers of the run. An unanswered frame breaks the lines
// and shows as a cross at the bottom of the chart. The last kWindowFrames frames are
// shown; older segments are dropped so a long run costs no more than a short one.
class LinkTestChart {
public:
    // At frame 300 the window starts at frame 180: segments that end before it and crosses left of
    // it are removed.
    static constexpr int kWindowFrames = 120;

    explicit LinkTestChart(QChartView* view) {
        // The view comes with a chart of its own; this one is configured in place, since a
        // chart given to the view with setChart() would release (and leak) the first.
        chart_ = view->chart();
        // The chart follows the window's palette: a dark one gets the dark chart theme.
        if (view->palette().color(QPalette::Window).lightness() < 128)
            chart_->setTheme(QChart::ChartThemeDark);
        chart_->setMargins(QMargins(4, 4, 4, 4));
        chart_->legend()->setAlignment(Qt::AlignBottom);
        xAxis_ = new QValueAxis;
        xAxis_->setTitleText(LinkTestPage::tr("Frame"));
        xAxis_->setLabelFormat(QStringLiteral("%d"));
        rssiAxis_ = new QValueAxis;
        rssiAxis_->setTitleText(QStringLiteral("dBm"));
        rssiAxis_->setLabelFormat(QStringLiteral("%d"));
        voltAxis_ = new QValueAxis;
        voltAxis_->setTitleText(LinkTestPage::tr("Volt"));
        voltAxis_->setLabelFormat(QStringLiteral("%.1f"));
        voltAxis_->setGridLineVisible(false);
        chart_->addAxis(xAxis_, Qt::AlignBottom);
        chart_->addAxis(rssiAxis_, Qt::AlignLeft);
        chart_->addAxis(voltAxis_, Qt::AlignRight);
        // The crosses hang on the dBm axis, so their y value is a dBm figure kept equal to
        // rssiMin_.
        lost_ = new QScatterSeries;
        lost_->setName(LinkTestPage::tr("Lost frame"));
        lost_->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
        lost_->setMarkerSize(7);
        lost_->setColor(kLostColour);
        lost_->setBorderColor(kLostColour);
        attach(lost_, rssiAxis_);
        view->setRenderHint(QPainter::Antialiasing);
        // Sets the starting ranges and the frame axis before any sample arrives.
        clear();
    }

    // Deletes every line segment, empties the crosses and returns to the default ranges of
    // -100..-40 dBm and 0..4 V at frame 0; the page calls it at each start.
    void clear() {
        for (auto& kind : kinds_) {
            for (QLineSeries* s : kind.segments) {
                chart_->removeSeries(s);
                delete s;
            }
            kind.segments.clear();
            kind.open = false;
        }
        lost_->clear();
        rssiMin_ = -100;
        rssiMax_ = -40;
        voltMax_ = 4;
        lastFrame_ = 0;
        updateAxes();
    }

    // Samples are expected in frame order; lastFrame_ follows the latest one and moves the window.
    void add(const LinkTestSample& s) {
        lastFrame_ = s.frame;
        // A lost frame closes every kind's segment, so the next answer starts a new series and the
        // line shows a gap.
        if (!s.answered) {
            for (auto& kind : kinds_)
                kind.open = false;
            // Placed at the current bottom; updateAxes moves it down if the bottom later drops.
            lost_->append(double(s.frame), rssiMin_);
        } else {
            const double remote = RssiDbm(s.answer.remoteRssiRaw);
            const double local = RssiDbm(s.answer.localRssiRaw);
            const double volts = BatteryVolts(s.answer.batteryRaw);
            append(0, s.frame, remote);
            append(1, s.frame, local);
            append(2, s.frame, volts);
            // Ranges only widen, on multiples of 10 dB with at least 5 dB to spare: remote -104
            // gives floor(-109/10)*10 = -110, local -72 gives ceil(-67/10)*10 = -60, which leaves
            // the top at -40.
            rssiMin_ = std::min({rssiMin_, std::floor((std::min(remote, local) - 5) / 10) * 10});
            rssiMax_ = std::max({rssiMax_, std::ceil((std::max(remote, local) + 5) / 10) * 10});
            // A whole volt above with at least half a volt spare: 4.2 V gives ceil(4.7) = 5.
            voltMax_ = std::max(voltMax_, std::ceil(volts + 0.5));
        }
        // Old points go before the axes are set, so the frame axis and the data agree.
        dropOld();
        updateAxes();
    }

private:
    // One plotted quantity; segments holds one series per unbroken stretch of answers, and open
    // tells whether the last segment takes the next point.
    struct Kind {
        const char* name;
        QColor colour;
        bool battery;
        QList<QLineSeries*> segments;
        bool open = false;
    };

    // The series joins the chart before its axes are attached, since attaching works on a series
    // and axes in the same chart.
    void attach(QXYSeries* s, QValueAxis* y) {
        chart_->addSeries(s);
        s->attachAxis(xAxis_);
        s->attachAxis(y);
    }

    // k is the index into kinds_: 0 remote RSSI, 1 local RSSI, 2 battery.
    void append(int k, qint64 frame, double value) {
        Kind& kind = kinds_[std::size_t(k)];
        if (!kind.open) {
            auto* s = new QLineSeries;
            s->setName(QString::fromLatin1(kind.name));
            QPen pen(kind.colour);
            pen.setWidthF(2);
            if (kind.battery)
                pen.setStyle(Qt::DashLine);
            s->setPen(pen);
            s->setPointsVisible(true);
            attach(s, kind.battery ? voltAxis_ : rssiAxis_);
            // One legend entry per kind.
            const auto markers = chart_->legend()->markers(s);
            // Only the first segment of a kind shows in the legend; each gap makes a new series,
            // which would otherwise repeat the name.
            for (auto* m : markers)
                m->setVisible(kind.segments.isEmpty());
            kind.segments.append(s);
            kind.open = true;
        }
        kind.segments.last()->append(double(frame), value);
    }

    // A segment goes only when its last point lies left of the window and another segment of its
    // kind remains, so the newest segment is never removed; old points inside a kept segment stay
    // and are simply outside the axis range. With lastFrame_ 200 the limit is 80, and a segment
    // ending at frame 79 is dropped.
    void dropOld() {
        const double first = double(lastFrame_ - kWindowFrames);
        for (auto& kind : kinds_) {
            while (kind.segments.size() > 1 && kind.segments.first()->count() > 0 &&
                   kind.segments.first()->at(kind.segments.first()->count() - 1).x() < first) {
                QLineSeries* old = kind.segments.takeFirst();
                chart_->removeSeries(old);
                delete old;
                // The legend entry moves to the oldest segment left.
                for (auto* m : chart_->legend()->markers(kind.segments.first()))
                    m->setVisible(true);
            }
        }
        // Crosses are appended in frame order, so the old ones are all at the front.
        while (lost_->count() > 0 && lost_->at(0).x() < first)
            lost_->remove(0);
    }

    void updateAxes() {
        // Whole frame numbers only, on multiples of a step that fits the run's length.
        const LinkTestFrameAxis axis = FrameAxisFor(lastFrame_, kWindowFrames);
        xAxis_->setRange(double(axis.first), double(axis.last));
        xAxis_->setTickType(QValueAxis::TicksDynamic);
        xAxis_->setTickAnchor(0);
        xAxis_->setTickInterval(double(axis.step));
        // 10 dB and 1 V steps.
        rssiAxis_->setRange(rssiMin_, rssiMax_);
        // One tick per 10 dB: -110..-40 gives 8 ticks.
        rssiAxis_->setTickCount(int((rssiMax_ - rssiMin_) / 10) + 1);
        voltAxis_->setRange(0, voltMax_);
        // One tick per volt from 0: a 5 V top gives 6 ticks.
        voltAxis_->setTickCount(int(voltMax_) + 1);
        // The lost-frame crosses sit on the bottom of the chart.
        for (int i = 0; i < lost_->count(); ++i)
            if (lost_->at(i).y() != rssiMin_)
                lost_->replace(i, lost_->at(i).x(), rssiMin_);
    }

    QChart* chart_ = nullptr;
    QValueAxis* xAxis_ = nullptr;
    QValueAxis* rssiAxis_ = nullptr;
    QValueAxis* voltAxis_ = nullptr;
    QScatterSeries* lost_ = nullptr;
    // The order fixes the indices used by add(): remote, local, battery.
    std::array<Kind, 3> kinds_{{{"Remote RSSI", kRemoteColour, false, {}},
                                {"Local RSSI", kLocalColour, false, {}},
                                {"Remote Vbatt", kBatteryColour, true, {}}}};
    // Current axis limits; clear() resets them to these same values.
    double rssiMin_ = -100;
    double rssiMax_ = -40;
    double voltMax_ = 4;
    qint64 lastFrame_ = 0;
};

LinkTestPage::LinkTestPage(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::LinkTestPage>()) {
    ui->setupUi(this);
    // On a small screen the route, results, texts and chart scroll; the row of commands
    // stays in view below them.
    ScrollBodyAboveFoot(*this, *ui->Image4, QStringLiteral("ltPage"));
    // Enabled by the first sample of a run.
    ui->ltSaveLog->setEnabled(false);
    ui->ltSwitchProgress->hide();
    connect(ui->LTStartTest, &QPushButton::clicked, this, &LinkTestPage::LTStartTest_Click);
    connect(ui->LTCounterReset, &QPushButton::clicked, this, &LinkTestPage::LTCounterReset_Click);
    connect(ui->LTExitRestore, &QPushButton::clicked, this, &LinkTestPage::LTExitRestore_Click);
    connect(ui->ltSaveLog, &QPushButton::clicked, this, &LinkTestPage::SaveLog_Click);
    connect(ui->LTTargetInput, &QLineEdit::textChanged, this, &LinkTestPage::LTTargetInput_Change);
    connect(ui->LTTextInput, &QPlainTextEdit::textChanged, this, &LinkTestPage::limitText);
    // The text the form starts with is the one an over-long first edit goes back to.
    ui->LTTextInput->setProperty("lastText", ui->LTTextInput->toPlainText());
    // Threshold changes recolour the last measurements at once; they do not alter the log context
    // of a run already started.
    connect(ui->LTBattThreshold, &QDoubleSpinBox::valueChanged, this, &LinkTestPage::showLevels);
    connect(ui->LTRssiThreshold, &QSpinBox::valueChanged, this, &LinkTestPage::showLevels);
    // Colours the target box for the text the form starts with.
    LTTargetInput_Change();
}

void LinkTestPage::showEvent(QShowEvent* event) {
    // Built before the base handler runs, so the chart is in place when the page first appears.
    ensureChart();
    QWidget::showEvent(event);
}

// Runs once; later calls return at once.
void LinkTestPage::ensureChart() {
    if (chart_)
        return;
    auto* view = new QChartView(ui->ltChartArea);
    view->setObjectName(QStringLiteral("ltChart"));
    auto* layout = new QVBoxLayout(ui->ltChartArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    chart_ = std::make_unique<LinkTestChart>(view);
    // A run may have begun while the page was hidden.
    for (const LinkTestSample& sample : std::as_const(samples_))
        chart_->add(sample);
}

// An existing LinkTest is aborted before its unique_ptr destroys it.
LinkTestPage::~LinkTestPage() {
    if (test_)
        test_->abort();
}

// Creates the LinkTest on the window's port and routes its signals to the page; before this call
// the command handlers do nothing.
void LinkTestPage::attach(CommPort& port, std::function<int()> comPortNumber,
                          std::function<StartInputs()> startInputs, ErrorLine& errorLine,
                          Dialogs& dialogs) {
    comPortNumber_ = std::move(comPortNumber);
    startInputs_ = std::move(startInputs);
    errorLine_ = &errorLine;
    dialogs_ = &dialogs;
    test_ = std::make_unique<LinkTest>(port);
    // A wait set before attach() was stored and is applied now; 0 leaves the LinkTest's own wait.
    if (switchWaitMs_ > 0)
        test_->setSwitchWaitMs(switchWaitMs_);
    connect(test_.get(), &LinkTest::countersChanged, this, &LinkTestPage::showCounters);
    connect(test_.get(), &LinkTest::answered, this, &LinkTestPage::showAnswer);
    connect(test_.get(), &LinkTest::cycleEvaluated, this, &LinkTestPage::onSample);
    connect(test_.get(), &LinkTest::finished, this, &LinkTestPage::onFinished);
    connect(test_.get(), &LinkTest::switchCountdown, this, &LinkTestPage::showCountdown);
    connect(test_.get(), &LinkTest::message, this,
            [this](const QString& text, MessageTone tone) { errorLine_->setMessage1(text, tone); });
}

void LinkTestPage::setSwitchWaitMs(int ms) {
    switchWaitMs_ = ms;
    if (test_)
        test_->setSwitchWaitMs(ms);
}

bool LinkTestPage::isRunning() const {
    return test_ && test_->isActive();
}

// The same return to idle as onFinished, but without portClosedByTest, since the window closes the
// port itself.
void LinkTestPage::cancel() {
    if (!isRunning())
        return;
    test_->abort();
    ui->LTStartTest->setText(linktexts::StartCaption);
    setStopRequestColour(false);
    setIdleControls(true);
    ui->ltSwitchProgress->hide();
    showVerdict(false); // ended by the window before its count or duration
    Q_EMIT runningChanged(false);
}

LinkTestThresholds LinkTestPage::thresholds() const {
    return {ui->LTRssiThreshold->value(), ui->LTBattThreshold->value()};
}

// ---------------------------------------------------------------------------------
// Start and stop

void LinkTestPage::LTStartTest_Click() {
    if (!test_)
        return;
    // One button starts and stops: its action follows the test's state.
    switch (test_->state()) {
    case LinkTest::State::Switching:
    case LinkTest::State::Running:
        // Stop: the run ends at the next tick, after that tick's answer.
        ui->LTStartTest->setText(linktexts::StartCaption);
        setStopRequestColour(true);
        test_->requestStop();
        return;
    case LinkTest::State::Stopping:
        return; // the stop asked for is on its way
    case LinkTest::State::Idle:
        startTest();
        return;
    }
}

// Checks run in order (window refusal, target, the eight digipeater boxes, text, period) and the
// first failure ends the start. Samples, the chart and the log context are reset before
// LinkTest::start, so a start that then fails has already discarded the previous run's log.
bool LinkTestPage::startTest() {
    const StartInputs inputs = startInputs_ ? startInputs_() : StartInputs{};
    if (!inputs.refusal.isEmpty()) {
        // The port is busy with another exchange: nothing failed, it is not the time.
        errorLine_->setMessage1(inputs.refusal, MessageTone::Information);
        return false;
    }
    // Only a line edit is emptied; returning false lets each check end startTest with a single
    // return.
    auto refuse = [this](QWidget* box, const QString& text) {
        if (auto* edit = qobject_cast<QLineEdit*>(box))
            edit->clear();
        errorLine_->setMessage1(text, MessageTone::Failure);
        box->setFocus(Qt::OtherFocusReason);
        return false;
    };
    const QString targetText = ui->LTTargetInput->text();
    if (!LinkTestTargetOk(targetText))
        return refuse(ui->LTTargetInput, linktexts::IncorrectParameter);
    QList<quint8> digipeaters;
    // Boxes LTDigiInput_0..7 are looked up by name and all eight must exist; empty ones are
    // skipped, so boxes "7", "", "9" give the route {7, 9}.
    for (int i = 0; i < 8; ++i) {
        auto* box = findChild<QLineEdit*>(QStringLiteral("LTDigiInput_%1").arg(i));
        if (!LinkTestDigipeaterOk(box->text()))
            return refuse(box, linktexts::IncorrectParameter);
        if (!box->text().isEmpty())
            digipeaters << quint8(box->text().toInt());
    }
    const std::optional<QByteArray> text = LinkTestText(ui->LTTextInput->toPlainText());
    if (!text) {
        errorLine_->setMessage1(linktexts::TextNotOneByte, MessageTone::Failure);
        ui->LTTextInput->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // When the bytes to send equal those of the default text but the box shows something else, the
    // box is set to the default so it shows what is sent.
    if (*text == linktexts::DefaultText.toLatin1() &&
        ui->LTTextInput->toPlainText() != linktexts::DefaultText)
        ui->LTTextInput->setPlainText(linktexts::DefaultText);

    // period is checked as MakeLinkTestSetup leaves it.
    qint64 period = 0;
    LinkTestSetup setup =
        MakeLinkTestSetup(quint8(targetText.toInt()), digipeaters, *text, inputs.radio, period);
    // Without a callback, port number 1 is used.
    setup.comPortNumber = comPortNumber_ ? comPortNumber_() : 1;
    // The computed period is what is checked; an override for tests replaces it only afterwards.
    if (!LinkTestPeriodInRange(period)) {
        errorLine_->setMessage1(linktexts::PeriodOutOfRange(period), MessageTone::Failure);
        return false;
    }
    if (periodOverrideMs_ > 0)
        setup.periodMs = periodOverrideMs_;
    // Minutes become milliseconds: 5 minutes gives 300000.
    setup.limits = {ui->LTStopFrames->value(), qint64(ui->LTStopMinutes->value()) * 60000};

    // Captured at start, so the saved log and the verdict keep this run's settings, including the
    // thresholds as they were then.
    logContext_ = {};
    logContext_.digipeaters = digipeaters;
    logContext_.target = setup.target;
    logContext_.ownAddress = inputs.ownAddress;
    logContext_.channelPlan = inputs.channelPlan;
    logContext_.thresholds = thresholds();
    logContext_.maxLossPercent = ui->LTMaxLoss->value();
    logContext_.limits = setup.limits;

    samples_.clear();
    logSaved_ = false;
    if (chart_)
        chart_->clear();
    ui->ltSaveLog->setEnabled(false);
    if (!test_->start(setup))
        return false; // the opening error is on the error line
    // With samples_ empty this shows the zero counts of the new run.
    showSummary();
    ui->LTVerdict->clear();
    ui->LTVerdict->setPalette(QPalette());
    ui->LTVerdict->setAutoFillBackground(false);
    ui->LTStartTest->setText(linktexts::StopCaption);
    setIdleControls(false);
    Q_EMIT runningChanged(true);
    return true;
}

void LinkTestPage::onFinished(const LinkTestResult& result) {
    // Nothing was changed on the page when the start failed, so there is nothing to restore.
    if (!result.started)
        return; // an opening error: nothing had changed on the page
    ui->LTStartTest->setText(linktexts::StartCaption);
    setStopRequestColour(false);
    setIdleControls(true);
    ui->ltSwitchProgress->hide();
    if (!result.portLost)
        showVerdict(result.completed); // a run the port broke off is not judged
    Q_EMIT runningChanged(false);
    // The test closed the port at its end, so the window must update its port state.
    Q_EMIT portClosedByTest();
}

void LinkTestPage::setIdleControls(bool idle) {
    ui->LTTextInput->setReadOnly(!idle);
    ui->LTCounterReset->setEnabled(idle);
    ui->LTExitRestore->setEnabled(idle);
    // A run keeps the length and the verdict limit it started with.
    ui->LTStopFrames->setEnabled(idle);
    ui->LTStopMinutes->setEnabled(idle);
    ui->LTMaxLoss->setEnabled(idle);
}

void LinkTestPage::setStopRequestColour(bool on) {
    if (on) {
        QPalette p = ui->LTStartTest->palette();
        p.setColor(QPalette::Button, kStopRequested);
        p.setColor(QPalette::ButtonText, Qt::black);
        ui->LTStartTest->setPalette(p);
        ui->LTStartTest->setAutoFillBackground(true);
    } else {
        ui->LTStartTest->setPalette(QPalette());
        ui->LTStartTest->setAutoFillBackground(false);
    }
}

// remainingMs of 0 or less ends the countdown. With total 5000 and 3200 remaining the bar stands
// at 1800 and reads "3.2 s".
void LinkTestPage::showCountdown(int remainingMs, int totalMs) {
    QProgressBar* bar = ui->ltSwitchProgress;
    if (remainingMs <= 0) {
        bar->hide();
        return;
    }
    bar->setRange(0, totalMs);
    bar->setValue(totalMs - remainingMs);
    bar->setFormat(
        tr("Switching to link test: %1 s").arg(QString::number(remainingMs / 1000.0, 'f', 1)));
    bar->show();
}

// ---------------------------------------------------------------------------------
// What the cycles bring

void LinkTestPage::showCounters(qint64 sent, qint64 received) {
    // The sent and received figures from the signal; the share below comes from the current run's
    // own counts.
    ui->LTTXCounter->setText(SignedNumberText(sent));
    ui->LTRXCounter->setText(SignedNumberText(received));
    // Over the run's frames whose answer time has passed: the one in the air is not lost,
    // and the runs before are no part of it.
    ui->ltAnsweredShare->setText(
        AnsweredShareText(test_->runEvaluatedFrames(), test_->runReceivedFrames()));
}

void LinkTestPage::showAnswer(const LinkTestAnswer& answer) {
    ui->LTTextOutput->setPlainText(LinkTestBoxText(answer.text));
    ui->LTVBattRem->setText(BatteryText(answer.batteryRaw));
    ui->LTRSSIRem->setText(RssiText(answer.remoteRssiRaw));
    ui->LTRSSILoc->setText(RssiText(answer.localRssiRaw));
    // Kept so that a threshold change can recolour these values without a new answer.
    lastAnswer_ = answer;
    showLevels();
}

void LinkTestPage::showLevels() {
    const LinkTestThresholds t = thresholds();
    // Before any answer every value box is uncoloured.
    if (!lastAnswer_) {
        for (QLabel* l : {ui->LTRSSIRem, ui->LTVBattRem, ui->LTRSSILoc})
            setLevelColour(l, LinkTestLevel::Clear);
        return;
    }
    setLevelColour(ui->LTRSSIRem, RssiLevel(lastAnswer_->remoteRssiRaw, t.rssiDbm));
    setLevelColour(ui->LTRSSILoc, RssiLevel(lastAnswer_->localRssiRaw, t.rssiDbm));
    setLevelColour(ui->LTVBattRem, BatteryLevel(lastAnswer_->batteryRaw, t.batteryVolts));
}

void LinkTestPage::showSummary() {
    ui->LTSummary->setText(
        LinkTestSummaryLines(SummarizeLinkTest(samples_)).join(QLatin1Char('\n')));
}

// Without a loss limit 100 % is allowed. NoFrames leaves the verdict empty and uncoloured;
// otherwise Pass is green, Incomplete amber and any other verdict red.
void LinkTestPage::showVerdict(bool completed) {
    const LinkTestSummary s = SummarizeLinkTest(samples_);
    const double maxLoss = logContext_.maxLossPercent.value_or(100);
    const LinkTestRunEnd run{s.sent, s.answered, logContext_.limits, completed};
    const LinkTestVerdict verdict = JudgeLinkTestRun(run, maxLoss);
    ui->LTVerdict->setText(verdict == LinkTestVerdict::NoFrames
                               ? QString()
                               : LinkTestRunVerdictText(run, maxLoss));
    if (verdict == LinkTestVerdict::NoFrames) {
        ui->LTVerdict->setPalette(QPalette());
        ui->LTVerdict->setAutoFillBackground(false);
        return;
    }
    QPalette p = ui->LTVerdict->palette();
    p.setColor(QPalette::Window, verdict == LinkTestVerdict::Pass         ? kPassColour
                                 : verdict == LinkTestVerdict::Incomplete ? kNearColour
                                                                          : kBeyondColour);
    p.setColor(QPalette::WindowText, Qt::black);
    ui->LTVerdict->setPalette(p);
    ui->LTVerdict->setAutoFillBackground(true);
}

// Appended before the chart and summary use it, so both see the same list the log will hold.
void LinkTestPage::onSample(const LinkTestSample& sample) {
    samples_.append(sample);
    if (chart_)
        chart_->add(sample);
    ui->ltSaveLog->setEnabled(true);
    ui->ltAnsweredShare->setText(
        AnsweredShareText(test_->runEvaluatedFrames(), test_->runReceivedFrames()));
    showSummary();
}

// Only the counters, the text box and the share are cleared; samples_, the chart and the summary
// of the last run stay.
void LinkTestPage::LTCounterReset_Click() {
    if (!test_ || isRunning())
        return;
    test_->resetCounters();
    ui->LTTextOutput->clear();
    ui->ltAnsweredShare->clear();
}

void LinkTestPage::LTExitRestore_Click() {
    Q_EMIT exitRequested();
}

void LinkTestPage::LTTargetInput_Change() {
    QLineEdit* box = ui->LTTargetInput;
    if (box->text().isEmpty()) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, kEmptyTarget);
        p.setColor(QPalette::Text, Qt::black); // readable on the light red in any theme
        box->setPalette(p);
    } else {
        box->setPalette(QPalette());
    }
}

// limitingText_ guards against the textChanged that setPlainText raises while an edit is undone.
// "lastText" always holds the latest text within the limit.
void LinkTestPage::limitText() {
    if (limitingText_)
        return;
    QPlainTextEdit* box = ui->LTTextInput;
    const QString text = box->toPlainText();
    if (LinkTestTextBytes(text) <= kLinkTestMaxTextBytes) {
        box->setProperty("lastText", text);
        return;
    }
    // Past the 256 bytes a frame carries: the edit is undone.
    limitingText_ = true;
    const int cursor = box->textCursor().position();
    const QString previous = box->property("lastText").toString();
    box->setPlainText(previous);
    QTextCursor c = box->textCursor();
    // The cursor moves back by the inserted length: a 10-character paste that left it at 130
    // restores it to 120, clamped to the restored text.
    c.setPosition(qMin(int(previous.size()), qMax(0, cursor - int(text.size() - previous.size()))));
    box->setTextCursor(c);
    limitingText_ = false;
    QApplication::beep();
}

void LinkTestPage::SaveLog_Click() {
    if (samples_.isEmpty() || !dialogs_)
        return;
    // The suggested name carries the time of the run's first sample as yyyyMMdd-HHmmss.
    const QString preset =
        QStringLiteral("linktest-%1.csv")
            .arg(samples_.first().time.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QString path =
        AskSaveFileName(*dialogs_, this, preset,
                        FileKind{tr("Save link test log"), tr("CSV files (*.csv);;All files (*)")},
                        QStringLiteral(".csv"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    const FileResult saved = SaveWholeFile(path, LinkTestLogCsv(samples_, logContext_));
    if (!saved.ok) {
        dialogs_->messageBox(this, saved.errorText, StyleOkOnly | StyleCritical, tr("Save log"));
        return;
    }
    // Set only after a successful write, so hasUnsavedLog() reports false only for a log that
    // reached a file.
    logSaved_ = true;
    errorLine_->setMessage1(tr("Link test log saved to %1").arg(path), MessageTone::Success);
}
