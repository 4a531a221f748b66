#pragma once
// The pace of a run: continuous pictures or single steps, the pause between
// two pictures, and when the next one falls due. Only the keys ("e", "+",
// "-"), the start of a run and jumps of the time controls change it.

#include "kernel/clock.h"

#include <optional>

namespace lumorra {

class Kernel;

class Pace {
public:
    int PauseMs() const { return pauseMs_; }
    bool SingleStep() const { return singleStep_; }

    // A new run with its pause between two pictures.
    void StartRun(int pauseMs);
    // Single steps on or off, as the key "e" switches them.
    void SetSingleStep(bool on);
    // The next frame waits its full pause (after a jump, or a new run).
    void Restart() { mark_.reset(); }

    // What one tick of a running animation may do.
    struct Verdict {
        bool frameDue = false;        // draw the next frame now
        bool switchedToSingle = false; // "e" stopped the continuous run before its frame
    };
    // Takes the keys waiting in K: in continuous running all of them ("+"
    // and "-" change the pause of the frame that is waiting, "e" stops before
    // it), in single steps the one that lets the next frame through. It
    // never waits.
    Verdict Tick(Kernel& K);
    // When the next continuous frame falls due; empty in single steps.
    std::optional<Clock::TimePoint> NextDue(Clock::TimePoint now) const;

private:
    // A pace or mode key; true when it switched to single steps.
    bool HandleKey(int key);

    int pauseMs_ = 10;
    bool singleStep_ = false;
    // Where the last continuous frame fell due; empty before a run's first
    // tick and after single steps, so that frame waits PauseMs in full.
    std::optional<Clock::TimePoint> mark_;
};

} // namespace lumorra
