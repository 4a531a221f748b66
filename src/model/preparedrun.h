#pragma once
// A run, prepared once from its parameter set: the set, the whole scene with
// its light rays, the other calculation's emission points (for the comparison
// outline), the timelines and world windows of both views. Everything that draws a
// frame, steps a run or writes its table reads it; nothing changes it once
// made, so several views, the export thread and the window may share one.
// Each view has its own world window and timeline.

#include "kernel/language.h"
#include "model/dialogueanswers.h"
#include "model/parametererror.h"
#include "model/parameterproblem.h"
#include "model/parameterset.h"
#include "model/scene.h"
#include "model/timeline.h"

#include <optional>
#include <variant>

namespace lumorra {

class PreparedRun {
public:
    const ParameterSet& Parameters() const { return parameters_; }
    const SceneGeometry& Scene() const { return scene_; }
    // The run's emission points, rows 1..RowCount, points 1..RayCount.
    const PointTableType& Points() const { return scene_.PointTable; }
    // The same points by the other calculation (relativistic for a classical
    // run and the other way round).
    const PointTableType& OtherPoints() const { return other_; }
    // The timeline of the run in the fitted or the standard view. Forward, the
    // fitted view's run starts when the whole object has come into that view
    // (EntryTime), or earlier where light leaves before then, so that every
    // emission is seen; backward both are the same.
    const RunTimeline& Timeline(bool fitted) const { return fitted ? fittedTimeline_ : timeline_; }
    const WorldWindow& StandardView() const { return standard_; }
    const WorldWindow& FittedView() const { return fitted_; }
    const WorldWindow& View(bool fitted) const { return fitted ? fitted_ : standard_; }

private:
    friend std::variant<PreparedRun, ParameterProblem> PrepareRun(const ParameterSet& p, Language language);
    PreparedRun() = default;

    ParameterSet parameters_;
    SceneGeometry scene_;
    PointTableType other_{};
    RunTimeline timeline_, fittedTimeline_;
    WorldWindow standard_, fitted_;
};

// The run of p, or why it cannot run, named in language (German, else English).
std::variant<PreparedRun, ParameterProblem> PrepareRun(const ParameterSet& p, Language language);
// The same, raising ParameterError for a set that cannot run.
PreparedRun RequireRun(const ParameterSet& p, Language language);
// The run of answers as typed: read (ReadAnswers) and prepared. Raises
// AnswerError for a number that does not read and ParameterError for a set
// that cannot run. Every front end that starts or checks a run from answers
// comes through here.
PreparedRun RequireRun(const DialogueAnswers& answers, Language language);

// Empty when the set can run. Checks everything the scene needs: a speed
// below that of light and not 0, a positive length, 2 or more rays (at most
// MaxRays), a picture count other than 0, and numbers that stay finite
// through the whole scene (emission points, times, the world window).
std::optional<ParameterProblem> CheckParameters(const ParameterSet& p, Language language);

} // namespace lumorra
