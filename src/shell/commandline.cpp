#include "shell/commandline.h"

#include "simulation/answeroptions.h"

namespace lumorra {

namespace {

[[noreturn]] void Refuse(const QString& message)
{
    throw Error(message.toStdString());
}

} // namespace

LaunchOptions ParseLaunchArguments(const QStringList& args)
{
    LaunchOptions o;
    const QList<CommandOption> options =
        SplitCommandLine(args,
                         {QStringLiteral("help"), QStringLiteral("version"), QStringLiteral("start"),
                          QStringLiteral("spacetime"), QStringLiteral("measure"), QStringLiteral("legend")},
                         {QStringLiteral("lang"), QStringLiteral("preset")});
    for (const auto& [name, value] : options) {
        if (name == QLatin1String("help"))
            o.help = true;
        else if (name == QLatin1String("version"))
            o.version = true;
        else if (name == QLatin1String("start"))
            o.start = true;
        else if (ApplyViewOption(name, o.views))
            continue;
        else if (name == QLatin1String("lang"))
            o.language = LanguageOption(value);
        else if (name == QLatin1String("preset")) {
            if (value.trimmed().isEmpty())
                Refuse(QStringLiteral("--preset: the name must not be empty"));
            o.preset = value;
        } else {
            // Read at once, so that an empty character answer is refused here.
            DialogueAnswers a;
            ApplyAnswerOption(name, value, a);
            o.answerOptions.append({name, value});
        }
    }
    return o;
}

DialogueAnswers LaunchAnswers(const LaunchOptions& o, const QList<Preset>& presets)
{
    DialogueAnswers a;
    if (o.language == 2) {
        // As choosing English at the language prompt does.
        a.ForwardAnswer = u'y';
        a.SimultaneousAnswer = u'y';
    }
    if (!o.preset.isEmpty()) {
        const Preset* preset = FindPreset(presets, o.preset);
        if (!preset)
            Refuse(QStringLiteral("--preset %1: no such preset").arg(o.preset));
        a = preset->answers;
    }
    for (const auto& [name, value] : o.answerOptions)
        ApplyAnswerOption(name, value, a);
    // Numbers that do not read are refused as the renderer refuses them; the
    // whole check only when the run is to start at once (otherwise they are
    // the defaults the dialogue offers, which may be corrected there).
    try {
        ReadAnswers(a);
    } catch (const AnswerError& e) {
        Refuse(QStringLiteral("--%1 %2: not a number").arg(OptionName(e.question), e.text));
    }
    if (o.start)
        ParametersFromOptions(a, o.language == 1 ? 1 : 2);
    return a;
}

QString LaunchVersion()
{
    return QStringLiteral("Lumorra 4.0\n");
}

QString LaunchUsage()
{
    return QStringLiteral("Usage: Lumorra [options]\n"
                          "Shows why a fast object looks different on a photograph.\n"
                          "\n")
           + AnswerOptionsHelp()
           + QStringLiteral("\n"
                            "These answers become the defaults of the parameter dialogue.\n"
                            "\n"
                            "  --lang de|en           the language: no language prompt and no\n"
                            "                         information page\n"
                            "  --preset NAME          start from a preset (its name in either language)\n"
                            "  --start                run the answers at once\n"
                            "  --spacetime            the space-time diagram below the plan view\n"
                            "  --measure              a table of the picture's measurements\n"
                            "  --legend               a key to the lines of the picture\n"
                            "  --help                 show this text\n"
                            "  --version              show the version\n"
                            "\n"
                            "Exit status: 0, or 2 for a bad option.\n");
}

} // namespace lumorra
