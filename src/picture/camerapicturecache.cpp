// The camera picture's pictures kept from one frame to the next.

#include "picture/camerapicturecache.h"

namespace lumorra {

RestCastKey RestCastKeyOf(const QRect& box, const CameraPlane& plane, const CameraObject& o, const CastColours& colours)
{
    return {box, *plane.camera, plane.focal, plane.centreX, plane.centreY, o, colours.doppler, colours.background};
}

const QImage& CameraPictureCache::RestPicture(const RestCastKey& key, const CameraPlane& plane,
                                              const CastColours& colours)
{
    if (restKey_ != key) {
        // At rest the time of the cast does not matter.
        restKey_.reset();
        CastCameraPictureInto(rest_, key.box, plane, key.object, 0, colours);
        restKey_ = key;
        ++restCasts_;
    }
    return rest_;
}

} // namespace lumorra
