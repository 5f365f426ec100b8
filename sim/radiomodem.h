#pragma once
// The simulated K-NET-7 radio modem: the device side of the serial exchanges. It enters
// configuration mode on the configuration-mode command, serves configuration reads
// (node count, then one to three frames, each after the host's ACK) and stores
// configuration writes (frames checked, each answered with ACK CR). It keeps its
// configuration for its lifetime and can be told to misbehave so every error path of
// the host can be tried.

#include "link/simulateddevice.h"
#include "model/paramblock.h"
#include "model/routingtable.h"
#include "sim/fieldtools.h"
#include "sim/testboard.h"

#include <QList>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <optional>

namespace knet7 {

struct Misbehaviour {
    enum Kind {
        None,
        Silent,           // answers nothing at all
        CorruptCheck,     // flips a check byte of read frame `frame`
        WrongLength,      // read frame `frame` announces one byte more than it has
        TwoByteNodeCount, // the node count comes with a second byte
        FewerEntries,     // announces its entry count but serves one entry fewer
        Nak,              // answers write frame `frame` with NAK CR (0x15 0x0D)
        AckLineFeed,      // answers write frame `frame` with 0x06 0x0A
        Dribble,          // sends every answer one byte at a time
        StrayBytes,       // a stray byte after read frame `frame` and after its ACK of write frame
                          // `frame`
        HangUp, // drops the line halfway through read frame `frame`, on write frame `frame`,
                // or on the counter frame (frame 1)
    };
    Kind kind = None;
    int frame = 1;

    // "corrupt-check:2", "nak", "hangup:3", ...; the frame defaults to 1.
    static std::optional<Misbehaviour> parse(const QString& text);
    static QStringList names();
    bool operator==(const Misbehaviour&) const = default;
};

// `count` used routing entries with node addresses 1..count and varied routes.
RoutingTable GeneratedRoutingTable(int count);

// A plausible configuration of a unit as delivered: the start-up values, packed.
ParamBlock DefaultModemParamBlock();

class RadioModem : public SimulatedDevice {
    Q_OBJECT
public:
    // Whether the modem has entered configuration mode. The field tools and the service
    // side keep their own state (fieldtools.h, testboard.h).
    enum class Mode { Normal, Configuration };

    explicit RadioModem(QObject* parent = nullptr);

    void setImage(const ParamBlock& block, const RoutingTable& table);
    const ParamBlock& paramBlock() const { return block_; }
    const RoutingTable& routingTable() const { return table_; }

    void setMisbehaviour(const Misbehaviour& m) { misbehaviour_ = m; }
    const Misbehaviour& misbehaviour() const { return misbehaviour_; }
    // Every answer leaves this long after the bytes it answers (0: at once), as a unit
    // behind a slow adapter or radio path does.
    void setAnswerLateMs(int ms) { lateMs_ = ms; }
    // Gap between the bytes of a dribbled answer (0: one byte per event-loop turn).
    void setDribbleIntervalMs(int ms) { dribbleMs_ = ms; }

    Mode mode() const { return mode_; }
    int modeEntryAnswers() const { return modeEntryAnswers_; }
    int readsServed() const { return readsServed_; }
    // Read requests heard (a read served to its end or not).
    int readsStarted() const { return readsStarted_; }
    int writesStored() const { return writesStored_; }
    // The frames of the last write the modem received (checked or not).
    const QList<QByteArray>& receivedWriteFrames() const { return writeFrames_; }
    // The test board the unit sits on, with the unit's service side (exchange_service.cpp).
    TestBoard& testBoard() { return board_; }

    QString description() const override;
    void lineClosed() override;
    void receive(const QByteArray& bytes) override;

    // The field tools (exchange_linktest.cpp, exchange_counter.cpp): link-test behaviour,
    // what the unit saw of both exchanges, and the host's line speed it follows.
    void setLinkTestOptions(const LinkTestOptions& options) { fieldTools_.options = options; }
    const FieldToolsState& fieldTools() const { return fieldTools_; }
    void lineOpened(const LineSettings& settings) override;
    void lineSettingsChanged(const LineSettings& settings) override;

private:
    // The modem's methods are split by exchange: radiomodem.cpp holds the dispatch and the
    // line, exchange_<name>.cpp the device side of one exchange, each with its state below.
    enum class Exchange { Idle, ReadAwaitingAck, WriteAwaitingFrame };
    enum class CommandMatch { Whole, NeedMore, No };

    void dispatch();
    bool handleConfiguration();

    // exchange_modeentry.cpp
    bool handleNormal();
    CommandMatch matchModeCommand() const;
    bool takeModeCommand(bool& answered);
    // exchange_read.cpp
    void startRead();
    void serveNextReadFrame();
    // exchange_service.cpp
    void connectTestBoard();
    // exchange_linktest.cpp, exchange_counter.cpp: true when the field tools own the bytes
    // at the head of the inbox (`progressed` tells whether any were taken).
    bool takeFieldToolBytes(bool& progressed);
    void setUpFieldTools();
    void fieldToolsLineClosed();
    void testFrameEnded();
    bool takeCounterFrame(bool& progressed);
    // exchange_write.cpp
    bool takeWriteFrame();
    void answerWriteFrame(int number, bool lastFrame);
    void abortWrite(bool nak);

    static QByteArray twoBytes(quint8 a, quint8 b) {
        const char bytes[] = {char(a), char(b)};
        return QByteArray(bytes, 2);
    }
    void send(const QByteArray& bytes);
    void hangUpAfterOutput();
    void flushOutbox();
    bool misbehaves(Misbehaviour::Kind kind, int frame) const;

    ParamBlock block_{};
    RoutingTable table_;
    Misbehaviour misbehaviour_;
    int dribbleMs_ = 1;
    int lateMs_ = 0;

    Mode mode_ = Mode::Normal;
    Exchange exchange_ = Exchange::Idle;
    QByteArray inbox_;
    bool swallowCommandCopy_ = false;

    QList<QByteArray> readFrames_;
    int readNext_ = 0;

    QList<QByteArray> writeFrames_;
    int writeExpected_ = 1;
    int writeCount_ = 0;

    TestBoard board_;
    FieldToolsState fieldTools_;

    int modeEntryAnswers_ = 0;
    int readsServed_ = 0;
    int readsStarted_ = 0;
    int writesStored_ = 0;

    struct Out {
        QByteArray bytes;
        bool hangUp = false;
    };
    std::deque<Out> outbox_;
    std::deque<Out> late_;       // answers waiting for their time
    quint64 lineGeneration_ = 0; // a closed line forgets the answers still waiting
    void queueOutput(const Out& out);
    QTimer dribbleTimer_;
};

} // namespace knet7
