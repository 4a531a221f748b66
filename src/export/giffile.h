#pragma once
// A GIF file as giflib writes it, frame after frame, into a TargetFile: the
// screen, the loop count, then each frame with a colour map of its own.
// Internal to src/export.

#include "export/targetfile.h"

#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct GifFileType;

namespace lumorra {

// One frame as stored: the rectangle it covers, drawn over the picture before.
struct GifFrame {
    QRect rect;
    std::vector<std::uint8_t> pixels;   // rect's indices, row by row
    std::vector<QRgb> colors;           // colors[i] has index i + 1; index 0 is transparency
    bool transparent = false;           // index 0 leaves the picture before as it was
};

// Destroyed before Close, it removes its temporary file.
class GifFile {
public:
    // The screen of size, without a global map, and loopCount (0: forever)
    // plays. Raises WriteError.
    GifFile(const QString& path, QSize size, int loopCount);
    GifFile(const GifFile&) = delete;
    GifFile& operator=(const GifFile&) = delete;

    // Adds frame, shown for delayCs hundredths of a second. Raises WriteError.
    void Put(const GifFrame& frame, std::int64_t delayCs);
    // Writes the end of the file and puts it in place. Raises WriteError.
    void Close();

    static constexpr int TransparentIndex = 0;

private:
    [[noreturn]] void Fail(const QString& reason);
    void Check(int gifResult);
    void PutLoop(int loopCount);
    void PutImage(const QRect& rect, std::uint8_t* pixels, const std::vector<QRgb>& colors, bool transparent,
                  int delayCs);

    QString path_;
    TargetFile file_;
    std::unique_ptr<GifFileType, void (*)(GifFileType*)> gif_;   // after file_, which it writes to
};

} // namespace lumorra
