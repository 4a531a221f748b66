#pragma once
// How the picture's table names and shows a measurement (measurements.h).

#include "kernel/language.h"
#include "model/measurements.h"

#include <QString>

namespace lumorra {

// The label of a measurement in language (German, else English), naming the
// face it measures; the name itself for one it does not know.
QString MeasurementLabel(const QString& name, Language language);
// Its unit, "" for a pure number or a word.
QString MeasurementUnit(const QString& name, Language language);
// Its value as the table shows it: two decimals, yes or no for what the
// camera sees, a word for the depth's motion.
QString MeasurementValueText(const Measurement& m, Language language);

} // namespace lumorra
