#pragma once
// The way into the factory service panel from the main window: Shift+Alt+J (only while
// the read and write buttons are both enabled) opens the access prompt Form4; the code in
// force shows the "Lab Options" button, any other text hides it. The button opens the
// panel Form6 on the main window's COM number, after the main window's port is closed;
// when the panel closes, its own port is closed and the main window's link can be used
// again.
//
// The main window only constructs it and closes its link when the panel takes the line
// (panelOpening()).

#include <QObject>
#include <QString>

#include <functional>

class QAbstractButton;
class QSettings;
class QShortcut;
class QWidget;
class Form6;

namespace knet7 {

class CommPort;
class Dialogs;
class ErrorLine;
class PortMap;

class ServiceAccess : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QWidget* window = nullptr; // where Shift+Alt+J is heard
        QAbstractButton* readData = nullptr;
        QAbstractButton* writeData = nullptr;
        QAbstractButton* labOption = nullptr; // "Lab Options"
    };

    ServiceAccess(const Controls& controls, Dialogs& dialogs, const PortMap& map,
                  CommPort& mainPort, ErrorLine& errorLine, std::function<int()> comPortNumber,
                  QObject* parent = nullptr);

    // Shift+Alt+J: the access prompt, when reading and writing are both possible.
    void openAccessPrompt();
    // "Lab Options": the service panel, when reading and writing are both possible.
    void LabOption_Click();

    // The code the prompt compares with: the setting "service/accessCode" of the
    // configurator's settings (~/.config/knet7/knet7-configurator.conf), or the factory
    // code.
    static QString accessCode();

Q_SIGNALS:
    // The panel is about to open: the main window stops its own exchanges now. Its port
    // is closed right after this signal.
    void panelOpening();
    // The panel was created and is about to be shown (tests shorten its waits here).
    void panelCreated(Form6& panel);
    // The panel is closed, and its port with it.
    void panelClosed();

private:
    bool linkButtonsEnabled() const;

    Controls controls_;
    Dialogs& dialogs_;
    const PortMap& map_;
    CommPort& mainPort_;
    ErrorLine& errorLine_;
    std::function<int()> comPortNumber_;
    QShortcut* shortcut_ = nullptr;
};

} // namespace knet7
