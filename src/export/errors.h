#pragma once
// The export's and the renderer's two kinds of failure, apart from export.h so
// that code that only writes files (the animation writers) does not pull in
// the simulation.

#include "kernel/error.h"

namespace lumorra {

// A command line the renderer cannot use (unknown option, missing or bad value)
// or a parameter set it cannot run. Exit status 2.
class UsageError : public Error {
public:
    using Error::Error;
};

// A file that cannot be written. Exit status 1.
class WriteError : public Error {
public:
    using Error::Error;
};

} // namespace lumorra
