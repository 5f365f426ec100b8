// A unit list of any content, and a batch run's log of any content: reading never
// crashes; an accepted list names its errors nowhere, every row of it builds a unit the
// form's checks pass, and own addresses do not repeat.

#include "jobs/batchrun.h"
#include "profile/unitlist.h"
#include "sim/radiomodem.h"

#include <QSet>

#include <cstdlib>

using namespace knet7;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    static const UnitConfig templ = [] {
        RmnRecord record;
        record.comPortNumber = 1;
        record.paramBlock = DefaultModemParamBlock();
        return UnitConfigFromRecord(record);
    }();
    QSet<int> rows;
    int units = 0;
    QString error;
    (void)ReadBatchLog(bytes, rows, units, error);

    const auto parsed = ParseUnitList(bytes, templ);
    if (const auto* e = std::get_if<UnitListError>(&parsed)) {
        if (e->text.isEmpty())
            std::abort();
        return 0;
    }
    const UnitList& list = std::get<UnitList>(parsed);
    if (list.rows.isEmpty() || list.rows.size() > kUnitListMaxRows)
        std::abort();
    QSet<int> addresses;
    const bool hasAddress = list.columns.contains(QStringLiteral("OwnAddress"));
    for (const UnitRow& row : list.rows) {
        const auto unit = UnitFromRow(templ, list.columns, row.values);
        if (!std::holds_alternative<UnitConfig>(unit))
            std::abort();
        const int address = std::get<UnitConfig>(unit).model.OwnAddress;
        if (hasAddress && addresses.contains(address))
            std::abort();
        addresses.insert(address);
    }
    return 0;
}
