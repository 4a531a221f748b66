#pragma once
// A command line the renderer cannot use (unknown option, missing or bad value)
// or a parameter set it cannot run: exit status 2. Apart from export.h, so
// that code that only writes files does not pull in the simulation.

#include "kernel/error.h"

namespace lumorra {

class UsageError : public Error {
public:
    using Error::Error;
};

} // namespace lumorra
