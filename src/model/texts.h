#pragma once
// The bilingual text table: every text of the dialogue, the captions, the
// status panels and the picture's header, in German and English.

#include "kernel/language.h"

#include <QString>

namespace lumorra {

constexpr int TextCount = 23;

// Entries of the text table.
namespace Entry {
constexpr int Title = 1;                 // first line of the about text
constexpr int InputCaption = 2;          // caption while the dialogue asks
constexpr int AskObject = 3;
constexpr int AskSimultaneous = 4;
constexpr int AskFlight = 5;
constexpr int AskRelativistic = 6;
constexpr int AskForward = 7;
constexpr int AskLength = 8;
constexpr int AskVelocity = 9;
constexpr int AskPosition = 10;
constexpr int AskRayCount = 11;
constexpr int AskPictureCount = 12;
constexpr int AskPause = 13;
constexpr int GenerationCaption = 14;    // caption of a forward run
constexpr int ReconstructionCaption = 15;
constexpr int RelativisticCaption = 16;  // appended to the caption
constexpr int ClassicalCaption = 17;
constexpr int ContinuousStatus = 18;     // left status panel while running continuously
constexpr int SingleStepStatus = 19;      // in single steps: the key that goes on
constexpr int RelativisticHeader = 20;   // header line of the picture
constexpr int ClassicalHeader = 21;
constexpr int SimultaneousHeader = 22;
constexpr int AskHeight = 23;           // the form's and the command lines' only
} // namespace Entry

// Entry 1..TextCount in German or English; empty for anything else (no
// language chosen yet).
QString TableText(int entry, Language language);

} // namespace lumorra
