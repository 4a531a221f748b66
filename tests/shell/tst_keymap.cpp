// Key codes: the mapping from key events to codes, and what the window does
// with keys and mouse presses (queue, 255 limit, shortcuts, pages).
#include "shell/keymap.h"
#include "shell/mainwindow.h"
#include "shell/pages.h"

#include <QAction>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumorra;

Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// A window whose step does nothing, so queued keys stay in the buffer.
struct WindowFixture {
    FixedHost boot{0, 0};
    Kernel k{boot, QStringLiteral("/opt/demo/Demo.exe")};
    std::unique_ptr<TGrundfenster> w;
    int ended = -1;

    WindowFixture()
    {
        k.InfoText = QStringLiteral(" Demo & (about) & & someone & Version 1");
        k.StepProcedure = [] { return StepReport{}; };
        k.InputProcedure = [] {};
        w = std::make_unique<TGrundfenster>(k);
        w->EndProgram = [this](int code) { ended = code; };
        w->GrafikinBitmapClick();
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
        w.reset();
        k.Host = &boot;
    }
    QByteArray Keys() const { return k.KeyBuffer; }
};

} // namespace

class TestKeys : public QObject {
    Q_OBJECT
private slots:
    void keyDownCodes_data();
    void keyDownCodes();
    void characterCodes_data();
    void characterCodes();
    void mouseButtonCodes_data();
    void mouseButtonCodes();

    void windowQueuesKeysInOrder();
    void bufferHoldsAtMost255();
    void shortcutsQueueNothing();
    void textPageDismissedByCharacterNotCursorKey_data();
    void textPageDismissedByCharacterNotCursorKey();
    void mousePressDismissesTextPageAndQueuesNothing();
    void mouseStateOverPictureAndClient();
    void infoPageHiddenByAnyKeyAndByClick();
    void keysClicksAndCommandsWakeTheLoop();
};

void TestKeys::keyDownCodes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("code");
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
    QTest::newRow("F13") << int(Qt::Key_F13) << 0;
    QTest::newRow("F24") << int(Qt::Key_F24) << 0;
    QTest::newRow("shift") << int(Qt::Key_Shift) << 0;
    QTest::newRow("control") << int(Qt::Key_Control) << 0;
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
    const Qt::KeyboardModifiers none;
    QTest::newRow("letter") << int(Qt::Key_E) << none << "e" << QByteArray("e");
    QTest::newRow("capital") << int(Qt::Key_E) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "E" << QByteArray("E");
    QTest::newRow("plus") << int(Qt::Key_Plus) << none << "+" << QByteArray("+");
    QTest::newRow("minus on keypad") << int(Qt::Key_Minus) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "-"
                                     << QByteArray("-");
    QTest::newRow("return is 23") << int(Qt::Key_Return) << none << "\r" << QByteArray(1, 23);
    QTest::newRow("keypad enter is 23") << int(Qt::Key_Enter) << none << "\r" << QByteArray(1, 23);
    QTest::newRow("escape") << int(Qt::Key_Escape) << none << "\x1b" << QByteArray(1, 27);
    QTest::newRow("escape without text") << int(Qt::Key_Escape) << none << "" << QByteArray(1, 27);
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << none << "\b" << QByteArray(1, 8);
    QTest::newRow("tab") << int(Qt::Key_Tab) << none << "\t" << QByteArray(1, 9);
    QTest::newRow("latin-1 umlaut") << int(Qt::Key_Adiaeresis) << none << QString(QChar(0xE4))
                                    << QByteArray(1, char(0xE4));
    QTest::newRow("outside latin-1") << int(Qt::Key_unknown) << none << QString(QChar(0x20AC)) << QByteArray();
    QTest::newRow("ctrl+a") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ControlModifier) << "a" << QByteArray(1, 1);
    QTest::newRow("ctrl+w") << int(Qt::Key_W) << Qt::KeyboardModifiers(Qt::ControlModifier) << "" << QByteArray(1, 23);
    QTest::newRow("ctrl+m like enter") << int(Qt::Key_M) << Qt::KeyboardModifiers(Qt::ControlModifier) << "\r"
                                       << QByteArray(1, 23);
    QTest::newRow("ctrl+digit") << int(Qt::Key_1) << Qt::KeyboardModifiers(Qt::ControlModifier) << "1" << QByteArray();
    QTest::newRow("alt+x") << int(Qt::Key_X) << Qt::KeyboardModifiers(Qt::AltModifier) << "x" << QByteArray();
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

void TestKeys::mouseButtonCodes_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("code");
    QTest::newRow("none") << int(Qt::NoButton) << 0;
    QTest::newRow("left") << int(Qt::LeftButton) << 1;
    QTest::newRow("right") << int(Qt::RightButton) << 2;
    QTest::newRow("both") << int(Qt::LeftButton | Qt::RightButton) << 3;
    QTest::newRow("middle only") << int(Qt::MiddleButton) << 0;
    QTest::newRow("left and middle") << int(Qt::LeftButton | Qt::MiddleButton) << 1;
}

void TestKeys::mouseButtonCodes()
{
    QFETCH(int, buttons);
    QFETCH(int, code);
    QCOMPARE(MouseButtonCode(Qt::MouseButtons(buttons)), code);
}

void TestKeys::windowQueuesKeysInOrder()
{
    WindowFixture f;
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
    QCOMPARE(f.Keys(), QByteArray("\x01\x0c\x0f\x17" "e\x1b\x08\x09\x16"));
}

void TestKeys::bufferHoldsAtMost255()
{
    WindowFixture f;
    f.k.KeyBuffer = QByteArray(254, 'a');
    QTest::keyClick(f.w.get(), 'b');
    QCOMPARE(f.Keys().size(), 255);
    QCOMPARE(f.Keys().back(), 'b');
    QTest::keyClick(f.w.get(), 'c');
    QTest::keyClick(f.w.get(), Qt::Key_F2);
    QCOMPARE(f.Keys().size(), 255);
    QCOMPARE(f.Keys().back(), 'b');
    // Taking one makes room for the next.
    QCOMPARE(f.k.ReadKeyCode(), int('a'));
    QTest::keyClick(f.w.get(), Qt::Key_F2);
    QCOMPARE(f.Keys().size(), 255);
    QCOMPARE(f.Keys().back(), char(2));
}

void TestKeys::shortcutsQueueNothing()
{
    WindowFixture f;
    int starts = 0;
    f.k.InputProcedure = [&] { ++starts; };
    QTest::keyClick(f.w.get(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(starts, 1);
    QTest::keyClick(f.w.get(), Qt::Key_L, Qt::ControlModifier);
    QVERIFY(f.w->GrafikinBitmap->isChecked());
    QTest::keyClick(f.w.get(), Qt::Key_B, Qt::ControlModifier);
    QVERIFY(!f.w->GrafikinBitmap->isChecked());
    QTest::keyClick(f.w.get(), Qt::Key_B, Qt::ControlModifier);
    QVERIFY(f.w->GrafikinBitmap->isChecked());
    // A disabled item's shortcut runs nothing and queues nothing either.
    f.w->Information->setEnabled(false);
    QTest::keyClick(f.w.get(), Qt::Key_I, Qt::ControlModifier);
    QVERIFY(f.w->PaintBox->isHidden());
    QCOMPARE(f.Keys(), QByteArray());
    // An ordinary Ctrl+letter is a control character.
    QTest::keyClick(f.w.get(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.Keys(), QByteArray(1, 1));
    QCOMPARE(f.ended, -1);
    QTest::keyClick(f.w.get(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(f.ended, 0);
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
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("page.txt"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("first line\nsecond line\n");
    }
    WindowFixture f;
    const QString info = f.k.InfoText;
    f.w->ShowTextFile(file, 12);
    QVERIFY(f.w->Pages.TextPageShown);
    QVERIFY(f.k.InfoText.isEmpty());
    const PackedColor white = f.k.ColorTable[ColorWhite];
    QCOMPARE(f.k.DrawCanvas->pixel(5, 5), white);

    QTest::keyClick(f.w.get(), Qt::Key_Down);
    QTest::keyClick(f.w.get(), Qt::Key_F3);
    QVERIFY(f.w->Pages.TextPageShown);
    QCOMPARE(f.k.DrawCanvas->pixel(5, 5), white);
    QCOMPARE(f.Keys(), QByteArray("\x10\x03"));

    QTest::keyClick(f.w.get(), Qt::Key(key));
    QVERIFY(!f.w->Pages.TextPageShown);
    QCOMPARE(f.k.InfoText, info);
    QCOMPARE(f.k.DrawCanvas->pixel(5, 5), f.w->WindowColor());
    QCOMPARE(f.Keys(), QByteArray("\x10\x03") + code);
}

void TestKeys::mousePressDismissesTextPageAndQueuesNothing()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.txt"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("text\n");
    }
    WindowFixture f;
    const QString info = f.k.InfoText;
    f.w->ShowTextFile(file, 12);
    QVERIFY(f.w->Pages.TextPageShown);
    // The picture is hidden in window mode: the press acts on the client area at once.
    f.w->GrafikinBitmapClick();
    QVERIFY(f.w->GrafikBMP->isHidden());
    QTest::mousePress(f.w->Client, Qt::LeftButton, {}, QPoint(30, 40));
    QVERIFY(!f.w->Pages.TextPageShown);
    QCOMPARE(f.k.InfoText, info);
    QCOMPARE(f.w->MouseX, 30);
    QCOMPARE(f.w->MouseY, 40);
    QCOMPARE(f.w->MouseButtons, 1);
    QCOMPARE(f.Keys(), QByteArray());
    QTest::mouseRelease(f.w->Client, Qt::LeftButton, {}, QPoint(30, 40));
}

void TestKeys::mouseStateOverPictureAndClient()
{
    WindowFixture f;
    QVERIFY(f.w->GrafikBMP->isVisible());
    f.w->PaintBox->hide();
    // Over the picture a press does nothing until the release.
    QTest::mousePress(f.w->GrafikBMP, Qt::RightButton, {}, QPoint(50, 60));
    QCOMPARE(f.w->MouseButtons, 0);
    QCOMPARE(f.w->MouseX, 0);
    QTest::mouseRelease(f.w->GrafikBMP, Qt::RightButton, {}, QPoint(51, 61));
    QCOMPARE(f.w->MouseX, 51);
    QCOMPARE(f.w->MouseY, 61);
    QCOMPARE(f.w->MouseButtons, 0);  // the released button is no longer down

    // A move with both buttons held.
    QMouseEvent move(QEvent::MouseMove, QPointF(70, 80), f.w->GrafikBMP->mapToGlobal(QPointF(70, 80)), Qt::NoButton,
                     Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(f.w->GrafikBMP, &move);
    QCOMPARE(f.w->MouseX, 70);
    QCOMPARE(f.w->MouseButtons, 3);

    // The status bar keeps its mouse events to itself.
    QTest::mousePress(f.w->Panel2, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseRelease(f.w->Panel2, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(f.w->MouseX, 70);
    QCOMPARE(f.w->MouseButtons, 3);
}

void TestKeys::infoPageHiddenByAnyKeyAndByClick()
{
    WindowFixture f;
    QVERIFY(!f.w->PaintBox->isHidden());
    QTest::keyClick(f.w.get(), Qt::Key_Shift);
    QVERIFY(f.w->PaintBox->isHidden());
    QCOMPARE(f.Keys(), QByteArray());

    QTest::keyClick(f.w.get(), Qt::Key_I, Qt::ControlModifier);
    QVERIFY(f.w->PaintBox->isVisible());
    QCOMPARE(f.Keys(), QByteArray());
    // Mouse events over the page change no mouse state; a click hides it.
    const QPoint inside = f.w->PaintBox->rect().center();
    QTest::mouseClick(f.w->PaintBox, Qt::LeftButton, {}, inside);
    QVERIFY(f.w->PaintBox->isHidden());
    QCOMPARE(f.w->MouseX, 0);

    f.w->InformationClick();
    QVERIFY(f.w->PaintBox->isVisible());
    f.w->EingabeItemClick();
    QVERIFY(f.w->PaintBox->isHidden());
}

void TestKeys::keysClicksAndCommandsWakeTheLoop()
{
    // The rest itself is tested on the run loop alone; here: what the window
    // does wakes it. Time moves only when told, ticks are called by hand.
    WindowFixture f;
    ManualClock clock;
    f.k.Time = &clock;
    RunLoop& loop = f.w->Loop;
    const auto restNow = [&] {
        loop.Wake();
        for (int i = 0; i < 10; ++i) {
            clock.AdvanceMs(RunLoop::IdleBeforeRest.count() / 10);
            f.w->OnTimer();
        }
        return loop.Resting();
    };

    QVERIFY(restNow());
    QTest::keyClick(f.w.get(), Qt::Key_Shift);
    QVERIFY(!loop.Resting());

    QVERIFY(restNow());
    QTest::mouseClick(f.w->GrafikBMP, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(!loop.Resting());

    QVERIFY(restNow());
    QTest::keyClick(f.w.get(), Qt::Key_L, Qt::ControlModifier);
    QVERIFY(!loop.Resting());

    // A panel text the step changes wakes it when the next tick shows it.
    QVERIFY(restNow());
    f.k.StepProcedure = [&] {
        f.k.StatusRight = QStringLiteral("changed");
        return StepReport{.statusChanged = true};
    };
    f.w->OnTimer();
    f.w->OnTimer();
    QVERIFY(!loop.Resting());
    QCOMPARE(f.w->Panel3->text(), QStringLiteral("changed"));
    f.k.Time = &SteadyClock::Shared();
}

QTEST_MAIN(TestKeys)
#include "tst_keymap.moc"
