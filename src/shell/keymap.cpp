#include "shell/keymap.h"

namespace lumorra {

int KeyDownCode(int qtKey)
{
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return qtKey - Qt::Key_F1 + 1;
    switch (qtKey) {
    case Qt::Key_Left: return 13;
    case Qt::Key_Right: return 14;
    case Qt::Key_Up: return 15;
    case Qt::Key_Down: return 16;
    case Qt::Key_Home: return 17;
    case Qt::Key_End: return 18;
    case Qt::Key_PageUp: return 19;
    case Qt::Key_PageDown: return 20;
    case Qt::Key_Insert: return 21;
    case Qt::Key_Delete: return 22;
    default: return 0;
    }
}

namespace {

// Enter is queued as 23, so that 13 stays cursor left.
char Queued(int code)
{
    return char(code == 13 ? 23 : code);
}

bool IsModifierKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Meta: case Qt::Key_Alt:
    case Qt::Key_AltGr: case Qt::Key_CapsLock: case Qt::Key_NumLock: case Qt::Key_ScrollLock:
    case Qt::Key_Super_L: case Qt::Key_Super_R: case Qt::Key_Hyper_L: case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

} // namespace

QByteArray CharacterCodes(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // Function and cursor keys type no character (X11 gives Delete a DEL text).
    if (KeyDownCode(qtKey) != 0 || (qtKey >= Qt::Key_F13 && qtKey <= Qt::Key_F35) || IsModifierKey(qtKey))
        return {};
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    // Alt with a key is a menu or system key, not a character (Ctrl+Alt is AltGr).
    if (alt && !ctrl)
        return {};

    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QByteArray(1, Queued(ctrl ? 10 : 13));
    case Qt::Key_Backspace:
        return QByteArray(1, char(ctrl ? 127 : 8));
    case Qt::Key_Escape:
        return QByteArray(1, char(27));
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QByteArray(1, char(9));
    default:
        break;
    }

    if (ctrl && !alt) {
        // The control characters; the same on every platform, whatever text it reports.
        if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
            return QByteArray(1, Queued(qtKey - Qt::Key_A + 1));
        if (qtKey == Qt::Key_BracketLeft)
            return QByteArray(1, char(27));
        if (qtKey == Qt::Key_Backslash)
            return QByteArray(1, char(28));
        if (qtKey == Qt::Key_BracketRight)
            return QByteArray(1, char(29));
        return {};
    }

    QByteArray codes;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u > 255)
            continue;  // not in the 8-bit code page
        codes.append(Queued(u));
    }
    return codes;
}

} // namespace lumorra
