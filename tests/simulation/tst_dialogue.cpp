// The parameter dialogue: which answer sets what, the skipped question, the
// ray limit, the remembered answers, and the parameter sets that are refused.

#include "simrig.h"

#include "dialogue/answeroptions.h"
#include "model/parametererror.h"
#include "model/parameters.h"
#include "model/preparedrun.h"
#include "model/problems.h"
#include "model/questions.h"

#include <QtTest>
#include <cmath>

using namespace lumorra;
using namespace lumorra::test;

// Each test plays answers into the parameter dialogue, or hands them over directly, and then reads
// what the simulation made of them. In the dialogue tests, the rig's scripted dialog gives out
// queued answers and records the prompts and defaults it was shown, while InputParameters turns
// the answers into a parameter set and starts the run. Refusals arrive as a ParameterError, and
// the tests hold its wording against the check functions that work on the same answers without a
// simulation. Qt Test calls a slot once for each row its _data namesake adds, and each call builds
// its own objects, so nothing carries over between rows.
class TestDialogue : public QObject {
    Q_OBJECT

private slots:
    void initialAnswersGiveASimultaneousForwardRun();
    void letters_data();
    void letters();
    void rayCountLimit_data();
    void rayCountLimit();
    void secondStartOffersTheTypedAnswers();
    void refusedParameterSets_data();
    void refusedParameterSets();
    void everyProblemListed_data();
    void everyProblemListed();
    void startFromAnswers_data();
    void startFromAnswers();
};

// No answers are queued here, so the run comes from the defaults the dialogue offers; the values
// compared below pin those defaults both as texts and as parsed parameters.
void TestDialogue::initialAnswersGiveASimultaneousForwardRun()
{
    Rig rig;
    // The stored answer says backward, yet the run must come out forward: this shows that a
    // skipped question's old answer is overridden and not just left at a harmless default.
    rig.sim.Dialogue().Answers.ForwardAnswer = QLatin1Char('n');
    // Leftover texts on both sides of the panel, so that the empty checks at the end prove the
    // start clears them.
    rig.K.Program().Status.SetLeft(QStringLiteral("old"));
    rig.K.Program().Status.SetRight(QStringLiteral("old"));
    rig.sim.InputParameters();
    const Simulation& s = rig.sim;

    // Question 5 (forward?) is skipped: simultaneous light is watched forwards.
    QCOMPARE(rig.dialog.prompts.size(), 10);
    // Question n has text n + 2: question 1 is Text(3), the skipped question 5 is Text(7) and
    // question 11 is Text(13).
    QVERIFY(!rig.dialog.prompts.contains(s.Dialogue().Text(7)));
    QCOMPARE(rig.dialog.prompts.first(), s.Dialogue().Text(3));
    QCOMPARE(rig.dialog.prompts.last(), s.Dialogue().Text(13));
    // Ten defaults for eleven questions: after the fourth, "n" for relativistic, the list goes
    // straight on to the length, with no entry for the direction.
    QCOMPARE(rig.dialog.defaults,
             QStringList({"s", "j", "f", "n", "100", "0.8", "-15", "13", "100", "10"}));
    const ParameterSet& p = s.RunParameters();
    QCOMPARE(p.RowCount, 1);
    QVERIFY(p.Simultaneous);
    QVERIFY(p.Forward);
    QVERIFY(!p.PassBy);
    QVERIFY(!p.Relativistic);
    QCOMPARE(p.ObjectLength, 100.0);
    QCOMPARE(p.Velocity, 0.8);
    QCOMPARE(p.PhotoPosition, -15.0);
    QCOMPARE(p.RayCount, 13);
    QCOMPARE(p.PictureCount, 100);
    QCOMPARE(s.PauseMs(), 10);
    QVERIFY(s.AnimationRunning());
    // The object at 0.8 needs 185 / 0.8 = 231.25 for the way from x = -200 to the photo position
    // -15, and the run begins that long before time 0.
    QCOMPARE(s.SimTime(), -231.25);
    QCOMPARE(rig.K.Program().Status.Caption(), QStringLiteral(" Eingabe der Parameter "));
    QVERIFY(rig.K.Program().Status.Left().isEmpty());
    QVERIFY(rig.K.Program().Status.Right().isEmpty());
}

// The rows cover upper and lower case, several letters typed at once, and yes letters of the other
// language. The expected values follow the columns: rows, simultaneous, pass-by, relativistic,
// forward.
void TestDialogue::letters_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QStringList>("typed");   // questions 1 to 5 (5 only when not simultaneous)
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("simultaneous");
    QTest::addColumn<bool>("passBy");
    QTest::addColumn<bool>("relativistic");
    QTest::addColumn<bool>("forward");
    QTest::newRow("q: block") << Language::German << QStringList{"q", "n", "f", "n", "n"} << 2 << false << false << false << false;
    QTest::newRow("Q: block") << Language::German << QStringList{"Q", "n", "f", "n", "n"} << 2 << false << false << false << false;
    QTest::newRow("other letter: stick") << Language::German << QStringList{"x", "n", "f", "n", "n"} << 1 << false << false << false << false;
    QTest::newRow("last letter counts: sq") << Language::German << QStringList{"sq", "n", "f", "n", "n"} << 2 << false << false << false << false;
    QTest::newRow("last letter counts: qs") << Language::German << QStringList{"qs", "n", "f", "n", "n"} << 1 << false << false << false << false;
    QTest::newRow("v: pass-by") << Language::German << QStringList{"s", "n", "v", "n", "n"} << 1 << false << true << false << false;
    QTest::newRow("V: pass-by") << Language::German << QStringList{"s", "n", "V", "n", "n"} << 1 << false << true << false << false;
    QTest::newRow("vf: front flight") << Language::German << QStringList{"s", "n", "vf", "n", "n"} << 1 << false << false << false << false;
    QTest::newRow("German, y counts as yes") << Language::German << QStringList{"s", "n", "f", "y", "Y"} << 1 << false << false << true << true;
    QTest::newRow("English, j counts as yes") << Language::English << QStringList{"s", "n", "f", "j", "J"} << 1 << false << false << true << true;
    // Only the last letter decides: "jn" ends in n, "yx" in x, and even "ja" ends in a, so all
    // three count as no.
    QTest::newRow("yes ending in another letter is no") << Language::German << QStringList{"s", "jn", "f", "yx", "ja"} << 1 << false << false << false << false;
    QTest::newRow("umlaut is no") << Language::German << QStringList{"s", "n", "f", QString::fromUtf8("ä"), "n"} << 1 << false << false << false << false;
    // Four letters instead of five, because a yes to question 2 drops question 5. A fifth entry
    // here would be taken as the answer for the length and shift all the numbers after it.
    QTest::newRow("Y: simultaneous, forward forced") << Language::English << QStringList{"s", "Y", "f", "n"} << 1 << true << false << false << true;
    QTest::newRow("J: simultaneous") << Language::German << QStringList{"q", "J", "v", "j"} << 2 << true << true << true << true;
}

// Only the letters vary; the six number answers are fixed and valid, so a failure points at how a
// letter was read.
void TestDialogue::letters()
{
    QFETCH(Language, language);
    QFETCH(QStringList, typed);
    QFETCH(int, rows);
    QFETCH(bool, simultaneous);
    QFETCH(bool, passBy);
    QFETCH(bool, relativistic);
    QFETCH(bool, forward);
    Rig rig;
    rig.K.SetLanguage(language);
    rig.dialog.answers = typed;
    rig.dialog.answers << "100" << "0.8" << "-15" << "13" << "100" << "0";
    rig.sim.InputParameters();
    // Five letters plus six numbers make eleven prompts, four letters make ten: the count and the
    // missing Text(7) together show that just the direction question was left out.
    QCOMPARE(rig.dialog.prompts.size(), typed.size() + 6);
    QCOMPARE(rig.dialog.prompts.contains(rig.sim.Dialogue().Text(7)), !simultaneous);
    const ParameterSet& p = rig.sim.RunParameters();
    QCOMPARE(p.RowCount, rows);
    QCOMPARE(p.Simultaneous, simultaneous);
    QCOMPARE(p.PassBy, passBy);
    QCOMPARE(p.Relativistic, relativistic);
    QCOMPARE(p.Forward, forward);
    QVERIFY(rig.sim.AnimationRunning());
    // The answer keeps the last character typed.
    QCOMPARE(QString(rig.sim.Dialogue().Answers.ObjectAnswer), typed[0].right(1));
}

// 29 is the largest ray count that is drawn. The rows sit on both sides of that limit and at 2,
// the smallest count accepted; 1 is among the refused sets.
void TestDialogue::rayCountLimit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("rays");
    QTest::newRow("35 runs with 29") << "35" << 29;
    QTest::newRow("30 runs with 29") << "30" << 29;
    QTest::newRow("29 stays") << "29" << 29;
    QTest::newRow("2 stays") << "2" << 2;
}

void TestDialogue::rayCountLimit()
{
    QFETCH(QString, typed);
    QFETCH(int, rays);
    Rig rig;
    rig.dialog.answers = QStringList{"s", "n", "f", "n", "n", "100", "0.8", "-15", typed, "100", "0"};
    rig.sim.InputParameters();
    QCOMPARE(rig.sim.RunParameters().RayCount, rays);
    // The limit applies to the run's parameter alone. The answer stays "35" as typed, so the two
    // values may differ and neither can stand in for the other.
    QCOMPARE(rig.sim.Dialogue().Answers.RayCountAnswer, typed);
    // The next dialogue offers the typed text again and limits it again.
    rig.dialog.prompts.clear();
    // The dialog appends to its records, so without clearing them index 8 below would still find
    // the first dialogue's entry.
    rig.dialog.defaults.clear();
    rig.sim.InputParameters();
    // Index 8 is the ninth question, the ray count. That holds only while all eleven questions are
    // asked, hence the "n" to simultaneous above.
    QCOMPARE(rig.dialog.defaults.at(8), typed);
    QCOMPARE(rig.sim.RunParameters().RayCount, rays);
}

// Answers are remembered as text, not as parsed values: "0,6" comes back with its comma and "y"
// stays "y" although it was read as a yes.
void TestDialogue::secondStartOffersTheTypedAnswers()
{
    Rig rig;
    const QStringList typed{"q", "n", "v", "y", "n", "80", "0,6", "-40", "9", "50", "3"};
    rig.dialog.answers = typed;
    rig.sim.InputParameters();
    QCOMPARE(rig.sim.RunParameters().Velocity, 0.6);   // a comma is a decimal point
    QCOMPARE(rig.sim.PauseMs(), 3);
    QCOMPARE(rig.sim.RunParameters().PictureCount, 50);
    rig.dialog.defaults.clear();
    rig.sim.InputParameters();
    QCOMPARE(rig.dialog.defaults, typed);
}

// A row holds the five numbers that can make a set unsound; the test adds the letters and the
// pause itself. The last column is the option name of the one question the refusal must point to.
void TestDialogue::refusedParameterSets_data()
{
    // length, velocity, position, rays, pictures; front flight, stick, not
    // simultaneous; the answer the refusal names
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QString>("flight");
    QTest::addColumn<QString>("names");
    QTest::newRow("velocity 0") << QStringList{"100", "0", "-15", "13", "100"} << "f" << "velocity";
    QTest::newRow("velocity 1") << QStringList{"100", "1", "-15", "13", "100"} << "f" << "velocity";
    QTest::newRow("velocity -1") << QStringList{"100", "-1", "-15", "13", "100"} << "f" << "velocity";
    QTest::newRow("velocity 1.5") << QStringList{"100", "1.5", "-15", "13", "100"} << "f" << "velocity";
    // Next to 1 a double has steps of about 1.1e-16, so this text, 1e-17 below 1, reads as exactly
    // 1. The check must therefore work on the parsed number, not on the typed digits.
    QTest::newRow("velocity rounding to 1") << QStringList{"100", "0.99999999999999999", "-15", "13", "100"} << "f" << "velocity";
    QTest::newRow("length 0") << QStringList{"0", "0.8", "-15", "13", "100"} << "f" << "length";
    QTest::newRow("negative length") << QStringList{"-100", "0.8", "-15", "13", "100"} << "v" << "length";
    QTest::newRow("1 ray") << QStringList{"100", "0.8", "-15", "1", "100"} << "f" << "rays";
    QTest::newRow("0 rays") << QStringList{"100", "0.8", "-15", "0", "100"} << "f" << "rays";
    QTest::newRow("negative ray count") << QStringList{"100", "0.8", "-15", "-3", "100"} << "f" << "rays";
    QTest::newRow("0 pictures") << QStringList{"100", "0.8", "-15", "13", "0"} << "f" << "pictures";
    // Three rays, so that one of them is the middle ray; at position 0 its emission point
    // coincides with the camera at the origin.
    QTest::newRow("emission point on the camera") << QStringList{"100", "0.8", "0", "3", "100"} << "f" << "position";
    // 1e-320 is greater than 0 and passes the plain range check, but 15 / 1e-320 is beyond the
    // largest double, about 1.8e308. Refusing it takes a check of the computed values as well.
    QTest::newRow("photo time overflows") << QStringList{"100", "1e-320", "-15", "13", "100"} << "f" << "velocity";
    QTest::newRow("position too large") << QStringList{"100", "0.8", "1e300", "13", "100"} << "f" << "position";
    QTest::newRow("length too large") << QStringList{"1e308", "0.8", "-15", "13", "100"} << "f" << "length";
    QTest::newRow("length too small to map") << QStringList{"1e-320", "0.8", "-15", "13", "100"} << "f" << "length";
}

// A good run is started first, so that the refusal has something to disturb; the state noted here
// is compared again after the exception.
void TestDialogue::refusedParameterSets()
{
    QFETCH(QStringList, numbers);
    QFETCH(QString, flight);
    QFETCH(QString, names);
    Rig rig;
    rig.dialog.answers = QStringList{"s", "n", "f", "n", "j", "100", "0.8", "-15", "13", "100", "0"};
    rig.sim.InputParameters();
    QVERIFY(rig.sim.AnimationRunning());
    const auto runBefore = rig.sim.SharedRun();
    const double timeBefore = rig.sim.SimTime();
    // The colour mode and the scale are part of the noted state too: a refused start must leave
    // the kernel's drawing settings as they were.
    rig.K.SetColorMode(0);
    const double scaleY = rig.K.World().ScaleY();

    // Five letters, five numbers and the pause, eleven answers in all. The fifth letter is needed
    // because "n" to simultaneous brings up the direction question.
    rig.dialog.answers = QStringList{"s", "n", flight, "n", "j"} + numbers + QStringList{"0"};
    try {
        rig.sim.InputParameters();
        // Reached only when no exception came; without it an accepted set would pass through the
        // try block unnoticed.
        QFAIL("the set was not refused");
    } catch (const ParameterError& e) {
        QCOMPARE(OptionName(e.problem.question), names);
        QVERIFY(!e.problem.message.isEmpty());
        // The same check, with the same words, as every other front end uses.
        const auto problem = CheckParameters(ReadAnswers(rig.sim.Dialogue().Answers), rig.K.Language());
        // The dialogue keeps the refused answers, so reading them again gives the very set that
        // was turned down, and the check must find the same problem in it.
        QVERIFY(problem);
        QCOMPARE(problem->message, e.problem.message);
        QCOMPARE(QString::fromStdString(e.what()), e.problem.message);
        // The list of every problem starts with the same one.
        const auto all = AnswerProblems(rig.sim.Dialogue().Answers, rig.K.Language());
        QVERIFY(!all.empty());
        QCOMPARE(OptionName(all.front().question), names);
        QCOMPARE(all.front().message, e.problem.message);
    }
    // The dialogue takes the old run off the screen even when it refuses the new set, while the
    // run object itself is kept. StartRunFromAnswers differs here: it leaves the shown run going.
    QVERIFY(!rig.sim.AnimationRunning());
    QVERIFY(!rig.sim.RunShown());
    // The run stays the one started before: nothing of the refused set was stored.
    QCOMPARE(rig.sim.SharedRun(), runBefore);
    QCOMPARE(rig.sim.SimTime(), timeBefore);
    QCOMPARE(rig.K.ColorMode(), 0);
    QCOMPARE(rig.K.World().ScaleY(), scaleY);

    // "Start" again works with corrected answers.
    rig.dialog.answers = QStringList{"s", "n", "f", "n", "j", "100", "0.8", "-15", "13", "100", "0"};
    rig.sim.InputParameters();
    QVERIFY(rig.sim.AnimationRunning());
    QVERIFY(std::isfinite(rig.sim.SimTime()));
}

// Where a refusal names one problem, this list names them all. The pause is a sixth number here
// because it too can be unreadable.
void TestDialogue::everyProblemListed_data()
{
    // length, velocity, position, rays, pictures, pause; the answers named, in question order
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("sound") << QStringList{"100", "0.8", "-15", "13", "100", "10"} << QStringList{};
    QTest::newRow("each range wrong") << QStringList{"0", "2", "-15", "1", "0", "10"}
                                      << QStringList{"length", "velocity", "rays", "pictures"};
    // 99 rays are cut to 29 before the range is checked, so the length is the only answer named.
    QTest::newRow("rays above the limit are drawn as 29") << QStringList{"-1", "0.8", "-15", "99", "100", "10"}
                                                          << QStringList{"length"};
    // A number that does not read is one problem; its range is not checked.
    QTest::newRow("unreadable among wrong ones") << QStringList{"x", "0", "-15", "2.5", "0", ""}
                                                 << QStringList{"length", "velocity", "rays", "pictures", "pause"};
    // Together-only problems wait until each answer is sound on its own.
    QTest::newRow("overflow hidden behind a range") << QStringList{"100", "0.8", "1e300", "13", "0", "10"}
                                                    << QStringList{"pictures"};
    QTest::newRow("overflow alone") << QStringList{"100", "0.8", "1e300", "13", "100", "10"}
                                    << QStringList{"position"};
}

void TestDialogue::everyProblemListed()
{
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, names);
    DialogueAnswers a;
    a.LengthAnswer = numbers[0];
    a.VelocityAnswer = numbers[1];
    a.PositionAnswer = numbers[2];
    a.RayCountAnswer = numbers[3];
    a.PictureCountAnswer = numbers[4];
    a.PauseAnswer = numbers[5];
    // The language may change the messages but not which questions are named or their order.
    for (const Language language : {Language::German, Language::English}) {
        const auto problems = AnswerProblems(a, language);
        QStringList named;
        for (const ParameterProblem& p : problems) {
            named << OptionName(p.question);
            QVERIFY(!p.message.isEmpty());
        }
        QCOMPARE(named, names);
        double unused = 0;
        bool allRead = true;
        for (const Question q : {Question::Length, Question::Velocity, Question::Position, Question::RayCount,
                                 Question::PictureCount, Question::Pause})
            allRead = allRead && ReadNumberAnswer(q, AnswerText(a, q), unused);
        // Comparing with the parameter set makes sense only when every number could be read, since
        // a set holds numbers and cannot say that a text was unreadable.
        if (!allRead)
            continue;
        // Read answers: the same list as for the set, whose first is the check's.
        const auto ofSet = ParameterProblems(ReadAnswers(a), language);
        QCOMPARE(ofSet.size(), problems.size());
        const auto first = CheckParameters(ReadAnswers(a), language);
        // A sound set must give no problem from the single check and an empty list; otherwise both
        // must agree on the first one.
        QCOMPARE(bool(first), !problems.empty());
        if (first)
            QCOMPARE(problems.front().message, first->message);
    }
}

// The full sentences are pinned here, once per language; the other tests only compare messages
// with each other and would not notice a changed wording.
void TestDialogue::startFromAnswers_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("German") << Language::German << QStringLiteral("Die Geschwindigkeit muss größer als 0 sein (das Objekt fliegt in +x-Richtung).");
    QTest::newRow("English") << Language::English << QStringLiteral("The velocity must be greater than 0 (the object flies towards +x).");
}

void TestDialogue::startFromAnswers()
{
    // The one start of a run from answers, which the form and the command
    // line's start use as "Start" does.
    QFETCH(Language, language);
    QFETCH(QString, refusal);
    Rig rig;
    rig.K.SetLanguage(language);
    rig.sim.InputParameters();
    const auto runBefore = rig.sim.SharedRun();

    // All other answers keep their initial values, so the velocity is the only possible reason for
    // the refusal.
    DialogueAnswers refused;
    refused.VelocityAnswer = QStringLiteral("0");
    try {
        rig.sim.StartRunFromAnswers(refused);
        QFAIL("the set was not refused");
    } catch (const ParameterError& e) {
        QCOMPARE(e.problem.question, Question::Velocity);
        QCOMPARE(e.problem.message, refusal);
    }
    // The shown run goes on; the answers are the next dialogue's all the same.
    QCOMPARE(rig.sim.SharedRun(), runBefore);
    QVERIFY(rig.sim.AnimationRunning());
    // The answers are stored even though the start failed, so the next dialogue offers the refused
    // "0" for correction.
    QCOMPARE(rig.sim.Dialogue().Answers, refused);
    // The command lines refuse the same set for the same reason, naming the option.
    try {
        ParametersFromOptions(refused, language);
        QFAIL("the command line did not refuse the set");
    } catch (const Error& e) {
        // The command line's message is the option with its typed value, followed by the same
        // sentence the simulation gives.
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("--velocity 0: ") + refusal);
    }

    // In single steps the first picture is drawn at once instead of waiting for a key.
    rig.sim.SetSingleStep(true);
    DialogueAnswers block;
    block.ObjectAnswer = u'q';
    rig.sim.StartRunFromAnswers(block);
    // Comparing the shared runs themselves shows that a new run was built; equal parameters alone
    // could not tell a restart from the old run.
    QVERIFY(rig.sim.SharedRun() != runBefore);
    QCOMPARE(rig.sim.RunParameters().RowCount, 2);
    // Frame 0 is shown although no key was queued and no animation step was called.
    QCOMPARE(rig.sim.ShownFrame(), 0);
    QCOMPARE(rig.sim.Dialogue().Answers, block);
}

// The generated moc source has to be included below because the Q_OBJECT class is defined in this
// .cpp and not in a header.
QTEST_MAIN(TestDialogue)
#include "tst_dialogue.moc"
