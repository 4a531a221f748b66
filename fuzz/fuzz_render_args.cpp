// The renderer's command line: lines of the input are its arguments. Every
// command line either is refused with a UsageError or sets up a run whose
// first frame draws; nothing else may escape. What it accepts for an
// animation must be what the export accepts: a .gif, .mp4 or .webm name and
// options in range. Only parsing and one frame: no file is written.
#include "export/export.h"
#include "export/usageerror.h"
#include "render/render.h"
#include "simulation/offscreenrun.h"

#include <QGuiApplication>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

void Require(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString input = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList args = input.split(QLatin1Char('\n'));
    try {
        const lumorra::RenderOptions o = lumorra::ParseRenderArguments(args);
        if (o.help)
            return 0;
        const lumorra::AnimationOptions& a = o.animationOptions;
        Require(a.loopCount >= 0 && a.loopCount <= 65535);
        Require(a.holdMs >= 0 && o.frameMs >= 0);
        if (!o.animation.isEmpty())
            lumorra::CheckAnimationPath(o.animation);   // accepted once, accepted again

        const lumorra::ParameterSet p = lumorra::RenderParameters(o);
        Require(lumorra::AnimationFrameMs(o.frameMs) >= 1);
        // Keep each run small: the frame's size is not what is being fuzzed here.
        lumorra::OffscreenRun run(p, o.language, QSize(std::min(o.width, 320), std::min(o.height, 240)));
        run.Sim.SetCompareOutline(o.compare);
        run.Sim.SetFitView(o.fit);
        Require(run.FrameCount().value_or(0) >= 1);
        run.Draw(0);
    } catch (const lumorra::UsageError&) {
    }
    return 0;
}
