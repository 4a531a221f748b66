#pragma once
// The toggles of how the shown run is drawn: the comparison outline, the view
// fitted to the whole run, the views beyond the plan view (space-time
// diagram, measurements, legend), the projector's look, the marks of what
// the object hides and the style. Each sets the
// window's simulation as its item says; the window shows the picture.

#include "picture/look.h"
#include "picture/views.h"

#include <QObject>

namespace lumorra {

class CommandGuard;
class RunLoop;
class Simulation;

class ViewCommands : public QObject {
    Q_OBJECT
public:
    ViewCommands(RunLoop& loop, CommandGuard& guard, QObject* parent);

    void SetSimulation(Simulation* sim) { sim_ = sim; }

    void SetCompareOutline(bool on);
    void SetFitView(bool on);
    void SetViews(const ExtraViews& views);
    void SetProjector(bool on);
    void SetVisibility(bool on);
    // The style chosen in the menu: drawn at once, and kept for the next start.
    void SetStyle(PictureStyle style);

signals:
    // The picture changed; now: to be painted at once.
    void pictureChanged(bool now);

private:
    RunLoop& loop_;
    CommandGuard& guard_;
    Simulation* sim_ = nullptr;
};

} // namespace lumorra
