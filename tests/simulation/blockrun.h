#pragma once
// The run most picture tests start from: the block, relativistic, light
// leaving each point in its own time, the standard speed and place.

#include "model/parameterset.h"

#include <QString>

namespace lumorra::test {

inline ParameterSet Block()
{
    ParameterSet p;
    p.RowCount = 2;
    p.Relativistic = true;
    p.Simultaneous = false;
    p.VelocityText = QString::number(p.Velocity);
    p.PositionText = QString::number(p.PhotoPosition);
    return p;
}

} // namespace lumorra::test
