/*
 * Keeps one settings entry per kind of file, read and written through the same key helper, so
 * saving a picture leaves the proposal for animations alone.
 */
#include "shell/savefolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace lumorra {

namespace {

QString Key(SaveKind kind)
{
    return kind == SaveKind::Picture ? QStringLiteral("saveFolders/pictures") : QStringLiteral("saveFolders/animations");
}

} // namespace

QString SaveFolder(SaveKind kind)
{
    const QString last = QSettings().value(Key(kind)).toString();
    // A remembered folder that is gone is passed over but stays stored, so it counts again once it
    // is back.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString standard = QStandardPaths::writableLocation(
        kind == SaveKind::Picture ? QStandardPaths::PicturesLocation : QStandardPaths::MoviesLocation);
    if (!standard.isEmpty() && QFileInfo(standard).isDir())
        return standard;
    return QDir::homePath();
}

void RememberSaveFolder(SaveKind kind, const QString& file)
{
    // Saving /a/b/c.png stores /a/b.
    QSettings().setValue(Key(kind), QFileInfo(file).absolutePath());
}

} // namespace lumorra
