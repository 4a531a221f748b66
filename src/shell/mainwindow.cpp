/*
 * Builds the main window, joins its controllers by signals, and serves as the kernel's host and
 * the run loop's display. Mouse and key events go to the input router; menu items go mostly to the
 * command objects, whose signals come back here to repaint or to update the controls. The loop
 * calls RefreshStatus and ShowFrame, which bring language, controls and picture up to date. What
 * is seen is either the window's own canvas or the off-screen bitmap, as DrawToBitmap on the
 * surface says. Construction has a fixed order: views, controllers, connections, surface, first
 * layout, and the loop last.
 */
#include "shell/mainwindow.h"

#include "shell/animationsave.h"
#include "shell/applicationexit.h"
#include "shell/emptyhint.h"
#include "shell/helpcommands.h"
#include "shell/informationpages.h"
#include "shell/inputrouter.h"
#include "shell/picturecommands.h"
#include "shell/picturefiledialogs.h"
#include "shell/pictureview.h"
#include "shell/qttranslation.h"
#include "shell/runcommands.h"
#include "shell/runcontrols.h"
#include "shell/runtoolbar.h"
#include "shell/statusarea.h"
#include "shell/statusframe.h"
#include "shell/statuspanel.h"
#include "shell/viewcommands.h"
#include "shell/windowactions.h"
#include "shell/windowplacement.h"
#include "dialogue/answeroptions.h"
#include "simulation/simulation.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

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
    // On a client area lower than 747 plus StatusBarRows the designed height wins, and the lower
    // part of the picture then lies under the status bar or past the window's edge.
    return std::max(PictureHeight, clientHeight - StatusBarRows);
}

using Item = WindowActions::Item;

} // namespace

// The order of the calls matters: the controllers are given the views, ConnectViews needs the
// controllers, and the first LayOut needs both. The surface comes after the controllers because
// its changed signal leads to actions_ and bitmapView_.
MainWindow::MainWindow(Kernel& kernel)
    : k_(kernel), loop_(kernel), guard_(kernel, loop_, this), exit_(&ApplicationExit::Instance())
{
    setObjectName(QStringLiteral("mainWindow"));
    // Kept so that the destructor can hand the kernel back the host it had before this window.
    previousHost_ = &k_.Host();
    k_.AttachHost(*this);
    fileDialogs_ = std::make_unique<PictureFileDialogs>(k_, this);
    qtTranslation_ = std::make_unique<QtTranslation>();
    CreatePictureViews();
    CreateControllers();
    setGeometry(251, 111, 499, 391);
    ConnectViews();
    ConnectControllers();
    CreateSurface();

    // The window's font (Courier New, 13 pixels) and its character cell.
    k_.UseWindowFont();
    actions_->Action(Item::Information)->setEnabled(!k_.Program().InfoText.isEmpty());
    status_->ShowTitle();
    LayOut();
    k_.SetTextCursor(k_.CharWidth(), k_.CharHeight());
    k_.ResetColorTable();
    // From here on LayOut also updates the hint, the pages and the shown run. A resize arriving
    // earlier must not get that far, since UpdateEmptyHint reads surface_.
    created_ = true;

    // What the window does on a tick, and with a frame the step drew.
    loop_.SetDisplay(this);
    // Started last, because a tick calls RefreshStatus and ShowFrame, and these use nearly every
    // part made above.
    loop_.Start();
}

MainWindow::~MainWindow()
{
    // Stopped first, so that no tick asks for a frame or a status refresh while the parts behind
    // them are being taken down.
    loop_.Stop();
    // An export under way stops and takes its unfinished file with it.
    delete animationExport_;
    animationExport_ = nullptr;
    // The kernel may outlive the window: it must not ask a destroyed one.
    if (&k_.Host() == this && previousHost_)
        k_.AttachHost(*previousHost_);
}

void MainWindow::CreatePictureViews()
{
    // The colour is read each time the view asks for it, so a later SetWindowColor needs no more
    // than a repaint.
    const auto background = [this] { return QColor(ToQRgb(windowColor_)); };
    // The view is given a function instead of an image because surface_ is made only later, in
    // CreateSurface. In bitmap mode the function returns null, as the picture then belongs to
    // bitmapView_.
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
    // Stays hidden until UpdatePictureMenu finds DrawToBitmap set.
    bitmapView_->hide();
}

// Several parts are handed pieces of earlier ones: the time controls take the status bar and its
// right panel, the actions take the export's action, and the tool bar takes three of the menu
// items. Moving a line up past the part it uses would pass on a pointer that is not set yet.
void MainWindow::CreateControllers()
{
    // In the order they stand over the picture: the information page, the
    // status bar with the time controls, the hint.
    pages_ = new InformationPages(k_, loop_, clientArea_);
    status_ = new StatusArea(k_, this, clientArea_);
    runControls_ = new RunControls(status_->Bar(), status_->RightPanel(), [this] { return clientArea_->width(); }, this);
    animationExport_ = new AnimationExport(k_, this);
    emptyHint_ = new EmptyHint(clientArea_);
    actions_ = new WindowActions(this, animationExport_->Action());
    toolBar_ = new RunToolBar(this, actions_->Action(Item::Start), actions_->Action(Item::Parameters),
                              actions_->Action(Item::Camera));
    runCommands_ = new RunCommands(k_, loop_, *pages_, *runControls_, guard_, this);
    viewCommands_ = new ViewCommands(loop_, guard_, this);
    helpCommands_ = new HelpCommands(k_, loop_, guard_, *pages_, this);
    input_ = new InputRouter(k_, loop_, *runControls_, *pages_, *status_, this);
    placement_ = new WindowPlacement(k_, this);
}

void MainWindow::CreateSurface()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize display = screen ? screen->geometry().size() : QSize(1024, 768);
    if (screen && screen->devicePixelRatio() > 0)
        pixelRatio_ = screen->devicePixelRatio();
    // The pixel ratio must be known before this call, since SurfacePixels multiplies by it. A
    // screen of 1920 by 1080 window pixels at ratio 1.5 is reported as 2880 by 1620.
    k_.SetDisplaySize(SurfacePixels(display.width()), SurfacePixels(display.height()));
    surface_ = std::make_unique<DrawingSurface>(k_, static_cast<const SurfaceArea&>(*this), pixelRatio_);
    clientArea_->SetPixelRatio(pixelRatio_);
    bitmapView_->SetPixelRatio(pixelRatio_);
    connect(surface_.get(), &DrawingSurface::changed, this, [this] {
        UpdatePictureMenu();
        ShowPicture(false);
    });
    pictureCommands_ = new PictureCommands(*surface_, loop_, guard_, *fileDialogs_, this);
    connect(pictureCommands_, &PictureCommands::pictureChanged, this, &MainWindow::ShowPicture);
    connect(pictureCommands_, &PictureCommands::menuChanged, this, &MainWindow::UpdatePictureMenu);
    // Connected here and not with the other menus, because pictureCommands_ exists only from this
    // point on.
    ConnectPictureMenu();
}

void MainWindow::ConnectViews()
{
    connect(clientArea_, &PictureView::resized, this, &MainWindow::LayOut);
    // Both views feed the same router, so ruler and pointing work in either drawing mode. The
    // bitmap view lies at the client area's origin, and the router is not told which view a point
    // came from.
    for (PictureView* view : {clientArea_, bitmapView_}) {
        connect(view, &PictureView::pressed, input_, &InputRouter::PicturePressed);
        connect(view, &PictureView::dragStarted, input_, &InputRouter::RulerStarted);
        connect(view, &PictureView::draggedTo, input_, &InputRouter::RulerMoved);
        connect(view, &PictureView::pointedAt, input_, &InputRouter::PointerMoved);
        connect(view, &PictureView::left, input_, &InputRouter::PointerLeft);
        connect(view, &PictureView::imagePainted, this, [this](const QImage* image) { loop_.ImagePainted(image); });
    }
}

void MainWindow::ConnectControllers()
{
    connect(pages_, &InformationPages::pictureChanged, this, &MainWindow::ShowPicture);
    connect(runCommands_, &RunCommands::pictureChanged, this, &MainWindow::ShowPicture);
    connect(runCommands_, &RunCommands::runChanged, this, &MainWindow::UpdateRunControls);
    connect(runCommands_, &RunCommands::runStarted, this, &MainWindow::NoteRunStart);
    connect(runCommands_, &RunCommands::fitViewWanted, this, &MainWindow::SwitchOnFittedView);
    connect(runCommands_, &RunCommands::visibilityWanted, this, &MainWindow::SwitchOnVisibility);
    connect(runCommands_, &RunCommands::styleWanted, this, [this](PictureStyle style) {
        actions_->CheckStyle(style);
        viewCommands_->SetStyle(style);
    });
    connect(viewCommands_, &ViewCommands::pictureChanged, this, &MainWindow::ShowPicture);
    connect(input_, &InputRouter::pictureChanged, this, &MainWindow::ShowPicture);
    connect(toolBar_, &RunToolBar::runKey, input_, &InputRouter::RunKey);
    connect(runControls_, &RunControls::moved, this, [this] {
        Wake();
        ShowPicture(false);
        UpdateRunControls();
    });
    connect(animationExport_, &AnimationExport::reported, status_, &StatusArea::ShowMessage);
    connect(animationExport_, &AnimationExport::failed, this, &MainWindow::ReportError);
    connect(animationExport_, &AnimationExport::stateChanged, this, &MainWindow::UpdateRunControls);
    ConnectActionMenu();
    ConnectHelpMenu();
}

void MainWindow::ConnectActionMenu()
{
    connect(actions_->Action(Item::Start), &QAction::triggered, runCommands_, &RunCommands::StartByQuestions);
    connect(actions_->Action(Item::Parameters), &QAction::triggered, runCommands_, &RunCommands::EditParameters);
    connect(actions_->Action(Item::Information), &QAction::triggered, this, &MainWindow::ShowInformation);
    connect(actions_->Action(Item::Quit), &QAction::triggered, this, &QWidget::close);
}

void MainWindow::ConnectPictureMenu()
{
    // These handlers take no argument, so Qt drops the checked state that triggered carries.
    const auto command = [this](Item item, void (PictureCommands::*handler)()) {
        connect(actions_->Action(item), &QAction::triggered, pictureCommands_, handler);
    };
    command(Item::Colour, &PictureCommands::ToggleColour);
    command(Item::Clear, &PictureCommands::Clear);
    connect(actions_->Action(Item::Bitmap), &QAction::triggered, this, &MainWindow::ToggleBitmapMode);
    command(Item::ToClipboard, &PictureCommands::CopyToClipboard);
    command(Item::FromClipboard, &PictureCommands::PasteFromClipboard);
    command(Item::SavePicture, &PictureCommands::Save);
    command(Item::LoadPicture, &PictureCommands::Load);
    connect(animationExport_->Action(), &QAction::triggered, this, [this] {
        Wake();
        animationExport_->Save();
    });
    connect(actions_->Action(Item::Compare), &QAction::triggered, viewCommands_, &ViewCommands::SetCompareOutline);
    connect(actions_->Action(Item::FitView), &QAction::triggered, viewCommands_, &ViewCommands::SetFitView);
    // Whichever of the five items is clicked, the check marks of all views are read afresh. An
    // item has already changed its mark when triggered is emitted, so the new state is included.
    for (const Item view : {Item::SpaceTime, Item::Measurements, Item::Legend, Item::Camera, Item::Doppler})
        connect(actions_->Action(view), &QAction::triggered, this,
                [this] { viewCommands_->SetViews(actions_->CheckedViews()); });
    connect(actions_->Action(Item::Projector), &QAction::triggered, viewCommands_, &ViewCommands::SetProjector);
    connect(actions_->Action(Item::Visibility), &QAction::triggered, viewCommands_, &ViewCommands::SetVisibility);
    for (const PictureStyle style : {PictureStyle::Classic, PictureStyle::Modern, PictureStyle::Light})
        connect(actions_->Action(WindowActions::StyleItem(style)), &QAction::triggered, viewCommands_,
                [this, style] { viewCommands_->SetStyle(style); });
}

void MainWindow::ConnectHelpMenu()
{
    connect(actions_->Action(Item::KeyHelp), &QAction::triggered, helpCommands_, &HelpCommands::ShowKeyHelp);
    connect(actions_->Action(Item::About), &QAction::triggered, helpCommands_, &HelpCommands::ShowAbout);
    connect(actions_->Action(Item::MenuBar), &QAction::triggered, this, [this] {
        Wake();
        actions_->OpenMenuBar();
    });
}

// ---- The kernel's host ----------------------------------------------------------------

int MainWindow::SurfacePixels(int windowPixels) const
{
    // Rounds to the nearest whole pixel: 499 window pixels at ratio 1.25 are 623.75 and give 624.
    // At ratio 1.0 the number passes through unchanged.
    return pixelRatio_ == 1.0 ? windowPixels : int(std::lround(windowPixels * pixelRatio_));
}

// The sizes given to the kernel and the drawing surface are in surface pixels, while LayOut and
// the widgets work in window pixels. The kernel gets this host before the views and the status
// area are made, so these methods may be called only once those exist.
int MainWindow::ClientWidth() const { return SurfacePixels(clientArea_->width()); }
int MainWindow::ClientHeight() const { return SurfacePixels(clientArea_->height()); }
int MainWindow::StatusBarHeight() const { return SurfacePixels(status_->Bar()->height()); }
QSize MainWindow::ClientSize() const { return QSize(ClientWidth(), ClientHeight()); }
int MainWindow::StatusPanelHeight() const { return SurfacePixels(status_->LeftPanelHeight()); }

void MainWindow::SetWindowColor(PackedColor color)
{
    windowColor_ = color;
    // Where nothing is drawn a window shows its colour: its own surface takes
    // the new one (the start-up sets it before anything is drawn there). The
    // off-screen bitmap keeps its picture.
    Canvas& own = surface_->WindowCanvas();
    // fillRect paints with the canvas's brush, so the brush is borrowed for the fill and put back;
    // otherwise the program's next filled shape would come out in the window colour.
    const PackedColor brush = own.brushColor;
    own.brushColor = color;
    own.fillRect(0, 0, own.width(), own.height());
    own.brushColor = brush;
    clientArea_->update();
}

// Passes the pointer to each controller that works with a run, and a new one of that kind has to
// be added here. The window does not delete the simulation, and its own methods test sim_ for null
// before they use it.
void MainWindow::SetSimulation(Simulation* sim, const QString& builtInPresets, const QString& userPresets)
{
    sim_ = sim;
    runCommands_->SetSimulation(sim, builtInPresets, userPresets);
    viewCommands_->SetSimulation(sim);
    pictureCommands_->SetSimulation(sim);
    helpCommands_->SetSimulation(sim);
    input_->SetSimulation(sim);
    toolBar_->SetSimulation(sim);
    runControls_->SetSimulation(sim);
    animationExport_->SetSimulation(sim);
}

void MainWindow::SetPictureFiles(PictureFiles& files)
{
    pictureCommands_->SetPictureFiles(files);
}

// ---- The run loop's display ----------------------------------------------------------

bool MainWindow::RefreshStatus()
{
    // The language is checked at each refresh instead of being announced; ApplyLanguage returns at
    // once when nothing has changed.
    ApplyLanguage(k_.Language());
    UpdateRunControls();
    return status_->Refresh();
}

void MainWindow::ShowFrame()
{
    ShowPicture(true);
    UpdateRunControls();
}

void MainWindow::ReportError(const QString& message)
{
    guard_.Report(message);
}

void MainWindow::ShowPicture(bool now)
{
    // Just the view that carries the picture is painted. UpdatePictureMenu shows or hides
    // bitmapView_ by the same DrawToBitmap flag, so the two choices agree.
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
    toolBar_->Update();
    UpdateEmptyHint();
}

void MainWindow::NoteRunStart()
{
    if (sim_ == nullptr)
        return;
    // An empty note leaves the present status message standing.
    if (const QString note = RaysStatusNote(sim_->Dialogue().Answers, k_.Language()); !note.isEmpty())
        status_->ShowMessage(note);
}

// Called through UpdateRunControls with each frame and refresh, and from LayOut. The look at the
// image stands last in the condition, so it is skipped whenever an earlier test has already ruled
// the hint out.
void MainWindow::UpdateEmptyHint()
{
    // Before the first run (and after a start that was refused), while
    // nothing else stands on the surface; the questions and the pages come first.
    const bool shown = sim_ != nullptr && k_.Language() != Language::Unchosen && loop_.StepEnabled() && !sim_->RunShown()
                       && !pages_->TextPages().TextPageShown && !pages_->Shown()
                       && emptyHint_->Blank(surface_->ShownImage());
    // A client area lower than the status bar gives a rectangle of height 0, not a negative one.
    // Place is also called when shown is false, so that a hint on display goes away.
    emptyHint_->Place(shown, QRect(0, 0, clientArea_->width(), std::max(0, clientArea_->height() - StatusBarRows)));
}

void MainWindow::ApplyLanguage(Language chosen)
{
    // German until English is chosen, as the menus have always been.
    const Language language = chosen == Language::English ? Language::English : Language::German;
    // An unchosen language counts as German, so once the German texts are in place, choosing
    // German ends here.
    if (language == appliedLanguage_)
        return;
    appliedLanguage_ = language;
    actions_->ApplyLanguage(language);
    emptyHint_->ApplyLanguage(language);
    toolBar_->ApplyLanguage(language);
    animationExport_->ApplyLanguage(language);
    runControls_->ApplyLanguage(language);
    qtTranslation_->Apply(language);
}

// ---- Layout ---------------------------------------------------------------------------

void MainWindow::LayOut()
{
    placement_->Resized();
    const int width = clientArea_->width();
    const int height = clientArea_->height();
    status_->Layout(width, height);
    // The time controls were built on the status bar and its right panel, so they follow after
    // status_ has been laid out for the new size.
    runControls_->Layout();
    bitmapView_->setGeometry(0, 0, width, PictureRows(height));
    if (created_)
        UpdateEmptyHint();
    // The information page stands in the middle of the window; it is first
    // drawn when the window is shown, with the colours in place.
    if (created_ && pages_->Shown())
        ShowInformation();
    if (created_)
        pages_->Layout();
    // A shown run keeps its picture: its scene is mapped onto the new area.
    // Once for a burst of resizes, as a window manager sends while dragging.
    if (created_ && sim_ && !mappingPending_) {
        // Ten resizes handled before the timer fires queue one mapping, which then works with the
        // last size. With this window as the timer's context, a pending call is dropped if the
        // window is destroyed first.
        mappingPending_ = true;
        QTimer::singleShot(0, this, &MainWindow::MapRunOntoDrawingArea);
    }
}

void MainWindow::MapRunOntoDrawingArea()
{
    // Cleared before the early return below. Left set there, for instance while a text page is
    // shown, it would keep LayOut from ever queueing another mapping.
    mappingPending_ = false;
    // A text page on the surface stays as it is.
    if (sim_ == nullptr || !sim_->RunShown() || pages_->TextPages().TextPageShown)
        return;
    // Applying the view again maps its world window onto the viewport of the
    // current drawing area and draws the shown frame in it.
    guard_.Run([this] { sim_->SetFitView(sim_->FitView()); });
    ShowPicture(false);
}

bool MainWindow::LayoutSettled() const
{
    return placement_->Settled();
}

void MainWindow::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    placement_->Shown();
}

// ---- Operations of the start-up -------------------------------------------------------

void MainWindow::UpdatePictureMenu()
{
    // The menu marks and the bitmap view's visibility are both taken from the surface's state, so
    // they follow it whoever switched the mode.
    actions_->ShowSurfaceState(*surface_);
    bitmapView_->setVisible(surface_->DrawToBitmap);
}

void MainWindow::ToggleBitmapMode()
{
    pictureCommands_->ToggleBitmapMode();
}

const TextPageState& MainWindow::TextPages() const
{
    return pages_->TextPages();
}

void MainWindow::ShowInformation()
{
    pages_->Show();
}

void MainWindow::HideInformation()
{
    pages_->Hide();
}

void MainWindow::ShowTextFile(const QString& fileName, int fontSize)
{
    pages_->ShowTextFile(fileName, fontSize);
}

bool MainWindow::ClearPagesForRun()
{
    // The result tells of the text page alone; an information page that was hidden does not count.
    const bool pageDismissed = pages_->DismissTextPage();
    pages_->Hide();
    return pageDismissed;
}

void MainWindow::SetViews(const ExtraViews& views)
{
    // Without a simulation this changes the menu marks and nothing else.
    actions_->CheckViews(views);
    if (sim_)
        sim_->SetViews(views);
}

void MainWindow::SetLook(const PictureLook& look)
{
    // Colour mode 0 counts as black and white. The command can only toggle, so it runs just when
    // the wanted and present state differ: black and white asked for in mode 0 leaves the mode
    // alone.
    if (look.blackWhite != (k_.ColorMode() == 0))
        pictureCommands_->ToggleColour();
    // setChecked does not emit triggered, so the connected view commands do not run; the
    // simulation is therefore told directly below.
    actions_->Action(Item::Projector)->setChecked(look.projector);
    actions_->Action(Item::Visibility)->setChecked(look.visibility);
    actions_->CheckStyle(look.style);
    if (sim_) {
        sim_->SetProjector(look.projector);
        sim_->SetVisibility(look.visibility);
        sim_->SetStyle(look.style);
    }
}

void MainWindow::SwitchOnVisibility()
{
    // trigger() flips the item and emits triggered, so this takes the same path as a click in the
    // menu. On an item already checked it would switch the view off, hence the test.
    QAction* visibility = actions_->Action(Item::Visibility);
    if (!visibility->isChecked())
        visibility->trigger();
}

void MainWindow::SwitchOnFittedView()
{
    // Tested first for the same reason: triggering a checked item would turn the fitted view off.
    QAction* fitView = actions_->Action(Item::FitView);
    if (!fitView->isChecked())
        fitView->trigger();
}

// ---- Keys, closing --------------------------------------------------------------------

bool MainWindow::event(QEvent* e)
{
    // A menu shortcut never reaches keyPressEvent, but it is a key down all the same.
    if (e->type() == QEvent::ShortcutOverride)
        input_->ShortcutComing();
    // Qt sends ShortcutOverride ahead of ordinary key presses too. The event goes on to the base
    // class, so the key still arrives as a shortcut or in keyPressEvent.
    return QMainWindow::event(e);
}

void MainWindow::keyPressEvent(QKeyEvent* e)
{
    input_->KeyPressed(e);
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    e->accept();
    if (ending_)
        return;
    // Set before Exit is called, so that another close event, even one arriving during that call,
    // is accepted but does not stop the loop or exit a second time.
    ending_ = true;
    loop_.Stop();
    exit_->Exit(0);
}

} // namespace lumorra
