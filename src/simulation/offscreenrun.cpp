#include "simulation/offscreenrun.h"

#include <utility>

namespace lumorra {

OffscreenRun::OffscreenRun(const ParameterSet& p, Language language, QSize area, const PictureLook& look)
    : OffscreenRun(RequireRun(p, language), language, area, look)
{
}

OffscreenRun::OffscreenRun(PreparedRun run, Language language, QSize area, const PictureLook& look)
    : Host(area.width(), area.height(), 0, Pack(0, 0, 0)),
      K(Host, Program),
      Surface(area.width(), area.height(), look.blackWhite),
      Sim(K)
{
    if (look.blackWhite)
        K.SetColorMode(0);
    Sim.SetProjector(look.projector);
    Sim.SetVisibility(look.visibility);
    Sim.SetStyle(look.style);
    // What the window's creation leaves: screen size, font and character
    // cell, colours, text cursor.
    K.AttachSurface(&Surface);
    K.SetDisplaySize(area.width(), area.height());
    K.UseWindowFont();
    K.ResetColorTable();
    K.SetTextCursor(K.CharWidth(), K.CharHeight());

    // What the start-up and the language prompt leave.
    Sim.InitTexts();
    Sim.Dialogue().ChooseLanguage(language);
    K.ClearGraphics();
    Sim.StartRun(std::move(run));
}

bool OffscreenRun::Draw(std::int64_t k)
{
    Sim.ShowFrame(k);
    const auto last = Sim.Timeline().LastFrame();
    return last && k >= *last;
}

} // namespace lumorra
