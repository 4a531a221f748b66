#pragma once
// The files an export writes beside (or instead of) an animation: picture
// files and other data. Every file goes through a temporary file beside it,
// so a path holds either the complete file or what it held before.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>

namespace lumorra {

// Writes data to path through a temporary file in the same folder, so that
// path either holds the complete file or is left untouched. Raises WriteError.
void WriteFileAtomically(const QString& path, const QByteArray& data);
// Encodes image as "png" or "bmp" and writes it the same way.
void SaveImage(const QImage& image, const QString& path, const QString& format);
// SaveImage for a frame: a PNG is written with a colour table when the frame
// has no more than 256 colours (the pixels stay the same).
void SaveFrame(const QImage& image, const QString& path, const QString& format);
// The picture SaveFrame writes of image in format: for a PNG the frame with a
// colour table where it has one, else a null image (the frame is written as it is).
QImage FramePicture(const QImage& image, const QString& format);

// "frame-0001.png": four digits at least, more when needed.
QString FrameFileName(std::int64_t number, const QString& format);

} // namespace lumorra
