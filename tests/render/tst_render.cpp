// The headless renderer: its options, how it reads the dialogue's answers,
// how runs end, and the files it writes (the program itself is run as a
// separate process where exit status, messages and left-over files matter).

#include "export/framefiles.h"
#include "kernel/indexedimage.h"
#include "model/measurements.h"
#include "model/scene.h"
#include "render/render.h"
#include "simulation/offscreenrun.h"
#include "runrender.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace lumorra;

namespace {

// Hidden and system files are listed too, so a left-over temporary file with a dot name cannot
// slip past the tests. The names come sorted, and since frame numbers are padded to four digits,
// the last name is the last frame.
QStringList FilesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Parses the extra options behind a fixed 320x240 picture size, which keeps the drawn tests quick
// and gives dialogueRules a known display size to check.
RenderOptions Small(const QStringList& extra = {})
{
    return ParseRenderArguments(QStringList{"--size", "320x240"} + extra);
}

// Read from the source tree by absolute path, so the tests that draw in this process find the
// presets whatever the working directory is.
QList<Preset> ShippedPresets()
{
    return LoadPresets(QStringLiteral(LUMORRA_SOURCE_DIR "/data/presets.ini"), QString()).presets;
}

// The renderer's run of the options.
struct Run : OffscreenRun {
    // Parsing only stores the name given to --preset; its values are looked up here, which is why
    // the shipped presets are passed along. Only the parameters, the language and the size go into
    // the run: a test that wants the views, the outline or the fitted view has to set them on Sim
    // itself.
    explicit Run(const RenderOptions& o)
        : OffscreenRun(RenderParameters(o, ShippedPresets()), o.language, QSize(o.width, o.height)) {}
};

// Draws the whole run; returns the SimTime each frame was drawn at.
QList<double> RunToEnd(OffscreenRun& r)
{
    // An empty list means failure to the callers. It comes back when the run has no frame count,
    // or when Draw reports the last frame too early or too late. QVERIFY cannot be used here, as
    // it returns without a value.
    QList<double> times;
    for (std::int64_t k = 0; k < r.FrameCount().value_or(0); ++k) {
        times << r.Sim.Timeline().FrameTime(k);
        // Draw must say true for the last index and false before it: with 6 frames only k = 5 may
        // give true.
        const bool last = r.Draw(k);
        if (last != (k + 1 == *r.FrameCount()))
            return {};
    }
    return times;
}

} // namespace

// QTest calls the private slots one after another. A slot whose name ends in _data is no test of
// its own: it fills the table for the slot with the same name before the ending, which then runs
// once per row. Both names have to be changed together.
class TestRender : public QObject {
    Q_OBJECT
private slots:
    void parseOptions();
    void dialogueRules_data();
    void dialogueRules();
    void refused_data();
    void refused();
    void help();
    void raysAbove29Noted_data();
    void raysAbove29Noted();
    void smallRun();
    void onlyLastMatchesFullRun();
    void simultaneousStopsAtPhoto();
    void runsThatEnd_data();
    void runsThatEnd();
    void runsTheWindowRuns_data();
    void runsTheWindowRuns();
    void languageChangesHeader();
    void rayTable();
    void measurementsFile();
    void viewsInTheFrames();
    void bmpFormat();
    void pngKeepsPixels();
    void compareAndFit();
    void presetBringsTheFittedView();
};

// Checks the parser in two halves: an empty command line gives the defaults, then one long line
// sets many options at once and mixes the two spellings "--name value" and "--name=value".
void TestRender::parseOptions()
{
    const RenderOptions d = ParseRenderArguments({});
    // The parser notes only the answers that were really given. Were defaults filled in at this
    // stage, they would look like typed options and override a preset.
    QCOMPARE(d.answers, AnswerOptions{});
    QVERIFY(d.preset.isEmpty());
    // The gaps are filled by RenderAnswers. Both sides go through ReadAnswers, so they are
    // compared by what the answers mean and not by how they are written.
    QCOMPARE(ReadAnswers(RenderAnswers(d)), ReadAnswers(DialogueAnswers{}));
    QCOMPARE(d.language, Language::English);
    QCOMPARE(d.width, 1920);
    QCOMPARE(d.height, 1080);
    QCOMPARE(d.outDir, QString("."));
    QCOMPARE(d.format, QString("png"));
    QVERIFY(!d.onlyLast);
    QVERIFY(d.tableFile.isEmpty());

    const RenderOptions o = ParseRenderArguments({"--object", "q", "--velocity=0,5", "--lang", "de",
                                                  "--size", "640x480", "--out", "x/y", "--format=bmp",
                                                  "--only-last", "--table", "t.csv", "--rays", "35",
                                                  "--pause", "250", "--forward", "No", "--preset", "rotation"});
    // Three layers meet here: options over the preset, the preset over the defaults. So --pause
    // 250 beats the 15 of "rotation", while the position, which has no option on this line, comes
    // from the preset.
    const DialogueAnswers a = RenderAnswers(o, ShippedPresets());
    QCOMPARE(o.preset, QString("rotation"));
    QCOMPARE(a.ObjectAnswer, QChar('q'));
    QCOMPARE(a.VelocityAnswer, QString("0,5"));  // kept as typed, read as the dialogue reads it
    QCOMPARE(a.ForwardAnswer, QChar('n'));       // the word's meaning
    QCOMPARE(a.PauseAnswer, QString("250"));
    QCOMPARE(a.PositionAnswer, QString("55"));   // the preset's, where no option is given
    QCOMPARE(o.language, Language::German);
    QCOMPARE(o.width, 640);
    QCOMPARE(o.height, 480);
    QCOMPARE(o.outDir, QString("x/y"));
    QCOMPARE(o.format, QString("bmp"));
    QVERIFY(o.onlyLast);
    QCOMPARE(o.tableFile, QString("t.csv"));
    // The answer still says 35. The cut to 29 happens later, when the answers become run
    // parameters, as the "35 rays give 29" row shows.
    QCOMPARE(a.RayCountAnswer, QString("35"));

    // Asking for help must be noticed behind other options as well, not only as the first
    // argument.
    QVERIFY(ParseRenderArguments({"--length", "5", "--help"}).help);
    QVERIFY(ParseRenderArguments({"--version"}).version);
}

// Each row gives options and the full set of run parameters expected from them. In the rows column
// 1 is a stick and 2 is a block.
void TestRender::dialogueRules_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("simultaneous");
    QTest::addColumn<bool>("passBy");
    QTest::addColumn<bool>("relativistic");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("rays");
    QTest::addColumn<double>("velocity");

    // The base for the other rows: without a preset, a parameter that the row's options do not
    // touch keeps the value shown here.
    QTest::newRow("defaults") << QStringList{} << 1 << true << false << false << true << 13 << 0.8;
    QTest::newRow("Q is a block") << QStringList{"--object", "Q"} << 2 << true << false << false << true << 13 << 0.8;
    QTest::newRow("whole words") << QStringList{"--object", "Block", "--simultaneous", "no", "--forward", "NEIN"}
                                 << 2 << false << false << false << false << 13 << 0.8;
    QTest::newRow("stick as a word") << QStringList{"--object", "STICK"} << 1 << true << false << false << true << 13
                                     << 0.8;
    QTest::newRow("true, 0 and 1") << QStringList{"--relativistic", "TRUE", "--simultaneous", "0", "--forward", "1"}
                                   << 1 << false << false << true << true << 13 << 0.8;
    // German and English words are mixed on purpose: the language of the run is English here, yet
    // "Ja" counts as yes.
    QTest::newRow("ja, false and yes") << QStringList{"--relativistic", "Ja", "--simultaneous", "false", "--forward", "yes"}
                                       << 1 << false << false << true << true << 13 << 0.8;
    QTest::newRow("pass and front") << QStringList{"--flight", "Pass"} << 1 << true << true << false << true << 13 << 0.8;
    // A repeated option replaces the earlier one. "vorbei" alone would set passBy to true; the
    // later "front" puts it back to false.
    QTest::newRow("vorbei then front: the last wins") << QStringList{"--flight", "vorbei", "--flight", "front"}
                                                       << 1 << true << false << false << true << 13 << 0.8;
    // An answer option wins over the preset, before or after it; the preset
    // over the defaults. "rotation": a relativistic block passing at 0.9 c, 21 rays.
    QTest::newRow("preset") << QStringList{"--preset", "rotation"} << 2 << false << true << true << true << 21 << 0.9;
    QTest::newRow("option after the preset") << QStringList{"--preset", "rotation", "--velocity", "0.5"}
                                             << 2 << false << true << true << true << 21 << 0.5;
    // The preset is chosen by its full English name instead of its id, and it comes last. Still
    // the two typed options win: "s" gives 1 row instead of 2 and 0.5 replaces 0.9, while the pass
    // flight, the relativistic calculation and the 21 rays stay the preset's.
    QTest::newRow("options before the preset")
        << QStringList{"--velocity", "0.5", "--object", "s", "--preset", "Block passing at 0.9 c (shear and apparent rotation)"}
        << 1 << false << true << true << true << 21 << 0.5;
    QTest::newRow("Y is simultaneous, V pass flight") << QStringList{"--simultaneous", "Y", "--flight", "V"}
                                                      << 1 << true << true << false << true << 13 << 0.8;
    QTest::newRow("y relativistic in German") << QStringList{"--lang", "de", "--relativistic", "y"}
                                              << 1 << true << false << true << true << 13 << 0.8;
    // The default run is simultaneous, and there the direction has no meaning, so the "n" is
    // dropped and forward stays true. The next row adds --simultaneous n, and only then does the
    // same answer count.
    QTest::newRow("forward not asked when simultaneous") << QStringList{"--forward", "n"}
                                                         << 1 << true << false << false << true << 13 << 0.8;
    QTest::newRow("backward") << QStringList{"--simultaneous", "n", "--forward", "n"}
                              << 1 << false << false << false << false << 13 << 0.8;
    QTest::newRow("comma as decimal point") << QStringList{"--velocity", "0,5"}
                                            << 1 << true << false << false << true << 13 << 0.5;
    QTest::newRow("35 rays give 29") << QStringList{"--rays", "35"} << 1 << true << false << false << true << 29 << 0.8;
    // The upper bound itself is kept, so together with the row before this fixes the limit at 29
    // inclusive.
    QTest::newRow("29 rays stay") << QStringList{"--rays", "29"} << 1 << true << false << false << true << 29 << 0.8;
}

// Takes the whole way from the command line through the answers to the parameters the simulation
// really holds, so a slip in either step shows up here.
void TestRender::dialogueRules()
{
    QFETCH(QStringList, args);
    Run r(Small(args));
    // QTEST compares with the column of that name in the current row, so these names must match
    // the ones added in dialogueRules_data.
    QTEST(r.Sim.RunParameters().RowCount, "rows");
    QTEST(r.Sim.RunParameters().Simultaneous, "simultaneous");
    QTEST(r.Sim.RunParameters().PassBy, "passBy");
    QTEST(r.Sim.RunParameters().Relativistic, "relativistic");
    QTEST(r.Sim.RunParameters().Forward, "forward");
    QTEST(r.Sim.RunParameters().RayCount, "rays");
    QTEST(r.Sim.RunParameters().Velocity, "velocity");
    // The run is animating as soon as it is built, before a first frame is drawn.
    QVERIFY(r.Sim.AnimationRunning());
    QCOMPARE(r.Sim.PauseMs(), args.contains("--preset") ? 15 : 10);   // the preset's own pause
    QCOMPARE(r.K.DisplayWidth(), 320);
    QCOMPARE(r.K.DisplayHeight(), 240);
}

// The names column is a piece of text the message must contain, usually the option with the value
// as typed. A row name starting with "process: " is more than a label: refused() reads it and
// starts the real program for that row, which is slower, so a few cases appear in both forms.
void TestRender::refused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("names");

    QTest::newRow("process: unknown option") << QStringList{"--colour", "red"} << "--colour";
    QTest::newRow("process: velocity of light") << QStringList{"--velocity", "1"} << "--velocity 1";
    QTest::newRow("process: unknown preset") << QStringList{"--preset", "nowhere"} << "--preset nowhere";
    QTest::newRow("unknown option") << QStringList{"--colour", "red"} << "--colour";
    QTest::newRow("positional argument") << QStringList{"stray"} << "stray";
    // refused() puts the row's options at the end of its line, so nothing follows --length here
    // that could be taken for its value.
    QTest::newRow("missing value") << QStringList{"--length"} << "--length";
    QTest::newRow("value on a flag") << QStringList{"--only-last=yes"} << "--only-last";
    QTest::newRow("empty character") << QStringList{"--object", ""} << "--object";
    QTest::newRow("object x") << QStringList{"--object", "x"} << "--object x: expected s or q";
    // An answer has to match as a whole. Reading just its first or last character would let "yes!"
    // or the "yn" of the next row through.
    QTest::newRow("last character no longer counts") << QStringList{"--relativistic", "yes!"} << "--relativistic yes!";
    QTest::newRow("two letters") << QStringList{"--simultaneous", "yn"} << "--simultaneous yn: expected yes or no";
    QTest::newRow("flight x") << QStringList{"--flight", "x"} << "--flight x: expected f or v";
    // The expected text spells out the ids of the presets, so it has to be kept in step with
    // data/presets.ini.
    QTest::newRow("unknown preset lists the presets")
        << QStringList{"--preset", "nowhere"} << "--preset nowhere: no such preset; the presets are standard, rotation";
    QTest::newRow("empty preset") << QStringList{"--preset", " "} << "--preset";
    QTest::newRow("length abc") << QStringList{"--length", "abc"} << "--length abc";
    QTest::newRow("position 1e999") << QStringList{"--position", "1e999"} << "--position 1e999";
    QTest::newRow("rays 12a") << QStringList{"--rays", "12a"} << "--rays 12a";
    // The message is searched only for the option's name, as the blank after the 5 would be hard
    // to see in it.
    QTest::newRow("pictures with a blank") << QStringList{"--pictures", "5 "} << "--pictures";
    QTest::newRow("velocity 0") << QStringList{"--velocity", "0"} << "--velocity 0";
    // The speed is given as a fraction of the speed of light and must lie strictly between 0 and
    // 1. The rows try both ends, values beyond them, and a decimal comma, which is understood and
    // then refused for its size.
    QTest::newRow("velocity of light") << QStringList{"--velocity", "1"} << "--velocity 1";
    QTest::newRow("velocity above light") << QStringList{"--velocity", "-1,5"} << "--velocity -1,5";
    QTest::newRow("length 0") << QStringList{"--length", "0"} << "--length 0";
    QTest::newRow("negative length") << QStringList{"--length", "-3"} << "--length -3";
    QTest::newRow("one ray") << QStringList{"--rays", "1"} << "--rays 1";
    QTest::newRow("height 0") << QStringList{"--height", "0"} << "--height 0";
    QTest::newRow("negative height") << QStringList{"--height", "-5"} << "--height -5";
    // This is a well-formed number, so it passes the reading and is refused by the upper limit,
    // unlike "abc" below.
    QTest::newRow("height beyond the largest") << QStringList{"--height", "2e6"} << "--height 2e6";
    QTest::newRow("height abc") << QStringList{"--height", "abc"} << "--height abc";
    QTest::newRow("no pictures") << QStringList{"--pictures", "0"} << "--pictures 0";
    QTest::newRow("negative velocity") << QStringList{"--velocity", "-0.5"} << "--velocity -0.5";
    QTest::newRow("negative pictures") << QStringList{"--pictures", "-3"} << "--pictures -3";
    QTest::newRow("pause abc") << QStringList{"--pause", "abc"} << "--pause abc";
    QTest::newRow("size without x") << QStringList{"--size", "640"} << "--size 640";
    QTest::newRow("size too small") << QStringList{"--size", "50x50"} << "--size 50x50";
    QTest::newRow("size not a number") << QStringList{"--size", "axb"} << "--size axb";
    QTest::newRow("language") << QStringList{"--lang", "fr"} << "--lang fr";
    QTest::newRow("style") << QStringList{"--style", "retro"} << "--style retro: expected classic, modern or light";
    // Styles are matched exactly, while the answer words are taken in any case, such as "STICK" or
    // "NEIN" above.
    QTest::newRow("process: style in capitals") << QStringList{"--style", "Modern"} << "--style Modern";
    QTest::newRow("format") << QStringList{"--format", "gif"} << "--format gif";
}

// The same demands hold for every row: exit status 2, nothing on standard output, exactly one line
// on standard error that names the trouble, and no file left.
void TestRender::refused()
{
    QFETCH(QStringList, args);
    QFETCH(QString, names);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The table, the measurements and the frames all go to the one temporary folder, so a single
    // listing at the end covers every kind of output.
    const QString table = dir.filePath("rays.csv");
    // Through the program's own entry point, where the shipped presets lie
    // (as a user in the data folder would run it); a few rows also as the
    // real program, for its exit status.
    const QStringList line = QStringList{"--size", "200x150", "--pictures", "3", "--out", dir.path(), "--table", table,
                                         "--measurements", dir.filePath("m.csv")}
                             + args;
    const QString data = QStringLiteral(LUMORRA_SOURCE_DIR "/data");
    const RenderResult r = QByteArray(QTest::currentDataTag()).startsWith("process: ")
                               ? RunProgram(line, 300000, data)
                               : RunInProcess(line, data);
    QVERIFY(r.finished);
    QCOMPARE(r.status, 2);
    QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
    // One line break in all, and the text ends with it: the message is a single complete line.
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY2(r.err.endsWith('\n'), qPrintable(r.err));
    QVERIFY2(r.err.contains(names), qPrintable(r.err));
    // The folder must be empty even though a table and a measurements file were asked for, so a
    // refusal may not leave a half-done run behind.
    QCOMPARE(FilesIn(dir.path()), QStringList{});
}

// The list of options is kept by hand: an option added to the program is not checked here until
// its name is added below.
void TestRender::help()
{
    const RenderResult r = RunProgram({"--help"}, 300000, QStringLiteral(LUMORRA_SOURCE_DIR "/data"));
    QCOMPARE(r.status, 0);
    QVERIFY(r.out.startsWith("Usage: lumorra-render"));
    for (const char* option : {"--object", "--simultaneous", "--flight", "--relativistic", "--forward",
                               "--length", "--velocity", "--position", "--rays", "--pictures", "--pause", "--lang",
                               "--size", "--out", "--format", "--only-last", "--table", "--compare", "--fit",
                               "--preset", "--version", "--measurements", "--bw", "--projector", "--style"})
        QVERIFY2(r.out.contains(QLatin1String(option)), option);
    QVERIFY(r.err.isEmpty());
    // The presets there are, by the names --preset takes.
    for (const Preset& p : ShippedPresets())
        QVERIFY2(r.out.contains(QStringLiteral("\n  %1 ").arg(p.id)) && r.out.contains(p.nameEn), qPrintable(p.id));

    // This call passes no data folder, unlike the one for the help text, which has to list the
    // presets.
    const RenderResult version = RunProgram({"--version"});
    QCOMPARE(version.status, 0);
    // An exact match, so this text must change together with the program's version.
    QCOMPARE(version.out, QString("lumorra-render 4.0\n"));
    QVERIFY(version.err.isEmpty());
    // It refuses the sets the window refuses.
    QVERIFY(r.out.contains("refused (a speed of 0 or below, fewer than 1 picture, ...)"));
}

void TestRender::raysAbove29Noted_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("err");
    QTest::newRow("35 rays") << QStringList{"--rays", "35"} << "lumorra-render: --rays 35: 29 rays are drawn\n";
    QTest::newRow("29 rays") << QStringList{"--rays", "29"} << "";
    QTest::newRow("35 rays after a preset") << QStringList{"--preset", "fast-stick", "--rays", "35"}
                                            << "lumorra-render: --rays 35: 29 rays are drawn\n";
}

// Too many rays are a remark and not an error: the status stays 0, the frames are written and the
// summary is printed.
void TestRender::raysAbove29Noted()
{
    QFETCH(QStringList, args);
    QFETCH(QString, err);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Said once for the whole run, not for every frame.
    const RenderResult r = RunInProcess(QStringList{"--size", "200x150", "--pictures", "4", "--simultaneous", "n",
                                                    "--out", dir.path()} + args,
                                        QStringLiteral(LUMORRA_SOURCE_DIR "/data"));
    QCOMPARE(r.status, 0);
    // Compared whole rather than searched, so a note repeated for a second frame would fail, and
    // so would a note for exactly 29 rays.
    QCOMPARE(r.err, err);
    QVERIFY(r.out.startsWith("wrote "));
}

void TestRender::smallRun()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const RenderResult r = RunProgram({"--size", "320x240", "--pictures", "5", "--out", dir.path()});
    QCOMPARE(r.status, 0);
    // Start at -231.25, time step 46.25: five steps up to the photo, six frames.
    const QStringList expected{"frame-0001.png", "frame-0002.png", "frame-0003.png",
                               "frame-0004.png", "frame-0005.png", "frame-0006.png"};
    // Frames are numbered from 1 while the run counts them from 0, so the frame with index 5 is
    // frame-0006.
    QCOMPARE(FilesIn(dir.path()), expected);
    // On a pipe only the summary, no progress bar.
    QVERIFY(r.err.isEmpty());
    // Both places marked %1 are filled by the single arg call, with the folder just as it was
    // given to --out.
    QCOMPARE(r.out, QStringLiteral("wrote 6 frames to %1/ (last: %1/frame-0006.png)\n").arg(dir.path()));

    const QImage first(dir.filePath("frame-0001.png"));
    const QImage last(dir.filePath("frame-0006.png"));
    QCOMPARE(first.size(), QSize(320, 240));
    QCOMPARE(last.size(), QSize(320, 240));
    // Guards against a run that writes the same picture six times under different names.
    QVERIFY(first.convertToFormat(QImage::Format_RGB32) != last.convertToFormat(QImage::Format_RGB32));
    // The window colour is black: a corner of the margin stays black.
    QCOMPARE(qRgb(qRed(last.pixel(5, 235)), qGreen(last.pixel(5, 235)), qBlue(last.pixel(5, 235))), qRgb(0, 0, 0));
}

// Runs the same scene twice, once with all frames and once with --only-last, and expects the same
// last picture under the same file name.
void TestRender::onlyLastMatchesFullRun()
{
    QTemporaryDir full, only;
    QVERIFY(full.isValid() && only.isValid());
    const QStringList args{"--size", "320x240", "--pictures", "4", "--simultaneous", "n", "--object", "q"};
    QCOMPARE(RunProgram(args + QStringList{"--out", full.path()}).status, 0);
    const RenderResult r = RunProgram(args + QStringList{"--out", only.path(), "--only-last"});
    QCOMPARE(r.status, 0);

    const QStringList all = FilesIn(full.path());
    // With a single frame the two runs would look alike even if --only-last did nothing.
    QVERIFY(all.size() >= 2);
    // The lone file keeps the number it has in the full run; it does not start again at 0001.
    QCOMPARE(FilesIn(only.path()), QStringList{all.last()});
    const QImage a(full.filePath(all.last()));
    const QImage b(only.filePath(all.last()));
    // Two images that failed to load would compare as equal, so one of them has to be shown to
    // hold a picture first.
    QVERIFY(!a.isNull());
    QCOMPARE(a.convertToFormat(QImage::Format_RGB32), b.convertToFormat(QImage::Format_RGB32));
}

// A simultaneous run has no end of its own, so the renderer has to stop it at the photo, which is
// SimTime 0.
void TestRender::simultaneousStopsAtPhoto()
{
    Run r(Small({"--pictures", "7", "--object", "q"}));
    const QList<double> times = RunToEnd(r);
    // Every frame before the last is before the photo; the last one is at it,
    // and the animation itself would go on.
    QVERIFY(times.size() >= 2);
    // QCOMPARE allows doubles a relative tolerance, which shrinks to nothing at 0. The last time
    // must therefore be exactly 0, not a tiny rest from adding up steps.
    QCOMPARE(times.last(), 0.0);
    for (qsizetype i = 0; i + 1 < times.size(); ++i)
        QVERIFY(times[i] < 0);
    QVERIFY(r.Sim.AnimationRunning());
    QVERIFY(!r.Sim.Timeline().EndsByItself());
}

// All rows are non-simultaneous, as those are the runs that come to an end by themselves. They
// vary the direction, the object, the kind of flight and the start position.
void TestRender::runsThatEnd_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("forward stick") << QStringList{"--simultaneous", "n"};
    QTest::newRow("forward block relativistic") << QStringList{"--simultaneous", "n", "--object", "q", "--relativistic", "j"};
    QTest::newRow("backward stick") << QStringList{"--simultaneous", "n", "--forward", "n"};
    QTest::newRow("backward block pass flight") << QStringList{"--simultaneous", "n", "--forward", "n", "--object", "q", "--flight", "v"};
    QTest::newRow("backward, short time step") << QStringList{"--simultaneous", "n", "--forward", "n", "--position", "-190"};
    QTest::newRow("backward from -200") << QStringList{"--simultaneous", "n", "--forward", "n", "--position", "-200"};
}

void TestRender::runsThatEnd()
{
    QFETCH(QStringList, args);
    Run r(Small(QStringList{"--pictures", "10"} + args));
    const QList<double> times = RunToEnd(r);
    QVERIFY(!times.isEmpty());
    // The counterpart to simultaneousStopsAtPhoto: here drawing the last frame also stops the
    // animation.
    QVERIFY(!r.Sim.AnimationRunning());
    // The finished picture is drawn at the run's end value.
    const double end = r.Sim.RunParameters().Forward ? 0.0 : r.Sim.Run().Points()[r.Sim.RunParameters().RowCount][1].EmitTime;
    // Forward runs end at the photo, 0. Backward runs end at the emission time of point 1 in the
    // last row; rows and points count from 1, so a block (RowCount 2) takes its second row.
    QCOMPARE(times.last(), end);
}

void TestRender::runsTheWindowRuns_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("frames");
    // A front at x = -200 at the photo gives time step 0: forward, a stick
    // starts at the photo; a block, whose standard start would come after
    // it, starts at its first light and takes the pictures asked for.
    QTest::newRow("forward stick, time step 0") << QStringList{"--simultaneous", "n", "--position", "-200"} << 1;
    QTest::newRow("forward block at -200 starts at its first light")
        << QStringList{"--simultaneous", "n", "--position", "-200", "--object", "q"} << 101;
    // The finished picture comes on top of the pictures asked for: 5 give 6 files, just as the 101
    // above are 100 and the finished one.
    QTest::newRow("5 pictures") << QStringList{"--pictures", "5"} << 6;
    // Backward, the pictures and the finished one, also from -200.
    QTest::newRow("backward from -200, 5 pictures")
        << QStringList{"--simultaneous", "n", "--forward", "n", "--position", "-200", "--pictures", "5"} << 6;
}

void TestRender::runsTheWindowRuns()
{
    QFETCH(QStringList, args);
    QFETCH(int, frames);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const RenderResult r = RunProgram(QStringList{"--size", "200x150", "--out", dir.path()} + args);
    QCOMPARE(r.status, 0);
    // Neither a table nor measurements are asked for, so counting the files counts the frames.
    QCOMPARE(FilesIn(dir.path()).size(), frames);
}

// Draws frame 0 of one scene in both languages and cuts it in two: the top five text lines must
// differ, and the rest must match pixel for pixel. A text line added to the header would need a
// larger strip.
void TestRender::languageChangesHeader()
{
    Run en(Small());
    Run de(Small({"--lang", "de"}));
    en.Draw(0);
    de.Draw(0);
    QCOMPARE(en.K.Language(), Language::English);
    QCOMPARE(de.K.Language(), Language::German);
    // Same scene, other header texts.
    const int rows = 5 * de.K.CharHeight();
    QVERIFY(en.Image().copy(0, 0, 320, rows) != de.Image().copy(0, 0, 320, rows));
    QCOMPARE(en.Image().copy(0, rows, 320, 240 - rows), de.Image().copy(0, rows, 320, 240 - rows));
}

// Writes the ray table for a block in both modes and checks the numbers against what the geometry
// demands. In a non-simultaneous run the arrival time is shared; in a simultaneous one the
// emission time is.
void TestRender::rayTable()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString one = dir.filePath("one.csv");
    const QString both = dir.filePath("both.csv");
    QCOMPARE(RunProgram({"--size", "200x150", "--pictures", "2", "--out", dir.path(), "--only-last",
                         "--object", "q", "--rays", "7", "--simultaneous", "n", "--table", one})
                 .status,
             0);
    QCOMPARE(RunProgram({"--size", "200x150", "--pictures", "2", "--out", dir.path(), "--only-last",
                         "--object", "q", "--rays", "40", "--table", both})
                 .status,
             0);

    // A file that cannot be opened gives no rows, which the size checks below then report. Empty
    // lines are skipped because the line break at the end of the file leaves one after the split.
    const auto read = [](const QString& name) {
        QFile f(name);
        if (!f.open(QIODevice::ReadOnly))
            return QList<QStringList>{};
        QList<QStringList> rows;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.isEmpty())
                rows << QString::fromUtf8(line).split(',');
        return rows;
    };

    // Non-simultaneous: every ray arrives at the photo moment.
    const QList<QStringList> t = read(one);
    // One heading line and 7 points for each of the block's 2 rows: 15 lines.
    QCOMPARE(t.size(), 1 + 2 * 7);
    // The checks below use the column numbers of this heading: 4 is the emission time, 5 and 6 the
    // direction, 7 the arrival and 8 the visibility.
    QCOMPARE(t[0], QString("row,point,emission_x,emission_z,emission_time,direction_x,direction_z,arrival_time,visible").split(','));
    for (int i = 1; i < t.size(); ++i) {
        QCOMPARE(t[i].size(), 9);
        // Head-on and ahead of the camera: the front face is seen, the back hidden behind it.
        QCOMPARE(t[i][8], i <= 7 ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(t[i][0].toInt(), (i - 1) / 7 + 1);
        QCOMPARE(t[i][1].toInt(), (i - 1) % 7 + 1);
        QVERIFY(std::fabs(t[i][7].toDouble()) < 1e-9);
        const double dx = t[i][5].toDouble(), dz = t[i][6].toDouble();
        // The direction is a unit vector, checked up to rounding.
        QVERIFY(std::fabs(std::hypot(dx, dz) - 1) < 1e-12);
        // Light that is on the photo at time 0 must have left the object earlier, so no emission
        // time may be 0 or later.
        QVERIFY(t[i][4].toDouble() < 0);
    }
    // Point 1 is the upper end of its row, point 7 the lower.
    QVERIFY(t[1][3].toDouble() > t[7][3].toDouble());

    // Simultaneous, 40 rays counted as 29: one emission time, arrivals differ.
    const QList<QStringList> s = read(both);
    QCOMPARE(s.size(), 1 + 2 * 29);
    QSet<QString> arrivals;
    for (int i = 1; i < s.size(); ++i) {
        // The cells are compared as text, so the emission times must agree in every written digit.
        QCOMPARE(s[i][4], s[1][4]);
        arrivals << s[i][7];
    }
    QVERIFY(arrivals.size() > 1);
}

void TestRender::bmpFormat()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const RenderResult r = RunProgram({"--size", "240x180", "--pictures", "2", "--out", dir.path(), "--format", "bmp"});
    QCOMPARE(r.status, 0);
    // Two steps of 115.625 from -231.25 reach the photo exactly.
    const QStringList files = FilesIn(dir.path());
    QCOMPARE(files, (QStringList{"frame-0001.bmp", "frame-0002.bmp", "frame-0003.bmp"}));
    QFile f(dir.filePath(files.last()));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // A BMP file starts with these two letters. Looking at the bytes shows that the content, and
    // not only the file name, follows --format.
    QCOMPARE(f.read(2), QByteArray("BM"));
    // The format is named so that the image is read as BMP.
    const QImage image(dir.filePath(files.last()), "BMP");
    QCOMPARE(image.size(), QSize(240, 180));
}

void TestRender::pngKeepsPixels()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A finished picture goes through the colour table unchanged.
    Run r(Small({"--simultaneous", "n", "--object", "q", "--pictures", "3"}));
    // Drawing to the end is what puts the finished picture into r.Image(), which is saved below,
    // so this call is more than a check.
    QVERIFY(!RunToEnd(r).isEmpty());
    const QString frame = dir.filePath("frame.png");
    SaveFrame(r.Image(), frame, "png");
    // Both sides are brought to one pixel format, as a picture saved with a colour table need not
    // load in the format it was drawn in.
    QCOMPARE(QImage(frame).convertToFormat(QImage::Format_RGB32), r.Image().convertToFormat(QImage::Format_RGB32));

    // More colours than a table holds: written as it is.
    QImage many(32, 16, QImage::Format_RGB32);
    // Red depends only on x and green only on y, so all 32 * 16 = 512 pixels have different
    // colours, twice the 256 an 8-bit table can hold.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            many.setPixel(x, y, qRgb(x * 8, y * 16, (x + y) & 1 ? 255 : 0));
    QVERIFY(ToIndexed8(many).isNull());
    // The 16 x 16 corner has exactly 256 colours, the most that still fit.
    QVERIFY(!ToIndexed8(many.copy(0, 0, 16, 16)).isNull());
    const QString rich = dir.filePath("rich.png");
    SaveFrame(many, rich, "png");
    QCOMPARE(QImage(rich).convertToFormat(QImage::Format_RGB32), many);
    QCOMPARE(FilesIn(dir.path()), (QStringList{"frame.png", "rich.png"}));
}

void TestRender::compareAndFit()
{
    // The finished picture with the other calculation's outline and in the
    // fitted window: as the window's menu commands draw it.
    const QStringList set{"--simultaneous", "n", "--object", "q", "--flight", "v", "--velocity", "0.9",
                          "--pictures", "5"};
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Each name serves both as the output folder and, except for "plain", as the option to try.
    for (const char* extra : {"plain", "compare", "fit"}) {
        QStringList args = QStringList{"--size", "320x240", "--only-last", "--out", dir.filePath(extra)} + set;
        if (QLatin1String(extra) != QLatin1String("plain"))
            args << QStringLiteral("--%1").arg(QLatin1String(extra));
        QCOMPARE(RunProgram(args).status, 0);
    }
    // The file name rests on --pictures 5 in the set above: five pictures and the finished one.
    // Changing that count means changing this name.
    const auto last = [&](const char* folder) {
        return QImage(QDir(dir.filePath(folder)).filePath("frame-0006.png")).convertToFormat(QImage::Format_RGB32);
    };
    Run reference(Small(set));
    reference.Sim.SetCompareOutline(true);
    // The last frame is drawn straight away by its index, without the ones before it, as
    // --only-last would need it.
    reference.Draw(*reference.FrameCount() - 1);
    QCOMPARE(last("compare"), reference.Image().convertToFormat(QImage::Format_RGB32));
    // The outline is switched off before the view is fitted, because the program was run with one
    // option at a time. Draw is not called again, so the switches themselves have to bring the
    // picture up to date.
    reference.Sim.SetCompareOutline(false);
    reference.Sim.SetFitView(true);
    QCOMPARE(last("fit"), reference.Image().convertToFormat(QImage::Format_RGB32));
    // If an option had no effect at all, the comparisons above could still pass; these two make
    // sure it changes the picture.
    QVERIFY(last("plain") != last("fit"));
    QVERIFY(last("plain") != last("compare"));
    QCOMPARE(RunProgram({"--fit=yes"}).status, 2);
}

void TestRender::measurementsFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("m.csv");
    const QStringList args{"--object", "q", "--velocity", "0.9", "--relativistic", "j", "--simultaneous", "n",
                           "--pictures", "2", "--lang", "de"};
    const RenderResult r = RunProgram(QStringList{"--size", "200x150", "--out", dir.path(), "--only-last",
                                                  "--measurements", file} + args);
    QCOMPARE(r.status, 0);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(f.readAll());
    // The very values of the run's scene, whatever the language.
    const ParameterSet p = RenderParameters(ParseRenderArguments(args));
    // The expected text is worked out in this process from the same options and must match the
    // file character for character.
    QCOMPARE(written, MeasurementsCsv(MeasurePicture(p, DeriveScene(p, Language::English))));
    // Head-on from X = -15 at 0.9 c: the front's middle sent its light at
    // -15 / (1 - 0.9), only the front face is seen, and 10 digits are written.
    QVERIFY(written.contains(QLatin1String("\nfront_emission_time,-150\n")));
    // The three rows are searched as one piece of text, so their order and their being next to
    // each other are checked as well.
    QVERIFY(written.contains(QLatin1String("\nfront_seen,1\nback_seen,0\nside_seen,0\n")));
    // This is 20 * sqrt(1 - 0.9 * 0.9), the Lorentz contraction at 0.9 c that comes with
    // --relativistic j.
    QVERIFY(written.contains(QLatin1String("\ndepth_at_one_time,8.717797887\n")));
    // Nothing but the file itself is left beside it (no temporary file).
    QStringList files = FilesIn(dir.path());
    // removeOne also reports whether the name was there, so this checks that the file exists and
    // takes it off the list in one go.
    QVERIFY(files.removeOne("m.csv"));
    QCOMPARE(files.size(), 1);
    QVERIFY2(files[0].startsWith("frame-"), qPrintable(files[0]));
}

// Runs the program with the extra views and draws the same frames here, then compares them one by
// one.
void TestRender::viewsInTheFrames()
{
    const RenderOptions o = Small({"--spacetime", "--legend", "--measure", "--simultaneous", "n", "--pictures", "4"});
    QVERIFY(o.views.spaceTime && o.views.legend && o.views.measure);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const RenderResult r = RunProgram({"--size", "320x240", "--spacetime", "--legend", "--measure", "--simultaneous",
                                       "n", "--pictures", "4", "--out", dir.path()});
    QCOMPARE(r.status, 0);
    Run plain(Small({"--simultaneous", "n", "--pictures", "4"}));
    Run views(o);
    // The run was built from the same options, but its constructor does not pass the views on, so
    // they are set before the first Draw.
    views.Sim.SetViews(o.views);
    for (std::int64_t k = 0; k < *views.FrameCount(); ++k) {
        plain.Draw(k);
        views.Draw(k);
        const QImage written(dir.filePath(FrameFileName(k + 1, "png")));
        QCOMPARE(written.convertToFormat(QImage::Format_RGB32), views.Image().convertToFormat(QImage::Format_RGB32));
        // Checked in every frame, so the views may not appear only in the finished picture.
        QVERIFY(views.Image() != plain.Image());
    }
}

void TestRender::presetBringsTheFittedView()
{
    // The passing block of the demonstration stands beyond the standard view:
    // its preset fits the view, as --fit would; the same answers typed as
    // options do not.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString data = QStringLiteral(LUMORRA_SOURCE_DIR "/data");
    const QStringList common{"--size", "320x240", "--only-last", "--pictures", "6"};
    // These repeat the values of the "rotation" preset, so a change to that preset in the data
    // file has to be made here too.
    const QStringList answers{"--object", "q", "--simultaneous", "n", "--flight", "v", "--relativistic", "j",
                              "--forward", "j", "--velocity", "0.9", "--position", "55", "--rays", "21", "--pause", "15"};
    // Each call gets its own folder, because the three runs write a file of the same name. With 6
    // pictures the finished one is number 7.
    const auto render = [&](const QString& name, const QStringList& args) {
        const RenderResult r = RunInProcess(common + QStringList{"--out", dir.filePath(name)} + args, data);
        // A failed run is only reported here, with the program's message; its picture is then
        // missing and loads as a null image, which the check below catches.
        if (r.status != 0)
            qWarning("%s", qPrintable(r.err));
        return QImage(QDir(dir.filePath(name)).filePath("frame-0007.png")).convertToFormat(QImage::Format_RGB32);
    };
    const QImage preset = render("preset", {"--preset", "rotation"});
    // Matching the preset takes --visibility as well as --fit, so the preset switches on both.
    const QImage fitted = render("fitted", answers + QStringList{"--fit", "--visibility"});
    const QImage plain = render("plain", answers);
    QVERIFY(!preset.isNull() && !fitted.isNull() && !plain.isNull());
    QCOMPARE(preset, fitted);
    QVERIFY(preset != plain);
}

// Supplies main(). The class is declared in this source file, so the moc output has to be included
// here, after the class.
QTEST_MAIN(TestRender)
#include "tst_render.moc"
