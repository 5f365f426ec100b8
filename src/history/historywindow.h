#pragma once
// View > "Unit history": the records of the history found by own address, system code,
// label, a span of days and an action, newest first; a record's unit's timeline and
// everything the record says; its configuration opened in the main window (which first
// offers to save a changed one), compared with another record's or with the form's, or
// given a commissioning sheet; the records found exported as CSV. Not modal: the
// technician keeps it beside the main window. The rules are the core's
// (history/historysearch.h); the window shows them.

#include "history/historylocation.h"
#include "history/historystore.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class HistoryWindow;
}

namespace knet7 {
class Dialogs;
class LinkSession;
} // namespace knet7

class QTableWidget;

class HistoryWindow : public QDialog {
    Q_OBJECT
public:
    // `form`: the main window's configuration as it stands (gathered and packed), for a
    // comparison with a record; `link`: the link a comparison window reads the unit on.
    HistoryWindow(const knet7::HistoryLocation& location, knet7::Dialogs& dialogs,
                  std::function<knet7::RmnRecord()> form, knet7::LinkSession& link,
                  QWidget* parent = nullptr);
    ~HistoryWindow() override;

    // Another store (the technician chose one in Options > History).
    void setLocation(const knet7::HistoryLocation& location);
    // A record was made: the list is searched again a moment later, if shown.
    void recordAdded();

    // Control handlers, under the names of the controls.
    void historySearch_Click();
    void historyOpen_Click();
    void historyCompare_Click();
    void historySheet_Click();
    void historyExport_Click();

    // The records listed, newest first, and those of the timeline.
    const QList<knet7::HistoryRecord>& records() const { return records_; }
    const QList<knet7::HistoryRecord>& timeline() const { return timeline_; }
    // The record the buttons act on: the one selected last in either list.
    std::optional<knet7::HistoryRecord> currentRecord() const { return current_; }

Q_SIGNALS:
    // The configuration of a record to open in the main window; `source` says where it
    // comes from ("record 6319cdac of 2026-05-20 10:11 (write, success)").
    void openRequested(const knet7::RmnRecord& configuration, const QString& source);

private:
    // The store, opened when first needed and again after a failure; null with the
    // status showing why.
    knet7::HistoryStore* store();
    void showRecords(QTableWidget& table, const QList<knet7::HistoryRecord>& records, bool full);
    void select(const knet7::HistoryRecord& record, bool fromList);
    // The record with its configurations (a listing leaves them in the store).
    std::optional<knet7::HistoryRecord> whole(const knet7::HistoryRecord& record);
    // The record whole when it holds a configuration; else the status line says why.
    std::optional<knet7::HistoryRecord> withConfiguration(const knet7::HistoryRecord& record);
    // The same for the record selected, or that one should be.
    std::optional<knet7::HistoryRecord> selectedConfiguration();
    void setStatus(const QString& text, bool failure);

    std::unique_ptr<Ui::HistoryWindow> ui;
    knet7::HistoryLocation location_;
    knet7::Dialogs& dialogs_;
    std::function<knet7::RmnRecord()> form_;
    knet7::LinkSession& link_;
    std::unique_ptr<knet7::HistoryStore> store_;
    QList<knet7::HistoryRecord> records_;
    QList<knet7::HistoryRecord> timeline_;
    std::optional<knet7::HistoryRecord> current_;
    QTimer refresh_;
};
