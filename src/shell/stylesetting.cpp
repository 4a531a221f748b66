#include "shell/stylesetting.h"

#include "kernel/error.h"

#include <QSettings>
#include <QString>

namespace lumorra {

namespace {

const QString Key = QStringLiteral("picture/style");

} // namespace

PictureStyle RememberedStyle()
{
    const QString name = QSettings().value(Key).toString();
    if (name.isEmpty())
        return PictureStyle::Classic;
    try {
        return StyleOption(name);
    } catch (const Error&) {
        // A settings file edited by hand: the default, as if nothing were kept.
        return PictureStyle::Classic;
    }
}

void RememberStyle(PictureStyle style)
{
    QSettings().setValue(Key, StyleName(style));
}

} // namespace lumorra
