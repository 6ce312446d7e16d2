// Hot-key texts turned into the key equivalent of a menu item.
#include "shared/text/KeyEquivalent.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace quorbi;

namespace {

// "<key> <modifiers>" for comparison: the character in quotes, or the named key; modifiers as
// the letters c o t s (command, option, control, shift); "none" for no equivalent.
QString describe(const std::optional<KeyEquivalent>& equivalent)
{
    // An absent equivalent gets its own text, so texts that must be refused can sit in the same
    // expected column as texts that parse.
    if (!equivalent)
        return QStringLiteral("none");
    QString key;
    // There is no default branch, so compilers that warn about unhandled enumerators can point
    // here when a key is added. A value without a branch would leave key empty.
    switch (equivalent->key) {
    case KeyEquivalent::Key::character:
        // The quotes keep a typed character apart from a named key: ⌥Space shows as a quoted
        // blank, which would otherwise be lost beside the modifier letters.
        key = u'"' + equivalent->character + u'"';
        break;
    case KeyEquivalent::Key::returnKey:
        key = QStringLiteral("return");
        break;
    case KeyEquivalent::Key::escape:
        key = QStringLiteral("escape");
        break;
    case KeyEquivalent::Key::deleteKey:
        key = QStringLiteral("delete");
        break;
    case KeyEquivalent::Key::tab:
        key = QStringLiteral("tab");
        break;
    case KeyEquivalent::Key::function:
        // functionNumber is read in this branch only; 20 gives "F20".
        key = QStringLiteral("F%1").arg(equivalent->functionNumber);
        break;
    case KeyEquivalent::Key::forwardDelete:
        key = QStringLiteral("forwardDelete");
        break;
    case KeyEquivalent::Key::upArrow:
        key = QStringLiteral("up");
        break;
    case KeyEquivalent::Key::downArrow:
        key = QStringLiteral("down");
        break;
    case KeyEquivalent::Key::leftArrow:
        key = QStringLiteral("left");
        break;
    case KeyEquivalent::Key::rightArrow:
        key = QStringLiteral("right");
        break;
    case KeyEquivalent::Key::insert:
        key = QStringLiteral("insert");
        break;
    case KeyEquivalent::Key::home:
        key = QStringLiteral("home");
        break;
    case KeyEquivalent::Key::end:
        key = QStringLiteral("end");
        break;
    case KeyEquivalent::Key::pageUp:
        key = QStringLiteral("pageUp");
        break;
    case KeyEquivalent::Key::pageDown:
        key = QStringLiteral("pageDown");
        break;
    }
    const KeyEquivalent::Modifiers& m = equivalent->modifiers;
    QString modifiers;
    // Letters are added in the fixed order c, o, t, s, so expected texts don't depend on how the
    // hot key was typed: ⌃⌥⇧⌘Z still gives "cots".
    modifiers += m.command ? u"c" : u"";
    modifiers += m.option ? u"o" : u"";
    modifiers += m.control ? u"t" : u"";
    modifiers += m.shift ? u"s" : u"";
    // The separating space is added only when a modifier is set, so plain Return gives "return"
    // with nothing after it.
    return modifiers.isEmpty() ? key : key + u' ' + modifiers;
}

} // namespace

TEST(KeyEquivalent, ParsesHotkeyTexts)
{
    // The rows fix several rules at once: modifier glyphs may stand anywhere, names match in
    // either case, letters come out in lower case, and modifiers without a key give no equivalent.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"⌥Space", "\" \" o"},
        {"⌘⇧K", "\"k\" cs"},
        {" ⌘ ⇧  k\t", "\"k\" cs"},
        {"K⌘", "\"k\" c"}, // glyphs are removed wherever they stand
        {"⌘⌘A", "\"a\" c"}, // a repeated glyph counts once
        {"⌃⌥⇧⌘Z", "\"z\" cots"},
        {"Return", "return"},
        {"enter", "return"},
        {"ESC", "escape"},
        {"escape", "escape"},
        {"backspace", "delete"},
        {"⌥Delete", "delete o"},
        {"⇧Tab", "tab s"},
        {"\u2003K\u00A0", "\"k\""}, // space separators are trimmed
        {"⌘", "none"},
        {"⌘⇧", "none"},
        {"", "none"},
        {"   ", "none"},
        {"K\n", "none"}, // a line break is not trimmed: two characters
        {"1", "\"1\""},
        {"-", "\"-\""},
        {"←", "left"},
        {"⌘↑", "up c"},
        {"⌦", "forwardDelete"},
        {"\uF704", "F1"},
        {"⇧\uF717", "F20 s"},
        {"\uF729", "home"},
        {"\uF72D", "pageDown"},
        {"\uF8FF", "none"}, // a private-use character that names no key
        {"É", "\"é\""},
        {"e\u0301", "\"e\u0301\""}, // one user-perceived character of two code points
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Both columns hold glyphs outside ASCII, so both are decoded as UTF-8; ⌘ alone takes
        // three bytes. Parser and describe run in one expression, so a failure prints two readable
        // texts.
        EXPECT_EQ(describe(parseKeyEquivalent(QString::fromUtf8(c.text))), QString::fromUtf8(c.expected));
    }
}

// A longer key name is never read by its first letter: "F5" shown as F would name another key.
TEST(KeyEquivalent, NamedKeysOfTheHotkeyTextGiveTheirOwnKeyOrNone)
{
    // Function keys are accepted from F1 to F20 without a leading zero, so F0, F05 and F21 give
    // none. "Home" and "PageUp" give none as names, although the private-use characters for home
    // and page down do parse in the test above.
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"F5", "F5"},
        {"f1", "F1"},
        {"F12", "F12"},
        {"F20", "F20"},
        {"F21", "none"},
        {"F0", "none"},
        {"F05", "none"},
        {"minus", "\"-\""},
        {"equal", "\"=\""},
        {"grave", "\"`\""},
        {"backtick", "\"`\""},
        {"leftbracket", "\"[\""},
        {"RightBracket", "\"]\""},
        {"semicolon", "\";\""},
        {"quote", "\"'\""},
        {"comma", "\",\""},
        {"period", "\".\""},
        {"slash", "\"/\""},
        {"backslash", "\"\\\""},
        {"Home", "none"},
        {"PageUp", "none"},
        {"10", "none"},
        {"KK", "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(keyEquivalentForName(QString::fromUtf8(c.name))), QString::fromUtf8(c.expected));
    }
    // The same names must work behind modifier glyphs: with ⌃ removed, "F5" is left to be looked
    // up as a name.
    EXPECT_EQ(describe(parseKeyEquivalent(QStringLiteral("⌃F5"))), QStringLiteral("F5 t"));
}

TEST(KeyEquivalent, GivesTheMenuKeySequence)
{
    // Command is expected as Qt's Meta modifier and control as its Control modifier. "backspace"
    // and ⌦ must stay different keys, Key_Backspace and Key_Delete.
    const struct {
        const char* text;
        QKeySequence sequence;
    } cases[] = {
        {"⌥Space", QKeySequence(Qt::AltModifier | Qt::Key_Space)},
        {"⌘⇧K", QKeySequence(Qt::MetaModifier | Qt::ShiftModifier | Qt::Key_K)},
        {"⌃Return", QKeySequence(Qt::ControlModifier | Qt::Key_Return)},
        {"esc", QKeySequence(Qt::Key_Escape)},
        {"backspace", QKeySequence(Qt::Key_Backspace)},
        {"tab", QKeySequence(Qt::Key_Tab)},
        {"⌥F5", QKeySequence(Qt::AltModifier | Qt::Key_F5)},
        {"minus", QKeySequence(Qt::Key_Minus)},
        {"⌘↑", QKeySequence(Qt::MetaModifier | Qt::Key_Up)},
        {"⌦", QKeySequence(Qt::Key_Delete)},
        {"\uF72C", QKeySequence(Qt::Key_PageUp)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<KeyEquivalent> equivalent = parseKeyEquivalent(QString::fromUtf8(c.text));
        // The assertion leaves the test at once, so the empty optional is never dereferenced
        // below; the rows after a failing one are then not run.
        ASSERT_TRUE(equivalent);
        EXPECT_EQ(equivalent->keySequence(), c.sequence);
    }
}
