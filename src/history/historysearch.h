#pragma once
// The rules of the unit-history window: a search from what the technician typed (own
// address, system code, label, a span of days, an action), a unit's timeline, what a
// record says in full, and the comparison of two records' configurations.

#include "history/historystore.h"

#include <QDate>
#include <QStringList>

#include <optional>

namespace knet7 {

struct HistorySearchFields {
    QString address;    // "" any, else 0..255
    QString systemCode; // "" any, else 0..255
    QString label;      // a part of it
    QDate from;         // invalid: open; the day's start (local time)
    QDate to;           // invalid: open; up to the day's end
    QString action;     // "" any, else an action's name
    int limit = 500;
};

struct HistorySearch {
    std::optional<HistoryQuery> query;
    QString error; // "Own address: 256 is not 0..255"
};
HistorySearch MakeHistorySearch(const HistorySearchFields& fields);

// Every record of the unit a record is about: by its system code and own address as its
// configuration holds them after the operation, else as read; none without either.
std::optional<HistoryQuery> UnitTimelineQuery(const HistoryRecord& record);

// What a record says, a line each: "Time: ...", "Action: write", ... "SHA-256: ...".
QStringList HistoryRecordDetails(const HistoryRecord& record);

// The differences from the configuration of record `a` to that of `b` under the form's
// captions, page by page, after a heading naming both; "" records without one say so.
QStringList RecordComparisonLines(const HistoryRecord& a, const HistoryRecord& b);

// "record 6319cdac of 2026-05-20 10:11 (write, success)": how the window names a record.
QString HistoryRecordName(const HistoryRecord& record);

} // namespace knet7
