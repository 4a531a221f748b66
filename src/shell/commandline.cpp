/*
 * Turns the argument list into LaunchOptions and then into the answers the program starts with.
 * ParseLaunchArguments sorts the options into their fields and keeps the preset as a bare name.
 * LaunchAnswers takes the same struct, looks that name up, puts the answers together and checks
 * them, so it has to run second. It also writes back into the struct: fitView and look.visibility
 * are settled only once it has returned. Bad input leaves both functions as a raised Error.
 */
#include "shell/commandline.h"

#include "kernel/error.h"

namespace lumorra {

namespace {

[[noreturn]] void Refuse(const QString& message)
{
    throw Error(message.toStdString());
}

} // namespace

// Nothing acts on an option here: help and version only set their flags and the loop goes on, so
// an empty --preset after --help is still refused. If lang, style or preset comes twice in the
// list, the later value stands.
LaunchOptions ParseLaunchArguments(const QStringList& args)
{
    LaunchOptions o;
    // The first list names options whose value is not read below, the second those whose value is.
    // A new option needs its name here, a branch in the loop and its lines in LaunchUsage, which
    // are written by hand.
    const QList<CommandOption> options =
        SplitCommandLine(args,
                         {QStringLiteral("help"), QStringLiteral("version"), QStringLiteral("start"),
                          QStringLiteral("spacetime"), QStringLiteral("measure"), QStringLiteral("legend"),
                          QStringLiteral("camera"), QStringLiteral("doppler"), QStringLiteral("bw"),
                          QStringLiteral("projector"), QStringLiteral("visibility")},
                         {QStringLiteral("lang"), QStringLiteral("preset"), QStringLiteral("style")});
    for (const auto& [name, value] : options) {
        if (name == QLatin1String("help"))
            o.help = true;
        else if (name == QLatin1String("version"))
            o.version = true;
        else if (name == QLatin1String("start"))
            o.start = true;
        else if (ApplyViewOption(name, o.views) || ApplyLookOption(name, o.look))
            continue;
        else if (name == QLatin1String("lang"))
            o.language = LanguageOption(value);
        else if (name == QLatin1String("style")) {
            // The style alone does not tell whether it came from the command line, so styleGiven
            // is set along with it.
            o.look.style = StyleOption(value);
            o.styleGiven = true;
        }
        else if (name == QLatin1String("preset")) {
            // trimmed() serves this test alone: a name of nothing but blanks is refused, any other
            // is stored as it was typed.
            if (value.trimmed().isEmpty())
                Refuse(QStringLiteral("--preset: the name must not be empty"));
            o.preset = value;
        } else {
            // Takes whatever no branch above has claimed, so a new option has to be tested before
            // this point.
            ReadAnswerOption(name, value, o.answers);
        }
    }
    return o;
}

// fitView is set anew on each call, while look.visibility is only ever switched on, so
// --visibility holds even with a preset that does not ask for it. An unknown name raises in the
// first lookup, before the struct is changed.
DialogueAnswers LaunchAnswers(LaunchOptions& o, const QList<Preset>& presets)
{
    // A demonstration that needs the fitted view brings it along.
    o.fitView = !o.preset.isEmpty() && PresetOption(presets, o.preset).fitView;
    // And one that marks what is hidden, its marks.
    if (!o.preset.isEmpty() && PresetOption(presets, o.preset).visibility)
        o.look.visibility = true;
    // Null stands for no preset.
    const DialogueAnswers* preset = o.preset.isEmpty() ? nullptr : &PresetOption(presets, o.preset).answers;
    // Without --lang the language passed here is Unchosen, whereas the check below then gets
    // English.
    const DialogueAnswers a = CommandLineAnswers(o.answers, preset, o.language);
    // A set that cannot run is refused here, before any window: also when it
    // only becomes the dialogue's defaults.
    ParametersFromOptions(a, o.language == Language::German ? Language::German : Language::English);
    // The check's own result is dropped; it is called only for the Error it may raise.
    return a;
}

QString LaunchVersion()
{
    return QStringLiteral("Lumorra 4.0\n");
}

// The answer options and the presets come from their own help functions; the exit status follows
// the preset names as the last lines.
QString LaunchUsage(const QList<Preset>& presets)
{
    return QStringLiteral("Usage: Lumorra [options]\n"
                          "Shows why a fast object looks different on a photograph.\n"
                          "\n")
           + AnswerOptionsHelp()
           + QStringLiteral("\n"
                            "These answers become the defaults of the parameter dialogue; they stand\n"
                            "over a preset's answers, wherever they stand on the line. The whole set is\n"
                            "checked at start, as a run would check it.\n"
                            "\n"
                            "  --lang de|en           the language: no language prompt and no\n"
                            "                         information page\n"
                            "  --preset NAME          start from a preset (its name in either language)\n"
                            "  --start                run the answers at once\n"
                            "  --spacetime            the space-time diagram below the plan view\n"
                            "  --measure              a table of the picture's measurements\n"
                            "  --legend               a key to the lines of the picture\n"
                            "  --camera               the camera picture (\"Kamerabild\"): what the camera\n"
                            "                         photographs, in three dimensions\n"
                            "  --doppler              the camera picture in Doppler colours\n"
                            "                         (\"Dopplerfarben\")\n"
                            "  --bw                   start in black and white (\"schwarzweiß\"), for\n"
                            "                         printing: black on white, the rays dotted\n"
                            "  --projector            start with \"Projektor\" on: lines and letters grow\n"
                            "                         with the window's height, bright axis labels\n"
                            "  --visibility           start with \"Sichtbarkeit\" on: what the object\n"
                            "                         hides of itself dim and dashed\n"
                            "  --style classic|modern|light\n"
                            "                         the picture's style (\"Stil\"): classic as ever;\n"
                            "                         modern smooth lines and sans letters on a dark\n"
                            "                         page; light the same on a white page. Without it,\n"
                            "                         the style chosen last in the menu\n"
                            "  --help                 show this text\n"
                            "  --version              show the version\n"
                            "\n")
           + PresetsHelp(presets)
           + QStringLiteral("\n"
                            "Exit status: 0, or 2 for a bad option or a parameter set that cannot run.\n");
}

} // namespace lumorra
