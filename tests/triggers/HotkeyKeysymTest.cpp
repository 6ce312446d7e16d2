// Every key the hot-key text can name must be a chord the X11 layer can grab on a US keyboard;
// a key code without a keysym, a keysym without a key, or a character the text asks for at a
// level where the layout does not type it would register nothing.
#include "platform/x11/KeyGrabber.h"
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
    QStringList texts{"space", "return", "escape", "delete", "tab", "`", "-", "=", "[", "]",      ";",     "'",
                      ",",     ".",      "/",      "\\",     "⌦",   "←", "→", "↓", "↑", "\uF704", "\uF72D"};
    // F13 to F20 parse too, but standard Linux keymaps give those keys other symbols.
    for (int i = 1; i <= 12; ++i)
        texts << QStringLiteral("F%1").arg(i);
    for (char c = '0'; c <= '9'; ++c)
        texts << QString(QChar(c));
    for (char c = 'A'; c <= 'Z'; ++c)
        texts << QString(QChar(c));
    // The US Shift layer is typed with Shift, so the recorder writes it with ⇧.
    for (const QChar c : QStringLiteral("!@#$%^&*()_+{}|:\"<>?~"))
        texts << QStringLiteral("⇧") + c;
    for (const QString& text : texts) {
        const auto parsed = parseHotkeyString(text);
        ASSERT_TRUE(parsed) << text.toStdString();
        const auto target =
            x11::KeyGrabber::resolveChord(*keyboard, 0, parsed->keyCode, parsed->character, parsed->modifiers);
        EXPECT_EQ(target.status, x11::HotKeyStatus::noError) << text.toStdString();
        EXPECT_FALSE(target.keycodes.empty()) << text.toStdString();
    }
}

// A character name's key code is the US key that types it, unshifted or with Shift (what is
// grabbed follows the layout, above); checked against the layer's own key-code table, the two
// tables cannot disagree about a key.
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
