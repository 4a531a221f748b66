#pragma once
// Where the program's data lies once installed: the information texts and
// presets.ini are in <prefix>/share/lumorra when the program is
// <prefix>/bin/Lumorra, whatever the prefix (or wherever the build put the
// data folder against the program's folder: CMAKE_INSTALL_BINDIR and
// CMAKE_INSTALL_DATADIR). Only that way between the two is fixed at build time.
// A program in the build folder itself reads the data folder of the source tree.

#include <QString>

namespace lumorra {

// The data folder of a program at executablePath (by default share/lumorra
// beside the executable's folder), as a clean absolute path. Empty for an
// empty path.
QString DataFolderOf(const QString& executablePath);

// The running program's data folder; empty before the application object exists.
QString DataFolder();
// The presets that come with the program, looked for as the information texts
// are: presets.ini in the working folder, else in dataFolder. Empty when
// neither is readable.
QString BuiltInPresetFile(const QString& dataFolder);

} // namespace lumorra
