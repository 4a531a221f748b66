#include "kernel/programcontext.h"

#include <algorithm>

namespace lumorra {

QString ProgramTitleFromPath(const QString& path)
{
    // Folders may be separated either way; a "." in a folder name is not an extension.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    QString name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

} // namespace lumorra
