#pragma once
// What `diag` and `lbt` share: the service panel's connection on the port of --port, and
// the error-line texts of the exchange on stderr.

#include "service/servicesession.h"

namespace knet7ctl {

// Opens the service connection on `comPortNumber` (DTR and RTS on); on failure writes the
// reason to stderr and returns false.
bool openServiceConnection(knet7::ServiceSession& session, int comPortNumber);

} // namespace knet7ctl
