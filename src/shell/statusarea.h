#pragma once
// The window's status: the caption ("title: status") and the status bar with
// its red left and green right panel, as the program's status says; and a
// message of the window's own (where an export went) over the left panel for
// a while: until the program writes that panel, a key or a click comes, or
// ten seconds pass (a reading of the point the mouse is on stays while the
// mouse is there). The panels keep their texts beneath.

#include <QObject>
#include <QString>

class QTimer;
class QWidget;

namespace lumorra {

class Kernel;
class StatusFrame;
class StatusPanel;

// The caption: the title alone, or "title: status".
QString CaptionText(const QString& programTitle, const QString& captionStatus);

class StatusArea : public QObject {
    Q_OBJECT
public:
    // window: whose caption it keeps; the bar stands in clientArea.
    StatusArea(const Kernel& kernel, QWidget* window, QWidget* clientArea);

    StatusFrame* Bar() const { return bar_; }
    StatusPanel* RightPanel() const { return right_; }
    int LeftPanelHeight() const;

    // The caption as the program's title alone, as a new window shows it.
    void ShowTitle();
    // Caption and panels as the program's status says; true when something
    // shown had to change.
    bool Refresh();
    void ShowMessage(const QString& message);
    void HideMessage();
    // A reading of where the mouse points, over the left panel as a message
    // is, for as long as the mouse points there: empty hides it.
    void ShowReading(const QString& reading);
    // The bar along the bottom of a client area of that size, the panels in its halves.
    void Layout(int width, int height);

private:
    const Kernel& k_;
    QWidget* window_;
    StatusFrame* bar_;
    StatusPanel* left_;
    StatusPanel* right_;
    StatusPanel* message_;
    QTimer* messageTimer_;
    QString shownTitle_, shownStatus_;
};

} // namespace lumorra
