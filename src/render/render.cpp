#include "render/render.h"

#include "simulation/answeroptions.h"
#include "simulation/measurements.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

namespace lumorra {

namespace {

// Sizes beyond this would need gigabytes for one frame.
constexpr int MaxSide = 16384;
// The scene keeps a 50-pixel margin on every side.
constexpr int MinSide = 101;

std::string Str(const QString& s) { return s.toStdString(); }

[[noreturn]] void Refuse(const QString& message) { throw UsageError(Str(message)); }

void ParseSize(const QString& text, int& width, int& height)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,6})x(\\d{1,6})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        Refuse(QStringLiteral("--size %1: expected WIDTHxHEIGHT in pixels, e.g. 1920x1080").arg(text));
    const int w = m.captured(1).toInt();
    const int h = m.captured(2).toInt();
    if (w < MinSide || h < MinSide || w > MaxSide || h > MaxSide)
        Refuse(QStringLiteral("--size %1: width and height must lie between %2 and %3")
                   .arg(text).arg(MinSide).arg(MaxSide));
    width = w;
    height = h;
}

// The longest time a GIF frame can show: 65535 hundredths of a second.
constexpr int MaxGifMs = 655350;

int WholeOption(const QString& name, const QString& value, int lowest, int highest)
{
    std::int32_t v = 0;
    if (!Kernel::ParseInteger(value, v))
        Refuse(QStringLiteral("--%1 %2: not a whole number").arg(name, value));
    if (v < lowest || v > highest)
        Refuse(QStringLiteral("--%1 %2: expected %3 to %4").arg(name, value).arg(lowest).arg(highest));
    return v;
}

std::atomic<bool> g_stop{false};

// Thrown out of the frame loop when a stop was asked for.
struct Interrupted {};

} // namespace

void RequestStop()
{
    g_stop.store(true);
}

// ---- Command line ---------------------------------------------------------------

RenderOptions ParseRenderArguments(const QStringList& args)
{
    RenderOptions o;
    QList<CommandOption> options;
    try {
        options = SplitCommandLine(
            args,
            {QStringLiteral("help"), QStringLiteral("only-last"), QStringLiteral("compare"), QStringLiteral("fit"),
             QStringLiteral("spacetime"), QStringLiteral("measure"), QStringLiteral("legend")},
            {QStringLiteral("out"), QStringLiteral("table"), QStringLiteral("lang"), QStringLiteral("size"),
             QStringLiteral("format"), QStringLiteral("animation"), QStringLiteral("loop"), QStringLiteral("hold-ms"),
             QStringLiteral("frame-ms"), QStringLiteral("chroma"), QStringLiteral("measurements")});
    } catch (const Error& e) {
        Refuse(QString::fromStdString(e.what()));
    }
    for (const auto& [name, value] : options) {
        if (name == QLatin1String("help")) {
            o.help = true;
            return o;
        }
        if (name == QLatin1String("only-last")) {
            o.onlyLast = true;
            o.framesAsked = true;
            continue;
        }
        if (ApplyViewOption(name, o.views))
            continue;
        if (name == QLatin1String("compare") || name == QLatin1String("fit")) {
            (name == QLatin1String("compare") ? o.compare : o.fit) = true;
            continue;
        }
        try {
            if (ApplyAnswerOption(name, value, o.answers))
                continue;
            if (name == QLatin1String("lang")) {
                o.language = LanguageOption(value);
                continue;
            }
        } catch (const Error& e) {
            Refuse(QString::fromStdString(e.what()));
        }
        if (name == QLatin1String("out")) {
            o.outDir = value;
            o.framesAsked = true;
        } else if (name == QLatin1String("animation")) {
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
            o.frameMs = WholeOption(name, value, 1, MaxGifMs);
        } else if (name == QLatin1String("chroma")) {
            if (value == QLatin1String("420"))
                o.animationOptions.chroma = AnimationOptions::Chroma::Yuv420;
            else if (value == QLatin1String("444"))
                o.animationOptions.chroma = AnimationOptions::Chroma::Rgb444;
            else
                Refuse(QStringLiteral("--chroma %1: expected 420 or 444").arg(value));
        } else if (name == QLatin1String("table")) {
            o.tableFile = value;
        } else if (name == QLatin1String("measurements")) {
            o.measurementsFile = value;
        } else if (name == QLatin1String("size")) {
            ParseSize(value, o.width, o.height);
        } else {
            if (value != QLatin1String("png") && value != QLatin1String("bmp"))
                Refuse(QStringLiteral("--format %1: expected png or bmp").arg(value));
            o.format = value;
            o.framesAsked = true;
        }
    }
    if (o.outDir.isEmpty())
        Refuse(QStringLiteral("--out: the folder name must not be empty"));
    return o;
}

ParameterSet RenderParameters(const RenderOptions& o)
{
    ParameterSet p;
    try {
        p = ParametersFromOptions(o.answers, o.language);
    } catch (const Error& e) {
        Refuse(QString::fromStdString(e.what()));
    }
    const SceneGeometry scene = DeriveScene(p, o.language);
    if (!TimelineOf(p, scene).FrameCount()) {
        if (scene.TimeStep == 0)
            Refuse(QStringLiteral("--position %1: the time step is 0 (the front is at x = -200 at the photo), "
                                  "so a backward run never ends")
                       .arg(o.answers.PositionAnswer));
        Refuse(QStringLiteral("the run would take more than 2^53 frames (time step %1): it never ends")
                   .arg(scene.TimeStep));
    }
    return p;
}

QString RenderUsage()
{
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
               "\n"
               "The whole run as one animation (frames are then written only when --out,\n"
               "--format or --only-last ask for them too):\n"
               "  --animation FILE       .gif (lossless), .mp4 (H.264) or .webm (VP9)\n"
               "  --frame-ms MS          how long each frame shows                   [the pause]\n"
               "  --loop N               GIF: play N times; 0 loops for ever          [0]\n"
               "  --hold-ms MS           GIF: the finished picture stays this long    [2000]\n"
               "  --chroma 420|444       video colours: 4:2:0 plays everywhere but pales\n"
               "                         thin yellow rays; 4:4:4 keeps them exactly   [420]\n"
               "  --table FILE.csv       also write the light-ray table\n"
               "  --measurements FILE.csv  also write the finished picture's measurements\n"
               "                         (name,value: lengths in world units, times in\n"
               "                         world units / c, angles in degrees)\n"
               "  --help                 show this text\n"
               "\n"
               "Frames are written as DIR/frame-0001.png, frame-0002.png, ...; the last one is\n"
               "the finished picture. A run with simultaneous emission stops after the frame\n"
               "at the moment of the photograph.\n"
               "Every parameter set that the window runs is rendered, except one that never\n"
               "ends: a backward run whose time step is 0 (position -200).\n"
               "Exit status: 0 done, 1 a file could not be written, 2 bad option or parameters,\n"
               "130 interrupted (no partial animation file is left).\n");
}

// ---- Files ----------------------------------------------------------------------------

QString RayTableCsv(const Simulation& s)
{
    QString csv = QStringLiteral(
        "row,point,emission_x,emission_z,emission_time,direction_x,direction_z,arrival_time\n");
    const auto num = [](double v) { return QString::number(v, 'g', 17); };
    for (int r = 1; r <= s.RowCount; ++r) {
        for (int k = 1; k <= s.RayCount; ++k) {
            const RayPoint& p = s.PointTable[r][k];
            csv += QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8\n")
                       .arg(r)
                       .arg(k)
                       .arg(num(p.Position.X), num(p.Position.Z), num(p.EmitTime), num(p.Direction.X),
                            num(p.Direction.Z), num(p.EmitTime + p.Position.Length));
        }
    }
    return csv;
}

void WriteFileAtomically(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw WriteError(Str(QStringLiteral("cannot write %1: %2").arg(path, file.errorString())));
}

QImage ToIndexed8(const QImage& image)
{
    const QImage rgb = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    QImage out(rgb.size(), QImage::Format_Indexed8);
    if (out.isNull())
        return out;
    QList<QRgb> table;
    table.reserve(256);
    QRgb last = 0;
    int lastIndex = -1;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = src[x] | 0xFF000000u;
            if (c != last || lastIndex < 0) {
                // Colours come in long runs, so a search is needed only at their edges.
                lastIndex = int(table.indexOf(c));
                if (lastIndex < 0) {
                    if (table.size() == 256)
                        return QImage();
                    lastIndex = int(table.size());
                    table.append(c);
                }
                last = c;
            }
            dst[x] = uchar(lastIndex);
        }
    }
    out.setColorTable(table);
    return out;
}

void SaveFrame(const QImage& image, const QString& path, const QString& format)
{
    // A frame holds a few table colours: as a palette picture it encodes several
    // times faster and much smaller, with the same pixels.
    if (format == QLatin1String("png")) {
        const QImage indexed = ToIndexed8(image);
        if (!indexed.isNull())
            return SaveImage(indexed, path, format);
    }
    SaveImage(image, path, format);
}

void SaveImage(const QImage& image, const QString& path, const QString& format)
{
    // QSaveFile writes to a temporary file beside path and renames it into
    // place on commit; without a commit the temporary file is removed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw WriteError(Str(QStringLiteral("cannot write %1: %2").arg(path, file.errorString())));
    QImageWriter writer(&file, format.toLatin1());
    if (!writer.write(image)) {
        file.cancelWriting();
        throw WriteError(Str(QStringLiteral("cannot write %1: %2").arg(path, writer.errorString())));
    }
    if (!file.commit())
        throw WriteError(Str(QStringLiteral("cannot write %1: %2").arg(path, file.errorString())));
}

QString FrameFileName(std::int64_t number, const QString& format)
{
    return QStringLiteral("frame-%1.%2").arg(qlonglong(number), 4, 10, QLatin1Char('0')).arg(format);
}

// ---- The program --------------------------------------------------------------------------

namespace {

// "[#####.....] 50/101, 3 s left", redrawn in place.
void ShowProgress(std::FILE* err, std::int64_t done, std::int64_t total, double elapsedSeconds)
{
    constexpr int Width = 40;
    const std::int64_t shown = std::max(total, done);
    const int filled = shown > 0 ? int(Width * done / shown) : Width;
    const double left = done > 0 ? elapsedSeconds * double(shown - done) / double(done) : 0;
    const QString time = left >= 120 ? QStringLiteral("%1 min").arg(qint64(left / 60 + 0.5))
                                     : QStringLiteral("%1 s").arg(qint64(left + 0.5));
    std::fprintf(err, "\r[%s%s] %lld/%lld, %s left   ", std::string(filled, '#').c_str(),
                 std::string(Width - filled, '.').c_str(), static_cast<long long>(done),
                 static_cast<long long>(shown), time.toLatin1().constData());
    std::fflush(err);
}

} // namespace

int RunRender(const QStringList& args, std::FILE* out, std::FILE* err, bool showProgress)
{
    bool progressShown = false;
    const auto fail = [&](const std::exception& e, int status) {
        if (progressShown)
            std::fputc('\n', err);
        std::fprintf(err, "lumorra-render: %s\n", e.what());
        return status;
    };
    try {
        const RenderOptions o = ParseRenderArguments(args);
        if (o.help) {
            std::fputs(RenderUsage().toLocal8Bit().constData(), out);
            return 0;
        }
        OffscreenRun run(RenderParameters(o), o.language, QSize(o.width, o.height));
        run.Sim.SetCompareOutline(o.compare);
        run.Sim.SetFitView(o.fit);
        run.Sim.SetViews(o.views);
        const std::int64_t frames = *run.FrameCount();
        const bool writeFrames = o.framesAsked || o.animation.isEmpty();

        // Encoded on a worker thread while the next frame is drawn; without
        // Finish (an error, an interrupt) its temporary file goes with it.
        // Opened first, so that an animation that cannot be written leaves
        // no frame folder or table behind either.
        std::unique_ptr<ThreadedAnimationWriter> animation;
        const int frameMs = AnimationFrameMs(run.Sim.PauseMs(), o.frameMs);
        if (!o.animation.isEmpty())
            animation = std::make_unique<ThreadedAnimationWriter>(
                OpenAnimationWriter(o.animation, QSize(o.width, o.height), o.animationOptions));
        if (writeFrames && !QDir().mkpath(o.outDir))
            throw WriteError(Str(QStringLiteral("cannot create the folder %1").arg(o.outDir)));
        if (!o.tableFile.isEmpty())
            WriteFileAtomically(o.tableFile, RayTableCsv(run.Sim).toUtf8());
        if (!o.measurementsFile.isEmpty())
            WriteFileAtomically(o.measurementsFile,
                                MeasurementsCsv(MeasurePicture(run.Sim.RunParameters(),
                                                               DeriveScene(run.Sim.RunParameters(), o.language)))
                                    .toUtf8());

        const QDir dir(o.outDir);
        QString last;
        std::int64_t written = 0;
        QElapsedTimer clock;
        clock.start();
        for (std::int64_t k = 0; k < frames; ++k) {
            if (g_stop.load())
                throw Interrupted();
            run.Draw(k);
            if (writeFrames && (!o.onlyLast || k + 1 == frames)) {
                last = dir.filePath(FrameFileName(k + 1, o.format));
                SaveFrame(run.Image(), last, o.format);
                ++written;
            }
            if (animation) {
                animation->AddOwnFrame(run.Image(), frameMs);
                // As ExportRun does: the next frame into an image the encoder is done with.
                run.Surface.setImage(animation->TakeSpare(QSize(o.width, o.height)));
            }
            if (showProgress) {
                ShowProgress(err, k + 1, frames, double(clock.elapsed()) / 1000);
                progressShown = true;
            }
        }
        if (animation)
            animation->Finish();
        if (progressShown)
            std::fputc('\n', err);
        const QString folder = o.outDir.endsWith(QLatin1Char('/')) ? o.outDir : o.outDir + QLatin1Char('/');
        QStringList summary;
        if (writeFrames)
            summary << (o.onlyLast ? QStringLiteral("wrote the last of %1 frames to %2 (%3)").arg(frames).arg(folder, last)
                                   : QStringLiteral("wrote %1 frame%2 to %3 (last: %4)")
                                         .arg(written)
                                         .arg(written == 1 ? "" : "s")
                                         .arg(folder, last));
        if (animation)
            summary << QStringLiteral("wrote the animation %1 (%2 frames of %3 ms)").arg(o.animation).arg(frames).arg(frameMs);
        for (const QString& line : summary)
            std::fprintf(out, "%s\n", line.toLocal8Bit().constData());
        std::fflush(out);
        return 0;
    } catch (const Interrupted&) {
        if (progressShown)
            std::fputc('\n', err);
        std::fprintf(err, "lumorra-render: interrupted\n");
        return 130;
    } catch (const WriteError& e) {
        return fail(e, 1);
    } catch (const Error& e) {
        return fail(e, 2);
    } catch (const std::exception& e) {
        return fail(e, 1);
    }
}

} // namespace lumorra
