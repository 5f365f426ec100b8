/*
 * Saves each sheet on a one-thread pool and posts its result back as a queued call, so written is
 * emitted on this object's thread.
 */
#include "sheet/sheetwriter.h"

#include "sheet/sheetpainter.h"

#include <QCoreApplication>
#include <QPointer>

namespace knet7 {

SheetWriter::SheetWriter(QObject* parent) : QObject(parent) {
    // One thread means the saves run one at a time, in the order they were given.
    pool_.setMaxThreadCount(1);
}

SheetWriter::~SheetWriter() {
    pool_.waitForDone();
}

void SheetWriter::write(const QString& path, const CommissioningSheet& sheet, bool ownerOnly) {
    pool_.start([this, path, sheet, ownerOnly] {
        const FileResult result = SaveCommissioningSheet(path, sheet, ownerOnly);
        QMetaObject::invokeMethod(
            this, [this, path, result] { Q_EMIT written(path, result); }, Qt::QueuedConnection);
    });
}

void SheetWriter::waitForDone() {
    pool_.waitForDone();
    // Delivers the queued emits that finished saves have already posted, before returning.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

} // namespace knet7
