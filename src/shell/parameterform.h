#pragma once
// All answers of the parameter dialogue in one modal form, with the named
// demonstrations (presets) and a velocity slider for a live preview. It reads
// and checks the answers exactly as the question dialogue does, and knows
// nothing of the main window: whoever opens it reads Answers() once exec()
// returns Accepted.

#include "dialogue/preset.h"
#include "kernel/language.h"
#include "model/dialogueanswers.h"
#include "model/parameterproblem.h"
#include "model/question.h"
#include "picture/look.h"
#include "simulation/simulation.h"

#include <QChar>
#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QHideEvent;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QSlider;

namespace lumorra {

class ProblemLine;

class ParameterForm : public QDialog {
    Q_OBJECT
public:
    // Texts come from the text table in sim.K.Language() (none chosen yet
    // reads as English); the fields start from answers. The presets are read
    // from both files (see LoadPresets); userPresets is where "Save as..."
    // writes, and an empty path disables it. sim must outlive the form.
    ParameterForm(const Simulation& sim, const DialogueAnswers& answers, const QString& builtInPresets,
                  const QString& userPresets, QWidget* parent = nullptr);

    // The form's answers, numbers as typed; choices as the dialogue reads them
    // (s/q, f/v, j or y by the language, n). With simultaneous emission the
    // forward answer is the one the form was given (or the last one chosen).
    DialogueAnswers Answers() const;
    // Why the answers cannot run (numbers that do not read, or what the check
    // finds), each shown beside its field, in question order; empty exactly
    // while Start is enabled. Problem() is the first of them.
    const std::vector<ParameterProblem>& Problems() const { return problems_; }
    std::optional<ParameterProblem> Problem() const
    {
        return problems_.empty() ? std::nullopt : std::optional(problems_.front());
    }

    // Fills every field from answers, as choosing a preset does.
    void SetAnswers(const DialogueAnswers& answers);

    // The presets as the combo box lists them, and the message about broken
    // preset files that the form shows once when it first opens (empty: none).
    const QList<Preset>& Presets() const { return presets_; }
    // The preset chosen last needs the fitted view; the window switches it on.
    bool PresetFitsView() const { return presetFitsView_; }
    // The preset chosen last marks what the object hides; the window switches "Sichtbarkeit" on.
    bool PresetMarksHidden() const { return presetMarksHidden_; }
    QString PresetError() const { return presetError_; }
    // The picture's style chosen in the form (it starts as the simulation's).
    PictureStyle Style() const;
    // The message about broken preset files was shown before in this start of
    // the program: the form does not show it again.
    void SkipPresetWarning() { presetErrorShown_ = true; }

    // The slider's range: 0 to 0.99 c in steps of 0.01.
    static constexpr int SliderSteps = 99;

signals:
    // The velocity the user moved the slider to (0 to 0.99; 0 cannot run, so
    // the receiver checks before it draws). Not sent for typed velocities.
    // held: the slider is still held (the view keeps its scale until it is let go).
    void velocityPreview(double velocity, bool held);

public slots:
    // Only while the answers can run.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    // Where the form is closed it opens next time, in this session or a later
    // one (the program's settings), so it can stand beside the picture the
    // slider redraws; a place no screen shows any more is forgotten.
    void hideEvent(QHideEvent* event) override;

private:
    QString Say(const char* german, const char* english) const;
    QString Prompt(Question question) const;
    // The rows, one or two for each question of the table, in its order.
    QGridLayout* BuildFields();
    void BuildPresetRow(QGridLayout* grid, int row);
    void BuildStyleRow(QGridLayout* grid, int row);
    void AddChoiceRow(QGridLayout* grid, int row, Question question);
    void AddYesNoRow(QGridLayout* grid, int row, Question question);
    QLineEdit* AddNumberRow(QGridLayout* grid, int row, Question question);
    QSlider* MakeVelocitySlider(const QString& name);
    void ConnectUnusedAnswers();
    QHBoxLayout* BuildButtons();
    void RestorePlace();
    void Revalidate();
    void ChoosePreset(int index);
    void FillPresetBox();
    void SaveAs();
    void ShowMessage(const QString& text);
    void SliderMoved(int value);
    void VelocityTyped(const QString& text);

    const Simulation& sim_;
    Language language_;
    QString builtInFile_, userFile_;
    QList<Preset> presets_;
    bool presetFitsView_ = false;
    bool presetMarksHidden_ = false;
    QString presetError_;
    bool presetErrorShown_ = false;

    QComboBox* presetBox_;
    QComboBox* styleBox_ = nullptr;
    QPushButton* saveAsButton_;
    // The fields of the questions, by kind: a choice's two buttons (first
    // and second meaning), a yes/no box, a number's line.
    QMap<Question, std::pair<QRadioButton*, QRadioButton*>> choices_;
    QMap<Question, QCheckBox*> yesNo_;
    QMap<Question, QLineEdit*> numbers_;
    QSlider* velocitySlider_ = nullptr;
    QMap<Question, ProblemLine*> problemLabels_;
    ProblemLine* generalProblem_;
    ProblemLine* raysNote_ = nullptr;   // "29 rays are drawn" under the rays' field
    QPushButton* startButton_;
    QPushButton* cancelButton_;

    // An answer as given, kept while the answer before it leaves it unused
    // (forward, with simultaneous emission).
    QMap<Question, QChar> keptAnswers_;
    bool filling_ = false;   // fields set by the form itself, not by the user
    std::vector<ParameterProblem> problems_;
};

} // namespace lumorra
