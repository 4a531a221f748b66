// The camera picture's pixels, cast row by row on every core.

#include "picture/cameracast.h"

#include "kernel/error.h"
#include "picture/parallelrows.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lumorra {

Vec3 CameraPlane::PixelDirection(int x, int y) const
{
    return camera->Direction((x + 0.5 - centreX) / focal, -(y + 0.5 - centreY) / focal);
}

std::optional<QPointF> CameraPlane::SurfacePoint(Vec3 p) const
{
    const auto t = camera->Project(p);
    if (!t)
        return std::nullopt;
    return QPointF(centreX + t->first * focal, centreY - t->second * focal);
}

QRgb FaceColour(CameraFace face)
{
    switch (face) {
    case CameraFace::Front: return qRgb(214, 78, 60);
    case CameraFace::Back: return qRgb(64, 112, 224);
    case CameraFace::Near: return qRgb(72, 176, 84);
    case CameraFace::Far: return qRgb(206, 170, 40);
    case CameraFace::Top: return qRgb(168, 92, 204);
    case CameraFace::Bottom: return qRgb(56, 178, 190);
    case CameraFace::None: break;
    }
    return qRgb(0, 0, 0);
}

QRgb GridColour(QRgb face)
{
    return qRgb(qRed(face) * 5 / 10, qGreen(face) * 5 / 10, qBlue(face) * 5 / 10);
}

QRgb EdgeColour(bool doppler)
{
    return doppler ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
}

namespace {

constexpr double GridStep = 5;
// Rows a thread takes at a time: many chunks share the work out evenly, and
// each chunk traces one row more for its first row's neighbours above.
constexpr int CastChunkRows = 24;

// What a pixel shows: its face, the grid cell its point lies in, its colour.
struct Sample {
    CameraFace face = CameraFace::None;
    long long cellA = 0, cellB = 0;
    QRgb colour = 0;
};

long long Cell(double v) { return static_cast<long long>(std::floor(v / GridStep)); }

// What a cast needs beside each pixel: the object, the moment, the colours,
// and the part of each pixel's direction that depends on its column only.
struct Caster {
    const CameraPlane* plane;
    const CameraObject* o;
    double tc;
    const CastColours* colours;
    int x0, y0;                  // the surface pixel of column 0 and row 0
    std::vector<Vec3> columns;   // forward + right tx for the columns x0 - 1 ...
};

Caster CasterOf(const QRect& box, const CameraPlane& plane, const CameraObject& o, double tc, const CastColours& c)
{
    Caster caster{&plane, &o, tc, &c, box.left(), box.top(), {}};
    const PinholeCamera& camera = *plane.camera;
    caster.columns.reserve(std::size_t(box.width()) + 1);
    for (int x = box.left() - 1; x < box.left() + box.width(); ++x)
        caster.columns.push_back(camera.forward + camera.right * ((x + 0.5 - plane.centreX) / plane.focal));
    return caster;
}

// up ty of the surface row y.
Vec3 RowPart(const Caster& c, int y) { return c.plane->camera->up * (-(y + 0.5 - c.plane->centreY) / c.plane->focal); }

// The sample of column i (surface column x0 + i - 1) in the row of rowPart,
// its direction exactly as PinholeCamera::Direction gives it.
Sample SampleAt(const Caster& c, std::size_t i, Vec3 rowPart)
{
    const Vec3 sum = c.columns[i] + rowPart;
    const Vec3 d = sum * (1 / Norm(sum));
    const CameraObject& o = *c.o;
    const CameraHit hit = TraceRay(o, d, c.tc);
    Sample s{hit.face, 0, 0, c.colours->background};
    if (hit.face == CameraFace::None)
        return s;
    // The two rest coordinates that run along the face.
    const Vec3& r = hit.rest;
    const bool across = hit.face == CameraFace::Front || hit.face == CameraFace::Back;
    const bool level = hit.face == CameraFace::Top || hit.face == CameraFace::Bottom;
    s.cellA = Cell(across ? r.y : r.x);
    s.cellB = Cell(level || across ? r.z : r.y);
    if (c.colours->doppler) {
        const Rgb8 rgb = c.colours->doppler->Colour(DopplerOf(o, d));
        s.colour = qRgb(rgb.r, rgb.g, rgb.b);
    } else {
        s.colour = FaceColour(hit.face);
    }
    return s;
}

// The shown colour of a sample beside its left and upper neighbours: an edge
// where the face changes, a grid line where the cell does.
QRgb Shown(const Sample& s, const Sample& left, const Sample& up, bool doppler)
{
    const auto edge = [&](const Sample& n) { return n.face != s.face && (n.face != CameraFace::None || s.face != CameraFace::None); };
    if (edge(left) || edge(up))
        return EdgeColour(doppler);
    if (s.face == CameraFace::None)
        return s.colour;
    if (left.cellA != s.cellA || left.cellB != s.cellB || up.cellA != s.cellA || up.cellB != s.cellB)
        return GridColour(s.colour);
    return s.colour;
}

// Rows first..last of image. A row above them and a column left of the box:
// their samples only tell the first row and column where edges and grid lines are.
void CastRows(uchar* bits, qsizetype bytesPerLine, const Caster& c, int first, int last)
{
    const std::size_t width = c.columns.size() - 1;
    std::vector<Sample> above(width + 1), row(width + 1);
    const Vec3 aboveRow = RowPart(c, c.y0 + first - 1);
    for (std::size_t i = 0; i <= width; ++i)
        above[i] = SampleAt(c, i, aboveRow);
    const bool doppler = c.colours->doppler != nullptr;
    for (int r = first; r <= last; ++r) {
        const Vec3 rowPart = RowPart(c, c.y0 + r);
        row[0] = SampleAt(c, 0, rowPart);
        auto* line = reinterpret_cast<QRgb*>(bits + r * bytesPerLine);
        for (std::size_t i = 1; i <= width; ++i) {
            row[i] = SampleAt(c, i, rowPart);
            line[i - 1] = Shown(row[i], row[i - 1], above[i], doppler);
        }
        std::swap(above, row);
    }
}

} // namespace

void CastCameraPictureInto(QImage& image, const QRect& box, const CameraPlane& plane, const CameraObject& o,
                           double tc, const CastColours& colours)
{
    if (image.size() != box.size() || image.format() != QImage::Format_RGB32)
        image = QImage(box.size(), QImage::Format_RGB32);
    if (image.isNull())
        return;
    const Caster caster = CasterOf(box, plane, o, tc, colours);
    // Detached once here: the threads then write their own rows of one picture.
    uchar* bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    ForEachRowChunk(box.height(), CastChunkRows,
                    [&](int first, int last) { CastRows(bits, bytesPerLine, caster, first, last); });
}

QImage CastCameraPicture(const QRect& box, const CameraPlane& plane, const CameraObject& o, double tc,
                         const CastColours& colours)
{
    QImage image;
    CastCameraPictureInto(image, box, plane, o, tc, colours);
    return image;
}

QRect ObjectImageBox(const CameraPlane& plane, const CameraObject& o, double tc, const QRect& limit)
{
    constexpr int EdgeSteps = 24, Margin = 4;
    const std::vector<Vec3> corners = CornersOf(o);
    double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
    for (const auto& [a, b] : EdgesOf(o))
        for (int k = 0; k <= EdgeSteps; ++k) {
            const Vec3 rest = corners[a] + (corners[b] - corners[a]) * (double(k) / EdgeSteps);
            std::optional<QPointF> p;
            try {
                p = plane.SurfacePoint(EmissionOf(o, rest, tc).point);
            } catch (const Error&) {
            }
            if (!p)
                return limit;
            left = std::min(left, p->x());
            right = std::max(right, p->x());
            top = std::min(top, p->y());
            bottom = std::max(bottom, p->y());
        }
    const auto clampTo = [](double v, int lo, int hi) { return int(std::clamp(v, double(lo), double(hi))); };
    const QRect box(QPoint(clampTo(std::floor(left) - Margin, limit.left(), limit.right() + 1),
                           clampTo(std::floor(top) - Margin, limit.top(), limit.bottom() + 1)),
                    QPoint(clampTo(std::ceil(right) + Margin, limit.left() - 1, limit.right()),
                           clampTo(std::ceil(bottom) + Margin, limit.top() - 1, limit.bottom())));
    return box.isValid() ? box : QRect();
}

} // namespace lumorra
