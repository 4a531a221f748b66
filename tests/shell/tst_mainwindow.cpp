// The whole program in its real window, driven by keys and mouse clicks; the
// modal dialogs are answered as they appear.
#include "shell/startup.h"
#include "kernel/format.h"
#include "shell/savefolders.h"
#include "simulation/offscreenrun.h"
#include "modalresponder.h"
#include "notedexit.h"
#include "scriptedfiles.h"
#include "windowparts.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTemporaryDir>
#include <QSettings>
#include <QtTest>

using namespace lumorra;
using namespace windowparts;

namespace {

// Answers every modal dialog that opens: the question dialog from a script
// (an empty entry keeps the offered default), message boxes by closing them,
// the file dialog with a chosen name.
class Responder : public ModalResponder {
public:
    QStringList answers;
    QStringList prompts, defaults, captions;
    QStringList reasons;   // shown in the dialog with each question, empty for none
    QString fileToChoose;
    int unexpected = 0;
    // Something to note at each question (the main window's caption).
    std::function<QString()> observe;
    QStringList observed;

    // Esc in the question dialog instead of an answer.
    bool cancel = false;

    void File(QFileDialog& dialog) override
    {
        if (fileToChoose.isEmpty()) {
            dialog.reject();
            return;
        }
        dialog.selectFile(fileToChoose);
        static_cast<QDialog&>(dialog).accept();
        // Still open when it asked whether to replace the file and got "no".
        if (dialog.isVisible())
            dialog.reject();
    }

private:
    void Answer(QPointer<TEingabeDialog> d) override
    {
        if (!d || !d->isVisible())
            return;
        prompts << d->Label1->text();
        defaults << d->Edit->text();
        captions << d->windowTitle();
        reasons << (d->Reason->isVisible() ? d->Reason->text() : QString());
        if (observe)
            observed << observe();
        if (cancel) {
            QTest::keyClick(d->Edit, Qt::Key_Escape);
            return;
        }
        QString answer;
        if (answers.isEmpty())
            ++unexpected;  // keep the default, so the test goes on and fails on the count
        else
            answer = answers.takeFirst();
        if (!answer.isEmpty()) {
            d->Edit->selectAll();
            QTest::keyClicks(d->Edit, answer);
        }
        QTest::keyClick(d->Edit, Qt::Key_Return);
    }
};

// Index of the questions of the parameter dialogue when emission is
// simultaneous (the forward question is not asked).
enum Question { Object, Simultaneous, Flight, Relativistic, Length, Velocity, Position, Rays, Pictures, Pause,
                QuestionCount };

QStringList Answers(std::initializer_list<std::pair<Question, QString>> changes)
{
    QStringList list;
    for (int i = 0; i < QuestionCount; ++i)
        list << QString();
    for (const auto& [q, text] : changes)
        list[q] = text;
    return list;
}

int CountColour(const QImage& image, const QRect& area, QRgb colour)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

// Rows of the frame that differ from the same rows of the reference.
int DifferingRows(const QImage& frame, const QImage& reference, int rows)
{
    int n = 0;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if ((frame.pixel(x, y) & 0xFFFFFF) != (reference.pixel(x, y) & 0xFFFFFF)) {
                ++n;
                break;
            }
        }
    }
    return n;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void languagePromptAndTextPage();
    void longTextPageScrolls();
    void defaultRunToTheEnd();
    void singleStepAndPace();
    void badParametersThenGoodStart();
    void raysBeyondTheDrawnNamedInTheStatusBar();
    void informationPage();
    void grafikMenu();
    void styleChosenAndRemembered();
    void saveThroughTheMenuAndEnd();
    void saveProposalsCountUp();
    void paintsKeepTheNewerPicture();
    void windowModeInTheWindowColour();
    void statusBar();
    void stepErrorShownOncePerText();
    void abbruchEndsTheEventLoop();
    void windowGivesTheHostBack();

private:
    // Starts the program and answers the language prompt with the given answers.
    bool Launch(const QStringList& languageAnswers);
    bool Activate();
    MainWindow* W() { return program->Window.get(); }
    void Start(const QStringList& answers);
    const QImage& Picture() { return program->K.Surface()->image(); }

    // How the window and the question dialog would have ended the program;
    // they outlive it.
    NotedExit windowExit, dialogExit;
    ScriptedFiles pictureFiles;
    std::unique_ptr<Responder> responder;
    std::unique_ptr<LumorraProgram> program;
};

void TestMainWindow::initTestCase()
{
    // The information texts are read from the working folder, as by "make run".
    QVERIFY(QDir::setCurrent(QStringLiteral(LUMORRA_SOURCE_DIR "/data")));
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestMainWindow::cleanup()
{
    program.reset();
    responder.reset();
}

bool TestMainWindow::Launch(const QStringList& languageAnswers)
{
    responder = std::make_unique<Responder>();
    responder->answers = languageAnswers;
    windowExit = NotedExit();
    dialogExit = NotedExit();
    program = std::make_unique<LumorraProgram>(QStringLiteral("/opt/lumorra/bin/Lumorra"));
    program->StartUp();
    program->EingabeDialog->SetProgramExit(dialogExit);
    responder->observe = [this] { return W()->windowTitle(); };
    W()->SetProgramExit(windowExit);
    if (!QTest::qWaitForWindowExposed(W()))
        return false;
    // The first tick asks for the language.
    if (!QTest::qWaitFor([this] { return program->K.Language() != Language::Unchosen; }, 10000))
        return false;
    return Activate();
}

bool TestMainWindow::Activate()
{
    W()->activateWindow();
    return QTest::qWaitForWindowActive(W());
}

void TestMainWindow::Start(const QStringList& answers)
{
    responder->answers = answers;
    responder->prompts.clear();
    responder->defaults.clear();
    responder->reasons.clear();
    responder->observed.clear();
    QTest::keyClick(W(), Qt::Key_R, Qt::ControlModifier);
}

void TestMainWindow::languagePromptAndTextPage()
{
    QVERIFY(Launch({QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("2")}));
    Kernel& k = program->K;
    Simulation& s = program->S;
    QCOMPARE(k.Language(), Language::English);
    const QString prompt = QStringLiteral("deutsch (1) /  english (2) ?");
    QCOMPARE(responder->prompts, QStringList({prompt, prompt, prompt}));
    QCOMPARE(responder->defaults, QStringList({"1", "0", "3"}));
    QCOMPARE(responder->captions, QStringList({"Input", "Input", "Input"}));
    // Ticks go on: no second prompt.
    QTest::qWait(100);
    QCOMPARE(responder->prompts.size(), 3);
    QCOMPARE(responder->unexpected, 0);

    QCOMPARE(s.Dialogue().Answers.SimultaneousAnswer, QChar('y'));
    QCOMPARE(s.Dialogue().Answers.ForwardAnswer, QChar('y'));
    QCOMPARE(s.Dialogue().Answers.ObjectAnswer, QChar('s'));
    QCOMPARE(s.Dialogue().Answers.FlightAnswer, QChar('f'));
    QCOMPARE(s.Dialogue().Answers.RelativisticAnswer, QChar('n'));

    // The English text page is on the bitmap, the information box does not cover it.
    QCOMPARE(k.Program().InfoFileName, QStringLiteral("eLumorra.txt"));
    QVERIFY(W()->TextPages().TextPageShown);
    QVERIFY(k.Program().InfoText.isEmpty());
    QVERIFY(Action(W(), "bitmapAction")->isChecked());
    QVERIFY(W()->Surface().OffscreenBitmap());
    QCOMPARE(k.Surface(), W()->Surface().OffscreenBitmap());
    const QImage& picture = Picture();
    QCOMPARE(picture.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
    QVERIFY(CountColour(picture, QRect(0, 0, 600, 200), qRgb(0, 0, 0)) > 200);
    QVERIFY(!Information(W())->isHidden());
    const QImage shown = Client(W())->grab().toImage();
    QCOMPARE(CountColour(shown, Information(W())->geometry(), qRgb(255, 0, 0)), 0);

    // A cursor key is queued but leaves the page; a letter clears it.
    QTest::keyClick(W(), Qt::Key_Up);
    QVERIFY(W()->TextPages().TextPageShown);
    QVERIFY(Information(W())->isHidden());
    QCOMPARE(k.Keys().Pending(), QByteArray(1, 15));
    QTest::keyClick(W(), 'q');
    QVERIFY(!W()->TextPages().TextPageShown);
    QCOMPARE(k.Program().InfoText, s.Dialogue().BuildInfoText());
    QVERIFY(k.Program().InfoText.startsWith(QStringLiteral(" Lumorra  & ")));
    QCOMPARE(k.Keys().Pending(), QByteArray("\x0fq"));
    QCOMPARE(Picture().pixel(5, 5) & 0xFFFFFF, 0u);
    QCOMPARE(dialogExit.calls, 0);
}

void TestMainWindow::longTextPageScrolls()
{
    QVERIFY(Launch({QStringLiteral("2")}));
    Kernel& k = program->K;
    QVERIFY(W()->TextPages().TextPageShown);
    // In a small window the page is longer than the drawing area: a scroll
    // bar, the page keys and the wheel bring its last line into view.
    W()->showNormal();
    W()->resize(640, 480);
    QTRY_COMPARE(Client(W())->width(), 640);
    const TextPageState& page = W()->TextPages();
    auto* bar = Part<QScrollBar>(W(), "textPageScrollBar");
    QTRY_VERIFY(bar->isVisible());
    const int lines = int(page.Lines.size());
    QVERIFY(page.RowsShown < lines);
    QCOMPARE(bar->maximum(), lines - page.RowsShown);
    QVERIFY(bar->geometry().bottom() < StatusBar(W())->geometry().top());
    // The drawing area (beneath the status bar a line cut off may stay).
    const QRect area(0, 0, k.ScreenWidth(), k.ScreenHeight());
    const QImage top = Picture().copy(area);

    QTest::keyClick(W(), Qt::Key_PageDown);
    QCOMPARE(page.FirstLine, std::min(page.RowsShown, lines - page.RowsShown));
    QCOMPARE(bar->value(), page.FirstLine);
    QVERIFY(Picture().copy(area) != top);
    QWheelEvent down(QPointF(100, 100), Bitmap(W())->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120 * lines),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Bitmap(W()), &down);
    QCOMPARE(page.FirstLine, lines - page.RowsShown);
    bar->setValue(0);
    QCOMPARE(page.FirstLine, 0);
    QVERIFY(Picture().copy(area) == top);

    // A letter clears it; the bar goes, and the pictures after it have the
    // line spacing of a program started with its language (--lang, off-screen).
    QTest::keyClick(W(), 'q');
    QVERIFY(!W()->TextPages().TextPageShown);
    QVERIFY(bar->isHidden());
    ParameterSet p;
    p.VelocityText = QStringLiteral("0.8");
    p.PositionText = QStringLiteral("-15");
    OffscreenRun plain(p, Language::English, QSize(640, 480));
    QCOMPARE(k.CharHeight(), plain.K.CharHeight());
    QCOMPARE(k.CharWidth(), plain.K.CharWidth());
}

void TestMainWindow::defaultRunToTheEnd()
{
    QVERIFY(Launch({QStringLiteral("2")}));
    Kernel& k = program->K;
    Simulation& s = program->S;
    // A click on the picture clears the text page and queues nothing.
    QTest::mouseClick(Bitmap(W()), Qt::LeftButton, {}, QPoint(200, 200));
    QVERIFY(!W()->TextPages().TextPageShown);
    QCOMPARE(k.Keys().Pending(), QByteArray());

    Start(Answers({}));
    QCOMPARE(responder->prompts.size(), int(QuestionCount));
    QCOMPARE(responder->prompts[Object], s.Dialogue().TextTable[3][2]);
    QCOMPARE(responder->prompts[Velocity], s.Dialogue().TextTable[9][2]);
    QCOMPARE(responder->prompts[Pause], s.Dialogue().TextTable[13][2]);
    QCOMPARE(responder->defaults[Simultaneous], QStringLiteral("y"));
    QCOMPARE(responder->defaults[Pictures], QStringLiteral("100"));
    QVERIFY(W()->Loop().StepEnabled());
    QVERIFY(s.AnimationRunning());

    // Simultaneous emission: the run reaches the photograph and stays there.
    const std::optional<std::int64_t> photo = s.Timeline().LastFrame();
    QVERIFY(photo);
    QVERIFY(QTest::qWaitFor([&] { return s.ShownFrame() >= *photo; }, 120000));
    QCOMPARE(s.SimTime(), 0.0);
    const long drawn = W()->Loop().FramesDrawn();
    QVERIFY(QTest::qWaitFor([&] { return W()->Loop().FramesDrawn() >= drawn + 2; }, 10000));

    // Ticks go on during the questions and show the dialogue's status.
    QCOMPARE(responder->observed.value(Pause), QStringLiteral("Lumorra: ") + s.Dialogue().TextTable[2][2]);
    // Continuous frames keep the run's status in the caption.
    QCOMPARE(W()->windowTitle(), QStringLiteral("Lumorra: ") + s.Dialogue().TextTable[14][2] + s.Dialogue().TextTable[17][2]);
    QCOMPARE(StatusLeft(W())->text(), s.Dialogue().TextTable[18][2]);
    QCOMPARE(StatusRight(W())->text(), k.Program().Status.Right());

    // The picture at the moment of the photo: the camera's grey rim at its
    // right side, the yellow dots of the light, the white header.
    const QImage& picture = Picture();
    const QRgb grey = ToQRgb(k.TableColor(ColorLightGray));
    QCOMPARE(picture.pixel(k.WorldToScreenX(0) + 40, k.WorldToScreenY(0)) & 0xFFFFFF, grey & 0xFFFFFF);
    QVERIFY(CountColour(picture, picture.rect(), ToQRgb(k.TableColor(ColorYellow))) > 5 * s.Run().Parameters().RayCount);
    QVERIFY(s.AnimationRunning());

    // The header, word for word: the same lines drawn on a blank surface of
    // the same size in the frame's font by a kernel of its own. Nothing else
    // is drawn in those rows.
    {
        FixedHost host(k.ScreenWidth(), k.Host().ClientHeight(), k.Host().StatusBarHeight(), k.Host().WindowColor());
        ProgramContext context;
        Kernel ref(host, context);
        Canvas blank(picture.width(), picture.height());
        blank.font = k.Surface()->font;
        ref.AttachSurface(&blank);
        ref.InitPalette();
        QVERIFY(ref.Palette().Entries() == k.Palette().Entries());
        ref.SetDisplaySize(k.DisplayWidth(), k.DisplayHeight());
        ref.SetBackColor(k.BackColor());
        ref.ClearGraphics();
        const int ch = k.CharHeight();
        ref.SetTextAlign(AlignH::Left, AlignV::Bottom);
        ref.TextAt(0, 2 * ch, QStringLiteral(" t0 =") + FormatReal(s.Run().Scene().PhotoTime, {2, 1}) + QStringLiteral(", x0 = -15"),
                   ColorWhite);
        // At the photo the light has left every point: the time turns yellow.
        ref.TextAt(0, 3 * ch, QStringLiteral(" t  =  0.0"), ColorYellow);
        ref.SetTextAlign(AlignH::Right, AlignV::Bottom);
        ref.TextAt(ref.ScreenWidth(), 2 * ch, QStringLiteral("v = 0.8*c "), ColorWhite);
        ref.TextAt(ref.ScreenWidth(), 3 * ch, s.Dialogue().TextTable[21][2], ColorWhite);
        ref.TextAt(ref.ScreenWidth(), 4 * ch, s.Dialogue().TextTable[22][2], ColorWhite);
        const QImage expected = blank.image();
        QVERIFY(CountColour(expected, QRect(0, 0, expected.width(), 4 * ch), ToQRgb(k.TableColor(ColorWhite))) > 200);
        QCOMPARE(DifferingRows(picture, expected, 4 * ch), 0);
    }

    // Every frame the step drew reached the screen.
    qInfo("frames drawn %ld, shown %ld", W()->Loop().FramesDrawn(), W()->Loop().FramesShown());
    QVERIFY(W()->Loop().FramesDrawn() > 100);
    QCOMPARE(W()->Loop().FramesShown(), W()->Loop().FramesDrawn());
    // The window shows the bitmap as drawn, down to the status bar.
    QCOMPARE(Bitmap(W())->height(), std::max(747, Client(W())->height() - StatusBar(W())->height()));
    const QImage shown = Bitmap(W())->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.pixel(k.WorldToScreenX(0) + 40, k.WorldToScreenY(0)) & 0xFFFFFF, grey & 0xFFFFFF);

    QCOMPARE(W()->ErrorsShown(), 0);
}

void TestMainWindow::singleStepAndPace()
{
    QVERIFY(Launch({QStringLiteral("2")}));
    Simulation& s = program->S;
    QTest::keyClick(W(), 'x');
    Start(Answers({{Pictures, QStringLiteral("100000")}, {Pause, QStringLiteral("20")}}));
    QVERIFY(s.AnimationRunning());
    QVERIFY(QTest::qWaitFor([&] { return W()->Loop().FramesDrawn() > 3; }, 10000));
    QCOMPARE(s.PauseMs(), 20);

    QTest::keyClick(W(), 'e');
    QVERIFY(QTest::qWaitFor([&] { return s.SingleStep(); }, 5000));
    QTRY_COMPARE(StatusLeft(W())->text(), s.Dialogue().TextTable[19][2]);
    const std::int64_t f0 = s.ShownFrame();
    QTest::qWait(150);
    QCOMPARE(s.ShownFrame(), f0);
    // Waiting for a key, the step leaves its status in the caption.
    QCOMPARE(W()->windowTitle(), QStringLiteral("Lumorra: ") + s.Dialogue().TextTable[14][2] + s.Dialogue().TextTable[17][2]);

    // Each key lets one frame through; "+" and "-" also change the pause.
    QTest::keyClick(W(), Qt::Key_F5);
    QTRY_COMPARE(s.ShownFrame(), f0 + 1);
    QTest::keyClick(W(), '+');
    QTRY_COMPARE(s.PauseMs(), 10);
    QTest::keyClick(W(), '-');
    QTest::keyClick(W(), '-');
    QTRY_COMPARE(s.PauseMs(), 40);
    QTRY_COMPARE(s.ShownFrame(), f0 + 4);
    QTest::qWait(100);
    QCOMPARE(s.ShownFrame(), f0 + 4);

    QTest::keyClick(W(), 'e');
    QVERIFY(QTest::qWaitFor([&] { return s.ShownFrame() > f0 + 8; }, 10000));
    QVERIFY(!s.SingleStep());
    QTRY_COMPARE(StatusLeft(W())->text(), s.Dialogue().TextTable[18][2]);
    QCOMPARE(W()->Loop().FramesShown(), W()->Loop().FramesDrawn());
}

void TestMainWindow::badParametersThenGoodStart()
{
    QVERIFY(Launch({QStringLiteral("2")}));
    Simulation& s = program->S;
    QTest::keyClick(W(), 'x');

    // A length that is not a number is asked again, with the reason; the
    // speed of light fails the set as a whole after the last question.
    QStringList answers = Answers({{Length, QStringLiteral("abc")}, {Velocity, QStringLiteral("1.5")}});
    answers.insert(Length + 1, QStringLiteral("100"));
    Start(answers);
    QCOMPARE(responder->prompts.size(), answers.size());
    QCOMPARE(responder->prompts[Length + 1], responder->prompts[Length]);
    QCOMPARE(responder->defaults[Length + 1], QStringLiteral("abc"));
    QStringList reasons(answers.size());
    reasons[Length + 1] = QStringLiteral("not a number");
    QCOMPARE(responder->reasons, reasons);
    // The box names the problem and the question and answer it comes from.
    QCOMPARE(responder->messages.size(), 1);
    QCOMPARE(responder->messages[0],
             QStringLiteral("The velocity must be less than the speed of light (|v| < 1).\n\n"
                            "Velocity of the object as part of the speed of light: 1.5"));
    QCOMPARE(W()->ErrorsShown(), 1);
    QVERIFY(!s.AnimationRunning());
    QVERIFY(!W()->Loop().StepEnabled());
    QTest::qWait(100);
    QCOMPARE(responder->messages.size(), 1);
    // The questions are over: no "Input" in the caption, and the cleared
    // picture holds nothing, no mark of the refused answer either.
    QCOMPARE(W()->windowTitle(), program->Program.ProgramTitle);
    const QImage cleared = Picture();
    QCOMPARE(CountColour(cleared, cleared.rect(), cleared.pixel(0, 0)), cleared.width() * cleared.height());

    // The next Start offers the refused answer again and runs with a good one;
    // without simultaneous emission the forward question comes too, and the run
    // ends with the finished picture and its outline.
    Start({QString(), QStringLiteral("n"), QString(), QString(), QStringLiteral("y"), QString(),
           QStringLiteral("0.8"), QString(), QString(), QStringLiteral("20"), QStringLiteral("1")});
    QCOMPARE(responder->prompts.size(), 11);
    QCOMPARE(responder->defaults[6], QStringLiteral("1.5"));
    QVERIFY(W()->Loop().StepEnabled());
    QVERIFY(s.AnimationRunning());
    QVERIFY(QTest::qWaitFor([&] { return !s.AnimationRunning(); }, 30000));
    QCOMPARE(s.SimTime(), 0.0);
    const Kernel& k = program->K;
    const QImage& picture = Picture();
    const int outline = CountColour(picture, picture.rect(), ToQRgb(k.TableColor(ColorLightRed))) +
                        CountColour(picture, picture.rect(), ToQRgb(k.TableColor(ColorRed)));
    QVERIFY2(outline > 20, qPrintable(QString::number(outline)));
    // The README's picture of a finished run comes from here.
    const QByteArray screenshot = qgetenv("LUMORRA_SCREENSHOT");
    if (!screenshot.isEmpty())
        QVERIFY(W()->grab().save(QString::fromLocal8Bit(screenshot)));
    // Later ticks draw nothing.
    const long drawn = W()->Loop().FramesDrawn();
    QTest::qWait(100);
    QCOMPARE(W()->Loop().FramesDrawn(), drawn);
    QCOMPARE(responder->messages.size(), 1);
    QCOMPARE(W()->Loop().FramesShown(), W()->Loop().FramesDrawn());
}

void TestMainWindow::raysBeyondTheDrawnNamedInTheStatusBar()
{
    // The terminal is not where a teacher looks: the status bar says it too.
    QVERIFY(Launch({QStringLiteral("2")}));
    QTest::keyClick(W(), 'x');
    QLabel* message = Label(W(), "statusMessage");
    Start(Answers({{Rays, QStringLiteral("100")}}));
    QVERIFY(program->S.AnimationRunning());
    QVERIFY(message->isVisible());
    QCOMPARE(message->text(), QStringLiteral("100 rays asked for, 29 are drawn."));
    QCOMPARE(program->S.RunParameters().RayCount, 29);
}

void TestMainWindow::informationPage()
{
    QVERIFY(Launch({QStringLiteral("1")}));
    Kernel& k = program->K;
    QVERIFY(Action(W(), "informationAction")->isEnabled());
    // While the text page is up, "Information" has nothing to show.
    QTest::keyClick(W(), Qt::Key_PageUp);
    QVERIFY(Information(W())->isHidden());
    QTest::keyClick(W(), Qt::Key_I, Qt::ControlModifier);
    QVERIFY(Information(W())->isHidden());
    QTest::keyClick(W(), 'x');
    QVERIFY(!W()->TextPages().TextPageShown);

    QTest::keyClick(W(), Qt::Key_I, Qt::ControlModifier);
    QVERIFY(Information(W())->isVisible());
    const QRect box = Information(W())->geometry();
    QCOMPARE(box.left(), (Client(W())->width() - box.width()) / 2);
    QCOMPARE(box.top(), (Client(W())->height() - box.height()) / 2);
    QCOMPARE(box.height(), 7 * Information(W())->Page().lineHeight);
    const QImage shown = Client(W())->grab().toImage();
    QVERIFY(CountColour(shown, box, qRgb(255, 0, 0)) > 100);

    QTest::mouseClick(Information(W()), Qt::LeftButton, {}, Information(W())->rect().center());
    QVERIFY(Information(W())->isHidden());
    QTest::keyClick(W(), Qt::Key_I, Qt::ControlModifier);
    QVERIFY(Information(W())->isVisible());
    QTest::keyClick(W(), 'a');
    QVERIFY(Information(W())->isHidden());
    QCOMPARE(k.Keys().Pending(), QByteArray("\x13xa"));
}

void TestMainWindow::grafikMenu()
{
    QVERIFY(Launch({QStringLiteral("1")}));
    Kernel& k = program->K;
    MainWindow* w = W();
    QTest::keyClick(w, 'x');
    // After start-up: bitmap mode.
    QVERIFY(Action(w, "bitmapAction")->isChecked());
    QVERIFY(Action(w, "copyToClipboardAction")->isEnabled());
    QVERIFY(!Action(w, "pasteFromClipboardAction")->isEnabled());
    QVERIFY(Bitmap(w)->isVisible());
    QCOMPARE(k.Surface(), w->Surface().OffscreenBitmap());

    Action(w, "colourAction")->trigger();
    QCOMPARE(Action(w, "colourAction")->text(), QStringLiteral("schwarzweiß"));
    QVERIFY(k.Surface()->isMonochrome());
    Action(w, "colourAction")->trigger();
    QCOMPARE(Action(w, "colourAction")->text(), QStringLiteral("farbig"));
    QVERIFY(!k.Surface()->isMonochrome());

    Action(w, "copyToClipboardAction")->trigger();
    QVERIFY(Action(w, "pasteFromClipboardAction")->isEnabled());

    // Window mode: the picture control goes, the client area shows the
    // window's own surface, and a run's frames reach the screen from there.
    QTest::keyClick(w, Qt::Key_B, Qt::ControlModifier);
    QVERIFY(!Action(w, "bitmapAction")->isChecked());
    QVERIFY(!Action(w, "copyToClipboardAction")->isEnabled());
    QVERIFY(!Action(w, "pasteFromClipboardAction")->isEnabled());
    QVERIFY(Bitmap(w)->isHidden());
    QCOMPARE(k.Surface(), &w->Surface().WindowCanvas());
    Start({QString(), QStringLiteral("n"), QString(), QString(), QStringLiteral("y"), QString(), QString(), QString(),
           QString(), QStringLiteral("10"), QStringLiteral("1")});
    QVERIFY(QTest::qWaitFor([&] { return !program->S.AnimationRunning(); }, 30000));
    QVERIFY(w->Loop().FramesDrawn() >= 10);
    QCOMPARE(w->Loop().FramesShown(), w->Loop().FramesDrawn());
    const QImage shown = Client(w)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb grey = ToQRgb(k.TableColor(ColorLightGray));
    const int cx = k.WorldToScreenX(0), cy = k.WorldToScreenY(0);
    // The camera's right rim, below the axis of the finished picture.
    QCOMPARE(k.Surface()->pixel(cx + 40, cy + 20), k.TableColor(ColorLightGray));
    QCOMPARE(shown.pixel(cx + 40, cy + 20) & 0xFFFFFF, grey & 0xFFFFFF);

    // "Grafik löschen" clears to the window colour.
    QTest::keyClick(w, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(k.Surface()->pixel(cx + 40, cy + 20), Pack(0, 0, 0));
    QCOMPARE(w->ErrorsShown(), 0);
}

void TestMainWindow::styleChosenAndRemembered()
{
    // The test's own settings (its private home): nothing kept at first.
    QSettings().remove(QStringLiteral("picture/style"));
    QVERIFY(Launch({QStringLiteral("1")}));
    QVERIFY(Action(W(), "styleClassicAction")->isChecked());
    QCOMPARE(program->S.Style(), PictureStyle::Classic);
    QCOMPARE(Menu(W(), "styleMenu")->title(), QStringLiteral("Stil"));

    // Ctrl+3 chooses light at once, one item of three, and keeps it.
    QTest::keyClick(W(), Qt::Key_3, Qt::ControlModifier);
    QVERIFY(Action(W(), "styleLightAction")->isChecked());
    QVERIFY(!Action(W(), "styleClassicAction")->isChecked());
    QCOMPARE(program->S.Style(), PictureStyle::Light);
    Action(W(), "styleModernAction")->trigger();
    QCOMPARE(program->S.Style(), PictureStyle::Modern);
    QCOMPARE(QSettings().value(QStringLiteral("picture/style")).toString(), QStringLiteral("modern"));

    // The next start draws in the style kept; a start with --style in its
    // own, without forgetting the one kept.
    program.reset();
    QVERIFY(Launch({QStringLiteral("1")}));
    QVERIFY(Action(W(), "styleModernAction")->isChecked());
    QCOMPARE(program->S.Style(), PictureStyle::Modern);
    program.reset();
    program = std::make_unique<LumorraProgram>(QStringLiteral("/opt/lumorra/bin/Lumorra"));
    program->StartUp(ParseLaunchArguments({"--style", "light", "--lang", "en"}));
    QCOMPARE(program->S.Style(), PictureStyle::Light);
    QVERIFY(Action(W(), "styleLightAction")->isChecked());
    // The language is taken on the window's first tick.
    QTRY_COMPARE(Menu(W(), "styleMenu")->title(), QStringLiteral("Style"));
    QCOMPARE(QSettings().value(QStringLiteral("picture/style")).toString(), QStringLiteral("modern"));
    QCOMPARE(W()->ErrorsShown(), 0);
    QSettings().remove(QStringLiteral("picture/style"));
}

void TestMainWindow::saveThroughTheMenuAndEnd()
{
    QVERIFY(Launch({QStringLiteral("1")}));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    responder->fileToChoose = dir.filePath(QStringLiteral("picture.BMP"));
    QTest::keyClick(W(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responder->messages, QStringList());
    const QImage saved(responder->fileToChoose);
    QVERIFY(!saved.isNull());
    QCOMPARE(saved.size(), Client(W())->size());
    // The text page was on the picture: white at the top left.
    QCOMPARE(saved.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
    QCOMPARE(W()->Surface().LoadFileName, responder->fileToChoose);

    // Saving a changed picture over it: the dialog asks first, and "no"
    // leaves the file as it was.
    QVERIFY(Activate());
    QTest::keyClick(W(), 'x');
    QCOMPARE(Picture().pixel(5, 5) & 0xFFFFFF, 0u);
    QTest::keyClick(W(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(responder->messages.size(), 1);
    QVERIFY2(responder->messages[0].contains(QStringLiteral("picture.BMP")), qPrintable(responder->messages[0]));
    QCOMPARE(QImage(responder->fileToChoose).pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);

    QVERIFY(Activate());
    QTest::keyClick(W(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(windowExit.calls, 1);
    QCOMPARE(windowExit.code, 0);
    QVERIFY(!W()->isVisible());
    QVERIFY(!W()->Loop().IsActive());
}

void TestMainWindow::saveProposalsCountUp()
{
    QVERIFY(Launch({QStringLiteral("1")}));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder saved to last time is where the first proposal goes.
    RememberSaveFolder(SaveKind::Picture, dir.filePath(QStringLiteral("earlier.bmp")));
    QStringList proposals;
    QString choice;  // empty: take the proposal
    pictureFiles.save = [&](const QString& proposal) {
        proposals << proposal;
        return choice.isEmpty() ? proposal : choice;
    };
    W()->SetPictureFiles(pictureFiles);
    for (int i = 0; i < 3; ++i)
        Action(W(), "savePictureAction")->trigger();
    // A file of another name is proposed again as it is.
    choice = dir.filePath(QStringLiteral("Bild.bmp"));
    Action(W(), "savePictureAction")->trigger();
    Action(W(), "savePictureAction")->trigger();

    QCOMPARE(responder->messages, QStringList());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
             QStringList({"Bild.bmp", "Lumorra1.BMP", "Lumorra2.BMP", "Lumorra3.BMP"}));
    QStringList names;
    for (const QString& proposal : proposals) {
        names << QFileInfo(proposal).fileName();
        // Offered in the folder saved to last time, then in the one saved to now: the same here.
        QCOMPARE(QFileInfo(proposal).absoluteDir().canonicalPath(), QDir(dir.path()).canonicalPath());
    }
    QCOMPARE(names, QStringList({"Lumorra1.BMP", "Lumorra2.BMP", "Lumorra3.BMP", "Lumorra4.BMP", "Bild.bmp"}));
}

void TestMainWindow::paintsKeepTheNewerPicture()
{
    QVERIFY(Launch({QStringLiteral("1")}));
    Kernel& k = program->K;
    MainWindow* w = W();
    // The text page (white at the top left) goes to the clipboard; the cleared
    // surface after it (the window colour, black) is the newer picture.
    QCOMPARE(Picture().pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
    Action(w, "copyToClipboardAction")->trigger();
    QVERIFY(Action(w, "pasteFromClipboardAction")->isEnabled());
    QTest::keyClick(w, 'x');
    Action(w, "clearAction")->trigger();
    const Canvas* surface = k.Surface();
    const QImage newer = Picture().copy();
    QCOMPARE(newer.pixel(5, 5) & 0xFFFFFF, 0u);

    // Exposes and repaints of every kind: hidden and shown again, an expose
    // of the window itself, a menu opened and closed over the picture.
    w->hide();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QExposeEvent expose{QRegion(QRect(QPoint(0, 0), w->windowHandle()->size()))};
    QCoreApplication::sendEvent(w->windowHandle(), &expose);
    Menu(w, "pictureMenu")->popup(w->mapToGlobal(QPoint(60, 60)));
    QVERIFY(QTest::qWaitForWindowExposed(Menu(w, "pictureMenu")));
    Menu(w, "pictureMenu")->close();
    w->repaint();
    QTest::qWait(50);  // the exposes the closed menu leaves behind
    QCOMPARE(k.Surface(), surface);
    QVERIFY(Picture() == newer);
    QCOMPARE(Bitmap(w)->grab().toImage().pixel(5, 5) & 0xFFFFFF, 0u);

    // "Clipboard -> Bitmap" brings the copy in, and shows it.
    Action(w, "pasteFromClipboardAction")->trigger();
    QCOMPARE(k.Surface(), surface);
    QCOMPARE(Picture().pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
    QCOMPARE(Bitmap(w)->grab().toImage().pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
    QCOMPARE(w->ErrorsShown(), 0);
}

void TestMainWindow::windowModeInTheWindowColour()
{
    QVERIFY(Launch({QStringLiteral("1")}));
    const Kernel& k = program->K;
    MainWindow* w = W();
    QTest::keyClick(w, 'x');
    QTest::keyClick(w, Qt::Key_B, Qt::ControlModifier);
    QVERIFY(Bitmap(w)->isHidden());
    QCOMPARE(k.Surface(), &w->Surface().WindowCanvas());
    QCOMPARE(w->WindowColor(), k.TableColor(ColorBlack));
    // Nothing was drawn on the window's own surface: all of it is black, and
    // so is what the window shows above the status bar.
    const QRect area(0, 0, k.ScreenWidth(), k.ScreenHeight());
    QCOMPARE(CountColour(Picture(), area, qRgb(0, 0, 0)), area.width() * area.height());
    const QImage shown = Client(w)->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(CountColour(shown, shown.rect(), qRgb(0, 0, 0)), shown.width() * shown.height());
}

void TestMainWindow::statusBar()
{
    QVERIFY(Launch({QStringLiteral("1")}));
    MainWindow* w = W();
    const Kernel& k = program->K;
    // 22 rows at the bottom of the client area, over its whole width; the
    // left panel takes half of it; the drawing area ends above it.
    const auto laidOut = [&] {
        const QSize client = Client(w)->size();
        QCOMPARE(StatusBar(w)->geometry(), QRect(0, client.height() - 22, client.width(), 22));
        QVERIFY(StatusBar(w)->isVisible());
        QCOMPARE(StatusLeft(w)->width(), client.width() / 2);
        QCOMPARE(w->StatusBarHeight(), 22);
        QCOMPARE(k.ScreenHeight(), client.height() - 22);
        QCOMPARE(k.ScreenWidth(), client.width());
    };
    laidOut();
    if (QTest::currentTestFailed())
        return;
    // The panels speak in the interface's own font and colours, as the menus do.
    for (QLabel* panel : {StatusLeft(w), StatusRight(w), Label(w, "statusMessage")}) {
        QCOMPARE(panel->font(), w->menuBar()->font());
        QCOMPARE(panel->palette().color(QPalette::WindowText), w->palette().color(QPalette::WindowText));
    }

    w->showNormal();
    w->resize(640, 480);
    QTRY_COMPARE(Client(w)->width(), 640);
    laidOut();
    if (QTest::currentTestFailed())
        return;
    // Moved sideways, it stands at the left edge again after a tick.
    StatusBar(w)->move(-40, StatusBar(w)->y());
    QTRY_COMPARE(StatusBar(w)->x(), 0);
}

void TestMainWindow::stepErrorShownOncePerText()
{
    QVERIFY(Launch({QStringLiteral("1")}));
    QTest::keyClick(W(), 'x');
    // Shared with the step, which may still be called after a failed check.
    struct Failing {
        int calls = 0;
        QString text = QStringLiteral("first failure");
    };
    const auto failing = std::make_shared<Failing>();
    program->K.Program().StepProcedure = [failing]() -> StepReport {
        ++failing->calls;
        throw Error(failing->text.toStdString());
    };
    QVERIFY(QTest::qWaitFor([&] { return failing->calls >= 200; }, 60000));
    QCOMPARE(responder->messages, QStringList{QStringLiteral("first failure")});
    QCOMPARE(W()->ErrorsShown(), 1);

    // Another text is shown once more, and then no more.
    failing->text = QStringLiteral("second failure");
    const int before = failing->calls;
    QVERIFY(QTest::qWaitFor([&] { return failing->calls >= before + 200; }, 60000));
    QCOMPARE(responder->messages, QStringList({"first failure", "second failure"}));
    QCOMPARE(W()->ErrorsShown(), 2);
    QVERIFY(W()->Loop().IsActive());
    program->K.Program().StepProcedure = [] { return StepReport{}; };
}

void TestMainWindow::abbruchEndsTheEventLoop()
{
    // The program as it really runs: the dialog's own "Abbruch" and the
    // application's event loop. Esc at the language prompt ends it.
    responder = std::make_unique<Responder>();
    responder->cancel = true;
    windowExit = NotedExit();
    program = std::make_unique<LumorraProgram>(QStringLiteral("/opt/lumorra/bin/Lumorra"));
    program->StartUp();
    QTimer failsafe;
    failsafe.setSingleShot(true);
    connect(&failsafe, &QTimer::timeout, &failsafe, [] { QCoreApplication::exit(99); });
    failsafe.start(60000);
    const int code = QApplication::exec();
    failsafe.stop();

    QCOMPARE(code, 0);
    QCOMPARE(responder->prompts, QStringList{QStringLiteral("deutsch (1) /  english (2) ?")});
    QCOMPARE(responder->messages, QStringList());
    QCOMPARE(W()->ErrorsShown(), 0);
    QCOMPARE(program->K.Language(), Language::Unchosen);  // nothing was taken as an answer
    QVERIFY(!program->EingabeDialog->isVisible());
    QVERIFY(!W()->Loop().IsActive());

    // Closed afterwards, the window goes cleanly.
    W()->SetProgramExit(windowExit);
    QVERIFY(W()->close());
    QCOMPARE(windowExit.calls, 1);
    QCOMPARE(windowExit.code, 0);
    QVERIFY(!W()->isVisible());
}

void TestMainWindow::windowGivesTheHostBack()
{
    // The kernel may outlive its window: afterwards it asks its first host again.
    FixedHost boot{320, 200, 10};
    ProgramContext context;
    Kernel k{boot, context, QStringLiteral("/opt/demo/Demo")};
    auto w = std::make_unique<MainWindow>(k);
    QCOMPARE(&k.Host(), static_cast<KernelHost*>(w.get()));
    QVERIFY(k.Surface());
    w.reset();
    QCOMPARE(&k.Host(), static_cast<KernelHost*>(&boot));
    QCOMPARE(k.Surface(), nullptr);
    QCOMPARE(k.ScreenHeight(), 190);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
