#include "platform/x11/KeyboardMap.h"
#include "platform/x11/MacKeyCodeTable.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <gtest/gtest.h>

#include <set>

using namespace quorbi;
using namespace quorbi::x11;

namespace {

TEST(KeyboardMap, FindsTheRealModifiersBehindAltSuperAndNumLock)
{
    const auto us = KeyboardMap::fromNames("us");
    ASSERT_TRUE(us);
    EXPECT_EQ(us->altMask(), 0x08); // Mod1
    EXPECT_EQ(us->numLockMask(), 0x10); // Mod2
    EXPECT_EQ(us->superMask(), 0x40); // Mod4
}

TEST(KeyboardMap, FindsKeysByTheirSymbolUnderEachLayout)
{
    const auto us = KeyboardMap::fromNames("us");
    const auto de = KeyboardMap::fromNames("de");
    ASSERT_TRUE(us && de);
    // German keyboards swap Y and Z; a chord on "Z" must follow the letter, not the place.
    EXPECT_EQ(us->keycodesForKeysym(XKB_KEY_z), std::vector<xcb_keycode_t>{52});
    EXPECT_EQ(de->keycodesForKeysym(XKB_KEY_z), std::vector<xcb_keycode_t>{29});
    EXPECT_EQ(us->keysymForKeycode(52), XKB_KEY_z);
    EXPECT_EQ(us->keycodesForKeysym(XKB_KEY_space), std::vector<xcb_keycode_t>{65});
    // "/" is shifted on a German keyboard; the key that types it is still found.
    EXPECT_FALSE(de->keycodesForKeysym(XKB_KEY_slash).empty());
    EXPECT_TRUE(us->keycodesForKeysym(XKB_KEY_F35).empty());
}

TEST(KeyboardMap, FindsTheKeysThatTypeACharacterAtOneLevelOfOneLayout)
{
    const auto usFr = KeyboardMap::fromNames("us,fr");
    ASSERT_TRUE(usFr);
    using Keys = std::vector<xcb_keycode_t>;
    // "!" is Shift-1 on the first layout and unshifted on the second, where Shift types "§".
    EXPECT_EQ(usFr->keycodesTyping(U'!', true, 0), Keys{10});
    EXPECT_EQ(usFr->keycodesTyping(U'!', false, 0), Keys{});
    EXPECT_EQ(usFr->keycodesTyping(U'!', false, 1), Keys{61});
    EXPECT_EQ(usFr->keycodesTyping(U'!', true, 1), Keys{});
    EXPECT_EQ(usFr->keycodesTyping(U'§', true, 1), Keys{61});
    // Letters obey their key type: Shift gives the capital.
    EXPECT_EQ(usFr->keycodesTyping(U'Q', true, 1), Keys{38});
    EXPECT_EQ(usFr->keycodesTyping(U'q', true, 1), Keys{});
    // "#" is only on the AltGr level of the second layout; no key types "€" on either without it.
    EXPECT_EQ(usFr->keycodesTyping(U'#', false, 1), Keys{});
    EXPECT_EQ(usFr->keycodesTyping(U'#', true, 1), Keys{});
    EXPECT_EQ(usFr->keycodesTyping(U'€', false, 0), Keys{});
    // A character no keysym stands for.
    EXPECT_EQ(usFr->keycodesTyping(char32_t{0x110000}, false, 0), Keys{});
}

TEST(MacKeyCodeTable, EveryKeysymMapsBackToItsKeyCode)
{
    std::set<std::uint32_t> keysyms;
    int mapped = 0;
    for (std::uint32_t code = 0; code < 128; ++code) {
        const auto keysym = MacKeyCodeTable::keysymForKeyCode(code);
        if (!keysym)
            continue;
        ++mapped;
        EXPECT_TRUE(keysyms.insert(*keysym).second) << "key code " << code << " repeats a keysym";
        EXPECT_EQ(MacKeyCodeTable::keyCodeForKeysym(*keysym), code);
    }
    EXPECT_GT(mapped, 100);
    EXPECT_EQ(MacKeyCodeTable::keyCodeForKeysym(XKB_KEY_K), 40u);
    EXPECT_EQ(MacKeyCodeTable::keysymForKeyCode(10), std::nullopt); // the ISO section key has no US symbol
}

} // namespace
