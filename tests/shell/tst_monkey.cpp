// A few thousand random keys, clicks and menu commands on the real window,
// from a fixed seed (LUMORRA_MONKEY_SEED chooses another). The questions of
// "Start" get random, mostly sane answers; error boxes are closed as they
// come. Afterwards the program must still run its ticks and a sane run, and
// its times must have stayed finite throughout.
#include "shell/startup.h"
#include "modalresponder.h"
#include "notedexit.h"
#include "scriptedfiles.h"
#include "windowparts.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QMessageBox>
#include <QPointer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace lumorra;
using namespace windowparts;

namespace {

constexpr int EventCount = 3000;
constexpr qint64 TimeLimitMs = 60000;

// Answers each question of the dialog as it appears: from the script while it
// lasts, else at random by what the question asks. Message boxes are closed.
class Responder : public ModalResponder {
public:
    Responder(QRandomGenerator& rng, const Simulation& sim) : rng_(rng), sim_(sim) {}

    QStringList script;
    int questions = 0;

private:
    QString Pick(std::initializer_list<const char*> choices)
    {
        const auto i = rng_.bounded(int(choices.size()));
        return QString::fromLatin1(*(choices.begin() + i));
    }
    // Mostly a number from [lo, hi], now and then one of the odd ones.
    QString Real(double lo, double hi, std::initializer_list<const char*> odd)
    {
        if (rng_.bounded(10) < 8)
            return QString::number(lo + (hi - lo) * rng_.generateDouble(), 'f', 3);
        return Pick(odd);
    }
    QString Integer(int lo, int hi, std::initializer_list<const char*> odd)
    {
        if (rng_.bounded(10) < 8)
            return QString::number(rng_.bounded(lo, hi + 1));
        return Pick(odd);
    }

    QString RandomAnswer(const QString& prompt)
    {
        int entry = 0;
        for (int i = 2; i <= TextCount && entry == 0; ++i)
            if (prompt == sim_.Dialogue().TextTable[i][1] || prompt == sim_.Dialogue().TextTable[i][2])
                entry = i;
        switch (entry) {
        case 3: return Pick({"s", "q", "Q", "x", ""});
        case 4: return Pick({"y", "n", "j", "N", "yes"});
        case 5: return Pick({"f", "v", "V", "g"});
        case 6: return Pick({"y", "n", "j"});
        case 7: return Pick({"y", "n", "J"});
        case 8: return Real(5, 300, {"0", "-5", "1e12", "1e-300", "abc"});
        case 9: return Real(-0.95, 0.95, {"0", "1", "-1", "1.5", "0.999999999", "1e-300", "0,5", "x"});
        case 10: return Real(-250, 50, {"1e300", "-1e300", "-200", "0", "1e15"});
        case 11: return Integer(0, 35, {"-3", "1", "1000000000", "$1D"});
        case 12: return Integer(-3, 150, {"0", "1000000000", "100000", "zz"});
        case 13: return Integer(0, 6, {"0", "1"});
        default: return Pick({"2", "1"});  // the language prompt
        }
    }

    void Answer(QPointer<TEingabeDialog> d) override
    {
        if (!d || !d->isVisible())
            return;
        ++questions;
        const QString answer = script.isEmpty() ? RandomAnswer(d->Label1->text()) : script.takeFirst();
        d->Edit->selectAll();
        if (answer.isEmpty())
            QTest::keyClick(d->Edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(d->Edit, answer);
        QTest::keyClick(d->Edit, Qt::Key_Return);
    }

    QRandomGenerator& rng_;
    const Simulation& sim_;
};

quint32 Seed()
{
    bool ok = false;
    const quint32 s = qEnvironmentVariable("LUMORRA_MONKEY_SEED").toUInt(&ok);
    return ok ? s : 20261215u;
}

} // namespace

class TestMonkey : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void randomUse();

private:
    MainWindow* W() { return program->Window.get(); }
    // The program started, the language chosen, its window active.
    void Launch();
    void ChoosePictureFiles();
    // Random keys, clicks, commands and resizes until the count or the time
    // is up, each followed by the loop's ticks; gives the number done.
    int RandomEvents();
    // Afterwards the window still ticks, and a sane run draws frames and shows them.
    void StillAnswers();
    void RandomKey();
    void RandomClick();
    void RandomCommand();

    QRandomGenerator rng{Seed()};
    QTemporaryDir dir;
    // How the window and the question dialog would have ended the program,
    // and the files its pictures go to; they outlive it.
    NotedExit windowExit, dialogExit;
    ScriptedFiles pictureFiles;
    std::unique_ptr<Responder> responder;
    std::unique_ptr<LumorraProgram> program;
    int starts = 0;
};

void TestMonkey::initTestCase()
{
    qInfo("monkey seed %u (set LUMORRA_MONKEY_SEED to repeat another)", Seed());
    QVERIFY(dir.isValid());
    QVERIFY(QDir::setCurrent(QStringLiteral(LUMORRA_SOURCE_DIR "/data")));
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestMonkey::RandomKey()
{
    static const int specials[] = {Qt::Key_F1,   Qt::Key_F5,       Qt::Key_F12,    Qt::Key_Left,   Qt::Key_Right,
                                   Qt::Key_Up,   Qt::Key_Down,     Qt::Key_Home,   Qt::Key_End,    Qt::Key_PageUp,
                                   Qt::Key_PageDown, Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Return, Qt::Key_Space,
                                   Qt::Key_Tab,  Qt::Key_Backspace};
    const int kind = rng.bounded(10);
    if (kind < 3) {
        // The animation keys. A long pause would hold each continuous frame
        // for ever (the wait handles no events): keep it short, counting the
        // keys still waiting for a frame.
        char c = "e+-"[rng.bounded(3)];
        if (c == '-' && (program->S.PauseMs() > 8 || program->K.Keys().Pending().contains('-')))
            c = '+';
        QTest::keyClick(W(), c);
    } else if (kind < 6) {
        const char c = char(rng.bounded(2) ? 'a' + rng.bounded(26) : 'A' + rng.bounded(26));
        QTest::keyClick(W(), c);
    } else if (kind < 8) {
        QTest::keyClick(W(), char('0' + rng.bounded(10)));
    } else {
        const int key = specials[rng.bounded(int(std::size(specials)))];
        const Qt::KeyboardModifiers mod = rng.bounded(5) == 0 ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::keyClick(W(), Qt::Key(key), mod);
    }
}

void TestMonkey::RandomClick()
{
    QWidget* client = Client(W());
    const QPoint p(rng.bounded(std::max(1, client->width())), rng.bounded(std::max(1, client->height())));
    QWidget* target = client->childAt(p);
    if (!target)
        target = client;
    const Qt::MouseButton button = rng.bounded(4) == 0 ? Qt::RightButton : Qt::LeftButton;
    QTest::mouseClick(target, button, {}, target->mapFrom(client, p));
}

void TestMonkey::RandomCommand()
{
    MainWindow* w = W();
    switch (rng.bounded(12)) {
    case 0:
    case 1:
        ++starts;
        Action(w, "startAction")->trigger();
        break;
    case 2:
        ++starts;
        QTest::keyClick(w, Qt::Key_R, Qt::ControlModifier);
        break;
    case 3: Action(w, "informationAction")->trigger(); break;
    case 4: Action(w, "clearAction")->trigger(); break;
    case 5: Action(w, "bitmapAction")->trigger(); break;
    case 6: Action(w, "colourAction")->trigger(); break;
    case 7: Action(w, "copyToClipboardAction")->trigger(); break;
    case 8: Action(w, "pasteFromClipboardAction")->trigger(); break;
    case 9: Action(w, "savePictureAction")->trigger(); break;
    case 10: Action(w, "loadPictureAction")->trigger(); break;
    default: {
        // The shortcuts of clear, bitmap mode and information.
        static const Qt::Key keys[] = {Qt::Key_L, Qt::Key_B, Qt::Key_I};
        QTest::keyClick(w, keys[rng.bounded(3)], Qt::ControlModifier);
        break;
    }
    }
}

void TestMonkey::Launch()
{
    program = std::make_unique<LumorraProgram>(QStringLiteral("/opt/lumorra/bin/Lumorra"));
    responder = std::make_unique<Responder>(rng, program->S);
    program->StartUp();
    // Esc is never pressed, but a cancelled question must not end the test program.
    program->EingabeDialog->SetProgramExit(dialogExit);
    MainWindow* w = W();
    w->SetProgramExit(windowExit);
    ChoosePictureFiles();
    w->SetPictureFiles(pictureFiles);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(QTest::qWaitFor([this] { return program->K.Language() != Language::Unchosen; }, 10000));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

void TestMonkey::ChoosePictureFiles()
{
    // Saving writes into the temporary folder; loading takes what was saved
    // there, or a file that is no picture, or one that does not exist.
    const QString saved = dir.filePath(QStringLiteral("monkey.BMP"));
    const QString notAPicture = dir.filePath(QStringLiteral("notes.BMP"));
    {
        QFile f(notAPicture);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a bitmap");
    }
    pictureFiles.save = [this, saved](const QString&) { return rng.bounded(4) == 0 ? QString() : saved; };
    pictureFiles.load = [this, saved, notAPicture](const QString&) {
        switch (rng.bounded(4)) {
        case 0: return QString();
        case 1: return notAPicture;
        case 2: return dir.filePath(QStringLiteral("missing.BMP"));
        default: return saved;
        }
    };
}

int TestMonkey::RandomEvents()
{
    const Simulation& s = program->S;
    MainWindow* w = W();
    QElapsedTimer clock;
    clock.start();
    int events = 0, keys = 0, clicks = 0, commands = 0, resizes = 0;
    for (; events < EventCount && clock.elapsed() < TimeLimitMs; ++events) {
        const int kind = rng.bounded(100);
        if (kind < 50) {
            RandomKey();
            ++keys;
        } else if (kind < 75) {
            RandomClick();
            ++clicks;
        } else if (kind < 85) {
            RandomCommand();
            ++commands;
        } else if (kind < 87) {
            // The user drags the window to any size, down to nothing but the menu.
            w->resize(rng.bounded(1, 1921), rng.bounded(1, 1081));
            ++resizes;
        } else {
            QTest::qWait(rng.bounded(1, 20));
        }
        // Let the timer tick between events.
        QCoreApplication::processEvents();
        const QByteArray where = QStringLiteral("event %1: SimTime %2, TimeStep %3")
                                     .arg(events).arg(s.SimTime()).arg(s.Timeline().Step()).toUtf8();
        [&] {   // a failed check ends the events
            QVERIFY2(std::isfinite(s.SimTime()) && std::isfinite(s.Timeline().Step()), where.constData());
            QVERIFY2(s.PauseMs() >= 0, where.constData());
            QVERIFY2(QApplication::activeModalWidget() == nullptr, where.constData());
            QCOMPARE(dialogExit.calls, 0);
            QCOMPARE(windowExit.calls, 0);
        }();
        if (QTest::currentTestFailed())
            break;
    }
    qInfo("%d events in %lld ms: %d keys, %d clicks, %d commands (%d starts, %d questions), %d resizes, "
          "%d error boxes, %ld frames drawn, %ld shown",
          events, clock.elapsed(), keys, clicks, commands, starts, responder->questions, resizes,
          int(responder->messages.size()), w->Loop().FramesDrawn(), w->Loop().FramesShown());
    return events;
}

void TestMonkey::StillAnswers()
{
    Simulation& s = program->S;
    Kernel& k = program->K;
    MainWindow* w = W();
    // Frames drawn while the window was too small to show its picture were
    // never shown; from here on, with the whole screen, every frame must be.
    w->setGeometry(w->screen()->availableGeometry());
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTRY_COMPARE(Client(w)->size(), w->size() - QSize(0, w->menuBar()->height() + Widget(w, "toolBar")->height()));

    // The window still answers: a tick brings a new status text to its panel...
    k.Program().Status.SetRight(QStringLiteral("still here"));
    QTRY_COMPARE(StatusRight(w)->text(), QStringLiteral("still here"));

    // ... and a sane run starts and draws frames. Keys typed ahead would still
    // be taken one per frame (an "e" among them switching to single steps): drop them.
    while (k.KeyWaiting())
            k.ReadKeyCode();
    responder->script = {QStringLiteral("s"), QStringLiteral("y"), QStringLiteral("f"), QStringLiteral("n"),
                         QStringLiteral("100"), QStringLiteral("0.8"), QStringLiteral("-15"), QStringLiteral("13"),
                         QStringLiteral("100"), QStringLiteral("0")};
    const int errors = w->ErrorsShown();
    Action(w, "startAction")->trigger();
    QVERIFY(responder->script.isEmpty());
    QCOMPARE(w->ErrorsShown(), errors);
    QVERIFY(s.AnimationRunning());
    QVERIFY(w->Loop().StepEnabled());
    QCOMPARE(s.Timeline().Step(), 2.3125);
    if (s.SingleStep())
        QTest::keyClick(w, 'e');
    QVERIFY(QTest::qWaitFor([&] { return !s.SingleStep(); }, 5000));
    const long drawn = w->Loop().FramesDrawn();
    const long unshown = drawn - w->Loop().FramesShown();
    QVERIFY2(QTest::qWaitFor([&] { return w->Loop().FramesDrawn() >= drawn + 5; }, 20000),
             qPrintable(QStringLiteral("frames %1 -> %2, single step %3, pause %4, keys %5")
                            .arg(drawn).arg(w->Loop().FramesDrawn()).arg(s.SingleStep()).arg(s.PauseMs())
                            .arg(QString::fromLatin1(k.Keys().Pending().toHex()))));
    QVERIFY(std::isfinite(s.SimTime()) && s.SimTime() <= 0 && s.SimTime() > -231.25);
    QCOMPARE(w->Loop().FramesDrawn() - w->Loop().FramesShown(), unshown);
}

void TestMonkey::randomUse()
{
    Launch();
    if (QTest::currentTestFailed())
        return;
    const int events = RandomEvents();
    if (QTest::currentTestFailed())
        return;
    QStringList kinds = responder->messages;
    kinds.removeDuplicates();
    for (const QString& m : kinds)
        qInfo("error box (%lld times): %s", responder->messages.count(m), qPrintable(m));
    QVERIFY(events >= 500);
    QCOMPARE(W()->ErrorsShown(), int(responder->messages.size()));
    QVERIFY(W()->isVisible());
    StillAnswers();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(dialogExit.calls, 0);
    QCOMPARE(windowExit.calls, 0);

    program.reset();
    responder.reset();
}

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
