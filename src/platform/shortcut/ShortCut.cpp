/*
 * Converts menu shortcuts between the 16-bit value, its display text and the toolkit's key
 * combination. keyName names digits, letters, keypad digits and function keys by range and all
 * other keys through NamedKeys. keysByName inverts keyName once, in upper case, and adds
 * KeyAliases. On the toolkit side the mapping goes through QtKeys and KeypadKeys, and the keypad
 * modifier selects the keypad codes in both directions.
 */
#include "ShortCut.h"

#include <QHash>
#include <array>

namespace {

struct TKeyName
{
    quint8 key;
    const char *name;
};

// Windows virtual-key codes of the keys a menu shortcut can name.
constexpr std::array NamedKeys{
    TKeyName{0x08, "BkSp"},  TKeyName{0x09, "Tab"},   TKeyName{0x0D, "Enter"}, TKeyName{0x1B, "Esc"},
    TKeyName{0x20, "Space"}, TKeyName{0x21, "PgUp"},  TKeyName{0x22, "PgDn"},  TKeyName{0x23, "End"},
    TKeyName{0x24, "Home"},  TKeyName{0x25, "Left"},  TKeyName{0x26, "Up"},    TKeyName{0x27, "Right"},
    TKeyName{0x28, "Down"},  TKeyName{0x2D, "Ins"},   TKeyName{0x2E, "Del"},   TKeyName{0x6A, "Num *"},
    TKeyName{0x6B, "Num +"}, TKeyName{0x6D, "Num -"}, TKeyName{0x6E, "Num ."}, TKeyName{0x6F, "Num /"},
    TKeyName{0xBA, ";"},     TKeyName{0xBB, "="},     TKeyName{0xBC, ","},     TKeyName{0xBD, "-"},
    TKeyName{0xBE, "."},     TKeyName{0xBF, "/"},     TKeyName{0xC0, "`"},     TKeyName{0xDB, "["},
    TKeyName{0xDC, "\\"},    TKeyName{0xDD, "]"},     TKeyName{0xDE, "'"},
};

// These spellings are accepted only by TextToShortCut; ShortCutToText always writes the NamedKeys
// form.
constexpr std::array KeyAliases{
    TKeyName{0x08, "Backspace"}, TKeyName{0x0D, "Return"}, TKeyName{0x1B, "Escape"}, TKeyName{0x21, "PageUp"},
    TKeyName{0x22, "PageDown"},  TKeyName{0x2D, "Insert"}, TKeyName{0x2E, "Delete"},
};

QString keyName(quint8 key)
{
    // Digit and letter codes equal their ASCII characters, so 'S' names itself.
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return QString(QChar(key));
    // Example: 0x63 gives "Num 3".
    if (key >= 0x60 && key <= 0x69)
        return QStringLiteral("Num %1").arg(key - 0x60);
    // The range covers 24 codes: 0x70 gives F1 and 0x87 gives F24.
    if (key >= 0x70 && key <= 0x87)
        return QStringLiteral("F%1").arg(key - 0x70 + 1);
    for (const TKeyName &named : NamedKeys) {
        if (named.key == key)
            return QString::fromLatin1(named.name);
    }
    // An empty name marks a code with no name; ShortCutToText and keysByName both treat it as no
    // key.
    return {};
}

const QHash<QString, quint8> &keysByName()
{
    // Built on the first call; initialization of a function-local static is thread-safe in C++11.
    static const QHash<QString, quint8> keys = [] {
        QHash<QString, quint8> result;
        // Every one-byte code is tried, so each name keyName can produce is found; names are
        // stored in upper case for a case-insensitive lookup.
        for (int key = 1; key <= 0xFF; ++key) {
            const QString name = keyName(quint8(key));
            if (!name.isEmpty())
                result.insert(name.toUpper(), quint8(key));
        }
        for (const TKeyName &alias : KeyAliases)
            result.insert(QString::fromLatin1(alias.name).toUpper(), alias.key);
        return result;
    }();
    return keys;
}

struct TModifier
{
    const char *prefix;
    quint16 bit;
};

// The order here is the order in which ShortCutToText writes the prefixes.
constexpr std::array Modifiers{TModifier{"Shift+", scShift}, TModifier{"Ctrl+", scCtrl},
                               TModifier{"Alt+", scAlt}};

} // namespace

QString ShortCutToText(quint16 shortCut)
{
    // Only the low byte picks the key; bits other than the three modifiers are ignored.
    const QString key = keyName(quint8(shortCut & scKeyMask));
    if (key.isEmpty())
        return {};
    // Every node with a shortcut shows this text: one allocation for it.
    QString text;
    // The extra 16 covers all three prefixes, since "Shift+Ctrl+Alt+" is 15 characters.
    text.reserve(key.size() + 16);
    for (const TModifier &modifier : Modifiers) {
        if (shortCut & modifier.bit)
            text += QLatin1String(modifier.prefix);
    }
    text += key;
    return text;
}

quint16 TextToShortCut(const QString &text)
{
    // Whitespace around the whole text is dropped, but none is allowed between a prefix and the
    // key, so "Ctrl + S" gives 0.
    QStringView rest = QStringView(text).trimmed();
    quint16 modifiers = 0;
    // The key name itself may be "+" free but never empty, so a prefix is a modifier only when
    // something follows it.
    for (bool found = true; found;) {
        found = false;
        for (const TModifier &modifier : Modifiers) {
            const QLatin1String prefix(modifier.prefix);
            // Passes repeat until one finds nothing, so prefixes match in any order and may
            // repeat: "alt+ctrl+x" and "Ctrl+Ctrl+X" both parse.
            if (rest.size() > prefix.size() && rest.startsWith(prefix, Qt::CaseInsensitive)) {
                modifiers |= modifier.bit;
                rest = rest.mid(prefix.size());
                found = true;
            }
        }
    }
    const auto &keys = keysByName();
    const auto it = keys.constFind(rest.toString().toUpper());
    // rest can be empty only for a blank text, since a prefix is stripped only when more text
    // follows it.
    if (rest.isEmpty() || it == keys.cend())
        return 0;
    // The modifier bits lie above the key byte, so OR-ing them keeps both parts intact.
    return quint16(modifiers | it.value());
}

namespace {

struct TQtKey
{
    int qtKey;
    quint8 vk;
};

// Keys whose toolkit code differs from their virtual-key code.
constexpr std::array QtKeys{
    TQtKey{Qt::Key_Backspace, 0x08},   TQtKey{Qt::Key_Tab, 0x09},       TQtKey{Qt::Key_Backtab, 0x09},
    TQtKey{Qt::Key_Return, 0x0D},      TQtKey{Qt::Key_Enter, 0x0D},     TQtKey{Qt::Key_Escape, 0x1B},
    TQtKey{Qt::Key_Space, 0x20},       TQtKey{Qt::Key_PageUp, 0x21},    TQtKey{Qt::Key_PageDown, 0x22},
    TQtKey{Qt::Key_End, 0x23},         TQtKey{Qt::Key_Home, 0x24},      TQtKey{Qt::Key_Left, 0x25},
    TQtKey{Qt::Key_Up, 0x26},          TQtKey{Qt::Key_Right, 0x27},     TQtKey{Qt::Key_Down, 0x28},
    TQtKey{Qt::Key_Insert, 0x2D},      TQtKey{Qt::Key_Delete, 0x2E},    TQtKey{Qt::Key_Semicolon, 0xBA},
    TQtKey{Qt::Key_Equal, 0xBB},       TQtKey{Qt::Key_Comma, 0xBC},     TQtKey{Qt::Key_Minus, 0xBD},
    TQtKey{Qt::Key_Period, 0xBE},      TQtKey{Qt::Key_Slash, 0xBF},     TQtKey{Qt::Key_QuoteLeft, 0xC0},
    TQtKey{Qt::Key_BracketLeft, 0xDB}, TQtKey{Qt::Key_Backslash, 0xDC}, TQtKey{Qt::Key_BracketRight, 0xDD},
    TQtKey{Qt::Key_Apostrophe, 0xDE},
};

// Keypad keys that have codes of their own in the shortcut value.
constexpr std::array KeypadKeys{
    TQtKey{Qt::Key_Asterisk, 0x6A}, TQtKey{Qt::Key_Plus, 0x6B},  TQtKey{Qt::Key_Minus, 0x6D},
    TQtKey{Qt::Key_Period, 0x6E},   TQtKey{Qt::Key_Comma, 0x6E}, TQtKey{Qt::Key_Slash, 0x6F},
};

quint8 virtualKey(int qtKey, bool keypad)
{
    // Keypad codes are tried first, so Key_Minus with the keypad flag gives 0x6D rather than 0xBD;
    // a keypad key with no keypad code falls through to the main mapping.
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return quint8(0x60 + qtKey - Qt::Key_0);
        for (const TQtKey &k : KeypadKeys)
            if (k.qtKey == qtKey)
                return k.vk;
    }
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return quint8(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return quint8(0x70 + qtKey - Qt::Key_F1);
    for (const TQtKey &k : QtKeys)
        if (k.qtKey == qtKey)
            return k.vk;
    return 0;
}

int qtKeyOf(quint8 vk, Qt::KeyboardModifiers &modifiers)
{
    // Inverse of virtualKey; for keypad codes it sets Qt::KeypadModifier so that the combination
    // converts back to the same value.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return vk;
    if (vk >= 0x70 && vk <= 0x87)
        return Qt::Key_F1 + (vk - 0x70);
    if (vk >= 0x60 && vk <= 0x69) {
        modifiers |= Qt::KeypadModifier;
        return Qt::Key_0 + (vk - 0x60);
    }
    // Two toolkit keys map to 0x6E, and the first listed, Key_Period, is the one returned.
    for (const TQtKey &k : KeypadKeys) {
        if (k.vk == vk) {
            modifiers |= Qt::KeypadModifier;
            return k.qtKey;
        }
    }
    // In the same way, 0x09 returns Key_Tab rather than Key_Backtab, and 0x0D returns Key_Return
    // rather than Key_Enter.
    for (const TQtKey &k : QtKeys)
        if (k.vk == vk)
            return k.qtKey;
    return Qt::Key_unknown;
}

} // namespace

quint16 ShortCutFromKey(QKeyCombination key)
{
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers();
    // Modifiers other than Shift, Ctrl, Alt and the keypad flag are dropped.
    const quint8 vk = virtualKey(key.key(), modifiers.testFlag(Qt::KeypadModifier));
    // A lone modifier key has no table entry, so it gives 0.
    if (vk == 0)
        return 0;
    quint16 value = vk;
    if (modifiers.testFlag(Qt::ShiftModifier))
        value |= scShift;
    if (modifiers.testFlag(Qt::ControlModifier))
        value |= scCtrl;
    if (modifiers.testFlag(Qt::AltModifier))
        value |= scAlt;
    return value;
}

QKeyCombination KeyFromShortCut(quint16 shortCut)
{
    Qt::KeyboardModifiers modifiers;
    // 0 is refused before any lookup; a nonzero value whose low byte is 0 also ends as
    // Key_unknown, because no branch maps code 0.
    const int key = shortCut == 0 ? int(Qt::Key_unknown) : qtKeyOf(quint8(shortCut & scKeyMask), modifiers);
    if (key == Qt::Key_unknown)
        return QKeyCombination(Qt::Key_unknown);
    if (shortCut & scShift)
        modifiers |= Qt::ShiftModifier;
    if (shortCut & scCtrl)
        modifiers |= Qt::ControlModifier;
    if (shortCut & scAlt)
        modifiers |= Qt::AltModifier;
    return QKeyCombination(modifiers, Qt::Key(key));
}

bool ShortCutValido(quint16 shortCut)
{
    // Example: 0x2053 (Shift+S) is refused and 0xC053 (Ctrl+Alt+S) is accepted; the key byte need
    // not have a name.
    return (shortCut & scKeyMask) != 0 && (shortCut & (scCtrl | scAlt)) != 0;
}
