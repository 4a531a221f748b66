// The renderer's command line: lines of the input are its arguments. Every
// command line either is refused with a UsageError or sets up a run whose
// first frame draws; nothing else may escape.
#include "render/render.h"

#include <QGuiApplication>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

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
        lumorra::RenderOptions options = lumorra::ParseRenderArguments(args);
        // Keep each run small: the frame's size is not what is being fuzzed here.
        options.width = std::min(options.width, 320);
        options.height = std::min(options.height, 240);
        lumorra::FrameRenderer renderer(options);
        renderer.DrawFrame();
    } catch (const lumorra::Error&) {
    }
    return 0;
}
