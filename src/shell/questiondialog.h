#pragma once
// The one modal question dialog: a prompt, an edit box with the default
// answer, "OK" (Enter) and "Abbruch" (Esc), which ends the program.

#include "kernel/host.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumorra {

class ProgramExit;

class TEingabeDialog : public QDialog, public QuestionDialog {
    Q_OBJECT
public:
    // clientArea is the main window's client area: questions are centred on it
    // (from the second question on; the first one is centred on the screen).
    // It is also the dialog's parent, so it may be null only in tests.
    explicit TEingabeDialog(QWidget* clientArea = nullptr);

    void Ask(const QString& prompt, QString& answer, Language language) override;
    bool IsVisible() const override { return isVisible(); }
    // Shown in red between the edit box and the buttons for the next question.
    void ShowReason(const QString& reason) override;

    // What "Abbruch", Esc and the close box end: by default the application,
    // with exit code 0 through its event loop; the dialog closes, Ask raises
    // ProgramEnding, and the windows close as the loop returns. When the exit
    // lets the program go on (a test's), Ask returns the edit text.
    void SetProgramExit(ProgramExit& exit) { exit_ = &exit; }

    QLabel* Label1;
    QLineEdit* Edit;
    // Why the last answer was refused; hidden while there is none.
    QLabel* Reason;
    QPushButton* OKBtn;
    QPushButton* EscBtn;

    static constexpr int ClientHeight = 167;
    // The frame width of the dialog as the layout counts it: its outer width
    // less its client width.
    static constexpr int FrameWidth = 8;

public slots:
    void Naechster();
    void EscBtnClick();
    // Esc and the close box come here too.
    void reject() override;

protected:
    bool event(QEvent* e) override;

private:
    QPointer<QWidget> clientArea_;
    ProgramExit* exit_;
    bool shownBefore_ = false;
    bool ending_ = false;
};

} // namespace lumorra
