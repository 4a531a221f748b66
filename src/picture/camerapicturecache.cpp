// The camera picture's pictures kept from one frame to the next.

#include "picture/camerapicturecache.h"

#include <utility>

namespace lumorra {

RestCastKey RestCastKeyOf(const QRect& box, const CameraPlane& plane, const CameraObject& o, const CastColours& colours)
{
    return {box, *plane.camera, plane.focal, plane.centreX, plane.centreY, o, colours.doppler, colours.background};
}

const QImage& CameraPictureCache::RestPicture(const RestCastKey& key, const CameraPlane& plane,
                                              const CastColours& colours)
{
    if (rest_[0].key == key)
        return rest_[0].picture;
    // The other one kept becomes the first; a miss casts into the older one's place.
    std::swap(rest_[0], rest_[1]);
    if (rest_[0].key != key) {
        rest_[0].key.reset();
        // At rest the time of the cast does not matter.
        CastCameraPictureInto(rest_[0].picture, key.box, plane, key.object, 0, colours);
        rest_[0].key = key;
        ++restCasts_;
    }
    return rest_[0].picture;
}

} // namespace lumorra
