#include "render/render.h"

#include <QDir>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <string>

namespace lumorra {

namespace {

// A run longer than this is refused rather than written: it would only come
// from a time step that is tiny against the time the run has to cover.
constexpr double MaxFrames = 1000000;

// Sizes beyond this would need gigabytes for one frame.
constexpr int MaxSide = 16384;
// The scene keeps a 50-pixel margin on every side.
constexpr int MinSide = 101;

std::string Str(const QString& s) { return s.toStdString(); }

[[noreturn]] void Refuse(const QString& message) { throw UsageError(Str(message)); }

struct Option {
    const char* name;
    QString RenderOptions::*text;   // options whose value is kept as typed
};

const Option TextOptions[] = {
    {"object", &RenderOptions::object},
    {"simultaneous", &RenderOptions::simultaneous},
    {"flight", &RenderOptions::flight},
    {"relativistic", &RenderOptions::relativistic},
    {"forward", &RenderOptions::forward},
    {"length", &RenderOptions::length},
    {"velocity", &RenderOptions::velocity},
    {"position", &RenderOptions::position},
    {"rays", &RenderOptions::rays},
    {"pictures", &RenderOptions::pictures},
    {"out", &RenderOptions::outDir},
    {"table", &RenderOptions::tableFile},
};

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

void CheckChar(const char* name, const QString& text)
{
    if (text.isEmpty())
        Refuse(QStringLiteral("--%1: the answer must not be empty").arg(QLatin1String(name)));
}

double CheckReal(const char* name, const QString& text)
{
    double value = 0;
    if (!Kernel::ParseReal(text, value))
        Refuse(QStringLiteral("--%1 %2: not a number").arg(QLatin1String(name), text));
    if (!std::isfinite(value))
        Refuse(QStringLiteral("--%1 %2: the number is out of range").arg(QLatin1String(name), text));
    return value;
}

std::int32_t CheckInteger(const char* name, const QString& text)
{
    std::int32_t value = 0;
    if (!Kernel::ParseInteger(text, value))
        Refuse(QStringLiteral("--%1 %2: not a whole number").arg(QLatin1String(name), text));
    return value;
}

[[noreturn]] void RefuseZeroStep(const QString& position)
{
    Refuse(QStringLiteral("--position %1: the time step is 0 (front at x = -200 at the photo), "
                          "the run would never end")
               .arg(position));
}

} // namespace

// ---- Command line ---------------------------------------------------------------

RenderOptions ParseRenderArguments(const QStringList& args)
{
    RenderOptions o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString arg = args[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            o.help = true;
            return o;
        }
        if (!arg.startsWith(QLatin1String("--")) || arg.size() == 2)
            Refuse(QStringLiteral("unexpected argument: %1").arg(arg));

        QString name = arg.mid(2);
        QString value;
        bool hasValue = false;
        if (const qsizetype eq = name.indexOf(QLatin1Char('=')); eq >= 0) {
            value = name.mid(eq + 1);
            name.truncate(eq);
            hasValue = true;
        }

        if (name == QLatin1String("only-last")) {
            if (hasValue)
                Refuse(QStringLiteral("--only-last takes no value"));
            o.onlyLast = true;
            continue;
        }

        const Option* text = nullptr;
        for (const Option& opt : TextOptions)
            if (name == QLatin1String(opt.name))
                text = &opt;
        const bool known = text || name == QLatin1String("lang") || name == QLatin1String("size")
                           || name == QLatin1String("format");
        if (!known)
            Refuse(QStringLiteral("unknown option: --%1").arg(name));
        if (!hasValue) {
            if (i + 1 >= args.size())
                Refuse(QStringLiteral("--%1 needs a value").arg(name));
            value = args[++i];
        }

        if (text) {
            o.*(text->text) = value;
        } else if (name == QLatin1String("lang")) {
            if (value == QLatin1String("de"))
                o.language = 1;
            else if (value == QLatin1String("en"))
                o.language = 2;
            else
                Refuse(QStringLiteral("--lang %1: expected de or en").arg(value));
        } else if (name == QLatin1String("size")) {
            ParseSize(value, o.width, o.height);
        } else {
            if (value != QLatin1String("png") && value != QLatin1String("bmp"))
                Refuse(QStringLiteral("--format %1: expected png or bmp").arg(value));
            o.format = value;
        }
    }

    // The answers must be readable by the dialogue's own rules: a number it
    // refuses would otherwise be asked for again and again.
    CheckChar("object", o.object);
    CheckChar("simultaneous", o.simultaneous);
    CheckChar("flight", o.flight);
    CheckChar("relativistic", o.relativistic);
    CheckChar("forward", o.forward);
    CheckReal("length", o.length);
    CheckReal("velocity", o.velocity);
    CheckReal("position", o.position);
    CheckInteger("rays", o.rays);
    CheckInteger("pictures", o.pictures);
    if (o.outDir.isEmpty())
        Refuse(QStringLiteral("--out: the folder name must not be empty"));
    return o;
}

QString RenderUsage()
{
    return QStringLiteral(
        "Usage: lumorra-render [options]\n"
        "Renders one run of the light-delay animation into numbered picture files.\n"
        "\n"
        "The parameter dialogue's answers (read as the dialogue reads them):\n"
        "  --object s|q           stick or block (q or Q: block)              [s]\n"
        "  --simultaneous CH      simultaneous emission (j, J, y or Y: yes)   [j]\n"
        "  --flight f|v           front flight or pass flight (v or V: pass)  [f]\n"
        "  --relativistic CH      relativistic calculation (j/J/y/Y: yes)     [n]\n"
        "  --forward CH           forward calculation (j/J/y/Y: yes); not\n"
        "                         asked with simultaneous emission            [j]\n"
        "                         (of a longer text the last character counts)\n"
        "  --length X             length of the object                        [100]\n"
        "  --velocity X           speed as a fraction of the speed of light   [0.8]\n"
        "  --position X           position of the front at the photo          [-15]\n"
        "                         (a comma may stand for the decimal point)\n"
        "  --rays N               light rays per row (above 29 count as 29)   [13]\n"
        "  --pictures N           number of calculated pictures               [100]\n"
        "\n"
        "Output:\n"
        "  --lang de|en           language of the header texts                [en]\n"
        "  --size WxH             drawing area in pixels                      [1920x1080]\n"
        "  --out DIR              folder for the frames                       [.]\n"
        "  --format png|bmp       picture format                              [png]\n"
        "  --only-last            write only the finished picture\n"
        "  --table FILE.csv       also write the light-ray table\n"
        "  --help                 show this text\n"
        "\n"
        "Frames are written as DIR/frame-0001.png, frame-0002.png, ...; the last one is\n"
        "the finished picture. A run with simultaneous emission stops after the frame\n"
        "at the moment of the photograph.\n"
        "Exit status: 0 done, 1 a file could not be written, 2 bad option or parameters.\n");
}

// ---- The scripted dialog ----------------------------------------------------------

void ScriptedDialog::Ask(const QString& prompt, QString& answer, int /*language*/)
{
    for (Answer& a : answers) {
        if (a.prompt != prompt)
            continue;
        if (a.asked++ > 0)
            Refuse(QStringLiteral("--%1 %2: the answer was not accepted").arg(a.option, a.text));
        answer = a.text;
        return;
    }
    Refuse(QStringLiteral("unexpected question: %1").arg(prompt.trimmed()));
}

// ---- One run ------------------------------------------------------------------------

FrameRenderer::FrameRenderer(const RenderOptions& o)
    : Host(o.width, o.height, 0, Pack(0, 0, 0)),
      K(Host),
      Surface(o.width, o.height),
      Sim(K)
{
    // What the window's creation does: screen size, font and character cell,
    // colours, text cursor.
    K.DrawCanvas = &Surface;
    K.DisplayWidth = o.width;
    K.DisplayHeight = o.height;
    Surface.font = CanvasFont{};
    Surface.font.name = QStringLiteral("Courier New");
    Surface.font.size = 10;
    K.CharWidth = Surface.textWidth(QStringLiteral("T"));
    K.CharHeight = Surface.textHeight(QStringLiteral("T"));
    K.ResetColorTable();
    K.SetTextCursor(K.CharWidth, K.CharHeight);

    // What the start-up and the language prompt leave behind.
    Sim.InitTexts();
    K.Language = o.language;
    K.ClearGraphics();

    // Ranges the dialogue does not test but the scene cannot do without; each
    // one named here is clearer than the arithmetic failure it would become.
    const double length = CheckReal("length", o.length);
    const double velocity = CheckReal("velocity", o.velocity);
    const double position = CheckReal("position", o.position);
    const std::int32_t rays = CheckInteger("rays", o.rays);
    const std::int32_t pictures = CheckInteger("pictures", o.pictures);
    if (velocity == 0)
        Refuse(QStringLiteral("--velocity %1: the object does not move (speed 0)").arg(o.velocity));
    if (std::fabs(velocity) >= 1)
        Refuse(QStringLiteral("--velocity %1: the speed must be less than the speed of light (below 1 in size)")
                   .arg(o.velocity));
    if (length <= 0)
        Refuse(QStringLiteral("--length %1: the object's length must be greater than 0").arg(o.length));
    if (rays < 2)
        Refuse(QStringLiteral("--rays %1: at least 2 light rays are needed").arg(o.rays));
    if (pictures < 1)
        Refuse(QStringLiteral("--pictures %1: at least 1 picture is needed").arg(o.pictures));
    // The scene's time step, as the scene set-up computes it.
    if (std::fabs((-200 / velocity - position / velocity) / pictures) == 0)
        RefuseZeroStep(o.position);

    // The simulation's own parameter dialogue, answered from the options.
    const struct {
        int entry;
        const char* option;
        QString text;
    } script[] = {
        {3, "object", o.object},
        {4, "simultaneous", o.simultaneous},
        {5, "flight", o.flight},
        {6, "relativistic", o.relativistic},
        {7, "forward", o.forward},
        {8, "length", o.length},
        {9, "velocity", o.velocity},
        {10, "position", o.position},
        {11, "rays", o.rays},
        {12, "pictures", o.pictures},
        // The renderer does not wait between pictures.
        {13, "pause", QStringLiteral("-1")},
    };
    for (const auto& s : script)
        Dialog.answers.push_back({Sim.Text(s.entry), QLatin1String(s.option), s.text, 0});
    K.Dialog = &Dialog;
    try {
        Sim.InputParameters();
    } catch (const UsageError&) {
        throw;
    } catch (const Error& e) {
        Refuse(QStringLiteral("the parameter set cannot be run: %1").arg(QString::fromStdString(e.what())));
    }
    K.Dialog = nullptr;
    if (!Sim.AnimationRunning)
        Refuse(QStringLiteral("the parameter set did not start a run"));
    // A negative pause makes the wait return at once.
    Sim.PauseMs = -1;
    Sim.SingleStep = false;

    CheckScene();
    StartTime = Sim.SimTime;
    ExpectedFrames = CountFrames();
    FrameLimit = ExpectedFrames + 10;
}

void FrameRenderer::CheckScene() const
{
    const Simulation& s = Sim;
    if (s.TimeStep == 0)
        RefuseZeroStep(s.PositionAnswer);
    if (!(s.TimeStep > 0) || !std::isfinite(s.TimeStep) || !std::isfinite(s.SimTime)
        || !std::isfinite(s.PhotoTime))
        Refuse(QStringLiteral("the parameter set gives no usable time step"));
    for (int r = 1; r <= s.RowCount; ++r) {
        for (int k = 1; k <= s.RayCount; ++k) {
            const RayPoint& p = s.PointTable[r][k];
            const double values[] = {p.Position.X, p.Position.Z, p.Position.Length,
                                     p.Direction.X, p.Direction.Z, p.EmitTime};
            for (double v : values)
                if (!std::isfinite(v))
                    Refuse(QStringLiteral("the light ray of row %1, point %2 cannot be computed").arg(r).arg(k));
            if (p.Position.Length <= 0)
                Refuse(QStringLiteral("row %1, point %2 emits its light from the camera itself").arg(r).arg(k));
        }
    }
}

long FrameRenderer::CountFrames() const
{
    const Simulation& s = Sim;
    double count;
    if (s.Forward) {
        // Runs up to the photo at SimTime 0; a start after it is clamped at once.
        const double span = -s.SimTime;
        count = span < 0 ? 2 : span == 0 ? 1 : std::ceil(span / s.TimeStep) + 1;
    } else {
        // Runs back until point 1 of the last row is reached, then one more
        // frame draws the finished picture.
        const double span = -s.PointTable[s.RowCount][1].EmitTime;
        count = span <= 0 ? 2 : std::ceil(span / s.TimeStep) + 2;
    }
    if (!(count <= MaxFrames))
        Refuse(QStringLiteral("the run would take more than %1 frames (time step %2)")
                   .arg(long(MaxFrames)).arg(s.TimeStep));
    return long(count);
}

void FrameRenderer::DrawFrame()
{
    if (finished_)
        throw Error("the run has ended");
    const double before = Sim.SimTime;
    Sim.AnimationStep();
    ++frames_;
    // A simultaneous run keeps redrawing the photo moment; its first such
    // frame is the finished picture.
    finished_ = !Sim.AnimationRunning || (Sim.Forward && Sim.Simultaneous && before == 0);
    if (!finished_ && frames_ >= FrameLimit)
        Refuse(QStringLiteral("the run did not end after %1 frames").arg(frames_));
}

void FrameRenderer::Restart()
{
    Sim.SimTime = StartTime;
    Sim.AnimationRunning = true;
    finished_ = false;
    frames_ = 0;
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

QString FrameFileName(long number, const QString& format)
{
    return QStringLiteral("frame-%1.%2").arg(number, 4, 10, QLatin1Char('0')).arg(format);
}

// ---- The program --------------------------------------------------------------------------

namespace {

void ShowProgress(std::FILE* err, long done, long total)
{
    constexpr int Width = 40;
    const long shown = std::max(total, done);
    const int filled = shown > 0 ? int(Width * done / shown) : Width;
    std::fprintf(err, "\r[%s%s] %ld/%ld", std::string(filled, '#').c_str(),
                 std::string(Width - filled, '.').c_str(), done, shown);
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
        FrameRenderer renderer(o);

        if (!QDir().mkpath(o.outDir))
            throw WriteError(Str(QStringLiteral("cannot create the folder %1").arg(o.outDir)));
        if (!o.tableFile.isEmpty())
            WriteFileAtomically(o.tableFile, RayTableCsv(renderer.Sim).toUtf8());

        const QDir dir(o.outDir);
        QString last;
        long written = 0;
        while (!renderer.Finished()) {
            renderer.DrawFrame();
            const long n = renderer.FramesDrawn();
            if (!o.onlyLast || renderer.Finished()) {
                last = dir.filePath(FrameFileName(n, o.format));
                SaveFrame(renderer.Image(), last, o.format);
                ++written;
            }
            if (showProgress) {
                ShowProgress(err, n, renderer.Finished() ? n : renderer.ExpectedFrames);
                progressShown = true;
            }
        }
        if (progressShown)
            std::fputc('\n', err);
        const QString folder = o.outDir.endsWith(QLatin1Char('/')) ? o.outDir : o.outDir + QLatin1Char('/');
        const QString summary =
            o.onlyLast ? QStringLiteral("wrote the last of %1 frames to %2 (%3)")
                             .arg(renderer.FramesDrawn()).arg(folder, last)
                       : QStringLiteral("wrote %1 frame%2 to %3 (last: %4)")
                             .arg(written)
                             .arg(written == 1 ? "" : "s")
                             .arg(folder, last);
        std::fprintf(out, "%s\n", summary.toLocal8Bit().constData());
        std::fflush(out);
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
