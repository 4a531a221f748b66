#pragma once
// How a picture is drawn, apart from what it shows: black ink on white paper
// for printing, lines and letters grown for a projector, and the style. All
// off and classic, every pixel is the screen's own.

#include <QString>

namespace lumorra {

// classic: exact pixels, monospace letters, the screen's colours on black;
// modern: smooth lines and sans letters in muted colours on a dark page, the
// labels without boxes; light: modern on a white page. Black and white
// (blackWhite) stands over the style.
enum class PictureStyle { Classic, Modern, Light };

struct PictureLook {
    bool blackWhite = false;  // ink on paper, on a one-bit surface
    bool projector = false;   // grown with the drawing area's height, rays at least 2 pixels, bright labels
    bool visibility = false;  // what the object hides of itself drawn dim and dashed
    PictureStyle style = PictureStyle::Classic;

    bool operator==(const PictureLook&) const = default;
};

// What stands at 500 rows is drawn as on the screen, a taller area grows it
// in proportion (the screen's letters, 11 pixels tall, so stay above a 50th
// of the height); a smaller one keeps the screen's sizes, since shrinking
// them would make thin lines vanish.
constexpr int ProjectorUnitRows = 500;
double ProjectorScale(int areaHeight);

// The scale of a frame's lines, dots and letters: the surface's pixels per
// window pixel (1, unless it is drawn for a scaled screen), grown further for
// a projector by the area's height in the surface's own pixels.
double PictureScale(bool projector, int areaHeight, double pixelRatio);

// pixels grown by scale, rounded, never below 1; exactly pixels at scale 1.
int ScaledPixels(int pixels, double scale);

// A command-line switch of the look ("bw", "projector", "visibility", without the dashes)
// switched on in look; false for any other name. Both programs read these names.
bool ApplyLookOption(const QString& name, PictureLook& look);

// The style named by value ("classic", "modern", "light"), as both programs'
// --style and the remembered choice read it; raises Error naming the option
// and the names it takes for any other value.
PictureStyle StyleOption(const QString& value);
// The name StyleOption reads back as style.
QString StyleName(PictureStyle style);

} // namespace lumorra
