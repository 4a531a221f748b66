#pragma once
// A whole run as one animation file: the run model draws the frames, the
// animation writers (animation.h) encode them as they come, on a worker
// thread, so that drawing and encoding overlap. lumorra-render and the
// window's "Animation speichern" both export through here.

#include "render/animation.h"
#include "simulation/offscreenrun.h"

#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>

namespace lumorra {

struct ExportOptions {
    // How long each frame shows; 0: the run's pause (PauseMs).
    int frameMs = 0;
    AnimationOptions animation;
    // The finished picture with the other calculation's outline; the view fitted to the run.
    bool compare = false;
    bool fit = false;
    // The views beyond the plan view, as the window shows them.
    ExtraViews views;
};

// A frame's time in the animation: frameMs when given, else the pause between
// two pictures of the run; a pause of 0 or less shows each frame for 1 ms (a
// GIF then for its shortest time). The GIF writer rounds it to its 10 ms steps.
int AnimationFrameMs(int pauseMs, int frameMs);

// Checks the extension of path before any work: raises UsageError unless it
// names a GIF, MP4 or WebM file.
void CheckAnimationPath(const QString& path);

// Draws every frame of the run of p (at the size of area, texts in language)
// and writes them to path. progress(done, total) is called after each frame;
// when it returns false the export stops and nothing is left at path.
// Returns false when stopped so. Raises UsageError for a run that never ends
// or a bad path or option, WriteError when the file cannot be written,
// ParameterError for a set that cannot run.
bool ExportRun(const ParameterSet& p, int language, QSize area, const QString& path, const ExportOptions& options,
               const std::function<bool(std::int64_t done, std::int64_t total)>& progress = {});

} // namespace lumorra
