#pragma once
// One named set of dialogue answers (presets.h reads and writes them).

#include "kernel/language.h"
#include "model/dialogueanswers.h"

#include <QString>

namespace lumorra {

struct Preset {
    QString id;               // the group in its file
    QString nameDe, nameEn;
    DialogueAnswers answers;
    bool builtIn = false;     // from the shipped file, not the user's
    // The demonstration needs the view fitted to the whole run ("fit=j" in its
    // file): what it shows lies partly outside the standard view.
    bool fitView = false;
    // The demonstration marks what the object hides of itself ("visibility=j").
    bool visibility = false;

    // The name in language (German, else English).
    QString Name(Language language) const;
};

} // namespace lumorra
