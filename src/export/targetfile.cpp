#include "export/targetfile.h"

#include "export/animationfile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace lumorra {

TargetFile::TargetFile(const QString& path) : file_(path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        RaiseWriteError(path, info.isDir() ? QStringLiteral("it is a folder") : QStringLiteral("not a regular file"));
    if (!info.absoluteDir().exists())
        RaiseWriteError(path, QStringLiteral("the folder %1 does not exist").arg(QDir::toNativeSeparators(info.absolutePath())));
    // Unbuffered, so that a failing write (a full disk) fails at once, with
    // its reason; the writers buffer what they write themselves.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        RaiseWriteError(path, file_.errorString());
}

bool TargetFile::Write(const void* data, qint64 size)
{
    errno = 0;
    if (file_.write(static_cast<const char*>(data), size) == size)
        return true;
    failed_ = true;
    errno_ = errno;
    return false;
}

bool TargetFile::Seek(qint64 position)
{
    errno = 0;
    if (file_.seek(position))
        return true;
    failed_ = true;
    errno_ = errno;
    return false;
}

QString TargetFile::Reason() const
{
    if (errno_ != 0)
        return QString::fromLocal8Bit(std::strerror(errno_));
    return file_.errorString();
}

bool TargetFile::Commit()
{
    // The last buffered bytes are written here: a full disk may show only now.
    errno = 0;
    if (file_.commit())
        return true;
    errno_ = errno;
    return false;
}

} // namespace lumorra
