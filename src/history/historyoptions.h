#pragma once
// Options > "History...": where the window records every operation on a unit (the file
// on this PC, a shared PostgreSQL store, or nothing) and whether the stored
// configurations keep their AES keys. A store the environment names (KNET7_HISTORY)
// rules and is only shown; a URL with a password is refused with the reason.

#include <QDialog>

#include <memory>

namespace Ui {
class HistoryOptions;
}

class HistoryOptions : public QDialog {
    Q_OBJECT
public:
    struct Values {
        QString store; // "" the file on this PC, a URL, a file, or "off"
        bool keepKeys = false;
        bool operator==(const Values&) const = default;
    };

    explicit HistoryOptions(const Values& values, QWidget* parent = nullptr);
    ~HistoryOptions() override;

    Values values() const;

    // OK: the store is checked first; one that is refused keeps the window open.
    void accept() override;

private:
    std::unique_ptr<Ui::HistoryOptions> ui;
};
