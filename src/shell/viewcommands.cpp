/*
 * Hands each drawing choice to the window's simulation and then reports a changed picture. The
 * methods share one order: wake the run loop, change the simulation if one is set, emit
 * pictureChanged(false), which goes out even without a simulation. The views, projector,
 * visibility and style go through the guard; the other two call the simulation directly.
 */
#include "shell/viewcommands.h"

#include "shell/stylesetting.h"

#include "shell/commandguard.h"
#include "shell/runloop.h"
#include "simulation/simulation.h"

namespace lumorra {

ViewCommands::ViewCommands(RunLoop& loop, CommandGuard& guard, QObject* parent)
    : QObject(parent), loop_(loop), guard_(guard)
{
    setObjectName(QStringLiteral("viewCommands"));
}

void ViewCommands::SetCompareOutline(bool on)
{
    loop_.Wake();
    if (sim_)
        sim_->SetCompareOutline(on);
    emit pictureChanged(false);
}

void ViewCommands::SetFitView(bool on)
{
    loop_.Wake();
    if (sim_)
        sim_->SetFitView(on);
    emit pictureChanged(false);
}

void ViewCommands::SetViews(const ExtraViews& views)
{
    loop_.Wake();
    if (sim_)
        guard_.Run([&] { sim_->SetViews(views); });
    emit pictureChanged(false);
}

void ViewCommands::SetProjector(bool on)
{
    loop_.Wake();
    if (sim_)
        guard_.Run([&] { sim_->SetProjector(on); });
    emit pictureChanged(false);
}

void ViewCommands::SetVisibility(bool on)
{
    loop_.Wake();
    if (sim_)
        guard_.Run([&] { sim_->SetVisibility(on); });
    emit pictureChanged(false);
}

void ViewCommands::SetStyle(PictureStyle style)
{
    loop_.Wake();
    // Stands before the null check, so a style chosen without a simulation is still remembered.
    RememberStyle(style);
    if (sim_)
        guard_.Run([&] { sim_->SetStyle(style); });
    emit pictureChanged(false);
}

} // namespace lumorra
