#include "export/framefilewriter.h"

#include "export/framefiles.h"

#include <QDir>

namespace lumorra {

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
    QImage picture = FramePicture(frame, format_);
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
