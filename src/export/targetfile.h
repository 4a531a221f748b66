#pragma once
// The file an animation writer fills. Internal to src/export.

#include <QSaveFile>
#include <QString>

namespace lumorra {

// A QSaveFile, so that the data goes to a temporary file beside path and only
// Commit() puts it in place. Remembers why a write failed: QSaveFile reports
// a failed write as "Unknown error" until it commits.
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

} // namespace lumorra
