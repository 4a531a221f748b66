#pragma once
// The measurements of the picture as a small table in the picture itself.

#include "kernel/kernel.h"
#include "simulation/measurements.h"

#include <QStringList>
#include <vector>

namespace lumorra {

// The table's lines in language: a title, then one line per value with its
// label, the value with two decimals and its unit, in columns.
QStringList MeasurementLines(const std::vector<Measurement>& values, Language language);

// Draws the lines right-aligned at right, the first one's top at top, in
// white on the back colour.
void DrawMeasurementTable(Kernel& k, const QStringList& lines, int right, int top);

} // namespace lumorra
