#pragma once
// Known values for the configuration model: the start-up values and the default
// configuration of each operating mode. Neither touches the routing table, the own
// route, the port number or the frequency words.

#include "model/paramblock.h"

namespace knet7 {

// Start-up values; fields it does not name start at 0 or false.
void InitModel(ConfigModel& model);

// The default configuration of the model's current OperatingMode.
void LoadDefaults(ConfigModel& model);

} // namespace knet7
