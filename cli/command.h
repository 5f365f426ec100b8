#pragma once
// knet7ctl commands register themselves here; main() dispatches on the first argument.
// Each command lives in its own source file and parses its own options with
// QCommandLineParser (--help on every command).

#include <QStringList>

namespace knet7ctl {

// Exit statuses shared by every command (the man page and each --help say the same).
enum ExitStatus : int {
    ExitOk = 0,
    ExitFailure = 1,   // the operation failed: no answer, a port error, a bad file
    ExitUsage = 2,     // a wrong command line
    ExitDifferent = 3, // done, but something differs: the read-back after a write, the two
                       // files of diff, the functions of a diagnostic that failed
};

struct Command {
    const char* name;
    const char* summary;
    // args[0] is "knet7ctl <name>", the rest are the command's own arguments.
    int (*run)(const QStringList& args);
};

bool registerCommand(const Command& command);

// --trace, given anywhere on the command line: every byte on the port of the command
// goes to stderr as the configurator's line monitor shows it.
void setTraceRequested(bool on);
bool traceRequested();

} // namespace knet7ctl

// Registers a command at program start: KNET7CTL_COMMAND("show", "...", runShow)
#define KNET7CTL_COMMAND(name, summary, fn)                                                        \
    static const bool knet7ctl_registered_##fn = ::knet7ctl::registerCommand({name, summary, fn})
