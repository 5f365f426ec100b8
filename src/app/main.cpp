// knet7-configurator: the Radiomodem Configurator for the K-NET-7 radio modem.
//
//   knet7-configurator [--port N=PATH]... [FILE.rmn]
//
// COM 1..16 reach the serial devices of this computer and a built-in simulated radio
// modem (COM 1 when there is no serial device); --port puts COM N on any device path,
// such as the pseudo-terminal knet7-sim prints. FILE.rmn is opened at start, as File >
// Open opens a file (a double-click on a .rmn file starts the program so).

#include "form1.h"
#include "historycontrols.h"
#include "programinfo.h"
#include "singleinstance.h"
#include "translations.h"

#include "files/nativepath.h"
#include "history/historyrecorder.h"
#include "link/linksession.h"
#include "service/accesscode.h"
#include "shell/remembered.h"
#include "sim/radiomodem.h"
#include "ui/dialogs.h"
#include "ui/firstpaint.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTextStream>

#include <future>
#include <optional>

using namespace knet7;

namespace {

const QString kProgramName = QStringLiteral("knet7-configurator");

QCommandLineOption portOption() {
    return QCommandLineOption(
        QStringLiteral("port"),
        QStringLiteral("Put COM N (1..16) on the device PATH, for example 2=/dev/pts/5 as "
                       "printed by knet7-sim, or 1=/dev/ttyUSB0; PATH 'sim' is the built-in "
                       "simulated radio modem. May be given more than once."),
        QStringLiteral("N=PATH"));
}

void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral(
        "Radiomodem Configurator: reads, edits and writes the configuration of a K-NET-7 "
        "radio modem on a serial port, and keeps configurations in .rmn files.\n\n"
        "The port selector (Options > Serial port selector) offers COM 1 .. COM 16: the "
        "serial devices of this computer (USB adapters first), then a built-in simulated "
        "radio modem, which is COM 1 on a computer without serial devices."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(portOption());
    parser.addPositionalArgument(QStringLiteral("FILE.rmn"),
                                 QStringLiteral("A configuration file to open at start."),
                                 QStringLiteral("[FILE.rmn]"));
}

// --help and --version are answered before any window exists, so they work without a
// display.
bool helpWanted(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "-h" || a == "--help" || a == "-?" || a == "--help-all" || a == "-v" ||
            a == "--version")
            return true;
    }
    return false;
}

int showHelp(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(kProgramName);
    QCommandLineParser parser;
    describe(parser);
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(QStringLiteral("version")) && !parser.isSet(QStringLiteral("help")))
        QTextStream(stdout) << kProgramName << " " << KNET7_VERSION << "\n";
    else
        QTextStream(stdout) << parser.helpText();
    return 0;
}

// Reads the command line the toolkit has left (its own options such as -platform are
// taken out already); returns the exit status when the program ends here.
std::optional<int> readCommandLine(const QStringList& arguments, QList<PortOverride>& overrides,
                                   QString& file) {
    QTextStream err(stderr);
    QCommandLineParser parser;
    describe(parser);
    if (!parser.parse(arguments)) {
        err << kProgramName << ": " << parser.errorText() << "\n"
            << "Try '" << kProgramName << " --help'.\n";
        return 2;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        err << kProgramName << ": one .rmn file at most, not also '" << files.at(1)
            << "'\nTry '" << kProgramName << " --help'.\n";
        return 2;
    }
    if (!files.isEmpty())
        file = files.first();
    for (const QString& value : parser.values(QStringLiteral("port"))) {
        const std::optional<PortOverride> o = PortOverride::parse(value);
        if (!o) {
            err << kProgramName << ": --port takes N=PATH with N from 1 to 16, not '" << value
                << "'\n";
            return 2;
        }
        overrides.append(*o);
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    if (helpWanted(argc, argv))
        return showHelp(argc, argv);

    // Listing the serial devices takes tens of milliseconds (udev); it runs while the
    // toolkit starts and the window is built.
    std::future<QList<SerialDeviceInfo>> devices =
        std::async(std::launch::async, SystemSerialDevices);
    QApplication app(argc, argv);
    QApplication::setApplicationName(kProgramName);
    // The desktop entry the window belongs to (icon and name in the task bar).
    QGuiApplication::setDesktopFileName(kProgramName);
    // The command line as the system gives it, the toolkit's own options taken out: a file
    // name that is not UTF-8 keeps its bytes.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << DecodeNativePath(argv[i]);
    QList<PortOverride> overrides;
    QString file;
    if (const std::optional<int> status = readCommandLine(arguments, overrides, file))
        return *status;

    // What the window remembers between runs (place and size, last folder, recent files,
    // the write options, the language): ~/.config/knet7/knet7-configurator.conf.
    QSettings settings(kSettingsOrganization, kSettingsApplication);
    // The window speaks the language chosen under Options > Language, else the desktop's.
    Translations translations;
    const QString language = translations.install(
        UiLanguage(ReadRemembered(settings).language, QProcessEnvironment::systemEnvironment()));

    WidgetDialogs dialogs;
    SingleInstance instance;
    if (!CheckPrevInstance(instance, dialogs))
        return 1;

    // The program's state: the built-in simulated radio modem, the link to the chosen
    // port, the configuration and the channel plan the window edits.
    RadioModem builtInModem;
    LinkSession link(devices.get(), overrides, &builtInModem);
    Configuration config;
    ChannelPlan plan;
    // Every operation on a unit is recorded (KNET7_HISTORY, else Options > History, else
    // ~/.local/share/knet7-configurator/history.sqlite), on a thread of its own.
    HistoryRecorder history(HistoryControls::startLocation(&settings));
    history.setKeepKeys(HistoryControls::startKeepsKeys(&settings));
    Form1::Options options;
    options.dialogs = &dialogs;
    options.settings = &settings;
    options.language = language;
    options.history = &history;
    Form1 window(config, plan, link, options);
    // A second start brings this window to the front.
    QObject::connect(&instance, &SingleInstance::activationRequested, &window,
                     &Form1::bringToFront);
    ExitAfterFirstPaint::install(&window);
    window.show();
    if (!file.isEmpty())
        window.openFromCommandLine(file);
    // The exit flow closes the window; the program ends with it.
    return app.exec();
}
