/*
 * Owns the one MappedCommPort built over the port map and the three exchanges run on it
 * (configuration-mode entry, read, write), and turns their signals into the link's State and
 * Activity. A request checks busy(), stores its caller in asker_, sets the activity and starts the
 * exchange. The exchange's finished signal takes the asker, puts the activity back to Idle, closes
 * the link on a lost port and only then calls the caller back. turnOff() and markClosed() return
 * the link to Closed with ConfigModeState 1, and port events reach the window only while nothing
 * runs.
 */
#include "link/linksession.h"

#include "link/linktexts.h"
#include "link/mappedcommport.h"

#include <QCoreApplication>

namespace knet7 {

// Owns a map built from the system's serial devices and keeps `overrides` and `simulated`, so
// renewPortMap() can build it again.
LinkSession::LinkSession(const QList<PortOverride>& overrides, SimulatedDevice* simulated,
                         QObject* parent)
    : QObject(parent),
      ownMap_(std::make_unique<PortMap>(PortMap::FromSystem(overrides, simulated))),
      map_(ownMap_.get()), overrides_(overrides), simulated_(simulated) {
    build();
}

LinkSession::LinkSession(const QList<SerialDeviceInfo>& devices,
                         const QList<PortOverride>& overrides, SimulatedDevice* simulated,
                         QObject* parent)
    : QObject(parent),
      ownMap_(std::make_unique<PortMap>(PortMap::Build(devices, overrides, simulated))),
      map_(ownMap_.get()), overrides_(overrides), simulated_(simulated) {
    build();
}

// Borrows the caller's map: ownMap_ stays null, renewPortMap() leaves it alone, and the map must
// outlive the session.
LinkSession::LinkSession(const PortMap& map, QObject* parent) : QObject(parent), map_(&map) {
    build();
}

LinkSession::~LinkSession() {
    // Stops any running exchange and closes the port before the child objects are destroyed.
    turnOff();
}

void LinkSession::build() {
    // The port comes first because the entry and both transactions keep it by reference; all four
    // are children of the session.
    port_ = new MappedCommPort(*map_, this);
    modeEntry_ = new ConfigModeEntry(*port_, this);
    read_ = new ReadTransaction(*port_, this);
    write_ = new WriteTransaction(*port_, this);

    // Connected before any exchange listens: line events and a loss while idle.
    connect(port_, &CommPort::OnComm, this, &LinkSession::onPortEvent);

    // Every state is recorded for ConfigModeState(), but only Waiting moves the link to
    // EnteringConfigMode.
    connect(modeEntry_, &ConfigModeEntry::stateChanged, this, [this](quint8 state) {
        configModeState_ = state;
        if (state == ConfigModeEntry::Waiting)
            setState(State::EnteringConfigMode);
    });
    connect(modeEntry_, &ConfigModeEntry::blinkChanged, this, &LinkSession::blinkChanged);
    // The context is a QPointer, so ticks are not forwarded once the asker's object is gone.
    connect(modeEntry_, &ConfigModeEntry::answering, this, [this](int ticks) {
        if (asker_.answering && asker_.context)
            asker_.answering(ticks);
    });
    // The asker is taken first: a lost port's turnOff() forgets whoever asked, and the
    // asker may make its next request when it hears the end.
    connect(modeEntry_, &ConfigModeEntry::finished, this, [this](const ModeEntryResult& result) {
        Asker asker = std::exchange(asker_, {});
        setActivity(Activity::Idle);
        if (result.portLost) {
            turnOff(); // the port is gone: the link is back where Turn ON starts
        } else if (result.ok()) {
            // Answered or not: after the last tick the link behaves as if the answer had
            // come.
            modeEntryAnswered_ = result.accepted;
            configModeState_ = ConfigModeEntry::Finished;
            // Only a successful entry opens the link; a failure that is not a lost port leaves the
            // state as it was, e.g. Closed after an opening error.
            setState(State::Open);
        }
        // The caller hears the end last, after activity and state have settled, so a request made
        // from the callback finds the session idle.
        if (asker.entry && asker.context)
            asker.entry(result);
    });
    connect(read_, &ReadTransaction::progress, this, &LinkSession::progress);
    connect(write_, &WriteTransaction::progress, this, &LinkSession::progress);
    // Same pattern as the entry: the asker is taken, the activity cleared, a lost port closes the
    // link, then the caller is told.
    connect(read_, &ReadTransaction::finished, this, [this](const ReadResult& result) {
        Asker asker = std::exchange(asker_, {});
        setActivity(Activity::Idle);
        if (result.portLost)
            turnOff(); // the port is gone: the link is back where Turn ON starts
        if (asker.read && asker.context)
            asker.read(result);
    });
    connect(write_, &WriteTransaction::finished, this, [this](const LinkResult& result) {
        Asker asker = std::exchange(asker_, {});
        setActivity(Activity::Idle);
        if (result.portLost)
            turnOff(); // the port is gone: the link is back where Turn ON starts
        if (asker.write && asker.context)
            asker.write(result);
    });
}

void LinkSession::setDurations(const Durations& d) {
    durations_ = d;
    // A duration of 0 or less falls back to the exchange's own constant; e.g. readTimeoutMs 0
    // gives ReadTransaction::kNoAnswerTimeoutMs, 500 gives 500.
    modeEntry_->setTickDurations(
        d.modeEntryFirstTickMs > 0 ? d.modeEntryFirstTickMs : ConfigModeEntry::kFirstTickMs,
        d.modeEntryTickMs > 0 ? d.modeEntryTickMs : ConfigModeEntry::kTickMs);
    read_->setNoAnswerTimeoutMs(d.readTimeoutMs > 0 ? d.readTimeoutMs
                                                    : ReadTransaction::kNoAnswerTimeoutMs);
    write_->setNoAnswerTimeoutMs(d.writeTimeoutMs > 0 ? d.writeTimeoutMs
                                                      : WriteTransaction::kNoAnswerTimeoutMs);
}

CommPort& LinkSession::port() {
    return *port_;
}

void LinkSession::renewPortMap() {
    // A borrowed map (ownMap_ null) is never rebuilt.
    if (ownMap_ && !port_->PortOpen())
        *ownMap_ = PortMap::FromSystem(overrides_, simulated_);
}

void LinkSession::setState(State state) {
    // Unchanged states emit nothing, so listeners hear only transitions.
    if (state_ == state)
        return;
    state_ = state;
    Q_EMIT stateChanged(state);
}

void LinkSession::setActivity(Activity activity) {
    // LinkOperation is set even when the activity repeats, and keeps its value through Idle and
    // the tools: after a read it stays 1 until a write starts.
    const bool changed = activity_ != activity;
    activity_ = activity;
    if (activity == Activity::Read)
        linkOperation_ = 1;
    else if (activity == Activity::Write)
        linkOperation_ = 0;
    if (changed)
        Q_EMIT activityChanged(activity);
}

bool LinkSession::turnOn(int comPortNumber, ModemModel model, QObject* context, EntryDone done) {
    if (busy())
        return false;
    // Only the entry callback is kept; the answering, read and write slots are emptied.
    asker_ = {context, std::move(done), {}, {}, {}};
    return startEntry(comPortNumber, model, false);
}

bool LinkSession::awaitAbsence(int comPortNumber, ModemModel model, QObject* context,
                               EntryDone done, std::function<void(int)> answering) {
    if (busy())
        return false;
    asker_ = {context, std::move(done), std::move(answering), {}, {}};
    return startEntry(comPortNumber, model, true);
}

bool LinkSession::startEntry(int comPortNumber, ModemModel model, bool absence) {
    setActivity(Activity::ModeEntry);
    modeEntryAnswered_ = false;
    if (!(absence ? modeEntry_->startAbsenceWatch(comPortNumber, model)
                  : modeEntry_->start(comPortNumber, model))) {
        // The opening error has been reported; everything else stays as it was.
        setActivity(Activity::Idle);
        return false;
    }
    // Set only after the entry started; an opening error leaves ConfigModeState unchanged.
    configModeState_ = ConfigModeEntry::Requested;
    return true;
}

void LinkSession::turnOff() {
    // Whatever ran is over; its asker hears nothing more.
    asker_ = {};
    // Emitted before anything is cancelled, so a tool running on the port ends while the port is
    // still open.
    Q_EMIT closing();
    // asker_ is already empty, so any end reported while cancelling reaches no caller.
    modeEntry_->cancel();
    read_->cancel();
    write_->cancel();
    setActivity(Activity::Idle);
    // The buttons go back to the button face.
    Q_EMIT blinkChanged(false);
    markClosed();
}

bool LinkSession::read(int comPortNumber, const ParamBlock& block, const RoutingTable& table,
                       QObject* context, ReadDone done) {
    if (busy())
        return false;
    asker_ = {context, {}, {}, std::move(done), {}};
    setActivity(Activity::Read);
    // The activity is set before start, so a request made while start runs is refused by busy().
    return read_->start(comPortNumber, block, table);
}

bool LinkSession::write(int comPortNumber, const ParamBlock& block, const RoutingTable& table,
                        QObject* context, WriteDone done) {
    if (busy())
        return false;
    asker_ = {context, {}, {}, {}, std::move(done)};
    setActivity(Activity::Write);
    return write_->start(comPortNumber, block, table);
}

// A tool has no asker; it must call endTool() to free the port.
bool LinkSession::beginTool(Activity tool) {
    if (busy())
        return false;
    setActivity(tool);
    return true;
}

void LinkSession::endTool() {
    setActivity(Activity::Idle);
    // A tool that closed or lost the port would otherwise leave the link showing Open.
    if (!port_->PortOpen() && state_ != State::Closed)
        markClosed();
}

void LinkSession::markClosed() {
    // Closing lets the bytes already written (the last acknowledge) reach the line.
    if (port_->PortOpen())
        port_->setPortOpen(false);
    configModeState_ = ConfigModeEntry::Requested;
    modeEntryAnswered_ = false;
    setState(State::Closed);
}

void LinkSession::onPortEvent() {
    // Receive events are left to the exchange's own listener.
    const int code = port_->CommEvent();
    if (code == comEvReceive)
        return; // the running exchange takes its bytes itself
    if (code == comEventPortLost) {
        // A running exchange reports the loss itself when it ends.
        if (busy())
            return;
        LinkResult lost;
        lost.portError = port_->LastError();
        lost.portLost = true;
        // The text already holds the cause, so LinkEndText does not repeat the detail.
        lost.text = PortLostText(lost.portError);
        lost.detail = lost.portError.cause;
        turnOff(); // the port is gone: the link is back where Turn ON starts
        Q_EMIT portLost(lost);
        return;
    }
    // Line events and errors are the window's to show, and only while nothing runs.
    if (!busy())
        Q_EMIT lineEvent(code);
}

// Activity wins over state: Read, Write and the tools name themselves whatever the state.
// ModeEntry and Idle fall through to the state, and a Closed link during ModeEntry, before Waiting
// arrives, still reads "Entering configuration mode".
QString LinkStateText(LinkSession::State state, LinkSession::Activity activity,
                      bool modeEntryAnswered) {
    switch (activity) {
    case LinkSession::Activity::Read:
        return QCoreApplication::translate("LinkTexts", "Reading the configuration");
    case LinkSession::Activity::Write:
        return QCoreApplication::translate("LinkTexts", "Writing the configuration");
    case LinkSession::Activity::LinkTest:
        return QCoreApplication::translate("LinkTexts", "Link test at 9600 baud");
    case LinkSession::Activity::CounterWrite:
        return QCoreApplication::translate("LinkTexts", "Writing the counter");
    case LinkSession::Activity::ModeEntry:
    case LinkSession::Activity::Idle:
        break;
    }
    switch (state) {
    case LinkSession::State::Closed:
        break;
    case LinkSession::State::EnteringConfigMode:
        return QCoreApplication::translate("LinkTexts", "Entering configuration mode");
    case LinkSession::State::Open:
        return modeEntryAnswered
                   ? QCoreApplication::translate("LinkTexts", "Configuration mode")
                   : QCoreApplication::translate("LinkTexts", "Configuration mode not confirmed");
    }
    return activity == LinkSession::Activity::ModeEntry
               ? QCoreApplication::translate("LinkTexts", "Entering configuration mode")
               : QCoreApplication::translate("LinkTexts", "Link closed");
}

} // namespace knet7
