#include "kernel/stateguard.h"

#include "kernel/kernel.h"

namespace lumorra {

StateGuard::StateGuard(Kernel& kernel, unsigned parts)
    : kernel_(kernel),
      parts_(parts),
      world_(kernel.World()),
      alignH_(kernel.Text().HorizontalAlign()),
      alignV_(kernel.Text().VerticalAlign()),
      fontSize_(kernel.Surface() ? kernel.Surface()->font.size : 0),
      smooth_(kernel.Smooth()),
      lineScale_(kernel.LineScale())
{
}

StateGuard::~StateGuard()
{
    if (parts_ & World)
        kernel_.SetWorldMap(world_);
    if (parts_ & Anchoring)
        kernel_.SetTextAlign(alignH_, alignV_);
    if (parts_ & Letters) {
        kernel_.SetSmooth(smooth_);
        // Measured again only when the size changed: a cell measured for the
        // font as it stands stays as it is.
        if (kernel_.Surface() && kernel_.Surface()->font.size != fontSize_)
            kernel_.SetFontSize(fontSize_);
        kernel_.SetLineScale(lineScale_);
    }
}

} // namespace lumorra
