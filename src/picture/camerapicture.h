#pragma once
// The camera picture: what the camera photographs at a moment of the run
// (the finished picture is the photograph), beside it the same object at
// rest where it stands at the photograph, seen by the same camera, and with
// the comparison the other calculation's picture too. Each panel is named,
// degrees from the camera's axis stand on its edges; below them a key to
// the faces' colours, or with Doppler colours a colour bar of D.

#include "kernel/kernel.h"
#include "model/camera.h"
#include "model/cameratable.h"
#include "model/preparedrun.h"
#include "picture/cameracast.h"
#include "picture/camerapicturecache.h"

#include <QRect>
#include <optional>
#include <vector>

namespace lumorra {

struct CameraPictureOptions {
    bool compare = false;   // the other calculation's picture as well
    bool doppler = false;   // Doppler colour and brightness in place of the faces' colours
};

// Where the panels stand in an area: the first is the run's own picture,
// the second the object at rest, the third (compare) the other calculation's.
struct CameraLayout {
    PinholeCamera camera;
    double focal = 1;              // pixels per unit of tangent, the same in every panel
    std::vector<QRect> cells;      // each panel with its name and degrees
    std::vector<QRect> pictures;   // each panel's picture
    QRect key;                     // the faces' key or the colour bar

    // The image plane of panel k (the layout must outlive it).
    CameraPlane Plane(std::size_t k) const;
};
// Empty when the area is too small for a picture.
std::optional<CameraLayout> LayOutCameraPictures(const Kernel& K, const QRect& area, const PreparedRun& run,
                                                 const CameraPictureOptions& options);
// The same in the camera picture's own letters, as DrawCameraPictures lays
// the panels out whatever letters the kernel has now.
std::optional<CameraLayout> CameraLayoutAsDrawn(Kernel& K, const QRect& area, const PreparedRun& run,
                                                const CameraPictureOptions& options);
// The corners' pixels in the run's own picture (panel 0), left empty outside it.
void PlaceCorners(std::vector<CameraCorner>& corners, const CameraLayout& layout);

// The corners' table at the photograph with each corner's pixel in the
// run's own picture as DrawCameraPictures draws it into area.
std::vector<CameraCorner> CameraTableOf(Kernel& K, const QRect& area, const PreparedRun& run,
                                        const CameraPictureOptions& options);

// Draws the pictures of run at camera time t into area, and nowhere else.
// cache (owned by the caller, may be null) keeps pictures for the next frames.
void DrawCameraPictures(Kernel& K, const QRect& area, const PreparedRun& run, double t,
                        const CameraPictureOptions& options, CameraPictureCache* cache = nullptr);

} // namespace lumorra
