#pragma once
// The ".rmn" configuration file: one fixed record of 2893 bytes holding the serial port
// number, the parameter block and all 255 routing entries behind a format marker.
//
//   offset    0  12  marker "_2rMnFoRmAt2", no terminator
//   offset   12   1  ComPortNumber (low byte)
//   offset   13  74  ParamBlock (its checksum at 85, 86)
//   offset   87 2805 RoutingTable, entry j at 87 + 11 j, free entries included
//   offset 2892   1  0 when written, ignored when read

#include "model/configuration.h"
#include "model/paramblock.h"
#include "model/routingtable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace knet7 {

constexpr int kRmnRecordSize = 2893;
constexpr int kRmnMarkerSize = 12;
constexpr int kRmnPortOffset = 12;
constexpr int kRmnParamOffset = 13;
constexpr int kRmnRoutingOffset = kRmnParamOffset + kParamBlockSize; // 87
constexpr int kRmnTrailerOffset = kRmnRoutingOffset + kRoutingBytes; // 2892
static_assert(kRmnTrailerOffset + 1 == kRmnRecordSize);

// The marker, one byte per character.
inline constexpr char kRmnMarker[] = "_2rMnFoRmAt2";
static_assert(sizeof(kRmnMarker) - 1 == kRmnMarkerSize);

// The text shown (title "Data File Error") when a file does not carry the marker.
inline constexpr char kBadDataFileFormat[] = "Bad data file format";

// What a file holds.
struct RmnRecord {
    quint8 comPortNumber = 0; // n of COMn; only the low byte travels
    ParamBlock paramBlock{};
    RoutingTable routingTable;

    bool operator==(const RmnRecord&) const = default;
};

// The 2893 bytes of a record, with 0 in the last byte.
QByteArray EncodeRmnRecord(const RmnRecord& record);

// Decodes the first 2893 bytes of `bytes`; missing bytes count as 0 and the last byte is
// ignored. Empty when the first 12 bytes are not exactly the marker (case counts).
std::optional<RmnRecord> DecodeRmnRecord(QByteArrayView bytes);

struct RmnOpenResult {
    enum Status {
        Opened,
        BadFormat,   // the file was read but has no marker: errorText is kBadDataFileFormat
        AccessError, // the file could not be opened or read: errorText is the system's text
    };
    Status status = AccessError;
    RmnRecord record;  // valid when status is Opened
    QString errorText; // empty when status is Opened

    bool ok() const { return status == Opened; }
};

// Reads at most the first 2893 bytes of the file at `path` and decodes them. Never
// creates, truncates or changes the file.
RmnOpenResult OpenRmnFile(const QString& path);

struct RmnSaveResult {
    bool ok = false;
    QString errorText; // the system's description of the failure; empty on success
};

// Writes the 2893-byte record to `path` as a whole: the new content replaces the file
// only once it is completely written, so a failed save leaves an existing file as it was
// and a save over a longer file leaves exactly 2893 bytes. A new file is readable and
// writable by its owner only (the record holds the AES key); an existing file keeps its
// permissions.
RmnSaveResult SaveRmnFile(const QString& path, const RmnRecord& record);

// Saves the record as a new file that replaces nothing: under `path`, or when a file has
// that name, under NAME-2.rmn, NAME-3.rmn, ...; `path` becomes the name taken.
RmnSaveResult SaveNewRmnFile(QString& path, const RmnRecord& record);

// The record of the configuration's port number, parameter block and routing table,
// as they stand (the caller gathers and packs the form first).
RmnRecord RecordFromConfiguration(const Configuration& config);

// Loads an opened record into the configuration: port number, block and table, then the
// reference, ConfigLoaded and the model unpacked from the block.
void LoadRecordIntoConfiguration(const RmnRecord& record, Configuration& config);

} // namespace knet7
