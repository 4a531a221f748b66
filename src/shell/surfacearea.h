#pragma once
// What a DrawingSurface asks of the window it serves, in the surfaces' pixels.

#include <QSize>

namespace lumorra {

class SurfaceArea {
public:
    virtual ~SurfaceArea() = default;
    // The client area, status bar included.
    virtual QSize ClientSize() const = 0;
    // The left status panel's height: the first switch into bitmap mode
    // copies what stands above it.
    virtual int StatusPanelHeight() const = 0;
};

} // namespace lumorra
