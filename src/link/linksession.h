#pragma once
// The serial link of the main window and of knet7ctl: the port map (COM n to a device,
// the built-in simulated radio modem among them), the one port object on it, the
// configuration-mode entry, the read and write transactions, and the link state:
// closed ("Turn ON"), entering configuration mode ("Wait"), open ("Turn OFF"), and what
// runs on the port. The link test and the counter write run on the same port and tell
// the session while they do.

#include "link/commport.h"
#include "link/linkresult.h"
#include "link/modeentry.h"
#include "link/portmap.h"
#include "link/readtransaction.h"
#include "link/writetransaction.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace knet7 {

class MappedCommPort;

class LinkSession : public QObject {
    Q_OBJECT
public:
    // What the window's Turn ON/OFF buttons show: "Turn ON", "Wait", "Turn OFF".
    enum class State { Closed, EnteringConfigMode, Open };
    // What runs on the port. LinkOperation (1 read, 0 write) names the owner of the
    // receive event the way the read and write buttons' focus rule needs it.
    enum class Activity { Idle, ModeEntry, Read, Write, LinkTest, CounterWrite };

    // For tests only: shorter waits (0 keeps the product's duration).
    struct Durations {
        int modeEntryFirstTickMs = 0;
        int modeEntryTickMs = 0;
        int readTimeoutMs = 0;
        int writeTimeoutMs = 0;
    };

    // The map over this computer's serial devices, `overrides` and `simulated` (may be
    // null); renewPortMap() builds it again.
    LinkSession(const QList<PortOverride>& overrides, SimulatedDevice* simulated,
                QObject* parent = nullptr);
    // The same over `devices` listed by the caller (SystemSerialDevices()), so that the
    // listing can run while the program starts; renewPortMap() lists them anew.
    LinkSession(const QList<SerialDeviceInfo>& devices, const QList<PortOverride>& overrides,
                SimulatedDevice* simulated, QObject* parent = nullptr);
    // A map given by the caller, kept as it is.
    explicit LinkSession(const PortMap& map, QObject* parent = nullptr);
    ~LinkSession() override;

    void setDurations(const Durations& durations);
    // As set (none: the product's).
    const Durations& durations() const { return durations_; }

    CommPort& port();
    const PortMap& portMap() const { return *map_; }
    // Builds the map of a session that owns it again, never under an open port (COM n
    // keeps its device while it is in use).
    void renewPortMap();

    State state() const { return state_; }
    Activity activity() const { return activity_; }
    bool busy() const { return activity_ != Activity::Idle; }
    // 1 entry requested (also after Turn OFF and a port change), 10 waiting for the
    // answer, 0 finished.
    quint8 ConfigModeState() const { return configModeState_; }
    int LinkOperation() const { return linkOperation_; }
    // The last configuration-mode entry ended with the modem's answer (not by running
    // out of ticks).
    bool modeEntryAnswered() const { return modeEntryAnswered_; }

    // Every request's end goes to whoever made it: `done` is called once, with the
    // result, while `context` lives (an opening error: before the request returns false).
    // A request returns false without a word when something else runs on the port.
    using EntryDone = std::function<void(const ModeEntryResult&)>;
    using ReadDone = std::function<void(const ReadResult&)>;
    using WriteDone = std::function<void(const LinkResult&)>;

    // Turn ON: opens the port when closed and starts the entry. On an opening error the
    // state stays Closed.
    bool turnOn(int comPortNumber, ModemModel model, QObject* context, EntryDone done);
    // Waits until no unit answers configuration-mode entry any more (the command goes
    // out on every tick until the line stays quiet; see ConfigModeEntry): the end with
    // `absent`; `answering` hears each tick a unit still answered.
    bool awaitAbsence(int comPortNumber, ModemModel model, QObject* context, EntryDone done,
                      std::function<void(int ticks)> answering = {});
    // Turn OFF, a port change, leaving: stops every exchange, lets what was written reach
    // the line and closes the port. ConfigModeState becomes 1.
    void turnOff();

    // A read or write; see above for `done`.
    bool read(int comPortNumber, const ParamBlock& block, const RoutingTable& table,
              QObject* context, ReadDone done);
    bool write(int comPortNumber, const ParamBlock& block, const RoutingTable& table,
               QObject* context, WriteDone done);

    // The link test and the counter write run on port() and say so here, so nothing
    // else starts meanwhile. A port the tool has closed (the link test always does) or
    // lost leaves the link closed at its end.
    bool beginTool(Activity tool);
    void endTool();

Q_SIGNALS:
    // Turn OFF, a port change or leaving is about to close the port: a tool running on
    // it ends now.
    void closing();
    void stateChanged(State state);
    // What runs on the port changed (a read, a write, a field tool began or ended).
    void activityChanged(Activity activity);
    // The Turn ON/OFF buttons' back colour while waiting: green or the button face.
    void blinkChanged(bool green);
    // The progress of the read or write that runs (for whoever shows the link).
    void progress(const LinkProgress& progress);
    // A line event or line error (CTS, CD, break, framing, ...) while nothing runs.
    void lineEvent(int code);
    // The device went away while nothing ran on the port; the port is closed, the
    // state Closed.
    void portLost(const LinkResult& result);

private:
    // The port closed, the state back where Turn ON starts.
    void markClosed();
    void build();
    bool startEntry(int comPortNumber, ModemModel model, bool absence);
    // Who asked for the request that runs, and what to tell them.
    struct Asker {
        QPointer<QObject> context;
        EntryDone entry;
        std::function<void(int)> answering;
        ReadDone read;
        WriteDone write;
    };
    Asker asker_;
    void setState(State state);
    void setActivity(Activity activity);
    void onPortEvent();

    std::unique_ptr<PortMap> ownMap_;
    const PortMap* map_ = nullptr;
    QList<PortOverride> overrides_;
    SimulatedDevice* simulated_ = nullptr;

    MappedCommPort* port_ = nullptr;
    ConfigModeEntry* modeEntry_ = nullptr;
    ReadTransaction* read_ = nullptr;
    WriteTransaction* write_ = nullptr;

    Durations durations_;
    State state_ = State::Closed;
    Activity activity_ = Activity::Idle;
    quint8 configModeState_ = ConfigModeEntry::Finished;
    int linkOperation_ = 0;
    bool modeEntryAnswered_ = false;
};

// The link as the window's status area names it: "Link closed", "Entering configuration
// mode", "Configuration mode", "Configuration mode not confirmed" (the entry ended
// without the modem's answer), "Reading the configuration", "Writing the
// configuration", "Link test at 9600 baud", "Writing the counter".
QString LinkStateText(LinkSession::State state, LinkSession::Activity activity,
                      bool modeEntryAnswered);

} // namespace knet7
