// The window's aids in the real window: the toolbar (each button does what
// its key does), the pause in the status bar, the "Hilfe" menu with the key
// help and the about box, the menus opened from the keyboard, the captions in
// the chosen language, and the hint over an empty window.
#include "shell/startup.h"
#include "modalresponder.h"
#include "notedexit.h"
#include "startedprogram.h"
#include "scriptedfiles.h"
#include "windowparts.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

using namespace lumorra;
using namespace windowparts;

namespace {

// Answers every question with its default; message boxes are closed and
// kept; the animation's size dialog is counted and cancelled.
class Responder : public ModalResponder {
public:
    int sizeDialogs = 0;

private:
    void Answer(QPointer<TEingabeDialog> d) override
    {
        if (d && d->isVisible())
            QTest::keyClick(d->Edit, Qt::Key_Return);
    }
    void Size(QDialog& dialog) override
    {
        ++sizeDialogs;
        dialog.reject();
    }
};

// A long run of 50 pictures with a pause of 40 ms, without simultaneous
// emission, so that it ends with a finished picture.
QStringList RunArgs(const char* language)
{
    return {"--lang", language, "--start", "--simultaneous", "n", "--pictures", "50", "--pause", "40"};
}

// What a key or a button left behind.
struct RunState {
    std::int64_t frame;
    bool single;
    int pause;
    bool running;
    QByteArray keys;
    bool operator==(const RunState&) const = default;
};

char* toString(const RunState& s)
{
    return QTest::toString(QStringLiteral("frame %1, %2, pause %3, %4, keys \"%5\"")
                               .arg(s.frame)
                               .arg(s.single ? "single steps" : "continuous")
                               .arg(s.pause)
                               .arg(s.running ? "running" : "ended")
                               .arg(QString::fromLatin1(s.keys.toHex())));
}

} // namespace

class TestToolbar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void buttonDoesWhatItsKeyDoes_data();
    void buttonDoesWhatItsKeyDoes();
    void pauseShownInTheStatusBar();
    void captionsAndTooltipsFollowTheLanguage_data();
    void captionsAndTooltipsFollowTheLanguage();
    void keyHelpDuringARun();
    void aboutBox_data();
    void aboutBox();
    void shortcutsReachTheirItems_data();
    void shortcutsReachTheirItems();
    void menusOpenFromTheKeyboard_data();
    void menusOpenFromTheKeyboard();
    void hintOverAnEmptyWindow_data();
    void hintOverAnEmptyWindow();

private:
    bool Launch(const QStringList& args);
    // Launched with a run under way, on a clock that moves only when told.
    bool LaunchRun(const char* language);
    MainWindow* W() { return program->Window.get(); }
    // Ticks of the run loop; frames fall due only as the manual clock moves.
    void Ticks(int n, int msEach = 0)
    {
        for (int i = 0; i < n; ++i) {
            clock.AdvanceMs(msEach);
            W()->Loop().Tick();
        }
    }

    ManualClock clock;
    std::unique_ptr<Responder> responder;
    NotedExit programExit;   // the program goes on when it would end
    ScriptedFiles pictureFiles;
    std::unique_ptr<LumorraProgram> program;
};

void TestToolbar::initTestCase()
{
    QVERIFY(QDir::setCurrent(QStringLiteral(LUMORRA_SOURCE_DIR "/data")));
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestToolbar::cleanup()
{
    if (program)
        program->K.SetClock(SteadyClock::Shared());
    program.reset();
    responder.reset();
}

bool TestToolbar::Launch(const QStringList& args)
{
    return StartProgram(responder, programExit, program, args);
}

bool TestToolbar::LaunchRun(const char* language)
{
    if (!Launch(RunArgs(language)))
        return false;
    // The command line's run starts once the window is laid out.
    if (!QTest::qWaitFor([this] { return program->S.RunShown(); }, 10000))
        return false;
    program->K.SetClock(clock);
    return true;
}

void TestToolbar::buttonDoesWhatItsKeyDoes_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("single");       // single steps before
    QTest::addColumn<int>("frame");         // the frame shown afterwards; -1: the finished one
    QTest::addColumn<bool>("singleAfter");
    QTest::addColumn<int>("pause");
    // From frame 5; the run's pause is 40 ms.
    QTest::newRow("e, running: single steps") << "playPauseAction" << int('e') << false << 5 << true << 40;
    QTest::newRow("e, single steps: runs on with a frame") << "playPauseAction" << int('e') << true << 6 << false << 40;
    QTest::newRow("Left") << "stepBackAction" << int(Qt::Key_Left) << false << 4 << true << 40;
    QTest::newRow("Right") << "stepForwardAction" << int(Qt::Key_Right) << true << 6 << true << 40;
    QTest::newRow("Home, running") << "firstFrameAction" << int(Qt::Key_Home) << false << 0 << false << 40;
    QTest::newRow("End") << "lastFrameAction" << int(Qt::Key_End) << true << -1 << true << 40;
    QTest::newRow("+, running") << "fasterAction" << int('+') << false << 5 << false << 20;
    QTest::newRow("-, running") << "slowerAction" << int('-') << false << 5 << false << 80;
    QTest::newRow("+, single steps: also a frame") << "fasterAction" << int('+') << true << 6 << true << 20;
}

void TestToolbar::buttonDoesWhatItsKeyDoes()
{
    QFETCH(QString, action);
    QFETCH(int, key);
    QFETCH(bool, single);
    QFETCH(int, frame);
    QFETCH(bool, singleAfter);
    QFETCH(int, pause);
    QVERIFY(LaunchRun("en"));
    Simulation& s = program->S;
    const auto from = [&](const std::function<void()>& input) {
        s.StartRun(s.RunParameters());
        s.SetSingleStep(single);
        s.ShowFrame(5);
        while (program->K.KeyWaiting())
            program->K.ReadKeyCode();
        W()->UpdateRunControls();
        input();
        Ticks(3);
        return RunState{s.ShownFrame(), s.SingleStep(), s.PauseMs(), s.AnimationRunning(), program->K.Keys().Pending()};
    };
    const RunState byKey = from([&] {
        if (key < 256)
            QTest::keyClick(W(), char(key));
        else
            QTest::keyClick(W(), Qt::Key(key));
    });
    const RunState byButton = from([&] {
        QAction* button = Action(W(), qPrintable(action));
        QVERIFY(button->isEnabled());
        QVERIFY(qobject_cast<QToolBar*>(Widget(W(), "toolBar"))->actions().contains(button));
        button->trigger();
    });
    QCOMPARE(byButton, byKey);
    QCOMPARE(byKey.frame, frame < 0 ? *s.Timeline().LastFrame() : frame);
    QCOMPARE(byKey.single, singleAfter);
    QCOMPARE(byKey.pause, pause);
    QCOMPARE(byKey.keys, QByteArray());
}

void TestToolbar::pauseShownInTheStatusBar()
{
    QVERIFY(LaunchRun("de"));
    Simulation& s = program->S;
    QLabel* pause = Label(W(), "pauseLabel");
    Ticks(2);
    QVERIFY(pause->isVisible());
    QCOMPARE(pause->text(), QStringLiteral("Pause: 40 ms"));
    const QString left = StatusLeft(W())->text();
    QCOMPARE(left, s.Dialogue().TextTable[18][1]);
    // Shown as soon as the key is taken, not with the next picture (the clock stands).
    const std::int64_t frame = s.ShownFrame();
    QTest::keyClick(W(), '+');
    Ticks(2);
    QCOMPARE(pause->text(), QStringLiteral("Pause: 20 ms"));
    Action(W(), "slowerAction")->trigger();
    Action(W(), "slowerAction")->trigger();
    Ticks(2);
    QCOMPARE(pause->text(), QStringLiteral("Pause: 80 ms"));
    QCOMPARE(s.ShownFrame(), frame);
    // The panels keep what the run shows in them.
    QCOMPARE(StatusLeft(W())->text(), left);
    QCOMPARE(StatusRight(W())->text(), program->K.Program().Status.Right());
    QVERIFY(!pause->geometry().intersects(StatusLeft(W())->geometry()));
    QVERIFY(!pause->geometry().intersects(StatusRight(W())->geometry()));
    QVERIFY(!pause->geometry().intersects(TimeSlider(W())->geometry()));

    // In a narrow window the pause and the time are still shown whole.
    W()->showNormal();
    W()->resize(420, 400);
    QTRY_COMPARE(StatusBar(W())->width(), Client(W())->width());
    QTRY_VERIFY(Client(W())->width() <= 480);
    Ticks(2);
    QVERIFY(pause->isVisible());
    for (const QLabel* label : {pause, TimeLabel(W())})
        QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()), qPrintable(label->text()));
    QVERIFY(pause->geometry().right() <= StatusBar(W())->width());
    QVERIFY(!pause->geometry().intersects(TimeLabel(W())->geometry()));
}

void TestToolbar::captionsAndTooltipsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("German") << "de"
                            << QStringList{"&Aktion", "Start", "Parameter...", "Information", "Ende",
                                           "&Grafik", "farbig", "Grafik löschen", "Grafik in Bitmap",
                                           "Grafik speichern", "Grafik laden", "&Hilfe", "Tastenhilfe",
                                           "Über Lumorra",
                                           "Neuer Lauf: die Fragen der Reihe nach (Strg+R)",
                                           "Ein Bild zurück (\u2190)",
                                           "Schneller: halbe Pause zwischen den Bildern (+)",
                                           "Anhalten: Einzelschritte (e)"};
    QTest::newRow("English") << "en"
                             << QStringList{"&Action", "Start", "Parameters...", "Information", "Quit",
                                            "&Graphics", "colour", "Clear picture", "Draw into bitmap",
                                            "Save picture", "Load picture", "&Help", "Key help",
                                            "About Lumorra",
                                            "New run: the questions one by one (Ctrl+R)",
                                            "One picture back (\u2190)",
                                            "Faster: half the pause between pictures (+)",
                                            "Stop: step by step (e)"};
}

void TestToolbar::captionsAndTooltipsFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, texts);
    QVERIFY(Launch({"--lang", language}));
    const auto shown = [this] {
        QStringList t;
        for (const char* menu : {"actionMenu"})
            t << Menu(W(), menu)->title();
        for (const char* a : {"startAction", "parametersAction", "informationAction", "quitAction"})
            t << Action(W(), a)->text();
        t << Menu(W(), "pictureMenu")->title();
        for (const char* a : {"colourAction", "clearAction", "bitmapAction", "savePictureAction", "loadPictureAction"})
            t << Action(W(), a)->text();
        t << Menu(W(), "helpMenu")->title();
        for (const char* a : {"keyHelpAction", "aboutAction"})
            t << Action(W(), a)->text();
        for (const char* a : {"startAction", "stepBackAction", "fasterAction", "playPauseAction"})
            t << Action(W(), a)->toolTip();
        return t;
    };
    QVERIFY(QTest::qWaitFor([&] { return shown() == texts; }, 5000));
    QCOMPARE(shown(), texts);
    // Every button has an icon and a tooltip.
    for (QAction* a : qobject_cast<QToolBar*>(Widget(W(), "toolBar"))->actions()) {
        if (a->isSeparator())
            continue;
        QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));
        QVERIFY2(!a->toolTip().isEmpty(), qPrintable(a->objectName()));
    }
}

void TestToolbar::keyHelpDuringARun()
{
    QVERIFY(LaunchRun("en"));
    Simulation& s = program->S;
    Ticks(1);
    const long drawn = W()->Loop().FramesDrawn();
    QTest::keyClick(W(), Qt::Key_F1);
    auto* help = Part<QDialog>(W(), "keyHelp");
    QVERIFY(help->isVisible());
    QVERIFY(!help->isModal());
    QFile file(QStringLiteral(LUMORRA_SOURCE_DIR "/data/eLumorraHelp.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    QCOMPARE(Part<QPlainTextEdit>(help, "keyHelpText")->toPlainText(), text);
    // F1 is the help's, not a key for the run; the run goes on while the help is open.
    QCOMPARE(program->K.Keys().Pending(), QByteArray());
    QVERIFY(!s.SingleStep());
    Ticks(5, 50);
    QVERIFY(W()->Loop().FramesDrawn() >= drawn + 4);
    // Closed with Esc, the window has the keys again and the run goes on.
    QTest::keyClick(help, Qt::Key_Escape);
    QVERIFY(!help->isVisible());
    const long afterHelp = W()->Loop().FramesDrawn();
    Ticks(5, 50);
    QVERIFY(W()->Loop().FramesDrawn() >= afterHelp + 4);
    QVERIFY(s.AnimationRunning());
    QCOMPARE(W()->ErrorsShown(), 0);
}

void TestToolbar::aboutBox_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("German") << "de" << "Über Lumorra"
                            << QStringList{"Lumorra", "(Ausgabe für den Physikunterricht)", "",
                                           "Lumorra-Projekt, Arbeitsgruppe Physikdidaktik",
                                           "Version 4.0 vom 28.10.2000"};
    QTest::newRow("English") << "en" << "About Lumorra"
                             << QStringList{"Velquist", "(Edition for physics lessons)", "",
                                            "Lumorra Project, Physics Education Group", "Version 4.0 of 28 Oct 2000"};
}

void TestToolbar::aboutBox()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QStringList, lines);
    QVERIFY(Launch({"--lang", language}));
    Action(W(), "aboutAction")->trigger();
    QCOMPARE(responder->messages.size(), 1);
    QCOMPARE(responder->titles.value(0), title);
    QCOMPARE(responder->messages[0].split(QLatin1Char('\n')), lines);
    // The German about text stays what the information page shows.
    QCOMPARE(program->K.Program().InfoText, program->S.Dialogue().BuildInfoText());
}

void TestToolbar::shortcutsReachTheirItems_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("action");
    QTest::newRow("Ctrl+K") << "Ctrl+K" << "compareAction";
    QTest::newRow("Ctrl+F") << "Ctrl+F" << "fitViewAction";
    QTest::newRow("Ctrl+D") << "Ctrl+D" << "spaceTimeAction";
    QTest::newRow("Ctrl+M") << "Ctrl+M" << "measurementsAction";
    QTest::newRow("Ctrl+G") << "Ctrl+G" << "legendAction";
    QTest::newRow("Ctrl+Shift+P") << "Ctrl+Shift+P" << "projectorAction";
    QTest::newRow("Ctrl+Shift+K") << "Ctrl+Shift+K" << "cameraAction";
    QTest::newRow("Ctrl+Shift+D") << "Ctrl+Shift+D" << "dopplerAction";
    // Not a toggle: it opens the animation's size dialog.
    QTest::newRow("Ctrl+Shift+S") << "Ctrl+Shift+S" << "saveAnimationAction";
}

void TestToolbar::shortcutsReachTheirItems()
{
    QFETCH(QString, keys);
    QFETCH(QString, action);
    QVERIFY(LaunchRun("de"));
    const QStringList names{"compareAction",   "fitViewAction",    "spaceTimeAction",    "measurementsAction",
                            "legendAction",    "projectorAction",  "saveAnimationAction", "cameraAction",
                            "dopplerAction"};
    // The Doppler colours' item works while the camera picture is on.
    Action(W(), "cameraAction")->trigger();
    std::vector<std::unique_ptr<QSignalSpy>> triggered;
    std::vector<bool> checkedBefore;
    for (const QString& name : names) {
        QAction* a = Action(W(), qPrintable(name));
        QVERIFY2(a->isEnabled(), qPrintable(name));
        triggered.push_back(std::make_unique<QSignalSpy>(a, &QAction::triggered));
        checkedBefore.push_back(a->isChecked());
    }
    const QAction* own = Action(W(), qPrintable(action));
    for (int press = 1; press <= 2; ++press) {
        QTest::keySequence(W(), QKeySequence(keys));
        // The item took the keys; the run never saw them.
        QCOMPARE(program->K.Keys().Pending(), QByteArray());
        for (qsizetype i = 0; i < names.size(); ++i) {
            const bool mine = names[i] == action;
            QVERIFY2(triggered[i]->size() == (mine ? press : 0), qPrintable(names[i]));
            // Its own item toggles on the first press and back on the second; no other changes.
            const bool toggled = mine && own->isCheckable() && press == 1;
            QVERIFY2(Action(W(), qPrintable(names[i]))->isChecked() == (checkedBefore[i] != toggled),
                     qPrintable(names[i]));
        }
        QCOMPARE(responder->sizeDialogs, action == QLatin1String("saveAnimationAction") ? press : 0);
    }
    QCOMPARE(W()->ErrorsShown(), 0);
}

void TestToolbar::menusOpenFromTheKeyboard_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("menu");
    QTest::newRow("Alt+A") << "de" << int(Qt::Key_A) << int(Qt::AltModifier) << "actionMenu";
    QTest::newRow("Alt+G") << "de" << int(Qt::Key_G) << int(Qt::AltModifier) << "pictureMenu";
    QTest::newRow("Alt+H") << "de" << int(Qt::Key_H) << int(Qt::AltModifier) << "helpMenu";
    QTest::newRow("Alt+A, English") << "en" << int(Qt::Key_A) << int(Qt::AltModifier) << "actionMenu";
    QTest::newRow("Alt+G, English") << "en" << int(Qt::Key_G) << int(Qt::AltModifier) << "pictureMenu";
    QTest::newRow("F10") << "de" << int(Qt::Key_F10) << int(Qt::NoModifier) << "actionMenu";
}

void TestToolbar::menusOpenFromTheKeyboard()
{
    QFETCH(QString, language);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, menu);
    QVERIFY(LaunchRun(qPrintable(language)));
    Simulation& s = program->S;
    // In single steps any key that reached the run would draw a picture.
    QTest::keyClick(W(), 'e');
    Ticks(3);
    QVERIFY(s.SingleStep());
    const std::int64_t frame = s.ShownFrame();
    Ticks(1);  // the captions in the language
    QMenu* opened = Menu(W(), qPrintable(menu));
    QTest::keyClick(W(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(opened->isVisible());
    QCOMPARE(program->K.Keys().Pending(), QByteArray());
    opened->close();
    W()->menuBar()->setActiveAction(nullptr);
    Ticks(3);
    QCOMPARE(s.ShownFrame(), frame);
    QCOMPARE(program->K.Keys().Pending(), QByteArray());
}

void TestToolbar::hintOverAnEmptyWindow_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("hint");
    QTest::newRow("German") << "de" << "Strg+R: neuer Lauf, Strg+P: Parameter";
    QTest::newRow("English") << "en" << "Ctrl+R: new run, Ctrl+P: parameters";
}

void TestToolbar::hintOverAnEmptyWindow()
{
    QFETCH(QString, language);
    QFETCH(QString, hint);
    QVERIFY(Launch({"--lang", language}));
    QLabel* label = Label(W(), "emptyHint");
    QTRY_VERIFY(label->isVisible());
    QCOMPARE(label->text(), hint);
    // In front of the picture, never in it: the saved picture is the surface, all one colour.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("empty.png"));
    pictureFiles.save = [&](const QString&) { return file; };
    W()->SetPictureFiles(pictureFiles);
    Action(W(), "savePictureAction")->trigger();
    QImage saved(file);
    QVERIFY(!saved.isNull());
    saved = saved.convertToFormat(QImage::Format_RGB32);
    const QRgb corner = saved.pixel(0, 0);
    for (int y = 0; y < saved.height(); ++y)
        for (int x = 0; x < saved.width(); ++x)
            QCOMPARE(saved.pixel(x, y), corner);
    // A window shows the hint where the hint is.
    const QImage shown = Client(W())->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(shown.pixel(label->geometry().center()) != corner);

    // A run: the hint gives way, also when the run's picture is cleared.
    QTest::keyClick(W(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(program->S.RunShown());
    QTRY_VERIFY(!label->isVisible());
    Action(W(), "clearAction")->trigger();
    QCoreApplication::processEvents();
    W()->Loop().Tick();
    QVERIFY(!label->isVisible());
}

QTEST_MAIN(TestToolbar)
#include "tst_toolbar.moc"
