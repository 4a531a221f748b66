#pragma once
// The time controls of a shown run: the slider with its time in the status
// bar, the pause between pictures beside them, and the keys Left, Right,
// Home and End. They step through the run the
// window's simulation shows; the window shows the picture when told.

#include "kernel/language.h"

#include <QObject>
#include <functional>

class QLabel;
class QSlider;
class QWidget;

namespace lumorra {

class Simulation;

class RunControls : public QObject {
    Q_OBJECT
public:
    // In the status bar, beside its right panel, which gives up two thirds of
    // its width while the slider is shown. width() is the client area's width.
    RunControls(QWidget* statusBar, QLabel* statusRight, std::function<int()> width, QObject* parent);

    void SetSimulation(Simulation* sim) { sim_ = sim; }

    // Left, Right, Home and End step through the shown run; true when qtKey
    // is one of them (they are the controls', also without a run).
    bool TimeKey(int qtKey);
    // The slider follows the run: shown while a run is shown, at its frame.
    void Update();
    // Hides the slider, as while the questions are asked.
    void Hide();
    // The right panel, the time and the slider in the right half of the status bar.
    void Layout();
    void ApplyLanguage(Language language);

signals:
    // The user moved through the run: the picture changed.
    void moved();

private:
    void SliderMoved(int frame);
    // What the pause field needs to be shown whole.
    int PauseWidth() const;

    Simulation* sim_ = nullptr;
    QWidget* statusBar_;
    QLabel* statusRight_;
    std::function<int()> width_;
    QLabel* timeLabel_;
    QLabel* pauseLabel_;
    QSlider* slider_;
    Language language_ = Language::German;
    bool updatingSlider_ = false;
};

} // namespace lumorra
