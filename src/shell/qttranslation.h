#pragma once
// Qt's own texts (file dialogs, message box buttons) in the chosen language:
// German from Debian's Qt translations; English is Qt's own language.

#include "kernel/language.h"

#include <QTranslator>
#include <memory>

namespace lumorra {

class QtTranslation {
public:
    void Apply(Language language);

private:
    std::unique_ptr<QTranslator> translator_;   // installed while set
};

} // namespace lumorra
