/*
 * A modal dialog that asks for the parameters of a run. Its rows are built from QuestionTable, and
 * the same table drives SetAnswers, which fills the widgets, and Answers, which reads them back.
 * An edited answer leads to Revalidate, which spreads the problems over the form and enables Start
 * only when there are none; filling_ holds this back while SetAnswers works, so that it happens
 * once at the end. The velocity has a field and a slider that follow each other, and only the
 * slider sends a preview. Presets fill the form through SetAnswers, and the form's place on the
 * screen is kept in the settings.
 */
#include "shell/parameterform.h"

#include "dialogue/presets.h"
#include "kernel/error.h"
#include "model/parameterset.h"
#include "model/problems.h"
#include "model/questions.h"
#include "model/texts.h"
#include "shell/problemline.h"
#include "shell/titlewidth.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QSlider>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace lumorra {

namespace {

// Object names are the question's option name plus a suffix, so the label, the problem line and
// the radio buttons of one question share their beginning.
QString Named(Question q, const char* suffix)
{
    return OptionName(q) + QLatin1String(suffix);
}

// Where the form stood when it was last closed, in the program's settings.
const QLatin1String PlaceGroup("parameterForm");

// Whether a window at frame can be taken hold of: its top edge, where the
// title bar is, on some screen, with enough of it there to drag.
bool Reachable(const QRect& frame)
{
    // On a screen whose available area is 1920 wide, a wide form at left 1880 shows only 40 pixels
    // and does not count, while one at 1872 shows 48 and does. A frame narrower than the grip has
    // to be visible in its full width.
    constexpr int Grip = 48;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        if (frame.top() >= area.top() && frame.top() <= area.bottom() - Grip
            && area.intersected(frame).width() >= std::min(Grip, frame.width()))
            return true;
    }
    return false;
}

} // namespace

// SetAnswers ends in Revalidate, which writes to the problem lines, the rays note and the Start
// button, so it has to come after all of them are made. A language other than German gives an
// English form.
ParameterForm::ParameterForm(const Simulation& sim, const DialogueAnswers& answers, const QString& builtInPresets,
                             const QString& userPresets, QWidget* parent)
    : QDialog(parent),
      sim_(sim),
      language_(sim.K.Language() == Language::German ? Language::German : Language::English),
      builtInFile_(builtInPresets),
      userFile_(userPresets)
{
    setObjectName(QStringLiteral("ParameterForm"));
    SetWholeTitle(*this, Say("Parameter", "Parameters"));
    setModal(true);

    const PresetList loaded = LoadPresets(builtInFile_, userFile_, language_);
    presets_ = loaded.presets;
    presetError_ = loaded.error;

    // Widgets are made in the order they are shown, which is the Tab order.
    QGridLayout* grid = BuildFields();
    generalProblem_ = new ProblemLine(this, QStringLiteral("generalProblem"));
    QHBoxLayout* buttons = BuildButtons();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(generalProblem_);
    layout->addStretch();
    layout->addLayout(buttons);

    FillPresetBox();
    SetAnswers(answers);
    RestorePlace();
}

// One grid row for each question, except that a number takes two, the second for its problem line.
// A new kind of row that needs more than one grid row must advance row by as much, or the next
// question lands on top of it.
QGridLayout* ParameterForm::BuildFields()
{
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    int row = 0;
    BuildPresetRow(grid, row++);
    for (const QuestionInfo& q : QuestionTable()) {
        switch (q.kind) {
        case AnswerKind::Choice:
            AddChoiceRow(grid, row++, q.question);
            break;
        case AnswerKind::YesNo:
            AddYesNoRow(grid, row++, q.question);
            break;
        case AnswerKind::Real:
        case AnswerKind::Whole:
            numbers_[q.question] = AddNumberRow(grid, row, q.question);
            row += 2;   // the field and its problem
            break;
        }
    }
    BuildStyleRow(grid, row);
    // Only now do all the yes/no boxes exist that this looks up.
    ConnectUnusedAnswers();
    return grid;
}

// The style is not one of the dialogue's answers: it starts from the simulation, is read through
// Style, and neither Answers nor a chosen preset touches it.
void ParameterForm::BuildStyleRow(QGridLayout* grid, int row)
{
    auto* label = new QLabel(Say("Stil", "Style"), this);
    label->setObjectName(QStringLiteral("styleLabel"));
    styleBox_ = new QComboBox(this);
    styleBox_->setObjectName(QStringLiteral("style"));
    styleBox_->addItem(Say("klassisch", "classic"), int(PictureStyle::Classic));
    styleBox_->addItem(Say("modern", "modern"), int(PictureStyle::Modern));
    styleBox_->addItem(Say("hell", "light"), int(PictureStyle::Light));
    // Found by its stored value and not by position, so the entries can change their order as long
    // as each keeps its own value.
    styleBox_->setCurrentIndex(styleBox_->findData(int(sim_.Style())));
    label->setBuddy(styleBox_);
    grid->addWidget(label, row, 0);
    grid->addWidget(styleBox_, row, 1);
}

PictureStyle ParameterForm::Style() const
{
    return PictureStyle(styleBox_->currentData().toInt());
}

// For questions of the kind Choice only, since the question's pair of letters is dereferenced
// unchecked. The first button stands for the first letter of the pair, the second for the other;
// Answers and SetAnswers rely on that order.
void ParameterForm::AddChoiceRow(QGridLayout* grid, int row, Question question)
{
    const ChoiceLetters& letters = *QuestionOf(question).choice;
    auto* label = new QLabel(Prompt(question), this);
    label->setObjectName(Named(question, "Label"));
    const auto button = [&](const ChoiceMeaning& meaning) {
        auto* b = new QRadioButton(Say(meaning.german, meaning.english), this);
        b->setObjectName(Named(question, meaning.name));
        return b;
    };
    QRadioButton* first = button(letters.first);
    QRadioButton* second = button(letters.second);
    choices_[question] = {first, second};
    // All radio buttons of the form have the same parent, so without a group for each question a
    // choice in one row would clear the choice in another.
    auto* group = new QButtonGroup(this);
    group->addButton(first);
    group->addButton(second);
    auto* box = new QHBoxLayout;
    box->addWidget(first);
    box->addWidget(second);
    box->addStretch();
    grid->addWidget(label, row, 0);
    grid->addLayout(box, row, 1);
    // The two exclude each other, so a change of the choice toggles the first one either way;
    // listening to both would validate twice.
    connect(first, &QRadioButton::toggled, this, &ParameterForm::Revalidate);
}

void ParameterForm::AddYesNoRow(QGridLayout* grid, int row, Question question)
{
    auto* check = new QCheckBox(Prompt(question), this);
    check->setObjectName(OptionName(question));
    grid->addWidget(check, row, 0, 1, 2);
    connect(check, &QCheckBox::toggled, this, &ParameterForm::Revalidate);
    yesNo_[question] = check;
}

void ParameterForm::ConnectUnusedAnswers()
{
    // The dialogue does not ask an answer that a yes before it leaves unused
    // (forward, with simultaneous emission): its box is off meanwhile, and
    // the answer as given is kept.
    for (const QuestionInfo& q : QuestionTable()) {
        if (!q.unusedAfterYes)
            continue;
        QCheckBox* box = yesNo_.value(q.question);
        // A disabled box keeps its check mark, so the answer is visible again unchanged when the
        // other box is cleared.
        connect(yesNo_.value(*q.unusedAfterYes), &QCheckBox::toggled, box, [box](bool on) { box->setEnabled(!on); });
        // SetAnswers stores the letter exactly as it was given; without the test for filling_ its
        // setChecked could replace it here by the form's own letter for the same answer.
        connect(box, &QCheckBox::toggled, this, [this, question = q.question](bool on) {
            if (!filling_)
                keptAnswers_[question] = LetterFor(question, on, language_);
        });
    }
}

QHBoxLayout* ParameterForm::BuildButtons()
{
    startButton_ = new QPushButton(Say("Start", "Start"), this);
    startButton_->setObjectName(QStringLiteral("start"));
    // Enter in a field starts the run; while the button is disabled because of a problem, Enter
    // does nothing.
    startButton_->setDefault(true);
    connect(startButton_, &QPushButton::clicked, this, &ParameterForm::accept);
    cancelButton_ = new QPushButton(Say("Abbrechen", "Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("cancel"));
    connect(cancelButton_, &QPushButton::clicked, this, &ParameterForm::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(startButton_);
    buttons->addWidget(cancelButton_);
    return buttons;
}

// Nothing saved yet leaves the placement to the dialog. A saved size is raised to the smallest the
// present contents need, for instance when the labels have become longer in the other language,
// and the place is tested with that size. A place on a screen that is gone is ignored together
// with its size.
void ParameterForm::RestorePlace()
{
    QSettings settings;
    settings.beginGroup(PlaceGroup);
    if (!settings.contains(QStringLiteral("position")))
        return;
    const QPoint position = settings.value(QStringLiteral("position")).toPoint();
    const QSize saved = settings.value(QStringLiteral("size")).toSize();
    const QSize size = saved.isValid() ? saved.expandedTo(minimumSizeHint()) : sizeHint();
    // Otherwise the dialog's own placement, over its parent, as at the first opening.
    if (!Reachable(QRect(position, size)))
        return;
    resize(size);
    move(position);
}

// Runs however the form is closed, by Start or by Cancel.
void ParameterForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Minimised by the window system, not closed.
    if (event->spontaneous())
        return;
    QSettings settings;
    settings.beginGroup(PlaceGroup);
    // pos and move both count from the window's frame, so the form does not shift by the height of
    // its title bar from one opening to the next.
    settings.setValue(QStringLiteral("position"), pos());
    settings.setValue(QStringLiteral("size"), size());
}

QString ParameterForm::Say(const char* german, const char* english) const
{
    // The qualification is needed: inside the class the plain name finds this member, which hides
    // the function of the namespace.
    return lumorra::Say(language_, german, english);
}

// A prompt ending in "Forward (y/n) ?" becomes "Forward?". The text is trimmed first because the
// pattern is anchored at the end; a prompt without a bracket before its question mark stays as it
// is.
QString ParameterForm::Prompt(Question question) const
{
    // The dialogue's own question, without its blanks and its "(j/n) ?" tail:
    // here the widget is the answer.
    static const QRegularExpression choiceTail(QStringLiteral("\\s*\\([^()]*\\)\\s*\\?$"));
    QString text = TableText(QuestionOf(question).prompt, language_).trimmed();
    text.replace(choiceTail, QStringLiteral("?"));
    return text;
}

void ParameterForm::BuildPresetRow(QGridLayout* grid, int row)
{
    auto* label = new QLabel(Say("Vorführung", "Demonstration"), this);
    label->setObjectName(QStringLiteral("presetsLabel"));
    presetBox_ = new QComboBox(this);
    presetBox_->setObjectName(QStringLiteral("presets"));
    presetBox_->setPlaceholderText(Say("(Vorführung wählen)", "(choose a demonstration)"));
    presetBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated comes only from the user's choice. currentIndexChanged would also fire when
    // FillPresetBox and SaveAs set the index, and would overwrite the answers in the form.
    connect(presetBox_, &QComboBox::activated, this, &ParameterForm::ChoosePreset);
    label->setBuddy(presetBox_);
    saveAsButton_ = new QPushButton(Say("Speichern als...", "Save as..."), this);
    saveAsButton_->setObjectName(QStringLiteral("saveAs"));
    // Without a file for the user's presets there is nowhere to save to.
    saveAsButton_->setEnabled(!userFile_.isEmpty());
    connect(saveAsButton_, &QPushButton::clicked, this, &ParameterForm::SaveAs);

    auto* box = new QHBoxLayout;
    box->addWidget(presetBox_, 1);
    box->addWidget(saveAsButton_);
    grid->addWidget(label, row, 0);
    grid->addLayout(box, row, 1);
}

// Uses row for the field and row + 1 for its problem line, so the caller has to advance by two.
// The velocity's field shares its cell with the slider, which is made before the field's signal is
// connected because VelocityTyped writes to it.
QLineEdit* ParameterForm::AddNumberRow(QGridLayout* grid, int row, Question question)
{
    auto* label = new QLabel(Prompt(question), this);
    label->setObjectName(Named(question, "Label"));
    auto* edit = new QLineEdit(this);
    edit->setObjectName(OptionName(question));
    edit->setAccessibleName(label->text());
    label->setBuddy(edit);
    // Under its field: the form stays narrow.
    auto* problem = new ProblemLine(this, Named(question, "Problem"));
    problemLabels_[question] = problem;

    grid->addWidget(label, row, 0);
    if (question == Question::Velocity) {
        velocitySlider_ = MakeVelocitySlider(label->text());
        auto* box = new QHBoxLayout;
        box->addWidget(edit);
        box->addWidget(velocitySlider_, 1);
        grid->addLayout(box, row, 1);
        connect(edit, &QLineEdit::textChanged, this, &ParameterForm::VelocityTyped);
    } else {
        grid->addWidget(edit, row, 1);
    }
    grid->addWidget(problem, row + 1, 1);
    if (question == Question::RayCount) {
        // In the problem's row, which it leaves empty: a note, not in red.
        raysNote_ = new ProblemLine(this, QStringLiteral("raysNote"));
        raysNote_->setPalette(palette());
        // Both lines may share the cell because Revalidate gives the note a text only when the ray
        // count has no problem.
        grid->addWidget(raysNote_, row + 1, 1);
    }
    connect(edit, &QLineEdit::textChanged, this, &ParameterForm::Revalidate);
    return edit;
}

// The slider counts in hundredths of the velocity: an arrow key moves by 0.01, a page step by 0.1.
QSlider* ParameterForm::MakeVelocitySlider(const QString& name)
{
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QStringLiteral("velocitySlider"));
    slider->setRange(0, SliderSteps);
    slider->setSingleStep(1);
    slider->setPageStep(10);
    slider->setAccessibleName(name);
    connect(slider, &QSlider::valueChanged, this, &ParameterForm::SliderMoved);
    // Let go: the picture fits its view again.
    connect(slider, &QSlider::sliderReleased, this, [this, slider] { SliderMoved(slider->value()); });
    return slider;
}

// AnswerUsed is asked with the answers collected so far, so a question that can make another one
// unused has to stand before it in the table. An unused answer is returned as it was kept, not as
// its box shows it.
DialogueAnswers ParameterForm::Answers() const
{
    DialogueAnswers a;
    for (const QuestionInfo& q : QuestionTable()) {
        if (q.text)
            a.*q.text = numbers_.value(q.question)->text();
        else if (q.kind == AnswerKind::Choice)
            a.*q.letter = LetterFor(q.question, choices_.value(q.question).second->isChecked(), language_);
        else if (AnswerUsed(q.question, a))
            a.*q.letter = LetterFor(q.question, yesNo_.value(q.question)->isChecked(), language_);
        else
            a.*q.letter = keptAnswers_.value(q.question);
    }
    return a;
}

// Setting the number fields also moves the velocity slider through VelocityTyped, which filling_
// does not stop. The closing Revalidate is needed even when no widget changed, since it decides
// whether Start is enabled.
void ParameterForm::SetAnswers(const DialogueAnswers& a)
{
    filling_ = true;
    for (const QuestionInfo& q : QuestionTable()) {
        if (q.text) {
            numbers_.value(q.question)->setText(a.*q.text);
        } else if (q.kind == AnswerKind::Choice) {
            // Only the chosen button is set; the group clears the other one, and an exclusive
            // button could not be cleared directly.
            const auto [first, second] = choices_.value(q.question);
            (ChoosesSecond(q.question, a.*q.letter) ? second : first)->setChecked(true);
        } else {
            yesNo_.value(q.question)->setChecked(ChoosesSecond(q.question, a.*q.letter));
            if (q.unusedAfterYes) {
                keptAnswers_[q.question] = a.*q.letter;
                // Set here as well, because toggled is not sent when the other box already had
                // this state.
                yesNo_.value(q.question)->setEnabled(!yesNo_.value(*q.unusedAfterYes)->isChecked());
            }
        }
    }
    filling_ = false;
    Revalidate();
}

// Problems of the number questions go to their own lines, the rest are joined in the general line
// at the bottom. When one question has several problems, the last one is shown.
void ParameterForm::Revalidate()
{
    if (filling_)
        return;
    problems_ = AnswerProblems(Answers(), language_);
    QMap<Question, QString> messages;
    QStringList general;
    for (const ParameterProblem& problem : problems_) {
        if (problemLabels_.contains(problem.question))
            messages[problem.question] = problem.message;
        else
            general << problem.message;
    }
    // Goes over all lines, not only those with a message: an empty text takes away a problem that
    // has just been put right.
    for (auto it = problemLabels_.cbegin(); it != problemLabels_.cend(); ++it)
        it.value()->Show(messages.value(it.key()));
    // More rays than are drawn is no problem, but worth a word where it is typed.
    double rays = 0;
    // An unreadable or rejected ray count already has its problem line, so the note is left out
    // then.
    const bool tooMany = !messages.contains(Question::RayCount)
                         && ReadNumberAnswer(Question::RayCount, Answers().RayCountAnswer, rays) && rays > MaxRays;
    raysNote_->Show(tooMany ? Say("Es werden 29 Lichtstrahlen gezeichnet.", "29 rays are drawn.") : QString());
    generalProblem_->Show(general.join(u' '));
    startButton_->setEnabled(problems_.empty());
}

// The disabled button stops a click, this test stops a call of accept by another way. It relies on
// problems_ being up to date, which Revalidate sees to after each edit.
void ParameterForm::accept()
{
    if (!problems_.empty())
        return;
    QDialog::accept();
}

// The form may be shown more than once, for instance after being minimised; the message about the
// preset files comes only the first time.
void ParameterForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (presetErrorShown_ || presetError_.isEmpty())
        return;
    presetErrorShown_ = true;
    // After the form is up, so that the message stands in front of it.
    QTimer::singleShot(0, this, [this] { ShowMessage(presetError_); });
}

// The entries follow presets_ one to one, and ChoosePreset and SaveAs use the box's index directly
// in that list. Whoever changes presets_ has to fill the box again.
void ParameterForm::FillPresetBox()
{
    presetBox_->clear();
    for (const Preset& p : std::as_const(presets_)) {
        presetBox_->addItem(p.Name(language_));
        if (p.fitView)
            presetBox_->setItemData(presetBox_->count() - 1,
                                    Say("Schaltet „Ansicht anpassen“ ein: der Lauf reicht über die Standardansicht hinaus",
                                        "Switches on “Fit view”: the run reaches beyond the standard view"),
                                    Qt::ToolTipRole);
    }
    // Nothing is chosen after filling, so the placeholder stands in the box.
    presetBox_->setCurrentIndex(-1);
}

// Besides the answers, a preset brings its wishes for the fitted view and for marking what is
// hidden. They stay as the last chosen preset set them when the fields are edited afterwards.
void ParameterForm::ChoosePreset(int index)
{
    if (index >= 0 && index < presets_.size()) {
        SetAnswers(presets_[index].answers);
        presetFitsView_ = presets_[index].fitView;
        presetMarksHidden_ = presets_[index].visibility;
    }
}

// Asks for a name, refuses that of a built-in preset, writes the answers as they stand in the form
// and then reloads both files, so that the list shows what was really stored. Cancelling, a
// refused name or a failed write leave the list and the form unchanged.
void ParameterForm::SaveAs()
{
    const int current = presetBox_->currentIndex();
    // Saving a chosen user preset again most likely means to replace it.
    const QString suggestion =
        current >= 0 && current < presets_.size() && !presets_[current].builtIn ? presets_[current].Name(language_)
                                                                                 : QString();
    bool ok = false;
    const QString name = QInputDialog::getText(this, Say("Vorführung speichern", "Save demonstration"),
                                               Say("Name der Vorführung:", "Name of the demonstration:"),
                                               QLineEdit::Normal, suggestion, &ok);
    if (!ok)
        return;

    QList<Preset> builtIns;
    for (const Preset& p : std::as_const(presets_))
        if (p.builtIn)
            builtIns << p;
    // A user preset named like a shipped one could never be found by its name.
    if (FindPreset(builtIns, name)) {
        ShowMessage(Say("„%1“ ist schon der Name einer mitgelieferten Vorführung.",
                        "\"%1\" is already the name of a built-in demonstration.")
                        .arg(name.trimmed()));
        return;
    }
    QString kept;
    try {
        kept = SaveUserPreset(userFile_, name, Answers(), language_);
    } catch (const Error& e) {
        ShowMessage(QString::fromStdString(e.what()));
        return;
    }
    // A text in kept means that the old file was put aside under that name. The three values go
    // into one call of arg, so a percent sign followed by a digit in a file name is not taken for
    // a placeholder.
    if (!kept.isEmpty())
        ShowMessage(Say("„%1“ war nicht lesbar und ist unverändert als „%2“ aufbewahrt. Die neue Datei enthält "
                        "die lesbaren Vorführungen und „%3“.",
                        "\"%1\" did not read and is kept unchanged as \"%2\". The new file holds the presets "
                        "that did read and \"%3\".")
                        .arg(userFile_, kept, name.trimmed()));
    // A broken file was reported when the form opened; it is not reported again.
    presets_ = LoadPresets(builtInFile_, userFile_, language_).presets;
    FillPresetBox();
    // Compared through FindPreset, so the name matches here by the same rule as in the test above.
    // Selecting the entry does not fill the form again, as it already holds these answers.
    for (qsizetype i = 0; i < presets_.size(); ++i)
        if (!presets_[i].builtIn && FindPreset({presets_[i]}, name)) {
            presetBox_->setCurrentIndex(int(i));
            break;
        }
}

void ParameterForm::ShowMessage(const QString& text)
{
    // Window-modal and not waited for: the form's own loop goes on.
    auto* box = new QMessageBox(QMessageBox::Warning, Say("Vorführungen", "Demonstrations"), text, QMessageBox::Ok,
                                this);
    box->setObjectName(QStringLiteral("presetMessage"));
    // The box is made on the heap and nobody keeps a pointer to it, so it has to delete itself;
    // otherwise each message would stay until the form is destroyed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// A slider at 45 writes "0.45" into the field. That calls VelocityTyped, which computes 45 again
// and so changes nothing, and then Revalidate; the preview goes out after both.
void ParameterForm::SliderMoved(int value)
{
    const double velocity = value / 100.0;
    numbers_[Question::Velocity]->setText(QString::number(velocity));
    emit velocityPreview(velocity, velocitySlider_->isSliderDown());
}

// Text that is no number, is negative or lies beyond the slider's end leaves the slider where it
// was, and the field keeps it for Revalidate to judge. The negated comparison also turns away NaN.
void ParameterForm::VelocityTyped(const QString& text)
{
    double velocity = 0;
    if (!ReadNumberAnswer(Question::Velocity, text, velocity) || !(velocity >= 0)
        || velocity > SliderSteps / 100.0)
        return;
    // Moved to match, not moved by the user: no preview.
    const QSignalBlocker quiet(velocitySlider_);
    velocitySlider_->setValue(qRound(velocity * 100));
}

} // namespace lumorra
