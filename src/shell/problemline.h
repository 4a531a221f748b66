#pragma once
// Red text under a field of the parameter form, in a row of its own that is
// always there, two lines high: a message that comes or goes moves no field.
// The text wraps within the field's width and never widens the form; should
// it need more than two lines, the second ends in "..." and the tool tip
// holds it whole.

#include <QLabel>
#include <QString>

class QEvent;
class QPaintEvent;
class QWidget;

namespace lumorra {

class ProblemLine : public QLabel {
public:
    static constexpr int Lines = 2;

    ProblemLine(QWidget* parent, const QString& name);

    void Show(const QString& message);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace lumorra
