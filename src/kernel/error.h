#pragma once
#include <stdexcept>
#include <string>

namespace lumorra {

// Raised where a computation cannot go on (a zero world window, an impossible
// parameter set, a file that cannot be written). Event handlers catch it and
// show its message; the run loop goes on.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace lumorra
