#pragma once
// A whole run written out: the run model draws the frames, and each goes to
// the outputs asked for, numbered picture files and one animation file, each
// written on a worker thread while the next frame is drawn. lumorra-render
// and the window's "Animation speichern" both export through here.

#include "export/animationwriter.h"
#include "kernel/language.h"
#include "model/parameters.h"
#include "picture/look.h"
#include "picture/views.h"

#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>

namespace lumorra {

struct ExportOptions {
    // How long each frame shows; 0: DefaultFrameMs (25 frames a second), the
    // same in every format. The run's own pause is how fast the window plays
    // it, not how fast a slide show should.
    int frameMs = 0;
    AnimationOptions animation;
    // The finished picture with the other calculation's outline; the view fitted to the run.
    bool compare = false;
    bool fit = false;
    // The views beyond the plan view, as the window shows them.
    ExtraViews views;
    // Black and white for printing, lines grown for a projector (look.h).
    PictureLook look;
};

// Where the frames go. Nothing asked for: the run is only drawn.
struct ExportTargets {
    QString animation;       // .gif, .mp4 or .webm; empty: none
    QString frameFolder;     // numbered frame files (created when missing); empty: none
    QString frameFormat = QStringLiteral("png");   // png or bmp
    bool onlyLast = false;   // of the frame files, only the finished picture's
    QString rayTable;        // the light-ray table as CSV; empty: none
};

struct ExportResult {
    bool completed = false;          // false: stopped, and no animation file was left
    std::int64_t frames = 0;         // the run's frames
    std::int64_t framesWritten = 0;  // frame files written
    QString lastFrame;               // the last frame file written
    int frameMs = 0;                 // each frame's time as the animation stores it
};

// After each frame: frames done and the run's total.
using ExportProgress = std::function<void(std::int64_t done, std::int64_t total)>;
// Asked before each frame and before the files are finished; true stops the export.
using ExportStop = std::function<bool()>;

// A frame's time asked of the animation: frameMs when given, else
// DefaultFrameMs. The GIF writer rounds it to its 10 ms steps (StoredFrameMs).
int AnimationFrameMs(int frameMs);

// Checks the extension of path before any work: raises UsageError unless it
// names a GIF, MP4 or WebM file.
void CheckAnimationPath(const QString& path);

// Draws every frame of the run of p (at the size of area, texts in language)
// and writes it to the targets. The animation is opened first, then the frame
// folder made and the table written, so an animation that cannot be written
// leaves nothing behind. Stopped, it leaves no animation file (an earlier one
// stays as it was) and the frame files written so far, each complete, in
// order. Raises UsageError for a run that never ends or a bad path or option,
// WriteError when a file cannot be written (no animation file is left then
// either), ParameterError for a set that cannot run.
ExportResult ExportRun(const ParameterSet& p, Language language, QSize area, const ExportTargets& targets,
                       const ExportOptions& options, const ExportProgress& progress = {},
                       const ExportStop& stop = {});

} // namespace lumorra
