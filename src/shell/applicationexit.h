#pragma once
// The application's end: every event loop returns, the program's own with
// the exit code. The window and the question dialog end this way unless told
// otherwise.

#include "shell/programexit.h"

namespace lumorra {

class ApplicationExit : public ProgramExit {
public:
    bool Exit(int code) override;
    // The one instance the window and the dialog start with; it keeps no state.
    static ApplicationExit& Instance();
};

} // namespace lumorra
