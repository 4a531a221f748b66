#include "export/framefiles.h"

#include "kernel/indexedimage.h"

#include <QDir>
#include <QImageWriter>
#include <QSaveFile>

namespace lumorra {

namespace {

std::string Str(const QString& s) { return s.toStdString(); }

bool IsPng(const QString& format) { return format == QLatin1String("png"); }

} // namespace

QString RayTableCsv(const PreparedRun& run)
{
    QString csv = QStringLiteral(
        "row,point,emission_x,emission_z,emission_time,direction_x,direction_z,arrival_time\n");
    const auto num = [](double v) { return QString::number(v, 'g', 17); };
    for (int r = 1; r <= run.Parameters().RowCount; ++r) {
        for (int k = 1; k <= run.Parameters().RayCount; ++k) {
            const RayPoint& p = run.Points()[r][k];
            csv += QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8\n")
                       .arg(r)
                       .arg(k)
                       .arg(num(p.Position.X), num(p.Position.Z), num(p.EmitTime), num(p.Direction.X),
                            num(p.Direction.Z), num(p.EmitTime + p.Position.Length));
        }
    }
    return csv;
}

void WriteFileAtomically(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw WriteError(Str(QStringLiteral("cannot write %1: %2").arg(path, file.errorString())));
}

void SaveFrame(const QImage& image, const QString& path, const QString& format)
{
    // A frame holds a few table colours: as a palette picture it encodes several
    // times faster and much smaller, with the same pixels.
    if (IsPng(format)) {
        const QImage indexed = ToIndexed8(image);
        if (!indexed.isNull())
            return SaveImage(indexed, path, format);
    }
    SaveImage(image, path, format);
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

FrameFileWriter::FrameFileWriter(const QString& folder, const QString& format)
    : folder_(folder), format_(format),
      queue_(2, [this](Item& item) { SaveImage(item.picture, item.path, format_); })
{
}

void FrameFileWriter::Add(const QImage& frame, std::int64_t number)
{
    queue_.RaiseIfFailed();
    // The colour table is found here, which also gives the worker an image
    // of its own; SaveFrame writes the same bytes.
    QImage picture = IsPng(format_) ? ToIndexed8(frame) : QImage();
    if (picture.isNull())
        picture = frame.copy();
    last_ = QDir(folder_).filePath(FrameFileName(number, format_));
    queue_.Put({std::move(picture), last_});
    ++count_;
}

void FrameFileWriter::Finish()
{
    queue_.Finish();
}

} // namespace lumorra
