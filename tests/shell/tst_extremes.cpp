// A few impossible and extreme parameter sets typed into the real question
// dialog (the whole table goes through the run model in the renderer's tests),
// a pause of 100 s that must not hold the window, and the pace keys pressed far
// beyond any sensible pause: every set runs as the renderer runs it or is
// refused with one error box in the renderer's words, the program stays
// responsive, and a sane Start afterwards works.
#include "shell/startup.h"
#include "modalresponder.h"
#include "notedexit.h"
#include "../extremes.h"

#include "simulation/offscreenrun.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QtTest>

#include <cmath>
#include <cstdint>
#include <limits>

using namespace lumorra;
using namespace lumorra::test;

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

} // namespace

class TestExtremes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void parameterSets_data();
    void parameterSets();
    void longPauseHoldsNothing();
    void paceKeysHundredTimes();

private:
    MainWindow* W() { return program->Window.get(); }
    // Runs "Start" with the script; false when it left questions unanswered.
    bool Start(const QStringList& answers);
    // A sane run starts and draws frames.
    void SaneStartWorks();

    // How the window and the question dialog would have ended the program;
    // they outlive it.
    NotedExit windowExit, dialogExit;
    std::unique_ptr<Responder> responder;
    std::unique_ptr<LumorraProgram> program;
};

void TestExtremes::initTestCase()
{
    QVERIFY(QDir::setCurrent(QStringLiteral(LUMORRA_SOURCE_DIR "/data")));
    QApplication::setQuitOnLastWindowClosed(false);
    responder = std::make_unique<Responder>();
    responder->answers = {QStringLiteral("2")};
    program = std::make_unique<LumorraProgram>(QStringLiteral("/opt/lumorra/bin/Lumorra"));
    program->StartUp();
    program->EingabeDialog->SetProgramExit(dialogExit);
    W()->SetProgramExit(windowExit);
    QVERIFY(QTest::qWaitForWindowExposed(W()));
    QVERIFY(QTest::qWaitFor([this] { return program->K.Language() == Language::English; }, 10000));
    W()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(W()));
    QTest::keyClick(W(), 'x');  // the information text page goes
    QVERIFY(!W()->TextPages().TextPageShown);
}

void TestExtremes::cleanupTestCase()
{
    QCOMPARE(dialogExit.calls, 0);
    QCOMPARE(windowExit.calls, 0);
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
    DialogueAnswers sane;
    sane.PauseAnswer = QStringLiteral("0");
    QVERIFY(Start(DialogueScript(sane)));
    QVERIFY(s.AnimationRunning());
    QVERIFY(W()->Loop().StepEnabled());
    QCOMPARE(s.Run().Parameters().RayCount, 13);
    QCOMPARE(s.Timeline().Step(), 2.3125);
    const long drawn = W()->Loop().FramesDrawn();
    QVERIFY(QTest::qWaitFor([&] { return W()->Loop().FramesDrawn() >= drawn + 3; }, 10000));
    QCOMPARE(W()->ErrorsShown(), errors);
}

void TestExtremes::parameterSets_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("refusal");
    // Refused sets (a speed of 0, fewer than 1 picture), runs that end after
    // 6, 1 and 2 frames, and a backward run from -200 that ends in its pictures.
    for (const ExtremeSet& set : ExtremeSets()) {
        const QString name = QString::fromLatin1(set.name);
        if (name == QLatin1String("v=0") || name == QLatin1String("pictures=-5") || name == QLatin1String("x=-200")
            || name == QLatin1String("block x=-200") || name == QLatin1String("back x=-200"))
            QTest::newRow(set.name) << set.options << set.refusal;
    }
}

void TestExtremes::parameterSets()
{
    QFETCH(QStringList, options);
    QFETCH(QString, refusal);
    Simulation& s = program->S;
    DialogueAnswers answers = AnswersOf(options);
    answers.PauseAnswer = QStringLiteral("0");

    // What the renderer makes of the same answers, through the same reader and check.
    QString renderRefusal;
    std::optional<std::int64_t> renderFrames;
    try {
        renderFrames = OffscreenRun(ParametersFromOptions(answers, Language::English), Language::English, QSize(200, 150)).FrameCount();
    } catch (const Error& e) {
        renderRefusal = QString::fromStdString(e.what());
    }

    const int errors = W()->ErrorsShown();
    const long drawn = W()->Loop().FramesDrawn();
    QVERIFY2(Start(DialogueScript(answers)), qPrintable(responder->prompts.join(QLatin1Char('|'))));

    if (!refusal.isEmpty()) {
        // One box, in the words the renderer prints after the option, then
        // the question and the answer it names.
        QCOMPARE(responder->messages.size(), 1);
        QVERIFY2(renderRefusal.startsWith(refusal + QLatin1String(": ")), qPrintable(renderRefusal));
        const QStringList box = responder->messages[0].split(QStringLiteral("\n\n"));
        QCOMPARE(box.size(), 2);
        QCOMPARE(box[0], renderRefusal.mid(refusal.size() + 2));
        QVERIFY2(box[1].endsWith(QStringLiteral(": ") + refusal.section(QLatin1Char(' '), 1)), qPrintable(box[1]));
        QCOMPARE(W()->ErrorsShown(), errors + 1);
        QVERIFY(!s.AnimationRunning());
        // Nothing more comes of it: no second box, no frame.
        QTest::qWait(50);
        QCOMPARE(responder->messages.size(), 1);
        QCOMPARE(W()->Loop().FramesDrawn(), drawn);
        QVERIFY(!s.AnimationRunning());
    } else {
        QCOMPARE(responder->messages, QStringList());
        QVERIFY(s.AnimationRunning());
        QVERIFY(W()->Loop().StepEnabled());
        QCOMPARE(s.Timeline().FrameCount(), renderFrames);
        QVERIFY(renderFrames);
        // The window draws exactly the renderer's frames, and every one is shown.
        QVERIFY(QTest::qWaitFor([&] { return !s.AnimationRunning(); }, 60000));
        QCOMPARE(W()->Loop().FramesDrawn() - drawn, long(*renderFrames));
        QCOMPARE(s.SimTime(), s.Timeline().EndTime());
        QCOMPARE(W()->ErrorsShown(), errors);
        QCOMPARE(W()->Loop().FramesShown(), W()->Loop().FramesDrawn());
    }
    SaneStartWorks();
}

void TestExtremes::longPauseHoldsNothing()
{
    // A typed pause of 100 s: the frame waits, the window does not. Each
    // check allows seconds, far below the pause that a blocking wait would take.
    Simulation& s = program->S;
    DialogueAnswers answers;
    answers.PauseAnswer = QStringLiteral("100000");
    QVERIFY(Start(DialogueScript(answers)));
    QVERIFY(s.AnimationRunning());
    const long drawn = W()->Loop().FramesDrawn();
    QTest::qWait(50);   // the pause has begun
    QCOMPARE(W()->Loop().FramesDrawn(), drawn);

    // Keys take effect at once: "e" switches to single steps, and then every
    // key draws the next picture.
    QTest::keyClick(W(), 'e');
    QVERIFY(QTest::qWaitFor([&] { return s.SingleStep(); }, 5000));
    QTest::keyClick(W(), 'x');
    QVERIFY(QTest::qWaitFor([&] { return W()->Loop().FramesDrawn() == drawn + 1; }, 5000));
    QTest::keyClick(W(), 'e');
    QVERIFY(QTest::qWaitFor([&] { return !s.SingleStep(); }, 5000));
    QTest::qWait(50);

    // Start opens its question dialog during the pause.
    const long before = W()->Loop().FramesDrawn();
    QElapsedTimer clock;
    clock.start();
    SaneStartWorks();
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(W()->Loop().FramesDrawn() > before);
}

void TestExtremes::paceKeysHundredTimes()
{
    Simulation& s = program->S;
    const int errors = W()->ErrorsShown();
    DialogueAnswers answers;
    answers.PictureCountAnswer = QStringLiteral("100000");
    QVERIFY(Start(DialogueScript(answers)));
    QVERIFY(s.AnimationRunning());
    QVERIFY(QTest::qWaitFor([&] { return W()->Loop().FramesDrawn() > 3; }, 10000));

    // Single steps, so that each key draws one frame.
    QTest::keyClick(W(), 'e');
    QVERIFY(QTest::qWaitFor([&] { return s.SingleStep(); }, 5000));
    QVERIFY(QTest::qWaitFor([&] { return !program->K.KeyWaiting(); }, 5000));

    // Each key lets one frame through; the pause doubles as long as a 32-bit
    // value holds it, and never turns negative.
    const long before = W()->Loop().FramesDrawn();
    const double t0 = s.SimTime();
    const std::int64_t shown0 = s.ShownFrame();
    for (int i = 0; i < 100; ++i)
        QTest::keyClick(W(), '-');
    QVERIFY(QTest::qWaitFor([&] { return !program->K.KeyWaiting(); }, 30000));
    QTRY_VERIFY(W()->Loop().FramesDrawn() >= before + 100);
    const std::int32_t top = 10 << 27;  // 1342177280; once more would pass 2^31 - 1
    QCOMPARE(s.PauseMs(), top);
    QVERIFY(s.PauseMs() > 0 && s.PauseMs() <= std::numeric_limits<std::int32_t>::max());
    QVERIFY(s.SimTime() > t0);
    QCOMPARE(s.ShownFrame(), shown0 + 100);
    QVERIFY(s.AnimationRunning());
    QVERIFY(std::isfinite(s.SimTime()));

    const long middle = W()->Loop().FramesDrawn();
    for (int i = 0; i < 100; ++i)
        QTest::keyClick(W(), '+');
    QVERIFY(QTest::qWaitFor([&] { return !program->K.KeyWaiting(); }, 30000));
    QTRY_VERIFY(W()->Loop().FramesDrawn() >= middle + 100);
    QCOMPARE(s.PauseMs(), 1);

    // Back to continuous running at the shortest pause: frames go on by themselves.
    QTest::keyClick(W(), 'e');
    QVERIFY(QTest::qWaitFor([&] { return !s.SingleStep(); }, 5000));
    const long resumed = W()->Loop().FramesDrawn();
    QVERIFY(QTest::qWaitFor([&] { return W()->Loop().FramesDrawn() >= resumed + 10; }, 10000));
    QCOMPARE(s.PauseMs(), 1);
    QVERIFY(std::isfinite(s.SimTime()) && std::isfinite(s.Timeline().Step()));
    QCOMPARE(W()->ErrorsShown(), errors);
}

QTEST_MAIN(TestExtremes)
#include "tst_extremes.moc"
