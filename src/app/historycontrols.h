#pragma once
// The history on the main window. Every operation of the window on a unit leaves its
// record through the program's recorder, as knet7ctl's do: the window's read and write
// (with its backup and verification), the units of a batch run, the link test, the
// service panel's diagnostic, the counter write and the comparison with the unit. The
// modal windows that work on a unit are watched as they open (HistoryDialogs: every
// modal window goes through the dialogs), the rest through the signals of the link
// controls and the link-test page. Also View > "Unit history", File > "Commissioning
// sheet..." (a PDF) and "Print commissioning sheet...", and Options > "History...",
// which the settings keep.

#include "history/historyrecorder.h"
#include "history/historywindow.h"
#include "history/operationrecords.h"
#include "model/configuration.h"
#include "sheet/commissioningsheet.h"
#include "ui/dialogs.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace knet7 {
class ErrorLine;
class LinkSession;
} // namespace knet7

class LinkControls;
class LinkTestPage;
class QSettings;

// The dialogs of the main window with the history looking at every modal window that
// opens, before it runs; everything goes on to `inner` unchanged.
class HistoryDialogs : public knet7::Dialogs {
public:
    explicit HistoryDialogs(knet7::Dialogs& inner) : inner_(inner) {}
    void watch(std::function<void(QDialog&)> watcher) { watcher_ = std::move(watcher); }

    knet7::Answer messageBox(QWidget* parent, const QString& text, int style, const QString& title,
                             const QString& details = QString()) override;
    QString openFileName(QWidget* parent, const QString& preset,
                         const knet7::FileKind& kind = {}) override;
    QString saveFileName(QWidget* parent, const QString& preset,
                         const knet7::FileKind& kind = {}) override;
    QString folderName(QWidget* parent, const QString& preset, const QString& title) override;
    QStringList openFileNames(QWidget* parent, const QString& preset,
                              const knet7::FileKind& kind) override;
    int exec(QDialog& window) override;

private:
    knet7::Dialogs& inner_;
    std::function<void(QDialog&)> watcher_;
};

class HistoryControls : public QObject {
    Q_OBJECT
public:
    // What the window does for the history.
    struct Window {
        std::function<knet7::ModemModel()> model;
        // The configuration as the form holds it, gathered and packed.
        std::function<knet7::RmnRecord()> form;
        // Opens a stored configuration as a file is opened (first offering to save).
        std::function<void(const knet7::RmnRecord&, const QString&)> open;
    };

    // `recorder` null: nothing is recorded (the window's tests, a history that could not
    // start). `settings` keep the store and the key choice (null: not kept).
    HistoryControls(knet7::HistoryRecorder* recorder, QSettings* settings, knet7::LinkSession& link,
                    knet7::Configuration& config, knet7::ErrorLine& errorLine,
                    knet7::Dialogs& dialogs, HistoryDialogs& watched, LinkControls& linkControls,
                    LinkTestPage& linkTestPage, QWidget* window, Window hooks,
                    QObject* parent = nullptr);

    // What a program starts its recorder with: the store KNET7_HISTORY names, else the
    // one the settings keep (else this PC's file); and whether keys are kept.
    static knet7::HistoryLocation startLocation(QSettings* settings);
    static bool startKeepsKeys(QSettings* settings);

    // View > "Unit history": the window, not modal, beside this one.
    void unithistory_Click();
    // File > "Commissioning sheet...": the form's configuration as a PDF.
    void commissioningsheet_Click();
    // File > "Print commissioning sheet...": on one of the system's printers.
    void printsheet_Click();
    // Options > "History...".
    void historysettings_Click();

    HistoryWindow* historyWindow() const { return window_; }
    // The sheet of the form's configuration, as both commands draw it: verified as the
    // history's latest record of this very configuration says, if any.
    knet7::CommissioningSheet formSheet();

private:
    knet7::HistoryContext context() const;
    void record(const knet7::HistoryRecord& record);
    // A modal window that works on a unit is about to run.
    void watch(QDialog& window);

    knet7::HistoryRecorder* recorder_;
    QSettings* settings_;
    knet7::LinkSession& link_;
    knet7::Configuration& config_;
    knet7::ErrorLine& errorLine_;
    knet7::Dialogs& dialogs_;
    QWidget* window_main_;
    Window hooks_;
    QPointer<HistoryWindow> window_;
};
