#include "dialogue/answeroptions.h"
#include "model/preparedrun.h"

#include "dialogue/dialogue.h"

#include <algorithm>
#include <array>

namespace lumorra {

namespace {

struct OptionOfQuestion {
    Question question;
    const char* name;
};

constexpr std::array<OptionOfQuestion, 11> Options{{
    {Question::Object, "object"},
    {Question::Simultaneous, "simultaneous"},
    {Question::Flight, "flight"},
    {Question::Relativistic, "relativistic"},
    {Question::Forward, "forward"},
    {Question::Length, "length"},
    {Question::Velocity, "velocity"},
    {Question::Position, "position"},
    {Question::RayCount, "rays"},
    {Question::PictureCount, "pictures"},
    {Question::Pause, "pause"},
}};

QChar* CharAnswer(DialogueAnswers& a, Question q)
{
    switch (q) {
    case Question::Object: return &a.ObjectAnswer;
    case Question::Simultaneous: return &a.SimultaneousAnswer;
    case Question::Flight: return &a.FlightAnswer;
    case Question::Relativistic: return &a.RelativisticAnswer;
    case Question::Forward: return &a.ForwardAnswer;
    default: return nullptr;
    }
}

const OptionOfQuestion* FindOption(const QString& name)
{
    for (const OptionOfQuestion& o : Options)
        if (name == QLatin1String(o.name))
            return &o;
    return nullptr;
}

bool OneOf(const QString& word, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](const char* w) { return word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; });
}

[[noreturn]] void RefuseChoice(const QString& name, const QString& value, const char* expected)
{
    throw Error(QStringLiteral("--%1 %2: expected %3").arg(name, value, QLatin1String(expected)).toStdString());
}

// The letter the dialogue stores for a choice given as a word; raises Error
// for a word the question does not take.
QChar ChoiceLetter(const QString& name, Question q, const QString& value)
{
    // An empty answer would leave the default in force unnoticed.
    if (value.isEmpty())
        throw Error(QStringLiteral("--%1: the answer must not be empty").arg(name).toStdString());
    switch (q) {
    case Question::Object:
        if (OneOf(value, {"s", "stick", "stab"}))
            return u's';
        if (OneOf(value, {"q", "block", "quader"}))
            return u'q';
        RefuseChoice(name, value, "s or q (stick or block)");
    case Question::Flight:
        if (OneOf(value, {"f", "front", "vorn"}))
            return u'f';
        if (OneOf(value, {"v", "pass", "vorbei"}))
            return u'v';
        RefuseChoice(name, value, "f or v (front or pass)");
    default:
        // The letter of the word where it has one, so that the dialogue
        // offers it back in the language it was typed in.
        if (OneOf(value, {"j", "ja"}))
            return u'j';
        if (OneOf(value, {"y", "yes", "true", "1"}))
            return u'y';
        if (OneOf(value, {"n", "no", "nein", "false", "0"}))
            return u'n';
        RefuseChoice(name, value, "yes or no (y, yes, j, ja, true, 1 or n, no, nein, false, 0)");
    }
}

// Reads one answer option; numbers are checked with the dialogue's reader
// when checkNumbers is set.
bool ReadOne(const QString& name, const QString& value, AnswerOptions& options, bool checkNumbers)
{
    const OptionOfQuestion* o = FindOption(name);
    if (!o)
        return false;
    DialogueAnswers any;
    if (CharAnswer(any, o->question)) {   // a choice, not a number
        // A letter stays as typed (the dialogue offers it back so); a word
        // becomes its letter.
        const QChar letter = ChoiceLetter(name, o->question, value);
        options.given.append({o->question, value.size() == 1 && value[0].isLetter() ? value : QString(letter)});
        return true;
    }
    double number = 0;
    if (checkNumbers && !ReadNumberAnswer(o->question, value, number)) {
        const bool whole = o->question == Question::RayCount || o->question == Question::PictureCount
                           || o->question == Question::Pause;
        throw Error(QStringLiteral("--%1 %2: %3")
                        .arg(name, value, whole ? QStringLiteral("not a whole number") : QStringLiteral("not a number"))
                        .toStdString());
    }
    options.given.append({o->question, value});
    return true;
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
        if (!valued.contains(o.name)
            && std::none_of(Options.begin(), Options.end(),
                            [&](const OptionOfQuestion& a) { return o.name == QLatin1String(a.name); }))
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
    return AnswerIsYes(ChoiceLetter(name, Question::Simultaneous, value));
}

QString OptionName(Question question)
{
    for (const OptionOfQuestion& o : Options)
        if (o.question == question)
            return QString::fromLatin1(o.name);
    return QString();
}

bool ReadAnswerOption(const QString& name, const QString& value, AnswerOptions& options)
{
    return ReadOne(name, value, options, true);
}

void ApplyAnswerOptions(const AnswerOptions& options, DialogueAnswers& answers)
{
    for (const auto& [question, text] : options.given) {
        if (QChar* c = CharAnswer(answers, question))
            *c = text.front();
        else if (QString* t = NumberAnswerText(answers, question))
            *t = text;
    }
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

QString AnswerText(const DialogueAnswers& answers, Question question)
{
    DialogueAnswers a = answers;
    if (QChar* c = CharAnswer(a, question))
        return QString(*c);
    if (QString* t = NumberAnswerText(a, question))
        return *t;
    return QString();
}

ParameterSet ParametersFromOptions(const DialogueAnswers& answers, Language language)
{
    ParameterSet p;
    try {
        p = ReadAnswers(answers);
    } catch (const AnswerError& e) {
        const bool whole = e.question == Question::RayCount || e.question == Question::PictureCount
                           || e.question == Question::Pause;
        throw Error(QStringLiteral("--%1 %2: %3")
                        .arg(OptionName(e.question), e.text,
                             whole ? QStringLiteral("not a whole number") : QStringLiteral("not a number"))
                        .toStdString());
    }
    if (const auto problem = CheckParameters(p, language))
        throw Error(QStringLiteral("--%1 %2: %3")
                        .arg(OptionName(problem->question), AnswerText(answers, problem->question),
                             problem->message)
                        .toStdString());
    return p;
}

QString RaysNote(const DialogueAnswers& answers)
{
    double rays = 0;
    if (!ReadNumberAnswer(Question::RayCount, answers.RayCountAnswer, rays) || rays <= MaxRays)
        return QString();
    return QStringLiteral("--rays %1: %2 rays are drawn").arg(answers.RayCountAnswer).arg(MaxRays);
}

QString AnswerOptionsHelp()
{
    return QStringLiteral(
        "The parameter dialogue's answers:\n"
        "  --object s|q           stick or block (also stick, block)          [s]\n"
        "  --simultaneous Y|N     simultaneous emission                       [yes]\n"
        "  --flight f|v           front flight or pass flight (also front,\n"
        "                         pass)                                       [f]\n"
        "  --relativistic Y|N     relativistic calculation                    [no]\n"
        "  --forward Y|N          forward calculation; not used with\n"
        "                         simultaneous emission                       [yes]\n"
        "                         (Y: y, yes, j, ja, true or 1; N: n, no, nein,\n"
        "                         false or 0; in any case)\n"
        "  --length X             length of the object                        [100]\n"
        "  --velocity X           speed as a fraction of the speed of light   [0.8]\n"
        "  --position X           position of the front at the photo          [-15]\n"
        "                         (a comma may stand for the decimal point)\n"
        "  --rays N               light rays per row (29 at most are drawn)   [13]\n"
        "  --pictures N           number of calculated pictures               [100]\n"
        "  --pause MS             pause between two pictures in ms            [10]\n");
}

} // namespace lumorra
