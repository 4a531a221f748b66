#pragma once
// The main window: menu, picture, information page, status bar and the 1 ms
// timer whose ticks are the run loop. It is the kernel's host (client size,
// status bar, window colour) and turns keys and mouse presses into what the
// hosted program reads.
//
// Its widgets and actions are its own; tests find them by object name
// (findChild) and drive the window through events and action triggers. The
// time controls and the animation export are controllers it owns.

#include "kernel/kernel.h"
#include "shell/pages.h"
#include "shell/runloop.h"
#include "shell/surface.h"
#include "picture/look.h"
#include "picture/views.h"

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QTimer;
class QTranslator;

namespace lumorra {

class AnimationExport;
class EmptyHint;
class InfoBox;
class KeyHelp;
class PictureView;
class RunControls;
class Simulation;
class StatusFrame;
class StatusPanel;

// The caption: the title alone, or "title: status".
QString CaptionText(const QString& programTitle, const QString& captionStatus);

class MainWindow : public QMainWindow, public KernelHost {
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
    const TextPageState& TextPages() const { return pages_; }

    // The information page, and a text file written over the picture.
    void ShowInformation();
    void HideInformation();
    // The views beyond the plan view, as the command line asks for them.
    void SetViews(const ExtraViews& views);
    // Black and white (the "farbig" toggle) and the projector, as the command
    // line asks for them.
    void SetLook(const PictureLook& look);
    // "Ansicht anpassen" on, as a demonstration that needs it asks.
    void SwitchOnFittedView();
    void ShowTextFile(const QString& fileName, int fontSize);
    // A run started from outside the menus: the pages give way to it. True
    // when a text page stood over the picture.
    bool ClearPagesForRun();
    // The slider and the commands follow the run: after every tick and control.
    void UpdateRunControls();
    // Shown, and its size unchanged for a moment: a scene laid out now fits
    // the window the user sees (a window manager maximizes a new window a
    // little after showing it).
    bool LayoutSettled() const;

    // Shows an error of a handler in one message box; one raised while a box
    // is open is not shown again.
    void ReportError(const QString& message);
    int ErrorsShown() const { return errorsShown_; }

    // How the program ends ("Ende", closing the window); exits the application
    // with the code by default. Tests put an observer here.
    std::function<void(int)> EndProgram;

    // The file dialogs of "Grafik speichern" and "Grafik laden": they get the
    // proposed name and return the chosen one, or empty when cancelled.
    std::function<QString(const QString&)> ChooseSaveFile;
    std::function<QString(const QString&)> ChooseLoadFile;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; }  // Tab is a key like any other

private:
    std::optional<QPoint> rulerStart_;   // where the ruler's drag began
    void CreateMenu();
    void CreateRunMenu();
    // The toolbar (toolbar.cpp): a new run, the parameters, and the keys of a
    // run (single steps, back, forward, first, finished, slower, faster) as buttons.
    void CreateToolBar();
    void UpdateToolBar();
    void ApplyToolBarLanguage(Language language);
    // A key of the run, sent from a button: what the key itself does.
    void RunKey(int qtKey, char code);
    // "Hilfe" (helpmenu.cpp): the key help (F1), the about box, and F10,
    // which opens the menu bar.
    void CreateHelpMenu();
    void ShowKeyHelp();
    void ShowAbout();
    // The captions of the original menus and of "Hilfe" (menutexts.cpp).
    void ApplyMenuLanguage(Language language);
    QString ColourItemText() const;
    // What to do next, over an empty window: shown while no run and no picture is.
    void UpdateEmptyHint();
    void LayOut();
    // The shown run's world window mapped onto the drawing area as it is now,
    // and its frame drawn again; after a resize, once the events of the
    // resize are handled.
    void MapRunOntoDrawingArea();

    // The menu commands.
    void StartRunByQuestions();
    void EditParameters();
    void Quit();
    void ToggleColour();
    void ClearPicture();
    void CopyToClipboard();
    void PasteFromClipboard();
    void SavePicture();
    void LoadPicture();
    void ToggleCompareOutline();
    void ToggleFitView();
    // The view toggles (viewitems.cpp): the simulation shows what the items say.
    void CreateViewItems();
    void ToggleViews();
    void ToggleProjector();
    void ApplyViewLanguage(Language language);
    // The ruler: a left-button drag over the picture reads distances and times.
    void RulerStarted(QPoint at);
    void RulerMoved(QPoint to);

    // Keys: the key-down step (every key) and the character step (each typed code).
    void KeyDown(int qtKey);
    void KeyTyped(unsigned char code);
    // A mouse press on the picture or the client area.
    void PicturePressed();

    // Menu texts of the new commands and Qt's own dialog texts in the chosen language.
    void ApplyLanguage(Language language);
    void UpdatePictureMenu();
    // True when something shown had to change.
    bool RefreshCaptionAndPanels();
    // A message of the window's own (where an export went) over the left
    // status panel, for a while: until the program writes that panel, a key
    // or a click comes, or ten seconds pass. The panels keep their texts.
    void ShowStatusMessage(const QString& message);
    void HideStatusMessage();
    void Wake() { loop_.Wake(); }
    // Brings a changed picture to the screen; synchronously for the frames of the step.
    void ShowPicture(bool now);
    bool IsShortcut(const QKeyEvent* e) const;
    // Runs a menu command and reports what it raises.
    void Guarded(const std::function<void()>& command);

    Kernel& k_;
    RunLoop loop_;
    TextPageState pages_;
    std::unique_ptr<DrawingSurface> surface_;

    PictureView* clientArea_;   // the window's own surface in window mode
    PictureView* bitmapView_;   // the off-screen bitmap in bitmap mode
    InfoBox* infoBox_;
    StatusFrame* statusBar_;
    StatusPanel* statusLeft_;
    StatusPanel* statusRight_;
    StatusPanel* statusMessage_;
    QTimer* statusMessageTimer_;
    QMenu* actionMenu_;         // "Aktion"
    QMenu* pictureMenu_;        // "Grafik"
    QAction* startAction_;
    QAction* parametersAction_;
    QAction* informationAction_;
    QAction* quitAction_;
    QAction* colourAction_;
    QAction* clearAction_;
    QAction* bitmapAction_;
    QAction* copyToClipboardAction_;
    QAction* pasteFromClipboardAction_;
    QAction* savePictureAction_;
    QAction* loadPictureAction_;
    QAction* compareAction_;
    QAction* fitViewAction_;
    QAction* spaceTimeAction_;
    QAction* measurementsAction_;
    QAction* legendAction_;
    QMenu* helpMenu_;           // "Hilfe"
    QAction* keyHelpAction_;
    QAction* aboutAction_;
    QAction* menuBarAction_;    // F10
    QToolBar* toolBar_;
    QAction* playPauseAction_;
    QAction* stepBackAction_;
    QAction* stepForwardAction_;
    QAction* firstFrameAction_;
    QAction* lastFrameAction_;
    QAction* slowerAction_;
    QAction* fasterAction_;
    EmptyHint* emptyHint_;
    KeyHelp* keyHelp_ = nullptr;
    QAction* projectorAction_;
    RunControls* runControls_;
    AnimationExport* animationExport_;

    Simulation* sim_ = nullptr;
    QString builtInPresets_, userPresets_;
    KernelHost* previousHost_ = nullptr;
    PackedColor windowColor_ = Pack(255, 255, 255);
    // The surfaces' pixels per window pixel: the screen's device pixel ratio
    // when the window was made, so that a scaled screen (a 4K screen at 200 %)
    // shows the picture in its own pixels, with lines and letters grown to the
    // same size as on any other screen.
    double pixelRatio_ = 1.0;
    // logical window pixels in the surfaces' pixels
    int SurfacePixels(int windowPixels) const;
    QString shownTitle_, shownStatus_;
    bool errorBoxOpen_ = false;
    int errorsShown_ = 0;
    bool exposeFilterInstalled_ = false;
    bool maximizeChecked_ = false;
    bool created_ = false;
    bool ending_ = false;
    bool mappingPending_ = false;
    std::optional<Language> appliedLanguage_;   // none before the first
    bool toolBarSingleStep_ = false;
    std::optional<Language> toolBarLanguage_;
    Clock::TimePoint lastResize_{};
    std::unique_ptr<QTranslator> qtTranslator_;
};

} // namespace lumorra
