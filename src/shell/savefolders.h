#pragma once
// Where the save dialogs open: in the folder the user last saved that kind of
// file to (kept across sessions in the program's settings), else in the
// user's Pictures folder for pictures and Videos folder for animations, and
// never in the folder the program was started from (often its own).

#include <QString>

namespace lumorra {

enum class SaveKind { Picture, Animation };

// The folder to propose: the last one used when it still exists, else the
// user's Pictures or Videos folder when it exists, else the home folder.
QString SaveFolder(SaveKind kind);
// Remembers the folder of file, a file just written.
void RememberSaveFolder(SaveKind kind, const QString& file);

} // namespace lumorra
