/*
 * Tests conversion between 16-bit shortcut values and key text, between those values and toolkit
 * key combinations, and the check for whether a value may be an item's shortcut. The shared Cases
 * table drives both the text and toolkit round trips. Its pairs show the high byte carrying Shift
 * (0x2000), Ctrl (0x4000) and Alt (0x8000) and the low byte the key, so 0x6041 reads Shift+Ctrl+A.
 * Reading must accept other letter case, other modifier order, aliases and spaces, and anything
 * unreadable must give 0.
 */
#include "ShortCut.h"

#include <gtest/gtest.h>
#include <ostream>

// gtest picks up this overload to print QString values in failure messages as quoted text.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

struct TShortCutCase
{
    quint16 value;
    const char *text;
};

// Each pair must hold in both directions, so the text here is the exact spelling ShortCutToText
// must produce, e.g. Shift before Ctrl before Alt for 0xE070.
const TShortCutCase Cases[] = {
    {0x4053, "Ctrl+S"},
    {0x2074, "Shift+F5"},
    {0xC058, "Ctrl+Alt+X"},
    {0x0071, "F2"},
    {0x0087, "F24"},
    {0x002E, "Del"},
    {0x002D, "Ins"},
    {0x000D, "Enter"},
    {0x001B, "Esc"},
    {0x0021, "PgUp"},
    {0x0022, "PgDn"},
    {0x0024, "Home"},
    {0x0023, "End"},
    {0x4030, "Ctrl+0"},
    {0x0039, "9"},
    {0x0041, "A"},
    {0x804F, "Alt+O"},
    {0x6041, "Shift+Ctrl+A"},
    {0xE070, "Shift+Ctrl+Alt+F1"},
    {0x0008, "BkSp"},
    {0x0020, "Space"},
    {0x0026, "Up"},
    {0x0060, "Num 0"},
    {0x406B, "Ctrl+Num +"},
    {0x40BD, "Ctrl+-"},
    {0x20BB, "Shift+="},
};

TEST(ShortCut, ValueToTextAndBack)
{
    for (const auto &c : Cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ShortCutToText(c.value), QString::fromLatin1(c.text));
        EXPECT_EQ(TextToShortCut(QString::fromLatin1(c.text)), c.value);
    }
}

TEST(ShortCut, EveryNamedValueRoundTrips)
{
    int named = 0;
    for (int key = 0; key <= 0xFF; ++key) {
        // The eight combinations of the Shift, Ctrl and Alt bits, the same bits the Cases table
        // uses.
        for (const quint16 modifiers : {0x0000, 0x2000, 0x4000, 0x8000, 0x6000, 0xC000, 0xA000, 0xE000}) {
            const quint16 value = quint16(modifiers | key);
            const QString text = ShortCutToText(value);
            // Values with no name are skipped: only values that ShortCutToText names must read
            // back.
            if (text.isEmpty())
                continue;
            ++named;
            EXPECT_EQ(TextToShortCut(text), value) << text.toStdString();
        }
    }
    // A lower bound on the count keeps the loop from passing when ShortCutToText names almost
    // nothing.
    EXPECT_GT(named, 8 * 90); // letters, digits, F-keys, navigation and punctuation at least
}

TEST(ShortCut, ReadingIsLenient)
{
    // Spellings that are read but never written: lower case, Alt before Ctrl, long key names and
    // surrounding spaces.
    const TShortCutCase cases[] = {
        {0x4053, "ctrl+s"},     {0xC058, "Alt+Ctrl+X"}, {0xC058, "ALT+CTRL+x"}, {0x002E, "Delete"},
        {0x002D, "insert"},     {0x001B, "Escape"},     {0x000D, "Return"},     {0x0021, "PageUp"},
        {0x4053, "  Ctrl+S  "}, {0x2074, "shift+f5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToShortCut(QString::fromLatin1(c.text)), c.value);
    }
}

TEST(ShortCut, UnknownOrEmptyIsZero)
{
    // Each must read as 0: dangling or lone modifiers, F-keys outside F1 to F24, a modifier after
    // the key, '-' as separator, an unknown modifier word and a two-letter key.
    for (const char *text : {"", "   ", "Ctrl+", "Ctrl", "Shift+Ctrl+", "F25", "F0", "Ctrl+Banana", "S+Ctrl",
                             "Ctrl-S", "Super+S", "AB"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TextToShortCut(QString::fromLatin1(text)), 0);
    }
    // Values without a key name have no text, whatever their modifiers.
    for (const quint16 value : {0x0000, 0x4000, 0xE000, 0x00FF, 0x40E8})
        EXPECT_TRUE(ShortCutToText(value).isEmpty()) << value;
}

} // namespace

TEST(ShortCut, ToolkitKeysGiveTheSameValueBack)
{
    for (const TShortCutCase &c : Cases) {
        const QKeyCombination key = KeyFromShortCut(c.value);
        // ASSERT stops at the first case with no toolkit key, since the reverse check would then
        // mean nothing.
        ASSERT_NE(key.key(), Qt::Key_unknown) << c.text;
        EXPECT_EQ(ShortCutFromKey(key), c.value) << c.text;
    }
    EXPECT_EQ(ShortCutFromKey(QKeyCombination(Qt::ControlModifier, Qt::Key_S)), 0x4053);
    EXPECT_EQ(ShortCutFromKey(QKeyCombination(Qt::ShiftModifier, Qt::Key_F5)), 0x2074);
    // The keypad modifier selects the numeric-keypad code, matching "Ctrl+Num +" in Cases.
    EXPECT_EQ(ShortCutFromKey(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus)),
              0x406B);
    // A lone modifier and a key without a code name nothing.
    EXPECT_EQ(ShortCutFromKey(QKeyCombination(Qt::ControlModifier, Qt::Key_Control)), 0);
    EXPECT_EQ(ShortCutFromKey(QKeyCombination(Qt::Key_VolumeUp)), 0);
    EXPECT_EQ(KeyFromShortCut(0).key(), Qt::Key_unknown);
}

// ShortCutValido is true only for a key combined with Ctrl or Alt; a plain key, Shift alone or
// modifiers without a key give false.
TEST(ShortCut, OnlyKeysWithCtrlOrAltAreValidForAnItem)
{
    const std::pair<quint16, bool> casos[] = {
        {0x4053, true},  {0x8058, true},  {0x6041, true},  {0xE070, true}, {0x0041, false},
        {0x0071, false}, {0x2041, false}, {0x4000, false}, {0, false},
    };
    for (const auto &[valor, valido] : casos)
        EXPECT_EQ(ShortCutValido(valor), valido) << std::hex << valor;
}
