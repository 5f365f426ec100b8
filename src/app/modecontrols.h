#pragma once
// The operating modes on the first page: the four mode frames with their groups, the
// mode button that shows the current mode, the emptied page, the addressing options a
// mode choice resets, and the help buttons.

#include <QObject>

namespace Ui {
class Form1;
}
namespace knet7 {
struct ConfigModel;
}
class QPushButton;

class ModeControls : public QObject {
    Q_OBJECT
public:
    explicit ModeControls(Ui::Form1& ui, QObject* parent = nullptr);

    QPushButton* modeButton(int mode) const;
    // The mode whose button shows the current mode, or -1 before any.
    int highlightedMode() const { return highlighted_; }
    quint8 helpTopic() const { return HelpTopic; }

    void SetModeFrameEnabled(int mode, bool groupA, bool groupB);
    void ActivateModeFrame(int mode, bool isMaster);
    void HighlightModeButton(int mode);
    void ClearModePage();
    // Unticks the addressing options (each runs its own rule) and makes the role Master.
    void ResetAddressingOptions(knet7::ConfigModel& model);
    void Help_Click(int mode);

Q_SIGNALS:
    // A help button asks for the window P1_Help on HelpTopic.
    void helpRequested(int topic);

private:
    QWidget* window() const;

    Ui::Form1& ui;
    int highlighted_ = -1;
    quint8 HelpTopic = 0; // 1..4, the mode the help window explains
};
