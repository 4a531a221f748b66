// The answer options on any text: lines of the input are "name value" pairs
// (as on a command line, or a key and value of a preset file). An option is
// read or refused with an Error; nothing else may escape. Every front end
// checks a set alike: the command lines accept exactly the sets the form
// finds no problem with, and an accepted set runs with a speed between 0
// and 1, at least 1 picture, and, backward, at most pictures + 1 frames.
#include "dialogue/answeroptions.h"
#include "kernel/error.h"
#include "model/preparedrun.h"
#include "model/problems.h"

#include <QStringList>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void Require(bool holds)
{
    if (!holds)
        std::abort();
}

void CheckRun(const lumorra::ParameterSet& p, lumorra::Language language)
{
    Require(p.Velocity > 0 && p.Velocity < 1 && p.PictureCount >= 1);
    const lumorra::PreparedRun run = lumorra::RequireRun(p, language);
    // The standard and the fitted view each run a timeline of their own.
    for (const bool fitted : {false, true}) {
        const lumorra::RunTimeline& timeline = run.Timeline(fitted);
        const std::optional<std::int64_t> frames = timeline.FrameCount();
        Require(frames.has_value() && *frames >= 1);
        if (!p.Forward)
            Require(*frames <= std::int64_t(p.PictureCount) + 1);
        Require(std::isfinite(timeline.Step()) && std::isfinite(timeline.EndTime()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const lumorra::Language language = size % 2 ? lumorra::Language::German : lumorra::Language::English;
    lumorra::AnswerOptions options;
    for (const QString& line : input.split(QLatin1Char('\n'))) {
        const QString name = line.section(QLatin1Char(' '), 0, 0);
        const QString value = line.section(QLatin1Char(' '), 1);
        try {
            lumorra::ReadAnswerOption(name, value, options);
        } catch (const lumorra::Error&) {
        }
    }
    const lumorra::DialogueAnswers answers = lumorra::CommandLineAnswers(options, nullptr, language);
    const bool formAccepts = lumorra::AnswerProblems(answers, language).empty();
    try {
        const lumorra::ParameterSet p = lumorra::ParametersFromOptions(answers, language);
        Require(formAccepts);
        CheckRun(p, language);
    } catch (const lumorra::Error&) {
        Require(!formAccepts);
    }
    return 0;
}
