#include "simulation/offscreenrun.h"

namespace lumorra {

OffscreenRun::OffscreenRun(const ParameterSet& p, Language language, QSize area)
    : OffscreenRun(RequireRun(p, language), language, area)
{
}

OffscreenRun::OffscreenRun(PreparedRun run, Language language, QSize area)
    : Host(area.width(), area.height(), 0, Pack(0, 0, 0)),
      K(Host),
      Surface(area.width(), area.height()),
      Sim(K)
{
    // What the window's creation leaves: screen size, font and character
    // cell, colours, text cursor.
    K.DrawCanvas = &Surface;
    K.DisplayWidth = area.width();
    K.DisplayHeight = area.height();
    K.UseWindowFont();
    K.ResetColorTable();
    K.SetTextCursor(K.CharWidth, K.CharHeight);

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
