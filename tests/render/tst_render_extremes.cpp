// Impossible and extreme parameter sets through the renderer and through the
// window's question dialogue: both refuse the same sets with the same words,
// and run the others with finite times to the same number of frames and the
// same last picture. The renderer refuses one set more, a run that never ends.
#include "export/framefiles.h"
#include "export/usageerror.h"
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
    QString renderRefusal;
    try {
        RenderParameters(o);
    } catch (const UsageError& e) {
        renderRefusal = QString::fromStdString(e.what());
    }

    if (!refusal.isEmpty()) {
        QVERIFY2(windowRefusal.startsWith(refusal + QLatin1Char(':')), qPrintable(windowRefusal));
        QCOMPARE(renderRefusal, windowRefusal);
        QVERIFY(!window.sim.AnimationRunning());
        QVERIFY(!renderRefusal.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const RenderResult r = RunInProcess(options + QStringList{"--size", "160x120", "--out", dir.path()});
        QCOMPARE(r.status, 2);
        QCOMPARE(r.err, QStringLiteral("lumorra-render: %1\n").arg(renderRefusal));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        return;
    }

    QVERIFY2(windowRefusal.isEmpty(), qPrintable(windowRefusal));
    Simulation& s = window.sim;
    QVERIFY(s.AnimationRunning());
    QVERIFY(SceneFinite(s));
    const std::optional<std::int64_t> frames = s.Timeline().FrameCount();
    if (!frames) {
        // Only a run that never ends: the window keeps drawing, the renderer refuses it.
        QVERIFY2(renderRefusal.contains(QStringLiteral("never ends")), qPrintable(renderRefusal));
        for (int i = 0; i < 5; ++i)
            window.Frame();
        QVERIFY(s.AnimationRunning());
        QVERIFY(SceneFinite(s));
        return;
    }
    QVERIFY2(renderRefusal.isEmpty(), qPrintable(renderRefusal));
    OffscreenRun render(RenderParameters(o), o.language, Area);
    QCOMPARE(render.FrameCount(), frames);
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

QTEST_MAIN(TestRenderExtremes)
#include "tst_render_extremes.moc"
