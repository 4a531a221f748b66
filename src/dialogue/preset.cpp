/*
 * Picks between a preset's two stored names.
 */
#include "dialogue/preset.h"

namespace lumorra {

QString Preset::Name(Language language) const
{
    // Language::Unchosen also gets nameEn.
    return language == Language::German ? nameDe : nameEn;
}

} // namespace lumorra
