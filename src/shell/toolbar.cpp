// The toolbar: a new run and the parameter form, then the keys of a run as
// buttons: continuous running or single steps ("e"), one picture back and
// forward, the first and the finished picture (Left, Right, Home, End), and
// slower and faster ("-", "+": the pause between pictures). A button sends
// its key the way the key itself goes, so both do exactly the same; the
// buttons have no shortcuts of their own, since the keys are the run's.

#include "shell/mainwindow.h"

#include "kernel/language.h"
#include "shell/runcontrols.h"
#include "simulation/simulation.h"

#include <QAction>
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
    const QIcon themed = QIcon::fromTheme(QLatin1String(name));
    if (!themed.isNull())
        return themed;
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(w->palette().color(QPalette::ButtonText), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7, 16), QPointF(25, 16));
    if (plus)
        p.drawLine(QPointF(16, 7), QPointF(16, 25));
    return QIcon(pixmap);
}

} // namespace

void MainWindow::CreateToolBar()
{
    toolBar_ = addToolBar(QStringLiteral("Lauf"));
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    toolBar_->setFloatable(false);
    toolBar_->setMovable(false);
    // The arrow keys, Home and End stay the window's: the buttons take no focus.
    toolBar_->setFocusPolicy(Qt::NoFocus);

    startAction_->setIcon(ThemeIcon(this, "document-new", QStyle::SP_FileIcon));
    parametersAction_->setIcon(ThemeIcon(this, "document-properties", QStyle::SP_FileDialogDetailedView));
    toolBar_->addAction(startAction_);
    toolBar_->addAction(parametersAction_);
    toolBar_->addSeparator();

    const auto button = [this](const char* name, const QIcon& icon, auto handler) {
        QAction* action = toolBar_->addAction(icon, QString());
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    playPauseAction_ = button("playPauseAction", ThemeIcon(this, "media-playback-pause", QStyle::SP_MediaPause),
                              [this] { RunKey(0, 'e'); });
    toolBar_->addSeparator();
    firstFrameAction_ = button("firstFrameAction", ThemeIcon(this, "media-skip-backward", QStyle::SP_MediaSkipBackward),
                               [this] { RunKey(Qt::Key_Home, 0); });
    stepBackAction_ = button("stepBackAction", ThemeIcon(this, "media-seek-backward", QStyle::SP_MediaSeekBackward),
                             [this] { RunKey(Qt::Key_Left, 0); });
    stepForwardAction_ = button("stepForwardAction", ThemeIcon(this, "media-seek-forward", QStyle::SP_MediaSeekForward),
                                [this] { RunKey(Qt::Key_Right, 0); });
    lastFrameAction_ = button("lastFrameAction", ThemeIcon(this, "media-skip-forward", QStyle::SP_MediaSkipForward),
                              [this] { RunKey(Qt::Key_End, 0); });
    toolBar_->addSeparator();
    slowerAction_ = button("slowerAction", SignIcon(this, "list-remove", false), [this] { RunKey(0, '-'); });
    fasterAction_ = button("fasterAction", SignIcon(this, "list-add", true), [this] { RunKey(0, '+'); });
    for (QWidget* w : toolBar_->findChildren<QWidget*>())
        w->setFocusPolicy(Qt::NoFocus);
    UpdateToolBar();
}

void MainWindow::RunKey(int qtKey, char code)
{
    Wake();
    if (qtKey != 0)
        KeyDown(qtKey);
    if (code != 0)
        KeyTyped(static_cast<unsigned char>(code));
}

void MainWindow::UpdateToolBar()
{
    const bool shown = sim_ && sim_->RunShown();
    const bool running = sim_ && sim_->AnimationRunning();
    // The pace keys act on a running animation only; back and forth on any shown run.
    playPauseAction_->setEnabled(shown && running);
    slowerAction_->setEnabled(shown && running);
    fasterAction_->setEnabled(shown && running);
    firstFrameAction_->setEnabled(shown);
    stepBackAction_->setEnabled(shown);
    stepForwardAction_->setEnabled(shown);
    lastFrameAction_->setEnabled(shown && sim_->Timeline().LastFrame().has_value());

    const bool single = sim_ && sim_->SingleStep();
    const Language language = appliedLanguage_ == Language::English ? Language::English : Language::German;
    if (single == toolBarSingleStep_ && language == toolBarLanguage_)
        return;
    toolBarSingleStep_ = single;
    toolBarLanguage_ = language;
    // The button shows what it does next: run on from single steps, or stop.
    playPauseAction_->setIcon(single ? ThemeIcon(this, "media-playback-start", QStyle::SP_MediaPlay)
                                     : ThemeIcon(this, "media-playback-pause", QStyle::SP_MediaPause));
    playPauseAction_->setText(single ? Say(language, "Weiterlaufen", "Run on") : Say(language, "Einzelschritte", "Step by step"));
    playPauseAction_->setToolTip(single ? Say(language, "Weiterlaufen lassen (e)", "Run on continuously (e)")
                                        : Say(language, "Anhalten: Einzelschritte (e)", "Stop: step by step (e)"));
}

void MainWindow::ApplyToolBarLanguage(Language language)
{
    toolBar_->setWindowTitle(Say(language, "Lauf", "Run"));
    startAction_->setToolTip(Say(language, "Neuer Lauf: die Fragen der Reihe nach (Strg+R)",
                                 "New run: the questions one by one (Ctrl+R)"));
    parametersAction_->setToolTip(Say(language, "Alle Parameter in einem Formular (Strg+P)",
                                      "All parameters in one form (Ctrl+P)"));
    firstFrameAction_->setText(Say(language, "Erstes Bild", "First picture"));
    firstFrameAction_->setToolTip(Say(language, "Zum ersten Bild (Pos1)", "To the first picture (Home)"));
    stepBackAction_->setText(Say(language, "Zurück", "Back"));
    stepBackAction_->setToolTip(Say(language, "Ein Bild zurück (\u2190)", "One picture back (\u2190)"));
    stepForwardAction_->setText(Say(language, "Vor", "Forward"));
    stepForwardAction_->setToolTip(Say(language, "Ein Bild vor (\u2192)", "One picture forward (\u2192)"));
    lastFrameAction_->setText(Say(language, "Fertiges Bild", "Finished picture"));
    lastFrameAction_->setToolTip(Say(language, "Zum fertigen Bild (Ende)", "To the finished picture (End)"));
    slowerAction_->setText(Say(language, "Langsamer", "Slower"));
    slowerAction_->setToolTip(Say(language, "Langsamer: doppelte Pause zwischen den Bildern (-)",
                                  "Slower: double the pause between pictures (-)"));
    fasterAction_->setText(Say(language, "Schneller", "Faster"));
    fasterAction_->setToolTip(Say(language, "Schneller: halbe Pause zwischen den Bildern (+)",
                                  "Faster: half the pause between pictures (+)"));
    UpdateToolBar();
}

} // namespace lumorra
