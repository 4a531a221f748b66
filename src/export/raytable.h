#pragma once
// The light-ray table an export writes beside its frames.

#include "model/preparedrun.h"

#include <QString>

namespace lumorra {

// The light-ray table of the prepared scene as CSV: a header, then one line
// per point of every row.
QString RayTableCsv(const PreparedRun& run);

} // namespace lumorra
