#pragma once
// What the animation writers share: the temporary file they write into, their
// error messages and the checks on each frame. Internal to src/render.

#include "export/errors.h"

#include <QImage>
#include <QRect>
#include <QSaveFile>
#include <QSize>
#include <QString>

#include <cstdint>

namespace lumorra {

// "cannot write <path>: <reason>", as a WriteError.
[[noreturn]] void RaiseWriteError(const QString& path, const QString& reason);

// The file a writer fills: a QSaveFile, so that the data goes to a temporary
// file beside path and only Commit() puts it in place. Remembers why a write
// failed: QSaveFile reports a failed write as "Unknown error" until it commits.
class TargetFile {
public:
    // Raises WriteError when the file cannot be created, and for targets that
    // are not plain files (QSaveFile would rename its temporary file over a device).
    explicit TargetFile(const QString& path);

    bool Write(const void* data, qint64 size);
    bool Seek(qint64 position);
    qint64 Position() const { return file_.pos(); }
    qint64 Size() const { return file_.size(); }
    bool Failed() const { return failed_; }
    // Why the last write or seek, or the commit, failed.
    QString Reason() const;
    bool Commit();

private:
    QSaveFile file_;
    bool failed_ = false;
    int errno_ = 0;
};

// The frame as Format_RGB32, checked against the writer's size and a duration
// >= 0 (raises Error otherwise). Other formats are converted.
QImage CheckedFrame(const QImage& frame, QSize size, int durationMs, const QString& path);

// The time a GIF stores for a frame of ms: whole hundredths of a second, at
// least 2 (browsers play anything shorter at 100 ms).
std::int64_t GifDelayCs(std::int64_t ms);

// The GIF writer's choice for a changed rectangle: whether rect of frame, with
// the pixels that equal previous's made transparent, has fewer runs of equal
// values than as it is. Rows count as LZW reads them, one after the other.
bool FewerRunsWithTransparency(const QImage& frame, const QImage& previous, const QRect& rect);

} // namespace lumorra
