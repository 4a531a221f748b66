// "Grafik laden" on any bytes: a picture is drawn or the file is refused with an
// Error; no crash, no hang, no huge allocation from a declared size.
#include "shell/surface.h"
#include "shell/surfacearea.h"

#include <QGuiApplication>
#include <QSize>
#include <QTemporaryDir>
#include <QFile>
#include <cstdint>
#include <memory>

namespace {
// A 64 x 48 client area without a status panel.
struct Rig : lumorra::SurfaceArea {
    lumorra::FixedHost host{64, 48, 0};
    lumorra::ProgramContext program;
    lumorra::Kernel kernel{host, program};
    std::unique_ptr<lumorra::DrawingSurface> surface;
    QTemporaryDir dir;
    Rig()
    {
        kernel.SetDisplaySize(64, 48);
        surface = std::make_unique<lumorra::DrawingSurface>(kernel, *this);
        surface->ToggleBitmapMode();
    }
    QSize ClientSize() const override { return QSize(64, 48); }
    int StatusPanelHeight() const override { return 0; }
};
Rig* rig = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    static Rig theRig;
    rig = &theRig;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = rig->dir.filePath(QStringLiteral("input.bmp"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    try {
        rig->surface->LoadPicture([&](const QString&) { return path; });
    } catch (const lumorra::Error&) {
    }
    return 0;
}
