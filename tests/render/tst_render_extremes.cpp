// Impossible and extreme parameter sets through every front end: the
// renderer, the window's question dialogue, the parameter form's check and
// the program's command line refuse the same sets with the same words (in
// English and German), and the renderer and the window run the others with
// finite times to the same number of frames and the same last picture.
#include "export/framefiles.h"
#include "export/usageerror.h"
#include "model/problems.h"
#include "model/scene.h"
#include "model/questions.h"
#include "render/render.h"
#include "simulation/offscreenrun.h"
#include "simulation/simulation.h"
#include "runrender.h"
#include "../extremes.h"
#include "../simulation/simrig.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <utility>
#include <vector>

using namespace lumorra;
using namespace lumorra::test;

namespace {

// Runs stepped frame by frame here and rendered by the program: longer ones
// are compared by their frame count only.
constexpr std::int64_t StepLimit = 3000;
const QSize Area(160, 120);

bool SceneFinite(const Simulation& s)
{
    if (!std::isfinite(s.SimTime()) || !std::isfinite(s.Timeline().Step()) || !(s.Timeline().Step() >= 0)
        || !std::isfinite(s.Run().Scene().PhotoTime) || !std::isfinite(s.Run().Scene().PhotoPosition))
        return false;
    for (int r = 1; r <= s.RunParameters().RowCount; ++r)
        for (int k = 1; k <= s.RunParameters().RayCount; ++k) {
            const RayPoint& p = s.Run().Points()[r][k];
            for (double v : {p.Position.X, p.Position.Z, p.Position.Length, p.Direction.X, p.Direction.Z, p.EmitTime})
                if (!std::isfinite(v))
                    return false;
        }
    return true;
}

// The program's command line: its exit status and what it says.
RenderResult RunLumorra(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(LUMORRA_PROGRAM_PATH), args);
    RenderResult r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.finished = true;
    r.status = p.exitCode();
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// The form's first problem of the answers, in the words of an error line.
QString FormRefusal(const DialogueAnswers& answers, Language language)
{
    const std::vector<ParameterProblem> problems = AnswerProblems(answers, language);
    if (problems.empty())
        return QString();
    const Question q = problems.front().question;
    return QStringLiteral("--%1 %2: %3").arg(OptionName(q), AnswerText(answers, q), problems.front().message);
}

// The renderer's refusal of options in language; empty when it runs them.
QString RenderRefusal(const QStringList& options, const QString& language)
{
    try {
        RenderParameters(ParseRenderArguments(QStringList{"--lang", language} + options));
    } catch (const UsageError& e) {
        return QString::fromStdString(e.what());
    }
    return QString();
}

// A refused set: the renderer's whole entry point, the form and the
// program's command line say the same, in English and German, and write nothing.
void RefusedEverywhere(const QStringList& options, const DialogueAnswers& answers, const QString& refusal,
                       const QString& renderRefusal)
{
    QVERIFY(!renderRefusal.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const RenderResult r = RunInProcess(options + QStringList{"--size", "160x120", "--out", dir.path()});
    QCOMPARE(r.status, 2);
    QCOMPARE(r.err, QStringLiteral("lumorra-render: %1\n").arg(renderRefusal));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // The form names the same problem first, and the program's command line
    // refuses with one line and status 2, in either language.
    QCOMPARE(FormRefusal(answers, Language::English), renderRefusal);
    const QString german = RenderRefusal(options, QStringLiteral("de"));
    QVERIFY2(german.startsWith(refusal + QLatin1Char(':')) && german != renderRefusal, qPrintable(german));
    QCOMPARE(FormRefusal(answers, Language::German), german);
    for (const auto& [language, line] :
         {std::pair{QStringLiteral("en"), renderRefusal}, std::pair{QStringLiteral("de"), german}}) {
        const RenderResult launched = RunLumorra(QStringList{"--lang", language} + options);
        QCOMPARE(launched.status, 2);
        QCOMPARE(launched.err, QStringLiteral("Lumorra: %1\n").arg(line));
    }
}

// A set that runs: the window and the renderer end it after the same frames,
// on the same last picture; a backward run in the pictures asked for.
void RunsAlike(Rig& window, const RenderOptions& o, const QStringList& options)
{
    Simulation& s = window.sim;
    QVERIFY(s.AnimationRunning());
    QVERIFY(SceneFinite(s));
    const std::optional<std::int64_t> frames = s.Timeline().FrameCount();
    QVERIFY(frames);   // every set that runs ends
    OffscreenRun render(RenderParameters(o), o.language, Area);
    QCOMPARE(render.FrameCount(), frames);
    if (!s.RunParameters().Forward)
        QCOMPARE(*frames, std::int64_t(s.RunParameters().PictureCount) + 1);
    if (*frames > StepLimit)
        return;

    // The window's own steps reach the last frame exactly at the count, with
    // finite times moving the way the run goes.
    const double end = s.RunParameters().Forward ? 0.0 : s.Run().Points()[s.RunParameters().RowCount][1].EmitTime;
    double previous = s.SimTime();
    for (std::int64_t k = 0; k < *frames; ++k) {
        const double t = s.SimTime();
        QVERIFY2(std::isfinite(t), qPrintable(QString::number(k)));
        if (k > 0)
            QVERIFY2(t == end || (s.RunParameters().Forward ? t > previous : t < previous),
                     qPrintable(QStringLiteral("frame %1: %2 after %3").arg(k).arg(t).arg(previous)));
        previous = t;
        QVERIFY(s.AnimationRunning());
        window.Frame();
    }
    QCOMPARE(previous, end);
    QCOMPARE(s.AnimationRunning(), !s.Timeline().EndsByItself());

    // The program writes the same last picture under the same frame number.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const RenderResult r = RunProgram(options + QStringList{"--size", "160x120", "--only-last", "--out", dir.path()});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    QCOMPARE(files, QStringList{FrameFileName(*frames, QStringLiteral("png"))});
    const QImage last(QDir(dir.path()).filePath(files[0]));
    QCOMPARE(last.convertToFormat(QImage::Format_RGB32), window.canvas.image().convertToFormat(QImage::Format_RGB32));
}

} // namespace

class TestRenderExtremes : public QObject {
    Q_OBJECT
private slots:
    void parameterSets_data();
    void parameterSets();
};

void TestRenderExtremes::parameterSets_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("refusal");
    for (const ExtremeSet& set : ExtremeSets())
        QTest::newRow(set.name) << set.options << set.refusal;
}

void TestRenderExtremes::parameterSets()
{
    QFETCH(QStringList, options);
    QFETCH(QString, refusal);
    const DialogueAnswers answers = AnswersOf(options);

    // The window: the answers typed into its question dialogue, in English.
    Rig window(Area.width(), Area.height());
    window.K.SetLanguage(Language::English);
    window.dialog.answers = DialogueScript(answers);
    QString windowRefusal;
    try {
        window.sim.InputParameters();
    } catch (const ParameterError& e) {
        windowRefusal = QStringLiteral("--%1 %2: %3")
                            .arg(OptionName(e.problem.question), AnswerText(answers, e.problem.question),
                                 e.problem.message);
    }
    QCOMPARE(window.dialog.answers, QStringList());

    // The renderer, its parameters and its whole entry point.
    const RenderOptions o =
        ParseRenderArguments(QStringList{"--size", QStringLiteral("%1x%2").arg(Area.width()).arg(Area.height())}
                             + options);
    const QString renderRefusal = RenderRefusal(QStringList{"--size", "160x120"} + options, QStringLiteral("en"));

    if (!refusal.isEmpty()) {
        QVERIFY2(windowRefusal.startsWith(refusal + QLatin1Char(':')), qPrintable(windowRefusal));
        QCOMPARE(renderRefusal, windowRefusal);
        QVERIFY(!window.sim.AnimationRunning());
        RefusedEverywhere(options, answers, refusal, renderRefusal);
        return;
    }
    QCOMPARE(FormRefusal(answers, Language::English), QString());
    QVERIFY2(windowRefusal.isEmpty(), qPrintable(windowRefusal));
    QVERIFY2(renderRefusal.isEmpty(), qPrintable(renderRefusal));
    RunsAlike(window, o, options);
}

QTEST_MAIN(TestRenderExtremes)
#include "tst_render_extremes.moc"
