#pragma once
// The link in view: a permanent area at the foot of the main window naming the COM
// number in use, the device behind it and the state of the link (closed, entering
// configuration mode, configuration mode, configuration mode not confirmed, reading,
// writing, link test at 9600 baud), and the band and spacing of the configuration.
// Everything comes from the configuration and the link session, never from captions or
// enabled flags. A file that sets another COM number says so here until the port is
// chosen again or the link is turned on.

#include <QObject>

class QLabel;
class QMainWindow;
namespace knet7 {
class LinkSession;
struct Configuration;
} // namespace knet7

class LinkStatusArea : public QObject {
    Q_OBJECT
public:
    LinkStatusArea(QMainWindow& window, knet7::LinkSession& link,
                   const knet7::Configuration& config, QObject* parent = nullptr);

    // The COM number or the map may have changed: the port and device are shown anew.
    void showPort();
    // An opened file set the COM number `filePort` in place of `previousPort`.
    void notePortFromFile(int previousPort, int filePort, const QString& fileName);
    // Something to know about the port, until the port is chosen or the link turned on.
    void note(const QString& text);
    void clearNote();
    // Where the configuration comes from when it is no file's ("read from the unit on
    // COM 2, not saved"); empty once it is a file's again.
    void showSource(const QString& unsavedSource);
    // The band and spacing of the configuration ("Band 4 · 869.400–869.650 MHz · 25 kHz").
    void showBand(const QString& text);

private:
    void showLink();

    knet7::LinkSession& link_;
    const knet7::Configuration& config_;
    QLabel* note_;
    QLabel* source_;
    QLabel* band_;
    QLabel* port_;
    QLabel* device_;
    QLabel* state_;
};
