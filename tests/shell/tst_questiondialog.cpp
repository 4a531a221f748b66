/*
 * Tests the question dialog in two ways: the arithmetic that places its controls through plain
 * calls, and the real dialog opened modally and worked with key and mouse events. A dialog test
 * hands AskWith an answer variable, which carries the default in and the edit text out, and an
 * action that runs inside the dialog's event loop after its look has been copied to a Seen.
 * Cancelling is observed through a NotedExit set before the question. A dialog asked twice
 * remembers its edit width and that it was shown before, so tests share one only when they check
 * that.
 */
#include "shell/questiondialog.h"

#include "shell/dialoglayout.h"
#include "notedexit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace lumorra;

namespace {

// What the open dialog looked like, and whether it was the active modal window.
struct Seen {
    bool modal = false;
    bool editFocused = false;
    // Starts true and is cleared only when AskWith has to close the dialog itself, so false means
    // that the action left it open.
    bool closedByAction = true;
    // Size without the window frame; the expected widths in the layout tables include it, hence
    // the subtraction of FrameWidth in the tests.
    int clientWidth = 0, clientHeight = 0;
    QRect edit, label, frame;
    int okLeft = 0, escLeft = 0;
    // Taken before the action runs, so editText and selected show the default as offered, not what
    // was typed.
    QString caption, editText, selected;
    QString reason;          // the reason shown, empty while hidden
    QRect reasonPlace;
};

// Asks a question and, once the dialog is open, does `action` to it.
Seen AskWith(TEingabeDialog& d, const QString& prompt, QString& answer, Language language,
             const std::function<void(TEingabeDialog&)>& action)
{
    Seen seen;
    // Queued before Ask because Ask blocks: the timer fires in the dialog's own event loop, once
    // it is open. The lambda holds references to locals of this function, which stay valid since
    // Ask does not return before the dialog closes. With d as context, the call is dropped if the
    // dialog is destroyed first.
    QTimer::singleShot(0, &d, [&] {
        seen.modal = QApplication::activeModalWidget() == &d;
        // Asks for the focus widget inside the dialog, which does not depend on the window system
        // having activated the window.
        seen.editFocused = d.focusWidget() == d.Edit;
        seen.clientWidth = d.width();
        seen.clientHeight = d.height();
        seen.edit = d.Edit->geometry();
        seen.label = d.Label1->geometry();
        seen.frame = d.frameGeometry();
        seen.okLeft = d.OKBtn->x();
        seen.escLeft = d.EscBtn->x();
        seen.caption = d.windowTitle();
        seen.editText = d.Edit->text();
        seen.selected = d.Edit->selectedText();
        // A child of a closed dialog is not visible either, so this must be read before the action
        // closes it.
        seen.reason = d.Reason->isVisible() ? d.Reason->text() : QString();
        seen.reasonPlace = d.Reason->geometry();
        action(d);
        if (d.isVisible()) {  // never leave a test hanging in the dialog
            seen.closedByAction = false;
            d.done(QDialog::Accepted);
        }
    });
    d.Ask(prompt, answer, language);
    return seen;
}

// Where typed keys go: the focus widget, or the dialog itself when none has focus.
QWidget* KeyTarget(TEingabeDialog& d)
{
    // Looked up afresh for every key, because a Tab or Backtab moves the focus between two calls.
    return d.focusWidget() ? d.focusWidget() : &d;
}

void PressEnter(TEingabeDialog& d)
{
    QTest::keyClick(KeyTarget(d), Qt::Key_Return);
}

} // namespace

class TestQuestionDialog : public QObject {
    Q_OBJECT

private slots:
    // Looks at a dialog that was never asked anything, so these are the values before any layout.
    // The edit width of 121 is the starting width in the layoutRule rows, and the button widths 81
    // and 89 add up to the 170 that the button positions there leave out.
    void designedForm()
    {
        TEingabeDialog d;
        QCOMPARE(d.size(), QSize(336, 167));
        QCOMPARE(d.Edit->geometry(), QRect(108, 65, 121, 21));
        QCOMPARE(d.OKBtn->geometry(), QRect(56, 108, 81, 29));
        QCOMPARE(d.EscBtn->geometry(), QRect(208, 108, 89, 29));
        QVERIFY(d.OKBtn->isDefault());
        QCOMPARE(d.EscBtn->text(), QStringLiteral("Abbruch"));
        QCOMPARE(d.EscBtn->toolTip(), QStringLiteral("Abbruch des Programmes"));
        // pixelSize() gives -1 for a font set in points, so this also requires a size set in
        // pixels.
        QCOMPARE(d.Label1->font().pixelSize(), 15);
        QVERIFY(d.Label1->font().bold());
        QCOMPARE(d.palette().color(QPalette::Window), QColor(Qt::white));
        QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(d.windowFlags() & Qt::WindowSystemMenuHint));
        QVERIFY(!d.IsVisible());
    }

    void layout_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("dialogWidth");
        QTest::addColumn<int>("editLeft");
        QTest::addColumn<int>("editWidth");
        QTest::addColumn<int>("okLeft");
        QTest::addColumn<int>("escLeft");
        // The edit box is centred in the full width, frame included: (344 - 150) / 2 = 97 and (440
        // - 300) / 2 = 70.
        QTest::newRow("one character") << "1" << 344 << 97 << 150 << 58 << 197;
        QTest::newRow("twenty characters") << "12345678901234567890" << 440 << 70 << 300 << 90 << 261;
    }
    void layout()
    {
        QFETCH(QString, answer);
        QFETCH(int, dialogWidth);
        QFETCH(int, editLeft);
        QFETCH(int, editWidth);
        QFETCH(int, okLeft);
        QFETCH(int, escLeft);
        // Declared before the dialog, so that it is destroyed after it.
        NotedExit exit;
        TEingabeDialog d;
        d.SetProgramExit(exit);
        const Seen seen = AskWith(d, QStringLiteral("a?"), answer, Language::German, PressEnter);
        QVERIFY(seen.modal);
        QCOMPARE(seen.clientWidth, dialogWidth - TEingabeDialog::FrameWidth);
        QCOMPARE(seen.clientHeight, 167);
        QCOMPARE(seen.edit, QRect(editLeft, 65, editWidth, 21));
        QCOMPARE(seen.okLeft, okLeft);
        QCOMPARE(seen.escLeft, escLeft);
    }

    void reasonShownWithTheNextQuestionOnly()
    {
        NotedExit exit;
        TEingabeDialog d;
        d.SetProgramExit(exit);
        // Enter hands the default back unchanged, so all three questions offer the same text and
        // differ only in the reason.
        QString answer = QStringLiteral("abc");
        QCOMPARE(AskWith(d, QStringLiteral("Länge ?"), answer, Language::German, PressEnter).reason, QString());
        // Set before the question it belongs to; that question uses it up.
        d.ShowReason(QStringLiteral("keine Zahl"));
        const Seen seen = AskWith(d, QStringLiteral("Länge ?"), answer, Language::German, PressEnter);
        QCOMPARE(seen.reason, QStringLiteral("keine Zahl"));
        // In the free row between the edit box and the buttons, across the dialog.
        QVERIFY(seen.reasonPlace.top() >= seen.edit.bottom());
        // QRect::bottom() is the last row inside the rectangle: 85 for an edit box at 65 with
        // height 21. The reason therefore has to end above the first row of the buttons.
        QVERIFY(seen.reasonPlace.bottom() < d.OKBtn->y());
        QCOMPARE(seen.reasonPlace.width(), seen.clientWidth);
        QVERIFY(seen.reasonPlace.height() >= QFontMetrics(d.Reason->font()).height() - 2);
        // The question after it says nothing.
        QCOMPARE(AskWith(d, QStringLiteral("Länge ?"), answer, Language::German, PressEnter).reason, QString());
    }

    void widePromptAndEditWidthCarriedOver()
    {
        NotedExit exit;
        TEingabeDialog d;
        d.SetProgramExit(exit);
        const QString prompt = QString(60, QLatin1Char('M')) + QStringLiteral(" ?");
        const int pw = QFontMetrics(d.Label1->font()).horizontalAdvance(prompt);
        // 274 is the limit because the prompt needs 70 more, 35 on each side, and 274 + 70 is the
        // smallest width, 344. Without this check a narrow font would leave the wide case
        // untested.
        QVERIFY(pw > 274);  // wider than the standard dialog allows
        QString answer = QStringLiteral("1");
        Seen seen = AskWith(d, prompt, answer, Language::German, PressEnter);
        QCOMPARE(seen.clientWidth, pw + 70 - TEingabeDialog::FrameWidth);
        QCOMPARE(seen.label.left(), 35);
        QCOMPARE(seen.label.width(), pw);
        QCOMPARE(seen.label.top(), 24);

        // The edit box keeps its width for the next question: after a 20-character
        // answer (edit 300 wide) a 10-character one keeps the provisional width
        // 300 and makes the dialog 370 wide, where a first question gives 344.
        answer = QStringLiteral("12345678901234567890");
        // Asked only for its effect on the edit box; what was seen is not needed.
        AskWith(d, QStringLiteral("a?"), answer, Language::German, PressEnter);
        answer = QStringLiteral("1234567890");
        seen = AskWith(d, QStringLiteral("a?"), answer, Language::German, PressEnter);
        QCOMPARE(seen.clientWidth, 370 - TEingabeDialog::FrameWidth);
        QCOMPARE(seen.edit.width(), 150);
        QCOMPARE(seen.edit.left(), 110);
    }

    void caption_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("caption");
        QTest::newRow("none chosen") << Language::Unchosen << "Input";
        QTest::newRow("German") << Language::German << "Eingabe";
        QTest::newRow("English") << Language::English << "Input";
    }
    void caption()
    {
        QFETCH(Language, language);
        QFETCH(QString, caption);
        TEingabeDialog d;
        QString answer = QStringLiteral("x");
        // No program exit is set here, which is enough because Enter accepts the question and
        // nothing is cancelled.
        QCOMPARE(AskWith(d, QStringLiteral("p"), answer, language, PressEnter).caption, caption);
    }

    void answers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Enter keeps the default") << QString() << "0,5";
        // The whole default is selected on opening, so the first key replaces it: "12a", not
        // "0,512a". The text comes back as typed although it is no number.
        QTest::newRow("typing replaces it") << "12a" << "12a";
    }
    void answers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        NotedExit cancels;
        TEingabeDialog d;
        d.SetProgramExit(cancels);
        QString answer = QStringLiteral("0,5");
        const Seen seen = AskWith(d, QStringLiteral("v ="), answer, Language::German, [&](TEingabeDialog& dlg) {
            QTest::keyClicks(KeyTarget(dlg), typed);
            PressEnter(dlg);
        });
        QVERIFY(seen.closedByAction);
        QVERIFY(seen.editFocused);
        QCOMPARE(seen.editText, QStringLiteral("0,5"));
        QCOMPARE(seen.selected, QStringLiteral("0,5"));
        QCOMPARE(answer, expected);
        QCOMPARE(cancels.calls, 0);
        QVERIFY(!d.IsVisible());
    }

    void cancelling_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Esc") << 0;
        QTest::newRow("Abbruch") << 1;
        QTest::newRow("close box") << 2;
    }
    void cancelling()
    {
        QFETCH(int, how);
        NotedExit cancels;
        TEingabeDialog d;
        bool visibleWhenCancelled = false;
        // Runs at the moment the exit is called and records whether the dialog is still on the
        // screen then; after Ask has returned it would be too late to tell.
        cancels.seen = [&] { visibleWhenCancelled = d.isVisible(); };
        d.SetProgramExit(cancels);
        QString answer = QStringLiteral("7");
        const Seen seen = AskWith(d, QStringLiteral("n ="), answer, Language::German, [&](TEingabeDialog& dlg) {
            // Replaces the selected 7, so the answer becomes 8 and shows that cancelling still
            // passes on the edit text.
            QTest::keyClicks(KeyTarget(dlg), QStringLiteral("8"));
            if (how == 0)
                QTest::keyClick(KeyTarget(dlg), Qt::Key_Escape);
            else if (how == 1)
                QTest::mouseClick(dlg.EscBtn, Qt::LeftButton);
            else
                dlg.close();
        });
        QVERIFY(seen.closedByAction);
        QCOMPARE(cancels.calls, 1);
        QCOMPARE(cancels.code, 0);
        QVERIFY(visibleWhenCancelled);
        QCOMPARE(answer, QStringLiteral("8"));  // the edit text, however it closed
    }

    void cancellingThatEndsTheProgram()
    {
        // When the exit ends the program (the application's does), Ask raises
        // ProgramEnding, so nobody takes the edit text for an answer.
        NotedExit ending;
        // The only difference from the cancelling test, where the exit returns and Ask goes on to
        // deliver the text.
        ending.ends = true;
        TEingabeDialog d;
        d.SetProgramExit(ending);
        QString answer = QStringLiteral("7");
        const auto escape = [](TEingabeDialog& dlg) { QTest::keyClick(KeyTarget(dlg), Qt::Key_Escape); };
        QVERIFY_THROWS_EXCEPTION(ProgramEnding, AskWith(d, QStringLiteral("n ="), answer, Language::German, escape));
        QCOMPARE(ending.calls, 1);
        // The dialog must be closed even though Ask was left by an exception.
        QVERIFY(!d.IsVisible());
    }

    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("cancelled");
        // Tab goes from Edit to OKBtn to EscBtn, and Backtab from Edit wraps round to EscBtn. With
        // the edit box focused, Enter counts as OK.
        QTest::newRow("edit box: OK") << QList<int>{} << "Edit" << false;
        QTest::newRow("OK") << QList<int>{Qt::Key_Tab} << "OKBtn" << false;
        QTest::newRow("Abbruch") << QList<int>{Qt::Key_Tab, Qt::Key_Tab} << "EscBtn" << true;
        QTest::newRow("Abbruch, backwards") << QList<int>{Qt::Key_Backtab} << "EscBtn" << true;
        QTest::newRow("back in the edit box: OK again") << QList<int>{Qt::Key_Backtab, Qt::Key_Tab} << "Edit" << false;
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, focused);
        QFETCH(bool, cancelled);
        NotedExit cancels;
        TEingabeDialog d;
        d.SetProgramExit(cancels);
        QString focusAtEnter;
        QString answer = QStringLiteral("5");
        const Seen seen = AskWith(d, QStringLiteral("n ="), answer, Language::German, [&](TEingabeDialog& dlg) {
            for (const int key : keys)
                QTest::keyClick(KeyTarget(dlg), Qt::Key(key));
            // Read before Enter, which closes the dialog. If nothing had the focus, this would be
            // the dialog's own name and the comparison would fail.
            focusAtEnter = KeyTarget(dlg)->objectName();
            PressEnter(dlg);
        });
        QCOMPARE(focusAtEnter, focused);
        QVERIFY(seen.closedByAction);
        QCOMPARE(cancels.calls, cancelled ? 1 : 0);
        QCOMPARE(d.result(), cancelled ? int(QDialog::Rejected) : int(QDialog::Accepted));
    }

    void placement()
    {
        QWidget window;
        window.setGeometry(100, 80, 700, 500);
        window.show();
        // The window must be on the screen before its position is used for the centre.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TEingabeDialog d(&window);
        QString answer = QStringLiteral("1");

        // First showing: the screen's centre.
        Seen seen = AskWith(d, QStringLiteral("a?"), answer, Language::German, PressEnter);
        const QRect screen = window.screen()->geometry();
        QCOMPARE(seen.frame.left(), screen.left() + (screen.width() - seen.frame.width()) / 2);
        QCOMPARE(seen.frame.top(), screen.top() + (screen.height() - seen.frame.height()) / 2);

        // Later: the centre of the main window's client area.
        answer = QStringLiteral("12345678901234567890");
        seen = AskWith(d, QStringLiteral("a?"), answer, Language::German, PressEnter);
        // Takes the real place of the client area, since a window manager may put the window
        // elsewhere than asked.
        const QPoint origin = window.mapToGlobal(QPoint(0, 0));
        QCOMPARE(seen.frame.left(), origin.x() + (700 - seen.frame.width()) / 2);
        QCOMPARE(seen.frame.top(), origin.y() + (500 - seen.frame.height()) / 2);
    }

    // The rule alone, for prompts and answers of any size.
    void layoutRule_data()
    {
        QTest::addColumn<int>("promptWidth");
        QTest::addColumn<int>("answerLength");
        QTest::addColumn<int>("editWidthNow");
        QTest::addColumn<int>("dialogWidth");
        QTest::addColumn<int>("editWidth");
        QTest::addColumn<int>("editLeft");
        QTest::addColumn<int>("okLeft");
        QTest::addColumn<int>("escLeft");
        QTest::addColumn<int>("labelLeft");

        // The label is centred: (344 - 100) / 2 = 122. The buttons leave three equal gaps: (344 -
        // 170) / 3 = 58, so Esc starts at 58 + 81 + 58 = 197.
        QTest::newRow("short prompt, one character") << 100 << 1 << 121 << 344 << 150 << 97 << 58 << 197 << 122;
        QTest::newRow("twenty characters") << 100 << 20 << 121 << 440 << 300 << 70 << 90 << 261 << 170;
        QTest::newRow("prompt 400 wide") << 400 << 1 << 121 << 470 << 150 << 160 << 100 << 281 << 35;
        QTest::newRow("prompt just fits") << 274 << 1 << 121 << 344 << 150 << 97 << 58 << 197 << 35;
        // One pixel over the limit widens the dialog to 275 + 70 = 345, but integer division
        // leaves the controls where they were: 195 / 2 = 97 and 175 / 3 = 58.
        QTest::newRow("prompt one too wide") << 275 << 1 << 121 << 345 << 150 << 97 << 58 << 197 << 35;
        QTest::newRow("empty answer") << 100 << 0 << 121 << 344 << 150 << 97 << 58 << 197 << 122;
    }

    void layoutRule()
    {
        QFETCH(int, promptWidth);
        QFETCH(int, answerLength);
        QFETCH(int, editWidthNow);
        const DialogLayout l = LayoutDialog(promptWidth, answerLength, editWidthNow);
        QTEST(l.dialogWidth, "dialogWidth");
        QTEST(l.editWidth, "editWidth");
        QTEST(l.editLeft, "editLeft");
        QTEST(l.okLeft, "okLeft");
        QTEST(l.escLeft, "escLeft");
        QTEST(l.labelLeft, "labelLeft");
        QCOMPARE(l.labelWidth, promptWidth);
    }

    void layoutCarriesEditWidth()
    {
        // A 7-character answer needs no wider dialog at the first question, but
        // after a 20-character one the edit box is 300 wide, and the dialog keeps
        // room for it.
        QCOMPARE(LayoutDialog(100, 7, 121).dialogWidth, 344);
        const DialogLayout first = LayoutDialog(100, 20, 121);
        QCOMPARE(first.editWidth, 300);
        // Passes the first result on as the current width, as a second question would. The dialog
        // becomes 300 + 70 = 370 wide, while the box itself goes back to 150 and is centred at
        // (370 - 150) / 2 = 110.
        const DialogLayout second = LayoutDialog(100, 7, first.editWidth);
        QCOMPARE(second.dialogWidth, 370);
        QCOMPARE(second.editWidth, 150);
        QCOMPARE(second.editLeft, 110);
        // A short answer lets the provisional width shrink to three times its pixels.
        QCOMPARE(LayoutDialog(100, 1, second.editWidth).dialogWidth, 344);
    }
};

// Supplies the main function with a QApplication, which the widgets need before the first one is
// made.
QTEST_MAIN(TestQuestionDialog)
#include "tst_questiondialog.moc"
