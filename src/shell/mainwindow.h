#pragma once
// The main window: menu, picture, information page, status bar and the 1 ms
// timer whose ticks are the run loop. It is the kernel's host (client size,
// status bar, window colour) and turns keys and mouse events into what the
// hosted program reads.

#include "kernel/kernel.h"
#include "shell/pages.h"
#include "shell/runloop.h"
#include "shell/surface.h"
#include "simulation/views.h"

#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QSlider;
class QTranslator;

namespace lumorra {

class Simulation;
class TGrundfenster;

// The caption: the title alone, or "title: status".
QString CaptionText(const QString& programTitle, const QString& captionStatus);

// The client area. In window mode it shows the window's own surface; it takes
// mouse presses that do not fall on the picture.
class ClientArea : public QWidget {
public:
    explicit ClientArea(TGrundfenster& window);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
    TGrundfenster& w_;
};

// GrafikBMP: shows the off-screen bitmap. A press over it acts at the release.
class PictureControl : public QWidget {
public:
    PictureControl(TGrundfenster& window, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
    TGrundfenster& w_;
};

// PaintBox: the information page. Draws nothing while InfoText is empty, so it
// never stands over a text page; a click on it hides it.
class InfoBox : public QWidget {
public:
    InfoBox(TGrundfenster& window, QWidget* parent);
    void SetPage(InfoPage page);
    const InfoPage& Page() const { return page_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
    TGrundfenster& w_;
    InfoPage page_;
};

// The panels of the status bar take the mouse events over them, so these
// change nothing in the mouse state.
class StatusFrame : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
};

class StatusPanel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
};

class TGrundfenster : public QMainWindow, public KernelHost {
public:
    // The window's creation (OnCreate): measures the screen, points DrawCanvas
    // at the window's surface, measures the character cell, lays out the status
    // bar and fills the colour table. The kernel's host becomes this window.
    explicit TGrundfenster(Kernel& kernel);
    ~TGrundfenster() override;

    // KernelHost
    int ClientWidth() const override;
    int ClientHeight() const override;
    int StatusBarHeight() const override;
    PackedColor WindowColor() const override { return windowColor_; }
    // The client colour; the window's own surface is painted over in it.
    void SetWindowColor(PackedColor color);

    Kernel& K;

    // Shell state.
    int MouseX = 0, MouseY = 0, MouseButtons = 0;
    TextPageState Pages;

    // Components, named as the form names them.
    ClientArea* Client;
    PictureControl* GrafikBMP;
    InfoBox* PaintBox;
    StatusFrame* Panel1;
    StatusPanel* Panel2;
    StatusPanel* Panel3;
    // The timer, its ticks and the frames they draw and show.
    RunLoop Loop;
    QMenu* AktionMenu;   // "Aktion"
    QMenu* Grafik;
    QAction* EingabeItem;
    QAction* Information;
    QAction* EndeItem;
    QAction* farbigItem;
    QAction* Grafikloeschen;
    QAction* GrafikinBitmap;
    QAction* BMP2Clpbrd;
    QAction* ClpBrd2BMP;
    QAction* Grafikspeichern;
    QAction* Grafikladen;
    // Beyond the original menus: every parameter in one form, the other
    // calculation's outline, and a view fitted to the run.
    QAction* ParameterItem;
    QAction* VergleichItem;
    QAction* AnsichtItem;
    // The whole run of the last started parameter set as a GIF, MP4 or WebM file.
    QAction* AnimationItem;
    // The views beyond the plan view (viewitems.cpp).
    QAction* RaumZeitItem;
    QAction* MesswerteItem;
    QAction* LegendeItem;
    // The time slider in the status bar and the SimTime it stands at.
    QSlider* TimeSlider;
    QLabel* TimeLabel;

    // The simulation the window's own commands act on (the parameter form, the
    // time controls, the views); null where a window hosts something else.
    Simulation* Sim = nullptr;
    // Where the built-in and the user's presets are read.
    QString BuiltInPresets, UserPresets;

    DrawingSurface& Surface() { return *surface_; }

    // The tick: caption and panels, then the hosted step while StepEnabled.
    void OnTimer() { Loop.Tick(); }
    void OnResize();
    void EingabeItemClick();
    void InformationClick();
    void PaintBoxClick();
    void EndeItemClick();
    void GrafikinBitmapClick();
    void farbigItemClick();
    void GrafikloeschenClick();
    void BMP2ClpbrdClick();
    void ClpBrd2BMPClick();
    void GrafikspeichernClick();
    void GrafikladenClick();

    // Keys: the key-down step (every key) and the character step (each typed code).
    void OnKeyDown(int qtKey);
    void OnKeyPressed(unsigned char code);
    void OnMouseMove(int x, int y, Qt::MouseButtons buttons);
    void OnMouseDown(int x, int y, Qt::MouseButtons buttons);

    // "Parameter...": the form; its Start starts the run.
    void ParameterClick();
    void VergleichClick();
    void AnsichtClick();
    // The view toggles: the simulation shows what the items say.
    void ViewItemClick();
    void SetViews(const ExtraViews& views);
    void CreateViewItems();
    void ApplyViewLanguage(int language);
    // The ruler: a drag with the left button shows its reading in the status bar.
    void RulerPress(int x, int y, Qt::MouseButtons buttons);
    void RulerMove(int x, int y, Qt::MouseButtons buttons);
    // Left, Right, Home and End step through a shown run; true when qtKey is one of them.
    bool TimeKey(int qtKey);
    // The slider and the commands follow the run: after every tick and control.
    void UpdateRunControls();
    // Menu texts of the new commands and Qt's own dialog texts in the chosen language.
    void ApplyLanguage(int language);
    // The slider's frame, chosen by the user.
    void TimeSliderMoved(int frame);
    // Shown, and its size unchanged for a moment: a scene laid out now fits
    // the window the user sees (a window manager maximizes a new window a
    // little after showing it).
    bool LayoutSettled() const;

    // The information page and text pages.
    void ShowInformation();
    void ShowTextFile(const QString& fileName, int fontSize);

    // Shows an error of a handler in one message box; one raised while a box
    // is open is not shown again.
    void ReportError(const QString& message);
    int ErrorsShown() const { return errorsShown_; }

    // How the program ends ("Ende", closing the window); exits the application
    // with the code by default. Tests put an observer here.
    std::function<void(int)> EndProgram;

    // The file dialogs of "Grafik speichern", "Grafik laden" and "Animation
    // speichern": they get the proposed name and return the chosen one, or
    // empty when cancelled.
    std::function<QString(const QString&)> ChooseSaveFile;
    std::function<QString(const QString&)> ChooseLoadFile;
    std::function<QString(const QString&)> ChooseAnimationFile;

    // "Animation speichern...": the last started run, off-screen at the drawing
    // area's size, in the views shown, on a worker thread with a progress dialog.
    void AnimationSpeichernClick();
    // The export under way; null when none.
    class AnimationJob* Export() const { return exportJob_.get(); }
    // The last animation file chosen, and the running number of the proposals.
    QString AnimationFileName;
    int AnimationCounter = 1;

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
    void CreateRunControls();
    // Panel3 and the time slider share the right half of the status bar.
    void LayoutStatusRight();
    void UpdateGrafikMenu();
    // True when something shown had to change.
    bool RefreshCaptionAndPanels();
    void Wake() { Loop.Wake(); }
    // Brings a changed picture to the screen; synchronously for the frames of the step.
    void ShowPicture(bool now);
    bool IsShortcut(const QKeyEvent* e) const;
    // Runs a menu command and reports what it raises.
    void Guarded(const std::function<void()>& command);

    std::unique_ptr<DrawingSurface> surface_;
    KernelHost* previousHost_ = nullptr;
    PackedColor windowColor_ = Pack(255, 255, 255);
    QString shownTitle_, shownStatus_;
    bool errorBoxOpen_ = false;
    int errorsShown_ = 0;
    bool exposeFilterInstalled_ = false;
    bool maximizeChecked_ = false;
    bool created_ = false;
    bool ending_ = false;
    int appliedLanguage_ = -1;
    Clock::TimePoint lastResize_{};
    bool updatingSlider_ = false;
    std::unique_ptr<QTranslator> qtTranslator_;
    std::unique_ptr<class AnimationJob> exportJob_;
    bool runStarted_ = false;
};

} // namespace lumorra
