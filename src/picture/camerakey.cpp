// The camera picture's key: faces or the Doppler colour bar.

#include "picture/camerakey.h"

#include "kernel/color.h"
#include "kernel/language.h"
#include "kernel/stateguard.h"
#include "picture/cameracast.h"

#include <cmath>

namespace lumorra {

// Measured in the letters set at the time of the call, so the font size must be set before the
// layout asks for it. Both keys fit: with letters 16 high the height is 44, and the second line of
// names and the bar's numbers both start at 22 and end at 38.
int CameraKeyHeight(const Kernel& K)
{
    return 2 * K.CharHeight() + 12;
}

void DrawFaceKey(Kernel& K, const QRect& area, bool plate)
{
    struct Named {
        CameraFace face;
        const char* german;
        const char* english;
    };
    static constexpr Named Faces[] = {
        {CameraFace::Front, "vorn", "front"},        {CameraFace::Back, "hinten", "back"},
        {CameraFace::Near, "nahe Seite", "near side"}, {CameraFace::Far, "ferne Seite", "far side"},
        {CameraFace::Top, "oben", "top"},            {CameraFace::Bottom, "unten", "bottom"}};
    const StateGuard kept(K, StateGuard::Anchoring);
    K.SetTextAlign(AlignH::Left, AlignV::Top);
    const int box = K.CharHeight() - 2;
    int x = area.left(), y = area.top() + 4;
    for (const Named& f : Faces) {
        // A plate has a single row and so no depth, which leaves only its two broad sides to name.
        if (plate && f.face != CameraFace::Front && f.face != CameraFace::Back)
            continue;
        const QString name = Say(K.Language(), f.german, f.english);
        const int width = box + 4 + K.Surface()->textWidth(name) + 12;
        // The second condition keeps a name wider than the whole area on the current line, where a
        // break would only leave an empty line.
        if (x + width > area.right() && x > area.left()) {
            x = area.left();
            y += K.CharHeight() + 2;
        }
        K.Surface()->brushColor = FromQRgb(FaceColour(f.face));
        K.Surface()->fillRect(x, y + 1, x + box, y + 1 + box);
        K.TextAt(x + box + 4, y, name, ColorLightGray);
        x += width;
    }
}

void DrawDopplerBar(Kernel& K, const QRect& area, const DopplerColours& table)
{
    const StateGuard kept(K, StateGuard::Anchoring);
    K.SetTextAlign(AlignH::Left, AlignV::Top);
    if (!table.Available()) {
        K.TextAt(area.left(), area.top() + 4, table.Problem(), ColorYellow);
        return;
    }
    const int label = K.Surface()->textWidth(QStringLiteral("D ")) + 4;
    K.TextAt(area.left(), area.top() + 4, QStringLiteral("D"), ColorWhite);
    const int left = area.left() + label, right = area.right() - 2 * K.CharWidth();
    const int top = area.top() + 4, height = K.CharHeight() - 2;
    // Too narrow for a bar, the key stays at its letter; this also keeps the divisor right - left
    // below above zero.
    if (right <= left + 8)
        return;
    // D on a logarithmic scale from 1/4 to 4.
    const auto xOf = [&](double d) { return left + int(std::lround((std::log2(d) + 2) / 4 * (right - left))); };
    // One column per pixel, its D by the inverse of xOf, so colours and marks agree: with left 100
    // and right 500, x = 400 gives 2^(4 * 300 / 400 - 2) = 2, and xOf(2) is 400 again.
    for (int x = left; x <= right; ++x) {
        const Rgb8 c = table.Colour(std::exp2(4.0 * (x - left) / (right - left) - 2));
        K.Surface()->brushColor = Pack(c.r, c.g, c.b);
        K.Surface()->fillRect(x, top, x + 1, top + height);
    }
    K.SetTextAlign(AlignH::Centre, AlignV::Top);
    for (const double d : {0.25, 0.5, 1.0, 2.0, 4.0}) {
        const int x = xOf(d);
        K.DrawLine(x, top + height, x, top + height + 3, ColorLightGray);
        K.TextAt(x, top + height + 4, QString::number(d), ColorLightGray);
    }
}

} // namespace lumorra
