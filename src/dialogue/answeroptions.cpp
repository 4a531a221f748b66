// The answer options of both command lines and the preset files, read
// through the questions table.

#include "dialogue/answeroptions.h"

#include "dialogue/languagechoice.h"
#include "kernel/error.h"
#include "model/answererror.h"
#include "model/parametererror.h"
#include "model/preparedrun.h"
#include "model/questions.h"

#include <algorithm>
#include <initializer_list>

namespace lumorra {

namespace {

bool OneOf(const QString& word, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](const char* w) { return word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; });
}

// Whether value is the meaning's letter or one of its words, in any case.
bool Names(const QString& value, const ChoiceMeaning& meaning)
{
    return value.compare(QString(QChar(meaning.letter)), Qt::CaseInsensitive) == 0
           || QString::fromLatin1(meaning.words).split(u' ').contains(value, Qt::CaseInsensitive);
}

[[noreturn]] void Refuse(const QString& name, const QString& value, const QString& why)
{
    throw Error(QStringLiteral("--%1 %2: %3").arg(name, value, why).toStdString());
}

void RefuseEmpty(const QString& name, const QString& value)
{
    // An empty answer would leave the default in force unnoticed.
    if (value.isEmpty())
        throw Error(QStringLiteral("--%1: the answer must not be empty").arg(name).toStdString());
}

// The letter of a yes or no given as a word: the word's own where it has one,
// so that the dialogue offers it back in the language it was typed in.
QChar YesNoLetter(const QString& name, const QString& value)
{
    RefuseEmpty(name, value);
    if (OneOf(value, {"j", "ja"}))
        return u'j';
    if (OneOf(value, {"y", "yes", "true", "1"}))
        return u'y';
    if (OneOf(value, {"n", "no", "nein", "false", "0"}))
        return u'n';
    Refuse(name, value, QStringLiteral("expected yes or no (y, yes, j, ja, true, 1 or n, no, nein, false, 0)"));
}

// The letter the dialogue stores for a choice given as a word; raises Error
// for a word the question does not take.
QChar ChoiceLetter(const QString& name, const QuestionInfo& q, const QString& value)
{
    if (q.kind != AnswerKind::Choice)
        return YesNoLetter(name, value);
    RefuseEmpty(name, value);
    for (const ChoiceMeaning* meaning : {&q.choice->first, &q.choice->second})
        if (Names(value, *meaning))
            return meaning->letter;
    Refuse(name, value, QStringLiteral("expected ") + QLatin1String(q.choice->expected));
}

// Reads one answer option; numbers are checked with the dialogue's reader
// when checkNumbers is set.
bool ReadOne(const QString& name, const QString& value, AnswerOptions& options, bool checkNumbers)
{
    const QuestionInfo* q = QuestionWithOption(name);
    if (!q)
        return false;
    if (q->letter) {
        // A letter stays as typed (the dialogue offers it back so); a word
        // becomes its letter.
        const QChar letter = ChoiceLetter(name, *q, value);
        options.given.append({q->question, value.size() == 1 && value[0].isLetter() ? value : QString(letter)});
        return true;
    }
    double number = 0;
    if (checkNumbers && !ReadNumberAnswer(q->question, value, number))
        Refuse(name, value, NotANumber(q->question, Language::English));
    options.given.append({q->question, value});
    return true;
}

// How the help shows a question's default: a yes or no as a word.
QString HelpDefault(const QuestionInfo& q)
{
    if (q.kind == AnswerKind::YesNo)
        return AnswerIsYes(QChar(q.defaultAnswer[0])) ? QStringLiteral("yes") : QStringLiteral("no");
    return QString::fromLatin1(q.defaultAnswer);
}

} // namespace

QList<CommandOption> SplitCommandLine(const QStringList& args, const QStringList& flags, const QStringList& valued)
{
    const auto refuse = [](const QString& message) { throw Error(message.toStdString()); };
    QList<CommandOption> options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("-h") && flags.contains(QLatin1String("help"))) {
            options.append({QStringLiteral("help"), QString()});
            return options;
        }
        if (!arg.startsWith(QLatin1String("--")) || arg.size() == 2)
            refuse(QStringLiteral("unexpected argument: %1").arg(arg));
        CommandOption o{arg.mid(2), QString()};
        bool hasValue = false;
        if (const qsizetype eq = o.name.indexOf(QLatin1Char('=')); eq >= 0) {
            o.value = o.name.mid(eq + 1);
            o.name.truncate(eq);
            hasValue = true;
        }
        if (flags.contains(o.name)) {
            if (hasValue)
                refuse(QStringLiteral("--%1 takes no value").arg(o.name));
            options.append(o);
            if (o.name == QLatin1String("help") || o.name == QLatin1String("version"))
                return options;
            continue;
        }
        if (!valued.contains(o.name) && !QuestionWithOption(o.name))
            refuse(QStringLiteral("unknown option: --%1").arg(o.name));
        if (!hasValue) {
            if (i + 1 >= args.size())
                refuse(QStringLiteral("--%1 needs a value").arg(o.name));
            o.value = args[++i];
        }
        options.append(o);
    }
    return options;
}

Language LanguageOption(const QString& value)
{
    if (value == QLatin1String("de"))
        return Language::German;
    if (value == QLatin1String("en"))
        return Language::English;
    throw Error(QStringLiteral("--lang %1: expected de or en").arg(value).toStdString());
}

bool YesNoOption(const QString& name, const QString& value)
{
    return AnswerIsYes(YesNoLetter(name, value));
}

bool ReadAnswerOption(const QString& name, const QString& value, AnswerOptions& options)
{
    return ReadOne(name, value, options, true);
}

void ApplyAnswerOptions(const AnswerOptions& options, DialogueAnswers& answers)
{
    for (const auto& [question, text] : options.given)
        SetAnswerText(answers, question, text);
}

DialogueAnswers CommandLineAnswers(const AnswerOptions& options, const DialogueAnswers* preset, Language language)
{
    // The defaults as choosing the language at the prompt leaves them.
    DialogueAnswers a = AnswersInLanguage(DialogueAnswers{}, language);
    if (preset)
        a = *preset;
    ApplyAnswerOptions(options, a);
    return a;
}

bool ApplyAnswerOption(const QString& name, const QString& value, DialogueAnswers& answers)
{
    AnswerOptions one;
    if (!ReadOne(name, value, one, false))
        return false;
    ApplyAnswerOptions(one, answers);
    return true;
}

ParameterSet ParametersFromOptions(const DialogueAnswers& answers, Language language)
{
    try {
        return RequireRun(answers, language).Parameters();
    } catch (const AnswerError& e) {
        Refuse(OptionName(e.question), e.text, NotANumber(e.question, Language::English));
    } catch (const ParameterError& e) {
        const Question q = e.problem.question;
        Refuse(OptionName(q), AnswerText(answers, q), e.problem.message);
    }
}

QString RaysNote(const DialogueAnswers& answers)
{
    double rays = 0;
    if (!ReadNumberAnswer(Question::RayCount, answers.RayCountAnswer, rays) || rays <= MaxRays)
        return QString();
    return QStringLiteral("--rays %1: %2 rays are drawn").arg(answers.RayCountAnswer).arg(MaxRays);
}

QString RaysStatusNote(const DialogueAnswers& answers, Language language)
{
    double rays = 0;
    if (!ReadNumberAnswer(Question::RayCount, answers.RayCountAnswer, rays) || rays <= MaxRays)
        return QString();
    return Say(language, "%1 Lichtstrahlen verlangt, %2 werden gezeichnet.", "%1 rays asked for, %2 are drawn.")
        .arg(answers.RayCountAnswer.trimmed())
        .arg(MaxRays);
}

QString AnswerOptionsHelp()
{
    // The description starts in this column, the default in the other.
    constexpr int DescriptionColumn = 25, DefaultColumn = 69;
    const QString indent(DescriptionColumn, u' ');
    QString help = QStringLiteral("The parameter dialogue's answers:\n");
    for (const QuestionInfo& q : QuestionTable()) {
        const QStringList lines = QString::fromLatin1(q.help).split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QString line = i == 0 ? QStringLiteral("  --%1 %2").arg(QLatin1String(q.option), QLatin1String(q.helpValue))
                                        .leftJustified(DescriptionColumn)
                                  : indent;
            line += lines[i];
            if (i == lines.size() - 1)
                line = line.leftJustified(DefaultColumn) + u'[' + HelpDefault(q) + u']';
            help += line + u'\n';
        }
        if (q.helpNote)
            for (const QString& note : QString::fromLatin1(q.helpNote).split(u'\n'))
                help += indent + note + u'\n';
    }
    return help;
}

} // namespace lumorra
