// Every key the hot-key text can name must be a key the X11 layer can grab on a US keyboard;
// a key code without a keysym (or a keysym without a key) would register nothing.
#include "app/HotkeyText.h"
#include "platform/x11/KeyboardMap.h"
#include "platform/x11/MacKeyCodeTable.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace quorbi;

namespace {

TEST(HotkeyKeysyms, EveryNamedKeyCanBeGrabbedOnAUSKeyboard)
{
    const auto keyboard = KeyboardMap::fromNames("us");
    ASSERT_TRUE(keyboard);
    QStringList names{"space", "return", "escape", "delete", "tab", "`", "-", "=", "[", "]", ";", "'", ",", ".", "/",
                      "\\", "⌦", "←", "→", "↓", "↑", "!", "?", "~", "Å", "÷", "\uF704", "\uF72D"};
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
        const auto keysym = MacKeyCodeTable::keysymForKeyCode(*code);
        ASSERT_TRUE(keysym) << name.toStdString() << " key code " << *code;
        EXPECT_FALSE(keyboard->keycodesForKeysym(*keysym).empty()) << name.toStdString();
    }
}

} // namespace
