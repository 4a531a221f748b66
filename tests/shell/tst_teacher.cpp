// What a teacher drives in the real window: a prepared run from the command
// line, the time controls (keys and slider), the comparison and the fitted
// view, the parameter form with its live velocity, and the language of the new
// texts. Every frame reached is compared with the run model's own frame.
#include "shell/parameterform.h"
#include "shell/startup.h"
#include "modalresponder.h"

#include "simulation/answeroptions.h"
#include "simulation/offscreenrun.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

using namespace lumorra;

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
    void comparisonAndFittedView();
    void extraViews();
    void parameterForm();
    void liveVelocityWhileTheFormIsOpen();
    void germanTexts();
    void commandLineErrorsNeedNoDisplay_data();
    void commandLineErrorsNeedNoDisplay();

private:
    bool Launch(const QStringList& args);
    TGrundfenster* W() { return program->Grundfenster.get(); }
    QSize Area() { return QSize(program->K.ScreenWidth(), program->K.ScreenHeight()); }
    // The window's drawing area, as the renderer would draw it.
    QImage Shown() { return program->K.DrawCanvas->image().copy(QRect(QPoint(0, 0), Area())); }
    std::unique_ptr<OffscreenRun> Model()
    {
        return std::make_unique<OffscreenRun>(program->S.RunParameters(), program->K.Language, Area());
    }
    static QImage Rgb(const QImage& i) { return i.convertToFormat(QImage::Format_RGB32); }

    std::unique_ptr<Responder> responder;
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
    responder = std::make_unique<Responder>();
    const LaunchOptions launch = ParseLaunchArguments(args);
    const DialogueAnswers answers = LaunchAnswers(launch, {});
    program = std::make_unique<LumorraProgram>(QStringLiteral("/opt/lumorra/bin/Lumorra"));
    program->StartUp(launch, answers);
    program->EingabeDialog->Cancelled = [] {};
    W()->EndProgram = [](int) {};
    if (!QTest::qWaitForWindowExposed(W()))
        return false;
    W()->activateWindow();
    return QTest::qWaitForWindowActive(W());
}

void TestTeacher::preparedRunEndsOnTheRenderersPicture()
{
    QVERIFY(Launch(LaunchArgs));
    Simulation& s = program->S;
    // No prompt, no information page: English, and the run under way.
    QCOMPARE(program->K.Language, 2);
    QVERIFY(W()->PaintBox->isHidden());
    QVERIFY(QTest::qWaitFor([&] { return s.RunShown() && !s.AnimationRunning(); }, 60000));
    QCOMPARE(responder->questions, 0);
    QCOMPARE(s.RowCount, 2);
    QVERIFY(s.PassBy && s.Relativistic && !s.Simultaneous);

    // The renderer's last picture for the same answers at the same size.
    OffscreenRun renderer(ParametersFromOptions(s.Answers, 2), 2, Area());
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
    QVERIFY(W()->TimeSlider->isVisible());
    QCOMPARE(W()->TimeSlider->maximum(), int(last));
    QCOMPARE(W()->TimeSlider->value(), int(last));

    // After the end, Left draws the previous picture and switches to single
    // steps; End draws the finished one again, pixel for pixel.
    QTest::keyClick(W(), Qt::Key_Left);
    QCOMPARE(s.ShownFrame(), last - 1);
    QVERIFY(s.SingleStep());
    QCOMPARE(Rgb(Shown()), frame(last - 1));
    QCOMPARE(W()->TimeSlider->value(), int(last - 1));
    QTest::keyClick(W(), Qt::Key_End);
    QCOMPARE(Rgb(Shown()), finished);
    QTest::keyClick(W(), Qt::Key_Home);
    QCOMPARE(Rgb(Shown()), frame(0));
    QTest::keyClick(W(), Qt::Key_Right);
    QCOMPARE(Rgb(Shown()), frame(1));
    // None of them went into the key queue; a letter still lets a frame through.
    QVERIFY(program->K.KeyBuffer.isEmpty());
    QTest::keyClick(W(), 'x');
    QVERIFY(QTest::qWaitFor([&] { return s.ShownFrame() == 2; }, 5000));
    QCOMPARE(Rgb(Shown()), frame(2));

    // The slider scrubs through the run, as a drag sends its values.
    W()->TimeSlider->setValue(int(last / 2));
    QCOMPARE(s.ShownFrame(), last / 2);
    QCOMPARE(Rgb(Shown()), frame(last / 2));
    QVERIFY(W()->TimeLabel->text().contains(Kernel::FormatReal(s.Timeline().FrameTime(last / 2), 2.1)));
    // It stands in the status bar: the drawing area keeps its size.
    QVERIFY(W()->Panel1->geometry().contains(W()->TimeSlider->geometry().translated(W()->Panel1->pos())));

    // "Start" hides it while its questions run and no run is shown; the new
    // run brings it back.
    int shownDuringQuestions = 0;
    responder->atQuestion = [&] { shownDuringQuestions += W()->TimeSlider->isVisible(); };
    QTest::keyClick(W(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(responder->questions > 0);
    QCOMPARE(shownDuringQuestions, 0);
    QVERIFY(s.RunShown());
    QVERIFY(QTest::qWaitFor([&] { return W()->TimeSlider->isVisible(); }, 10000));
    QCOMPARE(W()->ErrorsShown(), 0);
}

void TestTeacher::comparisonAndFittedView()
{
    QVERIFY(Launch(LaunchArgs));
    Simulation& s = program->S;
    QVERIFY(QTest::qWaitFor([&] { return s.RunShown() && !s.AnimationRunning(); }, 60000));
    const auto model = Model();
    const std::int64_t last = *s.Timeline().LastFrame();

    W()->VergleichItem->trigger();
    QVERIFY(W()->VergleichItem->isChecked());
    model->Sim.SetCompareOutline(true);
    model->Draw(last);
    QCOMPARE(Rgb(Shown()), Rgb(model->Image()));

    W()->AnsichtItem->trigger();
    model->Sim.SetFitView(true);
    model->Draw(last);
    QCOMPARE(Rgb(Shown()), Rgb(model->Image()));

    // Off again: the standard picture.
    W()->VergleichItem->trigger();
    W()->AnsichtItem->trigger();
    model->Sim.SetCompareOutline(false);
    model->Sim.SetFitView(false);
    model->Draw(last);
    QCOMPARE(Rgb(Shown()), Rgb(model->Image()));
    QCOMPARE(W()->VergleichItem->text(), QStringLiteral("Comparison"));
    QCOMPARE(W()->AnsichtItem->text(), QStringLiteral("Fit view"));
}

void TestTeacher::extraViews()
{
    // The diagram from the command line, the table and the key from the menu:
    // each shows the run model's own frame.
    QVERIFY(Launch(LaunchArgs + QStringList{"--spacetime"}));
    Simulation& s = program->S;
    QVERIFY(W()->RaumZeitItem->isChecked());
    QVERIFY(!W()->MesswerteItem->isChecked() && !W()->LegendeItem->isChecked());
    QVERIFY(QTest::qWaitFor([&] { return s.RunShown() && !s.AnimationRunning(); }, 60000));
    const auto model = Model();
    const std::int64_t last = *s.Timeline().LastFrame();
    ExtraViews views;
    views.spaceTime = true;
    model->Sim.SetViews(views);
    model->Draw(last);
    QCOMPARE(Rgb(Shown()), Rgb(model->Image()));

    // The ruler: a drag in the diagram reads the time between its ends.
    const QString before = program->K.StatusRight;
    W()->OnMouseDown(100, Area().height() - 100, Qt::LeftButton);
    W()->OnMouseMove(100, Area().height() - 160, Qt::LeftButton);
    QVERIFY2(program->K.StatusRight.startsWith(QStringLiteral(" ruler: ")), qPrintable(program->K.StatusRight));
    QVERIFY(program->K.StatusRight.contains(QStringLiteral("u/c")));
    // Moving without the button reads nothing.
    program->K.StatusRight = before;
    W()->OnMouseMove(300, 100, Qt::NoButton);
    QCOMPARE(program->K.StatusRight, before);

    W()->MesswerteItem->trigger();
    W()->LegendeItem->trigger();
    views.measure = views.legend = true;
    QCOMPARE(s.Views(), views);
    model->Sim.SetViews(views);
    model->Draw(last);
    QCOMPARE(Rgb(Shown()), Rgb(model->Image()));

    // All off: the plan view alone, as without the views.
    for (QAction* item : {W()->RaumZeitItem, W()->MesswerteItem, W()->LegendeItem})
        item->trigger();
    QCOMPARE(s.Views(), ExtraViews());
    const auto plain = Model();
    plain->Draw(last);
    QCOMPARE(Rgb(Shown()), Rgb(plain->Image()));
    QCOMPARE(W()->RaumZeitItem->text(), QStringLiteral("Space-time diagram"));
    QCOMPARE(W()->MesswerteItem->text(), QStringLiteral("Measurements"));
    QCOMPARE(W()->LegendeItem->text(), QStringLiteral("Legend"));
    QCOMPARE(W()->ErrorsShown(), 0);
}

void TestTeacher::parameterForm()
{
    QVERIFY(Launch({"--lang", "en"}));
    Simulation& s = program->S;
    QVERIFY(!W()->TimeSlider->isVisible());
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
    QCOMPARE(s.Velocity, 0.5);
    QVERIFY(!s.Simultaneous);
    // The form's answers are the next defaults of the question dialogue.
    QCOMPARE(s.Answers.VelocityAnswer, QStringLiteral("0,5"));
    QCOMPARE(s.Answers.SimultaneousAnswer, QChar('n'));
    QVERIFY(QTest::qWaitFor([&] { return !s.AnimationRunning(); }, 60000));
    QVERIFY(W()->TimeSlider->isVisible());
    QCOMPARE(W()->ErrorsShown(), 0);

    // Cancelled, it changes nothing.
    responder->form = [](ParameterForm& f) { f.reject(); };
    const QImage before = Shown();
    QTest::keyClick(W(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(Shown(), before);
    QCOMPARE(s.Answers.VelocityAnswer, QStringLiteral("0,5"));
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
        expected = std::make_unique<OffscreenRun>(p, 2, Area());
        expected->Draw(*expected->FrameCount() - 1);
        f.reject();
    };
    QTest::keyClick(W(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(expected);
    // While the form was open the finished picture was that of 0.95 c ...
    QCOMPARE(expected->Sim.Velocity, 0.95);
    QCOMPARE(during, Rgb(expected->Image()));
    QVERIFY(during != before);
    // ... and cancelling the form brought the run back.
    QCOMPARE(Rgb(Shown()), before);
    QCOMPARE(s.Velocity, 0.8);
}

void TestTeacher::germanTexts()
{
    QVERIFY(Launch({"--lang", "de"}));
    QCOMPARE(program->K.Language, 1);
    QVERIFY(QTest::qWaitFor([&] { return W()->VergleichItem->text() == QStringLiteral("Vergleich"); }, 5000));
    QCOMPARE(W()->AnsichtItem->text(), QStringLiteral("Ansicht anpassen"));
    QCOMPARE(W()->RaumZeitItem->text(), QStringLiteral("Raum-Zeit-Diagramm"));
    QCOMPARE(W()->MesswerteItem->text(), QStringLiteral("Messwerte"));
    QCOMPARE(W()->LegendeItem->text(), QStringLiteral("Legende"));
    // Qt's own dialog texts come from Debian's German Qt translations.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    program.reset();
    QVERIFY(Launch({"--lang", "en"}));
    QVERIFY(QTest::qWaitFor([&] { return W()->VergleichItem->text() == QStringLiteral("Comparison"); }, 5000));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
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
    QTest::newRow("no such preset") << QStringList{"--preset", "nowhere"} << 2
                                    << "Lumorra: --preset nowhere: no such preset\n";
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
    for (Question q : {Question::Object, Question::Simultaneous, Question::Flight, Question::Relativistic,
                       Question::Forward, Question::Length, Question::Velocity, Question::Position,
                       Question::RayCount, Question::PictureCount, Question::Pause})
        QVERIFY2(usage.contains(QStringLiteral("--") + OptionName(q)), qPrintable(OptionName(q)));
    for (const char* option : {"--lang", "--preset", "--start", "--version"})
        QVERIFY(usage.contains(QLatin1String(option)));
}

QTEST_MAIN(TestTeacher)
#include "tst_teacher.moc"
