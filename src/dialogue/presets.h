#pragma once
// Presets: named sets of dialogue answers, kept in INI files. The program
// ships its demonstrations in one file and keeps the user's own in another;
// both have the same layout:
//
//   [group-id]
//   name_de=Deutscher Name
//   name_en=English name
//   velocity=0.9          ; the answer options' names, values as typed
//   ...
//   fit=j                 ; optional: the view fitted to the whole run
//   visibility=j          ; optional: what the object hides of itself marked
//
// A key left out keeps the first dialogue's default. Values are read by the
// command line's reader (ApplyAnswerOption), so a preset means what the same
// options would mean on the command line.

#include "dialogue/preset.h"
#include "kernel/language.h"
#include "model/dialogueanswers.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace lumorra {

struct PresetList {
    QList<Preset> presets;    // built-ins first, then the user's, each in file order
    QString error;            // one line per file with a problem; empty when all is well
};

// Reads both files. A file that cannot be read (missing built-in file, a
// folder, no access, not INI) adds one line naming it to error and gives no
// presets; a readable file with unusable presets (a number answer that does
// not read, an empty character answer, an unknown key) adds one line naming
// the file and those presets, and its good presets stay. A missing user file
// is no error, and an empty user path is skipped. Messages in language (German, else
// English).
PresetList LoadPresets(const QString& builtInFile, const QString& userFile, Language language = Language::Unchosen);

// Where the user's presets live: presets.ini in the application's config folder.
QString UserPresetFile();

// Stores answers as the user preset name (trimmed; the same for both
// languages), replacing the user preset of that name (either language,
// any case) or adding one. A file that does not read whole (LoadPresets
// names it) is never written over: it is renamed to UnreadableCopyName, and
// a new file holds the presets that did read and the new one. Returns where
// such a file was kept, or nothing. Raises Error naming the file when it
// cannot be written or kept aside, when name is empty, or when the answers
// do not read.
QString SaveUserPreset(const QString& userFile, const QString& name, const DialogueAnswers& answers,
                       Language language = Language::Unchosen);
// Where a user file that does not read is kept: beside it, named for when
// ("presets.ini.unreadable-20261218-143005"), with "-2", "-3", ... added
// rather than replace an earlier one.
QString UnreadableCopyName(const QString& file, const QDateTime& when);

// The first preset whose id or German or English name is name (trimmed, any
// case); null when there is none. Built-ins come first in a loaded list, so
// they win over a user preset of the same name.
const Preset* FindPreset(const QList<Preset>& presets, const QString& name);

// The preset named on a command line ("--preset NAME"), found as FindPreset
// finds it; raises Error with one line that lists the presets there are.
const Preset& PresetOption(const QList<Preset>& presets, const QString& name);
// The help lines of the presets: each id with its English name.
QString PresetsHelp(const QList<Preset>& presets);

} // namespace lumorra
