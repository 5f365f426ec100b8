#pragma once
// The field tools on the device side: the link test (after "LINK" the unit talks at 9600
// baud and answers each test frame as the remote unit would) and the counter write. The
// options make the simulated radio link realistic (signal with noise, lost frames, a low
// battery) or make it misbehave.

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>
#include <QTimer>

#include <optional>

namespace knet7 {

struct LinkTestOptions {
    enum Misbehaviour {
        None,
        NoAnswer,         // answers no test frame
        WrongTarget,      // answers with another address in byte 0
        AlteredText,      // changes one character of the text it sends back
        ShortAnswer,      // sends the 7-byte header only
        CounterSilent,    // does not answer the counter frame
        CounterDoubleAck, // answers the counter frame with 0x06 0x06
    };
    double remoteRssiDbm = -78; // what the remote unit hears
    double localRssiDbm = -81;  // what this unit hears of the remote
    double noiseDb = 2.5;       // each measurement varies by up to this much either way
    int lostPercent = 0;        // share of frames (or their answers) lost on air
    double batteryVolts = 3.62; // the remote unit's battery
    int answerDelayMs = 0;      // time on air before the answer comes back
    Misbehaviour misbehaviour = None;
    quint32 seed = 7; // the same run every time for the same options

    // "no-answer", "wrong-target", "altered-text", "short-answer", "counter-silent",
    // "counter-double-ack".
    static std::optional<Misbehaviour> parseMisbehaviour(const QString& text);
    static QStringList misbehaviourNames();
};

// What the unit keeps for the field tools while it runs.
struct FieldToolsState {
    LinkTestOptions options;
    bool linkMode = false;     // "LINK" heard: talks at 9600 baud
    int hostBaud = 19200;      // the host's line speed as last seen
    bool hostFollowed = false; // the host has come to 9600 since "LINK"
    QByteArray frame;          // the test frame being received
    QTimer frameGap;           // the end of a test frame: the line goes quiet
    QRandomGenerator random;
    int framesHeard = 0;
    int framesAnswered = 0;
    quint32 lastCounter = 0;
};

// A test frame as the remote unit reads it.
struct HeardTestFrame {
    quint8 systemCode = 0;
    QList<quint8> digipeaters;
    quint8 target = 0;
    QByteArray text;
};
std::optional<HeardTestFrame> ParseTestFrame(const QByteArray& frame);

// The remote side's answer: target, remote RSSI, battery, local RSSI (16-bit, low byte
// first) and the text.
QByteArray TestFrameAnswer(quint8 target, double remoteRssiDbm, double batteryVolts,
                           double localRssiDbm, const QByteArray& text);

} // namespace knet7
