#pragma once
// The camera picture's pixels: for each pixel the light traced back from
// the camera to the first point of the object it left, coloured by that
// point's face (or by its Doppler colour), with grid lines every 5 units of
// the point's rest coordinates and the faces' edges. Writes into a picture of
// its own; nothing here draws on the kernel.

#include "model/camera.h"
#include "model/cameraobject.h"
#include "model/dopplercolours.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>

namespace lumorra {

// Where a panel's image plane lies on the surface.
struct CameraPlane {
    const PinholeCamera* camera = nullptr;
    double focal = 1;          // pixels per unit of tangent
    double centreX = 0, centreY = 0;   // the surface point of the camera's axis

    // The unit direction of the light arriving at the surface pixel (x, y), taken at its centre.
    Vec3 PixelDirection(int x, int y) const;
    // The surface point of a point in the scene; empty behind the camera.
    std::optional<QPointF> SurfacePoint(Vec3 p) const;
};

// The colours of a cast; doppler null: each face in its own colour.
struct CastColours {
    const DopplerColours* doppler = nullptr;
    QRgb background = qRgb(24, 24, 32);
};

// The colour of a face (its own, for the picture and its key).
QRgb FaceColour(CameraFace face);
// Grid lines and edges.
QRgb GridColour(QRgb face);
QRgb EdgeColour(bool doppler);

// The pixels of box (surface coordinates) as seen at camera time tc, in a
// picture of box's size; rows are split over the processor's cores.
QImage CastCameraPicture(const QRect& box, const CameraPlane& plane, const CameraObject& o, double tc,
                         const CastColours& colours);
// The same into image, which is made box's size (RGB32) when it is not: a
// picture kept from one frame to the next is written over, not made anew.
void CastCameraPictureInto(QImage& image, const QRect& box, const CameraPlane& plane, const CameraObject& o,
                           double tc, const CastColours& colours);

// The surface box that holds the image of o at tc: its edges' emission points
// projected, with a margin, within limit; limit itself when a point lies
// behind the camera, empty when the image lies outside limit.
QRect ObjectImageBox(const CameraPlane& plane, const CameraObject& o, double tc, const QRect& limit);

} // namespace lumorra
