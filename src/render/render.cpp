/*
 * Turns a command line into a rendered run and an exit status. RunRender drives it:
 * ParseRenderArguments fills a RenderOptions, PrepareRender combines it with the presets into a
 * checked ParameterSet, and Render hands both to ExportRun, then writes the extra tables and the
 * summary. PrepareRender has to come before Render because a preset may switch on view settings in
 * the options. Bad input travels as exceptions that RunRender turns into a message and a status.
 * The one piece of shared state is the stop flag, set by RequestStop and polled during the export.
 */
#include "render/render.h"

#include "dialogue/answeroptions.h"
#include "dialogue/datafolder.h"
#include "export/export.h"
#include "export/framefiles.h"
#include "export/usageerror.h"
#include "export/writeerror.h"
#include "kernel/error.h"
#include "kernel/kernel.h"
#include "kernel/parse.h"
#include "picture/look.h"
#include "model/measurements.h"
#include "model/picturerotation.h"
#include "model/preparedrun.h"
#include "render/cameratablefile.h"
#include "model/scene.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSize>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <string>

namespace lumorra {

namespace {

// Sizes beyond this would need gigabytes for one frame.
constexpr int MaxSide = 16384;
// The scene keeps a 50-pixel margin on every side.
constexpr int MinSide = 101;

std::string Str(const QString& s) { return s.toStdString(); }

// Declared noreturn so that a function whose catch block ends here, such as RenderAnswers, needs
// no return value after it.
[[noreturn]] void Refuse(const QString& message) { throw UsageError(Str(message)); }

// Writes width and height only after both numbers pass, so a refused size leaves the caller's
// values as they were.
void ParseSize(const QString& text, int& width, int& height)
{
    // At most six digits a side, so toInt cannot overflow: 999999 still fits an int and is then
    // turned down by the range check below.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,6})x(\\d{1,6})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        Refuse(QStringLiteral("--size %1: expected WIDTHxHEIGHT in pixels, e.g. 1920x1080").arg(text));
    const int w = m.captured(1).toInt();
    const int h = m.captured(2).toInt();
    // Both limits are themselves allowed: 101x101 and 16384x16384 pass, 100x1080 does not.
    if (w < MinSide || h < MinSide || w > MaxSide || h > MaxSide)
        Refuse(QStringLiteral("--size %1: width and height must lie between %2 and %3")
                   .arg(text).arg(MinSide).arg(MaxSide));
    width = w;
    height = h;
}

// The longest time a GIF frame can show: 65535 hundredths of a second.
constexpr int MaxGifMs = 655350;

// Reads the value of option name as an integer from lowest to highest, both included. Text that is
// no integer and a number out of range get different messages, each naming the option as it was
// typed.
int WholeOption(const QString& name, const QString& value, int lowest, int highest)
{
    std::int32_t v = 0;
    if (!ParseInteger(value, v))
        Refuse(QStringLiteral("--%1 %2: not a whole number").arg(name, value));
    if (v < lowest || v > highest)
        Refuse(QStringLiteral("--%1 %2: expected %3 to %4").arg(name, value).arg(lowest).arg(highest));
    return v;
}

// Goes from false to true and is not set back here. It is atomic because the request can come from
// a signal handler or another thread while Render's stop callback reads it.
std::atomic<bool> g_stop{false};

} // namespace

void RequestStop()
{
    // Sets the flag and does nothing else, which keeps it fit for a signal handler; stopping and
    // tidying up happen in the export, once it next polls the flag.
    g_stop.store(true);
}

// ---- Command line ---------------------------------------------------------------

namespace {

// The first list holds options without a value, the second those that take one. A new option needs
// its name here and a branch in one of the Apply functions below; a name with a value that none of
// them knows would end up in the --format branch of ApplyOutputOption.
QList<CommandOption> SplitRenderCommandLine(const QStringList& args)
{
    try {
        return SplitCommandLine(
            args,
            {QStringLiteral("help"), QStringLiteral("version"), QStringLiteral("only-last"), QStringLiteral("compare"),
             QStringLiteral("fit"), QStringLiteral("spacetime"), QStringLiteral("measure"), QStringLiteral("legend"),
             QStringLiteral("camera"), QStringLiteral("doppler"), QStringLiteral("bw"), QStringLiteral("projector"),
             QStringLiteral("visibility")},
            {QStringLiteral("out"), QStringLiteral("table"), QStringLiteral("lang"), QStringLiteral("size"),
             QStringLiteral("preset"),
             QStringLiteral("format"), QStringLiteral("animation"), QStringLiteral("loop"), QStringLiteral("hold-ms"),
             QStringLiteral("frame-ms"), QStringLiteral("chroma"), QStringLiteral("measurements"),
             QStringLiteral("camera-table"), QStringLiteral("style")});
    } catch (const Error& e) {
        // Raised again as UsageError, so callers of ParseRenderArguments meet one type for a bad
        // command line.
        Refuse(QString::fromStdString(e.what()));
    }
}

// The options without a value other than --help and --version; false for another.
bool ApplyFlag(const QString& name, RenderOptions& o)
{
    // Asking for the last picture is asking for frames: with --animation as well, the folder still
    // receives that one picture.
    if (name == QLatin1String("only-last")) {
        o.onlyLast = true;
        o.framesAsked = true;
        return true;
    }
    // Each call reports whether the name was its own, so the look options are tried only when the
    // view options do not know it.
    if (ApplyViewOption(name, o.views) || ApplyLookOption(name, o.look))
        return true;
    // The conditional yields the member itself, not a copy, so the assignment sets either compare
    // or fit.
    if (name == QLatin1String("compare") || name == QLatin1String("fit")) {
        (name == QLatin1String("compare") ? o.compare : o.fit) = true;
        return true;
    }
    return false;
}

// The answer options and --lang; false for another.
bool ApplyAnswerOption(const QString& name, const QString& value, RenderOptions& o)
{
    // One try block covers all three readers, so a bad answer, language or style is refused in the
    // same way. A name that belongs to none of them falls through to false, and the caller tries
    // the next group.
    try {
        if (ReadAnswerOption(name, value, o.answers))
            return true;
        if (name == QLatin1String("lang")) {
            o.language = LanguageOption(value);
            return true;
        }
        if (name == QLatin1String("style")) {
            o.look.style = StyleOption(value);
            return true;
        }
    } catch (const Error& e) {
        Refuse(QString::fromStdString(e.what()));
    }
    return false;
}

// --animation and the options of its format; false for another.
bool ApplyAnimationOption(const QString& name, const QString& value, RenderOptions& o)
{
    if (name == QLatin1String("animation")) {
        // The path is checked while the options are read, so an unsuitable name is refused before
        // any frame is computed. The message is raised again with the option's name in front.
        try {
            CheckAnimationPath(value);
        } catch (const UsageError& e) {
            Refuse(QStringLiteral("--animation %1").arg(QString::fromStdString(e.what())));
        }
        o.animation = value;
    } else if (name == QLatin1String("loop")) {
        o.animationOptions.loopCount = WholeOption(name, value, 0, 65535);
    } else if (name == QLatin1String("hold-ms")) {
        o.animationOptions.holdMs = WholeOption(name, value, 0, MaxGifMs);
    } else if (name == QLatin1String("frame-ms")) {
        // Starts at 1 because 0 in frameMs means that no time was given and the default applies;
        // --hold-ms has no such special value and accepts 0.
        o.frameMs = WholeOption(name, value, 1, MaxGifMs);
    } else if (name == QLatin1String("chroma")) {
        if (value == QLatin1String("420"))
            o.animationOptions.chroma = AnimationOptions::Chroma::Yuv420;
        else if (value == QLatin1String("444"))
            o.animationOptions.chroma = AnimationOptions::Chroma::Rgb444;
        else
            Refuse(QStringLiteral("--chroma %1: expected 420 or 444").arg(value));
    } else {
        return false;
    }
    return true;
}

// The output options that take a value: --preset, --out, --table,
// --measurements, --camera-table, --size and --format (the last one SplitCommandLine leaves).
void ApplyOutputOption(const QString& name, const QString& value, RenderOptions& o)
{
    if (name == QLatin1String("preset")) {
        // An empty preset means none in RenderOptions, so an empty name would otherwise be ignored
        // without a word. Trimming serves this test only; the name is stored as typed.
        if (value.trimmed().isEmpty())
            Refuse(QStringLiteral("--preset: the name must not be empty"));
        o.preset = value;
    } else if (name == QLatin1String("out")) {
        o.outDir = value;
        // Has to be recorded apart from outDir, whose default is already a folder: --out . and no
        // --out at all give the same outDir but differ once --animation is present.
        o.framesAsked = true;
    } else if (name == QLatin1String("table")) {
        o.tableFile = value;
    } else if (name == QLatin1String("measurements")) {
        o.measurementsFile = value;
    } else if (name == QLatin1String("camera-table")) {
        o.cameraTableFile = value;
    } else if (name == QLatin1String("size")) {
        ParseSize(value, o.width, o.height);
    } else {
        // Every name not matched above lands here, which is right only while --format is the last
        // one left. The comparison is exact, so PNG in capitals is refused.
        if (value != QLatin1String("png") && value != QLatin1String("bmp"))
            Refuse(QStringLiteral("--format %1: expected png or bmp").arg(value));
        o.format = value;
        o.framesAsked = true;
    }
}

} // namespace

// Splits the whole line first, then applies the options one after another to a RenderOptions that
// starts with the defaults.
RenderOptions ParseRenderArguments(const QStringList& args)
{
    RenderOptions o;
    for (const auto& [name, value] : SplitRenderCommandLine(args)) {
        if (name == QLatin1String("help") || name == QLatin1String("version")) {
            (name == QLatin1String("help") ? o.help : o.version) = true;
            // Returns at the first --help or --version; the options after it are not applied, and
            // the check of --out below is skipped. An error found while splitting the line is
            // still raised, since that came earlier.
            return o;
        }
        // Each function returns false for a name that is not its own, so the chain stops at the
        // first that takes it. ApplyOutputOption returns nothing and must stay last.
        if (!ApplyFlag(name, o) && !ApplyAnswerOption(name, value, o) && !ApplyAnimationOption(name, value, o))
            ApplyOutputOption(name, value, o);
    }
    // The default is not empty, so this catches an --out given with an empty value, even when only
    // an animation would be written.
    if (o.outDir.isEmpty())
        Refuse(QStringLiteral("--out: the folder name must not be empty"));
    return o;
}

QList<Preset> RenderPresets()
{
    return LoadPresets(BuiltInPresetFile(DataFolder()), UserPresetFile()).presets;
}

DialogueAnswers RenderAnswers(const RenderOptions& o, const QList<Preset>& presets)
{
    try {
        // Null stands for no preset. Otherwise the pointer refers to the preset's own answers
        // rather than a copy, so presets must outlive the call below.
        const DialogueAnswers* preset = o.preset.isEmpty() ? nullptr : &PresetOption(presets, o.preset).answers;
        return CommandLineAnswers(o.answers, preset, o.language);
    } catch (const Error& e) {
        Refuse(QString::fromStdString(e.what()));
    }
}

namespace {

// Checks in two steps: first the answers themselves, then the length of the run, which can only be
// worked out from the scene derived from valid parameters.
ParameterSet CheckedParameters(const DialogueAnswers& answers, Language language)
{
    ParameterSet p;
    try {
        p = ParametersFromOptions(answers, language);
    } catch (const Error& e) {
        Refuse(QString::fromStdString(e.what()));
    }
    // The check above refuses a backward run that never ends; a run of more
    // than 2^53 frames would not finish either.
    const SceneGeometry scene = DeriveScene(p, language);
    if (!TimelineOf(p, scene).FrameCount())
        Refuse(QStringLiteral("the run would take more than 2^53 frames (time step %1): it never ends")
                   .arg(scene.TimeStep));
    return p;
}

} // namespace

// Gives the parameters alone: unlike PrepareRender it leaves the options untouched, so a preset's
// fitted view and visibility are not carried over, and no note on the rays is printed.
ParameterSet RenderParameters(const RenderOptions& o, const QList<Preset>& presets)
{
    return CheckedParameters(RenderAnswers(o, presets), o.language);
}

QString RenderVersion()
{
    return QStringLiteral("lumorra-render 4.0\n");
}

QString RenderUsage(const QList<Preset>& presets)
{
    // The defaults in square brackets are typed by hand, so a changed default in RenderOptions has
    // to be changed here too.
    return QStringLiteral("Usage: lumorra-render [options]\n"
                          "Renders one run of the light-delay animation into numbered picture files.\n"
                          "\n")
           + AnswerOptionsHelp()
           + QStringLiteral(
               "\n"
               "Output:\n"
               "  --lang de|en           language of the header texts                [en]\n"
               "  --size WxH             drawing area in pixels                      [1920x1080]\n"
               "  --out DIR              folder for the frames                       [.]\n"
               "  --format png|bmp       picture format                              [png]\n"
               "  --only-last            write only the finished picture\n"
               "  --compare              show the other calculation's outline (dashed) on the\n"
               "                         finished picture: relativistic for a classical run\n"
               "  --fit                  widen the view so the whole run, the camera and every\n"
               "                         emission point fit inside it\n"
               "  --spacetime            the space-time diagram below the plan view\n"
               "  --measure              a table of the picture's measurements\n"
               "  --legend               a key to the lines of the picture\n"
               "  --camera               the camera picture: what the camera photographs, in\n"
               "                         three dimensions (the right third of the area)\n"
               "  --doppler              the camera picture in Doppler colours and brightness\n"
               "  --bw                   black and white for printing: black on white, the\n"
               "                         rays dotted, the outline thick and solid\n"
               "  --projector            for a projector: lines, dots and letters grow with\n"
               "                         the height (1080 rows as on the screen), rays at\n"
               "                         least 2 pixels wide, light grey axis labels\n"
               "  --visibility           what the object hides of itself: hidden rays dim\n"
               "                         and dashed, the outline's hidden part dashed\n"
               "  --style classic|modern|light\n"
               "                         classic as ever; modern: smooth lines and sans\n"
               "                         letters in muted colours on a dark page; light:\n"
               "                         the same on a white page (--bw stands over it)\n"
               "\n"
               "The whole run as one animation (frames are then written only when --out,\n"
               "--format or --only-last ask for them too):\n"
               "  --animation FILE       .gif (lossless), .mp4 (H.264) or .webm (VP9)\n"
               "  --frame-ms MS          how long each frame shows, in every format  [40]\n"
               "                         (40 ms: 25 frames a second, which a GIF and a video\n"
               "                         both store exactly; a GIF rounds to hundredths of a\n"
               "                         second, at least 20 ms)\n"
               "  --loop N               GIF: play N times; 0 loops for ever          [0]\n"
               "  --hold-ms MS           the finished picture stays this long at the end\n"
               "                         (a video repeats it at its frame rate)       [2000]\n"
               "  --chroma 420|444       video colours: 4:2:0 plays everywhere but pales\n"
               "                         thin yellow rays; 4:4:4 keeps them exactly   [420]\n"
               "  --table FILE.csv       also write the light-ray table\n"
               "  --measurements FILE.csv  also write the finished picture's measurements\n"
               "  --camera-table FILE.csv  also write the object's corners at the photograph:\n"
               "                         emission events, visibility, Doppler factor and,\n"
               "                         with --camera, each corner's pixel u,v\n"
               "                         (lengths in world units, times in\n"
               "                         world units / c, angles in degrees)\n"
               "  --preset NAME          start from a preset (its name in either language);\n"
               "                         the answer options above stand over its answers\n"
               "  --help                 show this text\n"
               "  --version              show the version\n"
               "\n"
               "Frames are written as DIR/frame-0001.png, frame-0002.png, ...; the last one is\n"
               "the finished picture. A run with simultaneous emission stops after the frame\n"
               "at the moment of the photograph.\n"
               "Every parameter set that the window runs is rendered, and the same sets are\n"
               "refused (a speed of 0 or below, fewer than 1 picture, ...).\n"
               "Exit status: 0 done, 1 a file could not be written, 2 bad option or parameters,\n"
               "130 interrupted (no partial animation file is left).\n"
               "\n")
           + PresetsHelp(presets);
}

// ---- The program --------------------------------------------------------------------------

namespace {

// "[#####.....] 50/101, 3 s left", redrawn in place.
void ShowProgress(std::FILE* err, std::int64_t done, std::int64_t total, double elapsedSeconds)
{
    constexpr int Width = 40;
    // If done runs past total, the larger number is used for both bar and count. This keeps filled
    // at Width or below; beyond it, Width - filled would turn negative and ask for an enormous
    // string.
    const std::int64_t shown = std::max(total, done);
    // For 50 of 101 this is 40 * 50 / 101 = 19 marks and 21 dots. The product is formed in 64
    // bits, and a total of 0 shows a full bar instead of dividing by zero.
    const int filled = shown > 0 ? int(Width * done / shown) : Width;
    // Assumes the remaining frames take as long as those done: 3 s for 50 of 101 gives 3 * 51 /
    // 50, about 3 s left. Before the first frame there is nothing to go by, and 0 is shown.
    const double left = done > 0 ? elapsedSeconds * double(shown - done) / double(done) : 0;
    // Adding 0.5 before the cut rounds to the nearest whole: 150 s becomes 3 min, while 119 s is
    // still shown in seconds.
    const QString time = left >= 120 ? QStringLiteral("%1 min").arg(qint64(left / 60 + 0.5))
                                     : QStringLiteral("%1 s").arg(qint64(left + 0.5));
    // The carriage return starts the line afresh, and the spaces at the end cover what a longer
    // text left behind, as when 10 s becomes 9 s. No newline is written, hence the flush; Render
    // or the failure path in RunRender ends the line.
    std::fprintf(err, "\r[%s%s] %lld/%lld, %s left   ", std::string(filled, '#').c_str(),
                 std::string(Width - filled, '.').c_str(), static_cast<long long>(done),
                 static_cast<long long>(shown), time.toLatin1().constData());
    std::fflush(err);
}

} // namespace

namespace {

ExportTargets TargetsOf(const RenderOptions& o)
{
    ExportTargets targets;
    targets.animation = o.animation;
    // An empty frameFolder means no frames, and Summary reads it that way too. With --animation
    // alone it stays empty; adding --format png brings back the default folder.
    if (o.framesAsked || o.animation.isEmpty())
        targets.frameFolder = o.outDir;
    targets.frameFormat = o.format;
    targets.onlyLast = o.onlyLast;
    targets.rayTable = o.tableFile;
    return targets;
}

ExportOptions ExportOptionsOf(const RenderOptions& o)
{
    ExportOptions options;
    options.frameMs = o.frameMs;
    options.animation = o.animationOptions;
    options.compare = o.compare;
    options.fit = o.fit;
    options.views = o.views;
    options.look = o.look;
    return options;
}

// What was written, a line for each kind of output.
QStringList Summary(const RenderOptions& o, const ExportTargets& targets, const ExportResult& r)
{
    // Only for display, so that folder and file name join into one path: frames becomes frames/
    // and an existing slash is not doubled.
    const QString folder = o.outDir.endsWith(QLatin1Char('/')) ? o.outDir : o.outDir + QLatin1Char('/');
    QStringList summary;
    // Folder and file name go into one arg call, which fills both places in a single pass; with
    // separate calls, a %3 in the folder's name would be taken for a place to fill.
    if (!targets.frameFolder.isEmpty())
        summary << (o.onlyLast ? QStringLiteral("wrote the last of %1 frames to %2 (%3)").arg(r.frames).arg(folder, r.lastFrame)
                               : QStringLiteral("wrote %1 frame%2 to %3 (last: %4)")
                                     .arg(r.framesWritten)
                                     .arg(r.framesWritten == 1 ? "" : "s")
                                     .arg(folder, r.lastFrame));
    if (!o.animation.isEmpty()) {
        summary << QStringLiteral("wrote the animation %1 (%2 frames)").arg(o.animation).arg(r.frames);
        // Turns an unset time of 0 into the one actually asked for, so the comparison below
        // reports a difference only when the file stores another time, say 30 ms for 33 ms asked.
        const int asked = AnimationFrameMs(o.frameMs);
        summary << (r.frameMs == asked ? QStringLiteral("frame time: %1 ms").arg(r.frameMs)
                                       : QStringLiteral("frame time: %1 ms (GIF stores hundredths of a second; asked %2 ms)")
                                             .arg(r.frameMs).arg(asked));
    }
    return summary;
}

// The parameter set of the options, with the preset's fitted view and
// visibility, and the note on the rays.
ParameterSet PrepareRender(RenderOptions& o, const QList<Preset>& presets, std::FILE* err)
{
    // Goes first because it refuses an unknown preset as a usage error; the lookups below can then
    // rely on the name. They only switch settings on, so a flag given by the user is never taken
    // back.
    const DialogueAnswers answers = RenderAnswers(o, presets);
    // A demonstration that needs the fitted view brings it along.
    if (!o.preset.isEmpty() && PresetOption(presets, o.preset).fitView)
        o.fit = true;
    if (!o.preset.isEmpty() && PresetOption(presets, o.preset).visibility)
        o.look.visibility = true;
    const ParameterSet p = CheckedParameters(answers, o.language);
    // The note does not stop the run. It is printed before the export starts, so it cannot land in
    // the middle of the progress bar.
    if (const QString note = RaysNote(answers); !note.isEmpty())
        std::fprintf(err, "lumorra-render: %s\n", note.toLocal8Bit().constData());
    return p;
}

// The finished picture's measurements, with the turn read from the camera
// picture when it is shown.
std::vector<Measurement> RenderMeasurements(const ParameterSet& p, const RenderOptions& o)
{
    std::vector<Measurement> values = MeasurePicture(p, DeriveScene(p, o.language));
    // The turn is added only with the camera picture on, and only if PictureRotation yields a
    // value; otherwise the list simply lacks that entry.
    if (o.views.camera)
        if (const std::optional<Measurement> turn = PictureRotation(RequireRun(p, o.language)))
            values.push_back(*turn);
    return values;
}

// The corners' table, placed in the camera picture when the frames show it.
QString RenderCameraTable(const ParameterSet& p, const RenderOptions& o)
{
    // Takes the same size, look, views, compare and fit as the export, because the corners' pixel
    // positions have to match the frames that were written.
    return CameraTableText(RequireRun(p, o.language), o.language,
                           {QSize(o.width, o.height), o.look, o.views, o.compare, o.fit});
}

// Renders the run; false when stopped. progressShown tells whether a
// progress bar stands on err.
bool Render(const RenderOptions& o, const ParameterSet& p, std::FILE* out, std::FILE* err, bool showProgress,
            bool& progressShown)
{
    const ExportTargets targets = TargetsOf(o);
    QElapsedTimer clock;
    clock.start();
    // Both callbacks run inside this call. The first draws the bar and sets progressShown through
    // the caller's reference, so RunRender knows of an open line even if the export throws; the
    // second is how a stop request gets in.
    const ExportResult r = ExportRun(
        p, o.language, QSize(o.width, o.height), targets, ExportOptionsOf(o),
        [&](std::int64_t done, std::int64_t total) {
            if (showProgress) {
                ShowProgress(err, done, total, double(clock.elapsed()) / 1000);
                progressShown = true;
            }
        },
        [] { return g_stop.load(); });
    if (progressShown)
        std::fputc('\n', err);
    // A stopped run ends here, so no measurements, camera table or summary are written for it.
    if (!r.completed)
        return false;
    // The measurements of the finished picture, once the run is through.
    if (!o.measurementsFile.isEmpty())
        WriteFileAtomically(o.measurementsFile, MeasurementsCsv(RenderMeasurements(p, o)).toUtf8());
    if (!o.cameraTableFile.isEmpty())
        WriteFileAtomically(o.cameraTableFile, RenderCameraTable(p, o).toUtf8());
    // Comes last, so an exception from one of the table writes above leaves no summary claiming
    // success.
    for (const QString& line : Summary(o, targets, r))
        std::fprintf(out, "%s\n", line.toLocal8Bit().constData());
    std::fflush(out);
    return true;
}

} // namespace

int RunRender(const QStringList& args, std::FILE* out, std::FILE* err, bool showProgress)
{
    // Lives outside the try block so that the handlers can still see whether a progress line is
    // open.
    bool progressShown = false;
    // Shared by all handlers: ends an open progress line, so the message starts on a line of its
    // own, and passes the status through.
    const auto fail = [&](const std::exception& e, int status) {
        if (progressShown)
            std::fputc('\n', err);
        std::fprintf(err, "lumorra-render: %s\n", e.what());
        return status;
    };
    try {
        RenderOptions o = ParseRenderArguments(args);
        if (o.version) {
            std::fputs(RenderVersion().toLocal8Bit().constData(), out);
            return 0;
        }
        // Preset files are read only when needed, for the names in the help text or for --preset;
        // a plain run does not depend on them.
        const QList<Preset> presets = o.help || !o.preset.isEmpty() ? RenderPresets() : QList<Preset>();
        if (o.help) {
            std::fputs(RenderUsage(presets).toLocal8Bit().constData(), out);
            return 0;
        }
        const ParameterSet p = PrepareRender(o, presets, err);
        if (!Render(o, p, out, err, showProgress, progressShown)) {
            std::fprintf(err, "lumorra-render: interrupted\n");
            return 130;
        }
        // Handlers are tried from top to bottom, so WriteError has to stand before the broader
        // types to keep its status of 1. Error gives 2, and any other standard exception, such as
        // running out of memory, gives 1.
        return 0;
    } catch (const WriteError& e) {
        return fail(e, 1);
    } catch (const Error& e) {
        return fail(e, 2);
    } catch (const std::exception& e) {
        return fail(e, 1);
    }
}

} // namespace lumorra
