#pragma once
// The node entry editor "Routing Table": the route of one node of the routing table
// (Modbus standard Master), the unit's own route (Master in another mode) or only the
// system code (Slave), in ten boxes RT_Text_0 (system code), RT_Text_1..8 (digipeaters)
// and RT_Text_9 (target). OK or Enter stores in memory; Esc or Cancel leaves without
// storing; RT_Erase1 erases the node's entry and RT_EraseMany opens Mult_Erase.
// Messages go to the main window's error line (ErrMsg2), hints to its Info2 line.

#include "model/configuration.h"
#include "routing/routeeditor.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class RT_Form;
}

namespace knet7 {
class Dialogs;
class ErrorLine;
} // namespace knet7

class QLineEdit;

class RT_Form : public QDialog {
    Q_OBJECT

public:
    // What the editor asks of the main window.
    struct Hooks {
        // Shows a hint on Info2 ("" clears it).
        std::function<void(const QString&)> showHint;
        // Gathers the main window's fields into the configuration (GatherFields); run
        // when the editor opens on the own route or the system code.
        std::function<void()> gatherFields;
        // A route was stored or erased: the name of what was done ("Store Route",
        // "Erase Node", "Multiple Erase").
        std::function<void(const QString&)> changed;
    };

    RT_Form(knet7::Configuration& config, knet7::ErrorLine& errorLine, knet7::Dialogs& dialogs,
            const knet7::RouteEditorContext& context, Hooks hooks, QWidget* parent = nullptr);
    ~RT_Form() override;

    // Opens the editor modally through `dialogs`; true when a route was stored or erased.
    static bool Open(knet7::Configuration& config, knet7::ErrorLine& errorLine,
                     knet7::Dialogs& dialogs, const knet7::RouteEditorContext& context, Hooks hooks,
                     QWidget* parent);

    knet7::RouteLayout layout() const { return view_.layout; }
    // A route was stored or erased: the routing table or the own route changed. The
    // window's result is then Accepted.
    bool hasChanged() const { return changed_; }

    QLineEdit* RT_Text(int box) const;

    void RT_OK_Click();
    void RT_Cancel_Click();
    void RT_Erase1_Click();
    void RT_EraseMany_Click();

    void done(int result) override;

Q_SIGNALS:
    // A route was stored or erased (the caller: the configuration changed).
    void routeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void RT_Text_Change(int box);
    void RT_Text_GotFocus(int box);
    void RT_Text_LostFocus(int box);
    void RT_Text_Enter(int box);
    // The follow-up of a value above 255 (a box or RT_OK receives the focus).
    void FollowUpMaximum();
    // Runs the checks of `box`; false when the box was refused (the correction and its
    // message are shown).
    bool CheckBox(int box, bool enter);
    static void CheckForMouse(QLineEdit* box);
    void refocus(int box);
    void showHint(const QString& text);
    void finishChanged(const QString& action);
    knet7::RouteBoxTexts texts() const;

    std::unique_ptr<Ui::RT_Form> ui;
    knet7::Configuration& config_;
    knet7::ErrorLine& errorLine_;
    knet7::Dialogs& dialogs_;
    knet7::RouteEditorContext context_;
    Hooks hooks_;
    knet7::RouteEditorView view_;
    int tooLargeBox_ = 0;          // the box that last held a value above 255
    bool tooLargePending_ = false; // its follow-up has not run yet
    int refocusPending_ = -1;
    bool closing_ = false; // store, erase or cancel: no more checks
    bool changed_ = false;
};
