#pragma once
// knet7ctl batch --sheets: a commissioning sheet for every unit verified, in the run's
// folder, drawn away from the thread that drives the line while the next unit goes on.

#include "history/operationrecords.h"
#include "jobs/batchrun.h"
#include "sheet/sheetwriter.h"

#include <functional>

namespace knet7ctl {

class BatchSheets {
public:
    // Makes a sheet of every unit `run` verifies; `contextOf` gives a slot's context.
    BatchSheets(knet7::BatchRun& run, std::function<knet7::HistoryContext(int slot)> contextOf);
    // Waits for the sheets under way.
    ~BatchSheets();

private:
    knet7::SheetWriter writer_;
};

} // namespace knet7ctl
