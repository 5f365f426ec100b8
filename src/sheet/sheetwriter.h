#pragma once
// Sheets drawn and saved away from the thread that drives the line: a batch run makes a
// unit's sheet while the next unit is already on its way. The end of each save comes back
// on the thread of the writer.

#include "files/safefile.h"
#include "sheet/commissioningsheet.h"

#include <QObject>
#include <QThreadPool>

namespace knet7 {

class SheetWriter : public QObject {
    Q_OBJECT
public:
    explicit SheetWriter(QObject* parent = nullptr);
    // Waits for the sheets under way.
    ~SheetWriter() override;

    // Draws `sheet` and saves it as a PDF at `path` (readable by its owner only when
    // `ownerOnly`) on a thread of its own.
    void write(const QString& path, const CommissioningSheet& sheet, bool ownerOnly);
    // Waits until every sheet given is saved or failed, and delivers their ends.
    void waitForDone();

Q_SIGNALS:
    void written(const QString& path, const knet7::FileResult& result);

private:
    QThreadPool pool_;
};

} // namespace knet7
