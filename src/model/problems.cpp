// Every problem of a set of answers at once, for a form that shows each one
// beside its field; the question dialogue and the command lines name only the
// first (CheckParameters).

#include "model/problems.h"

#include "model/parameters.h"
#include "model/preparedrun.h"
#include "model/questions.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace lumorra {

std::vector<ParameterProblem> ParameterProblems(const ParameterSet& p, Language language)
{
    std::vector<ParameterProblem> problems = SingleAnswerProblems(p, language);
    // Overflow and a point on the camera come from answers together; they are
    // only worth naming once each answer is sound on its own.
    if (problems.empty())
        if (std::optional<ParameterProblem> problem = CheckParameters(p, language))
            problems.push_back(std::move(*problem));
    return problems;
}

std::vector<ParameterProblem> AnswerProblems(const DialogueAnswers& answers, Language language)
{
    std::vector<ParameterProblem> problems;
    // An answer that does not read stands in as its default, so that the
    // others can be read and checked; its own check is then left out.
    DialogueAnswers readable = answers;
    DialogueAnswers defaults;
    for (const QuestionInfo& q : QuestionTable()) {
        double value = 0;
        if (!q.text || ReadNumberAnswer(q.question, readable.*q.text, value))
            continue;
        problems.push_back({q.question, NotANumber(q.question, language)});
        readable.*q.text = defaults.*q.text;
    }
    const ParameterSet p = ReadAnswers(readable);
    if (problems.empty())
        return ParameterProblems(p, language);

    const auto unread = [&problems](Question q) {
        return std::any_of(problems.begin(), problems.end(), [q](const ParameterProblem& u) { return u.question == q; });
    };
    std::vector<ParameterProblem> others;
    for (ParameterProblem& problem : SingleAnswerProblems(p, language))
        if (!unread(problem.question))
            others.push_back(std::move(problem));
    problems.insert(problems.end(), std::make_move_iterator(others.begin()), std::make_move_iterator(others.end()));
    std::stable_sort(problems.begin(), problems.end(),
                     [](const ParameterProblem& a, const ParameterProblem& b) { return a.question < b.question; });
    return problems;
}

} // namespace lumorra
