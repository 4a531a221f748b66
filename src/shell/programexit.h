#pragma once
// How the program ends: closing the main window ("Ende") and "Abbruch" in the
// question dialog come here. The program's own is ApplicationExit; a test
// puts one of its own that notes the code and lets the test go on.

namespace lumorra {

class ProgramExit {
public:
    virtual ~ProgramExit() = default;
    // Ends the program with code. True when it is really ending (every event
    // loop returns), false when the program goes on.
    virtual bool Exit(int code) = 0;
};

} // namespace lumorra
