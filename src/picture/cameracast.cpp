// The camera picture's pixels, cast row by row on every core.

#include "picture/cameracast.h"

#include "kernel/error.h"

#include <algorithm>
#include <cmath>
#include <thread>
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

// What a pixel shows: its face, the grid cell its point lies in, its colour.
struct Sample {
    CameraFace face = CameraFace::None;
    long long cellA = 0, cellB = 0;
    QRgb colour = 0;
};

long long Cell(double v) { return static_cast<long long>(std::floor(v / GridStep)); }

Sample SampleAt(const CameraPlane& plane, const CameraObject& o, double tc, const CastColours& colours, int x, int y)
{
    const Vec3 d = plane.PixelDirection(x, y);
    const CameraHit hit = TraceBack(o, d, tc);
    Sample s{hit.face, 0, 0, colours.background};
    if (hit.face == CameraFace::None)
        return s;
    // The two rest coordinates that run along the face.
    const Vec3& r = hit.rest;
    const bool across = hit.face == CameraFace::Front || hit.face == CameraFace::Back;
    const bool level = hit.face == CameraFace::Top || hit.face == CameraFace::Bottom;
    s.cellA = Cell(across ? r.y : r.x);
    s.cellB = Cell(level || across ? r.z : r.y);
    if (colours.doppler) {
        const Rgb8 c = colours.doppler->Colour(DopplerOf(o, d));
        s.colour = qRgb(c.r, c.g, c.b);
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

struct Band {
    QImage* image;
    QRect box;
    int first, last;   // rows of image
};

void CastBand(const Band& band, const CameraPlane& plane, const CameraObject& o, double tc, const CastColours& colours)
{
    const int width = band.box.width();
    // A row above the band and a column left of the box: their samples only
    // tell the first row and column where edges and grid lines are.
    std::vector<Sample> above(width + 1), row(width + 1);
    const int x0 = band.box.left(), y0 = band.box.top();
    for (int i = 0; i <= width; ++i)
        above[i] = SampleAt(plane, o, tc, colours, x0 + i - 1, y0 + band.first - 1);
    for (int r = band.first; r <= band.last; ++r) {
        row[0] = SampleAt(plane, o, tc, colours, x0 - 1, y0 + r);
        auto* line = reinterpret_cast<QRgb*>(band.image->scanLine(r));
        for (int i = 1; i <= width; ++i) {
            row[i] = SampleAt(plane, o, tc, colours, x0 + i - 1, y0 + r);
            line[i - 1] = Shown(row[i], row[i - 1], above[i], colours.doppler != nullptr);
        }
        std::swap(above, row);
    }
}

} // namespace

QImage CastCameraPicture(const QRect& box, const CameraPlane& plane, const CameraObject& o, double tc,
                         const CastColours& colours)
{
    QImage image(box.size(), QImage::Format_RGB32);
    if (image.isNull())
        return image;
    const int rows = box.height();
    const int threads = std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
    const int bands = std::clamp(rows / 16, 1, threads);
    std::vector<std::thread> workers;
    for (int b = 1; b < bands; ++b)
        workers.emplace_back(CastBand, Band{&image, box, rows * b / bands, rows * (b + 1) / bands - 1}, std::cref(plane),
                             std::cref(o), tc, std::cref(colours));
    CastBand(Band{&image, box, 0, rows / bands - 1}, plane, o, tc, colours);
    for (std::thread& w : workers)
        w.join();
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
