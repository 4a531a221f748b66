#pragma once
// What the camera picture keeps from one frame to the next. The drawing keeps
// nothing itself: whoever draws a run's frames (the simulation) owns one and
// hands it to DrawCameraPictures. It holds the picture of the object at rest,
// which no frame of a run changes, cast once for as long as its box, its
// camera and its colours stay, and the picture the other panels are cast
// into, written over on every frame rather than made anew. It keeps the two
// pictures at rest cast last: while the velocity slider moves, the place of
// the object at rest comes out of the scene's arithmetic in one of two
// neighbouring numbers, and each would otherwise cast it anew.

#include "model/camera.h"
#include "model/cameraobject.h"
#include "picture/cameracast.h"

#include <QImage>
#include <QRect>
#include <QRgb>
#include <optional>

namespace lumorra {

// Everything a cast of an object at rest depends on (at rest it does not depend on time).
struct RestCastKey {
    QRect box;
    PinholeCamera camera;
    double focal = 1, centreX = 0, centreY = 0;
    CameraObject object;
    const DopplerColours* doppler = nullptr;
    QRgb background = 0;

    bool operator==(const RestCastKey&) const = default;
};
RestCastKey RestCastKeyOf(const QRect& box, const CameraPlane& plane, const CameraObject& o, const CastColours& colours);

class CameraPictureCache {
public:
    // The picture at rest cast for key, cast now when the one kept was cast for another.
    const QImage& RestPicture(const RestCastKey& key, const CameraPlane& plane, const CastColours& colours);
    // The picture the moving panels are cast into (CastCameraPictureInto).
    QImage& Scratch() { return scratch_; }
    // Casts of the picture at rest so far (each a miss of the kept one).
    int RestCasts() const { return restCasts_; }

private:
    struct Kept {
        std::optional<RestCastKey> key;
        QImage picture;
    };
    Kept rest_[2];   // the one used last first
    QImage scratch_;
    int restCasts_ = 0;
};

} // namespace lumorra
