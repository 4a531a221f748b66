#pragma once
// The "Grafik" menu's commands on the drawing surface: colour or black and
// white, clearing, bitmap mode, the clipboard, saving and loading a picture.
// The window shows the picture and the menu's states when told.

#include <QObject>

namespace lumorra {

class CommandGuard;
class DrawingSurface;
class PictureFiles;
class RunLoop;
class Simulation;

class PictureCommands : public QObject {
    Q_OBJECT
public:
    // files: where pictures are saved and loaded, until SetPictureFiles.
    PictureCommands(DrawingSurface& surface, RunLoop& loop, CommandGuard& guard, PictureFiles& files, QObject* parent);

    // The simulation whose shown run comes back in the chosen colours.
    void SetSimulation(Simulation* sim) { sim_ = sim; }
    void SetPictureFiles(PictureFiles& files) { files_ = &files; }

    void ToggleBitmapMode();
    void ToggleColour();
    void Clear();
    void CopyToClipboard();
    void PasteFromClipboard();
    void Save();
    void Load();

signals:
    // The picture changed; now: to be painted at once.
    void pictureChanged(bool now);
    // The surface's mode, colours or clipboard changed: the menu's states follow.
    void menuChanged();

private:
    DrawingSurface& surface_;
    RunLoop& loop_;
    CommandGuard& guard_;
    PictureFiles* files_;
    Simulation* sim_ = nullptr;
};

} // namespace lumorra
