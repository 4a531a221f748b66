#pragma once
// The graphics kernel: a console-like set of operations drawing on the
// surface attached last (AttachSurface). Colours are always indices into the
// palette. Its state is its own: the palette, the key queue and the world map
// are parts of it, the rest plain values, and every one of them changes only
// through the kernel's operations. The kernel never knows the window: what it
// needs of it comes through KernelHost; what it knows of the program it draws
// for (the question dialog, the texts, the status) through ProgramContext.
// A Kernel and its canvases belong to one thread at a time; a second Kernel
// may draw on canvases of its own in another thread (frames rendered off
// screen) while the first draws for the window.

#include "kernel/canvas.h"
#include "kernel/clock.h"
#include "kernel/color.h"
#include "kernel/error.h"
#include "kernel/fillstyle.h"
#include "kernel/host.h"
#include "kernel/keyqueue.h"
#include "kernel/language.h"
#include "kernel/numeric.h"
#include "kernel/palette.h"
#include "kernel/programcontext.h"
#include "kernel/textstate.h"
#include "kernel/worldmap.h"

#include <QPoint>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace lumorra {

class Kernel {
public:
    // Sets the start values (KernelInit) for a program at executablePath; the
    // kernel draws for program, which outlives it.
    Kernel(KernelHost& host, ProgramContext& program, const QString& executablePath = QString());

    // ---- What the kernel draws for and on ----------------------------------
    // The window, whose client area and colour the kernel reads; it outlives
    // its attachment.
    KernelHost& Host() const { return *host_; }
    void AttachHost(KernelHost& host) { host_ = &host; }
    // The procedures, the dialog, the texts and the status of the program drawn for.
    ProgramContext& Program() { return program_; }
    const ProgramContext& Program() const { return program_; }
    // All drawing goes to the surface attached last (none: nothing is drawn);
    // every operation reads it anew. Its font is the surface's own: attaching
    // one measures nothing.
    Canvas* Surface() const { return surface_; }
    void AttachSurface(Canvas* surface) { surface_ = surface; }
    // The size of the screen the surfaces are made for, in surface pixels.
    int DisplayWidth() const { return displayWidth_; }
    int DisplayHeight() const { return displayHeight_; }
    void SetDisplaySize(int width, int height);
    // The size of "T" in the font measured last (SetFontSize, UseWindowFont).
    int CharWidth() const { return charWidth_; }
    int CharHeight() const { return charHeight_; }
    // The clock all timing reads; tests put a ManualClock here. It outlives its use.
    Clock& Time() const { return *clock_; }
    void SetClock(Clock& clock) { clock_ = &clock; }
    // The language the program speaks (Unchosen until the prompt has been answered).
    lumorra::Language Language() const { return language_; }
    void SetLanguage(lumorra::Language language) { language_ = language; }

    // ---- State and colours -------------------------------------------------
    void KernelInit(const QString& executablePath);
    // Fills all 256 entries from the built-in palette, read back through the surface.
    void InitPalette();
    void SetPaletteEntry(int index, int scale, int red, int green, int blue);
    // Entries 0..15: standard colours, or black and white when ColorMode is 0.
    void ResetColorTable();
    // Black and white for printing: what the colour picture draws in black
    // (the background, the boxes behind texts and in the camera) becomes the
    // white paper, every other colour black ink. Fills all 256 entries.
    void InitPrintPalette();
    // The colours of today's looks: muted ones that read on the page, which
    // is entry ColorBlack: a dark slate, or white paper for lightPage. Fills
    // all 256 entries; ClearGraphics then clears to the page.
    void InitTodayPalette(bool lightPage);
    // 1 colour, 0 black and white; the palette stays until it is set again.
    int ColorMode() const { return palette_.ColorMode(); }
    void SetColorMode(int mode) { palette_.SetColorMode(mode); }
    const lumorra::Palette& Palette() const { return palette_; }
    // The palette's entry index; an index outside 0..255 is taken modulo 256.
    PackedColor TableColor(int index) const { return palette_.Color(index); }
    // The colour index of the boxes behind texts.
    int BackColor() const { return backColor_; }
    void SetBackColor(int index);
    // The axes' and the views' lines and ticks grow by this factor (a picture
    // for a projector); 1 draws them as they have always been.
    double LineScale() const { return lineScale_; }
    void SetLineScale(double scale) { lineScale_ = scale; }
    void SetTextCursor(int x, int y);
    // What SetFill last left, and the texts' anchoring and cursor.
    const FillStyle& Fill() const { return fillStyle_; }
    const TextState& Text() const { return textState_; }

    // ---- Drawing primitives ------------------------------------------------
    int ScreenWidth() const;              // client width
    int ScreenHeight() const;             // client height less the status bar
    // The drawing surface's pixels per window pixel (Canvas::pixelRatio); 1 without one.
    double PixelRatio() const { return surface_ ? surface_->pixelRatio : 1.0; }
    // Fills DisplayWidth x DisplayHeight with the window colour, or white
    // paper in black and white (ColorMode 0); empties the caption's status.
    void ClearGraphics();
    // The surface's smooth mode (Canvas::setSmooth): lines, ellipses and texts
    // antialiased, texts in a sans font with no box; measures the character
    // cell again in the font that gives.
    void SetSmooth(bool on);
    bool Smooth() const { return surface_ && surface_->smooth(); }
    void SetLineStyle(LineStyle style);
    void SetLineWidth(int width);
    void DrawLine(int x1, int y1, int x2, int y2, int colour);   // leaves the pen colour set
    // One line through all points, its dash pattern running on across the
    // corners; the last point is not painted. Leaves the pen colour set.
    void DrawPolyline(const std::vector<QPoint>& points, int colour);
    void DrawEllipse(int cx, int cy, int rx, int ry);
    // DrawEllipse's outline alone, in the fill's border colour: what lies
    // inside stays visible.
    void DrawRing(int cx, int cy, int rx, int ry);
    // In black and white a fill is either the paper (intensity 0) or the
    // colour's own ink, never a grey that the one-bit surface would lose.
    void SetFill(int intensity, int colour, int border);
    void FillBar(int x, int y, int w, int h);

    // ---- Text ----------------------------------------------------------------
    void SetTextAlign(AlignH h, AlignV v);
    void TextAt(int x, int y, const QString& text, int colour);
    // As TextAt, but a text that would reach past the surface's left or right
    // edge is moved in just enough to be whole (one wider than the surface
    // starts at its left edge): an axis label never loses its sign or digits.
    void WholeTextAt(int x, int y, const QString& text, int colour);
    void TextRotatedAt(int x, int y, int angle, const QString& text, int colour);
    void TextUpAt(int x, int y, const QString& text, int colour);
    void WriteText(const QString& text);
    void WriteTextLine(const QString& text);
    void SetFontSize(int size);
    // Gives the surface the window's font, Courier New 10 pt in black, and
    // measures CharWidth and CharHeight in it, as the window's creation does.
    void UseWindowFont();

    // ---- Questions -------------------------------------------------------------
    void AskString(const QString& prompt, QString& answer);
    void AskChar(const QString& prompt, QChar& ch);
    void AskInteger(const QString& prompt, QString& answer, std::int32_t& value);
    void AskReal(const QString& prompt, QString& answer, double& value);

    // ---- Keys and timing ---------------------------------------------------
    // The oldest key code waiting, taken off the queue; 0 when none waits.
    int ReadKeyCode() { return keys_.Read(); }
    bool KeyWaiting() const { return keys_.Waiting(); }
    // Appends a key code unless 255 are pending; false when it was dropped.
    bool QueueKey(unsigned char code) { return keys_.Queue(code); }
    const KeyQueue& Keys() const { return keys_; }
    // Returns once more than ms milliseconds have passed on Time; handles no
    // events. A negative ms returns at once.
    void WaitMs(int ms);

    // ---- World coordinates and axes ----------------------------------------------
    // The map drawn through now, and another one to draw through from now on
    // (its pen included).
    const WorldMap& World() const { return world_; }
    void SetWorldMap(const WorldMap& map) { world_ = map; }
    void MoveTo(int x, int y);
    void LineTo(int x, int y, int colour);
    void SetViewport(int left, int right, int top, int bottom);
    // Raises Error for a window of zero width or height.
    void SetWorldWindow(double worldLeft, double worldRight, double worldBottom, double worldTop);
    int WorldToScreenX(double x) const { return world_.WorldToScreenX(x); }
    int WorldToScreenY(double y) const { return world_.WorldToScreenY(y); }
    double ScreenToWorldX(int sx) const { return world_.ScreenToWorldX(sx); }
    // Labels in the format given, none without one. Raise Error for a step
    // that is not positive (or not finite).
    void DrawXAxis(const QString& title, int axisColour, int textColour, double originX, double axisY,
                   double fromX, double toX, double step, std::optional<NumberFormat> labels);
    void DrawYAxis(const QString& title, int axisColour, int textColour, double axisX, double originY,
                   double fromY, double toY, double step, std::optional<NumberFormat> labels);

private:
    KernelHost* host_;
    ProgramContext& program_;
    Canvas* surface_ = nullptr;
    int displayWidth_ = 0, displayHeight_ = 0;
    int charWidth_ = 0, charHeight_ = 0;
    Clock* clock_ = &SteadyClock::Shared();
    lumorra::Language language_ = lumorra::Language::German;
    lumorra::Palette palette_;
    int backColor_ = ColorWhite;
    double lineScale_ = 1.0;
    FillStyle fillStyle_;
    TextState textState_;
    KeyQueue keys_;
    WorldMap world_;

    int TickLength() const;
    // TextAt, moved in to be whole where whole is set.
    void AlignedText(int x, int y, const QString& text, int colour, bool whole);
    void MeasureCharCell();  // CharWidth, CharHeight := size of "T" in the surface's font
};

} // namespace lumorra
