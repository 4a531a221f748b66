// Impossible and extreme parameter sets typed into the real question dialog,
// and the pace keys pressed far beyond any sensible pause: every set either
// runs with finite times or is refused with one error box, the program stays
// responsive, and a sane Start afterwards works.
#include "shell/startup.h"
#include "modalresponder.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QtTest>

#include <cmath>
#include <cstdint>
#include <limits>

using namespace lumorra;

namespace {

// Answers the question dialog from a script (an empty entry keeps the offered
// default) and closes every message box, noting its text.
class Responder : public ModalResponder {
public:
    QStringList answers;
    QStringList prompts;
    int unexpected = 0;

private:
    void Answer(QPointer<TEingabeDialog> d) override
    {
        if (!d || !d->isVisible())
            return;
        prompts << d->Label1->text();
        QString answer;
        if (answers.isEmpty()) {
            // A refused answer would be asked for again and again: give a
            // number every question accepts, and fail on the count.
            ++unexpected;
            answer = QStringLiteral("2");
        } else {
            answer = answers.takeFirst();
        }
        if (!answer.isEmpty()) {
            d->Edit->selectAll();
            QTest::keyClicks(d->Edit, answer);
        }
        QTest::keyClick(d->Edit, Qt::Key_Return);
    }
};

// How a run is set up: simultaneous emission (always forward), forward
// without it (ends with the finished picture), or backward.
enum class Mode { Simultaneous, Forward, Backward };

struct Numbers {
    QString length = QStringLiteral("100");
    QString velocity = QStringLiteral("0.8");
    QString position = QStringLiteral("-15");
    QString rays = QStringLiteral("13");
    QString pictures = QStringLiteral("100");
    QString pause = QStringLiteral("0");
};

// Every answer spelled out, so that no default of an earlier Start matters.
QStringList Script(Mode mode, const Numbers& n)
{
    QStringList a{QStringLiteral("s"), mode == Mode::Simultaneous ? QStringLiteral("y") : QStringLiteral("n"),
                  QStringLiteral("f"), QStringLiteral("n")};
    if (mode != Mode::Simultaneous)
        a << (mode == Mode::Forward ? QStringLiteral("y") : QStringLiteral("n"));
    a << n.length << n.velocity << n.position << n.rays << n.pictures << n.pause;
    return a;
}

bool SceneFinite(const Simulation& s)
{
    if (!std::isfinite(s.SimTime) || !std::isfinite(s.TimeStep) || !(s.TimeStep >= 0) ||
        !std::isfinite(s.PhotoTime) || !std::isfinite(s.PhotoPosition))
        return false;
    for (int r = 1; r <= s.RowCount; ++r)
        for (int k = 1; k <= s.RayCount; ++k) {
            const RayPoint& p = s.PointTable[r][k];
            for (double v : {p.Position.X, p.Position.Z, p.Position.Length, p.Direction.X, p.Direction.Z, p.EmitTime})
                if (!std::isfinite(v))
                    return false;
        }
    return true;
}

} // namespace

Q_DECLARE_METATYPE(Mode)

class TestExtremes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void parameterSets_data();
    void parameterSets();
    void paceKeysHundredTimes();

private:
    TGrundfenster* W() { return program->Grundfenster.get(); }
    // Runs "Start" with the script; false when it left questions unanswered.
    bool Start(const QStringList& answers);
    // A sane run starts and draws frames.
    void SaneStartWorks();

    std::unique_ptr<Responder> responder;
    std::unique_ptr<LumorraProgram> program;
    int cancelled = 0;
    int ended = -1;
};

void TestExtremes::initTestCase()
{
    QVERIFY(QDir::setCurrent(QStringLiteral(LUMORRA_SOURCE_DIR "/data")));
    QApplication::setQuitOnLastWindowClosed(false);
    responder = std::make_unique<Responder>();
    responder->answers = {QStringLiteral("2")};
    program = std::make_unique<LumorraProgram>(QStringLiteral("/opt/lumorra/bin/Lumorra"));
    program->StartUp();
    program->EingabeDialog->Cancelled = [this] { ++cancelled; };
    W()->EndProgram = [this](int code) { ended = code; };
    QVERIFY(QTest::qWaitForWindowExposed(W()));
    QVERIFY(QTest::qWaitFor([this] { return program->K.Language == 2; }, 10000));
    W()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(W()));
    QTest::keyClick(W(), 'x');  // the information text page goes
    QVERIFY(!W()->Pages.TextPageShown);
}

void TestExtremes::cleanupTestCase()
{
    QCOMPARE(cancelled, 0);
    QCOMPARE(ended, -1);
    program.reset();
    responder.reset();
}

bool TestExtremes::Start(const QStringList& answers)
{
    responder->answers = answers;
    responder->prompts.clear();
    responder->messages.clear();
    responder->unexpected = 0;
    QTest::keyClick(W(), Qt::Key_R, Qt::ControlModifier);
    return responder->unexpected == 0 && responder->answers.isEmpty() && responder->prompts.size() == answers.size();
}

void TestExtremes::SaneStartWorks()
{
    Simulation& s = program->S;
    const int errors = W()->ErrorsShown();
    QVERIFY(Start(Script(Mode::Simultaneous, Numbers{})));
    QVERIFY(s.AnimationRunning);
    QVERIFY(W()->StepEnabled);
    QCOMPARE(s.RayCount, 13);
    QCOMPARE(s.TimeStep, 2.3125);
    const long drawn = W()->FramesDrawn();
    QVERIFY(QTest::qWaitFor([&] { return W()->FramesDrawn() >= drawn + 3; }, 10000));
    QCOMPARE(W()->ErrorsShown(), errors);
}

void TestExtremes::parameterSets_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("velocity");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("rays");
    QTest::addColumn<QString>("pictures");
    // Empty: the set runs; else a word the one error message must contain.
    QTest::addColumn<QString>("refusal");
    // The run reaches its finished picture within a few hundred frames.
    QTest::addColumn<bool>("ends");

    const Mode fwd = Mode::Forward, back = Mode::Backward, sim = Mode::Simultaneous;
    const QString L = "100", V = "0.8", P = "-15", R = "13", N = "100";
    auto row = [](const char* name, Mode m, const QString& l, const QString& v, const QString& p, const QString& r,
                  const QString& n, const QString& refusal, bool ends) {
        QTest::newRow(name) << m << l << v << p << r << n << refusal << ends;
    };
    // The forward run without simultaneous emission ends with the outline and
    // the axes, so most of the drawing sees each value.
    row("v=0", fwd, L, "0", P, R, N, "velocity", false);
    row("v=1", fwd, L, "1", P, R, N, "velocity", false);
    row("v=-1", fwd, L, "-1", P, R, N, "velocity", false);
    row("v=1.5", fwd, L, "1.5", P, R, N, "velocity", false);
    row("v=-0.5", fwd, L, "-0.5", P, R, N, "", true);
    row("v=1e-300", fwd, L, "1e-300", P, R, N, "", true);
    row("v=0.999999999", fwd, L, "0.999999999", P, R, N, "", true);
    row("L=0", fwd, "0", V, P, R, N, "length", false);
    row("L=-5", fwd, "-5", V, P, R, N, "length", false);
    row("L=1e12", fwd, "1e12", V, P, R, N, "", true);
    row("rays=-3", fwd, L, V, P, "-3", N, "rays", false);
    row("rays=0", fwd, L, V, P, "0", N, "rays", false);
    row("rays=1", fwd, L, V, P, "1", N, "rays", false);
    row("rays=2", fwd, L, V, P, "2", N, "", true);
    row("rays=29", fwd, L, V, P, "29", N, "", true);
    row("rays=1e9", fwd, L, V, P, "1000000000", N, "", true);
    row("pictures=0", fwd, L, V, P, R, "0", "pictures", false);
    // The time step is a magnitude: -5 pictures run as 5.
    row("pictures=-5", fwd, L, V, P, R, "-5", "", true);
    row("pictures=1e9", fwd, L, V, P, R, "1000000000", "", false);
    row("x=1e300", fwd, L, V, "1e300", R, N, "too large", false);
    row("x=-1e300", fwd, L, V, "-1e300", R, N, "too large", false);

    // The accepted extremes backwards, where the rays are traced to their
    // emission points, and with simultaneous emission.
    row("back v=-0.5", back, L, "-0.5", P, R, N, "", true);
    row("back v=1e-300", back, L, "1e-300", P, R, N, "", true);
    row("back v=0.999999999", back, L, "0.999999999", P, R, N, "", false);
    row("back L=1e12", back, "1e12", V, P, R, N, "", false);
    row("back rays=2", back, L, V, P, "2", N, "", true);
    row("back pictures=1e9", back, L, V, P, R, "1000000000", "", false);
    row("back x=1e300", back, L, V, "1e300", R, N, "too large", false);
    row("sim v=1e-300", sim, L, "1e-300", P, R, N, "", false);
    row("sim v=0.999999999", sim, L, "0.999999999", P, R, N, "", false);
    row("sim L=1e12", sim, "1e12", V, P, R, N, "", false);
    row("sim rays=1e9", sim, L, V, P, "1000000000", N, "", false);
    row("sim pictures=1e9", sim, L, V, P, R, "1000000000", "", false);
    row("sim v=0", sim, L, "0", P, R, N, "velocity", false);
}

void TestExtremes::parameterSets()
{
    QFETCH(Mode, mode);
    QFETCH(QString, length);
    QFETCH(QString, velocity);
    QFETCH(QString, position);
    QFETCH(QString, rays);
    QFETCH(QString, pictures);
    QFETCH(QString, refusal);
    QFETCH(bool, ends);
    Simulation& s = program->S;

    const int errors = W()->ErrorsShown();
    Numbers n;
    n.length = length;
    n.velocity = velocity;
    n.position = position;
    n.rays = rays;
    n.pictures = pictures;
    QVERIFY2(Start(Script(mode, n)), qPrintable(responder->prompts.join(QLatin1Char('|'))));

    if (!refusal.isEmpty()) {
        QCOMPARE(responder->messages.size(), 1);
        QVERIFY2(responder->messages[0].contains(refusal), qPrintable(responder->messages[0]));
        QCOMPARE(W()->ErrorsShown(), errors + 1);
        QVERIFY(!s.AnimationRunning);
        // Nothing more comes of it: no second box, no frame.
        const long drawn = W()->FramesDrawn();
        QTest::qWait(50);
        QCOMPARE(responder->messages.size(), 1);
        QCOMPARE(W()->FramesDrawn(), drawn);
        QVERIFY(!s.AnimationRunning);
    } else {
        QCOMPARE(responder->messages, QStringList());
        QVERIFY(s.AnimationRunning);
        QVERIFY(W()->StepEnabled);
        QVERIFY(s.RayCount >= 2 && s.RayCount <= MaxRays);
        QVERIFY(SceneFinite(s));
        QVERIFY2(s.TimeStep > 0, qPrintable(QString::number(s.TimeStep)));
        const long drawn = W()->FramesDrawn();
        if (ends) {
            QVERIFY(QTest::qWaitFor([&] { return !s.AnimationRunning; }, 60000));
            QVERIFY(W()->FramesDrawn() >= drawn + 1);
            // The finished picture: the photo (forward) or the last emission (backward).
            if (mode == Mode::Forward)
                QCOMPARE(s.SimTime, 0.0);
            else
                QCOMPARE(s.SimTime, s.PointTable[s.RowCount][1].EmitTime);
        } else {
            QVERIFY(QTest::qWaitFor([&] { return W()->FramesDrawn() >= drawn + 3; }, 20000));
        }
        QVERIFY(SceneFinite(s));
        QCOMPARE(W()->ErrorsShown(), errors);
        QCOMPARE(W()->FramesShown(), W()->FramesDrawn());
    }
    SaneStartWorks();
}

void TestExtremes::paceKeysHundredTimes()
{
    Simulation& s = program->S;
    const int errors = W()->ErrorsShown();
    Numbers n;
    n.pictures = QStringLiteral("100000");
    n.pause = QStringLiteral("10");
    QVERIFY(Start(Script(Mode::Simultaneous, n)));
    QVERIFY(s.AnimationRunning);
    QVERIFY(QTest::qWaitFor([&] { return W()->FramesDrawn() > 3; }, 10000));

    // Single steps first: a doubled pause is then never waited.
    QTest::keyClick(W(), 'e');
    QVERIFY(QTest::qWaitFor([&] { return s.SingleStep; }, 5000));
    QVERIFY(QTest::qWaitFor([&] { return program->K.KeyBuffer.isEmpty(); }, 5000));

    // Each key lets one frame through; the pause doubles until the next
    // doubling would pass the longest doubled pause, and never turns negative.
    const long before = W()->FramesDrawn();
    const double t0 = s.SimTime;
    for (int i = 0; i < 100; ++i)
        QTest::keyClick(W(), '-');
    QVERIFY(QTest::qWaitFor([&] { return program->K.KeyBuffer.isEmpty(); }, 30000));
    QTRY_VERIFY(W()->FramesDrawn() >= before + 100);
    const std::int32_t top = 10 << 9;  // 5120; once more would pass the longest doubled pause
    QCOMPARE(s.PauseMs, top);
    QVERIFY(s.PauseMs > 0 && s.PauseMs <= std::numeric_limits<std::int32_t>::max());
    QVERIFY(s.SimTime > t0);
    QVERIFY(s.AnimationRunning);
    QVERIFY(std::isfinite(s.SimTime));

    const long middle = W()->FramesDrawn();
    for (int i = 0; i < 100; ++i)
        QTest::keyClick(W(), '+');
    QVERIFY(QTest::qWaitFor([&] { return program->K.KeyBuffer.isEmpty(); }, 30000));
    QTRY_VERIFY(W()->FramesDrawn() >= middle + 100);
    QCOMPARE(s.PauseMs, 1);

    // Back to continuous running at the shortest pause: frames go on by themselves.
    QTest::keyClick(W(), 'e');
    QVERIFY(QTest::qWaitFor([&] { return !s.SingleStep; }, 5000));
    const long resumed = W()->FramesDrawn();
    QVERIFY(QTest::qWaitFor([&] { return W()->FramesDrawn() >= resumed + 10; }, 10000));
    QCOMPARE(s.PauseMs, 1);
    QVERIFY(std::isfinite(s.SimTime) && std::isfinite(s.TimeStep));
    QCOMPARE(W()->ErrorsShown(), errors);
}

QTEST_MAIN(TestExtremes)
#include "tst_extremes.moc"
