/*
 * Derives the data folder from the executable's folder and a path fixed at compile time, without
 * checking that the folder exists.
 */
#include "shell/datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace lumorra {

QString DataFolderOf(const QString& executablePath)
{
    if (executablePath.isEmpty())
        return QString();
    const QString binFolder = QFileInfo(executablePath).absolutePath();
    return QDir::cleanPath(QDir(binFolder).filePath(QStringLiteral(LUMORRA_DATA_FROM_BIN)));
}

QString DataFolder()
{
    // applicationFilePath() needs the application object; before there is one, the answer is
    // empty.
    if (!QCoreApplication::instance())
        return QString();
    return DataFolderOf(QCoreApplication::applicationFilePath());
}

} // namespace lumorra
