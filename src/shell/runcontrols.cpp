#include "shell/runcontrols.h"
#include "kernel/format.h"

#include "kernel/kernel.h"
#include "kernel/language.h"
#include "shell/statusframe.h"
#include "simulation/simulation.h"

#include <QFontMetrics>
#include <QLabel>
#include <QSlider>

#include <algorithm>
#include <limits>

namespace lumorra {

RunControls::RunControls(QWidget* statusBar, QLabel* statusRight, std::function<int()> width, QObject* parent)
    : QObject(parent), statusBar_(statusBar), statusRight_(statusRight), width_(std::move(width))
{
    setObjectName(QStringLiteral("runControls"));
    // In the status bar, so the drawing area keeps its size and its pixels.
    // It takes no keyboard focus: the arrow keys belong to the window.
    timeLabel_ = new QLabel(statusBar);
    timeLabel_->setObjectName(QStringLiteral("timeLabel"));
    timeLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    timeLabel_->setFont(statusRight->font());
    // The pause that "+" and "-" change, so that a key shows what it did.
    pauseLabel_ = new QLabel(statusBar);
    pauseLabel_->setObjectName(QStringLiteral("pauseLabel"));
    pauseLabel_->setAlignment(Qt::AlignCenter);
    pauseLabel_->setFont(statusRight->font());
    slider_ = new QSlider(Qt::Horizontal, statusBar);
    slider_->setObjectName(QStringLiteral("timeSlider"));
    slider_->setFocusPolicy(Qt::NoFocus);
    slider_->setTracking(true);
    connect(slider_, &QSlider::valueChanged, this, &RunControls::SliderMoved);
    timeLabel_->hide();
    pauseLabel_->hide();
    slider_->hide();
}

void RunControls::Layout()
{
    const int width = width_();
    const int inner = statusBar_->height() - 2 * PanelInset;
    const int left = PanelInset + width / 2;
    const int rest = std::max(0, width - 2 * PanelInset - width / 2);
    if (slider_->isHidden()) {
        statusRight_->setGeometry(left, PanelInset, rest, inner);
        return;
    }
    // The time and the pause are shown whole; the right panel keeps up to a
    // third of the right half, and the slider takes what is left.
    const int label = std::min(rest, timeLabel_->fontMetrics().horizontalAdvance(QStringLiteral(" t = -9999.9 ")));
    const int pause = std::min(rest - label, PauseWidth());
    const int panel = std::min(rest / 3, (rest - label - pause) / 2);
    statusRight_->setGeometry(left, PanelInset, panel, inner);
    timeLabel_->setGeometry(left + panel, PanelInset, label, inner);
    slider_->setGeometry(left + panel + label, PanelInset, std::max(0, rest - panel - label - pause - 4), inner);
    pauseLabel_->setGeometry(left + rest - pause, PanelInset, pause, inner);
}

void RunControls::Hide()
{
    slider_->hide();
    timeLabel_->hide();
    pauseLabel_->hide();
    Layout();
}

void RunControls::Update()
{
    if (sim_ == nullptr)
        return;
    const auto last = sim_->Timeline().LastFrame();
    const bool shown = sim_->RunShown() && last.has_value() && *last <= std::numeric_limits<int>::max();
    if (shown != slider_->isVisible()) {
        slider_->setVisible(shown);
        timeLabel_->setVisible(shown);
        pauseLabel_->setVisible(shown);
        Layout();
    }
    if (!shown)
        return;
    const int frame = int(std::clamp<std::int64_t>(sim_->ShownFrame(), 0, *last));
    if (slider_->maximum() != int(*last) || slider_->value() != frame) {
        updatingSlider_ = true;
        slider_->setRange(0, int(*last));
        slider_->setValue(frame);
        updatingSlider_ = false;
    }
    const QString time = QStringLiteral(" t = %1 ").arg(FormatReal(sim_->Timeline().FrameTime(frame), {2, 1}));
    if (timeLabel_->text() != time)
        timeLabel_->setText(time);
    const QString pause = Say(language_, "Pause: %1 ms", "Pause: %1 ms").arg(sim_->PauseMs());
    if (pauseLabel_->text() != pause) {
        pauseLabel_->setText(pause);
        if (pauseLabel_->width() < PauseWidth())
            Layout();
    }
}

int RunControls::PauseWidth() const
{
    // The text shown, or one of 5 digits, and a blank on either side.
    const QFontMetrics metrics = pauseLabel_->fontMetrics();
    return std::max(metrics.horizontalAdvance(QStringLiteral(" Pause: 99999 ms ")),
                    metrics.horizontalAdvance(QLatin1Char(' ') + pauseLabel_->text() + QLatin1Char(' ')));
}

void RunControls::SliderMoved(int frame)
{
    if (updatingSlider_ || sim_ == nullptr)
        return;
    sim_->ScrubTo(frame);
    emit moved();
}

bool RunControls::TimeKey(int qtKey)
{
    if (qtKey != Qt::Key_Left && qtKey != Qt::Key_Right && qtKey != Qt::Key_Home && qtKey != Qt::Key_End)
        return false;
    if (sim_ == nullptr)
        return true;
    switch (qtKey) {
    case Qt::Key_Left: sim_->StepBack(); break;
    case Qt::Key_Right: sim_->StepForward(); break;
    case Qt::Key_Home:
        // A running animation starts again from its first picture; a finished
        // one stands on it, as after Left, instead of playing again.
        if (sim_->AnimationRunning())
            sim_->GoToFirstFrame();
        else
            sim_->ScrubTo(0);
        break;
    default: sim_->GoToLastFrame(); break;
    }
    emit moved();
    return true;
}

void RunControls::ApplyLanguage(Language language)
{
    language_ = language;
    pauseLabel_->setToolTip(Say(language, "Pause zwischen zwei Bildern: \"+\" halbiert sie, \"-\" verdoppelt sie",
                                "Pause between two pictures: \"+\" halves it, \"-\" doubles it"));
    slider_->setToolTip(Say(language, "Zeit des Bildes: ziehen, um durch den Lauf zu gehen (\u2190 \u2192 Pos1 Ende)",
                            "Time of the picture: drag to move through the run (\u2190 \u2192 Home End)"));
}

} // namespace lumorra
