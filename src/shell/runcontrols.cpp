// The window's controls of a shown run beyond the original menus: the
// parameter form, the time controls (keys and slider), the comparison outline
// and the fitted view, and the language of their texts.

#include "shell/mainwindow.h"
#include "kernel/language.h"

#include "shell/animationjob.h"
#include "shell/parameterform.h"
#include "simulation/simulation.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QSlider>
#include <QTranslator>
#include <QWindow>

namespace lumorra {

void TGrundfenster::CreateRunControls()
{
    ParameterItem = new QAction(QStringLiteral("Parameter..."), this);
    ParameterItem->setObjectName(QStringLiteral("ParameterItem"));
    ParameterItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    AktionMenu->insertAction(Information, ParameterItem);
    connect(ParameterItem, &QAction::triggered, this, &TGrundfenster::ParameterClick);

    Grafik->addSeparator();
    VergleichItem = Grafik->addAction(QStringLiteral("Vergleich"));
    VergleichItem->setObjectName(QStringLiteral("VergleichItem"));
    VergleichItem->setCheckable(true);
    connect(VergleichItem, &QAction::triggered, this, &TGrundfenster::VergleichClick);
    AnsichtItem = Grafik->addAction(QStringLiteral("Ansicht anpassen"));
    AnsichtItem->setObjectName(QStringLiteral("AnsichtItem"));
    AnsichtItem->setCheckable(true);
    connect(AnsichtItem, &QAction::triggered, this, &TGrundfenster::AnsichtClick);
    CreateViewItems();

    AnimationItem = new QAction(QStringLiteral("Animation speichern..."), this);
    AnimationItem->setObjectName(QStringLiteral("AnimationItem"));
    AnimationItem->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    AnimationItem->setEnabled(false);
    Grafik->insertAction(Grafikladen, AnimationItem);
    connect(AnimationItem, &QAction::triggered, this, &TGrundfenster::AnimationSpeichernClick);

    // In the status bar, so the drawing area keeps its size and its pixels.
    // It takes no keyboard focus: the arrow keys belong to the window.
    TimeLabel = new QLabel(Panel1);
    TimeLabel->setObjectName(QStringLiteral("TimeLabel"));
    TimeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TimeLabel->setFont(Panel3->font());
    TimeSlider = new QSlider(Qt::Horizontal, Panel1);
    TimeSlider->setObjectName(QStringLiteral("TimeSlider"));
    TimeSlider->setFocusPolicy(Qt::NoFocus);
    TimeSlider->setTracking(true);
    connect(TimeSlider, &QSlider::valueChanged, this, &TGrundfenster::TimeSliderMoved);
    TimeLabel->hide();
    TimeSlider->hide();
}

void TGrundfenster::LayoutStatusRight()
{
    constexpr int PanelInset = 2;
    const int width = Client->width();
    const int inner = Panel1->height() - 2 * PanelInset;
    const int left = PanelInset + width / 2;
    const int rest = std::max(0, width - 2 * PanelInset - width / 2);
    if (TimeSlider->isHidden()) {
        Panel3->setGeometry(left, PanelInset, rest, inner);
        return;
    }
    // Panel3 keeps a third of the right half; the time and its slider take the rest.
    const int panel = rest / 3;
    const int label = std::min(rest - panel, TimeLabel->fontMetrics().horizontalAdvance(QStringLiteral(" t = -9999.9 ")));
    Panel3->setGeometry(left, PanelInset, panel, inner);
    TimeLabel->setGeometry(left + panel, PanelInset, label, inner);
    TimeSlider->setGeometry(left + panel + label, PanelInset, std::max(0, rest - panel - label - 4), inner);
}

void TGrundfenster::UpdateRunControls()
{
    if (Sim == nullptr)
        return;
    // Saving an animation needs a run, and one export at a time.
    runStarted_ = runStarted_ || Sim->RunShown();
    const bool canExport = runStarted_ && !(exportJob_ && exportJob_->Running());
    if (AnimationItem->isEnabled() != canExport)
        AnimationItem->setEnabled(canExport);
    const auto last = Sim->Timeline().LastFrame();
    const bool shown = Sim->RunShown() && last.has_value() && *last <= std::numeric_limits<int>::max();
    if (shown != TimeSlider->isVisible()) {
        TimeSlider->setVisible(shown);
        TimeLabel->setVisible(shown);
        LayoutStatusRight();
    }
    if (!shown)
        return;
    const int frame = int(std::clamp<std::int64_t>(Sim->ShownFrame(), 0, *last));
    if (TimeSlider->maximum() != int(*last) || TimeSlider->value() != frame) {
        updatingSlider_ = true;
        TimeSlider->setRange(0, int(*last));
        TimeSlider->setValue(frame);
        updatingSlider_ = false;
    }
    const QString time = QStringLiteral(" t = %1 ").arg(Kernel::FormatReal(Sim->Timeline().FrameTime(frame), 2.1));
    if (TimeLabel->text() != time)
        TimeLabel->setText(time);
}

void TGrundfenster::TimeSliderMoved(int frame)
{
    if (updatingSlider_ || Sim == nullptr)
        return;
    Wake();
    Sim->ScrubTo(frame);
    ShowPicture(false);
    UpdateRunControls();
}

bool TGrundfenster::TimeKey(int qtKey)
{
    if (qtKey != Qt::Key_Left && qtKey != Qt::Key_Right && qtKey != Qt::Key_Home && qtKey != Qt::Key_End)
        return false;
    if (Sim == nullptr)
        return true;
    switch (qtKey) {
    case Qt::Key_Left: Sim->StepBack(); break;
    case Qt::Key_Right: Sim->StepForward(); break;
    case Qt::Key_Home: Sim->GoToFirstFrame(); break;
    default: Sim->GoToLastFrame(); break;
    }
    ShowPicture(false);
    UpdateRunControls();
    return true;
}

void TGrundfenster::VergleichClick()
{
    Wake();
    if (Sim)
        Sim->SetCompareOutline(VergleichItem->isChecked());
    ShowPicture(false);
}

void TGrundfenster::AnsichtClick()
{
    Wake();
    if (Sim)
        Sim->SetFitView(AnsichtItem->isChecked());
    ShowPicture(false);
}

void TGrundfenster::ParameterClick()
{
    Wake();
    if (Sim == nullptr)
        return;
    if (!PaintBox->isHidden())
        PaintBox->hide();
    // A finished picture stands behind the form: the slider redraws it live.
    const bool ended = Sim->RunShown() && !Sim->AnimationRunning();
    const ParameterSet before = Sim->RunParameters();
    bool previewed = false;
    ParameterForm form(*Sim, Sim->Answers, BuiltInPresets, UserPresets, this);
    connect(&form, &ParameterForm::velocityPreview, this, [&](double velocity) {
        if (ended && Sim->PreviewVelocity(velocity)) {
            previewed = true;
            ShowPicture(true);
            UpdateRunControls();
        }
    });
    if (form.exec() != QDialog::Accepted) {
        if (previewed) {
            // Cancelled: the run shown before the form comes back.
            Guarded([&] {
                Sim->StartRun(before);
                Sim->GoToLastFrame();
            });
            ShowPicture(false);
            UpdateRunControls();
        }
        return;
    }
    Sim->Answers = form.Answers();
    // As "Start" leaves it: the text page goes, the run begins at its first frame.
    if (DismissTextPage(K, Pages))
        ShowPicture(false);
    Guarded([this] {
        K.CaptionStatus.clear();
        Sim->StartRun(ReadAnswers(Sim->Answers));
        Loop.StepEnabled = true;
    });
    ShowPicture(false);
    UpdateRunControls();
}

bool TGrundfenster::LayoutSettled() const
{
    return windowHandle() && windowHandle()->isExposed()
           && K.Time->Now() - lastResize_ > std::chrono::milliseconds(200);
}

void TGrundfenster::ApplyLanguage(int language)
{
    if (language == appliedLanguage_)
        return;
    appliedLanguage_ = language;
    VergleichItem->setText(Say(language, "Vergleich", "Comparison"));
    AnsichtItem->setText(Say(language, "Ansicht anpassen", "Fit view"));
    AnimationItem->setText(Say(language, "Animation speichern...", "Save animation..."));
    ApplyViewLanguage(language);
    VergleichItem->setStatusTip(Say(language, "Die Kontur der anderen Rechnung im fertigen Bild, gestrichelt",
                                    "The other calculation's outline on the finished picture, dashed"));
    AnsichtItem->setStatusTip(Say(language, "Den Ausschnitt so erweitern, dass der ganze Lauf hineinpasst",
                                  "Widen the view so that the whole run fits"));
    TimeSlider->setToolTip(Say(language, "Zeit des Bildes: ziehen, um durch den Lauf zu gehen (\u2190 \u2192 Pos1 Ende)",
                               "Time of the picture: drag to move through the run (\u2190 \u2192 Home End)"));

    // Qt's own texts (file dialogs, message box buttons) in German from
    // Debian's Qt translations; English is Qt's own language.
    if (qtTranslator_) {
        QCoreApplication::removeTranslator(qtTranslator_.get());
        qtTranslator_.reset();
    }
    if (language == 1) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(translator.get());
            qtTranslator_ = std::move(translator);
        }
    }
}

} // namespace lumorra
