/*
 * Builds the tool bar that starts and steers a run, and keeps its buttons in step with the
 * simulation. Start, parameters and camera are actions handed in by the caller, which get an icon
 * and a tooltip here; the other buttons are made here and do nothing to the simulation themselves,
 * but emit runKey with the key they stand for. Update reads the simulation's state and enables or
 * disables those buttons. ApplyLanguage sets the texts and ends in Update, which has the
 * play/pause button relabelled through ShowPlayPause when its mode or language differs from what
 * was last shown.
 */
#include "shell/runtoolbar.h"

#include "simulation/simulation.h"

#include <QAction>
#include <QMainWindow>
#include <QPainter>
#include <QStyle>
#include <QToolBar>

namespace lumorra {

namespace {

// The desktop theme's icon, else a standard one of Qt's, so the buttons
// show without a theme too.
QIcon ThemeIcon(const QWidget* w, const char* name, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QLatin1String(name), w->style()->standardIcon(fallback));
}

// Qt has no standard plus and minus: drawn in the text colour.
QIcon SignIcon(const QWidget* w, const char* name, bool plus)
{
    // Asked for without a fallback, the theme gives a null icon for a name it lacks, and that null
    // decides whether the sign is drawn below.
    const QIcon themed = QIcon::fromTheme(QLatin1String(name));
    if (!themed.isNull())
        return themed;
    QPixmap pixmap(32, 32);
    // A new pixmap's content is undefined until filled; transparent lets the button's own
    // background show around the strokes.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(w->palette().color(QPalette::ButtonText), 4, Qt::SolidLine, Qt::RoundCap));
    // Both strokes run from 7 to 25 and cross at 16, the middle of the 32 pixels. The round caps
    // of the 4 wide pen add 2 at either end, so the sign covers 5 to 27 and is not clipped.
    p.drawLine(QPointF(7, 16), QPointF(25, 16));
    if (plus)
        p.drawLine(QPointF(16, 7), QPointF(16, 25));
    return QIcon(pixmap);
}

// Qt has no standard camera either: a body with its lens, in the text colour.
QIcon CameraIcon(const QWidget* w)
{
    const QIcon themed = QIcon::fromTheme(QStringLiteral("camera-photo"));
    if (!themed.isNull())
        return themed;
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(w->palette().color(QPalette::ButtonText), 2.5));
    p.drawRoundedRect(QRectF(4, 10, 24, 16), 3, 3);
    // The small box spans y 6 to 10 and so stands on the body's top edge. The body spans 4 to 28
    // by 10 to 26, which puts its centre, and the lens, at (16, 18).
    p.drawRect(QRectF(10, 6, 8, 4));
    p.drawEllipse(QPointF(16, 18), 5, 5);
    return QIcon(pixmap);
}

} // namespace

RunToolBar::RunToolBar(QMainWindow* window, QAction* start, QAction* parameters, QAction* camera)
    : QObject(window), window_(window), start_(start), parameters_(parameters), camera_(camera)
{
    setObjectName(QStringLiteral("runToolBar"));
    toolBar_ = window->addToolBar(QStringLiteral("Lauf"));
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    toolBar_->setFloatable(false);
    toolBar_->setMovable(false);
    // The arrow keys, Home and End stay the window's: the buttons take no focus.
    toolBar_->setFocusPolicy(Qt::NoFocus);

    start->setIcon(ThemeIcon(window, "document-new", QStyle::SP_FileIcon));
    parameters->setIcon(ThemeIcon(window, "document-properties", QStyle::SP_FileDialogDetailedView));
    toolBar_->addAction(start);
    toolBar_->addAction(parameters);
    camera->setIcon(CameraIcon(window));
    toolBar_->addAction(camera);
    toolBar_->addSeparator();
    // No Qt key here: the button stands for the character "e", so the first value is 0.
    playPause_ = AddButton("playPauseAction", ThemeIcon(window, "media-playback-pause", QStyle::SP_MediaPause), 0, 'e');
    toolBar_->addSeparator();
    firstFrame_ = AddButton("firstFrameAction", ThemeIcon(window, "media-skip-backward", QStyle::SP_MediaSkipBackward),
                            Qt::Key_Home, 0);
    stepBack_ = AddButton("stepBackAction", ThemeIcon(window, "media-seek-backward", QStyle::SP_MediaSeekBackward),
                          Qt::Key_Left, 0);
    stepForward_ = AddButton("stepForwardAction", ThemeIcon(window, "media-seek-forward", QStyle::SP_MediaSeekForward),
                             Qt::Key_Right, 0);
    lastFrame_ = AddButton("lastFrameAction", ThemeIcon(window, "media-skip-forward", QStyle::SP_MediaSkipForward),
                           Qt::Key_End, 0);
    toolBar_->addSeparator();
    slower_ = AddButton("slowerAction", SignIcon(window, "list-remove", false), 0, '-');
    faster_ = AddButton("fasterAction", SignIcon(window, "list-add", true), 0, '+');
    // The tool bar's own focus policy does not pass to the buttons it creates for its actions, so
    // they are set one by one. This has to come after the last button is added, as it reaches only
    // children that exist by now.
    for (QWidget* w : toolBar_->findChildren<QWidget*>())
        w->setFocusPolicy(Qt::NoFocus);
    Update();
}

// Exactly one of qtKey and code is set by the callers, the other is 0: the Home button emits
// runKey(Qt::Key_Home, 0), the faster button runKey(0, '+'). The action starts without text;
// ApplyLanguage or ShowPlayPause supplies it.
QAction* RunToolBar::AddButton(const char* name, const QIcon& icon, int qtKey, char code)
{
    QAction* action = toolBar_->addAction(icon, QString());
    action->setObjectName(QLatin1String(name));
    // Captured by value, since the parameters are gone by the time the button is pressed.
    connect(action, &QAction::triggered, this, [this, qtKey, code] { emit runKey(qtKey, code); });
    return action;
}

// Without a simulation both flags are false and all seven run buttons are disabled; start,
// parameters and camera are left as they are.
void RunToolBar::Update()
{
    const Simulation* sim = sim_;
    const bool shown = sim && sim->RunShown();
    const bool running = sim && sim->AnimationRunning();
    // The pace keys act on a running animation only; back and forth on any shown run.
    playPause_->setEnabled(shown && running);
    slower_->setEnabled(shown && running);
    faster_->setEnabled(shown && running);
    firstFrame_->setEnabled(shown);
    stepBack_->setEnabled(shown);
    stepForward_->setEnabled(shown);
    // The end can be jumped to only when the timeline has a last frame. Testing shown first also
    // keeps a null sim from being dereferenced, because shown implies sim.
    lastFrame_->setEnabled(shown && sim->Timeline().LastFrame().has_value());
    const bool single = sim && sim->SingleStep();
    // Icon and texts are rebuilt only on a change of mode or language, so repeated calls stay
    // cheap.
    if (single != shownSingle_ || language_ != shownLanguage_)
        ShowPlayPause(single);
}

void RunToolBar::ShowPlayPause(bool single)
{
    // Both values are what Update compares against; if either were not recorded, a change would
    // have the button rebuilt on each later Update.
    shownSingle_ = single;
    shownLanguage_ = language_;
    const Language language = language_;
    // The button shows what it does next: run on from single steps, or stop.
    playPause_->setIcon(single ? ThemeIcon(window_, "media-playback-start", QStyle::SP_MediaPlay)
                               : ThemeIcon(window_, "media-playback-pause", QStyle::SP_MediaPause));
    playPause_->setText(single ? Say(language, "Weiterlaufen", "Run on") : Say(language, "Einzelschritte", "Step by step"));
    playPause_->setToolTip(single ? Say(language, "Weiterlaufen lassen (e)", "Run on continuously (e)")
                                  : Say(language, "Anhalten: Einzelschritte (e)", "Stop: step by step (e)"));
}

void RunToolBar::ApplyLanguage(Language language)
{
    // Stored before the Update at the end, which notices the new language by comparing this field
    // with the one last shown. The play/pause button is therefore not labelled in this method: its
    // text also depends on the single step mode.
    language_ = language;
    toolBar_->setWindowTitle(Say(language, "Lauf", "Run"));
    start_->setToolTip(Say(language, "Neuer Lauf: die Fragen der Reihe nach (Strg+R)",
                           "New run: the questions one by one (Ctrl+R)"));
    parameters_->setToolTip(Say(language, "Alle Parameter in einem Formular (Strg+P)", "All parameters in one form (Ctrl+P)"));
    camera_->setToolTip(Say(language, "Kamerabild: was die Kamera fotografiert (Strg+Umschalt+K)",
                            "Camera picture: what the camera photographs (Ctrl+Shift+K)"));
    firstFrame_->setText(Say(language, "Erstes Bild", "First picture"));
    firstFrame_->setToolTip(Say(language, "Zum ersten Bild (Pos1)", "To the first picture (Home)"));
    stepBack_->setText(Say(language, "Zurück", "Back"));
    stepBack_->setToolTip(Say(language, "Ein Bild zurück (\u2190)", "One picture back (\u2190)"));
    stepForward_->setText(Say(language, "Vor", "Forward"));
    stepForward_->setToolTip(Say(language, "Ein Bild vor (\u2192)", "One picture forward (\u2192)"));
    lastFrame_->setText(Say(language, "Fertiges Bild", "Finished picture"));
    lastFrame_->setToolTip(Say(language, "Zum fertigen Bild (Ende)", "To the finished picture (End)"));
    slower_->setText(Say(language, "Langsamer", "Slower"));
    slower_->setToolTip(Say(language, "Langsamer: doppelte Pause zwischen den Bildern (-)",
                            "Slower: double the pause between pictures (-)"));
    faster_->setText(Say(language, "Schneller", "Faster"));
    faster_->setToolTip(Say(language, "Schneller: halbe Pause zwischen den Bildern (+)",
                            "Faster: half the pause between pictures (+)"));
    Update();
}

} // namespace lumorra
