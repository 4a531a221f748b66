/*
 * Shows the help lines it is given in a read-only text window that does not block the main one.
 * The constructor builds the widgets once; each Show then puts in the title, button and help text
 * of the language asked for, sizes the window if it is hidden and brings it to the front.
 */
#include "shell/keyhelp.h"

#include "kernel/language.h"
#include "shell/titlewidth.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace lumorra {

KeyHelp::KeyHelp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("keyHelp"));
    setModal(false);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("keyHelpText"));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The file lines its columns up with blanks.
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(buttons_);
}

void KeyHelp::Show(const QStringList& lines, Language language)
{
    SetWholeTitle(*this, Say(language, "Lumorra: Tastenhilfe", "Lumorra: key help"));
    buttons_->button(QDialogButtonBox::Close)->setText(Say(language, "Schließen", "Close"));
    const QString text = lines.join(QLatin1Char('\n'));
    // Setting the text again would send the reader back to the top, so a repeated Show with the
    // same lines keeps the scroll position.
    if (text_->toPlainText() != text)
        text_->setPlainText(text);
    // Wide enough for the longest line, as high as the screen allows; the
    // text scrolls where the screen is smaller.
    const QFontMetrics metrics(text_->font());
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int width = widest + 2 * metrics.averageCharWidth() + 40;
    const int height = int(lines.size() + 2) * metrics.lineSpacing() + buttons_->sizeHint().height() + 40;
    const QWidget* over = parentWidget() != nullptr ? parentWidget() : this;
    const QRect room = over->screen()->availableGeometry();
    // A window already open keeps the size the user gave it. On a screen with 1000 usable pixels
    // across, a wanted width of 1300 becomes 900; on one with 1920 it becomes 1200.
    if (!isVisible())
        resize(std::min({width, 1200, room.width() * 9 / 10}), std::min({height, room.height() * 9 / 10}));
    show();
    raise();
    activateWindow();
}

QString KeyHelp::Text() const
{
    return text_->toPlainText();
}

} // namespace lumorra
