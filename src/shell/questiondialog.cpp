#include "shell/questiondialog.h"

#include "kernel/kernel.h"
#include "shell/applicationexit.h"
#include "shell/dialoglayout.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace lumorra {

namespace {

QFont DialogFont(int pixels)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pixels);
    font.setBold(true);
    // Whole-pixel glyph widths, so the prompt's measured width is what is shown.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

} // namespace

TEingabeDialog::TEingabeDialog(QWidget* clientArea)
    : QDialog(clientArea, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      clientArea_(clientArea),
      exit_(&ApplicationExit::Instance())
{
    setObjectName(QStringLiteral("EingabeDialog"));
    setWindowTitle(QStringLiteral("Eingabe"));
    setFixedSize(336, ClientHeight);
    setFont(DialogFont(11));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    Label1 = new QLabel(QStringLiteral("String-Eingabe"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(DialogFont(15));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Designed 16 high; a taller font must not be clipped at the bottom.
    Label1->setGeometry(0, 24, 104, qMax(16, QFontMetrics(Label1->font()).height()));

    Edit = new QLineEdit(QStringLiteral("Eingabestring"), this);
    Edit->setObjectName(QStringLiteral("Edit"));
    Edit->setGeometry(108, 65, 121, 21);

    Reason = new QLabel(this);
    Reason->setObjectName(QStringLiteral("Reason"));
    Reason->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette red = Reason->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Reason->setPalette(red);
    Reason->hide();

    OKBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(56, 108, 81, 29);
    OKBtn->setDefault(true);
    OKBtn->setAutoDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    EscBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                             QStringLiteral("Abbruch"), this);
    EscBtn->setObjectName(QStringLiteral("EscBtn"));
    EscBtn->setGeometry(208, 108, 89, 29);
    // Enter on a focused button presses that button; with the edit box
    // focused it presses OK, the default.
    EscBtn->setAutoDefault(true);
    EscBtn->setToolTip(QStringLiteral("Abbruch des Programmes"));
    connect(EscBtn, &QPushButton::clicked, this, &TEingabeDialog::EscBtnClick);

    setModal(true);
}

void TEingabeDialog::Ask(const QString& prompt, QString& answer, Language language)
{
    const int promptWidth = QFontMetrics(Label1->font()).horizontalAdvance(prompt);
    const DialogLayout lay = LayoutDialog(promptWidth, int(answer.size()), Edit->width());

    setFixedSize(lay.dialogWidth - FrameWidth, ClientHeight);
    OKBtn->move(lay.okLeft, OKBtn->y());
    EscBtn->move(lay.escLeft, EscBtn->y());
    Edit->setGeometry(lay.editLeft, Edit->y(), lay.editWidth, Edit->height());
    Edit->setText(answer);
    Label1->setText(prompt);
    Label1->setGeometry(lay.labelLeft, Label1->y(), lay.labelWidth, Label1->height());

    // Place the whole window, frame included; before the first showing the
    // frame is not known yet, and the dialog goes to the screen's centre.
    const QSize frame = frameGeometry().size() - geometry().size();
    const int outerWidth = width() + frame.width();
    const int outerHeight = height() + frame.height();
    if (shownBefore_ && clientArea_) {
        const QPoint origin = clientArea_->mapToGlobal(QPoint(0, 0));
        move(origin.x() + (clientArea_->width() - outerWidth) / 2,
             origin.y() + (clientArea_->height() - outerHeight) / 2);
    } else {
        QScreen* screen = clientArea_ ? clientArea_->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect s = screen->geometry();
            move(s.x() + (s.width() - outerWidth) / 2, s.y() + (s.height() - outerHeight) / 2);
        }
    }
    shownBefore_ = true;

    setWindowTitle(Say(language, "Eingabe", "Input"));

    // In the free row between the edit box and the buttons, across the dialog.
    Reason->setGeometry(0, Edit->y() + Edit->height() + 1, width(), OKBtn->y() - Edit->y() - Edit->height() - 2);
    Reason->setVisible(!Reason->text().isEmpty());

    // Also done on activation; doing it here keeps the selection even where the
    // window system does not activate the dialog.
    Naechster();
    exec();
    answer = Edit->text();
    // A reason belongs to the one question after the refused answer.
    Reason->clear();
    Reason->hide();
    if (ending_)
        throw ProgramEnding{0};
}

void TEingabeDialog::ShowReason(const QString& reason)
{
    Reason->setText(reason);
}

void TEingabeDialog::Naechster()
{
    Edit->setFocus(Qt::ActiveWindowFocusReason);
    Edit->selectAll();
}

void TEingabeDialog::EscBtnClick()
{
    // Ending, every event loop returns, this dialog's included; nothing is asked again.
    if (exit_->Exit(0))
        ending_ = true;
    QDialog::reject();
}

void TEingabeDialog::reject()
{
    EscBtnClick();
}

bool TEingabeDialog::event(QEvent* e)
{
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate)
        Naechster();
    return handled;
}

} // namespace lumorra
