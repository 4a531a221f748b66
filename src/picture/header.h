#pragma once
// The header of a frame: the photo's time and position on the left, the
// speed and the calculation on the right.

#include "kernel/kernel.h"
#include "kernel/language.h"
#include "model/preparedrun.h"

namespace lumorra {

// Where the header's lines end: its right column (speed, calculation, and the
// simultaneity or comparison line) is four text rows deep.
inline int HeaderBottom(const Kernel& K) { return 4 * K.CharHeight(); }

// The header of run at simTime, its texts in language.
void DrawHeader(Kernel& K, const PreparedRun& run, double simTime, Language language);

} // namespace lumorra
