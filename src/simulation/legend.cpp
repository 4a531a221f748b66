// The key to the lines of the picture.

#include "simulation/legend.h"

#include "kernel/language.h"
#include "simulation/frame.h"
#include "simulation/spacetimestyle.h"

#include <algorithm>

namespace lumorra {

// Builds the key as plain data and then draws it. LegendEntries decides which lines appear and
// settles colour, pattern and unscaled width for the chosen look; DrawLegend knows nothing of
// those choices, draws the entries in list order from top to bottom and applies the kernel's
// LineScale. A new kind of line therefore needs only an entry here, and its place in the list is
// its row in the box.
std::vector<LegendEntry> LegendEntries(Language language, bool headOn, bool compare, bool spaceTime,
                                       const PictureLook& look)
{
    const auto say = [language](const char* german, const char* english) { return Say(language, german, english); };
    // As the frame draws them: in black and white the rays dotted (dashed from
    // beyond the camera) and the outline thicker than the object.
    const LineStyle ray = look.blackWhite ? LineStyle::Dot : LineStyle::Solid;
    const LineStyle farRay = look.blackWhite ? LineStyle::Dash : LineStyle::Solid;
    // Widths before scaling: the projector affects only the rays, black and white only the
    // outlines.
    const int rayWidth = look.projector ? 2 : 1, outline = look.blackWhite ? 5 : 3;
    std::vector<LegendEntry> e{
        {say("Objekt beim Foto (ruhend)", "object at the photograph"), ColorDarkGray, LineStyle::DashDot, 1, false},
        {say("Objekt, während es aussendet", "object while it emits"), ColorWhite, LineStyle::Solid, 3, false},
        {say("Lichtstrahlen", "light rays"), ColorYellow, ray, rayWidth, false},
        {say("Licht unterwegs", "light on its way"), ColorYellow, LineStyle::Solid, 1, true},
        {say("Kontur des Fotos", "outline of the photograph"), ColorLightRed, LineStyle::Solid, outline, false},
    };
    if (headOn) {
        e.push_back({say("Strahlen hinter der Kamera", "rays from beyond the camera"), ColorBrown, farRay, rayWidth,
                     false});
        e.push_back({say("Kontur hinter der Kamera", "outline beyond the camera"), ColorRed, LineStyle::Solid, outline, false});
    }
    // Dashed in either look, so that it differs from the solid outlines by pattern as well as
    // colour.
    if (compare)
        e.push_back({say("Kontur der anderen Rechnung", "outline of the other calculation"), ColorLightCyan, LineStyle::Dash,
                     look.blackWhite ? 3 : 1, false});
    e.push_back({say("Kamera", "camera"), ColorLightGray, LineStyle::Solid, 3, false});
    if (spaceTime) {
        e.push_back({say("Weltlinien des Objekts", "worldlines of the object"), DiagramObjectColour, LineStyle::Solid, 1, false});
        e.push_back({say("Aussendung (Ereignis)", "emission event"), ColorLightRed, LineStyle::Solid, 1, true});
        e.push_back({say("Weltlinie der Kamera", "worldline of the camera"), DiagramCameraColour, LineStyle::Solid, 1, false});
        e.push_back({say("jetzige Zeit", "current time"), DiagramTimeColour, look.blackWhite ? LineStyle::DashDot : LineStyle::Solid, 1, false});
        e.push_back({say("Lichtkegel der Kamera", "light cone of the camera"), DiagramConeColour, LineStyle::Dash, 1, false});
        e.push_back({say("Film: angekommenes Licht", "film: light arrived"), ColorLightRed, LineStyle::Solid, 1, false});
        e.push_back({say("Film: Objekt beim Foto ohne Laufzeit", "film: object at the photograph, no delay"),
                     DiagramCompareColour, LineStyle::Solid, 1, false});
    }
    return e;
}

void DrawLegend(Kernel& k, const std::vector<LegendEntry>& entries, int left, int bottom)
{
    // The text alignment belongs to the caller and is put back at the end; the fill is not
    // restored.
    const AlignH h = k.Text().HorizontalAlign();
    const AlignV v = k.Text().VerticalAlign();
    const int row = k.CharHeight + 2;
    const int sample = 4 * k.CharWidth;   // length of a sample line
    // The widest name sets the box width. With no DrawCanvas it stays 0 and the box holds just the
    // sample and the margins.
    int width = 0;
    for (const LegendEntry& e : entries)
        width = std::max(width, k.DrawCanvas ? k.DrawCanvas->textWidth(e.name) : 0);
    // The box grows upwards from bottom, with 2 pixels spare above and below the rows. With
    // CharHeight 14 and six entries, row is 16 and top is bottom - 100; the first row is centred
    // at top + 10, the last at top + 90.
    const int top = bottom - row * int(entries.size()) - 4;
    // A black box, so that the key reads over anything drawn beneath it.
    k.SetLineStyle(LineStyle::Solid);
    k.SetFill(0, ColorDarkGray, ColorDarkGray);
    // Of the three extra cells, half a cell lies before the sample, one between sample and name,
    // and one and a half after the longest name.
    k.FillBar(left, top, sample + width + 3 * k.CharWidth, bottom - top);
    k.SetTextAlign(AlignH::Left, AlignV::Centre);
    int y = top + 2 + row / 2;
    for (const LegendEntry& e : entries) {
        const int x0 = left + k.CharWidth / 2, x1 = x0 + sample;
        if (e.dot) {
            k.SetFill(255, e.colour, e.colour);
            const int radius = ScaledPixels(DotRadius, k.LineScale);
            k.DrawEllipse((x0 + x1) / 2, y, radius, radius);
        } else {
            k.SetLineStyle(e.lineStyle);
            // This width is the sample's line width and hides the text width above, which the box
            // has already used.
            const int width = ScaledPixels(e.lineWidth, k.LineScale);
            if (e.lineStyle == LineStyle::Solid) {
                k.SetLineWidth(width);
                k.DrawLine(x0, y, x1, y, e.colour);
            } else {
                DrawWideLine(k, QPoint(x0, y), QPoint(x1, y), e.colour, width);
            }
        }
        // Dot entries set no line style of their own, so a pattern left from the row before would
        // still be in force for them, and for the caller after the last row.
        k.SetLineStyle(LineStyle::Solid);
        k.SetLineWidth(1);
        k.TextAt(x1 + k.CharWidth, y, e.name, ColorWhite);
        y += row;
    }
    k.SetTextAlign(h, v);
}

} // namespace lumorra
