#include "shell/runcommands.h"

#include "kernel/host.h"
#include "kernel/kernel.h"
#include "model/parametererror.h"
#include "model/parameters.h"
#include "model/questions.h"
#include "shell/commandguard.h"
#include "shell/informationpages.h"
#include "shell/parameterform.h"
#include "shell/runcontrols.h"
#include "shell/runloop.h"
#include "simulation/simulation.h"

#include <QDialog>

#include <exception>

namespace lumorra {

namespace {

// A refused set's box names the problem and, as the form shows it beside its
// field, the question and the answer it comes from.
QString RefusalText(const Simulation& sim, const ParameterProblem& problem)
{
    const QString prompt = sim.Dialogue().Text(QuestionOf(problem.question).prompt).trimmed();
    return QStringLiteral("%1\n\n%2: %3")
        .arg(problem.message, prompt, AnswerText(sim.Dialogue().Answers, problem.question));
}

} // namespace

RunCommands::RunCommands(Kernel& kernel, RunLoop& loop, InformationPages& pages, RunControls& controls,
                         CommandGuard& guard, QWidget* window)
    : QObject(window), k_(kernel), loop_(loop), pages_(pages), controls_(controls), guard_(guard), window_(window)
{
    setObjectName(QStringLiteral("runCommands"));
}

void RunCommands::SetSimulation(Simulation* sim, const QString& builtInPresets, const QString& userPresets)
{
    sim_ = sim;
    builtInPresets_ = builtInPresets;
    userPresets_ = userPresets;
}

void RunCommands::StartByQuestions()
{
    loop_.Wake();
    loop_.SetStepEnabled(false);
    pages_.Hide();
    // The questions clear the picture: no run is shown while they are asked.
    controls_.Hide();
    try {
        if (k_.Program().InputProcedure)
            k_.Program().InputProcedure();
        loop_.SetStepEnabled(true);
        emit runStarted();
    } catch (const ProgramEnding&) {
        // "Abbruch": the event loop is returning and takes the window with it.
        loop_.Stop();
        return;
    } catch (const ParameterError& e) {
        // The step stays off until a Start completes; the caption loses "Input".
        loop_.Wake();
        emit pictureChanged(false);
        guard_.Report(sim_ ? RefusalText(*sim_, e.problem) : QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        loop_.Wake();
        emit pictureChanged(false);
        guard_.Report(QString::fromUtf8(e.what()));
    }
    emit pictureChanged(false);
    emit runChanged();
}

void RunCommands::EditParameters()
{
    loop_.Wake();
    if (sim_ == nullptr)
        return;
    pages_.Hide();
    // A finished picture stands behind the form: the slider redraws it live.
    const bool ended = sim_->RunShown() && !sim_->AnimationRunning();
    const ParameterSet before = sim_->RunParameters();
    bool previewed = false;
    ParameterForm form(*sim_, sim_->Dialogue().Answers, builtInPresets_, userPresets_, window_);
    // Once per start of the program: the same broken file is not told again.
    if (!form.PresetError().isEmpty() && form.PresetError() == presetWarningShown_)
        form.SkipPresetWarning();
    presetWarningShown_ = form.PresetError();
    connect(&form, &ParameterForm::velocityPreview, this, [&](double velocity, bool held) {
        if (ended && sim_->PreviewVelocity(velocity, held)) {
            previewed = true;
            emit pictureChanged(true);
            emit runChanged();
        }
    });
    if (form.exec() != QDialog::Accepted) {
        if (previewed) {
            // Cancelled: the run shown before the form comes back.
            guard_.Run([&] {
                sim_->StartRun(before);
                sim_->GoToLastFrame();
            });
            emit pictureChanged(false);
            emit runChanged();
        }
        return;
    }
    sim_->Dialogue().Answers = form.Answers();
    if (form.PresetFitsView())
        emit fitViewWanted();
    if (form.PresetMarksHidden())
        emit visibilityWanted();
    if (form.Style() != sim_->Style())
        emit styleWanted(form.Style());
    StartFromForm();
}

void RunCommands::StartFromForm()
{
    // As "Start" leaves it: the text page goes, the run begins at its first frame.
    if (pages_.DismissTextPage())
        emit pictureChanged(false);
    guard_.Run([this] {
        k_.Program().Status.SetCaption(QString());
        // In single steps the first picture comes at once: the old run's
        // picture and header would stand under the new caption meanwhile.
        sim_->StartRunFromAnswers(sim_->Dialogue().Answers);
        loop_.SetStepEnabled(true);
        emit runStarted();
    });
    emit pictureChanged(false);
    emit runChanged();
}

} // namespace lumorra
