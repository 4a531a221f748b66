// The kernel's start values, its palette operations and its plain settings.

#include "kernel/kernel.h"

namespace lumorra {

// KernelInit writes the title and clears the status in program_, so it runs only after the
// initialisers have set that member.
Kernel::Kernel(KernelHost& host, ProgramContext& program, const QString& executablePath)
    : host_(&host), program_(program)
{
    KernelInit(executablePath);
}

void Kernel::KernelInit(const QString& executablePath)
{
    // The text cursor stays where it is; only the anchoring starts afresh.
    textState_.SetAlign(AlignH::Left, AlignV::Bottom);
    palette_.SetColorMode(1);
    fillStyle_ = FillStyle();
    // Held as a colour index; the text routines pass it through TableColor each time they draw.
    backColor_ = ColorWhite;
    program_.ProgramTitle = ProgramTitleFromPath(executablePath);
    program_.Status.Clear();
    program_.InfoText.clear();
    language_ = lumorra::Language::German;
}

void Kernel::SetDisplaySize(int width, int height)
{
    displayWidth_ = width;
    displayHeight_ = height;
}

void Kernel::InitPalette()
{
    palette_.Init(surface_);
    // The background goes back to white here as well, so a colour chosen earlier with SetBackColor
    // has to be set again afterwards.
    SetBackColor(ColorWhite);
}

void Kernel::SetPaletteEntry(int index, int scale, int red, int green, int blue)
{
    palette_.SetEntry(index, scale, red, green, blue, surface_);
}

void Kernel::ResetColorTable()
{
    palette_.ResetBasic();
}

void Kernel::InitPrintPalette()
{
    palette_.InitPrint();
}

void Kernel::InitTodayPalette(bool lightPage)
{
    palette_.InitToday(lightPage);
}

// Without a surface, or when the mode already holds, nothing happens. A real change measures the
// character cell again, because the text cursor and the axis labels advance by it.
void Kernel::SetSmooth(bool on)
{
    if (!surface_ || surface_->smooth() == on)
        return;
    surface_->setSmooth(on);
    MeasureCharCell();
}

void Kernel::SetBackColor(int index)
{
    backColor_ = index;
}

void Kernel::SetTextCursor(int x, int y)
{
    textState_.SetCursor(x, y);
}

} // namespace lumorra
