#pragma once
// The drawing surface and the picture commands of the "Grafik" menu: bitmap
// mode or window mode, colour or black and white, clipboard, saving (BMP or
// PNG) and loading (either, told apart by content).
// The main window owns one DrawingSurface and shows surface images; it reads
// the menu states from here after each command.

#include "kernel/kernel.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace lumorra {

// The proposal of "Grafik speichern": ProgramTitle cut to 7 characters, the
// character 48 + counter, ".BMP" (or another extension) when saveFileName
// contains the title; else saveFileName unchanged.
QString ProposeSaveName(const QString& saveFileName, const QString& programTitle, int saveCounter,
                        const QString& extension = QStringLiteral(".BMP"));

class SurfaceArea;

class DrawingSurface : public QObject {
    Q_OBJECT
public:
    // area: the main window's client area and status panel, which must
    // outlive the surface. The kernel's DisplayWidth and DisplayHeight must be
    // measured before: the window's own surface has that size. Starts in
    // window mode, with the kernel drawing on the window's surface and
    // SaveFileName = ProgramTitle. pixelRatio: the surfaces' pixels per window
    // pixel (see Canvas::pixelRatio); the area's and the display's sizes are
    // in the surfaces' pixels.
    DrawingSurface(Kernel& kernel, const SurfaceArea& area, double pixelRatio = 1.0);
    ~DrawingSurface() override;

    // The window's own surface (window mode) and the off-screen bitmap shown by
    // the picture control; OffscreenBitmap() is null until bitmap mode is first switched on.
    Canvas& WindowCanvas();
    Canvas* OffscreenBitmap();
    // What the window shows: the bitmap in bitmap mode, else its own surface.
    const QImage& ShownImage() const;

    bool DrawToBitmap = false;
    bool BitmapCreated = false;
    bool ClipboardFilled = false;
    QString SaveFileName, LoadFileName;
    int SaveCounter = 1;
    QString ColorItemCaption = QStringLiteral("farbig");

    // Menu states the window shows.
    bool BitmapChecked() const { return DrawToBitmap; }
    bool ToClipboardEnabled() const { return DrawToBitmap; }
    bool FromClipboardEnabled() const { return DrawToBitmap && ClipboardFilled; }

    // The "Grafik" menu's commands: "Grafik in Bitmap", "farbig" / "schwarzweiß",
    // "Grafik löschen", "Bitmap -> ClipBoard" and "Clipboard -> Bitmap"; SavePicture
    // and LoadPicture below are "Grafik speichern" and "Grafik laden".
    void ToggleBitmapMode();
    void ToggleColour();
    void ClearPicture();
    void CopyToClipboard();
    // Raises Error when the clipboard holds no picture (once the program has put one there).
    void PasteFromClipboard();
    void CopyPictureToClipboard();
    // The clipboard's picture becomes the picture; only "Clipboard -> Bitmap"
    // brings it in (a paint shows the current picture, never an older copy).
    // Does nothing before the program has put a picture there; raises Error
    // when the clipboard holds none.
    void PastePictureFromClipboard();
    // chooseFile gets the proposed file with its folder and returns the chosen
    // one, or an empty string when the user cancels (asking before overwriting
    // is its business). Taking the proposed name, in any folder, moves
    // SaveCounter on. Errors raise Error and change nothing; so does
    // cancelling. scrollX/Y: the window's scroll position, the top-left corner
    // of what is saved.
    void SavePicture(const std::function<QString(const QString&)>& chooseFile,
                              int scrollX = 0, int scrollY = 0);
    // Draws a BMP or PNG file onto the surface, whatever its name says. A file
    // that cannot be opened does nothing; one that is no sound picture raises
    // Error and changes nothing. Messages are in the kernel's language.
    void LoadPicture(const std::function<QString(const QString&)>& chooseFile);

signals:
    // Anything changed the image the window must show (mode switch, new
    // bitmap, clearing, paste, loading).
    void changed();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace lumorra
