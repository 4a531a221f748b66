// The questions table: each question once, in order, with an option name and a
// prompt of its own, a field that fits its kind and a default that reads; and
// every front end starting from the same defaults.

#include "simrig.h"

#include "dialogue/answeroptions.h"
#include "dialogue/presets.h"
#include "model/parameters.h"
#include "model/preparedrun.h"
#include "model/questions.h"
#include "model/texts.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumorra;
using namespace lumorra::test;

namespace {

// A default as the help shows it: a yes or no as a word.
QString HelpDefault(const QuestionInfo& q)
{
    if (q.kind == AnswerKind::YesNo)
        return AnswerIsYes(QChar(q.defaultAnswer[0])) ? QStringLiteral("yes") : QStringLiteral("no");
    return QString::fromLatin1(q.defaultAnswer);
}

} // namespace

class TestQuestions : public QObject {
    Q_OBJECT

private slots:
    void tableInQuestionOrder();
    void namesPromptsAndFieldsOnce();
    void fieldsFitTheirKind();
    void unusedAnswersFollowAnEarlierYes();
    void defaultsReadAndRun();
    void everyFrontEndStartsFromTheDefaults();
    void choiceWordsMeanTheirLetter();
};

void TestQuestions::tableInQuestionOrder()
{
    const auto table = QuestionTable();
    QCOMPARE(table.size(), std::size_t(Question::Height) + 1);
    for (int i = 0; i < int(table.size()); ++i) {
        QCOMPARE(table[i].question, Question(i));
        QCOMPARE(&QuestionOf(Question(i)), &table[i]);
    }
}

void TestQuestions::namesPromptsAndFieldsOnce()
{
    QSet<QString> options;
    QSet<int> prompts;
    QSet<QString> germanPrompts, englishPrompts;
    for (const QuestionInfo& q : QuestionTable()) {
        const QString option = QString::fromLatin1(q.option);
        QVERIFY2(!option.isEmpty() && !options.contains(option), q.option);
        options << option;
        QCOMPARE(QuestionWithOption(option), &q);
        QVERIFY2(!prompts.contains(q.prompt), q.option);
        prompts << q.prompt;
        // A prompt of its own in both languages.
        for (QSet<QString>* seen : {&germanPrompts, &englishPrompts}) {
            const QString text = TableText(q.prompt, seen == &germanPrompts ? Language::German : Language::English);
            QVERIFY2(!text.trimmed().isEmpty() && !seen->contains(text), q.option);
            *seen << text;
        }
    }
    QVERIFY(!QuestionWithOption(QStringLiteral("preset")));
    QVERIFY(!QuestionWithOption(QStringLiteral("")));

    // Each answer's field is written by its question alone.
    for (const QuestionInfo& q : QuestionTable()) {
        DialogueAnswers a;
        SetAnswerText(a, q.question, QStringLiteral("x"));
        for (const QuestionInfo& other : QuestionTable())
            QCOMPARE(AnswerText(a, other.question) == QLatin1String("x"), &other == &q);
    }
}

void TestQuestions::fieldsFitTheirKind()
{
    for (const QuestionInfo& q : QuestionTable()) {
        const bool letter = q.kind == AnswerKind::Choice || q.kind == AnswerKind::YesNo;
        QVERIFY2((q.letter != nullptr) == letter && (q.text != nullptr) == !letter, q.option);
        QVERIFY2((q.choice != nullptr) == (q.kind == AnswerKind::Choice), q.option);
        if (q.choice) {
            const QChar first(q.choice->first.letter), second(q.choice->second.letter);
            QVERIFY2(first.toUpper() != second.toUpper(), q.option);
            QVERIFY(!ChoosesSecond(q.question, first) && ChoosesSecond(q.question, second));
            QVERIFY(ChoosesSecond(q.question, second.toUpper()));
            QCOMPARE(LetterFor(q.question, true, Language::English), second);
            QCOMPARE(LetterFor(q.question, false, Language::German), first);
        }
        if (q.kind == AnswerKind::YesNo) {
            QCOMPARE(LetterFor(q.question, true, Language::German), QChar(u'j'));
            QCOMPARE(LetterFor(q.question, true, Language::English), QChar(u'y'));
            QVERIFY(!ChoosesSecond(q.question, LetterFor(q.question, false, Language::English)));
        }
        // A letter answer is no number, and a number's words say which kind it is.
        double value = 0;
        QCOMPARE(ReadNumberAnswer(q.question, QStringLiteral("7"), value), !letter);
        QCOMPARE(ReadNumberAnswer(q.question, QStringLiteral("7.5"), value), q.kind == AnswerKind::Real);
        if (!letter)
            QCOMPARE(NotANumber(q.question, Language::English) == QLatin1String("not a whole number"),
                     q.kind == AnswerKind::Whole);
    }
}

void TestQuestions::unusedAnswersFollowAnEarlierYes()
{
    int unused = 0;
    for (const QuestionInfo& q : QuestionTable()) {
        if (!q.unusedAfterYes)
            continue;
        ++unused;
        // The dialogue asks in table order, and the form shows such an answer as a box.
        QVERIFY2(*q.unusedAfterYes < q.question, q.option);
        QCOMPARE(QuestionOf(*q.unusedAfterYes).kind, AnswerKind::YesNo);
        QCOMPARE(q.kind, AnswerKind::YesNo);
        DialogueAnswers a;
        SetAnswerText(a, *q.unusedAfterYes, QStringLiteral("Y"));
        QVERIFY(!AnswerUsed(q.question, a));
        SetAnswerText(a, *q.unusedAfterYes, QStringLiteral("n"));
        QVERIFY(AnswerUsed(q.question, a));
    }
    QVERIFY(unused > 0);
    // Light sent by all points at once is only watched forwards.
    QCOMPARE(QuestionOf(Question::Forward).unusedAfterYes, std::optional(Question::Simultaneous));
}

void TestQuestions::defaultsReadAndRun()
{
    const DialogueAnswers defaults;
    for (const QuestionInfo& q : QuestionTable())
        QCOMPARE(AnswerText(defaults, q.question), QString::fromLatin1(q.defaultAnswer));
    // The meaning of the default answers is the default parameter set, and it runs.
    QCOMPARE(ReadAnswers(defaults), ParameterSet{});
    QVERIFY(SingleAnswerProblems(ParameterSet{}, Language::English).empty());
    QVERIFY(!CheckParameters(ParameterSet{}, Language::English));
}

void TestQuestions::everyFrontEndStartsFromTheDefaults()
{
    const DialogueAnswers defaults;
    // The command lines with no answer options, in German (in English the yes letters change).
    QCOMPARE(CommandLineAnswers({}, nullptr, Language::German), defaults);
    // A preset that names no answer.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("presets.ini"));
    QFile ini(file);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[empty]\nname_en=Empty\n");
    ini.close();
    const PresetList loaded = LoadPresets(file, QString());
    QCOMPARE(loaded.presets.size(), 1);
    QCOMPARE(loaded.presets.front().answers, defaults);
    // The question dialogue offers them, each question in table order; the
    // height only the form and the command lines give.
    Rig rig;
    rig.dialog.answers = QStringList{"s", "n"};   // not simultaneous: every question is asked
    rig.sim.InputParameters();
    QStringList offered;
    for (const QuestionInfo& q : QuestionTable())
        if (q.dialogueAsks)
            offered << q.defaultAnswer;
    QCOMPARE(rig.dialog.defaults, offered);
    QCOMPARE(rig.dialog.prompts.size(), qsizetype(11));
    QVERIFY(!QuestionOf(Question::Height).dialogueAsks);
    // The help names each option with its default.
    const QString help = AnswerOptionsHelp();
    for (const QuestionInfo& q : QuestionTable()) {
        const qsizetype at = help.indexOf(QStringLiteral("  --%1 ").arg(QLatin1String(q.option)));
        QVERIFY2(at >= 0, q.option);
        const qsizetype end = help.indexOf(u']', at);
        QVERIFY2(help.mid(at, end + 1 - at).endsWith(u'[' + HelpDefault(q) + u']'), q.option);
    }
}

void TestQuestions::choiceWordsMeanTheirLetter()
{
    // Every word a choice takes on a command line or in a preset file means
    // what its letter means to the dialogue, in any case.
    for (const QuestionInfo& q : QuestionTable()) {
        if (!q.choice)
            continue;
        for (const ChoiceMeaning* meaning : {&q.choice->first, &q.choice->second}) {
            QStringList words = QString::fromLatin1(meaning->words).split(u' ');
            words << QString(QChar(meaning->letter));
            for (const QString& word : std::as_const(words)) {
                for (const QString& typed : {word, word.toUpper()}) {
                    DialogueAnswers a;
                    QVERIFY(ApplyAnswerOption(QLatin1String(q.option), typed, a));
                    QCOMPARE(ChoosesSecond(q.question, a.*q.letter), meaning == &q.choice->second);
                }
            }
        }
    }
}

QTEST_MAIN(TestQuestions)
#include "tst_questions.moc"
