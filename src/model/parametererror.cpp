/*
 * Turns a parameter problem into an exception that still carries it.
 */
#include "model/parametererror.h"

#include <utility>

namespace lumorra {

// The base is built before the member, so the message is read before p is moved from.
ParameterError::ParameterError(ParameterProblem p) : Error(p.message.toStdString()), problem(std::move(p)) {}

} // namespace lumorra
