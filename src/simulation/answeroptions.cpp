/*
 * Turns command-line arguments into dialogue answers and those into a checked parameter set.
 * SplitCommandLine yields name and value pairs, ApplyAnswerOption stores the ones that belong to
 * the dialogue, and ParametersFromOptions reads and checks the result. One table links questions
 * to option names in both directions, so parsing, storing and error lines agree on the spelling.
 * Failures are thrown as Error with a single line of text.
 */
#include "simulation/answeroptions.h"

#include <algorithm>
#include <array>

namespace lumorra {

namespace {

struct AnswerOption {
    Question question;
    const char* name;
};

// Each question listed here needs a case in CharAnswer or TextAnswer, because ApplyAnswerOption
// dereferences the second without a test when the first gives null. The array size has to grow
// with a new entry.
constexpr std::array<AnswerOption, 11> Options{{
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

// Points into the caller's answers, so writing through the result changes them; null means the
// question is not answered by a single character.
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

QString* TextAnswer(DialogueAnswers& a, Question q)
{
    switch (q) {
    case Question::Length: return &a.LengthAnswer;
    case Question::Velocity: return &a.VelocityAnswer;
    case Question::Position: return &a.PositionAnswer;
    case Question::RayCount: return &a.RayCountAnswer;
    case Question::PictureCount: return &a.PictureCountAnswer;
    case Question::Pause: return &a.PauseAnswer;
    default: return nullptr;
    }
}

} // namespace

// Works left to right and keeps repeated options in their order, without merging them. For
// example, "--velocity=0.5 --rays 7" gives velocity with 0.5 and rays with 7, the second value
// using up an argument of its own.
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
        // The size test refuses a bare "--", which would otherwise pass as an option with an empty
        // name.
        if (!arg.startsWith(QLatin1String("--")) || arg.size() == 2)
            refuse(QStringLiteral("unexpected argument: %1").arg(arg));
        CommandOption o{arg.mid(2), QString()};
        bool hasValue = false;
        // Only the first equals sign splits, so a value may contain more of them. "--length="
        // counts as having a value, an empty one, and does not swallow the next argument.
        if (const qsizetype eq = o.name.indexOf(QLatin1Char('=')); eq >= 0) {
            o.value = o.name.mid(eq + 1);
            o.name.truncate(eq);
            hasValue = true;
        }
        if (flags.contains(o.name)) {
            if (hasValue)
                refuse(QStringLiteral("--%1 takes no value").arg(o.name));
            options.append(o);
            // Returning here lets help or version work even when faulty arguments follow; faulty
            // ones before it have already raised an error.
            if (o.name == QLatin1String("help") || o.name == QLatin1String("version"))
                return options;
            continue;
        }
        if (!valued.contains(o.name)
            && std::none_of(Options.begin(), Options.end(),
                            [&](const AnswerOption& a) { return o.name == QLatin1String(a.name); }))
            refuse(QStringLiteral("unknown option: --%1").arg(o.name));
        if (!hasValue) {
            if (i + 1 >= args.size())
                refuse(QStringLiteral("--%1 needs a value").arg(o.name));
            // The next argument is taken whatever it begins with, which is what lets "--position
            // -15" pass a negative number.
            o.value = args[++i];
        }
        options.append(o);
    }
    return options;
}

// The match is exact and case-sensitive, so "DE" is refused like any other text.
int LanguageOption(const QString& value)
{
    if (value == QLatin1String("de"))
        return 1;
    if (value == QLatin1String("en"))
        return 2;
    throw Error(QStringLiteral("--lang %1: expected de or en").arg(value).toStdString());
}

QString OptionName(Question question)
{
    for (const AnswerOption& o : Options)
        if (o.question == question)
            return QString::fromLatin1(o.name);
    return QString();
}

// A false result leaves the answers untouched, so the caller can try the name as an option of its
// own. Number texts are stored unread; a malformed one is noticed only in ParametersFromOptions.
bool ApplyAnswerOption(const QString& name, const QString& value, DialogueAnswers& answers)
{
    for (const AnswerOption& o : Options) {
        if (name != QLatin1String(o.name))
            continue;
        if (QChar* c = CharAnswer(answers, o.question)) {
            // As the dialogue keeps the last character typed; an empty answer
            // would leave the default in force unnoticed, so it is refused.
            if (value.isEmpty())
                throw Error(QStringLiteral("--%1: the answer must not be empty").arg(name).toStdString());
            *c = value.back();
        } else {
            *TextAnswer(answers, o.question) = value;
        }
        return true;
    }
    return false;
}

QString AnswerText(const DialogueAnswers& answers, Question question)
{
    // The two lookups need a changeable object, so they get a local copy; the text is copied out
    // before that copy goes away.
    DialogueAnswers a = answers;
    if (QChar* c = CharAnswer(a, question))
        return QString(*c);
    if (QString* t = TextAnswer(a, question))
        return *t;
    return QString();
}

// Reading comes first and checking second, since the check needs numbers. Both failures quote the
// answer as typed, not the converted number; language affects only the check's message, as the
// reading errors are worded here in English.
ParameterSet ParametersFromOptions(const DialogueAnswers& answers, int language)
{
    ParameterSet p;
    try {
        p = ReadAnswers(answers);
    } catch (const AnswerError& e) {
        // These three answers are counts or milliseconds, so the message asks for a whole number;
        // other unreadable answers are reported as not a number.
        const bool whole = e.question == Question::RayCount || e.question == Question::PictureCount
                           || e.question == Question::Pause;
        // One arg call with all three texts fills the places in a single pass, so a "%1" typed by
        // the user is not itself replaced.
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

// The defaults in brackets and the limit of 29 rays are plain text, not taken from the code that
// applies them, so a change there has to be repeated here.
QString AnswerOptionsHelp()
{
    return QStringLiteral(
        "The parameter dialogue's answers (read as the dialogue reads them):\n"
        "  --object s|q           stick or block (q or Q: block)              [s]\n"
        "  --simultaneous CH      simultaneous emission (j, J, y or Y: yes)   [j]\n"
        "  --flight f|v           front flight or pass flight (v or V: pass)  [f]\n"
        "  --relativistic CH      relativistic calculation (j/J/y/Y: yes)     [n]\n"
        "  --forward CH           forward calculation (j/J/y/Y: yes); not\n"
        "                         used with simultaneous emission             [j]\n"
        "                         (of a longer text the last character counts)\n"
        "  --length X             length of the object                        [100]\n"
        "  --velocity X           speed as a fraction of the speed of light   [0.8]\n"
        "  --position X           position of the front at the photo          [-15]\n"
        "                         (a comma may stand for the decimal point)\n"
        "  --rays N               light rays per row (above 29 count as 29)   [13]\n"
        "  --pictures N           number of calculated pictures               [100]\n"
        "  --pause MS             pause between two pictures in ms            [10]\n");
}

} // namespace lumorra
