/*
 * Wires the way into the service panel. A Shift+Alt+J shortcut on the window opens Form4 against
 * accessCode() and shows or hides Lab Options from its result; Lab Options closes the main port
 * and runs Form6 through the dialogs seam. Both actions are ignored unless the read and write
 * buttons are both enabled.
 */
#include "serviceaccess.h"

#include "link/commport.h"
#include "service/accesscode.h"
#include "service/form4.h"
#include "service/form6.h"
#include "ui/dialogs.h"
#include "ui/errorline.h"

#include <QAbstractButton>
#include <QSettings>
#include <QShortcut>

namespace knet7 {

ServiceAccess::ServiceAccess(const Controls& controls, Dialogs& dialogs, const PortMap& map,
                             CommPort& mainPort, ErrorLine& errorLine,
                             std::function<int()> comPortNumber, QObject* parent)
    : QObject(parent), controls_(controls), dialogs_(dialogs), map_(map), mainPort_(mainPort),
      errorLine_(errorLine), comPortNumber_(std::move(comPortNumber)) {
    shortcut_ = new QShortcut(QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_J), controls_.window);
    // WindowShortcut fires only while the focus is inside that window.
    shortcut_->setContext(Qt::WindowShortcut);
    connect(shortcut_, &QShortcut::activated, this, &ServiceAccess::openAccessPrompt);
    connect(controls_.labOption, &QAbstractButton::clicked, this, &ServiceAccess::LabOption_Click);
}

QString ServiceAccess::accessCode() {
    // A fresh QSettings is read on each call, so an edited code takes effect at the next prompt.
    return ServiceAccessCode(QSettings(kSettingsOrganization, kSettingsApplication));
}

bool ServiceAccess::linkButtonsEnabled() const {
    return controls_.readData->isEnabled() && controls_.writeData->isEnabled();
}

void ServiceAccess::openAccessPrompt() {
    if (!linkButtonsEnabled())
        return;
    Form4 prompt(accessCode(), controls_.window);
    // A rejected prompt leaves the button as it was; an accepted wrong code hides it.
    if (dialogs_.exec(prompt) == QDialog::Accepted)
        controls_.labOption->setVisible(prompt.unlocked());
}

void ServiceAccess::LabOption_Click() {
    if (!linkButtonsEnabled())
        return;
    // This is emitted before the port is closed, so listeners can stop their exchanges first.
    Q_EMIT panelOpening();
    if (mainPort_.PortOpen())
        mainPort_.setPortOpen(false);
    {
        // The COM number is read at click time, so it follows the main window's current choice.
        Form6 panel(map_, comPortNumber_(), errorLine_, controls_.window);
        Q_EMIT panelCreated(panel);
        dialogs_.exec(panel);
    }
    // The block above ends the panel's lifetime before this signal is emitted.
    Q_EMIT panelClosed();
}

} // namespace knet7
