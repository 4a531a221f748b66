#pragma once
// The dialogue's number readers: answers as typed, read the same whatever the
// user's locale says.

#include <QString>
#include <cstdint>

namespace lumorra {

// False when the text is not a whole number that fits 32 bits.
bool ParseInteger(const QString& text, std::int32_t& value);
// False when the text is not a number; a comma counts as a decimal point.
bool ParseReal(const QString& text, double& value);

} // namespace lumorra
