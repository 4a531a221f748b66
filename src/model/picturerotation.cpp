// The turn read from the camera picture.

#include "model/picturerotation.h"

#include "kernel/error.h"
#include "model/camera.h"
#include "model/cameraobject.h"

#include <cmath>

namespace lumorra {

std::optional<double> TurnInPicture(const CameraObject& o, const PinholeCamera& camera)
{
    if (o.Plate())
        return std::nullopt;
    // Seen at the photograph: the front while the camera is ahead of its
    // plane, the back once the camera has passed it.
    const bool back = o.front + o.back / o.gamma > 0;
    if (!back && !(o.front < 0))
        return std::nullopt;
    try {
        // Across the picture, at mid-height, where a point of the object shows.
        const auto across = [&](double x, double z) {
            const auto t = camera.Project(EmissionOf(o, {x, 0, z}, 0).point);
            if (!t)
                throw Error("behind the camera");
            return t->first;
        };
        const double face = back ? o.back : 0;
        const double nearWidth = std::fabs(across(0, o.zLow) - across(o.back, o.zLow)) / -o.back;
        const double turnedWidth = std::fabs(across(face, o.zLow) - across(face, o.zHigh)) / (o.zHigh - o.zLow);
        const double shown = (back ? 1 : -1) * std::atan2(turnedWidth, nearWidth);
        // A block at rest in the line of sight shows the same faces by
        // perspective alone: its angle is that of the line of sight.
        const double perspective = std::atan2(camera.forward.x, camera.forward.z);
        return (shown - perspective) * 180 / M_PI;
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::optional<Measurement> PictureRotation(const PreparedRun& run)
{
    const ParameterSet& p = run.Parameters();
    if (!p.PassBy)
        return std::nullopt;
    const std::optional<double> turn =
        TurnInPicture(CameraObjectOf(p, run.Scene(), p.Relativistic), CameraOf(run));
    if (!turn)
        return std::nullopt;
    return Measurement{QStringLiteral("picture_rotation_deg"), *turn};
}

} // namespace lumorra
