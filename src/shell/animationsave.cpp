#include "shell/animationsave.h"

#include "kernel/kernel.h"
#include "kernel/language.h"
#include "shell/animationjob.h"
#include "shell/surface.h"
#include "simulation/simulation.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace lumorra {

namespace {

QString AnimationFileChosen(QWidget* parent, const QString& proposal, int language)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("AnimationDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const bool german = language == 1;
    const QStringList filters{german ? QStringLiteral("GIF-Animation (*.gif)") : QStringLiteral("GIF animation (*.gif)"),
                              german ? QStringLiteral("MP4-Video (*.mp4)") : QStringLiteral("MP4 video (*.mp4)"),
                              german ? QStringLiteral("WebM-Video (*.webm)") : QStringLiteral("WebM video (*.webm)")};
    const QStringList suffixes{QStringLiteral("gif"), QStringLiteral("mp4"), QStringLiteral("webm")};
    dialog.setNameFilters(filters);
    const qsizetype proposed = std::max<qsizetype>(0, suffixes.indexOf(QFileInfo(proposal).suffix().toLower()));
    dialog.selectNameFilter(filters[proposed]);
    dialog.setDefaultSuffix(suffixes[proposed]);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        dialog.setDefaultSuffix(suffixes.value(filters.indexOf(filter), suffixes[0]));
    });
    dialog.selectFile(proposal);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

} // namespace

AnimationExport::AnimationExport(Kernel& kernel, QWidget* window) : QObject(window), k_(kernel), window_(window)
{
    setObjectName(QStringLiteral("animationExport"));
    ChooseFile = [this](const QString& proposal) { return AnimationFileChosen(window_, proposal, k_.Language); };
    action_ = new QAction(QStringLiteral("Animation speichern..."), window);
    action_->setObjectName(QStringLiteral("saveAnimationAction"));
    action_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    action_->setEnabled(false);
}

// An export under way stops and takes its unfinished file with it.
AnimationExport::~AnimationExport() = default;

void AnimationExport::Update()
{
    if (sim_ == nullptr)
        return;
    runSeen_ = runSeen_ || sim_->RunShown();
    const bool open = runSeen_ && !(job_ && job_->Running());
    if (action_->isEnabled() != open)
        action_->setEnabled(open);
}

void AnimationExport::Save()
{
    if (sim_ == nullptr || !runSeen_ || (job_ && job_->Running()))
        return;

    // Proposed as pictures are: <title>1.gif, <title>2.gif, ... in the folder last used.
    const QString last = LastFile.isEmpty() ? k_.ProgramTitle : LastFile;
    const QString folder = LastFile.isEmpty() ? QDir::currentPath() : QFileInfo(LastFile).absolutePath();
    const QString proposal =
        QDir(folder).filePath(ProposeSaveName(last, k_.ProgramTitle, Counter, QStringLiteral(".gif")));
    const QString chosen = ChooseFile(proposal);
    if (chosen.isEmpty())
        return;
    try {
        CheckAnimationPath(chosen);
    } catch (const std::exception& e) {
        emit failed(QString::fromUtf8(e.what()));
        return;
    }

    ExportOptions options;
    options.compare = sim_->CompareOutline();
    options.fit = sim_->FitView();
    options.views = sim_->Views();
    options.look = {k_.ColorMode == 0, sim_->Projector()};
    job_.reset();
    job_ = std::make_unique<AnimationJob>(sim_->RunParameters(), k_.Language, QSize(k_.ScreenWidth(), k_.ScreenHeight()),
                                          chosen, options, window_);
    const bool proposalTaken = QFileInfo(chosen).fileName() == QFileInfo(proposal).fileName();
    job_->Ended = [this, chosen, proposalTaken](bool written, const QString& error) {
        if (written) {
            if (proposalTaken)
                ++Counter;
            LastFile = chosen;
        }
        if (!error.isEmpty())
            emit failed(error);
        emit stateChanged();
    };
    emit stateChanged();
}

void AnimationExport::ApplyLanguage(int language)
{
    action_->setText(Say(language, "Animation speichern...", "Save animation..."));
}

} // namespace lumorra
