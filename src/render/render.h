#pragma once
// The headless renderer: reads a parameter set from the command line as the
// window reads its answers, runs it off-screen through the simulation's run
// model, and writes every frame as a picture file.

#include "dialogue/answeroptions.h"
#include "dialogue/presets.h"
#include "export/animationwriter.h"
#include "kernel/language.h"
#include "model/parameters.h"
#include "picture/look.h"
#include "picture/views.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace lumorra {

struct RenderOptions {
    // The answer options, read once; they stand over the preset's answers.
    AnswerOptions answers;
    QString preset;                   // empty: none

    Language language = Language::English;
    int width = 1920, height = 1080;  // drawing area
    QString outDir = QStringLiteral(".");
    QString format = QStringLiteral("png");
    bool onlyLast = false;
    QString tableFile;                // empty: no light-ray table
    QString measurementsFile;         // empty: no measurements
    QString cameraTableFile;          // empty: no table of the corners in the camera picture
    bool compare = false;             // the other calculation's outline on the finished picture
    bool fit = false;                 // the world window widened to fit the whole run
    ExtraViews views;                 // diagram, measurements, legend
    PictureLook look;                 // black and white, projector, visibility
    // The whole run as one animation file (.gif, .mp4, .webm); empty: none.
    QString animation;
    int frameMs = 0;                  // 0: DefaultFrameMs
    AnimationOptions animationOptions;
    // Frames are written when asked for (--out, --format, --only-last) or
    // when no animation is.
    bool framesAsked = false;
    bool help = false;
    bool version = false;
};

// Reads the options (without the program name). Raises UsageError naming the
// offending option.
RenderOptions ParseRenderArguments(const QStringList& args);
// The help text; it ends with the presets' names.
QString RenderUsage(const QList<Preset>& presets);
QString RenderVersion();
// The presets the renderer knows: presets.ini in the working folder or the
// data folder beside the program, then the user's own.
QList<Preset> RenderPresets();

// The answers of the options (CommandLineAnswers: the defaults, then the
// preset's answers, then the answer options). Raises UsageError for an
// unknown preset, listing the presets.
DialogueAnswers RenderAnswers(const RenderOptions& options, const QList<Preset>& presets = {});
// The parameter set of those answers, read and checked as the window reads
// and checks it; raises UsageError with one line naming the option.
ParameterSet RenderParameters(const RenderOptions& options, const QList<Preset>& presets = {});

// The whole program: options, rendering, files, progress and summary. Returns
// the exit status (0 done, 1 a file could not be written, 2 bad command line or
// parameter set, 130 stopped by RequestStop). Messages go to err, the summary
// to out; progress is shown on err when showProgress is set.
int RunRender(const QStringList& args, std::FILE* out, std::FILE* err, bool showProgress);
// Asks a running RunRender to stop before its next frame, leaving no partial
// animation file; safe to call from a signal handler.
void RequestStop();

} // namespace lumorra
