#pragma once
// What the chosen language changes beyond the texts: the information and
// help files and the letters of the yes answers.

#include "kernel/language.h"
#include "model/dialogueanswers.h"

#include <QString>

namespace lumorra {

// The information text file of a language.
QString InfoFileFor(Language language);
// The help file of a language (F1): the form, presets, views, projector,
// export, keys and menus, named as the window shows them in that language.
QString HelpFileFor(Language language);
// The answers with English yes letters when language is English, for the
// questions whose default is yes (simultaneous, forward); an answer no stays no.
DialogueAnswers AnswersInLanguage(DialogueAnswers answers, Language language);

} // namespace lumorra
