// The views a picture can show beyond the plan view.

#include "picture/views.h"

namespace lumorra {

bool ApplyViewOption(const QString& name, ExtraViews& views)
{
    if (name == QLatin1String("spacetime"))
        views.spaceTime = true;
    else if (name == QLatin1String("measure"))
        views.measure = true;
    else if (name == QLatin1String("legend"))
        views.legend = true;
    else if (name == QLatin1String("camera"))
        views.camera = true;
    else if (name == QLatin1String("doppler"))
        views.doppler = true;
    else
        return false;
    return true;
}

} // namespace lumorra
