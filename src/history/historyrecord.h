#pragma once
// One operation on a unit as the history keeps it: when, where and by whom, on which
// port, what was done and how it ended, the unit as it was read, the run and row of a
// batch unit, the link test's summary or the diagnostic's verdict, and the
// configurations involved (the one the operation is about, and the one the unit held
// before where a write replaced it).
//
// A configuration is kept as the .rmn record holds it, with the AES key's 16 bytes
// masked (as 0, the block's sum moved by as much) unless the technician lets the
// history keep keys. Its SHA-256 is always taken over the masked bytes, so the
// fingerprint of a configuration is the same in every store, on every sheet and from
// every file, and never commits to a key the history did not keep.

#include "files/rmnfile.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace knet7 {

// What was done to the unit.
enum class HistoryAction { Read, Write, Verify, Batch, LinkTest, Diag, Counter };
inline constexpr HistoryAction kHistoryActions[] = {
    HistoryAction::Read,     HistoryAction::Write, HistoryAction::Verify, HistoryAction::Batch,
    HistoryAction::LinkTest, HistoryAction::Diag,  HistoryAction::Counter};
// "read", "write", "verify", "batch", "linktest", "diag", "counter".
QString HistoryActionName(HistoryAction action);
std::optional<HistoryAction> HistoryActionFromName(const QString& name);
// The name as the window shows it, in its language (the name itself in English); the
// stores, knet7ctl and the searches keep the name above.
QString HistoryActionCaption(HistoryAction action);

// How it ended.
namespace historyoutcome {
inline const QString Success = QStringLiteral("success");
inline const QString Failed = QStringLiteral("failed");
inline const QString Differs = QStringLiteral("differs");         // the read-back differs
inline const QString Interrupted = QStringLiteral("interrupted"); // stopped before its end
inline const QString Skipped = QStringLiteral("skipped");         // a batch unit not written
} // namespace historyoutcome
// The outcomes above, in that order.
const QStringList& HistoryOutcomes();
// An outcome as the window shows it, in its language; one it does not know as it is.
QString HistoryOutcomeCaption(const QString& outcome);
// The summary of a write whose read-back found the configuration written: it says so in
// every language the message may be in.
namespace historysummary {
inline const QString ReadBack = QStringLiteral("read back and compared");
} // namespace historysummary

// The AES key of a stored configuration.
enum class HistoryKey {
    NotSet,       // the configuration holds no key
    SetNotStored, // it held one; the stored bytes hold 0 in its place
    SetStored,    // it held one and the history keeps it (the technician's choice)
};
// "not set", "set (not stored)", "set (stored)".
QString HistoryKeyText(HistoryKey key);
std::optional<HistoryKey> HistoryKeyFromText(const QString& text);
// The key's state as the window shows it, in its language.
QString HistoryKeyCaption(HistoryKey key);

// A configuration as the history keeps it.
struct HistoryImage {
    QString sha256; // lowercase hex over the masked configuration (see ConfigurationSha256)
    HistoryKey key = HistoryKey::NotSet;
    // The unit's own address and system code in the configuration.
    int ownAddress = -1;
    int systemCode = -1;
    // The configuration, the key masked unless kept; absent where a listing left it in
    // the store.
    std::optional<RmnRecord> record;
    bool operator==(const HistoryImage&) const = default;
};

// The configuration with the key's bytes as 0 and the block's stored sum moved by what
// they added, so a block whose sum was right stays right and the sum tells nothing of
// the key.
RmnRecord MaskedKey(const RmnRecord& record);
bool HoldsKey(const RmnRecord& record);

// SHA-256, lowercase hex, of the parameter block and the routing table as a .rmn record
// holds them (its bytes 13 to 2891), with the AES key masked: the port number is the
// computer's and not part of the configuration, the key never enters the fingerprint.
QString ConfigurationSha256(const RmnRecord& record);

// The configuration as the history keeps it.
HistoryImage MakeHistoryImage(const RmnRecord& record, bool keepKey);

// The bytes a store holds for an image: the .rmn record, compressed (zlib as qCompress
// writes it: four bytes of length, big-endian, then the stream). Empty when the bytes
// are not such a record.
QByteArray StoredImageBytes(const RmnRecord& record);
std::optional<RmnRecord> ImageFromStoredBytes(const QByteArray& bytes);

struct HistoryRecord {
    QString id;      // made where the record is made (a UUID), unique in every store
    QDateTime time;  // UTC
    QString station; // the computer's host name
    QString user;
    QString program; // "knet7ctl", "knet7-configurator"
    QString programVersion;
    QString port;           // "COM2", "/dev/ttyUSB0"
    QString portStableName; // the adapter's by-id name where the system has one
    HistoryAction action = HistoryAction::Read;
    QString outcome; // historyoutcome
    QString message; // the text the technician was shown at the end
    // The unit as it was read (-1: not read), the modem model the session used
    // ("Lumet", "Sorvik"), its label if any.
    int ownAddress = -1;
    int systemCode = -1;
    QString model;
    QString label;
    // A batch unit: the run's folder, its row of the unit list (0: none) and its number
    // in the run.
    QString run;
    int row = 0;
    int runUnit = 0;
    // The link test's summary, the diagnostic's verdict, the counter's value.
    QString summary;
    // The configuration the operation is about (read, written), and the one the unit
    // held before a write replaced it.
    std::optional<HistoryImage> image;
    std::optional<HistoryImage> previous;

    // "SYSTEM:ADDRESS" of the unit as read ("" when not read).
    QString unitText() const;
    // "key set (not stored)" and the like, for the image (and the previous one).
    QString keyNote() const;

    bool operator==(const HistoryRecord&) const = default;
};

// A new id (a UUID without braces).
QString NewHistoryId();
// The time as stored: "2026-05-20T10:11:12.345Z" (UTC, milliseconds), which sorts as
// text.
QString HistoryTimeText(const QDateTime& time);
QDateTime HistoryTimeFromText(const QString& text);

// For programs: the record as an object (knet7ctl history --json): id, time, station,
// user, program, version, port, portStableName, action, outcome, message, unit
// {OwnAddress, SystemCode, Model, Label}, run and row where there are, summary,
// sha256, key, previousSha256 and previousKey where there are.
QJsonObject HistoryRecordJson(const HistoryRecord& record);

// The CSV form (knet7ctl history --csv, the window's export): a header line and one
// line per record, RFC 4180 quoting, UTF-8.
QByteArray HistoryCsv(const QList<HistoryRecord>& records);

// One line for a listing: "2026-05-20 10:11:12  write     success  3:7  COM2  ...".
QString HistoryLine(const HistoryRecord& record);

} // namespace knet7
