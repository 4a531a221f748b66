// Typed answers through the question dialog.

#include "kernel/kernel.h"
#include "kernel/parse.h"

#include <cstdint>
#include <string>

namespace lumorra {

namespace {

// The mark written for an answer that is not a number (the bell character).
const QString RefusalMark = QString(QChar(7));

} // namespace

void Kernel::AskString(const QString& prompt, QString& answer)
{
    if (program_.Dialog)
        program_.Dialog->Ask(prompt, answer, language_);
}

void Kernel::AskChar(const QString& prompt, QChar& ch)
{
    QString s(ch);
    AskString(prompt, s);
    // An emptied box has no last character: ch keeps its value.
    if (!s.isEmpty())
        ch = s.back();
}

void Kernel::AskInteger(const QString& prompt, QString& answer, std::int32_t& value)
{
    for (;;) {
        AskString(prompt, answer);
        if (ParseInteger(answer, value))
            return;
        // Without a dialog the same text would come back for ever.
        if (!program_.Dialog)
            throw Error("\"" + answer.toStdString() + "\" is not a whole number and there is no dialog to ask again");
        WriteText(RefusalMark);
    }
}

void Kernel::AskReal(const QString& prompt, QString& answer, double& value)
{
    for (;;) {
        AskString(prompt, answer);
        if (ParseReal(answer, value))
            return;
        if (!program_.Dialog)
            throw Error("\"" + answer.toStdString() + "\" is not a number and there is no dialog to ask again");
        WriteText(RefusalMark);
    }
}

} // namespace lumorra
