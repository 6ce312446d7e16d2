// Every key the hot-key text can name must be a key the X11 layer can grab on a US keyboard;
// a key code without a keysym (or a keysym without a key) would register nothing.
#include "platform/x11/KeyboardMap.h"
#include "platform/x11/MacKeyCodeTable.h"
#include "triggers/HotkeyText.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace quorbi;
using namespace quorbi::triggers;

namespace {

TEST(HotkeyKeysyms, EveryNamedKeyCanBeGrabbedOnAUSKeyboard)
{
    const auto keyboard = x11::KeyboardMap::fromNames("us");
    ASSERT_TRUE(keyboard);
    QStringList names{"space", "return", "escape", "delete", "tab", "`", "-", "=", "[", "]", ";", "'",      ",",
                      ".",     "/",      "\\",     "⌦",      "←",   "→", "↓", "↑", "!", "?", "~", "\uF704", "\uF72D"};
    // F13 to F20 parse too, but standard Linux keymaps give those keys other symbols.
    for (int i = 1; i <= 12; ++i)
        names << QStringLiteral("F%1").arg(i);
    for (char c = '0'; c <= '9'; ++c)
        names << QString(QChar(c));
    for (char c = 'A'; c <= 'Z'; ++c)
        names << QString(QChar(c));
    for (const QString& name : names) {
        const auto code = keyCodeForName(name);
        ASSERT_TRUE(code) << name.toStdString();
        const auto keysym = x11::MacKeyCodeTable::keysymForKeyCode(*code);
        ASSERT_TRUE(keysym) << name.toStdString() << " key code " << *code;
        EXPECT_FALSE(keyboard->keycodesForKeysym(*keysym).empty()) << name.toStdString();
    }
}

// Character names stand for the US key that types them, unshifted or with Shift; checked
// against the layer's own key-code table, the two tables cannot disagree about a key.
TEST(HotkeyKeysyms, EveryCharacterNameIsTheUSKeyThatTypesIt)
{
    const QString unshifted = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789`-=[];',./\\1234567890-=[]\\;',./`");
    const QString written = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789`-=[];',./\\!@#$%^&*()_+{}|:\"<>?~");
    ASSERT_EQ(unshifted.size(), written.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QString name(written.at(i));
        const auto code = keyCodeForName(name);
        ASSERT_TRUE(code) << name.toStdString();
        // Latin-1 keysyms are the characters' own code points.
        EXPECT_EQ(x11::MacKeyCodeTable::keysymForKeyCode(*code), std::uint32_t(unshifted.at(i).unicode()))
            << name.toStdString() << " key code " << *code;
    }
}

} // namespace
