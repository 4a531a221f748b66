#pragma once
// A file that cannot be written: exit status 1. Apart from export.h, so that
// code that only writes files (the animation writers) does not pull in the
// simulation.

#include "kernel/error.h"

namespace lumorra {

class WriteError : public Error {
public:
    using Error::Error;
};

} // namespace lumorra
