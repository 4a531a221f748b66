/*
 * Draws a run off screen, frame by frame, and hands each picture to the outputs asked for.
 * ExportRun checks the extension and the frame count before it opens an output, then loops over
 * the frames. At the end it finishes all outputs or, when stopped, the frame files alone. Outputs
 * carries the open writers through these steps.
 */
#include "export/export.h"

#include "export/animation.h"
#include "export/framefiles.h"
#include "export/framefilewriter.h"
#include "export/raytable.h"
#include "export/threadedanimationwriter.h"
#include "export/usageerror.h"
#include "export/writeerror.h"
#include "simulation/offscreenrun.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace lumorra {

int AnimationFrameMs(int frameMs)
{
    // 0 and negative values take the default: 0 gives 40, 25 stays 25.
    return frameMs > 0 ? frameMs : DefaultFrameMs;
}

void CheckAnimationPath(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("gif") && suffix != QLatin1String("mp4") && suffix != QLatin1String("webm"))
        throw UsageError(QStringLiteral("%1: the animation must be a .gif, .mp4 or .webm file").arg(path).toStdString());
}

namespace {

// Where an export's frames go, once opened.
struct Outputs {
    std::unique_ptr<ThreadedAnimationWriter> animation;   // null: none
    std::unique_ptr<FrameFileWriter> frameFiles;          // null: none
    bool onlyLast = false;
    int frameMs = 0;
};

std::int64_t CheckedFrameCount(const OffscreenRun& run)
{
    // An endless run has no count; raising here, ahead of OpenOutputs, leaves files and folders
    // untouched.
    const auto frames = run.FrameCount();
    if (!frames)
        throw UsageError(QStringLiteral("the run never ends (a backward run with time step 0): "
                                        "there is no animation to write")
                             .toStdString());
    return *frames;
}

// Without Finish (an error, a stop) the animation's temporary file goes with it.
std::unique_ptr<ThreadedAnimationWriter> OpenAnimation(const QString& path, QSize area, AnimationOptions options,
                                                       int frameMs)
{
    // Replaces whatever frameMs the caller left in options.animation, so the video's rate matches
    // the time each frame is given.
    options.frameMs = frameMs;   // a video's rate
    return std::make_unique<ThreadedAnimationWriter>(OpenAnimationWriter(path, area, options));
}

// The animation first, so that one that cannot be written leaves nothing behind.
Outputs OpenOutputs(const OffscreenRun& run, QSize area, const ExportTargets& targets, const ExportOptions& options)
{
    Outputs outputs;
    outputs.onlyLast = targets.onlyLast;
    outputs.frameMs = AnimationFrameMs(options.frameMs);
    if (!targets.animation.isEmpty())
        outputs.animation = OpenAnimation(targets.animation, area, options.animation, outputs.frameMs);
    if (!targets.frameFolder.isEmpty()) {
        // mkpath also makes missing parents and succeeds when the folder already exists.
        if (!QDir().mkpath(targets.frameFolder))
            throw WriteError(QStringLiteral("cannot create the folder %1").arg(targets.frameFolder).toStdString());
        outputs.frameFiles = std::make_unique<FrameFileWriter>(targets.frameFolder, targets.frameFormat);
    }
    // Written before the first frame is drawn, so the table stays even when the export is stopped
    // later.
    if (!targets.rayTable.isEmpty())
        WriteFileAtomically(targets.rayTable, RayTableCsv(run.Sim.Run()).toUtf8());
    return outputs;
}

void WriteFrame(OffscreenRun& run, Outputs& outputs, std::int64_t k, std::int64_t frames)
{
    run.Draw(k);
    // k counts from 0, file numbers from 1: with 120 frames and onlyLast, just k = 119 passes and
    // is saved as number 120.
    if (outputs.frameFiles && (!outputs.onlyLast || k + 1 == frames))
        outputs.frameFiles->Add(run.Image(), k + 1);
    if (outputs.animation)
        outputs.animation->AddDrawnFrame(run.Surface, outputs.frameMs);
}

// The frames already handed over are written, complete and in order.
void FinishFrameFiles(Outputs& outputs, ExportResult& result)
{
    if (!outputs.frameFiles)
        return;
    outputs.frameFiles->Finish();
    result.framesWritten = outputs.frameFiles->Count();
    result.lastFrame = outputs.frameFiles->LastPath();
}

// The frame files first: when one cannot be written, no animation is left either.
void FinishOutputs(Outputs& outputs, ExportResult& result)
{
    FinishFrameFiles(outputs, result);
    if (outputs.animation)
        outputs.animation->Finish();
    result.completed = true;
}

} // namespace

ExportResult ExportRun(const ParameterSet& p, Language language, QSize area, const ExportTargets& targets,
                       const ExportOptions& options, const ExportProgress& progress, const ExportStop& stop)
{
    // OpenAnimationWriter would refuse the extension too, but only after the run is set up.
    if (!targets.animation.isEmpty())
        CheckAnimationPath(targets.animation);
    OffscreenRun run(p, language, area, options.look);
    run.Sim.SetCompareOutline(options.compare);
    run.Sim.SetFitView(options.fit);
    run.Sim.SetViews(options.views);
    ExportResult result;
    result.frames = CheckedFrameCount(run);
    const int frameMs = AnimationFrameMs(options.frameMs);
    // For the result only; the writers get the unrounded time. 10 ms asked of a GIF is reported as
    // 20.
    result.frameMs = targets.animation.isEmpty() ? frameMs : StoredFrameMs(targets.animation, frameMs);

    Outputs outputs = OpenOutputs(run, area, targets, options);
    // An empty stop must not be called: std::function would throw std::bad_function_call.
    const auto stopped = [&] { return stop && stop(); };
    for (std::int64_t k = 0; k < result.frames; ++k) {
        // Asked before drawing: a stop at k = 3 leaves frames 1 to 3, and completed stays false.
        if (stopped()) {
            FinishFrameFiles(outputs, result);
            return result;
        }
        WriteFrame(run, outputs, k, result.frames);
        if (progress)
            progress(k + 1, result.frames);
    }
    // Catches a stop that came during the last frame, which the loop no longer asks about.
    if (stopped())
        FinishFrameFiles(outputs, result);
    else
        FinishOutputs(outputs, result);
    return result;
}

} // namespace lumorra
