#pragma once
// View > "Compare with...": the configuration on the form against a .rmn file or against
// what the unit holds, each difference under the form's caption and in its unit, grouped
// by page (the core's CompareConfigurations). The unit is read through the link's own
// read into a configuration of the window's own: the form is never touched.

#include "files/rmnfile.h"
#include "link/readtransaction.h"
#include "profile/configdiff.h"

#include <QDialog>

#include <memory>

namespace Ui {
class CompareWindow;
}

namespace knet7 {
class Dialogs;
class LinkSession;
struct LinkProgress;
} // namespace knet7

class CompareWindow : public QDialog {
    Q_OBJECT
public:
    // `form`: the configuration as the form holds it, gathered and packed.
    CompareWindow(const knet7::RmnRecord& form, knet7::LinkSession& link, knet7::Dialogs& dialogs,
                  QWidget* parent = nullptr);
    ~CompareWindow() override;

    void CompareFile_Click();
    void CompareUnit_Click();
    // Shows the differences from the form to `other`.
    void showComparison(knet7::CompareSource source, const QString& name,
                        const knet7::RmnRecord& other);

Q_SIGNALS:
    // The unit was read for a comparison and compared with the form (`differences`, the
    // verdict's text), or its read failed (the history records it as a verification).
    void unitCompared(const knet7::ReadResult& read, qsizetype differences,
                      const QString& verdict);

protected:
    void reject() override;

private:
    void readFinished(const knet7::ReadResult& result);
    void showProgress(const knet7::LinkProgress& progress);
    void offerButtons();

    std::unique_ptr<Ui::CompareWindow> ui;
    knet7::RmnRecord form_;
    knet7::LinkSession& link_;
    knet7::Dialogs& dialogs_;
    bool reading_ = false; // this window's read of the unit runs
};
