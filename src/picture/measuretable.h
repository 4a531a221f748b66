#pragma once
// The measurements of the picture as a small table in the picture itself.

#include "kernel/kernel.h"
#include "model/measurements.h"

#include <QRect>
#include <QStringList>
#include <vector>

namespace lumorra {

// The table's lines in language: a title, then one line per value with its
// label, its value as MeasurementValueText shows it and its unit, in columns.
QStringList MeasurementLines(const std::vector<Measurement>& values, Language language);

// Where the picture puts the table: right-aligned just right of the plan
// view, clear of the film strip beyond it, a line below the header.
inline int MeasurementTableRight(const Kernel& k) { return k.World().ViewRight() + 5; }
inline int MeasurementTableTop(const Kernel& k) { return 5 * k.CharHeight(); }

// The box the lines take when drawn right-aligned at right from top.
QRect MeasurementTableBox(const Kernel& k, const QStringList& lines, int right, int top);

// Draws the lines right-aligned at right, the first one's top at top, in
// white on the back colour.
void DrawMeasurementTable(Kernel& k, const QStringList& lines, int right, int top);

} // namespace lumorra
