#include "export/framefiles.h"

#include "export/writeerror.h"
#include "kernel/indexedimage.h"

#include <QImageWriter>
#include <QSaveFile>

#include <string>

namespace lumorra {

namespace {

std::string Str(const QString& s) { return s.toStdString(); }

} // namespace

void WriteFileAtomically(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw WriteError(Str(QStringLiteral("cannot write %1: %2").arg(path, file.errorString())));
}

QImage FramePicture(const QImage& image, const QString& format)
{
    // A frame holds a few table colours: as a palette picture it encodes several
    // times faster and much smaller, with the same pixels.
    return format == QLatin1String("png") ? ToIndexed8(image) : QImage();
}

void SaveFrame(const QImage& image, const QString& path, const QString& format)
{
    const QImage indexed = FramePicture(image, format);
    SaveImage(indexed.isNull() ? image : indexed, path, format);
}

void SaveImage(const QImage& image, const QString& path, const QString& format)
{
    // QSaveFile writes to a temporary file beside path and renames it into
    // place on commit; without a commit the temporary file is removed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw WriteError(Str(QStringLiteral("cannot write %1: %2").arg(path, file.errorString())));
    QImageWriter writer(&file, format.toLatin1());
    if (!writer.write(image)) {
        file.cancelWriting();
        throw WriteError(Str(QStringLiteral("cannot write %1: %2").arg(path, writer.errorString())));
    }
    if (!file.commit())
        throw WriteError(Str(QStringLiteral("cannot write %1: %2").arg(path, file.errorString())));
}

QString FrameFileName(std::int64_t number, const QString& format)
{
    return QStringLiteral("frame-%1.%2").arg(qlonglong(number), 4, 10, QLatin1Char('0')).arg(format);
}

} // namespace lumorra
