#pragma once
// Where the history lives. By default an SQLite file in the user's data folder
// (~/.local/share/knet7-configurator/history.sqlite; the configurator and knet7ctl share
// it). A shared PostgreSQL store when the technician names one by a libpq URL
// ("postgresql://user@host:port/db", "postgresql://user@/db?host=/run/postgresql"): the
// local file then keeps what the shared store cannot take for the moment. "off" keeps
// nothing.
//
// What names the store, first given first taken: knet7ctl --history, the environment's
// KNET7_HISTORY, the window's Options > History. A URL never carries a password: a
// command line and the environment are seen by other users of the computer and end up
// in logs. libpq takes the password from ~/.pgpass or PGPASSWORD.

#include <QString>

#include <optional>

namespace knet7 {

struct HistoryLocation {
    enum class Kind { Off, Local, Shared };
    Kind kind = Kind::Local;
    // Local: the store. Shared: where the records the shared store could not take wait.
    QString sqlitePath;
    // Shared: the URL as given, and what it names.
    QString url;
    QString host;  // a name, an address or a socket folder ("" for libpq's default)
    int port = -1; // -1: libpq's default
    QString user;
    QString database;
    // Other parameters of the URL for libpq, separated by ";"
    // ("sslmode=require;connect_timeout=3").
    QString options;

    // What the messages name: the URL, or the file.
    QString describe() const;
};

// The environment variable that names the store.
inline constexpr char kHistoryEnvironment[] = "KNET7_HISTORY";

// The SQLite file in the user's data folder.
QString DefaultHistoryPath();

struct HistoryLocationChoice {
    std::optional<HistoryLocation> location;
    QString error;              // why the text names no store
    bool holdsPassword = false; // refused for the password in it
};

// "" (the default file), "off", a PostgreSQL URL ("postgresql://" or "postgres://"), or
// the path of an SQLite file. A URL with a password is refused, with the reason.
HistoryLocationChoice ParseHistoryLocation(const QString& text);

// The store named by the command line (`commandLine`, "" when not given), else by
// KNET7_HISTORY, else by the window's setting (`setting`), else the default file.
HistoryLocationChoice ChooseHistoryLocation(const QString& commandLine,
                                            const QString& setting = QString());

} // namespace knet7
