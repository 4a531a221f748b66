#pragma once
// The information page over the picture. It draws nothing while InfoText is
// empty, so it never stands over a text page; a click on it says clicked().

#include "kernel/kernel.h"
#include "shell/infopage.h"

#include <QWidget>

namespace lumorra {

class InfoBox : public QWidget {
    Q_OBJECT
public:
    InfoBox(const Kernel& kernel, QWidget* parent);
    void SetPage(InfoPage page);
    const InfoPage& Page() const { return page_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;

private:
    const Kernel& k_;
    InfoPage page_;
};

} // namespace lumorra
