/*
 * Builds labels on the main window's status bar and keeps the link-state label in step with the
 * LinkSession's state and activity signals. The port, device, band, source and note labels change
 * only when the window calls the public methods. The note is cleared whenever the link leaves the
 * closed state.
 */
#include "linkstatusarea.h"

#include "link/linksession.h"
#include "model/configuration.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

using namespace knet7;

namespace {

// Permanent widgets sit at the right end of the bar and stay visible under temporary messages; the
// others fill from the left, and a stretch of 1 lets the note take the spare width.
QLabel* addLabel(QStatusBar* bar, const char* name, bool permanent, int stretch = 0) {
    auto* label = new QLabel(bar);
    label->setObjectName(QLatin1String(name));
    label->setContentsMargins(6, 0, 6, 0);
    if (permanent)
        bar->addPermanentWidget(label, stretch);
    else
        bar->addWidget(label, stretch);
    return label;
}

} // namespace

LinkStatusArea::LinkStatusArea(QMainWindow& window, LinkSession& link, const Configuration& config,
                               QObject* parent)
    : QObject(parent), link_(link), config_(config) {
    QStatusBar* bar = window.statusBar();
    bar->setObjectName(QStringLiteral("LinkStatusBar"));
    bar->setSizeGripEnabled(true);
    note_ = addLabel(bar, "StatusNote", false, 1);
    source_ = addLabel(bar, "StatusSource", false);
    band_ = addLabel(bar, "StatusBand", true);
    band_->setFrameShape(QFrame::StyledPanel);
    port_ = addLabel(bar, "StatusPort", true);
    device_ = addLabel(bar, "StatusDevice", true);
    state_ = addLabel(bar, "StatusLink", true);
    // Sized to the open, idle text plus 12 pixels for the 6-pixel margins on each side, so the
    // label does not shrink when the state text changes.
    state_->setMinimumWidth(state_->fontMetrics().horizontalAdvance(LinkStateText(
                                LinkSession::State::Open, LinkSession::Activity::Idle, false)) +
                            12);
    state_->setFrameShape(QFrame::StyledPanel);
    // Entering configuration mode or opening clears a pending note, which is what ends a file's
    // port notice when the link is turned on.
    connect(&link_, &LinkSession::stateChanged, this, [this] {
        showLink();
        if (link_.state() != LinkSession::State::Closed)
            clearNote();
    });
    connect(&link_, &LinkSession::activityChanged, this, &LinkStatusArea::showLink);
    showPort();
    showLink();
}

void LinkStatusArea::showPort() {
    const int n = config_.comPortNumber;
    port_->setText(PortMap::ComLabel(n));
    // The device comes from the session's port map, so a stale map shows a stale device until the
    // map is renewed and this runs again.
    const QString device = link_.portMap().deviceLabel(n);
    device_->setText(device.isEmpty() ? tr("no device") : device);
}

void LinkStatusArea::showLink() {
    state_->setText(LinkStateText(link_.state(), link_.activity(), link_.modeEntryAnswered()));
}

void LinkStatusArea::showBand(const QString& text) {
    band_->setText(text);
}

void LinkStatusArea::notePortFromFile(int previousPort, int filePort, const QString& fileName) {
    // Refreshes the port labels first, so they already show `filePort` next to the note.
    showPort();
    note_->setText(
        tr("%1 sets the serial port: %2 (was %3)")
            .arg(fileName, PortMap::ComLabel(filePort), PortMap::ComLabel(previousPort)));
}

void LinkStatusArea::note(const QString& text) {
    note_->setText(text);
}

void LinkStatusArea::clearNote() {
    note_->clear();
}

void LinkStatusArea::showSource(const QString& unsavedSource) {
    // An empty source clears the label instead of showing "Configuration" alone.
    source_->setText(unsavedSource.isEmpty() ? QString()
                                             : tr("Configuration %1").arg(unsavedSource));
}
