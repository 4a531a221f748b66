// Key codes: the mapping from key events to codes, and what the window does
// with keys and mouse presses (queue, 255 limit, shortcuts, pages).
#include "shell/keymap.h"
#include "shell/mainwindow.h"
#include "shell/pages.h"
#include "notedexit.h"
#include "windowparts.h"

#include <QAction>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumorra;
using namespace windowparts;

// Checks which codes key presses turn into and what a live window does with them. Two table-driven
// tests call KeyDownCode, where 0 means no code, and CharacterCodes, where an empty array means
// nothing typed. The window tests send QtTest key and mouse events to a MainWindow and then
// compare the kernel's pending keys, the page and box state, the picture's pixels or the run
// loop's rest. Each builds its own WindowFixture, so no queued key carries over to another test.
// The macro makes the modifiers type storable in a QVariant, which the data column in
// characterCodes_data relies on.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// A window whose step does nothing, so queued keys stay in the buffer.
struct WindowFixture {
    // Declared ahead of the kernel because the kernel is built on it and, as members go in reverse
    // order, it must still be there when the kernel is destroyed.
    FixedHost boot{0, 0};
    ProgramContext context;
    Kernel k{boot, context, QStringLiteral("/opt/demo/Demo.exe")};
    NotedExit ended;   // how the window would have ended the program
    std::unique_ptr<MainWindow> w;
    QTemporaryDir dir;

    WindowFixture()
    {
        // Not empty, so the text page tests can see this text vanish while a page is shown and
        // come back afterwards.
        k.Program().InfoText = QStringLiteral(" Demo & (about) & & someone & Version 1");
        k.Program().StepProcedure = [] { return StepReport{}; };
        k.Program().InputProcedure = [] {};
        w = std::make_unique<MainWindow>(k);
        // The end of the program is only noted in ended, so a test can trigger it and go on to
        // check the call count and the code.
        w->SetProgramExit(ended);
        // Every test therefore starts with the picture showing; a test that wants window mode has
        // to toggle once more.
        w->ToggleBitmapMode();
        // Black, to differ from the white of a text page: the tests read pixel (5, 5) to tell
        // whether page or picture is on the surface.
        w->SetWindowColor(Pack(0, 0, 0));
        k.ClearGraphics();
        w->resize(800, 600);
        w->show();
        w->activateWindow();
        // Menu shortcuts work in the active window only.
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("window not active");
    }
    ~WindowFixture()
    {
        // The window goes first, while the kernel it was built on still exists. Then the kernel
        // gets boot as its host again, which outlives it.
        w.reset();
        k.AttachHost(boot);
    }
    // Looks without taking: the tests call it several times in a row and expect the same bytes.
    QByteArray Keys() const { return k.Keys().Pending(); }

    // A text page of a file with these lines over the picture; false when it is not shown.
    bool ShowTextPage(const QByteArray& lines)
    {
        // An unusable directory, a failed open or a short write all end in false, so the caller's
        // QVERIFY stops the test before it judges a page that never had its text.
        const QString file = dir.filePath(QStringLiteral("page.txt"));
        QFile out(file);
        if (!dir.isValid() || !out.open(QIODevice::WriteOnly) || out.write(lines) != lines.size())
            return false;
        // Closing flushes the buffered bytes to disk; the window reads the file by its name and
        // could otherwise find it empty.
        out.close();
        w->ShowTextFile(file, 12);
        return w->TextPages().TextPageShown;
    }
};

} // namespace

class TestKeys : public QObject {
    Q_OBJECT
private slots:
    void keyDownCodes_data();
    void keyDownCodes();
    void characterCodes_data();
    void characterCodes();

    void windowQueuesKeysInOrder();
    void bufferHoldsAtMost255();
    void shortcutsQueueNothing();
    void textPageDismissedByCharacterNotCursorKey_data();
    void textPageDismissedByCharacterNotCursorKey();
    void mousePressDismissesTextPage_data();
    void mousePressDismissesTextPage();
    void infoPageHiddenByAnyKeyAndByClick();
    void keysClicksAndCommandsWakeTheLoop();
};

void TestKeys::keyDownCodes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("code");
    // Counts on the Qt key values for F1 to F12 being consecutive: i = 0 gives F1 with code 1, i =
    // 11 gives F12 with code 12.
    for (int i = 0; i < 12; ++i)
        QTest::addRow("F%d", i + 1) << int(Qt::Key_F1) + i << i + 1;
    QTest::newRow("left") << int(Qt::Key_Left) << 13;
    QTest::newRow("right") << int(Qt::Key_Right) << 14;
    QTest::newRow("up") << int(Qt::Key_Up) << 15;
    QTest::newRow("down") << int(Qt::Key_Down) << 16;
    QTest::newRow("home") << int(Qt::Key_Home) << 17;
    QTest::newRow("end") << int(Qt::Key_End) << 18;
    QTest::newRow("page up") << int(Qt::Key_PageUp) << 19;
    QTest::newRow("page down") << int(Qt::Key_PageDown) << 20;
    QTest::newRow("insert") << int(Qt::Key_Insert) << 21;
    QTest::newRow("delete") << int(Qt::Key_Delete) << 22;
    // Carrying the F-key count on would give F13 the code 13, which belongs to the left arrow, so
    // the function keys above F12 have no code.
    QTest::newRow("F13") << int(Qt::Key_F13) << 0;
    QTest::newRow("F24") << int(Qt::Key_F24) << 0;
    QTest::newRow("shift") << int(Qt::Key_Shift) << 0;
    QTest::newRow("control") << int(Qt::Key_Control) << 0;
    // Enter, Escape and letters have no key-down code; they get theirs from CharacterCodes, so one
    // press does not queue two codes.
    QTest::newRow("enter") << int(Qt::Key_Return) << 0;
    QTest::newRow("escape") << int(Qt::Key_Escape) << 0;
    QTest::newRow("letter") << int(Qt::Key_A) << 0;
}

void TestKeys::keyDownCodes()
{
    QFETCH(int, key);
    QFETCH(int, code);
    QCOMPARE(KeyDownCode(key), code);
}

void TestKeys::characterCodes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("mods");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("codes");
    // Default-constructed flags, meaning no modifier is held.
    const Qt::KeyboardModifiers none;
    QTest::newRow("letter") << int(Qt::Key_E) << none << "e" << QByteArray("e");
    QTest::newRow("capital") << int(Qt::Key_E) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "E" << QByteArray("E");
    QTest::newRow("plus") << int(Qt::Key_Plus) << none << "+" << QByteArray("+");
    QTest::newRow("minus on keypad") << int(Qt::Key_Minus) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "-"
                                     << QByteArray("-");
    // The text holds 13, but 13 is already the left arrow's code, so Enter is expected as 23.
    // QByteArray(1, 23) is one byte of value 23, count first.
    QTest::newRow("return is 23") << int(Qt::Key_Return) << none << "\r" << QByteArray(1, 23);
    QTest::newRow("keypad enter is 23") << int(Qt::Key_Enter) << none << "\r" << QByteArray(1, 23);
    QTest::newRow("escape") << int(Qt::Key_Escape) << none << "\x1b" << QByteArray(1, 27);
    // Escape must be recognised by its key, as the event may bring no text.
    QTest::newRow("escape without text") << int(Qt::Key_Escape) << none << "" << QByteArray(1, 27);
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << none << "\b" << QByteArray(1, 8);
    QTest::newRow("tab") << int(Qt::Key_Tab) << none << "\t" << QByteArray(1, 9);
    QTest::newRow("latin-1 umlaut") << int(Qt::Key_Adiaeresis) << none << QString(QChar(0xE4))
                                    << QByteArray(1, char(0xE4));
    // A code is one byte: U+00E4 fits as 0xE4, while U+20AC is above 255 and gives nothing rather
    // than a cut-off value.
    QTest::newRow("outside latin-1") << int(Qt::Key_unknown) << none << QString(QChar(0x20AC)) << QByteArray();
    // Ctrl with a letter gives its place in the alphabet: A is 1, W is 23. The next row has no
    // text, so the letter must come from the key.
    QTest::newRow("ctrl+a") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ControlModifier) << "a" << QByteArray(1, 1);
    QTest::newRow("ctrl+w") << int(Qt::Key_W) << Qt::KeyboardModifiers(Qt::ControlModifier) << "" << QByteArray(1, 23);
    // M is the 13th letter, but 13 is turned into 23 here as it is for Enter. Ctrl+W, Ctrl+M and
    // Enter thus cannot be told apart in the queue.
    QTest::newRow("ctrl+m like enter") << int(Qt::Key_M) << Qt::KeyboardModifiers(Qt::ControlModifier) << "\r"
                                       << QByteArray(1, 23);
    // Text alone is not enough: with Ctrl on a digit or Alt on a letter the event carries a
    // character, yet nothing is typed.
    QTest::newRow("ctrl+digit") << int(Qt::Key_1) << Qt::KeyboardModifiers(Qt::ControlModifier) << "1" << QByteArray();
    QTest::newRow("alt+x") << int(Qt::Key_X) << Qt::KeyboardModifiers(Qt::AltModifier) << "x" << QByteArray();
    // Delete may bring the character 0x7F, which must be dropped because the key already has its
    // key-down code 22.
    QTest::newRow("delete types nothing") << int(Qt::Key_Delete) << none << "\x7f" << QByteArray();
    QTest::newRow("cursor types nothing") << int(Qt::Key_Left) << none << "" << QByteArray();
    QTest::newRow("F1 types nothing") << int(Qt::Key_F1) << none << "" << QByteArray();
    QTest::newRow("F13 types nothing") << int(Qt::Key_F13) << none << "" << QByteArray();
    QTest::newRow("shift alone") << int(Qt::Key_Shift) << Qt::KeyboardModifiers(Qt::ShiftModifier) << ""
                                 << QByteArray();
}

void TestKeys::characterCodes()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, mods);
    QFETCH(QString, text);
    QFETCH(QByteArray, codes);
    QCOMPARE(CharacterCodes(key, mods, text), codes);
}

void TestKeys::windowQueuesKeysInOrder()
{
    WindowFixture f;
    // Shift is held because plain F1 opens the help. The code is still 1, and Alt leaves F12 at
    // 12.
    QTest::keyClick(f.w.get(), Qt::Key_F1, Qt::ShiftModifier);
    QTest::keyClick(f.w.get(), Qt::Key_F12, Qt::AltModifier);
    QTest::keyClick(f.w.get(), Qt::Key_Up);
    QTest::keyClick(f.w.get(), Qt::Key_Return);
    QTest::keyClick(f.w.get(), 'e');
    QTest::keyClick(f.w.get(), Qt::Key_Escape);
    QTest::keyClick(f.w.get(), Qt::Key_Backspace);
    QTest::keyClick(f.w.get(), Qt::Key_Tab);
    QTest::keyClick(f.w.get(), Qt::Key_F13);
    QTest::keyClick(f.w.get(), Qt::Key_Delete);
    // Left, Right, Home and End are the time controls: they queue nothing.
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End})
        QTest::keyClick(f.w.get(), key);
    // In order: F1 is 1, F12 is 12, Up is 15, Return is 23, then e, Escape 27, Backspace 8, Tab 9
    // and Delete 22; F13 leaves no byte. The literal is split before the e because a hex escape
    // takes every hex digit that follows, and would read \x17e as one number.
    QCOMPARE(f.Keys(), QByteArray("\x01\x0c\x0f\x17" "e\x1b\x08\x09\x16"));
}

void TestKeys::bufferHoldsAtMost255()
{
    WindowFixture f;
    // Filled past the window to one short of the limit, so that b, sent as a real key press, is
    // the 255th.
    for (int i = 0; i < 254; ++i)
        f.k.QueueKey('a');
    QTest::keyClick(f.w.get(), 'b');
    QCOMPARE(f.Keys().size(), 255);
    QCOMPARE(f.Keys().back(), 'b');
    // A full buffer drops the newcomer and keeps the oldest. One character and one function key
    // are tried, since both kinds of code must respect the limit.
    QTest::keyClick(f.w.get(), 'c');
    QTest::keyClick(f.w.get(), Qt::Key_F2);
    QCOMPARE(f.Keys().size(), 255);
    QCOMPARE(f.Keys().back(), 'b');
    // Taking one makes room for the next.
    QCOMPARE(f.k.ReadKeyCode(), int('a'));
    // With the first a taken, 254 codes are left and F2 goes in at the end as 2.
    QTest::keyClick(f.w.get(), Qt::Key_F2);
    QCOMPARE(f.Keys().size(), 255);
    QCOMPARE(f.Keys().back(), char(2));
}

void TestKeys::shortcutsQueueNothing()
{
    WindowFixture f;
    int starts = 0;
    // Counts the starts, so Ctrl+R is seen to run its command once instead of queuing 18.
    f.k.Program().InputProcedure = [&] { ++starts; };
    QTest::keyClick(f.w.get(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(starts, 1);
    QTest::keyClick(f.w.get(), Qt::Key_L, Qt::ControlModifier);
    QVERIFY(Action(f.w.get(), "bitmapAction")->isChecked());
    QTest::keyClick(f.w.get(), Qt::Key_B, Qt::ControlModifier);
    QVERIFY(!Action(f.w.get(), "bitmapAction")->isChecked());
    QTest::keyClick(f.w.get(), Qt::Key_B, Qt::ControlModifier);
    QVERIFY(Action(f.w.get(), "bitmapAction")->isChecked());
    // A disabled item's shortcut runs nothing and queues nothing either.
    Action(f.w.get(), "informationAction")->setEnabled(false);
    QTest::keyClick(f.w.get(), Qt::Key_I, Qt::ControlModifier);
    QVERIFY(Information(f.w.get())->isHidden());
    QCOMPARE(f.Keys(), QByteArray());
    // An ordinary Ctrl+letter is a control character.
    QTest::keyClick(f.w.get(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.Keys(), QByteArray(1, 1));
    QCOMPARE(f.ended.calls, 0);
    // Ctrl+C belongs to a menu item, so it ends the program with code 0 and leaves no 3 in the
    // buffer.
    QTest::keyClick(f.w.get(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(f.ended.calls, 1);
    QCOMPARE(f.ended.code, 0);
    QCOMPARE(f.Keys(), QByteArray(1, 1));
}

void TestKeys::textPageDismissedByCharacterNotCursorKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<char>("code");
    QTest::newRow("letter") << int(Qt::Key_X) << 'x';
    QTest::newRow("digit") << int(Qt::Key_7) << '7';
    QTest::newRow("space") << int(Qt::Key_Space) << ' ';
    QTest::newRow("punctuation") << int(Qt::Key_Period) << '.';
    QTest::newRow("enter") << int(Qt::Key_Return) << char(23);
}

void TestKeys::textPageDismissedByCharacterNotCursorKey()
{
    QFETCH(int, key);
    QFETCH(char, code);
    WindowFixture f;
    // Kept before the page opens, because showing a page empties the kernel's InfoText until it is
    // dismissed.
    const QString info = f.k.Program().InfoText;
    QVERIFY(f.ShowTextPage("first line\nsecond line\n"));
    QVERIFY(f.k.Program().InfoText.isEmpty());
    const PackedColor white = f.k.TableColor(ColorWhite);
    QCOMPARE(f.k.Surface()->pixel(5, 5), white);

    // Keys with a key-down code pass through to the queue, Down as 16 and F3 as 3, and the page
    // stays up.
    QTest::keyClick(f.w.get(), Qt::Key_Down);
    QTest::keyClick(f.w.get(), Qt::Key_F3);
    QVERIFY(f.w->TextPages().TextPageShown);
    QCOMPARE(f.k.Surface()->pixel(5, 5), white);
    QCOMPARE(f.Keys(), QByteArray("\x10\x03"));

    QTest::keyClick(f.w.get(), Qt::Key(key));
    QVERIFY(!f.w->TextPages().TextPageShown);
    QCOMPARE(f.k.Program().InfoText, info);
    QCOMPARE(f.k.Surface()->pixel(5, 5), f.w->WindowColor());
    // The key that dismisses the page is not swallowed: for the letter row the buffer ends as 16,
    // 3, x.
    QCOMPARE(f.Keys(), QByteArray("\x10\x03") + code);
}

void TestKeys::mousePressDismissesTextPage_data()
{
    QTest::addColumn<bool>("bitmapMode");
    // In window mode the client area takes the press at once; over the
    // picture a press acts at the release.
    QTest::newRow("client area") << false;
    QTest::newRow("picture") << true;
}

void TestKeys::mousePressDismissesTextPage()
{
    QFETCH(bool, bitmapMode);
    WindowFixture f;
    const QString info = f.k.Program().InfoText;
    // The fixture starts with the picture showing, so one trigger brings window mode.
    if (!bitmapMode)
        Action(f.w.get(), "bitmapAction")->trigger();
    QCOMPARE(Bitmap(f.w.get())->isVisible(), bitmapMode);
    QVERIFY(f.ShowTextPage("text\n"));
    Information(f.w.get())->hide();

    // The status bar keeps its mouse events to itself.
    QTest::mouseClick(StatusLeft(f.w.get()), Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseClick(StatusBar(f.w.get()), Qt::LeftButton, {}, QPoint(1, 1));
    QVERIFY(f.w->TextPages().TextPageShown);

    QWidget* target = bitmapMode ? static_cast<QWidget*>(Bitmap(f.w.get())) : Client(f.w.get());
    QTest::mousePress(target, Qt::RightButton, {}, QPoint(30, 40));
    // After the press alone the page is gone in the client area (false) and still there over the
    // picture (true), which is just the value of bitmapMode.
    QCOMPARE(f.w->TextPages().TextPageShown, bitmapMode);
    // Released one pixel away from the press, which still counts. The right button is used, so
    // dismissing is not tied to the left one.
    QTest::mouseRelease(target, Qt::RightButton, {}, QPoint(31, 41));
    QVERIFY(!f.w->TextPages().TextPageShown);
    QCOMPARE(f.k.Program().InfoText, info);
    QCOMPARE(f.k.Surface()->pixel(5, 5), f.w->WindowColor());
    QCOMPARE(f.Keys(), QByteArray());
}

void TestKeys::infoPageHiddenByAnyKeyAndByClick()
{
    WindowFixture f;
    lumorra::InfoBox* box = Information(f.w.get());
    QVERIFY(!box->isHidden());
    // Shift has neither a key-down code nor a character, so this shows that the box reacts to the
    // key event itself and not to a queued code.
    QTest::keyClick(f.w.get(), Qt::Key_Shift);
    QVERIFY(box->isHidden());
    QCOMPARE(f.Keys(), QByteArray());

    QTest::keyClick(f.w.get(), Qt::Key_I, Qt::ControlModifier);
    QVERIFY(box->isVisible());
    QCOMPARE(f.Keys(), QByteArray());
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QVERIFY(box->isHidden());
    QCOMPARE(f.Keys(), QByteArray());

    Action(f.w.get(), "informationAction")->trigger();
    QVERIFY(box->isVisible());
    // Starting a run also clears the box away, without any key or click on it.
    Action(f.w.get(), "startAction")->trigger();
    QVERIFY(box->isHidden());
}

void TestKeys::keysClicksAndCommandsWakeTheLoop()
{
    // The rest itself is tested on the run loop alone; here: what the window
    // does wakes it. Time moves only when told, ticks are called by hand.
    WindowFixture f;
    ManualClock clock;
    f.k.SetClock(clock);
    RunLoop& loop = f.w->Loop();
    // Brings the loop to rest from any state: Wake begins a new idle time, then ten ticks follow,
    // each a tenth of IdleBeforeRest later on the manual clock. Every check below calls it first,
    // so a wake seen there comes from the one action after it.
    const auto restNow = [&] {
        loop.Wake();
        for (int i = 0; i < 10; ++i) {
            clock.AdvanceMs(RunLoop::IdleBeforeRest.count() / 10);
            loop.Tick();
        }
        return loop.Resting();
    };

    QVERIFY(restNow());
    // Shift queues nothing, so waking must not depend on a code reaching the buffer.
    QTest::keyClick(f.w.get(), Qt::Key_Shift);
    QVERIFY(!loop.Resting());

    QVERIFY(restNow());
    QTest::mouseClick(Bitmap(f.w.get()), Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(!loop.Resting());

    QVERIFY(restNow());
    QTest::keyClick(f.w.get(), Qt::Key_L, Qt::ControlModifier);
    QVERIFY(!loop.Resting());

    // A panel text the step changes wakes it when the next tick shows it.
    QVERIFY(restNow());
    // Set only once the loop rests, so the change comes from a step run during rest. The first
    // tick runs the step, which sets the text and reports statusChanged; the second shows it and
    // wakes the loop.
    f.k.Program().StepProcedure = [&] {
        f.k.Program().Status.SetRight(QStringLiteral("changed"));
        return StepReport{.statusChanged = true};
    };
    loop.Tick();
    loop.Tick();
    QVERIFY(!loop.Resting());
    QCOMPARE(StatusRight(f.w.get())->text(), QStringLiteral("changed"));
    // The manual clock is declared after the fixture and so destroyed before it; the kernel is
    // given the shared clock again so that it does not keep a dead one while the window closes.
    f.k.SetClock(SteadyClock::Shared());
}

QTEST_MAIN(TestKeys)
#include "tst_keymap.moc"
