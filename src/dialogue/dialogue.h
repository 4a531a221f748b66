#pragma once
// The dialogue with the user: the text table in both languages, the answers
// the next questions offer, the questions of "Start", and the choice of
// language at the first tick. It asks through the kernel's question dialog
// and knows nothing of the run: the simulation starts what the answers say.

#include "dialogue/textfileviewer.h"
#include "kernel/kernel.h"
#include "kernel/language.h"
#include "model/dialogueanswers.h"
#include "model/question.h"
#include "model/texts.h"

#include <QString>
#include <array>

namespace lumorra {

class Dialogue {
public:
    explicit Dialogue(Kernel& kernel) : K(kernel) {}

    // TextTable[entry][column]; entries 1..22, column 0 (no language) is always empty.
    std::array<std::array<QString, 3>, TextCount + 1> TextTable;
    QString Text(int entry) const;        // entry in the kernel's language
    DialogueAnswers Answers;              // the next dialogue's defaults
    QString LanguageAnswer;               // the language question's answer as typed
    // Fills the text table and the default answers, and leaves no language chosen.
    void InitTexts();

    // Asks the questions of "Start" in order, each offering its answer so far,
    // and returns the answers as given (the numbers known to read).
    const DialogueAnswers& AskQuestions();

    // ---- Language ---------------------------------------------------------------
    // The about text: five lines joined by " & ", the first the German title.
    QString BuildInfoText() const { return AboutText(Language::German); }
    // The about box's text in a language (German unless English), its first
    // line the text table's title in that language.
    QString AboutText(Language language) const;
    // Whether the language prompt is due: no language chosen, and no question open.
    bool LanguagePromptDue() const;
    // Asks for the language while none is chosen, chooses it and shows its
    // information file; the question is modal, so the window calls it outside
    // a tick. Returns at once while the question dialog is open or once a
    // language is chosen.
    void LanguagePrompt();
    // Everything choosing a language sets: the kernel's language, its
    // information file, and in English the yes letters of the answers ("y";
    // an answer no stays no). The prompt, the command line and the off-screen
    // runs all choose through it.
    void ChooseLanguage(Language language);
    // Where the prompt shows the information file; the window gives itself.
    void SetTextFileViewer(TextFileViewer* viewer) { viewer_ = viewer; }

private:
    // Asks one question, offering its answer so far; a number until it reads.
    void Ask(Question question);

    Kernel& K;
    TextFileViewer* viewer_ = nullptr;
};

} // namespace lumorra
