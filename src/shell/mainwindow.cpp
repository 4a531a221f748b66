#include "shell/mainwindow.h"

#include "shell/animationsave.h"
#include "shell/emptyhint.h"
#include "shell/infobox.h"
#include "shell/keymap.h"
#include "shell/pictureview.h"
#include "shell/runcontrols.h"
#include "shell/statusbar.h"
#include "simulation/simulation.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace lumorra {

namespace {

constexpr int PictureHeight = 747;     // the picture's designed height

// The picture keeps its designed height on small screens, but reaches down to
// the status bar on taller ones: the scene is laid out on the whole drawing
// area, and a picture cut off at row 747 would hide its lower part.
int PictureRows(int clientHeight)
{
    return std::max(PictureHeight, clientHeight - StatusBarRows);
}

QString FileChosen(QWidget* parent, const QString& proposal, bool save, Language language)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("BMP"));
    const QString bitmaps = QStringLiteral("Bitmap-Dateien (*.BMP *.bmp)");
    if (save) {
        // A lossless PNG with a colour table beside the BMP, which stays the first choice.
        const QString pngs = Say(language, "PNG-Bilder (*.png *.PNG)", "PNG pictures (*.png *.PNG)");
        dialog.setNameFilters({bitmaps, pngs});
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, pngs](const QString& filter) {
            dialog.setDefaultSuffix(filter == pngs ? QStringLiteral("png") : QStringLiteral("BMP"));
        });
    } else {
        // Both kinds "Grafik speichern" writes; the content, not the name, says how a file is read.
        const QString pictures = Say(language, "Bilder (*.BMP *.bmp *.png *.PNG)", "Pictures (*.BMP *.bmp *.png *.PNG)");
        const QString all = Say(language, "Alle Dateien (*)", "All files (*)");
        dialog.setNameFilters({pictures, bitmaps, all});
    }
    if (!proposal.isEmpty())
        dialog.selectFile(proposal);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

} // namespace

QString CaptionText(const QString& programTitle, const QString& captionStatus)
{
    if (captionStatus.isEmpty())
        return programTitle;
    return programTitle + QStringLiteral(": ") + captionStatus;
}

MainWindow::MainWindow(Kernel& kernel) : k_(kernel), loop_(kernel)
{
    setObjectName(QStringLiteral("mainWindow"));
    previousHost_ = &k_.Host();
    k_.AttachHost(*this);
    EndProgram = [](int code) { QCoreApplication::exit(code); };
    ChooseSaveFile = [this](const QString& proposal) { return FileChosen(this, proposal, true, k_.Language()); };
    ChooseLoadFile = [this](const QString& proposal) { return FileChosen(this, proposal, false, k_.Language()); };

    const auto background = [this] { return QColor(ToQRgb(windowColor_)); };
    clientArea_ = new PictureView(
        [this]() -> const QImage* { return surface_->DrawToBitmap ? nullptr : &surface_->WindowCanvas().image(); },
        background, PictureView::PressAt::Press);
    clientArea_->setObjectName(QStringLiteral("clientArea"));
    clientArea_->setCursor(Qt::CrossCursor);
    setCentralWidget(clientArea_);
    bitmapView_ = new PictureView(
        [this]() -> const QImage* {
            const Canvas* bitmap = surface_->OffscreenBitmap();
            return bitmap ? &bitmap->image() : nullptr;
        },
        background, PictureView::PressAt::Release, clientArea_);
    bitmapView_->setObjectName(QStringLiteral("bitmapView"));
    bitmapView_->setGeometry(0, 0, clientArea_->width(), PictureHeight);
    bitmapView_->hide();
    infoBox_ = new InfoBox(k_, clientArea_);
    infoBox_->setGeometry(222, 34, 427, 427);
    statusBar_ = new StatusFrame(clientArea_);
    statusBar_->setObjectName(QStringLiteral("statusBar"));
    statusLeft_ = new StatusPanel(QString(), Qt::red, statusBar_);
    statusLeft_->setObjectName(QStringLiteral("statusLeft"));
    statusRight_ = new StatusPanel(QStringLiteral(" "), QColor(0, 128, 0), statusBar_);
    statusRight_->setObjectName(QStringLiteral("statusRight"));
    statusMessage_ = new StatusPanel(QString(), Qt::black, statusBar_);
    statusMessage_->setObjectName(QStringLiteral("statusMessage"));
    statusMessage_->setAutoFillBackground(true);   // the left panel's text stays hidden beneath
    statusMessage_->hide();
    statusMessageTimer_ = new QTimer(this);
    statusMessageTimer_->setSingleShot(true);
    statusMessageTimer_->setInterval(10000);
    connect(statusMessageTimer_, &QTimer::timeout, this, &MainWindow::HideStatusMessage);
    runControls_ = new RunControls(statusBar_, statusRight_, [this] { return clientArea_->width(); }, this);
    animationExport_ = new AnimationExport(k_, this);
    emptyHint_ = new EmptyHint(clientArea_);
    CreateMenu();
    CreateToolBar();
    setGeometry(251, 111, 499, 391);

    connect(clientArea_, &PictureView::resized, this, &MainWindow::LayOut);
    connect(clientArea_, &PictureView::pressed, this, &MainWindow::PicturePressed);
    connect(bitmapView_, &PictureView::pressed, this, &MainWindow::PicturePressed);
    for (PictureView* view : {clientArea_, bitmapView_}) {
        connect(view, &PictureView::dragStarted, this, &MainWindow::RulerStarted);
        connect(view, &PictureView::draggedTo, this, &MainWindow::RulerMoved);
    }
    connect(infoBox_, &InfoBox::clicked, infoBox_, &QWidget::hide);
    connect(runControls_, &RunControls::moved, this, [this] {
        Wake();
        ShowPicture(false);
        UpdateRunControls();
    });
    connect(animationExport_, &AnimationExport::reported, this, &MainWindow::ShowStatusMessage);
    connect(animationExport_, &AnimationExport::failed, this, &MainWindow::ReportError);
    connect(animationExport_, &AnimationExport::stateChanged, this, &MainWindow::UpdateRunControls);

    // Creation.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize display = screen ? screen->geometry().size() : QSize(1024, 768);
    if (screen && screen->devicePixelRatio() > 0)
        pixelRatio_ = screen->devicePixelRatio();
    k_.SetDisplaySize(SurfacePixels(display.width()), SurfacePixels(display.height()));
    surface_ = std::make_unique<DrawingSurface>(
        k_, [this] { return QSize(SurfacePixels(clientArea_->width()), SurfacePixels(clientArea_->height())); },
        pixelRatio_);
    surface_->StatusLeftHeight = [this] { return SurfacePixels(statusLeft_->height()); };
    clientArea_->SetPixelRatio(pixelRatio_);
    bitmapView_->SetPixelRatio(pixelRatio_);
    surface_->Changed = [this] {
        UpdatePictureMenu();
        ShowPicture(false);
    };
    // The window's font (Courier New, 13 pixels) and its character cell.
    k_.UseWindowFont();
    informationAction_->setEnabled(!k_.Program().InfoText.isEmpty());
    shownTitle_ = k_.Program().ProgramTitle;
    shownStatus_.clear();
    setWindowTitle(k_.Program().ProgramTitle);
    LayOut();
    k_.SetTextCursor(k_.CharWidth(), k_.CharHeight());
    k_.ResetColorTable();

    created_ = true;

    // What the window does on a tick, and with a frame the step drew.
    loop_.RefreshStatus = [this] {
        ApplyLanguage(k_.Language());
        UpdateRunControls();
        return RefreshCaptionAndPanels();
    };
    loop_.ShowFrame = [this] {
        ShowPicture(true);
        UpdateRunControls();
    };
    loop_.ReportError = [this](const QString& message) { ReportError(message); };
    for (PictureView* view : {clientArea_, bitmapView_})
        connect(view, &PictureView::imagePainted, this, [this](const QImage* image) { loop_.ImagePainted(image); });
    loop_.Start();
}

MainWindow::~MainWindow()
{
    loop_.Stop();
    // An export under way stops and takes its unfinished file with it.
    delete animationExport_;
    animationExport_ = nullptr;
    // The kernel may outlive the window: it must not ask a destroyed one.
    if (&k_.Host() == this && previousHost_)
        k_.AttachHost(*previousHost_);
    if (windowHandle())
        windowHandle()->removeEventFilter(this);
}

void MainWindow::CreateMenu()
{
    auto item = [this](QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                       void (MainWindow::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    actionMenu_ = menuBar()->addMenu(QStringLiteral("&Aktion"));
    actionMenu_->setObjectName(QStringLiteral("actionMenu"));
    startAction_ = item(actionMenu_, "startAction", QStringLiteral("Start"), QKeySequence(Qt::CTRL | Qt::Key_R),
                        &MainWindow::StartRunByQuestions);
    informationAction_ = item(actionMenu_, "informationAction", QStringLiteral("Information"),
                              QKeySequence(Qt::CTRL | Qt::Key_I), &MainWindow::ShowInformation);
    quitAction_ = item(actionMenu_, "quitAction", QStringLiteral("Ende"), QKeySequence(Qt::CTRL | Qt::Key_C),
                       &MainWindow::Quit);

    pictureMenu_ = menuBar()->addMenu(QStringLiteral("&Grafik"));
    pictureMenu_->setObjectName(QStringLiteral("pictureMenu"));
    colourAction_ = item(pictureMenu_, "colourAction", QStringLiteral("farbig"), QKeySequence(), &MainWindow::ToggleColour);
    clearAction_ = item(pictureMenu_, "clearAction", QStringLiteral("Grafik löschen"), QKeySequence(Qt::CTRL | Qt::Key_L),
                        &MainWindow::ClearPicture);
    bitmapAction_ = item(pictureMenu_, "bitmapAction", QStringLiteral("Grafik in Bitmap"),
                         QKeySequence(Qt::CTRL | Qt::Key_B), &MainWindow::ToggleBitmapMode);
    bitmapAction_->setCheckable(true);
    copyToClipboardAction_ = item(pictureMenu_, "copyToClipboardAction", QStringLiteral("Bitmap -> ClipBoard"),
                                  QKeySequence(), &MainWindow::CopyToClipboard);
    pasteFromClipboardAction_ = item(pictureMenu_, "pasteFromClipboardAction", QStringLiteral("Clipboard -> Bitmap"),
                                     QKeySequence(), &MainWindow::PasteFromClipboard);
    savePictureAction_ = item(pictureMenu_, "savePictureAction", QStringLiteral("Grafik speichern"),
                              QKeySequence(Qt::CTRL | Qt::Key_S), &MainWindow::SavePicture);
    loadPictureAction_ = item(pictureMenu_, "loadPictureAction", QStringLiteral("Grafik laden"),
                              QKeySequence(Qt::ALT | Qt::Key_S), &MainWindow::LoadPicture);
    copyToClipboardAction_->setEnabled(false);
    pasteFromClipboardAction_->setEnabled(false);
    CreateRunMenu();
    CreateHelpMenu();
}

int MainWindow::SurfacePixels(int windowPixels) const
{
    return pixelRatio_ == 1.0 ? windowPixels : int(std::lround(windowPixels * pixelRatio_));
}

int MainWindow::ClientWidth() const { return SurfacePixels(clientArea_->width()); }
int MainWindow::ClientHeight() const { return SurfacePixels(clientArea_->height()); }
int MainWindow::StatusBarHeight() const { return SurfacePixels(statusBar_->height()); }

void MainWindow::SetWindowColor(PackedColor color)
{
    windowColor_ = color;
    // Where nothing is drawn a window shows its colour: its own surface takes
    // the new one (the start-up sets it before anything is drawn there). The
    // off-screen bitmap keeps its picture.
    Canvas& own = surface_->WindowCanvas();
    const PackedColor brush = own.brushColor;
    own.brushColor = color;
    own.fillRect(0, 0, own.width(), own.height());
    own.brushColor = brush;
    clientArea_->update();
}

void MainWindow::SetSimulation(Simulation* sim, const QString& builtInPresets, const QString& userPresets)
{
    sim_ = sim;
    builtInPresets_ = builtInPresets;
    userPresets_ = userPresets;
    runControls_->SetSimulation(sim);
    animationExport_->SetSimulation(sim);
}

// ---- Run loop -------------------------------------------------------------------

bool MainWindow::RefreshCaptionAndPanels()
{
    bool changed = false;
    // Compared with what was last shown, so an unchanged tick builds no string.
    if (k_.Program().Status.Caption() != shownStatus_ || k_.Program().ProgramTitle != shownTitle_) {
        shownStatus_ = k_.Program().Status.Caption();
        shownTitle_ = k_.Program().ProgramTitle;
        const QString caption = CaptionText(shownTitle_, shownStatus_);
        if (windowTitle() != caption)
            setWindowTitle(caption);
        changed = true;
    }
    if (statusLeft_->text() != k_.Program().Status.Left()) {
        statusLeft_->setText(k_.Program().Status.Left());
        HideStatusMessage();   // the program's own status comes first
        changed = true;
    }
    if (statusRight_->text() != k_.Program().Status.Right()) {
        statusRight_->setText(k_.Program().Status.Right());
        changed = true;
    }
    if (statusBar_->x() != 0)
        statusBar_->move(0, statusBar_->y());
    return changed;
}

void MainWindow::ShowStatusMessage(const QString& message)
{
    statusMessage_->setText(message);
    statusMessage_->setToolTip(message);
    statusMessage_->show();
    statusMessage_->raise();
    statusMessageTimer_->start();
}

void MainWindow::HideStatusMessage()
{
    if (statusMessage_->isHidden())
        return;
    statusMessageTimer_->stop();
    statusMessage_->hide();
}

void MainWindow::ShowPicture(bool now)
{
    QWidget* shown = surface_->DrawToBitmap ? static_cast<QWidget*>(bitmapView_) : static_cast<QWidget*>(clientArea_);
    if (!now) {
        shown->update();
        return;
    }
    // Painted now, not at the next paint event: the step's next frame may
    // follow within a millisecond, and every frame drawn is to be seen.
    shown->repaint();
}

void MainWindow::UpdateRunControls()
{
    runControls_->Update();
    animationExport_->Update();
    UpdateToolBar();
    UpdateEmptyHint();
}

void MainWindow::UpdateEmptyHint()
{
    // Before the first run (and after a start that was refused), while
    // nothing else stands on the surface; the questions and the pages come first.
    const bool shown = sim_ != nullptr && k_.Language() != Language::Unchosen && loop_.StepEnabled && !sim_->RunShown()
                       && !pages_.TextPageShown && infoBox_->isHidden() && emptyHint_->Blank(surface_->ShownImage());
    emptyHint_->Place(shown, QRect(0, 0, clientArea_->width(), std::max(0, clientArea_->height() - StatusBarRows)));
}

void MainWindow::ReportError(const QString& message)
{
    if (errorBoxOpen_)
        return;
    errorBoxOpen_ = true;
    ++errorsShown_;
    QMessageBox::critical(this, k_.Program().ProgramTitle, message);
    errorBoxOpen_ = false;
}

void MainWindow::Guarded(const std::function<void()>& command)
{
    Wake();
    try {
        command();
    } catch (const std::exception& e) {
        ReportError(QString::fromUtf8(e.what()));
    }
}

// ---- Layout -------------------------------------------------------------------------

void MainWindow::LayOut()
{
    lastResize_ = k_.Time().Now();
    const int width = clientArea_->width();
    const int height = clientArea_->height();
    statusBar_->setGeometry(statusBar_->x(), height - StatusBarRows, width, StatusBarRows);
    const int inner = StatusBarRows - 2 * PanelInset;
    statusLeft_->setGeometry(PanelInset, PanelInset, width / 2, inner);
    statusMessage_->setGeometry(statusLeft_->geometry());
    statusRight_->setGeometry(PanelInset + width / 2, PanelInset, std::max(0, width - 2 * PanelInset - width / 2), inner);
    runControls_->Layout();
    bitmapView_->setGeometry(0, 0, width, PictureRows(height));
    if (created_)
        UpdateEmptyHint();
    // The information page stands in the middle of the window; it is first
    // drawn when the window is shown, with the colours in place.
    if (created_ && !infoBox_->isHidden())
        ShowInformation();
    // A shown run keeps its picture: its scene is mapped onto the new area.
    // Once for a burst of resizes, as a window manager sends while dragging.
    if (created_ && sim_ && !mappingPending_) {
        mappingPending_ = true;
        QTimer::singleShot(0, this, &MainWindow::MapRunOntoDrawingArea);
    }
}

void MainWindow::MapRunOntoDrawingArea()
{
    mappingPending_ = false;
    // A text page on the surface stays as it is.
    if (sim_ == nullptr || !sim_->RunShown() || pages_.TextPageShown)
        return;
    // Applying the view again maps its world window onto the viewport of the
    // current drawing area and draws the shown frame in it.
    Guarded([this] { sim_->SetFitView(sim_->FitView()); });
    ShowPicture(false);
}

void MainWindow::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!exposeFilterInstalled_ && windowHandle()) {
        // The first expose tells whether a window manager placed the window.
        windowHandle()->installEventFilter(this);
        exposeFilterInstalled_ = true;
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == windowHandle() && e->type() == QEvent::Expose) {
        // Without a window manager nobody maximizes the window (a bare X
        // server, where it also has no frame): take the screen ourselves.
        if (!maximizeChecked_ && isVisible()) {
            maximizeChecked_ = true;
            const QScreen* s = screen();
            if (isMaximized() && s && frameGeometry() == geometry() && geometry() != s->availableGeometry())
                setGeometry(s->availableGeometry());
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

// ---- Commands -----------------------------------------------------------------------

void MainWindow::StartRunByQuestions()
{
    Wake();
    loop_.StepEnabled = false;
    HideInformation();
    // The questions clear the picture: no run is shown while they are asked.
    runControls_->Hide();
    try {
        if (k_.Program().InputProcedure)
            k_.Program().InputProcedure();
        loop_.StepEnabled = true;
    } catch (const ProgramEnding&) {
        // "Abbruch": the event loop is returning and takes the window with it.
        loop_.Stop();
        return;
    } catch (const std::exception& e) {
        // The step stays off until a Start completes.
        ShowPicture(false);
        ReportError(QString::fromUtf8(e.what()));
    }
    ShowPicture(false);
    UpdateRunControls();
}

void MainWindow::Quit()
{
    close();
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    e->accept();
    if (ending_)
        return;
    ending_ = true;
    loop_.Stop();
    if (EndProgram)
        EndProgram(0);
}

void MainWindow::UpdatePictureMenu()
{
    bitmapAction_->setChecked(surface_->BitmapChecked());
    copyToClipboardAction_->setEnabled(surface_->ToClipboardEnabled());
    pasteFromClipboardAction_->setEnabled(surface_->FromClipboardEnabled());
    if (colourAction_->text() != ColourItemText())
        colourAction_->setText(ColourItemText());
    bitmapView_->setVisible(surface_->DrawToBitmap);
}

void MainWindow::ToggleBitmapMode()
{
    Guarded([this] { surface_->ToggleBitmapMode(); });
    UpdatePictureMenu();
}

void MainWindow::ToggleColour()
{
    Wake();
    Guarded([this] { surface_->ToggleColour(); });
    // The shown run comes back at once in the chosen colours, on the new surface.
    if (sim_)
        Guarded([this] { sim_->ColourModeChanged(); });
    UpdatePictureMenu();
    ShowPicture(false);
}

void MainWindow::ClearPicture()
{
    Guarded([this] { surface_->ClearPicture(); });
    ShowPicture(false);
}

void MainWindow::CopyToClipboard()
{
    Guarded([this] { surface_->CopyToClipboard(); });
    UpdatePictureMenu();
}

void MainWindow::PasteFromClipboard()
{
    Guarded([this] { surface_->PasteFromClipboard(); });
    UpdatePictureMenu();
    ShowPicture(false);
}

void MainWindow::SavePicture()
{
    Guarded([this] { surface_->SavePicture(ChooseSaveFile, 0, 0); });
}

void MainWindow::LoadPicture()
{
    Guarded([this] { surface_->LoadPicture(ChooseLoadFile); });
    ShowPicture(false);
}

// ---- Information page and text pages ----------------------------------------------

void MainWindow::ShowInformation()
{
    Wake();
    if (k_.Program().InfoText.isEmpty())
        return;
    infoBox_->SetPage(DrawInformationPage(k_, clientArea_->size()));
    infoBox_->setCursor(Qt::BlankCursor);
    infoBox_->show();
}

void MainWindow::HideInformation()
{
    if (!infoBox_->isHidden())
        infoBox_->hide();
}

void MainWindow::ShowTextFile(const QString& fileName, int fontSize)
{
    Wake();
    lumorra::ShowTextFile(k_, pages_, fileName, fontSize);
    infoBox_->update();
    ShowPicture(false);
}

bool MainWindow::ClearPagesForRun()
{
    const bool pageDismissed = DismissTextPage(k_, pages_);
    HideInformation();
    return pageDismissed;
}

// ---- Keys and mouse -------------------------------------------------------------------

bool MainWindow::IsShortcut(const QKeyEvent* e) const
{
    // The items of every menu, and the window's own keys (F10).
    const QKeySequence pressed(e->keyCombination());
    const auto taken = [&pressed](const QList<QAction*>& actions) {
        return std::any_of(actions.begin(), actions.end(), [&pressed](const QAction* action) {
            return !action->shortcut().isEmpty() && action->shortcut() == pressed;
        });
    };
    for (const QAction* title : menuBar()->actions())
        if (title->menu() && taken(title->menu()->actions()))
            return true;
    return taken(actions());
}

bool MainWindow::event(QEvent* e)
{
    // A menu shortcut never reaches keyPressEvent, but it is a key down all the same.
    if (e->type() == QEvent::ShortcutOverride)
        HideInformation();
    return QMainWindow::event(e);
}

void MainWindow::keyPressEvent(QKeyEvent* e)
{
    Wake();
    // A menu shortcut queues nothing, also when its item is disabled (F1 and
    // F10 included, which are the help's and the menu bar's).
    if (IsShortcut(e)) {
        HideInformation();
        return;
    }
    KeyDown(e->key());
    const QByteArray codes = CharacterCodes(e->key(), e->modifiers(), e->text());
    for (const char code : codes)
        KeyTyped(static_cast<unsigned char>(code));
}

void MainWindow::KeyDown(int qtKey)
{
    HideInformation();
    HideStatusMessage();
    // The time controls: these keys move through the run and are not queued.
    if (runControls_->TimeKey(qtKey))
        return;
    const int code = KeyDownCode(qtKey);
    if (code != 0)
        k_.QueueKey(static_cast<unsigned char>(code));
}

void MainWindow::KeyTyped(unsigned char code)
{
    HideInformation();
    k_.QueueKey(code);
    if (DismissTextPage(k_, pages_))
        ShowPicture(false);
}

void MainWindow::PicturePressed()
{
    Wake();
    HideStatusMessage();
    if (DismissTextPage(k_, pages_))
        ShowPicture(false);
    HideInformation();
}

} // namespace lumorra
