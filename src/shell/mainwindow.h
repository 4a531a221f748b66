#pragma once
// The main window: menu, toolbar, picture, information page, status bar and
// the 1 ms timer whose ticks are the run loop. It is the kernel's host
// (client size, status bar, window colour) and the run loop's display, and
// wires its controllers together: the actions and their language
// (WindowActions, RunToolBar), the status (StatusArea), what stands in place
// of a run (InformationPages), the commands (RunCommands, ViewCommands,
// PictureCommands, HelpCommands), keys and mouse (InputRouter), the time
// controls (RunControls) and the animation export (AnimationExport).
//
// Its widgets and actions are its own; tests find them by object name
// (findChild) and drive the window through events and action triggers.

#include "dialogue/textfileviewer.h"
#include "kernel/kernel.h"
#include "shell/commandguard.h"
#include "shell/loopdisplay.h"
#include "shell/textpagestate.h"
#include "shell/runloop.h"
#include "shell/surface.h"
#include "shell/surfacearea.h"
#include "picture/look.h"
#include "picture/views.h"

#include <QMainWindow>
#include <memory>
#include <optional>

namespace lumorra {

class AnimationExport;
class EmptyHint;
class HelpCommands;
class InformationPages;
class InputRouter;
class PictureCommands;
class PictureFileDialogs;
class PictureFiles;
class PictureView;
class ProgramExit;
class QtTranslation;
class RunCommands;
class RunControls;
class RunToolBar;
class Simulation;
class StatusArea;
class ViewCommands;
class WindowActions;
class WindowPlacement;

class MainWindow : public QMainWindow, public KernelHost, public TextFileViewer, private SurfaceArea, private LoopDisplay {
    Q_OBJECT
public:
    // The window's creation: measures the screen, attaches the kernel to the
    // window's surface, measures the character cell, lays out the status bar
    // and fills the colour table. The kernel's host becomes this window.
    explicit MainWindow(Kernel& kernel);
    ~MainWindow() override;

    // KernelHost
    int ClientWidth() const override;
    int ClientHeight() const override;
    int StatusBarHeight() const override;
    PackedColor WindowColor() const override { return windowColor_; }
    // The client colour; the window's own surface is painted over in it.
    void SetWindowColor(PackedColor color);

    // The simulation the window's own commands act on (the parameter form,
    // the time controls, the views), and where the form finds its presets.
    void SetSimulation(Simulation* sim, const QString& builtInPresets, const QString& userPresets);

    // Switches between drawing into the off-screen bitmap and drawing on the
    // window ("Grafik in Bitmap"); the start-up switches it on.
    void ToggleBitmapMode();

    DrawingSurface& Surface() { return *surface_; }
    RunLoop& Loop() { return loop_; }
    const TextPageState& TextPages() const;

    // The information page, and a text file written over the picture.
    void ShowInformation();
    void HideInformation();
    // The views beyond the plan view, as the command line asks for them.
    void SetViews(const ExtraViews& views);
    // Black and white (the "farbig" toggle), the projector, "Sichtbarkeit"
    // and the style, as the command line (or the style kept) asks for them.
    void SetLook(const PictureLook& look);
    // "Ansicht anpassen" on, as a demonstration that needs it asks.
    void SwitchOnFittedView();
    // "Sichtbarkeit" on, as a demonstration that marks what is hidden asks.
    void SwitchOnVisibility();
    void ShowTextFile(const QString& fileName, int fontSize) override;
    // A run started from outside the menus: the pages give way to it. True
    // when a text page stood over the picture.
    bool ClearPagesForRun();
    // The slider and the commands follow the run: after every tick and control.
    void UpdateRunControls();
    // What the status bar says of a run just begun: more rays asked for than are drawn.
    void NoteRunStart();
    // Shown, and its size unchanged for a moment: a scene laid out now fits
    // the window the user sees (a window manager maximizes a new window a
    // little after showing it).
    bool LayoutSettled() const;

    // Shows an error of a handler in one message box; one raised while a box
    // is open is not shown again.
    void ReportError(const QString& message) override;
    int ErrorsShown() const { return guard_.Shown(); }

    // How the program ends ("Ende", closing the window): the application's
    // exit by default. exit must outlive the window.
    void SetProgramExit(ProgramExit& exit) { exit_ = &exit; }
    // Which files "Grafik speichern" and "Grafik laden" take: the file
    // dialogs by default. files must outlive the window.
    void SetPictureFiles(PictureFiles& files);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; }  // Tab is a key like any other

private:
    // SurfaceArea, in the surfaces' pixels
    QSize ClientSize() const override;
    int StatusPanelHeight() const override;
    // LoopDisplay: the tick's status, and a frame the step drew
    bool RefreshStatus() override;
    void ShowFrame() override;

    // The creation, in its order.
    void CreatePictureViews();
    void CreateControllers();
    void CreateSurface();
    void ConnectViews();
    void ConnectControllers();
    void ConnectActionMenu();
    void ConnectPictureMenu();
    void ConnectHelpMenu();

    // Menu texts of the new commands and Qt's own dialog texts in the chosen language.
    void ApplyLanguage(Language language);
    void UpdatePictureMenu();
    // What to do next, over an empty window: shown while no run and no picture is.
    void UpdateEmptyHint();
    void LayOut();
    // The shown run's world window mapped onto the drawing area as it is now,
    // and its frame drawn again; after a resize, once the events of the
    // resize are handled.
    void MapRunOntoDrawingArea();
    void Wake() { loop_.Wake(); }
    // Brings a changed picture to the screen; synchronously for the frames of the step.
    void ShowPicture(bool now);
    // logical window pixels in the surfaces' pixels
    int SurfacePixels(int windowPixels) const;

    Kernel& k_;
    RunLoop loop_;
    CommandGuard guard_;
    std::unique_ptr<DrawingSurface> surface_;
    std::unique_ptr<PictureFileDialogs> fileDialogs_;
    std::unique_ptr<QtTranslation> qtTranslation_;

    PictureView* clientArea_ = nullptr;   // the window's own surface in window mode
    PictureView* bitmapView_ = nullptr;   // the off-screen bitmap in bitmap mode
    EmptyHint* emptyHint_ = nullptr;
    InformationPages* pages_ = nullptr;
    StatusArea* status_ = nullptr;
    RunControls* runControls_ = nullptr;
    AnimationExport* animationExport_ = nullptr;
    WindowActions* actions_ = nullptr;
    RunToolBar* toolBar_ = nullptr;
    RunCommands* runCommands_ = nullptr;
    ViewCommands* viewCommands_ = nullptr;
    PictureCommands* pictureCommands_ = nullptr;   // made with the surface
    HelpCommands* helpCommands_ = nullptr;
    InputRouter* input_ = nullptr;
    WindowPlacement* placement_ = nullptr;
    ProgramExit* exit_;

    Simulation* sim_ = nullptr;
    KernelHost* previousHost_ = nullptr;
    PackedColor windowColor_ = Pack(255, 255, 255);
    // The surfaces' pixels per window pixel: the screen's device pixel ratio
    // when the window was made, so that a scaled screen (a 4K screen at 200 %)
    // shows the picture in its own pixels, with lines and letters grown to the
    // same size as on any other screen.
    double pixelRatio_ = 1.0;
    bool created_ = false;
    bool ending_ = false;
    bool mappingPending_ = false;
    std::optional<Language> appliedLanguage_;   // none before the first
};

} // namespace lumorra
