// The header of a frame.

#include "picture/header.h"

#include "kernel/format.h"

#include "model/texts.h"

namespace lumorra {

// Each text's lower edge sits on a multiple of the character height, from row two down to row
// four, where HeaderBottom ends. The alignment is left at right and bottom on return.
void DrawHeader(Kernel& K, const PreparedRun& run, double simTime, Language language)
{
    const ParameterSet& p = run.Parameters();
    const SceneGeometry& s = run.Scene();
    const int ch = K.CharHeight();
    // The time turns yellow once the first point has sent its light.
    K.SetTextAlign(AlignH::Left, AlignV::Bottom);
    K.TextAt(0, 2 * ch, QStringLiteral(" t0 =") + s.PhotoTimeText + QStringLiteral(", x0 = ") + p.PositionText,
             ColorWhite);
    // The comparison is strict, so at exactly the emission time the text is already yellow.
    K.TextAt(0, 3 * ch, QStringLiteral(" t  =") + FormatReal(simTime, {2, 1}),
             simTime < s.PointTable[1][1].EmitTime ? ColorWhite : ColorYellow);
    K.SetTextAlign(AlignH::Right, AlignV::Bottom);
    K.TextAt(K.ScreenWidth(), 2 * ch, QStringLiteral("v = ") + p.VelocityText + QStringLiteral("*c "), ColorWhite);
    K.TextAt(K.ScreenWidth(), 3 * ch,
             TableText(p.Relativistic ? Entry::RelativisticHeader : Entry::ClassicalHeader, language), ColorWhite);
    // Otherwise this row stays empty, though HeaderBottom still counts it.
    if (p.Simultaneous)
        K.TextAt(K.ScreenWidth(), 4 * ch, TableText(Entry::SimultaneousHeader, language), ColorWhite);
}

} // namespace lumorra
