#pragma once
// A picture drawn with few colours as a palette picture: PNG files of frames
// and of "Grafik speichern" encode several times faster and much smaller so,
// with the same pixels.

#include <QImage>

namespace lumorra {

// The same picture with a colour table; a null image when it has more than 256 colours.
QImage ToIndexed8(const QImage& image);

} // namespace lumorra
