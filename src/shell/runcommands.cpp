// The window's commands for a run beyond the original menus: the parameter
// form, the comparison outline and the fitted view, and the language of
// their texts.

#include "shell/mainwindow.h"

#include "kernel/language.h"
#include "shell/animationsave.h"
#include "shell/infobox.h"
#include "shell/parameterform.h"
#include "shell/runcontrols.h"
#include "simulation/simulation.h"

#include <QAction>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QMenu>
#include <QTranslator>
#include <QWindow>

namespace lumorra {

void MainWindow::CreateRunMenu()
{
    parametersAction_ = new QAction(QStringLiteral("Parameter..."), this);
    parametersAction_->setObjectName(QStringLiteral("parametersAction"));
    parametersAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    actionMenu_->insertAction(informationAction_, parametersAction_);
    connect(parametersAction_, &QAction::triggered, this, &MainWindow::EditParameters);

    pictureMenu_->addSeparator();
    compareAction_ = pictureMenu_->addAction(QStringLiteral("Vergleich"));
    compareAction_->setObjectName(QStringLiteral("compareAction"));
    compareAction_->setCheckable(true);
    compareAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    connect(compareAction_, &QAction::triggered, this, &MainWindow::ToggleCompareOutline);
    fitViewAction_ = pictureMenu_->addAction(QStringLiteral("Ansicht anpassen"));
    fitViewAction_->setObjectName(QStringLiteral("fitViewAction"));
    fitViewAction_->setCheckable(true);
    fitViewAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(fitViewAction_, &QAction::triggered, this, &MainWindow::ToggleFitView);
    CreateViewItems();

    pictureMenu_->insertAction(loadPictureAction_, animationExport_->Action());
    connect(animationExport_->Action(), &QAction::triggered, this, [this] {
        Wake();
        animationExport_->Save();
    });
}

void MainWindow::ToggleCompareOutline()
{
    Wake();
    if (sim_)
        sim_->SetCompareOutline(compareAction_->isChecked());
    ShowPicture(false);
}

void MainWindow::SwitchOnFittedView()
{
    if (!fitViewAction_->isChecked())
        fitViewAction_->trigger();
}

void MainWindow::ToggleFitView()
{
    Wake();
    if (sim_)
        sim_->SetFitView(fitViewAction_->isChecked());
    ShowPicture(false);
}

void MainWindow::EditParameters()
{
    Wake();
    if (sim_ == nullptr)
        return;
    HideInformation();
    // A finished picture stands behind the form: the slider redraws it live.
    const bool ended = sim_->RunShown() && !sim_->AnimationRunning();
    const ParameterSet before = sim_->RunParameters();
    bool previewed = false;
    ParameterForm form(*sim_, sim_->Dialogue().Answers, builtInPresets_, userPresets_, this);
    connect(&form, &ParameterForm::velocityPreview, this, [&](double velocity) {
        if (ended && sim_->PreviewVelocity(velocity)) {
            previewed = true;
            ShowPicture(true);
            UpdateRunControls();
        }
    });
    if (form.exec() != QDialog::Accepted) {
        if (previewed) {
            // Cancelled: the run shown before the form comes back.
            Guarded([&] {
                sim_->StartRun(before);
                sim_->GoToLastFrame();
            });
            ShowPicture(false);
            UpdateRunControls();
        }
        return;
    }
    const DialogueAnswers answers = form.Answers();
    if (form.PresetFitsView())
        SwitchOnFittedView();
    // As "Start" leaves it: the text page goes, the run begins at its first frame.
    if (DismissTextPage(k_, pages_))
        ShowPicture(false);
    Guarded([&] {
        k_.Status.SetCaption(QString());
        // In single steps the first picture comes at once: the old run's
        // picture and header would stand under the new caption meanwhile.
        sim_->StartRunFromAnswers(answers);
        loop_.StepEnabled = true;
    });
    ShowPicture(false);
    UpdateRunControls();
}

bool MainWindow::LayoutSettled() const
{
    return windowHandle() && windowHandle()->isExposed()
           && k_.Time->Now() - lastResize_ > std::chrono::milliseconds(200);
}

void MainWindow::ApplyLanguage(Language chosen)
{
    // German until English is chosen, as the menus have always been.
    const Language language = chosen == Language::English ? Language::English : Language::German;
    if (language == appliedLanguage_)
        return;
    appliedLanguage_ = language;
    ApplyMenuLanguage(language);
    ApplyToolBarLanguage(language);
    compareAction_->setText(Say(language, "Vergleich", "Comparison"));
    fitViewAction_->setText(Say(language, "Ansicht anpassen", "Fit view"));
    ApplyViewLanguage(language);
    animationExport_->ApplyLanguage(language);
    compareAction_->setStatusTip(Say(language, "Die Kontur der anderen Rechnung im fertigen Bild, gestrichelt",
                                     "The other calculation's outline on the finished picture, dashed"));
    fitViewAction_->setStatusTip(Say(language, "Den Ausschnitt so erweitern, dass der ganze Lauf hineinpasst",
                                     "Widen the view so that the whole run fits"));
    runControls_->ApplyLanguage(language);

    // Qt's own texts (file dialogs, message box buttons) in German from
    // Debian's Qt translations; English is Qt's own language.
    if (qtTranslator_) {
        QCoreApplication::removeTranslator(qtTranslator_.get());
        qtTranslator_.reset();
    }
    if (language == Language::German) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(translator.get());
            qtTranslator_ = std::move(translator);
        }
    }
}

} // namespace lumorra
