/*
 * Draws a run frame by frame offscreen and streams the images to an animation writer. The path and
 * the run's length are checked before the writer is opened, so a run that never ends leaves the
 * target untouched. Each image is handed over first and then replaced on the surface, before the
 * next Draw, which would otherwise paint into pixels still waiting to be encoded.
 */
#include "render/export.h"

#include <QFileInfo>

#include <algorithm>

namespace lumorra {

// With frameMs 0, a pause of 40 gives 40 and a pause of 0 gives 1.
int AnimationFrameMs(int pauseMs, int frameMs)
{
    if (frameMs > 0)
        return frameMs;
    return std::max(pauseMs, 1);
}

void CheckAnimationPath(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("gif") && suffix != QLatin1String("mp4") && suffix != QLatin1String("webm"))
        throw UsageError(QStringLiteral("%1: the animation must be a .gif, .mp4 or .webm file").arg(path).toStdString());
}

bool ExportRun(const ParameterSet& p, int language, QSize area, const QString& path, const ExportOptions& options,
               const std::function<bool(std::int64_t, std::int64_t)>& progress)
{
    CheckAnimationPath(path);
    OffscreenRun run(p, language, area);
    run.Sim.SetCompareOutline(options.compare);
    run.Sim.SetFitView(options.fit);
    run.Sim.SetViews(options.views);
    const auto frames = run.FrameCount();
    if (!frames)
        throw UsageError(QStringLiteral("the run never ends (a backward run with time step 0): "
                                        "there is no animation to write")
                             .toStdString());
    const int frameMs = AnimationFrameMs(p.PauseMs, options.frameMs);
    ThreadedAnimationWriter writer(OpenAnimationWriter(path, area, options.animation));
    for (std::int64_t k = 0; k < *frames; ++k) {
        run.Draw(k);
        // Handed over uncopied; the next frame goes into another image (every
        // frame clears its whole surface first).
        writer.AddOwnFrame(run.Image(), frameMs);
        run.Surface.setImage(writer.TakeSpare(area));
        if (progress && !progress(k + 1, *frames))
            return false;   // the writer goes without Finish: its temporary file with it
    }
    // Waits for the frames still queued, so an encoding error in the last ones is raised only
    // here.
    writer.Finish();
    return true;
}

} // namespace lumorra
