#include "shell/parameterform.h"

#include "model/problems.h"
#include "kernel/language.h"

#include "dialogue/answeroptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QSlider>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace lumorra {

// Red text under a field, in a row of its own that is always there, two lines
// high: a message that comes or goes moves no field. The text wraps within
// the field's width and never widens the form; should it need more than two
// lines, the second ends in "..." and the tool tip holds it whole.
class ProblemLine : public QLabel {
public:
    static constexpr int Lines = 2;

    ProblemLine(QWidget* parent, const QString& name) : QLabel(parent)
    {
        setObjectName(name);
        setWordWrap(true);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(Lines * fontMetrics().lineSpacing());
        QPalette red = palette();
        red.setColor(QPalette::WindowText, Qt::red);
        setPalette(red);
    }

    void Show(const QString& message)
    {
        setText(message);
        setToolTip(message);
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            setFixedHeight(Lines * fontMetrics().lineSpacing());
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect area = contentsRect();
        const QFontMetrics metrics = fontMetrics();
        const QString message = text();
        QTextLayout layout(message, font());
        layout.beginLayout();
        int y = area.top();
        for (int n = 0; n < Lines; ++n) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(area.width());
            const int from = line.textStart();
            if (n == Lines - 1 && from + line.textLength() < message.size()) {
                // The last row there is takes the rest, cut short.
                painter.drawText(QPoint(area.left(), y + metrics.ascent()),
                                 metrics.elidedText(message.mid(from), Qt::ElideRight, area.width()));
                break;
            }
            line.setPosition(QPointF(area.left(), y));
            line.draw(&painter, QPointF());
            y += metrics.lineSpacing();
        }
        layout.endLayout();
    }
};

namespace {

constexpr Question NumberQuestions[] = {Question::Length,   Question::Velocity,     Question::Position,
                                        Question::RayCount, Question::PictureCount, Question::Pause};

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

ParameterForm::ParameterForm(const Simulation& sim, const DialogueAnswers& answers, const QString& builtInPresets,
                             const QString& userPresets, QWidget* parent)
    : QDialog(parent),
      sim_(sim),
      language_(sim.K.Language() == Language::German ? Language::German : Language::English),
      builtInFile_(builtInPresets),
      userFile_(userPresets)
{
    setObjectName(QStringLiteral("ParameterForm"));
    setWindowTitle(Say("Parameter", "Parameters"));
    setModal(true);

    const PresetList loaded = LoadPresets(builtInFile_, userFile_, language_);
    presets_ = loaded.presets;
    presetError_ = loaded.error;

    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    // Widgets are made in the order they are shown, which is the Tab order.
    int row = 0;
    BuildPresetRow(grid, row++);

    const auto choiceRow = [&](Question q, QRadioButton*& first, const char* firstDe, const char* firstEn,
                               const char* firstName, QRadioButton*& second, const char* secondDe,
                               const char* secondEn, const char* secondName) {
        auto* label = new QLabel(Prompt(q), this);
        label->setObjectName(Named(q, "Label"));
        first = new QRadioButton(Say(firstDe, firstEn), this);
        first->setObjectName(QString::fromLatin1(firstName));
        second = new QRadioButton(Say(secondDe, secondEn), this);
        second->setObjectName(QString::fromLatin1(secondName));
        auto* group = new QButtonGroup(this);
        group->addButton(first);
        group->addButton(second);
        auto* box = new QHBoxLayout;
        box->addWidget(first);
        box->addWidget(second);
        box->addStretch();
        grid->addWidget(label, row, 0);
        grid->addLayout(box, row++, 1);
        connect(first, &QRadioButton::toggled, this, &ParameterForm::Revalidate);
    };
    const auto yesNoRow = [&](Question q) {
        auto* check = new QCheckBox(Prompt(q), this);
        check->setObjectName(OptionName(q));
        grid->addWidget(check, row++, 0, 1, 2);
        connect(check, &QCheckBox::toggled, this, &ParameterForm::Revalidate);
        return check;
    };

    choiceRow(Question::Object, stick_, "Stab", "Stick", "objectStick", block_, "Quader", "Block", "objectBlock");
    simultaneous_ = yesNoRow(Question::Simultaneous);
    choiceRow(Question::Flight, frontFlight_, "Frontalflug", "Front flight", "flightFront", passFlight_, "Vorbeiflug",
              "Pass flight", "flightPass");
    relativistic_ = yesNoRow(Question::Relativistic);
    forward_ = yesNoRow(Question::Forward);
    for (const Question q : NumberQuestions) {
        numbers_[q] = AddNumberRow(grid, row, q);
        row += 2;   // the field and its problem
    }

    // With simultaneous emission the dialogue does not ask for the direction.
    connect(simultaneous_, &QCheckBox::toggled, forward_, [this](bool on) { forward_->setEnabled(!on); });
    connect(forward_, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_)
            forwardAnswer_ = on ? Yes() : u'n';
    });

    generalProblem_ = new ProblemLine(this, QStringLiteral("generalProblem"));

    startButton_ = new QPushButton(Say("Start", "Start"), this);
    startButton_->setObjectName(QStringLiteral("start"));
    startButton_->setDefault(true);
    connect(startButton_, &QPushButton::clicked, this, &ParameterForm::accept);
    cancelButton_ = new QPushButton(Say("Abbrechen", "Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("cancel"));
    connect(cancelButton_, &QPushButton::clicked, this, &ParameterForm::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(startButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(generalProblem_);
    layout->addStretch();
    layout->addLayout(buttons);

    FillPresetBox();
    SetAnswers(answers);
    RestorePlace();
}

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

void ParameterForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Minimised by the window system, not closed.
    if (event->spontaneous())
        return;
    QSettings settings;
    settings.beginGroup(PlaceGroup);
    settings.setValue(QStringLiteral("position"), pos());
    settings.setValue(QStringLiteral("size"), size());
}

QString ParameterForm::Say(const char* german, const char* english) const
{
    return lumorra::Say(language_, german, english);
}

QChar ParameterForm::Yes() const
{
    return YesLetter(language_);
}

QString ParameterForm::Prompt(Question question) const
{
    // The dialogue's own question, without its blanks and its "(j/n) ?" tail:
    // here the widget is the answer.
    static const QRegularExpression choiceTail(QStringLiteral("\\s*\\([^()]*\\)\\s*\\?$"));
    QString text = TableText(QuestionEntry(question), language_).trimmed();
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
    connect(presetBox_, &QComboBox::activated, this, &ParameterForm::ChoosePreset);
    label->setBuddy(presetBox_);
    saveAsButton_ = new QPushButton(Say("Speichern als...", "Save as..."), this);
    saveAsButton_->setObjectName(QStringLiteral("saveAs"));
    saveAsButton_->setEnabled(!userFile_.isEmpty());
    connect(saveAsButton_, &QPushButton::clicked, this, &ParameterForm::SaveAs);

    auto* box = new QHBoxLayout;
    box->addWidget(presetBox_, 1);
    box->addWidget(saveAsButton_);
    grid->addWidget(label, row, 0);
    grid->addLayout(box, row, 1);
}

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
        velocitySlider_ = new QSlider(Qt::Horizontal, this);
        velocitySlider_->setObjectName(QStringLiteral("velocitySlider"));
        velocitySlider_->setRange(0, SliderSteps);
        velocitySlider_->setSingleStep(1);
        velocitySlider_->setPageStep(10);
        velocitySlider_->setAccessibleName(label->text());
        connect(velocitySlider_, &QSlider::valueChanged, this, &ParameterForm::SliderMoved);
        auto* box = new QHBoxLayout;
        box->addWidget(edit);
        box->addWidget(velocitySlider_, 1);
        grid->addLayout(box, row, 1);
        connect(edit, &QLineEdit::textChanged, this, &ParameterForm::VelocityTyped);
    } else {
        grid->addWidget(edit, row, 1);
    }
    grid->addWidget(problem, row + 1, 1);
    connect(edit, &QLineEdit::textChanged, this, &ParameterForm::Revalidate);
    return edit;
}

DialogueAnswers ParameterForm::Answers() const
{
    const QChar yes = Yes();
    DialogueAnswers a;
    a.ObjectAnswer = block_->isChecked() ? u'q' : u's';
    a.SimultaneousAnswer = simultaneous_->isChecked() ? yes : u'n';
    a.FlightAnswer = passFlight_->isChecked() ? u'v' : u'f';
    a.RelativisticAnswer = relativistic_->isChecked() ? yes : u'n';
    a.ForwardAnswer = simultaneous_->isChecked() ? forwardAnswer_ : (forward_->isChecked() ? yes : u'n');
    a.LengthAnswer = numbers_[Question::Length]->text();
    a.VelocityAnswer = numbers_[Question::Velocity]->text();
    a.PositionAnswer = numbers_[Question::Position]->text();
    a.RayCountAnswer = numbers_[Question::RayCount]->text();
    a.PictureCountAnswer = numbers_[Question::PictureCount]->text();
    a.PauseAnswer = numbers_[Question::Pause]->text();
    return a;
}

void ParameterForm::SetAnswers(const DialogueAnswers& a)
{
    filling_ = true;
    (AnswerIsBlock(a.ObjectAnswer) ? block_ : stick_)->setChecked(true);
    simultaneous_->setChecked(AnswerIsYes(a.SimultaneousAnswer));
    (AnswerIsPassBy(a.FlightAnswer) ? passFlight_ : frontFlight_)->setChecked(true);
    relativistic_->setChecked(AnswerIsYes(a.RelativisticAnswer));
    forward_->setChecked(AnswerIsYes(a.ForwardAnswer));
    forwardAnswer_ = a.ForwardAnswer;
    forward_->setEnabled(!simultaneous_->isChecked());
    numbers_[Question::Length]->setText(a.LengthAnswer);
    numbers_[Question::Velocity]->setText(a.VelocityAnswer);
    numbers_[Question::Position]->setText(a.PositionAnswer);
    numbers_[Question::RayCount]->setText(a.RayCountAnswer);
    numbers_[Question::PictureCount]->setText(a.PictureCountAnswer);
    numbers_[Question::Pause]->setText(a.PauseAnswer);
    filling_ = false;
    Revalidate();
}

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
    for (auto it = problemLabels_.cbegin(); it != problemLabels_.cend(); ++it)
        it.value()->Show(messages.value(it.key()));
    generalProblem_->Show(general.join(u' '));
    startButton_->setEnabled(problems_.empty());
}

void ParameterForm::accept()
{
    if (!problems_.empty())
        return;
    QDialog::accept();
}

void ParameterForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (presetErrorShown_ || presetError_.isEmpty())
        return;
    presetErrorShown_ = true;
    // After the form is up, so that the message stands in front of it.
    QTimer::singleShot(0, this, [this] { ShowMessage(presetError_); });
}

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
    presetBox_->setCurrentIndex(-1);
}

void ParameterForm::ChoosePreset(int index)
{
    if (index >= 0 && index < presets_.size()) {
        SetAnswers(presets_[index].answers);
        presetFitsView_ = presets_[index].fitView;
    }
}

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
    try {
        SaveUserPreset(userFile_, name, Answers(), language_);
    } catch (const Error& e) {
        ShowMessage(QString::fromStdString(e.what()));
        return;
    }
    // A broken file was reported when the form opened; it is not reported again.
    presets_ = LoadPresets(builtInFile_, userFile_, language_).presets;
    FillPresetBox();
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
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void ParameterForm::SliderMoved(int value)
{
    const double velocity = value / 100.0;
    numbers_[Question::Velocity]->setText(QString::number(velocity));
    emit velocityPreview(velocity);
}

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
