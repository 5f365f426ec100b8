/*
 * Records into the unit history what the configurator does with units, and offers the history's
 * commands. HistoryDialogs forwards every dialog call to the wrapped Dialogs, but on exec it first
 * hands the window to a watcher. HistoryControls registers that watcher, which lets it hook the
 * batch, counter, compare and service windows before they run; link reads, writes and link tests
 * are hooked at construction. Each event becomes a record built on a fresh context() and goes to
 * the HistoryRecorder, and with no recorder nothing is recorded.
 */
#include "historycontrols.h"

#include "linkcontrols.h"
#include "programinfo.h"

#include "history/historyoptions.h"
#include "history/historystore.h"
#include "history/historywindow.h"
#include "link/linksession.h"
#include "service/form6.h"
#include "sheet/sheetpainter.h"
#include "tools/batchwindow.h"
#include "tools/comparewindow.h"
#include "tools/counterwrite.h"
#include "tools/linktestpage.h"
#include "ui/errorline.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>

#include <memory>

using namespace knet7;

namespace {

// What the settings keep: the store ("" this PC's file, a URL, a file, "off") and
// whether stored configurations keep their AES keys.
const QString kStoreKey = QStringLiteral("history/store");
const QString kKeepKeysKey = QStringLiteral("history/keepKeys");

} // namespace

// ---------------------------------------------------------------------------------
// The dialogs, watched

Answer HistoryDialogs::messageBox(QWidget* parent, const QString& text, int style,
                                  const QString& title, const QString& details) {
    // The message and file dialogs pass straight through; only exec is watched.
    return inner_.messageBox(parent, text, style, title, details);
}

QString HistoryDialogs::openFileName(QWidget* parent, const QString& preset, const FileKind& kind) {
    return inner_.openFileName(parent, preset, kind);
}

QString HistoryDialogs::saveFileName(QWidget* parent, const QString& preset, const FileKind& kind) {
    return inner_.saveFileName(parent, preset, kind);
}

QString HistoryDialogs::folderName(QWidget* parent, const QString& preset, const QString& title) {
    return inner_.folderName(parent, preset, title);
}

QStringList HistoryDialogs::openFileNames(QWidget* parent, const QString& preset,
                                          const FileKind& kind) {
    return inner_.openFileNames(parent, preset, kind);
}

int HistoryDialogs::exec(QDialog& window) {
    // The watcher runs before the wrapped exec, so the connections it makes are in place for
    // everything the window emits while it is open.
    if (watcher_)
        watcher_(window);
    return inner_.exec(window);
}

// ---------------------------------------------------------------------------------
// The controls

HistoryControls::HistoryControls(HistoryRecorder* recorder, QSettings* settings, LinkSession& link,
                                 Configuration& config, ErrorLine& errorLine, Dialogs& dialogs,
                                 HistoryDialogs& watched, LinkControls& linkControls,
                                 LinkTestPage& linkTestPage, QWidget* window, Window hooks,
                                 QObject* parent)
    : QObject(parent), recorder_(recorder), settings_(settings), link_(link), config_(config),
      errorLine_(errorLine), dialogs_(dialogs), window_main_(window), hooks_(std::move(hooks)) {
    // Every dialog run through the watched seam passes through watch, which picks out the kinds of
    // window it records.
    watched.watch([this](QDialog& w) { watch(w); });
    connect(&linkControls, &LinkControls::readEnded, this,
            [this](const ReadResult& read) { record(ReadRecord(context(), read)); });
    connect(&linkControls, &LinkControls::writeEnded, this,
            [this](const ProgramUnitRequest& request, const ProgramUnitResult& result) {
                // The backup is attached only when the BackupSave step exists, succeeded and its
                // file opens; otherwise the write is recorded without one.
                std::optional<RmnRecord> backup;
                if (const UnitStepResult* saved = result.step(UnitStep::BackupSave);
                    saved && saved->ok())
                    if (const RmnOpenResult opened = OpenRmnFile(saved->backupPath); opened.ok())
                        backup = opened.record;
                record(WriteRecord(context(), request, result, backup));
            });
    if (LinkTest* test = linkTestPage.linkTest()) {
        LinkTestPage* page = &linkTestPage;
        connect(test, &LinkTest::finished, this, [this, test, page](const LinkTestResult& result) {
            LinkTestRun run;
            run.target = test->setup().target;
            // A run counts as limited when either a frame count or a duration is set; with both at
            // zero it is not.
            run.limited = test->setup().limits.frames > 0 || test->setup().limits.durationMs > 0;
            // The configuration is the form's as it stands when the test finishes, not when the
            // test started.
            run.configuration = hooks_.form();
            record(LinkTestRecord(context(), run, result, page->samples()));
        });
    }
    // Without a recorder no notices or window refreshes are wired, and record() drops everything.
    if (recorder_) {
        // What the technician must know of the history goes to the error line's second
        // line and the Messages window, without covering the operation's own text.
        connect(recorder_, &HistoryRecorder::notice, this, [this](const QString& text) {
            errorLine_.setMessage2(text, MessageTone::Information);
        });
        connect(recorder_, &HistoryRecorder::recorded, this, [this] {
            // An open history window is told of each new record.
            if (window_)
                window_->recordAdded();
        });
    }
}

// Static, so it can be called before any recorder exists; missing settings read as an empty stored
// choice.
HistoryLocation HistoryControls::startLocation(QSettings* settings) {
    const QString kept = settings ? settings->value(kStoreKey).toString() : QString();
    HistoryLocationChoice choice = ChooseHistoryLocation(QString(), kept);
    if (!choice.location) // a store refused (a password): this PC's file
        choice = ParseHistoryLocation(QString());
    return *choice.location;
}

bool HistoryControls::startKeepsKeys(QSettings* settings) {
    // No settings or no stored value means keys are not kept.
    return settings && settings->value(kKeepKeysKey, false).toBool();
}

HistoryContext HistoryControls::context() const {
    // Built afresh on each call, so a record carries the port map, COM number and model in force
    // when its event ends.
    HistoryContext c =
        MakeHistoryContext(QStringLiteral("knet7-configurator"), QStringLiteral(KNET7_VERSION));
    SetHistoryPort(c, link_.portMap(), config_.comPortNumber, QString(), hooks_.model());
    c.keepKeys = recorder_ && recorder_->keepsKeys();
    return c;
}

void HistoryControls::record(const HistoryRecord& record) {
    if (recorder_)
        recorder_->record(record);
}

void HistoryControls::watch(QDialog& window) {
    if (!recorder_)
        return;
    // The window's type decides what is recorded; any other dialog is left alone.
    if (auto* batch = qobject_cast<BatchWindow*>(&window)) {
        BatchRun& run = batch->run();
        RecordBatchUnits(run, *recorder_, [this, &run](int slot) {
            // Slots 0 and 1, and slots past the extra ports, get context() unchanged. Slot k from
            // 2 up maps to morePorts[k−2], so slot 3 uses morePorts[1] with its own port map, COM
            // number and port name, plus the batch's model.
            if (slot <= 1 || slot - 2 >= run.request().morePorts.size())
                return context();
            const BatchPort& port = run.request().morePorts[slot - 2];
            HistoryContext c = context();
            SetHistoryPort(c, port.link->portMap(), port.comPortNumber, port.portName,
                           run.request().model);
            return c;
        });
    } else if (auto* counter = qobject_cast<CounterWrite*>(&window)) {
        connect(counter, &CounterWrite::writeEnded, this,
                [this](quint32 value, const CounterWriteResult& result) {
                    record(CounterRecord(context(), value, result));
                });
    } else if (auto* compare = qobject_cast<CompareWindow*>(&window)) {
        connect(compare, &CompareWindow::unitCompared, this,
                [this](const ReadResult& read, qsizetype differences, const QString& verdict) {
                    record(VerifyRecord(context(), read, differences, verdict));
                });
    } else if (auto* panel = qobject_cast<Form6*>(&window)) {
        // The diagnostic's verdicts, from its start to its end (or the panel's close).
        struct Run {
            bool running = false;
            QList<DiagVerdict> verdicts;
            QString last;
        };
        // The run state is shared by all the handlers below. The session handlers use the panel as
        // their context object, so they are disconnected when the panel is destroyed.
        auto run = std::make_shared<Run>();
        ServiceSession& session = panel->session();
        connect(&session, &ServiceSession::message, panel,
                [run](const QString& text, MessageTone) { run->last = text; });
        connect(&session, &ServiceSession::verdict, panel, [run](const DiagVerdict& v) {
            // Only verdicts that arrive during a run and were measured or not good are kept.
            if (run->running && (v.measured || !v.good))
                run->verdicts << v;
        });
        connect(&session, &ServiceSession::runChanged, panel,
                [this, run, &session](ServiceSession::Run state) {
                    // Starting clears the verdicts and the last message left from any earlier run.
                    if (state == ServiceSession::Run::Starting) {
                        *run = Run{true, {}, {}};
                    } else if (run->running && (state == ServiceSession::Run::Ended ||
                                                state == ServiceSession::Run::Failed)) {
                        // Clearing running first keeps the panel's close from recording the same
                        // run a second time. Ended counts as a success, Failed as not.
                        run->running = false;
                        record(DiagnosticRecord(context(), run->verdicts,
                                                state == ServiceSession::Run::Ended,
                                                session.progress().ErrorCount, run->last));
                    }
                });
        // Closing the panel in the middle of a run records what was gathered so far, marked
        // Interrupted, with the last message in its text.
        connect(panel, &QDialog::finished, this, [this, run, &session] {
            if (!run->running)
                return;
            run->running = false;
            HistoryRecord r = DiagnosticRecord(context(), run->verdicts, false,
                                               session.progress().ErrorCount, run->last);
            r.outcome = historyoutcome::Interrupted;
            r.message =
                tr("the service panel was closed before the diagnostic ended: %1").arg(run->last);
            record(r);
        });
    }
}

// ---------------------------------------------------------------------------------
// Commands

void HistoryControls::unithistory_Click() {
    // Without a recorder, the window is opened on the "off" location.
    const HistoryLocation location =
        recorder_ ? recorder_->location()
                  : ParseHistoryLocation(QStringLiteral("off")).location.value();
    // The window is built only when there is none, and it deletes itself on close; otherwise the
    // existing one is brought forward.
    if (!window_) {
        window_ = new HistoryWindow(location, dialogs_, hooks_.form, link_, window_main_);
        window_->setAttribute(Qt::WA_DeleteOnClose);
        connect(window_, &HistoryWindow::openRequested, this,
                [this](const RmnRecord& configuration, const QString& source) {
                    // Opening a stored configuration is left to the main window's hook, together
                    // with the source it came from.
                    hooks_.open(configuration, source);
                });
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

CommissioningSheet HistoryControls::formSheet() {
    const RmnRecord form = hooks_.form();
    SheetContext context;
    // The latest record of this very configuration tells how it was verified.
    if (recorder_ && recorder_->location().kind != HistoryLocation::Kind::Off) {
        recorder_->flush();
        const HistoryLocation& l = recorder_->location();
        QString error;
        std::unique_ptr<HistoryStore> store;
        // A shared store is opened from the location, and a local one only when its file already
        // exists; with no file, no record is looked up.
        if (l.kind == HistoryLocation::Kind::Shared)
            store = HistoryStore::open(l, error);
        else if (QFile::exists(l.sqlitePath))
            store = HistoryStore::openLocal(l.sqlitePath, error);
        if (store) {
            HistoryQuery q;
            // The query asks for at most 20 successful records with this configuration's SHA-256.
            // The first one returned whose image has the same hash and which is not a counter
            // write sets the context.
            q.sha256 = ConfigurationSha256(form);
            q.outcome = historyoutcome::Success;
            q.limit = 20;
            for (const HistoryRecord& r : store->find(q, error)) {
                if (r.image && r.image->sha256 == q.sha256 && r.action != HistoryAction::Counter) {
                    context = SheetContextOf(r);
                    context.keyMasked = false; // drawn from the form's configuration
                    break;
                }
            }
        }
    }
    // When no record supplied a station, the context comes from here: the current station and
    // user, and as the source the data file's name or, without one, a generic wording.
    if (context.station.isEmpty()) {
        const HistoryContext here = this->context();
        context.station = here.station;
        context.user = here.user;
        context.source =
            config_.dataFileName.isEmpty() ? tr("the configurator's form") : config_.dataFileName;
    }
    // The model and the time always reflect the present, whatever record was found.
    context.model = ModemModelName(hooks_.model());
    context.madeAt = QDateTime::currentDateTime();
    return MakeCommissioningSheet(form, context);
}

void HistoryControls::commissioningsheet_Click() {
    const CommissioningSheet sheet = formSheet();
    ConfigModel m;
    UnpackParamBlock(hooks_.form().paramBlock, m);
    // The suggested name carries the unit's own address: OwnAddress 12 gives "unit-12-sheet.pdf".
    const QString path = AskSaveFileName(
        dialogs_, window_main_, QStringLiteral("unit-%1-sheet.pdf").arg(m.OwnAddress),
        {tr("Commissioning sheet"), tr("PDF documents (*.pdf)")}, QStringLiteral(".pdf"));
    // An empty path ends the command without saving anything.
    if (path.isEmpty())
        return;
    const FileResult saved = SaveCommissioningSheet(path, sheet);
    // A failed save shows its error text in a critical box and leaves the error line unchanged.
    if (!saved.ok) {
        dialogs_.messageBox(window_main_, saved.errorText, StyleCritical,
                            tr("Commissioning sheet"));
        return;
    }
    errorLine_.setMessage1(tr("Commissioning sheet saved to %1").arg(path), MessageTone::Success);
}

void HistoryControls::printsheet_Click() {
    const CommissioningSheet sheet = formSheet();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(sheet.title);
    QPrintDialog dialog(&printer, window_main_);
    if (dialogs_.exec(dialog) != QDialog::Accepted)
        return;
    // A page count of zero or below is reported as a failure.
    const int pages = PaintCommissioningSheet(printer, sheet);
    errorLine_.setMessage1(pages > 0 ? tr("Commissioning sheet printed (%1 pages)").arg(pages)
                                     : tr("The commissioning sheet could not be printed"),
                           pages > 0 ? MessageTone::Success : MessageTone::Failure);
}

void HistoryControls::historysettings_Click() {
    HistoryOptions::Values values;
    // Values come from the settings when there are any; without settings, only keepKeys is taken
    // from the recorder and the store is left empty.
    if (settings_) {
        values.store = settings_->value(kStoreKey).toString();
        values.keepKeys = settings_->value(kKeepKeysKey, false).toBool();
    } else if (recorder_) {
        values.keepKeys = recorder_->keepsKeys();
    }
    HistoryOptions options(values, window_main_);
    if (dialogs_.exec(options) != QDialog::Accepted)
        return;
    const HistoryOptions::Values chosen = options.values();
    // The choice is saved even when there is no recorder, and startLocation and startKeepsKeys
    // read it at the next start.
    if (settings_) {
        settings_->setValue(kStoreKey, chosen.store);
        settings_->setValue(kKeepKeysKey, chosen.keepKeys);
    }
    if (!recorder_)
        return;
    recorder_->setKeepKeys(chosen.keepKeys);
    const HistoryLocationChoice location = ChooseHistoryLocation(QString(), chosen.store);
    // The store changes only when the choice yields a location whose description differs from the
    // current one; an unusable choice keeps the current store.
    if (location.location && location.location->describe() != recorder_->location().describe())
        recorder_->setLocation(*location.location);
    if (window_)
        window_->setLocation(recorder_->location());
    errorLine_.setMessage1(tr("History: %1").arg(recorder_->location().describe()),
                           MessageTone::Information);
}
