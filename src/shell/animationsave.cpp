// "Animation speichern...": the last started run as a GIF, MP4 or WebM file,
// exported apart from the run on screen.

#include "shell/mainwindow.h"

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

void TGrundfenster::AnimationSpeichernClick()
{
    Wake();
    if (Sim == nullptr || !runStarted_ || (exportJob_ && exportJob_->Running()))
        return;
    if (!ChooseAnimationFile)
        ChooseAnimationFile = [this](const QString& proposal) { return AnimationFileChosen(this, proposal, K.Language); };

    // Proposed as pictures are: <title>1.gif, <title>2.gif, ... in the folder last used.
    const QString last = AnimationFileName.isEmpty() ? K.ProgramTitle : AnimationFileName;
    const QString folder = AnimationFileName.isEmpty() ? QDir::currentPath() : QFileInfo(AnimationFileName).absolutePath();
    const QString proposal =
        QDir(folder).filePath(ProposeSaveName(last, K.ProgramTitle, AnimationCounter, QStringLiteral(".gif")));
    const QString chosen = ChooseAnimationFile(proposal);
    if (chosen.isEmpty())
        return;
    try {
        CheckAnimationPath(chosen);
    } catch (const std::exception& e) {
        ReportError(QString::fromUtf8(e.what()));
        return;
    }

    ExportOptions options;
    options.compare = Sim->CompareOutline();
    options.fit = Sim->FitView();
    options.views = Sim->Views();
    exportJob_.reset();
    exportJob_ = std::make_unique<AnimationJob>(Sim->RunParameters(), K.Language,
                                                QSize(K.ScreenWidth(), K.ScreenHeight()), chosen, options, this);
    const bool proposalTaken = QFileInfo(chosen).fileName() == QFileInfo(proposal).fileName();
    exportJob_->Ended = [this, chosen, proposalTaken](bool written, const QString& error) {
        if (written) {
            if (proposalTaken)
                ++AnimationCounter;
            AnimationFileName = chosen;
        }
        if (!error.isEmpty())
            ReportError(error);
        UpdateRunControls();
    };
    UpdateRunControls();
}

} // namespace lumorra
