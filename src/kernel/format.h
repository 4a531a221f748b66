#pragma once
// A real as text in a NumberFormat: the axis labels, the frame's header and
// the tables write their numbers through it.

#include "kernel/numeric.h"

#include <QString>

namespace lumorra {

// value as text in format ({2, 1}: a field of 2 + 1 + 2 characters, one decimal).
QString FormatReal(double value, NumberFormat format);

} // namespace lumorra
