// The help (F1) in the real window, in both languages: its text is the help
// file of the language, names every menu and item with its keys as the
// window shows them in that language (and none as the other language shows
// it), names the parameter form's parts, and scrolls in a small window.
#include "shell/startup.h"
#include "dialogue/languagechoice.h"
#include "shell/pages.h"
#include "shell/parameterform.h"
#include "modalresponder.h"
#include "notedexit.h"
#include "startedprogram.h"
#include "windowparts.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

using namespace lumorra;
using namespace windowparts;

namespace {

class Responder : public ModalResponder {
private:
    void Answer(QPointer<TEingabeDialog> d) override
    {
        if (d && d->isVisible())
            QTest::keyClick(d->Edit, Qt::Key_Return);
    }
};

QString Plain(QString caption)
{
    // "&Grafik" shows as "Grafik"; "&&" would show one "&".
    return caption.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QChar(1), QLatin1Char('&'));
}

// Whole-word: "Legend" is not named by "Legende".
bool Names(const QString& text, const QString& name)
{
    const QString pattern = QStringLiteral("(?<![\\w])%1(?![\\w])").arg(QRegularExpression::escape(name));
    return QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption).match(text).hasMatch();
}

// What the menus show: the titles, each item's caption and its keys.
struct MenuTexts {
    QStringList captions, keys;
};

MenuTexts ShownMenus(QMainWindow* window)
{
    MenuTexts shown;
    for (const QAction* title : window->menuBar()->actions()) {
        if (title->menu() == nullptr)
            continue;
        shown.captions << Plain(title->text());
        for (const QAction* item : title->menu()->actions()) {
            if (item->isSeparator())
                continue;
            shown.captions << Plain(item->text());
            if (!item->shortcut().isEmpty())
                shown.keys << item->shortcut().toString(QKeySequence::NativeText);
        }
    }
    return shown;
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void helpNamesWhatTheWindowShows_data();
    void helpNamesWhatTheWindowShows();
    void helpScrollsInASmallWindow();

private:
    bool Launch(const QString& language);
    MainWindow* W() { return program->Window.get(); }
    QPlainTextEdit* OpenHelp();

    std::unique_ptr<Responder> responder;
    NotedExit programExit;
    std::unique_ptr<LumorraProgram> program;
};

void TestHelp::initTestCase()
{
    QVERIFY(QDir::setCurrent(QStringLiteral(LUMORRA_SOURCE_DIR "/data")));
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestHelp::cleanup()
{
    program.reset();
    responder.reset();
}

bool TestHelp::Launch(const QString& language)
{
    return StartProgram(responder, programExit, program, {QStringLiteral("--lang"), language});
}

QPlainTextEdit* TestHelp::OpenHelp()
{
    QTest::keyClick(W(), Qt::Key_F1);
    auto* help = Part<QDialog>(W(), "keyHelp");
    if (!QTest::qWaitForWindowExposed(help))
        return nullptr;
    return Part<QPlainTextEdit>(help, "keyHelpText");
}

void TestHelp::helpNamesWhatTheWindowShows_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("other");
    QTest::newRow("German") << "de" << "en";
    QTest::newRow("English") << "en" << "de";
}

void TestHelp::helpNamesWhatTheWindowShows()
{
    QFETCH(QString, language);
    QFETCH(QString, other);
    // The other language's menus first, to know which captions differ.
    QVERIFY(Launch(other));
    const MenuTexts otherMenus = ShownMenus(W());
    cleanup();

    QVERIFY(Launch(language));
    const Language chosen = program->K.Language();
    const MenuTexts menus = ShownMenus(W());
    QVERIFY(menus.captions.size() >= 20);
    QPlainTextEdit* text = OpenHelp();
    QVERIFY(text);
    const QString help = text->toPlainText();
    QCOMPARE(help, ReadTextLines(LocateTextFile(HelpFileFor(chosen))).join(QLatin1Char('\n')));
    QVERIFY(help.contains(QStringLiteral("F1")));

    for (const QString& caption : menus.captions)
        QVERIFY2(help.contains(QLatin1Char('"') + caption), qPrintable(caption));
    for (const QString& keys : menus.keys)
        QVERIFY2(help.contains(keys), qPrintable(keys));
    // No menu named as the other language shows it.
    for (const QString& caption : otherMenus.captions)
        if (!menus.captions.contains(caption))
            QVERIFY2(!Names(help, caption), qPrintable(caption));
    // The colour item names the mode it switches to: both captions are in the help.
    const QString colour = Say(chosen, "farbig", "colour"), blackWhite = Say(chosen, "schwarzweiß", "black and white");
    QVERIFY(help.contains(QLatin1Char('"') + colour + QLatin1Char('"')));
    QVERIFY(help.contains(QLatin1Char('"') + blackWhite + QLatin1Char('"')));

    // The parameter form: its buttons and the presets' label, as it shows them.
    ParameterForm form(program->S, program->S.Dialogue().Answers, QString(), QString(), W());
    for (const QPushButton* button : form.findChildren<QPushButton*>())
        QVERIFY2(Names(help, Plain(button->text())), qPrintable(button->text()));
    bool presetsNamed = false;
    for (const QLabel* label : form.findChildren<QLabel*>())
        presetsNamed = presetsNamed || (label->text() == Say(chosen, "Vorführung", "Demonstration") && Names(help, label->text()));
    QVERIFY(presetsNamed);
    // The question window's button, which keeps its caption in both languages.
    QVERIFY(help.contains(QStringLiteral("\"") + program->EingabeDialog->EscBtn->text() + QLatin1Char('"')));
}

void TestHelp::helpScrollsInASmallWindow()
{
    QVERIFY(Launch(QStringLiteral("en")));
    QPlainTextEdit* text = OpenHelp();
    QVERIFY(text);
    auto* help = Part<QDialog>(W(), "keyHelp");
    // It opens no larger than the screen.
    const QRect room = W()->screen()->availableGeometry();
    QVERIFY(help->width() <= room.width() && help->height() <= room.height());

    help->resize(help->minimumSizeHint().width(), 240);
    QTRY_VERIFY(text->verticalScrollBar()->maximum() > 0);
    QVERIFY(text->verticalScrollBar()->isVisible());
    // Scrolled to the end, its last line is in view and its first is not.
    text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
    const int last = text->document()->blockCount() - 1;
    const QPoint bottom(4, text->viewport()->height() - 2);
    QTRY_COMPARE(text->cursorForPosition(bottom).blockNumber(), last);
    QVERIFY(text->cursorForPosition(QPoint(4, 2)).blockNumber() > 0);
    QVERIFY(text->cursorRect(text->cursorForPosition(bottom)).bottom() <= text->viewport()->height());
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
