#pragma once
// The light-ray table an export writes beside its frames.

#include "model/preparedrun.h"

#include <QString>

namespace lumorra {

// The light-ray table of the prepared scene as CSV: a header, then one line
// per point of every row; its last column, visible, is 1 when the object
// does not stand in the way of the point's light (RaySeen), else 0.
QString RayTableCsv(const PreparedRun& run);

} // namespace lumorra
