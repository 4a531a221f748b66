/*
 * Turns the choices of a look into numbers and names: PictureScale yields a frame's scale,
 * ScaledPixels applies it to a width or radius, and the option readers map words to switches and
 * styles.
 */
#include "picture/look.h"

#include "kernel/error.h"

#include <algorithm>
#include <cmath>

namespace lumorra {

double ProjectorScale(int areaHeight)
{
    // Dividing as double keeps the fraction: 750 rows give 1.5, while 400 give 0.8, raised to 1.
    return std::max(1.0, double(areaHeight) / ProjectorUnitRows);
}

double PictureScale(bool projector, int areaHeight, double pixelRatio)
{
    // The larger, not the product: ratio 2 with 750 rows stays 2.
    return projector ? std::max(pixelRatio, ProjectorScale(areaHeight)) : pixelRatio;
}

int ScaledPixels(int pixels, double scale)
{
    if (scale == 1.0)
        return pixels;
    // Halves round up: 3 pixels at 1.5 become 5.
    return std::max(1, int(std::lround(pixels * scale)));
}

bool ApplyLookOption(const QString& name, PictureLook& look)
{
    if (name == QLatin1String("bw"))
        look.blackWhite = true;
    else if (name == QLatin1String("projector"))
        look.projector = true;
    else if (name == QLatin1String("visibility"))
        look.visibility = true;
    else
        return false;
    return true;
}

PictureStyle StyleOption(const QString& value)
{
    // Comparing through StyleName keeps reading and writing in step.
    for (const PictureStyle style : {PictureStyle::Classic, PictureStyle::Modern, PictureStyle::Light})
        if (value == StyleName(style))
            return style;
    throw Error(QStringLiteral("--style %1: expected classic, modern or light").arg(value).toStdString());
}

QString StyleName(PictureStyle style)
{
    switch (style) {
    case PictureStyle::Modern: return QStringLiteral("modern");
    case PictureStyle::Light: return QStringLiteral("light");
    case PictureStyle::Classic: break;
    }
    return QStringLiteral("classic");
}

} // namespace lumorra
