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

constexpr std::array KeyAliases{
    TKeyName{0x08, "Backspace"}, TKeyName{0x0D, "Return"}, TKeyName{0x1B, "Escape"}, TKeyName{0x21, "PageUp"},
    TKeyName{0x22, "PageDown"},  TKeyName{0x2D, "Insert"}, TKeyName{0x2E, "Delete"},
};

QString keyName(quint8 key)
{
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return QString(QChar(key));
    if (key >= 0x60 && key <= 0x69)
        return QStringLiteral("Num %1").arg(key - 0x60);
    if (key >= 0x70 && key <= 0x87)
        return QStringLiteral("F%1").arg(key - 0x70 + 1);
    for (const TKeyName &named : NamedKeys) {
        if (named.key == key)
            return QString::fromLatin1(named.name);
    }
    return {};
}

const QHash<QString, quint8> &keysByName()
{
    static const QHash<QString, quint8> keys = [] {
        QHash<QString, quint8> result;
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

constexpr std::array Modifiers{TModifier{"Shift+", scShift}, TModifier{"Ctrl+", scCtrl},
                               TModifier{"Alt+", scAlt}};

} // namespace

QString ShortCutToText(quint16 shortCut)
{
    const QString key = keyName(quint8(shortCut & scKeyMask));
    if (key.isEmpty())
        return {};
    QString text;
    for (const TModifier &modifier : Modifiers) {
        if (shortCut & modifier.bit)
            text += QLatin1String(modifier.prefix);
    }
    return text + key;
}

quint16 TextToShortCut(const QString &text)
{
    QStringView rest = QStringView(text).trimmed();
    quint16 modifiers = 0;
    // The key name itself may be "+" free but never empty, so a prefix is a modifier only when
    // something follows it.
    for (bool found = true; found;) {
        found = false;
        for (const TModifier &modifier : Modifiers) {
            const QLatin1String prefix(modifier.prefix);
            if (rest.size() > prefix.size() && rest.startsWith(prefix, Qt::CaseInsensitive)) {
                modifiers |= modifier.bit;
                rest = rest.mid(prefix.size());
                found = true;
            }
        }
    }
    const auto &keys = keysByName();
    const auto it = keys.constFind(rest.toString().toUpper());
    if (rest.isEmpty() || it == keys.cend())
        return 0;
    return quint16(modifiers | it.value());
}
