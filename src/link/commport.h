#pragma once
// The serial port component: the operations the link transactions rely on, in the shape
// of the communications control the configurator was designed around (port number,
// settings string, open/close with numeric error codes, receive threshold, output,
// input-and-empty, DTR/RTS, event code and one event signal).

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

namespace knet7 {

// Codes reported by CommEvent().
enum CommEventCode : int {
    comEvSend = 1,
    comEvReceive = 2,
    comEvCTS = 3,
    comEvDSR = 4,
    comEvCD = 5,
    comEvRing = 6,
    comEvEOF = 7,
    comEventBreak = 1001,
    comEventFrame = 1004,
    comEventOverrun = 1006,
    comEventRxOver = 1008,
    comEventRxParity = 1009,
    comEventTxFull = 1010,
    comEventDCB = 1011,
    // Not a line event of the classic control: the device went away while the port was
    // open (USB adapter pulled, pseudo-terminal closed). The port is closed already and
    // LastError() tells why.
    comEventPortLost = 1100,
};

// Error codes of opening and of a lost port.
enum CommErrorCode : int {
    comIOError = 57,
    comPortNotAvailable = 8002,
    comPortAlreadyOpen = 8005,
};

// An error of the port layer: the numeric code the callers map to their texts, and a
// plain explanation for the user of this machine (may be empty).
struct PortError {
    int code = 0;
    QString cause;

    bool ok() const { return code == 0; }
    bool operator==(const PortError&) const = default;
};

// "19200,n,8,1": baud, parity (n, e, o, m, s), data bits (5..8), stop bits (1, 1.5, 2).
struct LineSettings {
    int baud = 19200;
    char parity = 'n';
    int dataBits = 8;
    double stopBits = 1;

    static std::optional<LineSettings> parse(const QString& text);
    QString toString() const;
    // Bits on the line per byte, start bit included.
    double bitsPerByte() const;
    // Time the line needs for one byte, in nanoseconds.
    qint64 byteTimeNs() const;
    bool operator==(const LineSettings&) const = default;
};

// Which way bytes crossed the line.
enum class LineDirection { Sent, Received };

// What listens to the bytes on a port (the line monitor): every byte sent, as each
// Output() gives it, and every byte received, as the device delivers it.
class LineTap {
public:
    virtual ~LineTap() = default;
    virtual void onLine(LineDirection direction, const QByteArray& bytes) = 0;
};

// The port object. Bytes travel as QByteArray; every value 0..255 passes unchanged.
//
// The receive event (CommEvent() == comEvReceive) is raised once when the receive
// buffer holds at least RThreshold() bytes. It is then disarmed until Input() is called
// or RThreshold is assigned; each of these re-arms it, and an assignment raises it again
// at once when the buffer already holds enough bytes. RThreshold 0 raises no receive
// events. Events are delivered through OnComm() from the event loop, never from inside
// a call to Output(), Input() or setRThreshold().
class CommPort : public QObject {
    Q_OBJECT
public:
    explicit CommPort(QObject* parent = nullptr);
    ~CommPort() override;

    // n of COMn; taken into account at the next opening.
    void setCommPort(int number) { commPort_ = number; }
    int commPortNumber() const { return commPort_; }

    // Rejects a text that is not a valid settings string. Applied at once when open.
    bool setSettings(const QString& settings);
    QString Settings() const { return settings_.toString(); }
    const LineSettings& lineSettings() const { return settings_; }

    // Largest number of bytes one Input() returns; 0 = the whole buffer.
    void setInputLen(int length) { inputLen_ = qMax(0, length); }
    int InputLen() const { return inputLen_; }

    bool PortOpen() const { return open_; }
    // Opening an open port fails with 8005; closing a closed port does nothing. Opening
    // empties the receive buffer.
    PortError setPortOpen(bool open);

    void setRThreshold(int threshold);
    int RThreshold() const { return rThreshold_; }

    // Sends every byte in order; ignored while the port is closed.
    void Output(const QByteArray& bytes);
    // Everything received so far (at most InputLen() bytes), removed from the buffer.
    QByteArray Input();
    int InBufferCount() const { return int(inBuffer_.size()); }
    virtual int OutBufferCount() const { return 0; }

    void setDTREnable(bool on);
    void setRTSEnable(bool on);
    bool DTREnable() const { return dtr_; }
    bool RTSEnable() const { return rts_; }

    // Code of the event being reported by OnComm().
    int CommEvent() const { return commEvent_; }
    // The error that ended the last opening or closed the port while open.
    PortError LastError() const { return lastError_; }

    // The system's name of the device behind the port ("/dev/ttyUSB0"), when known.
    virtual QString deviceName() const = 0;

    // The one listener to the bytes on the line (nullptr: none, and the bytes cost
    // nothing more). The caller keeps it alive while it is set.
    void setLineTap(LineTap* tap) { tap_ = tap; }
    LineTap* lineTap() const { return tap_; }

Q_SIGNALS:
    // Every event of the port; read CommEvent() in the handler.
    void OnComm();

protected:
    virtual PortError openDevice() = 0;
    virtual void closeDevice() = 0;
    virtual void writeDevice(const QByteArray& bytes) = 0;
    virtual void applySettings() {}
    virtual void applyLines() {}
    // Called before an orderly close: lets the bytes already written leave the
    // computer, within a bounded time.
    virtual void drainOutput() {}

    // For implementations: bytes that arrived from the device.
    void deliverReceived(const QByteArray& bytes);
    // For implementations: a line event or line error (not receive).
    void raiseEvent(int code);
    // For implementations: the device went away; closes the port and raises
    // comEventPortLost with `error` in LastError().
    void reportPortLost(const PortError& error);

private:
    void checkReceive();
    void emitReceive();

    int commPort_ = 1;
    LineSettings settings_;
    int inputLen_ = 0;
    bool open_ = false;
    int rThreshold_ = 0;
    bool receiveArmed_ = true;
    bool receivePosted_ = false;
    bool dtr_ = false;
    bool rts_ = false;
    bool linesChosen_ = false;
    int commEvent_ = 0;
    PortError lastError_;
    QByteArray inBuffer_;
    LineTap* tap_ = nullptr;
};

// Opens the port the way every transaction does when it is closed: port number, 19200
// baud settings, InputLen 0, then open. An open port is used without change.
PortError OpenLinkPort(CommPort& port, int comPortNumber);

constexpr const char* kLinkSettings = "19200,n,8,1";

} // namespace knet7
