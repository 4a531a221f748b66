// The language prompt at the first tick.

#include "simrig.h"
#include "dialogue/textfileviewer.h"

#include <QtTest>

using namespace lumorra;
using namespace lumorra::test;

namespace {

// Notes which information files the prompt showed, and at what size.
struct NotedPages : TextFileViewer {
    // Calls are kept in order with repeats, so comparing with a one-element list also catches a
    // page shown twice.
    QStringList shown;
    QList<int> sizes;
    void ShowTextFile(const QString& fileName, int fontSize) override
    {
        shown << fileName;
        sizes << fontSize;
    }
};

} // namespace

class TestLanguage : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with choice() by the _data suffix and runs choice() once per row;
    // renaming only one of them breaks the pairing.
    void choice_data();
    void choice();
    void ticksDuringThePromptReturnAtOnce();
    void askedOnlyOnce();
};

// The asks column counts refused answers plus the accepted one: "0", "3", "-1", "2" gives 3 + 1 =
// 4.
void TestLanguage::choice_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<Language>("language");
    QTest::addColumn<int>("asks");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QChar>("yes");
    QTest::newRow("German") << QStringList{"1"} << Language::German << 1 << "Lumorra.txt" << QChar('j');
    QTest::newRow("default answer") << QStringList{} << Language::German << 1 << "Lumorra.txt" << QChar('j');
    QTest::newRow("English") << QStringList{"2"} << Language::English << 1 << "eLumorra.txt" << QChar('y');
    QTest::newRow("0, 3 and -1 ask again") << QStringList{"0", "3", "-1", "2"} << Language::English << 4 << "eLumorra.txt" << QChar('y');
    QTest::newRow("no number asks again") << QStringList{"de", "1"} << Language::German << 2 << "Lumorra.txt" << QChar('j');
}

void TestLanguage::choice()
{
    QFETCH(QStringList, typed);
    QFETCH(Language, language);
    QFETCH(int, asks);
    QFETCH(QString, file);
    QFETCH(QChar, yes);
    Rig rig;
    // The prompt asks only while no language is chosen, so this has to come before the call.
    rig.K.SetLanguage(Language::Unchosen);
    rig.dialog.answers = typed;
    NotedPages pages;
    rig.sim.Dialogue().SetTextFileViewer(&pages);
    rig.sim.Dialogue().LanguagePrompt();
    // A failed QCOMPARE leaves the function, so first() below is not reached with an empty list.
    QCOMPARE(rig.dialog.prompts.size(), asks);
    QCOMPARE(rig.dialog.prompts.first(), QStringLiteral("deutsch (1) /  english (2) ?"));
    QCOMPARE(rig.K.Language(), language);
    QCOMPARE(rig.K.Program().InfoFileName, file);
    QCOMPARE(pages.shown, QStringList{file});
    QCOMPARE(pages.sizes, QList<int>{12});
    // English switches the two yes/no defaults that show "j" in German; the others stay.
    QCOMPARE(rig.sim.Dialogue().Answers.ForwardAnswer, yes);
    QCOMPARE(rig.sim.Dialogue().Answers.SimultaneousAnswer, yes);
    QCOMPARE(rig.sim.Dialogue().Answers.ObjectAnswer, QChar('s'));
    QCOMPARE(rig.sim.Dialogue().Answers.FlightAnswer, QChar('f'));
    QCOMPARE(rig.sim.Dialogue().Answers.RelativisticAnswer, QChar('n'));
}

// Re-enters the step and the prompt from inside the open question: the nested calls must find
// nothing due and must not ask again.
void TestLanguage::ticksDuringThePromptReturnAtOnce()
{
    Rig rig;
    rig.K.SetLanguage(Language::Unchosen);
    NotedPages pages;
    rig.sim.Dialogue().SetTextFileViewer(&pages);
    // Timer ticks call the step while the question is open.
    int ticks = 0;
    // QVERIFY here returns from the lambda only, though the failure is still recorded; counting
    // first keeps the tick counted even then.
    rig.dialog.whileOpen = [&] {
        ++ticks;
        QVERIFY(!rig.sim.AnimationStep().promptDue);
        QVERIFY(!rig.sim.Dialogue().LanguagePromptDue());
        rig.sim.Dialogue().LanguagePrompt();
    };
    rig.dialog.answers = QStringList{"2"};
    // With no question open the same step does report the prompt as due, so the false inside the
    // hook comes from the open question.
    QVERIFY(rig.sim.AnimationStep().promptDue);
    rig.sim.Dialogue().LanguagePrompt();
    // Exactly 1 proves that the hook ran, without which its checks would mean nothing, and that
    // the nested call opened no second question.
    QCOMPARE(ticks, 1);
    QCOMPARE(rig.dialog.prompts.size(), 1);
    QCOMPARE(pages.shown.size(), 1);
    QCOMPARE(rig.K.Language(), Language::English);
}

void TestLanguage::askedOnlyOnce()
{
    Rig rig;
    rig.K.SetLanguage(Language::Unchosen);
    rig.dialog.answers = QStringList{"1"};
    rig.sim.Dialogue().LanguagePrompt();
    QCOMPARE(rig.dialog.prompts.size(), 1);
    // Later ticks, also after a run, leave the language alone.
    rig.sim.AnimationStep();
    rig.sim.Dialogue().LanguagePrompt();
    // Eleven answers, one for each question expected from InputParameters().
    rig.dialog.answers = QStringList{"s", "n", "f", "n", "j", "100", "0.8", "-15", "13", "100", "0"};
    rig.sim.InputParameters();
    // Showing the last frame ends the run, so the step below is a tick after a finished run.
    QVERIFY(rig.sim.ShowFrame(*rig.sim.Timeline().LastFrame()));
    QVERIFY(!rig.sim.AnimationRunning());
    rig.sim.AnimationStep();
    // 1 language question + 11 for the parameters = 12; a repeated language question would make it
    // 13.
    QCOMPARE(rig.dialog.prompts.size(), 12);
    // mid(1) skips the one legitimate language question at the front.
    QVERIFY(!rig.dialog.prompts.mid(1).contains(QStringLiteral("deutsch (1) /  english (2) ?")));
    QCOMPARE(rig.K.Language(), Language::German);
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
