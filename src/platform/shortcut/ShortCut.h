#pragma once

#include <QString>
#include <Qt>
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

// The shortcut value of a key with its modifiers as the toolkit reports them; 0 for a key that
// no shortcut value can name (a lone modifier, a key without a virtual-key code).
quint16 ShortCutFromKey(QKeyCombination key);
// The toolkit's key for a shortcut value; Qt::Key_unknown for 0 and for a code without a key.
QKeyCombination KeyFromShortCut(quint16 shortCut);

// A value that a menu item may carry from the shortcut field: a key with Ctrl or Alt. A key
// alone, or with Shift alone, would steal typing from the screens.
bool ShortCutValido(quint16 shortCut);
