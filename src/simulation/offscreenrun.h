#pragma once
// One run drawn off-screen: a kernel and a surface of its own, set up as the
// window's start-up leaves them (window font, colour table, black window
// colour, a language chosen), and a simulation started on one parameter set.
// The renderer, the animation exporters and the benchmarks draw frames
// through it; the window's export runs one in a worker thread, apart from the
// run on screen.

#include "kernel/canvas.h"
#include "kernel/host.h"
#include "kernel/kernel.h"
#include "kernel/language.h"
#include "kernel/programcontext.h"
#include "model/parameters.h"
#include "model/preparedrun.h"
#include "picture/look.h"
#include "simulation/simulation.h"

#include <QImage>
#include <QSize>
#include <cstdint>
#include <optional>

namespace lumorra {

class OffscreenRun {
public:
    // Raises ParameterError (in language) when p cannot run. In black and
    // white (look) the surface is one-bit, as the window's bitmap is then.
    OffscreenRun(const ParameterSet& p, Language language, QSize area, const PictureLook& look = {});
    // A run prepared already, its texts in language.
    OffscreenRun(PreparedRun run, Language language, QSize area, const PictureLook& look = {});
    OffscreenRun(const OffscreenRun&) = delete;
    OffscreenRun& operator=(const OffscreenRun&) = delete;

    // Frames up to the last one (timeline.h); empty when the run never gets there.
    std::optional<std::int64_t> FrameCount() const { return Sim.Timeline().FrameCount(); }
    // Draws frame k as the window draws it; true when it is the run's last frame.
    bool Draw(std::int64_t k);
    const QImage& Image() const { return Surface.image(); }

    FixedHost Host;
    ProgramContext Program;   // the run's own: no dialog, no procedures
    Kernel K;
    Canvas Surface;
    Simulation Sim;
};

} // namespace lumorra
