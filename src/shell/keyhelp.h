#pragma once
// The help: the help text of the chosen language in a window of its own
// beside the main window, no larger than the screen (the text scrolls). It
// stays open while the run goes on and leaves the picture as it is.

#include "kernel/language.h"

#include <QDialog>

class QDialogButtonBox;
class QPlainTextEdit;

namespace lumorra {

class KeyHelp : public QDialog {
public:
    explicit KeyHelp(QWidget* parent);

    // Shows the lines (the file's, as read), with the window's texts in the language.
    void Show(const QStringList& lines, Language language);
    QString Text() const;

private:
    QPlainTextEdit* text_;
    QDialogButtonBox* buttons_;
};

} // namespace lumorra
