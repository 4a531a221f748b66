#include "export/export.h"

#include "export/animation.h"
#include "export/framefiles.h"
#include "export/threadedanimationwriter.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace lumorra {

int AnimationFrameMs(int frameMs)
{
    return frameMs > 0 ? frameMs : DefaultFrameMs;
}

void CheckAnimationPath(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("gif") && suffix != QLatin1String("mp4") && suffix != QLatin1String("webm"))
        throw UsageError(QStringLiteral("%1: the animation must be a .gif, .mp4 or .webm file").arg(path).toStdString());
}

ExportResult ExportRun(const ParameterSet& p, Language language, QSize area, const ExportTargets& targets,
                       const ExportOptions& options, const ExportProgress& progress, const ExportStop& stop)
{
    if (!targets.animation.isEmpty())
        CheckAnimationPath(targets.animation);
    OffscreenRun run(p, language, area, options.look);
    run.Sim.SetCompareOutline(options.compare);
    run.Sim.SetFitView(options.fit);
    run.Sim.SetViews(options.views);
    const auto frames = run.FrameCount();
    if (!frames)
        throw UsageError(QStringLiteral("the run never ends (a backward run with time step 0): "
                                        "there is no animation to write")
                             .toStdString());
    ExportResult result;
    result.frames = *frames;
    const int frameMs = AnimationFrameMs(options.frameMs);
    result.frameMs = targets.animation.isEmpty() ? frameMs : StoredFrameMs(targets.animation, frameMs);

    // Without Finish (an error, a stop) the animation's temporary file goes with it.
    // A writer that does not encode apart gets a thread of its own, and the
    // frames' images handed over (see below).
    std::unique_ptr<AnimationWriter> animation;
    ThreadedAnimationWriter* handOver = nullptr;
    if (!targets.animation.isEmpty()) {
        AnimationOptions animationOptions = options.animation;
        animationOptions.frameMs = frameMs;   // a video's rate
        animation = OpenAnimationWriter(targets.animation, area, animationOptions);
        if (!animation->EncodesApart()) {
            auto threaded = std::make_unique<ThreadedAnimationWriter>(std::move(animation));
            handOver = threaded.get();
            animation = std::move(threaded);
        }
    }
    std::optional<FrameFileWriter> frameFiles;
    if (!targets.frameFolder.isEmpty()) {
        if (!QDir().mkpath(targets.frameFolder))
            throw WriteError(QStringLiteral("cannot create the folder %1").arg(targets.frameFolder).toStdString());
        frameFiles.emplace(targets.frameFolder, targets.frameFormat);
    }
    if (!targets.rayTable.isEmpty())
        WriteFileAtomically(targets.rayTable, RayTableCsv(run.Sim.Run()).toUtf8());

    const auto stopped = [&] {
        if (!stop || !stop())
            return false;
        // The frames already handed over are still written, complete and in order.
        if (frameFiles) {
            frameFiles->Finish();
            result.framesWritten = frameFiles->Count();
            result.lastFrame = frameFiles->LastPath();
        }
        return true;
    };
    // What each frame handed to the animation left in its image (by tag, the
    // frame's number + 1), so that a frame drawn into it again clears only
    // that, and what the frame before it drew.
    std::map<std::uint64_t, Canvas::Plain> handedOver;
    std::optional<Canvas::Plain> before;
    for (std::int64_t k = 0; k < *frames; ++k) {
        if (stopped())
            return result;
        run.Draw(k);
        if (frameFiles && (!targets.onlyLast || k + 1 == *frames))
            frameFiles->Add(run.Image(), k + 1);
        if (animation) {
            // Two frames on the same background differ only where either drew.
            std::optional<Canvas::Plain> now = run.Surface.plain();
            RowSpans changed;   // empty: anywhere
            if (now && before && now->background == before->background &&
                now->drawn.size() == before->drawn.size()) {
                changed = now->drawn;
                for (std::size_t y = 0; y < changed.size(); ++y)
                    changed[y].add(before->drawn[y]);
            }
            const auto tag = std::uint64_t(k) + 1;
            if (now && handOver)
                handedOver[tag] = *now;
            before = std::move(now);
            if (handOver) {
                // Handed over uncopied; the next frame goes into an image the
                // encoder is done with.
                handOver->AddOwnFrame(run.Image(), frameMs, std::move(changed), tag);
                ThreadedAnimationWriter::Spare spare = handOver->TakeSpare(area);
                std::optional<Canvas::Plain> known;
                if (const auto it = handedOver.find(spare.tag); spare.tag != 0 && it != handedOver.end())
                    known = it->second;
                // Spares come back oldest first: what was handed over before this one is gone.
                handedOver.erase(handedOver.begin(), handedOver.upper_bound(spare.tag));
                run.Surface.setImage(spare.image, known);
            } else {
                // Read before AddFrame returns: the same surface draws the next frame.
                animation->AddChangedFrame(run.Image(), frameMs, changed);
            }
        }
        if (progress)
            progress(k + 1, *frames);
    }
    if (stopped())
        return result;
    // The frame files first: when one cannot be written, no animation is left either.
    if (frameFiles) {
        frameFiles->Finish();
        result.framesWritten = frameFiles->Count();
        result.lastFrame = frameFiles->LastPath();
    }
    if (animation)
        animation->Finish();
    result.completed = true;
    return result;
}

} // namespace lumorra
