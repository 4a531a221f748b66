#pragma once
// The program speaks German (language 1) or English (2). Texts that are not
// in the text table choose their words here.

#include <QString>

namespace lumorra {

inline QString Say(int language, const char* german, const char* english)
{
    return QString::fromUtf8(language == 1 ? german : english);
}

} // namespace lumorra
