#pragma once
// A parameter problem as an Error, the form in which event handlers show it.

#include "kernel/error.h"
#include "model/parameterproblem.h"

namespace lumorra {

class ParameterError : public Error {
public:
    explicit ParameterError(ParameterProblem problem);
    ParameterProblem problem;
};

} // namespace lumorra
