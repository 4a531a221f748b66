// The file probe: what the program reads is a plain file, opened without waiting.

#include "kernel/files.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lumorra {

// The type is decided twice. Before the open, by name: opening a device can
// do things of its own, and a FIFO opened for reading waits for a writer.
// After it, on the opened file itself: the name may have been given to
// something else in between. The open does not wait (O_NONBLOCK), and reads
// wait again once the file is known to be a plain one.
bool OpenRegularFile(QFile& file, const QString& name, QString* reason)
{
    const auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (name.isEmpty())
        return fail(QStringLiteral("no file name"));
    if (!QFileInfo(name).isFile())
        return fail(QFileInfo::exists(name) ? QStringLiteral("not a regular file") : QStringLiteral("no such file"));
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const int flags = regular ? ::fcntl(fd, F_GETFL) : -1;
    if (!regular || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return fail(QStringLiteral("not a regular file"));
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file.errorString());
    }
    return true;
}

// True for an existing regular file (or a link to one) that can be opened for
// reading; never creates or changes anything.
bool FileReadable(const QString& name)
{
    QFile file;
    return OpenRegularFile(file, name);
}

} // namespace lumorra
