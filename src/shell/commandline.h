#pragma once
// The program's command line: the renderer's answer options (same names, same
// reader, same errors), the language, a preset, and starting the run at once.
// It is read before any window exists, so a bad option costs no display.

#include "simulation/parameters.h"
#include "simulation/presets.h"
#include "simulation/views.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace lumorra {

struct LaunchOptions {
    // Answer options in the order given, as (name, value); applied over the
    // first dialogue's defaults and the preset's answers.
    QList<QPair<QString, QString>> answerOptions;
    int language = 0;        // 0: ask at the first tick; 1 German, 2 English
    bool start = false;      // run the answers at once
    QString preset;          // empty: none
    ExtraViews views;        // switched on from the start
    bool help = false;
    bool version = false;
};

// Raises Error with one line naming the option.
LaunchOptions ParseLaunchArguments(const QStringList& args);
QString LaunchUsage();
QString LaunchVersion();

// The answers the program starts with: the first dialogue's defaults (with
// English yes letters when English is chosen), then the preset's answers, then
// the answer options. Raises Error for an unknown preset or an answer that
// does not read; with start, also for a set the check refuses.
DialogueAnswers LaunchAnswers(const LaunchOptions& options, const QList<Preset>& presets);

} // namespace lumorra
