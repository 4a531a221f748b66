#include "shell/informationpages.h"

#include "kernel/kernel.h"
#include "shell/infobox.h"
#include "shell/pages.h"
#include "shell/runloop.h"

#include <QWidget>

namespace lumorra {

InformationPages::InformationPages(Kernel& kernel, RunLoop& loop, QWidget* clientArea)
    : QObject(clientArea), k_(kernel), loop_(loop), clientArea_(clientArea)
{
    setObjectName(QStringLiteral("informationPages"));
    box_ = new InfoBox(k_, clientArea);
    box_->setGeometry(222, 34, 427, 427);
    connect(box_, &InfoBox::clicked, box_, &QWidget::hide);
}

void InformationPages::Show()
{
    loop_.Wake();
    if (k_.Program().InfoText.isEmpty())
        return;
    box_->SetPage(DrawInformationPage(k_, clientArea_->size()));
    box_->setCursor(Qt::BlankCursor);
    box_->show();
}

void InformationPages::Hide()
{
    if (!box_->isHidden())
        box_->hide();
}

bool InformationPages::Shown() const
{
    return !box_->isHidden();
}

void InformationPages::ShowTextFile(const QString& fileName, int fontSize)
{
    loop_.Wake();
    lumorra::ShowTextFile(k_, pages_, fileName, fontSize);
    box_->update();
    emit pictureChanged(false);
}

bool InformationPages::DismissTextPage()
{
    return lumorra::DismissTextPage(k_, pages_);
}

} // namespace lumorra
