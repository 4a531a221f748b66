#pragma once
// The headless renderer: reads a parameter set from the command line as the
// window reads its answers, runs it off-screen through the simulation's run
// model, and writes every frame as a picture file.

#include "kernel/canvas.h"
#include "kernel/error.h"
#include "kernel/host.h"
#include "kernel/kernel.h"
#include "render/errors.h"
#include "render/export.h"
#include "simulation/offscreenrun.h"
#include "simulation/simulation.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <vector>

namespace lumorra {

struct RenderOptions {
    // The dialogue's answers, as typed; read and checked by the dialogue's own rules.
    DialogueAnswers answers;

    int language = 2;                 // 1 German, 2 English
    int width = 1920, height = 1080;  // drawing area
    QString outDir = QStringLiteral(".");
    QString format = QStringLiteral("png");
    bool onlyLast = false;
    QString tableFile;                // empty: no light-ray table
    QString measurementsFile;         // empty: no measurements
    bool compare = false;             // the other calculation's outline on the finished picture
    bool fit = false;                 // the world window widened to fit the whole run
    ExtraViews views;                 // diagram, measurements, legend
    // The whole run as one animation file (.gif, .mp4, .webm); empty: none.
    QString animation;
    int frameMs = 0;                  // 0: the run's pause
    AnimationOptions animationOptions;
    // Frames are written when asked for (--out, --format, --only-last) or
    // when no animation is.
    bool framesAsked = false;
    bool help = false;
};

// Reads the options (without the program name). Raises UsageError naming the
// offending option. The answers are stored as typed; RenderParameters reads
// and checks them.
RenderOptions ParseRenderArguments(const QStringList& args);
QString RenderUsage();

// The parameter set of the options, read and checked as the window reads and
// checks it; raises UsageError with one line naming the option. A set that
// never ends (backward with time step 0) is refused here too: the window runs
// it for ever, but a renderer would never finish.
ParameterSet RenderParameters(const RenderOptions& options);

// The light-ray table of the prepared scene as CSV: a header, then one line
// per point of every row.
QString RayTableCsv(const Simulation& sim);

// Writes data to path through a temporary file in the same folder, so that
// path either holds the complete file or is left untouched. Raises WriteError.
void WriteFileAtomically(const QString& path, const QByteArray& data);
// Encodes image as "png" or "bmp" and writes it the same way.
void SaveImage(const QImage& image, const QString& path, const QString& format);
// SaveImage for a frame: a PNG is written with a colour table when the frame
// has no more than 256 colours (the pixels stay the same).
void SaveFrame(const QImage& image, const QString& path, const QString& format);
// The same picture with a colour table; a null image when it has more than 256 colours.
QImage ToIndexed8(const QImage& image);

QString FrameFileName(std::int64_t number, const QString& format);

// The whole program: options, rendering, files, progress and summary. Returns
// the exit status (0 done, 1 a file could not be written, 2 bad command line or
// parameter set, 130 stopped by RequestStop). Messages go to err, the summary
// to out; progress is shown on err when showProgress is set.
int RunRender(const QStringList& args, std::FILE* out, std::FILE* err, bool showProgress);
// Asks a running RunRender to stop before its next frame, leaving no partial
// animation file; safe to call from a signal handler.
void RequestStop();

} // namespace lumorra
