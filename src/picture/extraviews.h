#pragma once
// How the views beyond the plan view share the drawing area with it, and how
// they are drawn on a frame: each in a rectangle of its own (viewlayout.h),
// the plan view's map inside its own. With every view off nothing here draws,
// so a frame stays as it was.

#include "kernel/kernel.h"
#include "kernel/worldmap.h"
#include "model/preparedrun.h"
#include "picture/camerapicturecache.h"
#include "picture/filmstrip.h"
#include "picture/spacetime.h"
#include "picture/viewlayout.h"
#include "picture/views.h"

#include <optional>

namespace lumorra {

// Where the views of a frame go: their rectangles, the plan view's map in its
// own, and the diagram's split while the diagram is on.
struct ViewsPlacement {
    ViewLayout rects;
    WorldMap plan;
    std::optional<SplitLayout> split;
};

// How the frame is drawn, as far as the placement depends on it.
struct PlacementOptions {
    bool fitted = false;       // the fitted view: the diagram spans its own timeline
    bool compare = false;      // the key names the comparison
    double scale = 1.0;        // margins and the film strip grow by it
    bool projector = false;
    bool visibility = false;   // the key names the hidden rays
};

// The placement of the views that are on, in k's area and font as the frame
// draws them (letters grown for a projector), for the shown window (standard
// or fitted). For a projector the header and the plan view get parts of
// their own even with every other view off; otherwise that leaves it empty.
std::optional<ViewsPlacement> PlaceViews(const Kernel& k, const PreparedRun& run, const ExtraViews& views,
                                         const WorldWindow& shown, const PlacementOptions& options);

// The film strip in its part of the area, as k draws it (its letters and line scale).
FilmStrip PlacedFilmStrip(const Kernel& k, const ViewsPlacement& placed, bool passBy);

// The frame the views are drawn for.
struct ExtraViewsFrame {
    double simTime = 0;
    bool finished = false;   // the finished picture
    bool compare = false;    // the comparison is on (drawn on the finished picture only)
    bool projector = false;
    bool visibility = false;   // hidden rays and outline marked (the key names them)
    CameraPictureCache* cameraCache = nullptr;   // the camera picture's, kept by the caller
};

// Draws the views that are on, each into its rectangle, after the plan view.
void DrawExtraViews(Kernel& k, const PreparedRun& run, const ExtraViews& views, const ViewsPlacement& placement,
                    const ExtraViewsFrame& frame);

} // namespace lumorra
