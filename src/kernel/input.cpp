// Typed answers through the question dialog.

#include "kernel/host.h"
#include "kernel/kernel.h"
#include "kernel/language.h"
#include "kernel/programcontext.h"
#include "kernel/parse.h"

#include <cstdint>
#include <string>

namespace lumorra {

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
        // Said in the dialog, not drawn on the surface: a mark there would
        // stand on the picture after the questions.
        program_.Dialog->ShowReason(Say(language_, "keine ganze Zahl", "not a whole number"));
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
        program_.Dialog->ShowReason(Say(language_, "keine Zahl", "not a number"));
    }
}

} // namespace lumorra
