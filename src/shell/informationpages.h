#pragma once
// The pages that stand in place of a run: the information page (the about
// text in a box over the picture, which a click or a key takes away) and a
// text page (a text file written over the whole drawing surface, which a
// typed key or a click clears; where it is longer than the drawing area is
// high, a scroll bar, the mouse wheel and the arrow and page keys move it).
// The window shows the picture when told.

#include "shell/textpagestate.h"

#include <QObject>
#include <QString>

class QScrollBar;
class QWidget;

namespace lumorra {

class InfoBox;
class Kernel;
class RunLoop;

class InformationPages : public QObject {
    Q_OBJECT
public:
    // The box stands over clientArea; kernel: its InfoText, and the surface a text page is written on.
    InformationPages(Kernel& kernel, RunLoop& loop, QWidget* clientArea);

    // The information page, in the middle of the client area as it is now;
    // nothing while InfoText is empty.
    void Show();
    void Hide();
    bool Shown() const;
    // A text file written over the picture (see lumorra::ShowTextFile).
    void ShowTextFile(const QString& fileName, int fontSize);
    // Clears a shown text page and brings InfoText back; false when none is shown.
    bool DismissTextPage();
    // Up, Down, Page Up and Page Down move a page that scrolls; false for
    // other keys and when no such page is shown.
    bool ScrollKey(int qtKey);
    // After a resize: the page drawn again for the new drawing area.
    void Layout();
    const TextPageState& TextPages() const { return pages_; }

signals:
    // The picture changed; now: to be painted at once.
    void pictureChanged(bool now);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ScrollTo(int firstLine);
    // The scroll bar along the right edge of the drawing area, while the page needs it.
    void PlaceScrollBar();

    Kernel& k_;
    RunLoop& loop_;
    QWidget* clientArea_;
    InfoBox* box_;
    QScrollBar* scroll_;
    TextPageState pages_;
};

} // namespace lumorra
