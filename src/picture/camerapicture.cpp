// The camera picture's panels, their names and degree marks, and the key
// below them.

#include "picture/camerapicture.h"

#include "kernel/color.h"
#include "kernel/language.h"
#include "kernel/stateguard.h"
#include "model/camera.h"
#include "model/cameraobject.h"
#include "model/dopplercolours.h"
#include "picture/cameracast.h"
#include "picture/camerakey.h"
#include "picture/camerapicturecache.h"
#include "picture/look.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <vector>

namespace lumorra {

namespace {

constexpr int CameraFontSize = 10;   // points

// The camera picture's letters, grown as the frame's lines are (for a
// projector); the surface's pixel ratio already counts in a font's points.
int CameraFontSizeOf(const Kernel& K)
{
    return ScaledPixels(CameraFontSize, K.LineScale() / K.PixelRatio());
}

struct Panel {
    QString name;
    CameraObject object;
    bool atRest = false;   // seen by the camera turned to it
};

std::vector<Panel> PanelsOf(const PreparedRun& run, const CameraPictureOptions& options, Language language)
{
    const ParameterSet& p = run.Parameters();
    const auto named = [language](bool relativistic) {
        return relativistic ? Say(language, "Kamerabild (relativistisch)", "Camera picture (relativistic)")
                            : Say(language, "Kamerabild (klassisch)", "Camera picture (classical)");
    };
    std::vector<Panel> panels{{named(p.Relativistic), CameraObjectOf(p, run.Scene(), p.Relativistic)},
                              {Say(language, "In Ruhe (Kamera dorthin gedreht)", "At rest (camera turned to it)"),
                               CameraObjectOf(p, run.Scene(), p.Relativistic, true), true}};
    if (options.compare)
        panels.push_back({named(!p.Relativistic), CameraObjectOf(p, run.Scene(), !p.Relativistic)});
    return panels;
}

// Room around each panel's picture: its name above, degrees left and below.
struct Room {
    int above, left, below;
};

Room RoomOf(const Kernel& K)
{
    const int line = K.CharHeight() + 4;
    return {line, 4 * K.CharWidth() + 6, line};
}

// The panels' cells: as many columns as give the pictures the largest scale.
std::vector<QRect> Cells(const QRect& area, int count, const PinholeCamera& camera, const Room& room, double& focal)
{
    int bestColumns = 1;
    focal = 0;
    for (int columns = 1; columns <= count; ++columns) {
        const int rows = (count + columns - 1) / columns;
        const double w = area.width() / columns - room.left - 4, h = area.height() / rows - room.above - room.below;
        const double f = std::min(w / (2 * camera.halfWidth), h / (2 * camera.halfHeight));
        if (f > focal) {
            focal = f;
            bestColumns = columns;
        }
    }
    std::vector<QRect> cells;
    const int rows = (count + bestColumns - 1) / bestColumns;
    const int w = area.width() / bestColumns, h = area.height() / rows;
    for (int k = 0; k < count; ++k)
        cells.push_back(QRect(area.left() + (k % bestColumns) * w, area.top() + (k / bestColumns) * h, w, h));
    return cells;
}

// The picture's rectangle in a cell, centred in what the room leaves.
QRect PictureRect(const QRect& cell, const Room& room, const PinholeCamera& camera, double focal)
{
    const int w = int(2 * camera.halfWidth * focal), h = int(2 * camera.halfHeight * focal);
    const int left = cell.left() + room.left + (cell.width() - room.left - 4 - w) / 2;
    const int top = cell.top() + room.above + (cell.height() - room.above - room.below - h) / 2;
    return QRect(left, top, w, h);
}

// A round step of degrees giving a few marks over half a field of tangent
// half, at least room pixels apart where they stand closest (at the axis).
int DegreeStep(double half, double focal, int room)
{
    const double degrees = std::atan(half) * 180 / M_PI;
    for (const int step : {1, 2, 5, 10, 15, 20, 30})
        if (degrees / step <= 3 && std::tan(step * M_PI / 180) * focal >= room)
            return step;
    return 45;
}

// Degrees from the camera's axis: across along the lower edge, up along the left.
void DrawDegrees(Kernel& K, const QRect& r, const CameraPlane& plane)
{
    const StateGuard kept(K, StateGuard::Anchoring);
    const auto marks = [&](bool across) {
        const double half = across ? plane.camera->halfWidth : plane.camera->halfHeight;
        const int room = (across ? K.Surface()->textWidth(QStringLiteral("-60") + QChar(0xB0)) : K.CharHeight()) + 6;
        const int step = DegreeStep(half, plane.focal, room);
        for (int a = -90 + (90 % step); a < 90; a += step) {
            const double offset = std::tan(a * M_PI / 180) * plane.focal;
            const int x = int(std::lround(plane.centreX + offset)), y = int(std::lround(plane.centreY - offset));
            if (across ? (x < r.left() || x > r.right()) : (y < r.top() || y > r.bottom()))
                continue;
            const QString label = QString::number(a) + QChar(0xB0);
            if (across) {
                K.DrawLine(x, r.bottom() + 1, x, r.bottom() + 4, ColorLightGray);
                K.SetTextAlign(AlignH::Centre, AlignV::Top);
                K.TextAt(x, r.bottom() + 5, label, ColorLightGray);
            } else {
                K.DrawLine(r.left() - 4, y, r.left() - 1, y, ColorLightGray);
                K.SetTextAlign(AlignH::Right, AlignV::Centre);
                K.TextAt(r.left() - 5, y, label, ColorLightGray);
            }
        }
    };
    marks(true);
    marks(false);
}

// Fills area but for the rectangles holes (each within area or not), in the brush colour.
void FillAround(Canvas& canvas, const QRect& area, const std::vector<QRect>& holes)
{
    std::vector<QRect> in;
    std::vector<int> cuts{area.top(), area.bottom() + 1};
    for (const QRect& h : holes)
        if (const QRect c = h & area; !c.isEmpty()) {
            in.push_back(c);
            cuts.insert(cuts.end(), {c.top(), c.bottom() + 1});
        }
    std::sort(cuts.begin(), cuts.end());
    // Bands of rows between the holes' edges; in each band the columns no hole covers.
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        const int top = cuts[k], bottom = cuts[k + 1];
        if (top == bottom)
            continue;
        std::vector<std::pair<int, int>> covered;
        for (const QRect& c : in)
            if (c.top() <= top && c.bottom() >= bottom - 1)
                covered.push_back({c.left(), c.right() + 1});
        std::sort(covered.begin(), covered.end());
        int x = area.left();
        for (const auto& [left, right] : covered) {
            if (left > x)
                canvas.fillRect(x, top, left, bottom);
            x = std::max(x, right);
        }
        if (x <= area.right())
            canvas.fillRect(x, top, area.right() + 1, bottom);
    }
}

// The cast of box onto the surface: the picture at rest as the cache keeps
// it, the others cast into the cache's own picture (or a new one without a
// cache); the background where no picture could be made.
void DrawCast(Canvas& canvas, const QRect& box, const CameraPlane& plane, const Panel& panel, double t,
              const CastColours& colours, CameraPictureCache* cache)
{
    QImage own;
    const QImage* cast = &own;
    if (!cache) {
        own = CastCameraPicture(box, plane, panel.object, t, colours);
    } else if (panel.object.velocity == 0) {
        cast = &cache->RestPicture(RestCastKeyOf(box, plane, panel.object, colours), plane, colours);
    } else {
        CastCameraPictureInto(cache->Scratch(), box, plane, panel.object, t, colours);
        cast = &cache->Scratch();
    }
    if (cast->isNull())
        canvas.fillRect(box.left(), box.top(), box.right() + 1, box.bottom() + 1);
    else
        canvas.drawImage(box.left(), box.top(), *cast);
}

void DrawPanel(Kernel& K, const QRect& cell, const QRect& picture, const CameraPlane& plane, const Panel& panel,
               double t, const CastColours& colours, CameraPictureCache* cache)
{
    Canvas& canvas = *K.Surface();
    {
        const StateGuard kept(K, StateGuard::Anchoring);
        K.SetTextAlign(AlignH::Left, AlignV::Top);
        K.TextAt(picture.left(), cell.top() + 2, panel.name, ColorWhite);
    }
    canvas.brushColor = FromQRgb(colours.background);
    const bool inside = CameraInside(panel.object, t);
    const QRect box = inside ? QRect() : ObjectImageBox(plane, panel.object, t, picture);
    // The cast covers its box: the background goes only around it.
    FillAround(canvas, picture, {box});
    if (inside) {
        const StateGuard kept(K, StateGuard::Anchoring);
        K.SetTextAlign(AlignH::Centre, AlignV::Centre);
        K.TextAt(picture.center().x(), picture.center().y(),
                 Say(K.Language(), "Die Kamera ist im Objekt.", "The camera is inside the object."), ColorYellow);
    } else if (!box.isEmpty()) {
        // At rest D is 1 everywhere: the Doppler colours show the sun's own colour there.
        DrawCast(canvas, box, plane, panel, t, colours, cache);
    }
    DrawDegrees(K, picture, plane);
}

} // namespace

CameraPlane CameraLayout::Plane(std::size_t k) const
{
    const QRect& r = pictures[k];
    return CameraPlane{&camera, focal, r.left() + r.width() / 2.0, r.top() + r.height() / 2.0};
}

std::optional<CameraLayout> LayOutCameraPictures(const Kernel& K, const QRect& area, const PreparedRun& run,
                                                 const CameraPictureOptions& options)
{
    CameraLayout layout;
    layout.camera = CameraOf(run);
    const Room room = RoomOf(K);
    const int keyHeight = CameraKeyHeight(K);
    const QRect upper(area.left(), area.top(), area.width(), area.height() - keyHeight);
    layout.cells = Cells(upper, options.compare ? 3 : 2, layout.camera, room, layout.focal);
    if (!(layout.focal >= 1))
        return std::nullopt;
    for (const QRect& cell : layout.cells)
        layout.pictures.push_back(PictureRect(cell, room, layout.camera, layout.focal));
    layout.key = QRect(area.left() + room.left, upper.bottom() + 1, area.width() - room.left, keyHeight);
    return layout;
}

void PlaceCorners(std::vector<CameraCorner>& corners, const CameraLayout& layout)
{
    const CameraPlane plane = layout.Plane(0);
    for (CameraCorner& c : corners) {
        c.pixel.reset();
        if (const std::optional<QPointF> p = plane.SurfacePoint(c.emission.point)) {
            const QPoint pixel(int(std::floor(p->x())), int(std::floor(p->y())));
            if (layout.pictures[0].contains(pixel))
                c.pixel = pixel;
        }
    }
}

std::optional<CameraLayout> CameraLayoutAsDrawn(Kernel& K, const QRect& area, const PreparedRun& run,
                                                const CameraPictureOptions& options)
{
    const StateGuard kept(K, StateGuard::Letters);
    K.SetFontSize(CameraFontSizeOf(K));
    return LayOutCameraPictures(K, area, run, options);
}

std::vector<CameraCorner> CameraTableOf(Kernel& K, const QRect& area, const PreparedRun& run,
                                        const CameraPictureOptions& options)
{
    std::vector<CameraCorner> corners = CameraCorners(run);
    if (const std::optional<CameraLayout> layout = CameraLayoutAsDrawn(K, area, run, options))
        PlaceCorners(corners, *layout);
    return corners;
}

void DrawCameraPictures(Kernel& K, const QRect& area, const PreparedRun& run, double t,
                        const CameraPictureOptions& options, CameraPictureCache* cache)
{
    if (!K.Surface() || area.isEmpty())
        return;
    // Its own letters, whatever the frame left: the layout depends on them.
    const StateGuard kept(K, StateGuard::Letters);
    K.SetFontSize(CameraFontSizeOf(K));
    const std::optional<CameraLayout> layout = LayOutCameraPictures(K, area, run, options);
    if (!layout)
        return;
    const std::vector<Panel> panels = PanelsOf(run, options, K.Language());
    // Nothing of the plan view shows through between the panels (each panel fills its own picture).
    K.Surface()->brushColor = K.TableColor(K.BackColor());
    FillAround(*K.Surface(), area, layout->pictures);
    const DopplerColours& table = DopplerColours::Shared();
    CastColours colours;
    colours.doppler = options.doppler && table.Available() ? &table : nullptr;
    const PinholeCamera still = CameraOf(run, true);
    for (std::size_t k = 0; k < panels.size(); ++k) {
        CameraPlane plane = layout->Plane(k);
        if (panels[k].atRest)
            plane.camera = &still;
        DrawPanel(K, layout->cells[k], layout->pictures[k], plane, panels[k], t, colours, cache);
    }
    if (options.doppler)
        DrawDopplerBar(K, layout->key, table);
    else
        DrawFaceKey(K, layout->key, run.Parameters().RowCount == 1);
}

} // namespace lumorra
