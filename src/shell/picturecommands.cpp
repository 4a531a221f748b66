/*
 * Runs each menu command on the drawing surface through guard_, then tells listeners by signal
 * what to refresh. menuChanged follows commands that alter a mode, the colours or the clipboard,
 * and pictureChanged(false) those that alter the picture without asking for an immediate paint.
 * Saving emits neither.
 */
#include "shell/picturecommands.h"

#include "shell/commandguard.h"
#include "shell/picturefiles.h"
#include "shell/runloop.h"
#include "shell/surface.h"
#include "simulation/simulation.h"

namespace lumorra {

PictureCommands::PictureCommands(DrawingSurface& surface, RunLoop& loop, CommandGuard& guard, PictureFiles& files,
                                 QObject* parent)
    : QObject(parent), surface_(surface), loop_(loop), guard_(guard), files_(&files)
{
    setObjectName(QStringLiteral("pictureCommands"));
}

void PictureCommands::ToggleBitmapMode()
{
    guard_.Run([this] { surface_.ToggleBitmapMode(); });
    emit menuChanged();
}

void PictureCommands::ToggleColour()
{
    loop_.Wake();
    guard_.Run([this] { surface_.ToggleColour(); });
    // The shown run comes back at once in the chosen colours, on the new surface.
    if (sim_)
        guard_.Run([this] { sim_->ColourModeChanged(); });
    emit menuChanged();
    emit pictureChanged(false);
}

void PictureCommands::Clear()
{
    guard_.Run([this] { surface_.ClearPicture(); });
    emit pictureChanged(false);
}

void PictureCommands::CopyToClipboard()
{
    guard_.Run([this] { surface_.CopyToClipboard(); });
    emit menuChanged();
}

void PictureCommands::PasteFromClipboard()
{
    guard_.Run([this] { surface_.PasteFromClipboard(); });
    emit menuChanged();
    emit pictureChanged(false);
}

void PictureCommands::Save()
{
    guard_.Run([this] {
        // files_ is read when the surface calls back, so a SetPictureFiles made earlier takes
        // effect here.
        surface_.SavePicture([this](const QString& proposal) { return files_->SaveFile(proposal); }, 0, 0);
    });
}

void PictureCommands::Load()
{
    guard_.Run([this] { surface_.LoadPicture([this](const QString& proposal) { return files_->LoadFile(proposal); }); });
    emit pictureChanged(false);
}

} // namespace lumorra
