#pragma once
// The program's command line: the renderer's answer options (same names, same
// reader, same errors), the language, a preset, and starting the run at once.
// It is read before any window exists, so a bad option costs no display.

#include "dialogue/answeroptions.h"
#include "model/parameters.h"
#include "dialogue/presets.h"
#include "picture/look.h"
#include "picture/views.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lumorra {

struct LaunchOptions {
    // The answer options, read once; they stand over the preset's answers
    // and the first dialogue's defaults.
    AnswerOptions answers;
    Language language = Language::Unchosen;  // unchosen: ask at the first tick
    bool start = false;      // run the answers at once
    QString preset;          // empty: none
    ExtraViews views;        // switched on from the start
    PictureLook look;        // black and white, projector, style, from the start
    bool styleGiven = false; // --style given: it stands over the style remembered
    bool fitView = false;    // the preset asks for the view fitted to the run
    bool help = false;
    bool version = false;
};

// Raises Error with one line naming the option.
LaunchOptions ParseLaunchArguments(const QStringList& args);
// The help text; it ends with the presets' names.
QString LaunchUsage(const QList<Preset>& presets);
QString LaunchVersion();

// The answers the program starts with (CommandLineAnswers: the defaults,
// then the preset's answers, then the answer options), checked whole as a run
// would check them, with or without start. Raises Error with one line for an
// unknown preset (listing the presets) or a set the check refuses. Notes in
// options.fitView whether the preset asks for the fitted view.
DialogueAnswers LaunchAnswers(LaunchOptions& options, const QList<Preset>& presets);

} // namespace lumorra
