// What a teacher drives in the real window: a prepared run from the command
// line, the time controls (keys and slider), the comparison and the fitted
// view, the parameter form with its live velocity, and the language of the new
// texts. Every frame reached is compared with the run model's own frame.
#include "shell/parameterform.h"
#include "kernel/format.h"
#include "shell/startup.h"
#include "modalresponder.h"
#include "notedexit.h"
#include "startedprogram.h"

#include "dialogue/answeroptions.h"
#include "model/questions.h"
#include "simulation/offscreenrun.h"
#include "dialogue/presets.h"
#include "windowparts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

using namespace lumorra;
using namespace windowparts;

namespace {

// Answers the question dialog with its defaults and works the parameter
// form through a script of its own.
class Responder : public ModalResponder {
public:
    std::function<void(ParameterForm&)> form;
    std::function<void()> atQuestion;
    int questions = 0;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* f = qobject_cast<ParameterForm*>(o)) {
                QPointer<ParameterForm> p(f);
                QTimer::singleShot(0, this, [this, p] {
                    if (p && form)
                        form(*p);
                    else if (p)
                        p->reject();
                });
            }
        return ModalResponder::eventFilter(o, e);
    }

private:
    void Answer(QPointer<TEingabeDialog> d) override
    {
        if (!d || !d->isVisible())
            return;
        ++questions;
        if (atQuestion)
            atQuestion();
        QTest::keyClick(d->Edit, Qt::Key_Return);
    }
};

const QStringList LaunchArgs{"--lang", "en", "--start", "--simultaneous", "n", "--object", "q", "--flight", "v",
                             "--relativistic", "y", "--pause", "0", "--pictures", "30"};

} // namespace

class TestTeacher : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void preparedRunEndsOnTheRenderersPicture();
    void timeControls();
    void homeAfterTheEndStandsOnTheFirstPicture();
    void newRunAfterSingleSteps_data();
    void newRunAfterSingleSteps();
    void resizeMapsTheRunOntoTheNewArea();
    void comparisonAndFittedView();
    void extraViews();
    void blackAndWhiteSurvivesANewRun();
    void projectorToggle();
    void visibilityFromThePresetAndToggled();
    void projectorAndBlackWhiteFromTheCommandLine();
    void parameterForm();
    void liveVelocityWhileTheFormIsOpen();
    void germanTexts();
    void presetWithAnswerOptions_data();
    void presetWithAnswerOptions();
    void presetFromTheFormFitsTheView_data();
    void presetFromTheFormFitsTheView();
    void languagePromptKeepsThePreset();
    void commandLineErrorsNeedNoDisplay_data();
    void commandLineErrorsNeedNoDisplay();
    void brokenPresetsToldOncePerStart();
    void raysAbove29Noted_data();
    void raysAbove29Noted();

private:
    bool Launch(const QStringList& args);
    MainWindow* W() { return program->Window.get(); }
    QSize Area() { return QSize(program->K.ScreenWidth(), program->K.ScreenHeight()); }
    // The window's drawing area, as the renderer would draw it.
    QImage Shown() { return program->K.Surface()->image().copy(QRect(QPoint(0, 0), Area())); }
    std::unique_ptr<OffscreenRun> Model(const PictureLook& look = {})
    {
        return std::make_unique<OffscreenRun>(program->S.RunParameters(), program->K.Language(), Area(), look);
    }
    static QImage Rgb(const QImage& i) { return i.convertToFormat(QImage::Format_RGB32); }

    std::unique_ptr<Responder> responder;
    NotedExit programExit;   // the program goes on when it would end
    std::unique_ptr<LumorraProgram> program;
};

void TestTeacher::initTestCase()
{
    QVERIFY(QDir::setCurrent(QStringLiteral(LUMORRA_SOURCE_DIR "/data")));
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestTeacher::cleanup()
{
    program.reset();
    responder.reset();
}

bool TestTeacher::Launch(const QStringList& args)
{
    return StartProgram(responder, programExit, program, args, Presets::Shipped);
}

void TestTeacher::preparedRunEndsOnTheRenderersPicture()
{
    QVERIFY(Launch(LaunchArgs));
    Simulation& s = program->S;
    // No prompt, no information page: English, and the run under way.
    QCOMPARE(program->K.Language(), Language::English);
    QVERIFY(Information(W())->isHidden());
    QVERIFY(QTest::qWaitFor([&] { return s.RunShown() && !s.AnimationRunning(); }, 60000));
    QCOMPARE(responder->questions, 0);
    QCOMPARE(s.Run().Parameters().RowCount, 2);
    QVERIFY(s.Run().Parameters().PassBy && s.Run().Parameters().Relativistic && !s.Run().Parameters().Simultaneous);

    // The renderer's last picture for the same answers at the same size.
    OffscreenRun renderer(ParametersFromOptions(s.Dialogue().Answers, Language::English), Language::English, Area());
    QCOMPARE(renderer.FrameCount(), s.Timeline().FrameCount());
    renderer.Draw(*renderer.FrameCount() - 1);
    QCOMPARE(Rgb(Shown()), Rgb(renderer.Image()));
    QCOMPARE(W()->ErrorsShown(), 0);
}

void TestTeacher::timeControls()
{
    QVERIFY(Launch(LaunchArgs));
    Simulation& s = program->S;
    QVERIFY(QTest::qWaitFor([&] { return s.RunShown() && !s.AnimationRunning(); }, 60000));
    const auto model = Model();
    const std::int64_t last = *s.Timeline().LastFrame();
    const auto frame = [&](std::int64_t k) {
        model->Draw(k);
        return Rgb(model->Image());
    };
    const QImage finished = Rgb(Shown());
    QCOMPARE(finished, frame(last));
    QVERIFY(TimeSlider(W())->isVisible());
    QCOMPARE(TimeSlider(W())->maximum(), int(last));
    QCOMPARE(TimeSlider(W())->value(), int(last));

    // After the end, Left draws the previous picture and switches to single
    // steps; End draws the finished one again, pixel for pixel.
    QTest::keyClick(W(), Qt::Key_Left);
    QCOMPARE(s.ShownFrame(), last - 1);
    QVERIFY(s.SingleStep());
    QCOMPARE(Rgb(Shown()), frame(last - 1));
    QCOMPARE(TimeSlider(W())->value(), int(last - 1));
    QTest::keyClick(W(), Qt::Key_End);
    QCOMPARE(Rgb(Shown()), finished);
    QTest::keyClick(W(), Qt::Key_Home);
    QCOMPARE(Rgb(Shown()), frame(0));
    QTest::keyClick(W(), Qt::Key_Right);
    QCOMPARE(Rgb(Shown()), frame(1));
    // None of them went into the key queue; a letter still lets a frame through.
    QVERIFY(!program->K.KeyWaiting());
    QTest::keyClick(W(), 'x');
    QVERIFY(QTest::qWaitFor([&] { return s.ShownFrame() == 2; }, 5000));
    QCOMPARE(Rgb(Shown()), frame(2));

    // The slider scrubs through the run, as a drag sends its values.
    TimeSlider(W())->setValue(int(last / 2));
    QCOMPARE(s.ShownFrame(), last / 2);
    QCOMPARE(Rgb(Shown()), frame(last / 2));
    QVERIFY(TimeLabel(W())->text().contains(FormatReal(s.Timeline().FrameTime(last / 2), {2, 1})));
    // It stands in the status bar: the drawing area keeps its size.
    QVERIFY(StatusBar(W())->geometry().contains(TimeSlider(W())->geometry().translated(StatusBar(W())->pos())));

    // "Start" hides it while its questions run and no run is shown; the new
    // run brings it back.
    int shownDuringQuestions = 0;
    responder->atQuestion = [&] { shownDuringQuestions += TimeSlider(W())->isVisible(); };
    QTest::keyClick(W(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(responder->questions > 0);
    QCOMPARE(shownDuringQuestions, 0);
    QVERIFY(s.RunShown());
    QVERIFY(QTest::qWaitFor([&] { return TimeSlider(W())->isVisible(); }, 10000));
    QCOMPARE(W()->ErrorsShown(), 0);
}

void TestTeacher::homeAfterTheEndStandsOnTheFirstPicture()
{
    QVERIFY(Launch(LaunchArgs));
    Simulation& s = program->S;
    QVERIFY(QTest::qWaitFor([&] { return s.RunShown() && !s.AnimationRunning(); }, 60000));
    QVERIFY(!s.SingleStep());
    QTest::keyClick(W(), Qt::Key_Home);
    // Ticks go on, on a clock that moves past any pause: the picture stays.
    ManualClock clock;
    program->K.SetClock(clock);
    for (int i = 0; i < 5; ++i) {
        clock.AdvanceMs(50);
        W()->Loop().Tick();
    }
    program->K.SetClock(SteadyClock::Shared());
    QCOMPARE(s.ShownFrame(), 0);
    QVERIFY(s.SingleStep());
    const auto model = Model();
    model->Draw(0);
    QCOMPARE(Rgb(Shown()), Rgb(model->Image()));
    QCOMPARE(TimeSlider(W())->value(), 0);
}

void TestTeacher::newRunAfterSingleSteps_data()
{
    // The form with a changed velocity; the questions with their defaults,
    // the run shown before again.
    QTest::addColumn<bool>("byForm");
    QTest::newRow("parameter form") << true;
    QTest::newRow("questions") << false;
}

void TestTeacher::newRunAfterSingleSteps()
{
    QFETCH(bool, byForm);
    QVERIFY(Launch(LaunchArgs));
    Simulation& s = program->S;
    QVERIFY(QTest::qWaitFor([&] { return s.RunShown() && !s.AnimationRunning(); }, 60000));
    QTest::keyClick(W(), Qt::Key_Left);
    QTest::keyClick(W(), Qt::Key_Left);
    QVERIFY(s.SingleStep());
    responder->form = [](ParameterForm& f) {
        auto* velocity = f.findChild<QLineEdit*>(QStringLiteral("velocity"));
        velocity->selectAll();
        QTest::keyClicks(velocity, QStringLiteral("0,5"));
        f.findChild<QPushButton*>(QStringLiteral("start"))->click();
    };
    QTest::keyClick(W(), byForm ? Qt::Key_P : Qt::Key_R, Qt::ControlModifier);
    if (byForm)
        QCOMPARE(s.RunParameters().Velocity, 0.5);
    else
        QVERIFY(responder->questions > 0);
    // At once, before any key or tick: the new run's first picture and header.
    const auto model = Model();
    model->Draw(0);
    QCOMPARE(s.ShownFrame(), 0);
    QCOMPARE(Rgb(Shown()), Rgb(model->Image()));
    QCOMPARE(TimeSlider(W())->value(), 0);
    // Still in single steps: a key lets the next picture through.
    QVERIFY(s.SingleStep());
    QTest::keyClick(W(), 'x');
    QVERIFY(QTest::qWaitFor([&] { return s.ShownFrame() == 1; }, 5000));
    model->Draw(1);
    QCOMPARE(Rgb(Shown()), Rgb(model->Image()));
    QCOMPARE(W()->ErrorsShown(), 0);
}

void TestTeacher::resizeMapsTheRunOntoTheNewArea()
{
    QVERIFY(Launch(LaunchArgs));
    Simulation& s = program->S;
    QVERIFY(QTest::qWaitFor([&] { return s.RunShown() && !s.AnimationRunning(); }, 60000));
    const std::int64_t last = *s.Timeline().LastFrame();
    const QSize before = Area();
    // Un-maximised to a smaller window: the finished picture is drawn again
    // as a run at the new size draws it, camera and object inside.
    W()->showNormal();
    W()->resize(640, 480);
    QTRY_COMPARE(Client(W())->width(), 640);
    QVERIFY(Area() != before);
    const auto model = Model();
    model->Draw(last);
    const QImage expected = Rgb(model->Image());
    QVERIFY(QTest::qWaitFor([&] { return Rgb(Shown()) == expected; }, 5000));
    const int cameraX = program->K.WorldToScreenX(0), cameraY = program->K.WorldToScreenY(0);
    QVERIFY(cameraX > 0 && cameraX < Area().width());
    QVERIFY(cameraY > 0 && cameraY < Area().height());
    QCOMPARE(W()->ErrorsShown(), 0);
}

void TestTeacher::comparisonAndFittedView()
{
    QVERIFY(Launch(LaunchArgs));
    Simulation& s = program->S;
    QVERIFY(QTest::qWaitFor([&] { return s.RunShown() && !s.AnimationRunning(); }, 60000));
    const auto model = Model();
    const std::int64_t last = *s.Timeline().LastFrame();

    Action(W(), "compareAction")->trigger();
    QVERIFY(Action(W(), "compareAction")->isChecked());
    model->Sim.SetCompareOutline(true);
    model->Draw(last);
    QCOMPARE(Rgb(Shown()), Rgb(model->Image()));

    // The fitted view has its own timeline: the finished picture is its last frame.
    Action(W(), "fitViewAction")->trigger();
    model->Sim.SetFitView(true);
    QCOMPARE(s.ShownFrame(), *model->Sim.Timeline().LastFrame());
    model->Draw(*model->Sim.Timeline().LastFrame());
    QCOMPARE(Rgb(Shown()), Rgb(model->Image()));

    // Off again: the standard picture.
    Action(W(), "compareAction")->trigger();
    Action(W(), "fitViewAction")->trigger();
    model->Sim.SetCompareOutline(false);
    model->Sim.SetFitView(false);
    model->Draw(last);
    QCOMPARE(Rgb(Shown()), Rgb(model->Image()));
    QCOMPARE(Action(W(), "compareAction")->text(), QStringLiteral("Comparison"));
    QCOMPARE(Action(W(), "fitViewAction")->text(), QStringLiteral("Fit view"));
}

void TestTeacher::extraViews()
{
    // The diagram from the command line, the table and the key from the menu:
    // each shows the run model's own frame.
    QVERIFY(Launch(LaunchArgs + QStringList{"--spacetime"}));
    Simulation& s = program->S;
    QVERIFY(Action(W(), "spaceTimeAction")->isChecked());
    QVERIFY(!Action(W(), "measurementsAction")->isChecked() && !Action(W(), "legendAction")->isChecked());
    QVERIFY(QTest::qWaitFor([&] { return s.RunShown() && !s.AnimationRunning(); }, 60000));
    const auto model = Model();
    const std::int64_t last = *s.Timeline().LastFrame();
    ExtraViews views;
    views.spaceTime = true;
    model->Sim.SetViews(views);
    model->Draw(last);
    QCOMPARE(Rgb(Shown()), Rgb(model->Image()));

    // The ruler: a drag in the diagram reads the time between its ends.
    const QString before = program->K.Program().Status.Right();
    const auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QWidget* view = Bitmap(W());
        QMouseEvent e(type, QPointF(at), view->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    };
    mouse(QEvent::MouseButtonPress, QPoint(100, Area().height() - 100), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, QPoint(100, Area().height() - 160), Qt::NoButton, Qt::LeftButton);
    QVERIFY2(program->K.Program().Status.Right().startsWith(QStringLiteral(" ruler: ")), qPrintable(program->K.Program().Status.Right()));
    // It stands on the picture from now on, on the model's too.
    model->Sim.SetRuler(QPoint(100, Area().height() - 100), QPoint(100, Area().height() - 160));
    QVERIFY(program->K.Program().Status.Right().contains(QStringLiteral("u/c")));
    // Moving without the button reads nothing.
    program->K.Program().Status.SetRight(before);
    mouse(QEvent::MouseMove, QPoint(300, 100), Qt::NoButton, Qt::NoButton);
    QCOMPARE(program->K.Program().Status.Right(), before);

    Action(W(), "measurementsAction")->trigger();
    Action(W(), "legendAction")->trigger();
    views.measure = views.legend = true;
    QCOMPARE(s.Views(), views);
    model->Sim.SetViews(views);
    model->Draw(last);
    QCOMPARE(Rgb(Shown()), Rgb(model->Image()));

    // All off: the plan view alone, as without the views.
    for (QAction* item : {Action(W(), "spaceTimeAction"), Action(W(), "measurementsAction"), Action(W(), "legendAction")})
        item->trigger();
    QCOMPARE(s.Views(), ExtraViews());
    const auto plain = Model();
    plain->Sim.SetRuler(QPoint(100, Area().height() - 100), QPoint(100, Area().height() - 160));
    plain->Draw(last);
    QCOMPARE(Rgb(Shown()), Rgb(plain->Image()));
    QCOMPARE(Action(W(), "spaceTimeAction")->text(), QStringLiteral("Space-time diagram"));
    QCOMPARE(Action(W(), "measurementsAction")->text(), QStringLiteral("Measurements"));
    QCOMPARE(Action(W(), "legendAction")->text(), QStringLiteral("Legend"));
    QCOMPARE(W()->ErrorsShown(), 0);
}

void TestTeacher::blackAndWhiteSurvivesANewRun()
{
    // A head-on flight: its outline lies inside the standard view.
    QVERIFY(Launch({"--lang", "en", "--start", "--simultaneous", "n", "--object", "s", "--flight", "f",
                    "--relativistic", "n", "--pause", "0", "--pictures", "30"}));
    Simulation& s = program->S;
    QVERIFY(QTest::qWaitFor([&] { return s.RunShown() && !s.AnimationRunning(); }, 60000));
    const std::int64_t last = *s.Timeline().LastFrame();

    // The toggle shows the finished picture at once in black and white, as
    // the renderer's --bw draws it.
    Action(W(), "colourAction")->trigger();
    QCOMPARE(Action(W(), "colourAction")->text(), QStringLiteral("black and white"));
    QVERIFY(program->K.Surface()->isMonochrome());
    auto model = Model({true, false});
    model->Draw(last);
    QCOMPARE(Rgb(Shown()), Rgb(model->Image()));

    // A new run keeps the choice: white paper, the outline in ink.
    QTest::keyClick(W(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(responder->questions > 0);
    QVERIFY(QTest::qWaitFor([&] { return s.RunShown() && !s.AnimationRunning(); }, 60000));
    QCOMPARE(program->K.ColorMode(), 0);
    QCOMPARE(Action(W(), "colourAction")->text(), QStringLiteral("black and white"));
    const QImage shown = Rgb(Shown());
    QCOMPARE(shown.pixel(2, shown.height() - 2), qRgb(255, 255, 255));
    const RayPoint& point = s.Scene().PointTable[1][2];
    const QPoint at(program->K.WorldToScreenX(point.Position.X), program->K.WorldToScreenY(point.Position.Z));
    for (QPoint d : {QPoint(0, 0), QPoint(1, 1), QPoint(-1, -1), QPoint(1, -1), QPoint(-1, 1)})
        QCOMPARE(shown.pixel(at + d), qRgb(0, 0, 0));
    model = Model({true, false});
    model->Draw(*s.Timeline().LastFrame());
    QCOMPARE(shown, Rgb(model->Image()));

    // Back to colour: the screen's own picture again.
    Action(W(), "colourAction")->trigger();
    QCOMPARE(Action(W(), "colourAction")->text(), QStringLiteral("colour"));
    const auto colour = Model();
    colour->Draw(*s.Timeline().LastFrame());
    QCOMPARE(Rgb(Shown()), Rgb(colour->Image()));
    QCOMPARE(W()->ErrorsShown(), 0);
}

void TestTeacher::projectorToggle()
{
    QVERIFY(Launch(LaunchArgs));
    Simulation& s = program->S;
    QVERIFY(QTest::qWaitFor([&] { return s.RunShown() && !s.AnimationRunning(); }, 60000));
    const std::int64_t last = *s.Timeline().LastFrame();
    QAction* projector = Action(W(), "projectorAction");
    QVERIFY(projector->isCheckable() && !projector->isChecked());
    QCOMPARE(projector->text(), QStringLiteral("Projector"));
    QVERIFY(!projector->shortcut().isEmpty());
    const QImage before = Rgb(Shown());

    // Its shortcut redraws the shown picture in the projector's look.
    QTest::keySequence(W(), projector->shortcut());
    QVERIFY(projector->isChecked());
    QVERIFY(s.Projector());
    const QImage grown = Rgb(Shown());
    QVERIFY(grown != before);
    auto model = Model({false, true});
    model->Draw(last);
    QCOMPARE(grown, Rgb(model->Image()));

    projector->trigger();
    QVERIFY(!s.Projector());
    QCOMPARE(Rgb(Shown()), before);
    QCOMPARE(W()->ErrorsShown(), 0);
}

void TestTeacher::visibilityFromThePresetAndToggled()
{
    // The rotation preset brings "Sichtbarkeit" along; toggled off, the
    // block's hidden front rays are drawn as seen ones, and on again as before.
    QVERIFY(Launch({"--lang", "en", "--preset", "rotation", "--start"}));
    Simulation& s = program->S;
    QVERIFY(QTest::qWaitFor([&] { return s.RunShown() && !s.AnimationRunning(); }, 60000));
    QAction* visibility = Action(W(), "visibilityAction");
    QVERIFY(visibility->isCheckable() && visibility->isChecked());
    QCOMPARE(visibility->text(), QStringLiteral("Visibility"));
    QVERIFY(s.Visibility());
    const QImage marked = Rgb(Shown());
    visibility->trigger();
    QVERIFY(!s.Visibility());
    QVERIFY(Rgb(Shown()) != marked);
    visibility->trigger();
    QVERIFY(s.Visibility());
    QCOMPARE(Rgb(Shown()), marked);
    QCOMPARE(W()->ErrorsShown(), 0);
}

void TestTeacher::projectorAndBlackWhiteFromTheCommandLine()
{
    // Both reach the window and its "Animation speichern" from the start.
    QVERIFY(Launch({"--lang", "de", "--bw", "--projector"}));
    QCOMPARE(Action(W(), "colourAction")->text(), QStringLiteral("schwarzweiß"));
    QVERIFY(Action(W(), "projectorAction")->isChecked());
    QVERIFY(QTest::qWaitFor([&] { return Action(W(), "projectorAction")->text() == QStringLiteral("Projektor"); },
                            5000));
    QCOMPARE(program->K.ColorMode(), 0);
    QVERIFY(program->S.Projector());
    QVERIFY(program->K.Surface()->isMonochrome());
}

void TestTeacher::parameterForm()
{
    QVERIFY(Launch({"--lang", "en"}));
    Simulation& s = program->S;
    QVERIFY(!TimeSlider(W())->isVisible());
    responder->form = [](ParameterForm& f) {
        auto* velocity = f.findChild<QLineEdit*>(QStringLiteral("velocity"));
        auto* simultaneous = f.findChild<QCheckBox*>(QStringLiteral("simultaneous"));
        auto* pause = f.findChild<QLineEdit*>(QStringLiteral("pause"));
        velocity->selectAll();
        QTest::keyClicks(velocity, QStringLiteral("0,5"));
        pause->selectAll();
        QTest::keyClicks(pause, QStringLiteral("0"));
        simultaneous->setChecked(false);
        f.findChild<QPushButton*>(QStringLiteral("start"))->click();
    };
    QTest::keyClick(W(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(s.RunShown());
    QVERIFY(s.AnimationRunning());
    QCOMPARE(s.RunParameters().Velocity, 0.5);
    QVERIFY(!s.RunParameters().Simultaneous);
    // The form's answers are the next defaults of the question dialogue.
    QCOMPARE(s.Dialogue().Answers.VelocityAnswer, QStringLiteral("0,5"));
    QCOMPARE(s.Dialogue().Answers.SimultaneousAnswer, QChar('n'));
    QVERIFY(QTest::qWaitFor([&] { return !s.AnimationRunning(); }, 60000));
    QVERIFY(TimeSlider(W())->isVisible());
    QCOMPARE(W()->ErrorsShown(), 0);

    // Cancelled, it changes nothing.
    responder->form = [](ParameterForm& f) { f.reject(); };
    const QImage before = Shown();
    QTest::keyClick(W(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(Shown(), before);
    QCOMPARE(s.Dialogue().Answers.VelocityAnswer, QStringLiteral("0,5"));
}

void TestTeacher::liveVelocityWhileTheFormIsOpen()
{
    QVERIFY(Launch(LaunchArgs));
    Simulation& s = program->S;
    QVERIFY(QTest::qWaitFor([&] { return s.RunShown() && !s.AnimationRunning(); }, 60000));
    const QImage before = Rgb(Shown());
    QImage during;
    std::unique_ptr<OffscreenRun> expected;
    responder->form = [&](ParameterForm& f) {
        auto* slider = f.findChild<QSlider*>(QStringLiteral("velocitySlider"));
        slider->setValue(95);
        during = Rgb(Shown());
        ParameterSet p = s.RunParameters();
        expected = std::make_unique<OffscreenRun>(p, Language::English, Area());
        expected->Draw(*expected->FrameCount() - 1);
        f.reject();
    };
    QTest::keyClick(W(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(expected);
    // While the form was open the finished picture was that of 0.95 c ...
    QCOMPARE(expected->Sim.RunParameters().Velocity, 0.95);
    QCOMPARE(during, Rgb(expected->Image()));
    QVERIFY(during != before);
    // ... and cancelling the form brought the run back.
    QCOMPARE(Rgb(Shown()), before);
    QCOMPARE(s.RunParameters().Velocity, 0.8);
}

void TestTeacher::germanTexts()
{
    QVERIFY(Launch({"--lang", "de"}));
    QCOMPARE(program->K.Language(), Language::German);
    QVERIFY(QTest::qWaitFor([&] { return Action(W(), "compareAction")->text() == QStringLiteral("Vergleich"); }, 5000));
    QCOMPARE(Action(W(), "fitViewAction")->text(), QStringLiteral("Ansicht anpassen"));
    QCOMPARE(Action(W(), "spaceTimeAction")->text(), QStringLiteral("Raum-Zeit-Diagramm"));
    QCOMPARE(Action(W(), "measurementsAction")->text(), QStringLiteral("Messwerte"));
    QCOMPARE(Action(W(), "legendAction")->text(), QStringLiteral("Legende"));
    // Qt's own dialog texts come from Debian's German Qt translations.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    program.reset();
    QVERIFY(Launch({"--lang", "en"}));
    QVERIFY(QTest::qWaitFor([&] { return Action(W(), "compareAction")->text() == QStringLiteral("Comparison"); }, 5000));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

void TestTeacher::presetWithAnswerOptions_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("relativistic");
    QTest::addColumn<double>("velocity");
    QTest::addColumn<int>("rays");
    // An answer option on the line wins over the preset, wherever it stands;
    // the preset wins over the defaults. "rotation" is the block at 0.9 c,
    // relativistic, 21 rays.
    QTest::newRow("preset alone") << QStringList{"--lang", "en", "--preset", "rotation", "--start"} << 2 << true
                                  << 0.9 << 21;
    QTest::newRow("option after the preset")
        << QStringList{"--lang", "en", "--preset", "rotation", "--velocity", "0.5", "--start"} << 2 << true << 0.5
        << 21;
    QTest::newRow("option before the preset")
        << QStringList{"--velocity", "0.5", "--lang", "en", "--start", "--preset", "rotation"} << 2 << true << 0.5
        << 21;
    QTest::newRow("options on both sides")
        << QStringList{"--rays", "5", "--lang", "de", "--preset", "Quader im Vorbeiflug mit 0,9 c (Scherung und scheinbare Drehung)",
                       "--relativistic", "n", "--start"}
        << 2 << false << 0.9 << 5;
    QTest::newRow("options alone") << QStringList{"--lang", "en", "--velocity", "0.5", "--object", "q", "--start"}
                                   << 2 << false << 0.5 << 13;
    QTest::newRow("whole words") << QStringList{"--lang", "de", "--object", "Block", "--relativistic", "yes", "--start"}
                                 << 2 << true << 0.8 << 13;
}

void TestTeacher::presetWithAnswerOptions()
{
    QFETCH(QStringList, args);
    QFETCH(int, rows);
    QFETCH(bool, relativistic);
    QFETCH(double, velocity);
    QFETCH(int, rays);
    QVERIFY(Launch(args));
    Simulation& s = program->S;
    QVERIFY(QTest::qWaitFor([&] { return s.RunShown(); }, 60000));
    QCOMPARE(responder->questions, 0);
    // The parameters of the run that started (its header reads them).
    const ParameterSet& p = s.RunParameters();
    QCOMPARE(p.RowCount, rows);
    QCOMPARE(p.Relativistic, relativistic);
    QCOMPARE(p.Velocity, velocity);
    QCOMPARE(p.RayCount, rays);
    // The passing block's demonstration stands beyond the standard view: its
    // preset switches on the fitted view, and the menu shows it.
    const bool fitted = args.contains(QStringLiteral("--preset"));
    QCOMPARE(s.FitView(), fitted);
    QCOMPARE(Action(W(), "fitViewAction")->isChecked(), fitted);
    QCOMPARE(W()->ErrorsShown(), 0);
}

void TestTeacher::presetFromTheFormFitsTheView_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<bool>("fittedBefore");
    QTest::addColumn<bool>("fittedAfter");
    QTest::newRow("fitting preset") << "rotation" << false << true;
    QTest::newRow("fitting preset, fitted already") << "rotation" << true << true;
    QTest::newRow("preset without fit") << "reconstruction" << false << false;
    QTest::newRow("preset without fit, fitted") << "reconstruction" << true << true;
}

void TestTeacher::presetFromTheFormFitsTheView()
{
    QFETCH(QString, preset);
    QFETCH(bool, fittedBefore);
    QFETCH(bool, fittedAfter);
    QVERIFY(Launch(LaunchArgs));
    Simulation& s = program->S;
    QVERIFY(QTest::qWaitFor([&] { return s.RunShown(); }, 60000));
    QAction* fit = Action(W(), "fitViewAction");
    if (fittedBefore)
        fit->trigger();
    QCOMPARE(fit->isChecked(), fittedBefore);
    const QList<Preset> presets =
        LoadPresets(QStringLiteral(LUMORRA_SOURCE_DIR "/data/presets.ini"), QString()).presets;
    const Preset* chosen = FindPreset(presets, preset);
    QVERIFY(chosen != nullptr);
    const QString name = chosen->Name(Language::English);
    bool found = false;
    responder->form = [&](ParameterForm& f) {
        // Chosen from the keyboard, as a teacher would.
        auto* box = f.findChild<QComboBox*>(QStringLiteral("presets"));
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < box->count() && box->currentText() != name; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        found = box->currentText() == name;
        f.findChild<QPushButton*>(QStringLiteral("start"))->click();
    };
    QTest::keyClick(W(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(found);
    // The preset's run started, in the view it asks for.
    QCOMPARE(ReadAnswers(s.Dialogue().Answers), ReadAnswers(chosen->answers));
    QCOMPARE(s.RunParameters().Velocity, ReadAnswers(chosen->answers).Velocity);
    QCOMPARE(fit->isChecked(), fittedAfter);
    QCOMPARE(s.FitView(), fittedAfter);
    QCOMPARE(W()->ErrorsShown(), 0);
}

void TestTeacher::languagePromptKeepsThePreset()
{
    // Without --lang the prompt comes first; choosing English there sets the
    // yes letters of the defaults, but not over the preset's own "no"
    // answers (a backward run, not simultaneous) nor an option's.
    responder = std::make_unique<Responder>();
    responder->atQuestion = [this] { program->EingabeDialog->Edit->setText(QStringLiteral("2")); };
    const QStringList args{"--preset", "reconstruction", "--velocity", "0.7", "--start"};
    LaunchOptions launch = ParseLaunchArguments(args);
    program = std::make_unique<LumorraProgram>(QStringLiteral("/opt/lumorra/bin/Lumorra"));
    program->StartUp(launch, LaunchAnswers(launch, LoadPresets(QStringLiteral(LUMORRA_SOURCE_DIR "/data/presets.ini"),
                                                               QString()).presets));
    program->EingabeDialog->SetProgramExit(programExit);
    W()->SetProgramExit(programExit);
    Simulation& s = program->S;
    QVERIFY(QTest::qWaitFor([&] { return s.RunShown(); }, 60000));
    QCOMPARE(responder->questions, 1);
    QCOMPARE(program->K.Language(), Language::English);
    const ParameterSet& p = s.RunParameters();
    QVERIFY(!p.Simultaneous);
    QVERIFY(!p.Forward);
    QCOMPARE(p.Velocity, 0.7);
    QCOMPARE(p.PauseMs, 20);
    QCOMPARE(s.Dialogue().Answers.SimultaneousAnswer, QChar(u'n'));
    QCOMPARE(W()->ErrorsShown(), 0);
}

void TestTeacher::commandLineErrorsNeedNoDisplay_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    QTest::newRow("unknown option") << QStringList{"--colour", "red"} << 2 << "Lumorra: unknown option: --colour\n";
    QTest::newRow("stray argument") << QStringList{"red"} << 2 << "Lumorra: unexpected argument: red\n";
    QTest::newRow("missing value") << QStringList{"--lang"} << 2 << "Lumorra: --lang needs a value\n";
    QTest::newRow("bad language") << QStringList{"--lang", "fr"} << 2 << "Lumorra: --lang fr: expected de or en\n";
    QTest::newRow("not a number") << QStringList{"--length", "abc"} << 2 << "Lumorra: --length abc: not a number\n";
    QTest::newRow("empty answer") << QStringList{"--object="} << 2 << "Lumorra: --object: the answer must not be empty\n";
    QTest::newRow("refused start")
        << QStringList{"--start", "--velocity", "1"} << 2
        << "Lumorra: --velocity 1: The velocity must be less than the speed of light (|v| < 1).\n";
    QTest::newRow("refused without --start")
        << QStringList{"--velocity", "1"} << 2
        << "Lumorra: --velocity 1: The velocity must be less than the speed of light (|v| < 1).\n";
    QTest::newRow("refused in German") << QStringList{"--lang", "de", "--length", "0"} << 2
                                       << "Lumorra: --length 0: Die Länge des Objektes muss größer als 0 sein.\n";
    QTest::newRow("a preset's set refused by an option") << QStringList{"--preset", "rotation", "--rays", "1"} << 2
                                                          << "Lumorra: --rays 1: There must be at least 2 light rays.\n";
    QTest::newRow("no such preset") << QStringList{"--preset", "nowhere"} << 2
                                    << "Lumorra: --preset nowhere: no such preset; the presets are standard, "
                                       "rotation, reconstruction, fast-stick\n";
    QTest::newRow("word that is no answer") << QStringList{"--relativistic", "yes!"} << 2
                                            << "Lumorra: --relativistic yes!: expected yes or no (y, yes, j, ja, "
                                               "true, 1 or n, no, nein, false, 0)\n";
    QTest::newRow("object x") << QStringList{"--object", "x"} << 2
                              << "Lumorra: --object x: expected s or q (stick or block)\n";
    QTest::newRow("flight x") << QStringList{"--flight", "x", "--start"} << 2
                              << "Lumorra: --flight x: expected f or v (front or pass)\n";
    QTest::newRow("value on --start") << QStringList{"--start=1"} << 2 << "Lumorra: --start takes no value\n";
}

void TestTeacher::commandLineErrorsNeedNoDisplay()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, err);
    // Without a display a window could not even be made: the line comes first.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(LUMORRA_PROGRAM_PATH), args);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), status);
    QCOMPARE(QString::fromLocal8Bit(p.readAllStandardError()), err);
    QVERIFY(p.readAllStandardOutput().isEmpty());

    // Help and version go to standard output.
    QProcess help;
    help.setProcessEnvironment(env);
    help.start(QStringLiteral(LUMORRA_PROGRAM_PATH), {"--help"});
    QVERIFY(help.waitForFinished(60000));
    QCOMPARE(help.exitCode(), 0);
    const QString usage = QString::fromLocal8Bit(help.readAllStandardOutput());
    for (const QuestionInfo& q : QuestionTable())
        QVERIFY2(usage.contains(QStringLiteral("--") + QLatin1String(q.option)), q.option);
    for (const char* option : {"--lang", "--preset", "--start", "--version", "--bw", "--projector"})
        QVERIFY(usage.contains(QLatin1String(option)));
    // The names --preset takes.
    for (const char* id : {"standard", "rotation", "reconstruction", "fast-stick"})
        QVERIFY2(usage.contains(QStringLiteral("\n  %1 ").arg(QLatin1String(id))), id);
}

void TestTeacher::raysAbove29Noted_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("note");
    QTest::newRow("40 rays") << QStringList{"--rays", "40", "--start"} << "Lumorra: --rays 40: 29 rays are drawn\n";
    QTest::newRow("29 rays") << QStringList{"--rays", "29", "--start"} << "";
    QTest::newRow("40 rays over a preset") << QStringList{"--preset", "fast-stick", "--rays", "40", "--start"}
                                           << "Lumorra: --rays 40: 29 rays are drawn\n";
}

void TestTeacher::raysAbove29Noted()
{
    QFETCH(QStringList, args);
    QFETCH(QString, note);
    // The note comes with the command line, before a window is needed: without
    // a display the program gets no further, and nothing else can say it again.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(LUMORRA_PROGRAM_PATH), args);
    QVERIFY(p.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    // Said once, as the first line; after it only Qt's word about the display.
    QVERIFY2(err.startsWith(note), qPrintable(err));
    QCOMPARE(err.count(QStringLiteral("rays are drawn")), note.isEmpty() ? 0 : 1);
    QVERIFY2(err.contains(QStringLiteral("display")), qPrintable(err));
    QVERIFY(p.readAllStandardOutput().isEmpty());
}

void TestTeacher::brokenPresetsToldOncePerStart()
{
    // The user's presets file (in this test's own home) does not read.
    const QString userFile = UserPresetFile();
    QVERIFY(QDir().mkpath(QFileInfo(userFile).path()));
    const auto removeFile = qScopeGuard([&] { QFile::remove(userFile); });
    {
        QFile file(userFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[mine\nvelocity=\"0.5\n");
    }
    QVERIFY(Launch({"--lang", "en"}));
    int told = 0;
    // Each opening waits a while for the message (it comes just after the
    // form is up), then cancels.
    const auto wait = [&](ParameterForm& f) {
        static_cast<void>(QTest::qWaitFor([&] { return !responder->messages.isEmpty(); }, 500));
        told = int(responder->messages.size());
        QVERIFY(!f.PresetError().isEmpty());
        f.reject();
    };
    responder->form = wait;
    QTest::keyClick(W(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(told, 1);
    QVERIFY2(responder->messages.first().contains(userFile), qPrintable(responder->messages.first()));
    QTest::keyClick(W(), Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(W(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(told, 1);
    QCOMPARE(responder->messages.size(), 1);

    // The next start of the program tells it again, once.
    program.reset();
    QVERIFY(Launch({"--lang", "en"}));
    responder->form = wait;
    QTest::keyClick(W(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(told, 1);
}

QTEST_MAIN(TestTeacher)
#include "tst_teacher.moc"
