#include "dialogue/datafolder.h"

#include "kernel/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace lumorra {

QString DataFolderOf(const QString& executablePath)
{
    if (executablePath.isEmpty())
        return QString();
    const QString binFolder = QFileInfo(executablePath).absolutePath();
    // Started from the build folder (make run), the program has no installed data beside it:
    // it reads the source tree's, so a change to a text shows without an install.
    if (QDir(binFolder) == QDir(QStringLiteral(LUMORRA_BUILD_FOLDER)))
        return QDir::cleanPath(QStringLiteral(LUMORRA_SOURCE_DATA));
    return QDir::cleanPath(QDir(binFolder).filePath(QStringLiteral(LUMORRA_DATA_FROM_BIN)));
}

QString DataFolder()
{
    if (!QCoreApplication::instance())
        return QString();
    return DataFolderOf(QCoreApplication::applicationFilePath());
}

QString BuiltInPresetFile(const QString& dataFolder)
{
    const QString name = QStringLiteral("presets.ini");
    if (FileReadable(name))
        return name;
    if (dataFolder.isEmpty())
        return QString();
    const QString path = QDir(dataFolder).filePath(name);
    return FileReadable(path) ? QDir::cleanPath(path) : QString();
}

} // namespace lumorra
