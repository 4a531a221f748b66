// The key to the lines of the picture.

#include "simulation/legend.h"

#include "kernel/language.h"
#include "simulation/frame.h"
#include "simulation/spacetimestyle.h"

#include <algorithm>

namespace lumorra {

std::vector<LegendEntry> LegendEntries(int language, bool headOn, bool compare, bool spaceTime,
                                       const PictureLook& look)
{
    const auto say = [language](const char* german, const char* english) { return Say(language, german, english); };
    // As the frame draws them: in black and white the rays dotted (dashed from
    // beyond the camera) and the outline thicker than the object.
    const int ray = look.blackWhite ? 3 : 1, farRay = look.blackWhite ? 2 : 1;
    const int rayWidth = look.projector ? 2 : 1, outline = look.blackWhite ? 5 : 3;
    std::vector<LegendEntry> e{
        {say("Objekt beim Foto (ruhend)", "object at the photograph"), ColorDarkGray, 4, 1, false},
        {say("Objekt, während es aussendet", "object while it emits"), ColorWhite, 1, 3, false},
        {say("Lichtstrahlen", "light rays"), ColorYellow, ray, rayWidth, false},
        {say("Licht unterwegs", "light on its way"), ColorYellow, 1, 1, true},
        {say("Kontur des Fotos", "outline of the photograph"), ColorLightRed, 1, outline, false},
    };
    if (headOn) {
        e.push_back({say("Strahlen hinter der Kamera", "rays from beyond the camera"), ColorBrown, farRay, rayWidth,
                     false});
        e.push_back({say("Kontur hinter der Kamera", "outline beyond the camera"), ColorRed, 1, outline, false});
    }
    if (compare)
        e.push_back({say("Kontur der anderen Rechnung", "outline of the other calculation"), ColorLightCyan, 2,
                     look.blackWhite ? 3 : 1, false});
    e.push_back({say("Kamera", "camera"), ColorLightGray, 1, 3, false});
    if (spaceTime) {
        e.push_back({say("Weltlinien des Objekts", "worldlines of the object"), DiagramObjectColour, 1, 1, false});
        e.push_back({say("Aussendung (Ereignis)", "emission event"), ColorLightRed, 1, 1, true});
        e.push_back({say("Weltlinie der Kamera", "worldline of the camera"), DiagramCameraColour, 1, 1, false});
        e.push_back({say("jetzige Zeit", "current time"), DiagramTimeColour, look.blackWhite ? 4 : 1, 1, false});
        e.push_back({say("Lichtkegel der Kamera", "light cone of the camera"), DiagramConeColour, 2, 1, false});
        e.push_back({say("Film: angekommenes Licht", "film: light arrived"), ColorLightRed, 1, 1, false});
        e.push_back({say("Film: Objekt beim Foto ohne Laufzeit", "film: object at the photograph, no delay"),
                     DiagramCompareColour, 1, 1, false});
    }
    return e;
}

void DrawLegend(Kernel& k, const std::vector<LegendEntry>& entries, int left, int bottom)
{
    const int h = k.TextAlignH, v = k.TextAlignV;
    const int row = k.CharHeight + 2;
    const int sample = 4 * k.CharWidth;   // length of a sample line
    int width = 0;
    for (const LegendEntry& e : entries)
        width = std::max(width, k.DrawCanvas ? k.DrawCanvas->textWidth(e.name) : 0);
    const int top = bottom - row * int(entries.size()) - 4;
    // A black box, so that the key reads over anything drawn beneath it.
    k.SetLineStyle(1);
    k.SetFill(0, ColorDarkGray, ColorDarkGray);
    k.FillBar(left, top, sample + width + 3 * k.CharWidth, bottom - top);
    k.SetTextAlign(0, 1);
    int y = top + 2 + row / 2;
    for (const LegendEntry& e : entries) {
        const int x0 = left + k.CharWidth / 2, x1 = x0 + sample;
        if (e.dot) {
            k.SetFill(255, e.colour, e.colour);
            const int radius = ScaledPixels(DotRadius, k.LineScale);
            k.DrawEllipse((x0 + x1) / 2, y, radius, radius);
        } else {
            k.SetLineStyle(e.lineStyle);
            const int width = ScaledPixels(e.lineWidth, k.LineScale);
            if (e.lineStyle == 1) {
                k.SetLineWidth(width);
                k.DrawLine(x0, y, x1, y, e.colour);
            } else {
                DrawWideLine(k, QPoint(x0, y), QPoint(x1, y), e.colour, width);
            }
        }
        k.SetLineStyle(1);
        k.SetLineWidth(1);
        k.TextAt(x1 + k.CharWidth, y, e.name, ColorWhite);
        y += row;
    }
    k.SetTextAlign(h, v);
}

} // namespace lumorra
