/*
 * Keeps at most one Qt translator installed, removing the old one before trying German; any other
 * language, or a failed load, leaves none.
 */
#include "shell/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace lumorra {

void QtTranslation::Apply(Language language)
{
    if (translator_) {
        QCoreApplication::removeTranslator(translator_.get());
        translator_.reset();
    }
    if (language != Language::German)
        return;
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Qt does not take ownership, so translator_ must keep it alive.
        QCoreApplication::installTranslator(translator.get());
        translator_ = std::move(translator);
    }
}

} // namespace lumorra
