// knet7ctl: the configurator's command-line front end over the same core library.

#include "command.h"
#include "files/nativepath.h"
#include "sheet/sheetapplication.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

namespace knet7ctl {

static std::vector<Command>& commands() {
    static std::vector<Command> list;
    return list;
}

bool registerCommand(const Command& command) {
    commands().push_back(command);
    return true;
}

static bool traceOn = false;

void setTraceRequested(bool on) {
    traceOn = on;
}

bool traceRequested() {
    return traceOn;
}

} // namespace knet7ctl

using namespace knet7ctl;

static void printUsage(QTextStream& out) {
    auto list = commands();
    std::sort(list.begin(), list.end(),
              [](const Command& a, const Command& b) { return qstrcmp(a.name, b.name) < 0; });
    out << "Usage: knet7ctl <command> [options]\n\n"
        << "Command-line tool of the Radiomodem Configurator for the K-NET-7 radio modem.\n\n"
        << "Commands:\n";
    for (const Command& c : list)
        out << "  " << QString::fromLatin1(c.name).leftJustified(10) << c.summary << "\n";
    out << "\nRun 'knet7ctl <command> --help' for the options of a command; 'knet7ctl "
           "--version' prints the version.\n"
        << "\nExit status: 0 success; 1 the operation failed (no answer, a port error, a bad "
           "file);\n2 a wrong command line; 3 done, but something differs (write --verify, "
           "diff, diag).\n";
}

// Commissioning sheets are drawn with Qt's fonts, which need a GUI application (without a
// display); every other command starts without one.
static bool drawsSheets(int argc, char* argv[]) {
    bool command = true; // the first argument besides --trace names the command
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--trace") == 0)
            continue;
        if (qstrcmp(argv[i], "--sheets") == 0 || (command && qstrcmp(argv[i], "sheet") == 0))
            return true;
        command = false;
    }
    return false;
}

int main(int argc, char* argv[]) {
    const std::unique_ptr<QCoreApplication> app =
        drawsSheets(argc, argv) ? knet7::MakeSheetApplication(argc, argv)
                                : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("knet7ctl"));
    // The arguments as the system gave them: a file name that is not UTF-8 keeps its bytes.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << knet7::DecodeNativePath(argv[i]);
    QTextStream out(stdout);
    QTextStream err(stderr);

    // --trace belongs to every command, wherever it is given.
    const qsizetype given = args.size();
    args.removeAll(QStringLiteral("--trace"));
    setTraceRequested(args.size() != given);
    if (args.size() < 2) {
        printUsage(err);
        return ExitUsage;
    }
    const QString name = args.at(1);
    if (name == QLatin1String("--help") || name == QLatin1String("-h") ||
        name == QLatin1String("help")) {
        printUsage(out);
        return ExitOk;
    }
    if (name == QLatin1String("--version")) {
        out << "knet7ctl " << KNET7_VERSION << "\n";
        return ExitOk;
    }
    for (const Command& c : commands()) {
        if (name == QLatin1String(c.name)) {
            QStringList commandArgs = args.mid(2);
            commandArgs.prepend(QStringLiteral("knet7ctl ") + name);
            return c.run(commandArgs);
        }
    }
    err << "knet7ctl: unknown command '" << name << "'\n\n";
    printUsage(err);
    return ExitUsage;
}
