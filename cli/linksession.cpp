#include "linksession.h"

#include "files/rmnfile.h"

#include "link/linktexts.h"
#include "link/writetransaction.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextStream>

#include <unistd.h>

using namespace knet7;

namespace knet7ctl {

namespace {

// Progress on stderr, only when it is a terminal.
class ProgressLine {
public:
    explicit ProgressLine(const char* what) : what_(what), tty_(::isatty(STDERR_FILENO) == 1) {}
    ~ProgressLine() { done(); }
    void show(const LinkProgress& p) {
        if (!tty_)
            return;
        QTextStream err(stderr);
        err << "\r" << what_ << ": " << p.bytesDone << "/" << p.bytesTotal << " bytes";
        if (p.frameCount > 0)
            err << ", frame " << qMax(1, p.frame) << "/" << p.frameCount;
        err << "   ";
        shown_ = true;
    }
    void done() {
        if (shown_)
            QTextStream(stderr) << "\n";
        shown_ = false;
    }

private:
    const char* what_;
    bool tty_;
    bool shown_ = false;
};

template <typename Transaction, typename Result, typename Start>
Result runToEnd(Transaction& t, const char* what, bool timing, Start start) {
    ProgressLine line(what);
    QElapsedTimer clock;
    QEventLoop loop;
    Result result;
    QObject::connect(&t, &Transaction::progress, &loop,
                     [&](const LinkProgress& p) { line.show(p); });
    QObject::connect(&t, &Transaction::finished, &loop, [&](const Result& r) {
        result = r;
        loop.quit();
    });
    clock.start();
    start();
    if (t.isRunning())
        loop.exec();
    const qint64 elapsedNs = clock.nsecsElapsed();
    line.done();
    if (timing)
        QTextStream(stderr) << "timing: " << what << " " << QString::number(elapsedNs / 1e6, 'f', 1)
                            << " ms\n";
    if (!result.ok())
        reportFailure(result);
    return result;
}

} // namespace

void addLinkOptions(QCommandLineParser& parser) {
    parser.addOption({QStringLiteral("port"),
                      QStringLiteral("COMn (see 'knet7ctl ports') or a device path such as "
                                     "/dev/ttyUSB0."),
                      QStringLiteral("PORT")});
    parser.addOption({QStringLiteral("model"),
                      QStringLiteral("Radio modem model: lumet (default) or sorvik."),
                      QStringLiteral("model"), QStringLiteral("lumet")});
    parser.addOption({QStringLiteral("timing"),
                      QStringLiteral("Print how long each read or write took (on stderr).")});
    parser.addOption({QStringLiteral("map"),
                      QStringLiteral("Map COM N to a device path (repeatable), like the "
                                     "configurator's --port N=PATH."),
                      QStringLiteral("N=PATH")});
}

bool LinkSession::setUp(const QCommandLineParser& parser, int& status) {
    QTextStream err(stderr);
    status = 2;
    const QString model = parser.value(QStringLiteral("model")).toLower();
    if (model == QLatin1String("sorvik"))
        model_ = ModemModel::Sorvik;
    else if (model != QLatin1String("lumet")) {
        err << "knet7ctl: --model takes lumet or sorvik\n";
        return false;
    }
    QList<PortOverride> overrides;
    for (const QString& m : parser.values(QStringLiteral("map"))) {
        const auto o = PortOverride::parse(m);
        if (!o) {
            err << "knet7ctl: --map takes N=PATH with N from 1 to 16, not " << m << "\n";
            return false;
        }
        overrides << *o;
    }
    const QString port = parser.value(QStringLiteral("port"));
    if (port.isEmpty()) {
        err << "knet7ctl: --port is required\n";
        return false;
    }
    simulated_.setDribbleIntervalMs(1);
    map_ = PortMap::FromSystem(overrides, &simulated_);
    QString error;
    port_ = CreateCommPort(map_, port, &error);
    if (!port_) {
        err << "knet7ctl: " << error << "\n";
        status = 1;
        return false;
    }
    comPortNumber_ = qMax(1, ComNumberOf(port));
    timing_ = parser.isSet(QStringLiteral("timing"));
    return true;
}

bool LinkSession::enterConfigurationMode() {
    ConfigModeEntry entry(*port_);
    QEventLoop loop;
    ModeEntryResult result;
    QObject::connect(&entry, &ConfigModeEntry::finished, &loop, [&](const ModeEntryResult& r) {
        result = r;
        loop.quit();
    });
    if (entry.start(comPortNumber_, model_))
        loop.exec();
    if (!result.ok()) {
        reportFailure(result);
        return false;
    }
    if (!result.accepted)
        QTextStream(stderr) << "knet7ctl: the radio modem did not answer the configuration-mode "
                               "command; trying anyway\n";
    return true;
}

ReadResult LinkSession::read() {
    ReadTransaction t(*port_);
    return runToEnd<ReadTransaction, ReadResult>(t, "read", timing_,
                                                 [&] { t.start(comPortNumber_); });
}

bool LinkSession::saveRead(const ReadResult& result, const QString& path) const {
    RmnRecord record;
    record.comPortNumber = quint8(comPortNumber_);
    record.paramBlock = result.paramBlock;
    record.routingTable = result.routingTable;
    const RmnSaveResult saved = SaveRmnFile(path, record);
    if (!saved.ok)
        QTextStream(stderr) << path << ": " << saved.errorText << "\n";
    return saved.ok;
}

LinkResult LinkSession::write(const ParamBlock& block, const RoutingTable& table) {
    WriteTransaction t(*port_);
    return runToEnd<WriteTransaction, LinkResult>(t, "write", timing_,
                                                  [&] { t.start(comPortNumber_, block, table); });
}

void reportFailure(const LinkResult& result) {
    QTextStream err(stderr);
    err << result.text << "\n";
    if (!result.detail.isEmpty() && !result.text.contains(result.detail))
        err << "  (" << result.detail << ")\n";
}

} // namespace knet7ctl
