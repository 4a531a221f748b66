// The key to the lines of the picture.

#include "picture/legend.h"

#include "kernel/language.h"
#include "kernel/stateguard.h"
#include "picture/drawpieces.h"
#include "picture/header.h"
#include "picture/spacetimestyle.h"

#include <algorithm>

namespace lumorra {

std::vector<LegendEntry> LegendEntries(Language language, bool headOn, bool compare, bool spaceTime,
                                       const PictureLook& look)
{
    const auto say = [language](const char* german, const char* english) { return Say(language, german, english); };
    const bool print = look.blackWhite;
    // As the frame draws them: in black and white the rays dotted (dashed from
    // beyond the camera) and the outline thicker than the object.
    const LineStyle ray = print ? LineStyle::Dot : LineStyle::Solid;
    const LineStyle farRay = print ? LineStyle::Dash : LineStyle::Solid;
    const int rayWidth = look.projector ? 2 : 1, outline = print ? 5 : look.projector ? 4 : 3;
    // In black and white the outline beyond the camera is the outline's own
    // ink and width: one entry names both.
    const bool oneOutline = print && headOn;
    std::vector<LegendEntry> e{
        {say("Objekt beim Foto (ruhend)", "object at the photograph"), ColorDarkGray, LineStyle::DashDot, 1},
        {say("Objekt, während es aussendet", "object while it emits"), ColorWhite, LineStyle::Solid, 3},
        {say("Lichtstrahlen", "light rays"), ColorYellow, ray, rayWidth},
        {say("Licht unterwegs", "light on its way"), ColorYellow, LineStyle::Solid, 1, LegendSample::Dot},
        {oneOutline ? say("Kontur des Fotos, auch hinter der Kamera", "outline of the photograph, also beyond the camera")
                    : say("Kontur des Fotos", "outline of the photograph"),
         ColorLightRed, LineStyle::Solid, outline},
    };
    if (headOn) {
        e.push_back({say("Strahlen hinter der Kamera", "rays from beyond the camera"), ColorBrown, farRay, rayWidth});
        if (!oneOutline)
            e.push_back({say("Kontur hinter der Kamera", "outline beyond the camera"), ColorRed, LineStyle::Solid, outline});
    }
    if (look.visibility) {
        e.push_back({say("verdeckte Strahlen", "hidden rays"), ColorDarkGray, print ? LineStyle::DashDotDot : LineStyle::Dash,
                     rayWidth});
        e.push_back({say("verdeckter Teil der Kontur", "hidden part of the outline"), ColorDarkGray, LineStyle::Dash, outline});
    }
    if (compare)
        e.push_back({say("Kontur der anderen Rechnung", "outline of the other calculation"), ColorLightCyan, LineStyle::Dash,
                     print ? 3 : 1});
    // The camera's rim is as thick as the moving object: in one ink its box tells it apart.
    e.push_back({say("Kamera", "camera"), ColorLightGray, LineStyle::Solid, 3,
                 print ? LegendSample::Camera : LegendSample::Line});
    if (spaceTime) {
        const auto line = [&](const QString& name, int colour, DiagramLine kind) {
            const LineLook l = DiagramLook(kind, print);
            e.push_back({name, colour, l.style, l.width});
        };
        line(say("Weltlinien des Objekts", "worldlines of the object"), DiagramObjectColour, DiagramLine::Object);
        e.push_back({say("Aussendung (Ereignis)", "emission event"), ColorLightRed, LineStyle::Solid, 1,
                     EmissionAsRing(print) ? LegendSample::Ring : LegendSample::Dot});
        line(say("Weltlinie der Kamera", "worldline of the camera"), DiagramCameraColour, DiagramLine::Camera);
        line(say("jetzige Zeit", "current time"), DiagramTimeColour, DiagramLine::Time);
        // Beside the flight, the cone is a band over the object's z.
        line(headOn ? say("Lichtkegel der Kamera", "light cone of the camera")
                    : say("Lichtkegel der Kamera, nächstes bis fernstes z", "light cone of the camera, nearest to farthest z"),
             DiagramConeColour, DiagramLine::Cone);
        // The film's marks differ by colour, and in one ink by the half of the strip they stand on.
        e.push_back({say("Film: angekommenes Licht", "film: light arrived"), ColorLightRed, LineStyle::Solid, 1,
                     print ? LegendSample::FilmInner : LegendSample::Line});
        e.push_back({say("Film: Objekt beim Foto ohne Laufzeit", "film: object at the photograph, no delay"),
                     DiagramCompareColour, LineStyle::Solid, 1, print ? LegendSample::FilmOuter : LegendSample::Line});
    }
    return e;
}

namespace {

int TextWidth(const Kernel& k, const QString& text)
{
    return k.Surface() ? k.Surface()->textWidth(text) : 0;
}

// name, cut short with an ellipsis where it is wider than width.
QString Fitted(const Kernel& k, const QString& name, int width)
{
    if (TextWidth(k, name) <= width)
        return name;
    QString cut = name;
    while (!cut.isEmpty() && TextWidth(k, cut + QChar(0x2026)) > width)
        cut.chop(1);
    return cut.isEmpty() ? QString() : cut + QChar(0x2026);
}

// The sample of e between columns x0 and x1 on row y, rowHeight high.
void DrawSample(Kernel& k, const LegendEntry& e, int x0, int x1, int y, int rowHeight)
{
    const int radius = ScaledPixels(DotRadius, k.LineScale());
    const int half = std::max(2, rowHeight / 2 - 2);
    switch (e.sample) {
    case LegendSample::Dot:
        k.SetFill(255, e.colour, e.colour);
        k.DrawEllipse((x0 + x1) / 2, y, radius, radius);
        return;
    case LegendSample::Ring:
        k.SetFill(0, ColorBlack, e.colour);
        k.DrawEllipse((x0 + x1) / 2, y, radius, radius);
        return;
    case LegendSample::Camera: {
        // The camera's box, its opening on the left towards the object.
        const int width = ScaledPixels(e.lineWidth, k.LineScale());
        const int l = (x0 + x1) / 2 - half, r = (x0 + x1) / 2 + half, opening = std::max(1, half / 3);
        DrawWideLine(k, QPoint(l, y - half), QPoint(r, y - half), e.colour, width);
        DrawWideLine(k, QPoint(l, y + half), QPoint(r, y + half), e.colour, width);
        DrawWideLine(k, QPoint(r, y - half), QPoint(r, y + half), e.colour, width);
        DrawWideLine(k, QPoint(l, y - half), QPoint(l, y - opening), e.colour, width);
        DrawWideLine(k, QPoint(l, y + opening), QPoint(l, y + half), e.colour, width);
        return;
    }
    case LegendSample::FilmInner:
    case LegendSample::FilmOuter: {
        // A piece of the strip lying down, its inner half below: three marks on the entry's half.
        k.DrawLine(x0, y - half, x1 + 1, y - half, DiagramAxisColour);
        k.DrawLine(x0, y + half, x1 + 1, y + half, DiagramAxisColour);
        const bool inner = e.sample == LegendSample::FilmInner;
        for (int i = 1; i <= 3; ++i) {
            const int x = x0 + (x1 - x0) * i / 4;
            k.DrawLine(x, inner ? y : y - half, x, inner ? y + half : y, e.colour);
        }
        return;
    }
    case LegendSample::Line:
        break;
    }
    k.SetLineStyle(e.lineStyle);
    const int width = ScaledPixels(e.lineWidth, k.LineScale());
    if (e.lineStyle == LineStyle::Solid) {
        k.SetLineWidth(width);
        k.DrawLine(x0, y, x1, y, e.colour);
    } else {
        DrawWideLine(k, QPoint(x0, y), QPoint(x1, y), e.colour, width);
    }
}

} // namespace

QRect LegendRoom(const Kernel& k, const QRect& table)
{
    const int right = table.isValid() ? table.left() - k.CharWidth() : k.ScreenWidth() - 4;
    const int bottom = std::min(LegendBottom(k), k.ScreenHeight());
    return QRect(QPoint(4, HeaderBottom(k) + 1), QPoint(right, bottom - 1));
}

QSize LegendSize(const Kernel& k, const std::vector<LegendEntry>& entries)
{
    int widest = 0;
    for (const LegendEntry& e : entries)
        widest = std::max(widest, TextWidth(k, e.name));
    // As LayOutLegend lays out one column with space between the rows.
    return QSize(7 * k.CharWidth() + widest, int(entries.size()) * (k.CharHeight() + 2) + 4);
}

int LegendNarrowest(const Kernel& k)
{
    return 7 * k.CharWidth() + TextWidth(k, QStringLiteral("MMMMMMMMMMMM"));
}

LegendLayout LayOutLegend(const Kernel& k, const std::vector<LegendEntry>& entries, const QRect& room)
{
    const int n = int(entries.size());
    const int sample = 4 * k.CharWidth();   // length of a sample line
    const int pad = 3 * k.CharWidth();      // before and after the sample and after the name
    if (n == 0 || room.width() < sample + pad + k.CharWidth())
        return {};
    int widest = 0;
    for (const LegendEntry& e : entries)
        widest = std::max(widest, TextWidth(k, e.name));
    LegendLayout l;
    // One column with a little space between the rows where it fits; else the rows close up.
    l.rowHeight = k.CharHeight() + 2;
    if (n * l.rowHeight + 4 > room.height())
        l.rowHeight = k.CharHeight();
    l.rows = std::min(n, (room.height() - 4) / l.rowHeight);
    if (l.rows <= 0)
        return {};
    l.columnWidth = std::min(sample + widest + pad, room.width());
    const int columns = std::min((n + l.rows - 1) / l.rows, room.width() / l.columnWidth);
    l.shown = std::min(n, columns * l.rows);
    const int height = l.rows * l.rowHeight + 4;
    l.box = QRect(room.left(), room.bottom() + 1 - height, columns * l.columnWidth, height);
    return l;
}

void DrawLegend(Kernel& k, const std::vector<LegendEntry>& entries, const LegendLayout& layout)
{
    if (layout.shown == 0)
        return;
    const StateGuard kept(k, StateGuard::Anchoring);
    const int sample = 4 * k.CharWidth();
    const QRect& box = layout.box;
    // A black box, so that the key reads over anything drawn beneath it.
    k.SetLineStyle(LineStyle::Solid);
    k.SetFill(0, ColorDarkGray, ColorDarkGray);
    k.FillBar(box.left(), box.top(), box.width(), box.height());
    k.SetTextAlign(AlignH::Left, AlignV::Centre);
    for (int i = 0; i < layout.shown && i < int(entries.size()); ++i) {
        const LegendEntry& e = entries[size_t(i)];
        const int x0 = box.left() + i / layout.rows * layout.columnWidth + k.CharWidth() / 2, x1 = x0 + sample;
        const int y = box.top() + 2 + layout.rowHeight / 2 + i % layout.rows * layout.rowHeight;
        DrawSample(k, e, x0, x1, y, layout.rowHeight);
        k.SetLineStyle(LineStyle::Solid);
        k.SetLineWidth(1);
        k.TextAt(x1 + k.CharWidth(), y, Fitted(k, e.name, layout.columnWidth - sample - 3 * k.CharWidth()), ColorWhite);
    }
}

} // namespace lumorra
