#pragma once
// The two kinds of text the shell puts in front of the picture: the
// information page (the about text in a box over the picture) and text pages
// (a text file written over the whole drawing surface).

#include "kernel/kernel.h"
#include "dialogue/datafolder.h"
#include "shell/infopage.h"
#include "shell/textpagestate.h"

#include <QSize>
#include <QStringList>

namespace lumorra {

// The lines of InfoText. Each "&" goes together with the character before it
// and the one after it, so the separator is written " & "; " & & " gives an
// empty line.
QStringList SplitInfoText(const QString& infoText);

// Line pitch of the information page: maxHeight * 1.1, a half going to even.
int InfoLineHeight(int maxHeight);

// The information page's font: Times New Roman, bold, red, 23 pixels high.
CanvasFont InfoPageFont();

// Draws the box (white, red rim, lines centred) with the kernel's fill
// operations on a surface of its own; the kernel's surface is as before afterwards,
// the fill state (Kernel::Fill()) as SetFill left it.
InfoPage DrawInformationPage(Kernel& k, QSize client);

// Where a file of that name is read: as given (the working folder for a bare
// name), else in the data folder (by default the running program's). Empty
// when none is readable.
QString LocateTextFile(const QString& fileName, const QString& dataFolder = DataFolder());

// The file's lines, without line ends; UTF-8 when the file is valid UTF-8,
// else Latin-1. Raises Error when the file cannot be read.
QStringList ReadTextLines(const QString& path);

// Writes the file's lines over the whole drawing area (white, black text in
// Courier of fontSize points), parks InfoText and sets TextPageShown. Does
// nothing for a file that cannot be found. The surface's font and the
// character cell (CharWidth, CharHeight) are as before afterwards.
void ShowTextFile(Kernel& k, TextPageState& state, const QString& fileName, int fontSize);

// Draws the page's lines from FirstLine on (kept where the rest of the page
// fills the drawing area), as many as fit (RowsShown) and the one cut below.
void DrawTextPage(Kernel& k, TextPageState& state);

// The shown page drawn again from firstLine; false when nothing moved.
bool ScrollTextPage(Kernel& k, TextPageState& state, int firstLine);

// Clears a shown text page and brings InfoText back; false when none is shown.
bool DismissTextPage(Kernel& k, TextPageState& state);

} // namespace lumorra
