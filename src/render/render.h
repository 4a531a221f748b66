#pragma once
// The headless renderer: runs one parameter set of the simulation through the
// same parameter dialogue and animation step as the window, on an off-screen
// canvas, and writes every frame as a picture file.

#include "kernel/canvas.h"
#include "kernel/error.h"
#include "kernel/host.h"
#include "kernel/kernel.h"
#include "render/errors.h"
#include "simulation/simulation.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <vector>

namespace lumorra {

struct RenderOptions {
    // The dialogue's answers, as typed texts; read by the dialogue's own rules.
    QString object = QStringLiteral("s");
    QString simultaneous = QStringLiteral("j");
    QString flight = QStringLiteral("f");
    QString relativistic = QStringLiteral("n");
    QString forward = QStringLiteral("j");
    QString length = QStringLiteral("100");
    QString velocity = QStringLiteral("0.8");
    QString position = QStringLiteral("-15");
    QString rays = QStringLiteral("13");
    QString pictures = QStringLiteral("100");

    int language = 2;                 // 1 German, 2 English
    int width = 1920, height = 1080;  // drawing area
    QString outDir = QStringLiteral(".");
    QString format = QStringLiteral("png");
    bool onlyLast = false;
    QString tableFile;                // empty: no light-ray table
    bool help = false;
};

// Reads the options (without the program name). Raises UsageError naming the
// offending option. Does not check the dialogue's answers; FrameRenderer does.
RenderOptions ParseRenderArguments(const QStringList& args);
QString RenderUsage();

// Stands in for the question dialog: answers each prompt of the parameter
// dialogue with the text given for it. A question asked twice means the
// dialogue refused the answer; that raises UsageError instead of looping.
class ScriptedDialog : public QuestionDialog {
public:
    struct Answer {
        QString prompt;
        QString option;   // the command-line option that gave the answer
        QString text;
        int asked = 0;
    };
    std::vector<Answer> answers;

    void Ask(const QString& prompt, QString& answer, int language) override;
    bool IsVisible() const override { return false; }
};

// One run of the simulation on an off-screen canvas of the chosen size.
class FrameRenderer {
public:
    // Sets up kernel and simulation as the window does at start-up, answers the
    // parameter dialogue from the options and prepares the scene. Raises
    // UsageError for a bad answer or a parameter set that cannot be run.
    explicit FrameRenderer(const RenderOptions& options);

    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    FixedHost Host;
    Kernel K;
    Canvas Surface;
    ScriptedDialog Dialog;
    Simulation Sim;

    double StartTime = 0;     // SimTime of the first frame
    long ExpectedFrames = 0;  // frames the run should take
    long FrameLimit = 0;      // more than this means the run does not end

    // Draws the next frame; afterwards Finished() tells whether it was the last.
    // Raises Error when the run exceeds FrameLimit.
    void DrawFrame();
    bool Finished() const { return finished_; }
    long FramesDrawn() const { return frames_; }
    const QImage& Image() const { return Surface.image(); }

    // Puts the animation back to its first frame (for repeated measurements).
    void Restart();

private:
    void CheckScene() const;
    long CountFrames() const;

    bool finished_ = false;
    long frames_ = 0;
};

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

QString FrameFileName(long number, const QString& format);

// The whole program: options, rendering, files, progress and summary. Returns
// the exit status (0 done, 1 a file could not be written, 2 bad command line or
// parameter set). Messages go to err, the summary to out; progress is shown on
// err when showProgress is set.
int RunRender(const QStringList& args, std::FILE* out, std::FILE* err, bool showProgress);

} // namespace lumorra
