#include "model/preparedrun.h"

#include "model/parameters.h"

#include <algorithm>
#include <utility>

namespace lumorra {

namespace {

// The fitted view's forward run: from the object's entry into the window made
// for the standard run (which holds every later place of the object), or from
// the earliest emission where that comes first; only then the window grows to
// the object at that start.
void FitForwardRun(const ParameterSet& p, const SceneGeometry& scene, const PointTableType& other,
                   WorldWindow& window, RunTimeline& timeline)
{
    const double entry = EntryTime(p, scene, window);
    const double start = std::min(entry, EarliestEmission(p, scene));
    if (start < entry)
        window = FittedWindow(p, scene, start, 0.0, other);
    timeline = RunTimeline(true, p.Simultaneous, start, StepToPhoto(start, p.PictureCount), 0.0);
}

} // namespace

std::variant<PreparedRun, ParameterProblem> PrepareRun(const ParameterSet& p, Language language)
{
    PreparedRun run;
    try {
        run.scene_ = DeriveScene(p, language);
    } catch (const ParameterError& e) {
        return e.problem;
    }
    run.parameters_ = p;
    // The other calculation differs only in the block's depth; should that set
    // fail where this one runs, the comparison shows this outline again rather
    // than refuse the run.
    ParameterSet other = p;
    other.Relativistic = !p.Relativistic;
    try {
        run.other_ = DeriveScene(other, language, run.scene_.PointTable).PointTable;
    } catch (const ParameterError&) {
        run.other_ = run.scene_.PointTable;
    }
    run.timeline_ = TimelineOf(p, run.scene_);
    run.standard_ = StandardWindow(run.scene_);
    run.fitted_ = FittedWindow(p, run.scene_, run.scene_.StartTime,
                               run.timeline_.FrameTime(run.timeline_.LastFrame().value_or(0)), run.other_);
    run.fittedTimeline_ = run.timeline_;
    if (p.Forward)
        FitForwardRun(p, run.scene_, run.other_, run.fitted_, run.fittedTimeline_);
    return run;
}

PreparedRun RequireRun(const ParameterSet& p, Language language)
{
    auto result = PrepareRun(p, language);
    if (auto* problem = std::get_if<ParameterProblem>(&result))
        throw ParameterError(std::move(*problem));
    return std::move(std::get<PreparedRun>(result));
}

PreparedRun RequireRun(const DialogueAnswers& answers, Language language)
{
    return RequireRun(ReadAnswers(answers), language);
}

std::optional<ParameterProblem> CheckParameters(const ParameterSet& p, Language language)
{
    auto result = PrepareRun(p, language);
    if (auto* problem = std::get_if<ParameterProblem>(&result))
        return std::move(*problem);
    return std::nullopt;
}

} // namespace lumorra
