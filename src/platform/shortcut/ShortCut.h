#pragma once

#include <QString>
#include <QtGlobal>

// The 16-bit menu shortcut value: the virtual-key code in the low byte, plus the modifier bits.
inline constexpr quint16 scShift = 0x2000;
inline constexpr quint16 scCtrl = 0x4000;
inline constexpr quint16 scAlt = 0x8000;
inline constexpr quint16 scKeyMask = 0x00FF;

// Text of a shortcut, modifiers first in the order Shift, Ctrl, Alt: "Ctrl+S", "Shift+F5",
// "Ctrl+Alt+X", "Del". Empty for 0 and for a key that has no name.
QString ShortCutToText(quint16 shortCut);

// The value of a shortcut text; modifiers in any order and letter case, key names as
// ShortCutToText writes them plus a few common long forms ("Delete", "Escape", "PageUp").
// 0 for an empty or unknown text.
quint16 TextToShortCut(const QString &text);
