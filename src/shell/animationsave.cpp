/*
 * Leads the user from the menu command to a written animation: Save asks for a size, then for a
 * file, checks the path and hands over to StartJob, which collects the view settings and creates
 * the AnimationJob. The job's ended signal comes back to JobEnded, which updates the values the
 * next proposal is built from and reports the outcome. Update derives the command's enabled state
 * from whether a run was shown and whether a job is running, so it has to be called again after
 * stateChanged.
 */
#include "shell/animationsave.h"

#include "kernel/kernel.h"
#include "kernel/language.h"
#include "shell/animationjob.h"
#include "shell/savefolders.h"
#include "shell/surface.h"
#include "shell/titlewidth.h"
#include "simulation/simulation.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

namespace lumorra {

namespace {

// Returns an empty string when the dialog is cancelled, which Save takes as the end of the
// command.
QString AnimationFileChosen(QWidget* parent, const QString& proposal, Language language)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("AnimationDialog"));
    SetWholeTitle(dialog, Say(language, "Animation speichern", "Save animation"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // filters and suffixes are parallel lists: an index found in one is used in the other, so a
    // new format needs an entry at the same place in both.
    const QStringList filters{Say(language, "GIF-Animation (*.gif)", "GIF animation (*.gif)"),
                              Say(language, "MP4-Video (*.mp4)", "MP4 video (*.mp4)"),
                              Say(language, "WebM-Video (*.webm)", "WebM video (*.webm)")};
    const QStringList suffixes{QStringLiteral("gif"), QStringLiteral("mp4"), QStringLiteral("webm")};
    dialog.setNameFilters(filters);
    // An unknown or absent suffix gives index -1, which is raised to 0, the GIF entry.
    const qsizetype proposed = std::max<qsizetype>(0, suffixes.indexOf(QFileInfo(proposal).suffix().toLower()));
    dialog.selectNameFilter(filters[proposed]);
    dialog.setDefaultSuffix(suffixes[proposed]);
    // A name typed without a suffix gets the default one, so that has to follow the filter. The
    // lambda may hold the local lists by reference because the dialog does not outlive this
    // function.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        dialog.setDefaultSuffix(suffixes.value(filters.indexOf(filter), suffixes[0]));
    });
    dialog.selectFile(proposal);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QString SizeText(QSize size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

// The sizes offered: the drawing area's, then full HD and HD unless the area
// already has that size.
QList<QSize> OfferedSizes(QSize area)
{
    // The area comes first even when it equals a video size: an area of 1920 x 1080 gives two
    // entries, itself and 1280 x 720.
    QList<QSize> sizes{area};
    for (QSize video : {AnimationExport::FullHd, AnimationExport::Hd})
        if (video != area)
            sizes << video;
    return sizes;
}

// A small dialog before the file dialog: the size of the animation, the
// drawing area's or a video size that fills a projector or a slide.
std::optional<QSize> AnimationSizeChosen(QWidget* parent, QSize area, int& choice, Language language)
{
    // choice is read to preselect an entry and written only when the dialog is accepted, so a
    // cancel keeps the earlier choice.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("AnimationSizeDialog"));
    SetWholeTitle(dialog, Say(language, "Animation speichern", "Save animation"));
    auto* sizes = new QComboBox(&dialog);
    sizes->setObjectName(QStringLiteral("animationSizeCombo"));
    const QList<QSize> offered = OfferedSizes(area);
    for (QSize size : offered) {
        QString text = SizeText(size);
        if (size == area)
            text = Say(language, "Zeichenfläche (%1)", "Drawing area (%1)").arg(text);
        else if (size == AnimationExport::FullHd)
            text += QStringLiteral(" (Full HD)");
        else
            text += QStringLiteral(" (HD)");
        sizes->addItem(text, size);
    }
    // The size chosen last time, found by its size (the area may have changed).
    const QSize last = choice == 1 ? AnimationExport::FullHd : choice == 2 ? AnimationExport::Hd : area;
    // With choice 2 and an area of 1920 x 1080 the list is the area and HD, so HD is found at
    // index 1 and not at 2. This is why the size is looked up and choice is not used as an index.
    sizes->setCurrentIndex(std::max<qsizetype>(0, offered.indexOf(last)));
    auto* label = new QLabel(Say(language, "&Größe:", "&Size:"), &dialog);
    label->setBuddy(sizes);
    auto* form = new QFormLayout;
    form->addRow(label, sizes);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(Say(language, "Weiter", "Next"));
    buttons->button(QDialogButtonBox::Cancel)->setText(Say(language, "Abbrechen", "Cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    sizes->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QSize chosen = sizes->currentData().toSize();
    // The area is tested first: if it happens to be 1920 x 1080, picking it stores 0, and the next
    // dialog preselects the drawing area whatever its size is by then.
    choice = chosen == area ? 0 : chosen == AnimationExport::FullHd ? 1 : 2;
    return chosen;
}

QString NotSavedText(Language language)
{
    return Say(language, "Animation nicht gespeichert", "Animation not saved");
}

} // namespace

AnimationExport::AnimationExport(Kernel& kernel, QWidget* window) : QObject(window), k_(kernel), window_(window)
{
    setObjectName(QStringLiteral("animationExport"));
    action_ = new QAction(QStringLiteral("Animation speichern..."), window);
    action_->setObjectName(QStringLiteral("saveAnimationAction"));
    action_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // Stays disabled until Update finds that a run was shown.
    action_->setEnabled(false);
}

// An export under way stops and takes its unfinished file with it.
AnimationExport::~AnimationExport() = default;

void AnimationExport::Update()
{
    if (sim_ == nullptr)
        return;
    // Once true it stays true, so the command remains open after the run is no longer on screen.
    runSeen_ = runSeen_ || sim_->RunShown();
    const bool open = runSeen_ && !(job_ && job_->Running());
    if (action_->isEnabled() != open)
        action_->setEnabled(open);
}

QSize AnimationExport::DrawingArea() const
{
    // On a scaled screen the surface has more pixels of its own, but an
    // animation is drawn as a screen at 100 % would show it.
    const double ratio = k_.PixelRatio();
    // A surface 1500 pixels wide at a ratio of 1.25 gives 1200.
    return QSize(int(std::lround(k_.ScreenWidth() / ratio)), int(std::lround(k_.ScreenHeight() / ratio)));
}

QString AnimationExport::Proposal() const
{
    // Proposed as pictures are: <title>1.gif, <title>2.gif, ... in the folder
    // last used, before the first export the one remembered or the Videos folder.
    const QString last = LastFile.isEmpty() ? k_.Program().ProgramTitle : LastFile;
    const QString folder = LastFile.isEmpty() ? SaveFolder(SaveKind::Animation) : QFileInfo(LastFile).absolutePath();
    return QDir(folder).filePath(ProposeSaveName(last, k_.Program().ProgramTitle, Counter, QStringLiteral(".gif")));
}

void AnimationExport::Save()
{
    // The same conditions as in Update, tested again because Save can also be called without going
    // through the action.
    if (sim_ == nullptr || !runSeen_ || (job_ && job_->Running()))
        return;
    const std::optional<QSize> size = AnimationSizeChosen(window_, DrawingArea(), sizeChoice_, k_.Language());
    if (!size)
        return;
    const QString proposal = Proposal();
    const QString chosen = AnimationFileChosen(window_, proposal, k_.Language());
    if (chosen.isEmpty())
        return;
    // Read once after the dialogs and passed on, so that the job and its closing message use the
    // same language even if the user switches meanwhile.
    const Language language = k_.Language();
    try {
        // Checked before the job starts, so that a refused path is reported without a run being
        // drawn first.
        CheckAnimationPath(chosen);
    } catch (const std::exception& e) {
        emit reported(NotSavedText(language));
        emit failed(QString::fromUtf8(e.what()));
        return;
    }
    // Only the file names are compared: the proposed name in another folder still counts as taken,
    // while the same name with another suffix does not.
    StartJob(*size, chosen, QFileInfo(chosen).fileName() == QFileInfo(proposal).fileName(), language);
}

void AnimationExport::StartJob(QSize size, const QString& chosen, bool proposalTaken, Language language)
{
    // The settings are gathered here on the window's thread; the worker gets its own copy of the
    // options and does not go back to sim_ through this class.
    ExportOptions options;
    options.compare = sim_->CompareOutline();
    options.fit = sim_->FitView();
    options.views = sim_->Views();
    options.look = {k_.ColorMode() == 0, sim_->Projector(), sim_->Visibility(), sim_->Style()};
    // Destroys the previous job and its dialog before the new one shows its own. Save has made
    // sure that the old job is no longer running.
    job_.reset();
    job_ = std::make_unique<AnimationJob>(sim_->RunParameters(), language, size, chosen, options, window_);
    // The worker has already started, but ended cannot be missed: it is emitted from the job's
    // timer, which fires only once control is back in the event loop.
    connect(job_.get(), &AnimationJob::ended, this,
            [this, chosen, proposalTaken, language](bool written, const QString& error) {
                JobEnded(chosen, proposalTaken, language, written, error);
            });
    emit stateChanged();
}

// Called from within the job's own signal, so job_ must not be reset here; it is kept until the
// next StartJob or the destructor.
void AnimationExport::JobEnded(const QString& chosen, bool proposalTaken, Language language, bool written,
                               const QString& error)
{
    if (written) {
        // A name of the user's own leaves the number unused, and so does a cancelled or failed
        // export.
        if (proposalTaken)
            ++Counter;
        LastFile = chosen;
        RememberSaveFolder(SaveKind::Animation, chosen);
        emit reported(Say(language, "Animation gespeichert: %1", "Animation saved: %1")
                          .arg(QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath())));
    } else {
        emit reported(error.isEmpty()
                          ? Say(language, "Animation abgebrochen, nichts gespeichert", "Animation cancelled, nothing saved")
                          : NotSavedText(language));
    }
    if (!error.isEmpty())
        emit failed(error);
    emit stateChanged();
}

void AnimationExport::ApplyLanguage(Language language)
{
    // Changes the command only; a job under way keeps the language it was started with.
    action_->setText(Say(language, "Animation speichern...", "Save animation..."));
}

} // namespace lumorra
