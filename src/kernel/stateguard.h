#pragma once
// Puts back, when it goes out of scope, the parts of the kernel's drawing
// state that an operation changes for a while: however the operation ends
// (an error included), what is drawn next is drawn as before it.
//
//     const StateGuard kept(k, StateGuard::World | StateGuard::Anchoring);

#include "kernel/canvas.h"
#include "kernel/worldmap.h"

namespace lumorra {

class Kernel;

class StateGuard {
public:
    enum Part : unsigned {
        World = 1,       // the world map: pen, viewport, world window and scales
        Anchoring = 2,   // how texts stand against their anchor point
        Letters = 4,     // the surface's font size and smooth mode (and the character cell) and the line scale
    };

    StateGuard(Kernel& kernel, unsigned parts);
    ~StateGuard();
    StateGuard(const StateGuard&) = delete;
    StateGuard& operator=(const StateGuard&) = delete;

private:
    Kernel& kernel_;
    unsigned parts_;
    WorldMap world_;
    AlignH alignH_;
    AlignV alignV_;
    int fontSize_;
    bool smooth_;
    double lineScale_;
};

} // namespace lumorra
