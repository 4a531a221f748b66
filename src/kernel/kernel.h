#pragma once
// The graphics kernel: a console-like set of operations over one block of
// state, drawing on the current drawing surface (DrawCanvas). Colours are
// always indices into ColorTable. The kernel never knows the window: what it
// needs of it comes through KernelHost, the questions through QuestionDialog.
// A Kernel and its canvases belong to one thread at a time; a second Kernel
// may draw on canvases of its own in another thread (frames rendered off
// screen) while the first draws for the window.

#include "kernel/canvas.h"
#include "kernel/clock.h"
#include "kernel/color.h"
#include "kernel/error.h"
#include "kernel/fillstyle.h"
#include "kernel/host.h"
#include "kernel/language.h"
#include "kernel/numeric.h"
#include "kernel/statusline.h"
#include "kernel/textstate.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace lumorra {

// What one call of the hosted step changed, for the window to show.
struct StepReport {
    bool frameDrawn = false;     // a frame was drawn on DrawCanvas
    bool statusChanged = false;  // the caption status or a status panel changed
    bool keysTaken = false;      // keys were taken from KeyBuffer
    bool promptDue = false;      // a question is to be asked, after the tick returns
};

class Kernel {
public:
    // Sets the start values (KernelInit) for a program at executablePath.
    explicit Kernel(KernelHost& host, const QString& executablePath = QString());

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
    void SetBackColor(int index);
    void SetTextCursor(int x, int y);
    // ColorTable[index]; an index outside 0..255 is taken modulo 256.
    PackedColor TableColor(int index) const;
    // The executable's file name without its folder and its extension.
    static QString ProgramTitleFromPath(const QString& path);

    KernelHost* Host;
    QuestionDialog* Dialog = nullptr;     // set by whoever shows questions
    Canvas* DrawCanvas = nullptr;         // all drawing goes here; read anew by every call

    std::array<PackedColor, 256> ColorTable{};
    lumorra::Language Language = lumorra::Language::German;
    int ColorMode = 1;                    // 1 colour, 0 black and white
    int CharWidth = 0, CharHeight = 0;    // size of "T" in the current font
    int DisplayWidth = 0, DisplayHeight = 0;
    int BackColor = ColorWhite;
    // The axes' lines and ticks grow by this factor (a picture for a
    // projector); 1 draws them as they have always been.
    double LineScale = 1.0;

    std::function<void()> InputProcedure;
    // One tick of the program's animation; never waits and never asks.
    std::function<StepReport()> StepProcedure;

    QString ProgramTitle, InfoText;
    StatusLine Status;                    // the caption's status and the status panels
    QString InfoFileName;                 // the information text file to show
    // The fill and the text settings change only through the kernel's
    // operations (KernelInit, SetFill; SetTextAlign, SetTextCursor and the
    // texts that move the cursor), so what a layer reads is what the kernel
    // draws with.
    const FillStyle& Fill() const { return fillStyle_; }
    const TextState& Text() const { return textState_; }

    // ---- Drawing primitives ------------------------------------------------
    int ScreenWidth() const;              // client width
    int ScreenHeight() const;             // client height less the status bar
    // The drawing surface's pixels per window pixel (Canvas::pixelRatio); 1 without one.
    double PixelRatio() const { return DrawCanvas ? DrawCanvas->pixelRatio : 1.0; }
    // Fills DisplayWidth x DisplayHeight with the window colour, or white
    // paper in black and white (ColorMode 0); empties the caption's status.
    void ClearGraphics();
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
    void TextRotatedAt(int x, int y, int angle, const QString& text, int colour);
    void TextUpAt(int x, int y, const QString& text, int colour);
    void WriteText(const QString& text);
    void WriteTextLine(const QString& text);
    void SetFontSize(int size);
    // Gives DrawCanvas the window's font, Courier New 10 pt in black, and
    // measures CharWidth and CharHeight in it, as the window's creation does.
    void UseWindowFont();

    // ---- Questions -------------------------------------------------------------
    void AskString(const QString& prompt, QString& answer);
    void AskChar(const QString& prompt, QChar& ch);
    void AskInteger(const QString& prompt, QString& answer, std::int32_t& value);
    void AskReal(const QString& prompt, QString& answer, double& value);

    // ---- Keys and timing ---------------------------------------------------
    QByteArray KeyBuffer;                 // pending key codes, oldest first, at most 255
    int ReadKeyCode();
    bool KeyWaiting() const;
    // Appends a key code unless 255 are pending; false when it was dropped.
    bool QueueKey(unsigned char code);
    // The clock all timing reads; tests put a ManualClock here.
    Clock* Time = &SteadyClock::Shared();
    // Returns once more than ms milliseconds have passed on Time; handles no
    // events. A negative ms returns at once.
    void WaitMs(int ms);

    // ---- World coordinates and axes ----------------------------------------------
    int PenX = 0, PenY = 0;
    int ViewLeft = 0, ViewRight = 0, ViewTop = 0, ViewBottom = 0;
    double WorldXLeft = 0, WorldXRight = 0, WorldYBottom = 0, WorldYTop = 0;
    double ScaleX = 0, ScaleY = 0;

    void MoveTo(int x, int y);
    void LineTo(int x, int y, int colour);
    void SetViewport(int left, int right, int top, int bottom);
    // Raises Error for a window of zero width or height.
    void SetWorldWindow(double worldLeft, double worldRight, double worldBottom, double worldTop);
    int WorldToScreenX(double x) const;
    int WorldToScreenY(double y) const;
    double ScreenToWorldX(int sx) const;
    // Labels in the format given, none without one. Raise Error for a step
    // that is not positive (or not finite).
    void DrawXAxis(const QString& title, int axisColour, int textColour, double originX, double axisY,
                   double fromX, double toX, double step, std::optional<NumberFormat> labels);
    void DrawYAxis(const QString& title, int axisColour, int textColour, double axisX, double originY,
                   double fromY, double toY, double step, std::optional<NumberFormat> labels);

private:
    FillStyle fillStyle_;
    TextState textState_;

    int TickLength() const;
    void MeasureCharCell();  // CharWidth, CharHeight := size of "T" in DrawCanvas's font
};

} // namespace lumorra
