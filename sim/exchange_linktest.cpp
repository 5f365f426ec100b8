// The link test on the device side. "LINK", heard in any mode, puts the unit into
// link-test mode at 9600 baud. A test frame ends when the line goes quiet; the unit then
// answers as the remote unit would: the target's address, the RSSI the remote unit
// measured, its battery voltage, the RSSI measured here, and the text it received.
//
// The unit follows the host's line speed: bytes sent at another speed than its own are
// noise to it, and a host that came to 9600 baud and then left it (reopened its port for
// configuration) ends link-test mode, as closing the line does.

#include "sim/radiomodem.h"

#include "tools/linktestrules.h"

#include <cmath>

namespace knet7 {

namespace {

constexpr int kLinkBaud = 9600;
constexpr int kConfigBaud = 19200;
// A test frame is over when no byte came for this long (several byte times at 9600).
constexpr int kFrameGapMs = 5;

struct MisbehaviourName {
    LinkTestOptions::Misbehaviour kind;
    const char* name;
};

constexpr MisbehaviourName kNames[] = {
    {LinkTestOptions::None, "none"},
    {LinkTestOptions::NoAnswer, "no-answer"},
    {LinkTestOptions::WrongTarget, "wrong-target"},
    {LinkTestOptions::AlteredText, "altered-text"},
    {LinkTestOptions::ShortAnswer, "short-answer"},
    {LinkTestOptions::CounterSilent, "counter-silent"},
    {LinkTestOptions::CounterDoubleAck, "counter-double-ack"},
};

quint16 rawWord(double value) {
    return quint16(qint16(qBound(-32768.0, std::round(value), 32767.0)));
}

} // namespace

std::optional<LinkTestOptions::Misbehaviour>
LinkTestOptions::parseMisbehaviour(const QString& text) {
    for (const MisbehaviourName& n : kNames)
        if (text.trimmed().toLower() == QLatin1String(n.name))
            return n.kind;
    return std::nullopt;
}

QStringList LinkTestOptions::misbehaviourNames() {
    QStringList names;
    for (const MisbehaviourName& n : kNames)
        names << QString::fromLatin1(n.name);
    return names;
}

std::optional<HeardTestFrame> ParseTestFrame(const QByteArray& frame) {
    if (frame.size() < 4 || quint8(frame[1]) != kLinkTestFrameType)
        return std::nullopt;
    const int hops = quint8(frame[2]);
    if (hops < 1 || hops > 9 || frame.size() < 3 + hops)
        return std::nullopt;
    HeardTestFrame heard;
    heard.systemCode = quint8(frame[0]);
    for (int i = 0; i < hops - 1; ++i)
        heard.digipeaters << quint8(frame[3 + i]);
    heard.target = quint8(frame[2 + hops]);
    heard.text = frame.mid(3 + hops);
    return heard;
}

QByteArray TestFrameAnswer(quint8 target, double remoteRssiDbm, double batteryVolts,
                           double localRssiDbm, const QByteArray& text) {
    QByteArray answer(1, char(target));
    const double battery = qBound(0.0, std::round(batteryVolts / 2.5 * 1024), 65535.0);
    for (quint16 w : {rawWord(remoteRssiDbm * 16), quint16(battery), rawWord(localRssiDbm * 16)}) {
        answer.append(char(w & 0xFF));
        answer.append(char(w >> 8));
    }
    return answer + text;
}

void RadioModem::setUpFieldTools() {
    fieldTools_.frameGap.setSingleShot(true);
    fieldTools_.frameGap.setInterval(kFrameGapMs);
    connect(&fieldTools_.frameGap, &QTimer::timeout, this, &RadioModem::testFrameEnded);
}

void RadioModem::fieldToolsLineClosed() {
    FieldToolsState& f = fieldTools_;
    f.linkMode = false;
    f.hostFollowed = false;
    f.hostBaud = kConfigBaud;
    f.frame.clear();
    f.frameGap.stop();
}

void RadioModem::lineOpened(const LineSettings& settings) {
    fieldTools_.hostBaud = settings.baud;
}

void RadioModem::lineSettingsChanged(const LineSettings& settings) {
    FieldToolsState& f = fieldTools_;
    f.hostBaud = settings.baud;
    if (!f.linkMode)
        return;
    if (settings.baud == kLinkBaud) {
        f.hostFollowed = true;
    } else if (f.hostFollowed) {
        // The host is back at another speed: the test is over.
        fieldToolsLineClosed();
        f.hostBaud = settings.baud;
        mode_ = Mode::Normal;
        exchange_ = Exchange::Idle;
    }
}

bool RadioModem::takeFieldToolBytes(bool& progressed) {
    FieldToolsState& f = fieldTools_;
    progressed = false;
    if (f.linkMode) {
        progressed = true;
        if (f.hostBaud != kLinkBaud) {
            inbox_.clear(); // sent at the wrong speed: noise
            return true;
        }
        f.frame.append(inbox_);
        inbox_.clear();
        f.frameGap.start();
        return true;
    }
    static const QByteArray link(kLinkCommand);
    const qsizetype n = qMin(inbox_.size(), link.size());
    if (n > 0 && inbox_.left(n) == link.left(n) && (n > 1 || mode_ == Mode::Normal)) {
        if (n < link.size())
            return true; // the rest of the command is on its way
        inbox_.remove(0, link.size());
        f.linkMode = true;
        f.hostFollowed = f.hostBaud == kLinkBaud;
        f.frame.clear();
        mode_ = Mode::Normal;
        exchange_ = Exchange::Idle;
        progressed = true;
        // Whatever follows the command in the same burst is already link-test traffic.
        if (!inbox_.isEmpty())
            return takeFieldToolBytes(progressed);
        return true;
    }
    if (mode_ == Mode::Configuration)
        return takeCounterFrame(progressed);
    return false;
}

void RadioModem::testFrameEnded() {
    FieldToolsState& f = fieldTools_;
    const QByteArray frame = f.frame;
    f.frame.clear();
    const auto heard = ParseTestFrame(frame);
    if (!f.linkMode || !heard)
        return;
    ++f.framesHeard;
    const LinkTestOptions& o = f.options;
    if (o.misbehaviour == LinkTestOptions::NoAnswer)
        return;
    if (o.lostPercent > 0 && int(f.random.bounded(100)) < o.lostPercent)
        return;
    auto noisy = [&](double value) {
        return value + (f.random.generateDouble() * 2 - 1) * o.noiseDb;
    };
    quint8 target = heard->target;
    QByteArray text = heard->text;
    if (o.misbehaviour == LinkTestOptions::WrongTarget)
        target = quint8(target + 1);
    if (o.misbehaviour == LinkTestOptions::AlteredText && !text.isEmpty())
        text[text.size() / 2] = char(text[text.size() / 2] ^ 0x20);
    QByteArray answer = TestFrameAnswer(target, noisy(o.remoteRssiDbm), o.batteryVolts,
                                        noisy(o.localRssiDbm), text);
    if (o.misbehaviour == LinkTestOptions::ShortAnswer)
        answer.truncate(kLinkTestAnswerHeader);
    ++f.framesAnswered;
    if (o.answerDelayMs <= 0) {
        send(answer);
        return;
    }
    QTimer::singleShot(o.answerDelayMs, this, [this, answer] {
        if (fieldTools_.linkMode)
            send(answer);
    });
}

} // namespace knet7
