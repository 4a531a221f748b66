#pragma once
// Notes how the program would have ended, in place of ending it: the test
// goes on. Installed on the window (closing, "Ende") or on the question
// dialog ("Abbruch", Esc), where Ask then returns the edit text.

#include "shell/programexit.h"

#include <functional>

class NotedExit : public lumorra::ProgramExit {
public:
    int calls = 0;
    int code = -1;          // the last one asked for; -1 while none
    std::function<void()> seen;   // called at each exit, for what the test looks at then
    bool ends = false;            // answer that the program is ending (without ending anything)

    bool Exit(int exitCode) override
    {
        ++calls;
        code = exitCode;
        if (seen)
            seen();
        return ends;
    }
};
