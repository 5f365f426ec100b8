// knet7ctl lbt: measure the unit's LBT threshold on its test board (the unit stores it in
// its EEPROM) and check the board's RSSI offset.

#include "command.h"
#include "linkrunner.h"
#include "rmnview.h"
#include "servicecli.h"

#include <QEventLoop>
#include <QTextStream>

using namespace knet7;

namespace knet7ctl {
namespace {

int runLbt(const QStringList& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Asks the radio modem on PORT for its LBT threshold reading, as the service panel's "
        "\"Write LBT treshold to EEPROM\" does: the unit measures the RSSI, corrects it by "
        "the board's RSSI offset and stores the corrected value for LBT use. Prints the "
        "three values and checks the offset against 94 dB +/- 4 %.\n"
        "Exit status: 0 when the offset is in range, 1 when it is not or the unit does not "
        "answer correctly (the message on stderr), 2 for a wrong command line."));
    addLinkOptions(parser);
    // A value back means the command line ended the command, and that value is its exit status. An
    // empty optional lets the command go on.
    if (const std::optional<int> status = parseCommandLine(parser, args, 0))
        return *status;
    ServiceConnection connection;
    // Opening the connection works the same way: a status back means the port could not be set up,
    // and the command stops with it.
    if (const std::optional<int> status = connection.open(parser))
        return *status;
    ServiceSession& session = connection.session();
    QEventLoop loop;
    bool good = false;
    // This is connected before the request starts so its end cannot be missed. The handler keeps
    // the unit's verdict in good and stops the loop, and with the loop as context the connection
    // goes when the loop does.
    QObject::connect(&session, &ServiceSession::operationFinished, &loop, [&](quint8, bool ok) {
        good = ok;
        loop.quit();
    });
    session.readLbtThreshold();
    loop.exec();
    // The display and the last message are taken before the connection closes.
    const ServiceDisplay shown = session.display();
    const QString last = connection.lastMessage();
    session.closeConnection();

    QTextStream out(stdout);
    // An empty offset field means the unit gave no reading, so only the last message is shown.
    if (shown.Label2.isEmpty()) {
        reportError(last);
        return ExitFailure;
    }
    out << "RSSI before correction (dbm): " << shown.Label1.trimmed() << "\n"
        << "RSSI offset (dbm): " << shown.Label2.trimmed() << "  window "
        << QString::number(double(ToleranceBound(kLbtOffsetNominal, kLbtOffsetPercent, 2)), 'f', 2)
        << ".."
        << QString::number(double(ToleranceBound(kLbtOffsetNominal, kLbtOffsetPercent, 1)), 'f', 2)
        << "  " << (good ? "good" : "BAD") << "\n"
        << "RSSI corrected (saved for LBT use): " << shown.Label13.trimmed() << "\n";
    if (good) {
        out << last << "\n";
        return ExitOk;
    }
    // Stdout is flushed before the error goes to stderr, so the three values come out ahead of it
    // on a shared terminal.
    out.flush();
    reportError(last);
    return ExitFailure;
}

KNET7CTL_COMMAND("lbt", "measure the LBT threshold and check the RSSI offset", runLbt);

} // namespace
} // namespace knet7ctl
