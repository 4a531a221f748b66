#pragma once
// Which key gives which key code. A key press is taken in two steps, as the
// window always has: the key-down step gives the codes of the function, cursor
// and editing keys; the character step gives the character the key typed.

#include <QByteArray>
#include <QString>
#include <Qt>

namespace lumorra {

// F1..F12 -> 1..12; left, right, up, down -> 13..16; Home, End -> 17, 18;
// Page Up, Page Down -> 19, 20; Insert, Delete -> 21, 22; every other key -> 0.
// Modifiers do not matter (Shift+F1 is 1 like F1).
int KeyDownCode(int qtKey);

// The codes the character step queues for one key press: the typed character
// as its 8-bit (Latin-1) code, Enter as 23, Ctrl+letter as the control
// character (Ctrl+A 1 ... Ctrl+Z 26, Ctrl+M being Enter gives 23). Keys of the
// key-down table, modifier keys, Alt combinations and characters outside
// Latin-1 give nothing.
QByteArray CharacterCodes(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text);

} // namespace lumorra
