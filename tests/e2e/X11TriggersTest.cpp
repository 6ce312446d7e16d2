// Global triggers against a real X server: hot keys through key grabs, the modifier double tap
// and mouse chords through XInput 2 raw events, driven by xdotool as a user would type and
// click. Key grabs are global, so these tests hold the Xvfb lock and run one at a time.
#include "base/SteadyClock.h"
#include "platform/log/LogStore.h"
#include "platform/x11/InputAccess.h"
#include "platform/x11/KeyGrabber.h"
#include "platform/x11/KeyboardMap.h"
#include "platform/x11/RawInput.h"
#include "platform/x11/XcbXkb.h"
#include "triggers/HotkeyManager.h"
#include "triggers/ModifierDoubleTapManager.h"
#include "triggers/MouseClickManager.h"
#include "triggers/PermissionEnvironment.h"
#include "triggers/PermissionState.h"

#include "QtPrinters.h"
#include "X11Session.h"

#include <QProcess>
#include <QSignalSpy>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

using namespace quorbi;

namespace {

// Records the identifiers a manager announces, while it lives.
class RecordingHotkeys : public QObject {
public:
    // The recorder is the context object of the connection, so the connection ends with whichever
    // of the two objects goes first. Listening to the same manager twice would record each press
    // twice.
    void listenTo(triggers::HotkeyManaging& manager)
    {
        connect(&manager, &triggers::HotkeyManaging::hotkeyPressed, this,
                [this](std::uint32_t identifier) { pressed.push_back(identifier); });
    }
    // In order of delivery. Two presses of one chord give two equal entries, so a test can tell a
    // press that was delivered once from one that was delivered again.
    std::vector<std::uint32_t> pressed;
};

// Joins category and message as "hotkey|Failed to ...". The store is shared by the whole program,
// so a test that compares the full list depends on the clear() in its fixture's SetUp, or on one
// of its own just before the step it looks at.
QStringList loggedMessages()
{
    QStringList lines;
    for (const auto& entry : log::LogStore::shared().entries(QStringLiteral("com.quorbi.app"), QDateTime()))
        lines << entry.category + u'|' + entry.message;
    return lines;
}

class RawInputOnXvfb : public X11Session { };

TEST_F(RawInputOnXvfb, KeysButtonsAndHeldModifiersArriveAsRawEvents)
{
    EXPECT_TRUE(x11::InputAccess::inputLayerWorks(display));
    x11::RawInput input(connection.get());
    ASSERT_TRUE(input.isAvailable());
    EXPECT_FALSE(input.canSwallowEvents());
    std::vector<x11::InputEvent> keys;
    std::vector<x11::InputEvent> buttons;
    // The callbacks write into the two vectors by reference. The taps are declared after the
    // vectors and so are destroyed before them when the test ends.
    auto keyTap = input.createKeyTap([&](const x11::InputEvent& e) { keys.push_back(e); });
    auto buttonTap = input.createButtonTap([&](const x11::InputEvent& e) {
        buttons.push_back(e);
        return false;
    });
    ASSERT_TRUE(keyTap && buttonTap);
    // The round trip makes the server handle whatever our connection has sent so far. Without it
    // xdotool, which has its own connection, could type before those requests take effect.
    settle();

    xdotool({"key", "ctrl+shift+a"});
    settle();
    const std::uint64_t C = x11::InputEventFlags::control;
    const std::uint64_t S = x11::InputEventFlags::shift;
    // Keycodes are left out of the comparison because they depend on the server's keymap; the type
    // and the held modifiers do not.
    std::vector<std::pair<x11::InputEventType, std::uint64_t>> typed;
    for (const x11::InputEvent& e : keys)
        typed.emplace_back(e.type, e.flags);
    // one event per change of the modifiers held, and the key with the modifiers it was typed with
    const std::vector<std::pair<x11::InputEventType, std::uint64_t>> expectedKeys{
        {x11::InputEventType::flagsChanged, C},
        {x11::InputEventType::flagsChanged, C | S},
        {x11::InputEventType::keyDown, C | S},
        {x11::InputEventType::flagsChanged, C},
        {x11::InputEventType::flagsChanged, 0}};
    // Six key movements give five entries: Ctrl down, Shift down, A down, then Shift up (Control
    // alone is left) and Ctrl up (nothing is left). The release of A adds no entry.
    EXPECT_EQ(typed, expectedKeys);

    xdotool({"click", "1", "click", "3", "click", "2", "click", "4", "click", "8"});
    settle();
    std::vector<std::pair<x11::InputEventType, std::int64_t>> seen;
    for (const x11::InputEvent& e : buttons)
        seen.emplace_back(e.type, e.buttonNumber);
    // X counts buttons as 1 left, 2 middle, 3 right, while the layer reports 0 left, 1 right, 2
    // middle. So the clicks 1, 3, 2 and 8 arrive as 0, 1, 2 and 3. Button 4 is a wheel step and
    // must leave no entry, which is why five clicks give only eight events.
    const std::vector<std::pair<x11::InputEventType, std::int64_t>> expected{
        {x11::InputEventType::leftMouseDown, 0},  {x11::InputEventType::leftMouseUp, 0},
        {x11::InputEventType::rightMouseDown, 1}, {x11::InputEventType::rightMouseUp, 1},
        {x11::InputEventType::otherMouseDown, 2}, {x11::InputEventType::otherMouseUp, 2},
        {x11::InputEventType::otherMouseDown, 3}, {x11::InputEventType::otherMouseUp, 3}};
    EXPECT_EQ(seen, expected);

    // A disabled or removed tap hears nothing.
    keyTap->setEnabled(false);
    buttonTap.reset();
    // The key tap still exists but is switched off, and the button tap is destroyed. Emptying the
    // vectors after both steps means that an entry found below can only come from the new input.
    keys.clear();
    buttons.clear();
    xdotool({"key", "b", "click", "1"});
    settle();
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(buttons.empty());
}

// Builds the chain a key press runs through: the grabber on the connection, the manager on the
// grabber and the listener on the manager. Tests register chords with the manager and read what
// type() returns.
class HotkeysOnXvfb : public X11Session {
protected:
    void SetUp() override
    {
        X11Session::SetUp();
        // A skip or a fatal failure returns only from the base SetUp, not from this one. Without
        // the check the grabber would be built on a null connection.
        if (IsSkipped() || HasFatalFailure())
            return;
        grabber = std::make_unique<x11::KeyGrabber>(connection.get());
        manager = std::make_unique<triggers::HotkeyManager>(*grabber);
        listener.listenTo(*manager);
        // Messages from earlier tests and from building the grabber and manager would otherwise
        // show up in the exact comparisons of loggedMessages().
        log::LogStore::shared().clear();
    }
    void TearDown() override
    {
        // The manager was given a reference to the grabber, so it goes first. Both go before the
        // keymap is restored, so the reload has no grabs left to move. GoogleTest calls TearDown
        // after a skipped or failed SetUp too; the pointers are then null and savedKeymap is
        // empty, so nothing happens here.
        manager.reset();
        grabber.reset();
        // Runs also when a check failed, so the tests after this one type on the keymap they expect.
        if (!savedKeymap.isEmpty()) {
            // The locked layout is keyboard state apart from the keymap, so it is put back to the
            // first layout as well.
            lockLayout(0);
            run(QStringLiteral("setxkbmap"),
                QStringList{"-display", QString::fromLocal8Bit(display), "-option", ""} + savedKeymap);
        }
    }

    // Returns a copy of what was heard during this call only, so a result stays valid when the
    // next call clears the list. If xdotool fails, the check inside run() ends only run(); the
    // test is marked as failed, but this method goes on and returns whatever arrived.
    std::vector<std::uint32_t> type(const QStringList& xdotoolArguments)
    {
        listener.pressed.clear();
        xdotool(xdotoolArguments);
        settle();
        return listener.pressed;
    }

    // Keeps the names the server's keymap was built from for TearDown to load back.
    void saveKeymap()
    {
        // Call this before the first setLayouts(), or the changed layout is what gets saved.
        // savedKeymap is assigned on the last line only: after a failed check it stays empty and
        // TearDown loads nothing.
        QProcess query;
        query.start(QStringLiteral("setxkbmap"), {"-display", QString::fromLocal8Bit(display), "-query"});
        ASSERT_TRUE(query.waitForFinished(20000));
        ASSERT_EQ(query.exitCode(), 0) << query.readAllStandardError().toStdString();
        // Lines such as "layout:     us,de"; "options" is absent when there are none.
        const std::map<QString, QString> flags{{"rules", "-rules"},
                                               {"model", "-model"},
                                               {"layout", "-layout"},
                                               {"variant", "-variant"},
                                               {"options", "-option"}};
        QStringList names;
        for (const QString& line : QString::fromLocal8Bit(query.readAllStandardOutput()).split(u'\n')) {
            // For "layout:     us,de" the colon is at 6, which gives the flag "-layout" and the
            // value "us,de". A line without a colon gives -1; the test for colon > 0 keeps such a
            // line, like the blank one at the end of the output, from being taken apart.
            const qsizetype colon = line.indexOf(u':');
            const auto flag = flags.find(line.left(colon).trimmed());
            if (colon > 0 && flag != flags.end())
                names << flag->second << line.mid(colon + 1).trimmed();
        }
        ASSERT_TRUE(names.contains(QStringLiteral("-layout"))) << "setxkbmap names no layout";
        savedKeymap = names;
    }

    // Loads the keymap of these layouts, as a user's layout switcher does, and waits until the
    // layer holds it (the grabber has grabbed again by then).
    void setLayouts(const QString& layouts, const std::function<bool(const x11::KeyboardMap&)>& loaded)
    {
        // The predicate must be false for the keymap in force before the call. pumpUntil() asks it
        // before it fetches any event, so one that is already true would end the wait at once,
        // with the old keymap still held. A failed wait ends only this method, and the calling
        // test runs on with the failure recorded.
        run(QStringLiteral("setxkbmap"), {"-display", QString::fromLocal8Bit(display), "-layout", layouts});
        ASSERT_TRUE(pumpUntil([&] { return loaded(*connection->keyboardMap()); })) << layouts.toStdString();
        settle();
    }

    // Locks one layout of the keymap, as switching layouts within it does.
    void lockLayout(std::uint8_t layout)
    {
        // The first two zeros leave the modifier locks alone, the 1 says that the layout is to be
        // locked, and the last three leave latches alone. Waiting for the checked reply means the
        // server has switched before settle() looks for the consequences. A refusal is not
        // reported here; lockedLayout() shows whether the switch happened.
        xcb_connection_t* c = connection->connection();
        std::free(xcb_request_check(
            c, xcb_xkb_latch_lock_state_checked(c, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, layout, 0, 0, 0)));
        settle();
    }

    // Counts from 0, so 1 is "de" in the keymap "us,de". A failed query also reads as 0.
    std::uint8_t lockedLayout()
    {
        xcb_connection_t* c = connection->connection();
        xcb_xkb_get_state_reply_t* state =
            xcb_xkb_get_state_reply(c, xcb_xkb_get_state(c, XCB_XKB_ID_USE_CORE_KBD), nullptr);
        const std::uint8_t layout = state ? state->lockedGroup : 0;
        std::free(state);
        return layout;
    }

    RecordingHotkeys listener;
    std::unique_ptr<x11::KeyGrabber> grabber;
    std::unique_ptr<triggers::HotkeyManager> manager;
    // Flag and value in turn, such as "-layout", "us". Empty means that the test did not save a
    // keymap and TearDown has none to load.
    QStringList savedKeymap; // setxkbmap arguments
};

// What type() returns when the main chord was delivered exactly one time.
const std::vector<std::uint32_t> once{triggers::HotkeyManager::mainHotKeyID};

TEST_F(HotkeysOnXvfb, OptionSpaceIsDeliveredOncePerPress)
{
    ASSERT_TRUE(manager->registerHotkeyString(QStringLiteral("⌥Space")));
    EXPECT_EQ(type({"key", "alt+space"}), once);
    // A key grab in X matches the modifiers exactly, so neither the bare key nor the chord with
    // Ctrl added may be heard.
    EXPECT_EQ(type({"key", "space"}), std::vector<std::uint32_t>{});
    EXPECT_EQ(type({"key", "ctrl+alt+space"}), std::vector<std::uint32_t>{});
    EXPECT_EQ(
        type({"key", "alt+space", "key", "alt+space"}),
        std::vector<std::uint32_t>({triggers::HotkeyManager::mainHotKeyID, triggers::HotkeyManager::mainHotKeyID}));
}

TEST_F(HotkeysOnXvfb, NumLockAndCapsLockDoNotHideTheChord)
{
    // Which modifier bit stands for Num Lock is up to the keymap, so it is asked for. With a mask
    // of 0 the check in the loop could not see Num Lock at all.
    const std::uint8_t numLock = connection->keyboardMap()->numLockMask();
    ASSERT_NE(numLock, 0);
    ASSERT_TRUE(manager->registerHotkeyString(QStringLiteral("⌥Space")));
    for (const char* lock : {"Num_Lock", "Caps_Lock"}) {
        xdotool({"key", lock});
        settle();
        // Shows that the lock is really on; otherwise the next check would pass without testing
        // anything. It matters because a lock counts as a modifier in the exact match of a grab,
        // so a grab for Alt alone would miss Alt with Num Lock.
        EXPECT_NE(lockedModifiers() & (numLock | XCB_MOD_MASK_LOCK), 0) << lock;
        EXPECT_EQ(type({"key", "alt+space"}), once) << lock;
        // The second press switches the lock off, so each round starts clean and the tests that
        // follow do not inherit it.
        xdotool({"key", lock});
        settle();
    }
    EXPECT_EQ(lockedModifiers() & (numLock | XCB_MOD_MASK_LOCK), 0);
}

TEST_F(HotkeysOnXvfb, AChordHeldDownIsDeliveredOnceWhateverItRepeats)
{
    // Make the server repeat quickly while the keys are down, and count what a raw listener sees.
    run(QStringLiteral("xset"), {"r", "rate", "100", "50"});
    x11::RawInput input(connection.get());
    const auto spaceKeys = connection->keyboardMap()->keycodesForKeysym(XKB_KEY_space);
    int spacePresses = 0;
    auto tap = input.createKeyTap([&](const x11::InputEvent& e) {
        if (e.type == x11::InputEventType::keyDown && e.keycode == spaceKeys.front())
            ++spacePresses;
    });
    ASSERT_TRUE(manager->registerHotkeyString(QStringLiteral("⌥Space")));
    settle();
    const auto delivered = type({"keydown", "alt+space", "keydown", "space", "keydown", "space", "sleep", "0.6",
                                 "keyup", "space", "keyup", "alt"});
    // The rate belongs to the server, not to a connection, and would outlast this test if it were
    // not set back.
    run(QStringLiteral("xset"), {"r", "rate", "660", "25"});
    // The raw listener is the control: if it saw one press only, a single delivery would say
    // nothing about repeats.
    EXPECT_GT(spacePresses, 1) << "the server did not repeat the held key";
    EXPECT_EQ(delivered, once);
}

TEST_F(HotkeysOnXvfb, AChordAnotherClientHoldsFailsToRegister)
{
    auto other = x11::XConnection::open(display);
    ASSERT_TRUE(other);
    const xcb_keycode_t space = other->keyboardMap()->keycodesForKeysym(XKB_KEY_space).front();
    const std::uint16_t alt = other->keyboardMap()->altMask();
    // The server refuses a grab of a key and modifiers that another client has already grabbed, so
    // the rival needs a connection of its own. The checked request with its reply makes certain
    // that the grab is in place before the manager tries.
    xcb_generic_error_t* error =
        xcb_request_check(other->connection(),
                          xcb_grab_key_checked(other->connection(), 1, other->root(), alt, space, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC));
    ASSERT_EQ(error, nullptr);

    EXPECT_FALSE(manager->registerHotkeyString(QStringLiteral("⌥Space")));
    EXPECT_EQ(loggedMessages(), QStringList({"hotkey|Failed to register hotkey: -9878"}));
    EXPECT_EQ(grabber->activeRegistrationCount(), 0u);
    // Nothing of ours was left grabbed: once the other client lets go, the chord is ours.
    xcb_ungrab_key(other->connection(), space, other->root(), alt);
    // The ungrab is only queued on the other connection. Without this round trip our registration
    // could reach the server first and be refused again.
    other->sync();
    EXPECT_TRUE(manager->registerHotkeyString(QStringLiteral("⌥Space")));
    EXPECT_EQ(type({"key", "alt+space"}), once);
}

TEST_F(HotkeysOnXvfb, UnregisteringStopsDeliveryAndFreesTheChord)
{
    ASSERT_TRUE(manager->registerHotkeyString(QStringLiteral("⌥Space")));
    manager->unregisterHotkey();
    EXPECT_EQ(type({"key", "alt+space"}), std::vector<std::uint32_t>{});
    // Silence alone could mean that the manager merely ignores the press. A second client can grab
    // the chord only if the server has really let go of ours.
    auto other = x11::XConnection::open(display);
    ASSERT_TRUE(other);
    const xcb_keycode_t space = other->keyboardMap()->keycodesForKeysym(XKB_KEY_space).front();
    xcb_generic_error_t* error =
        xcb_request_check(other->connection(),
                          xcb_grab_key_checked(other->connection(), 1, other->root(), other->keyboardMap()->altMask(),
                                               space, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    EXPECT_EQ(error, nullptr);
    std::free(error);
}

TEST_F(HotkeysOnXvfb, TheNewestOfTwoRegistrationsOfAChordGetsThePressAndTheOlderTakesOver)
{
    ASSERT_TRUE(manager->registerHotkeyString(QStringLiteral("⌥Space")));
    // Both registrations stay in place on one chord. Menu 1 is announced as 101; once it is
    // unregistered, the main hot key is heard again without being registered a second time.
    ASSERT_TRUE(manager->registerMenuHotkey(QStringLiteral("⌥Space"), 1));
    EXPECT_EQ(type({"key", "alt+space"}), std::vector<std::uint32_t>{101});
    manager->unregisterMenuHotkey(1);
    EXPECT_EQ(type({"key", "alt+space"}), once);
}

TEST_F(HotkeysOnXvfb, EveryModifierOfTheChordIsRequired)
{
    ASSERT_TRUE(manager->registerHotkeyString(QStringLiteral("⌃⌥⇧⌘K")));
    ASSERT_TRUE(manager->registerFilterHotkey(QStringLiteral("F5")));
    ASSERT_TRUE(manager->registerItemHotkey(QStringLiteral("←"), 200));
    EXPECT_EQ(type({"key", "ctrl+alt+shift+super+k"}), once);
    // The same chord without Super. The three registrations of different kinds stand side by side,
    // and each of the presses around this one brings only its own identifier.
    EXPECT_EQ(type({"key", "ctrl+alt+shift+k"}), std::vector<std::uint32_t>{});
    EXPECT_EQ(type({"key", "F5"}), std::vector<std::uint32_t>{triggers::HotkeyManager::filterHotKeyID});
    EXPECT_EQ(type({"key", "Left"}), std::vector<std::uint32_t>{200});
}

TEST_F(HotkeysOnXvfb, AKeymapChangeMovesTheGrabWithTheKey)
{
    const x11::KeyboardMap* keyboard = connection->keyboardMap();
    // Keycodes stand for physical keys and stay the same when the symbols on them change, so these
    // two are noted before the swap and also serve to undo it.
    const xcb_keycode_t zKey = keyboard->keycodesForKeysym(XKB_KEY_z).front();
    const xcb_keycode_t yKey = keyboard->keycodesForKeysym(XKB_KEY_y).front();
    ASSERT_TRUE(manager->registerHotkeyString(QStringLiteral("⌥Z")));

    // Swap Y and Z, as some layouts have them.
    QSignalSpy changed(connection.get(), &x11::XConnection::keymapChanged);
    run(QStringLiteral("xmodmap"),
        {"-e", QStringLiteral("keycode %1 = y Y").arg(zKey), "-e", QStringLiteral("keycode %1 = z Z").arg(yKey)});
    // Between the two changes Z may be on no key at all, so the list is checked before front() is
    // read. The spy was made before xmodmap ran and cannot have missed the signal.
    ASSERT_TRUE(pumpUntil([&] {
        return !connection->keyboardMap()->keycodesForKeysym(XKB_KEY_z).empty()
            && connection->keyboardMap()->keycodesForKeysym(XKB_KEY_z).front() == yKey && changed.count() > 0;
    }));
    EXPECT_EQ(type({"key", "alt+z"}), once);
    // xdotool looks keys up in the current keymap, so this presses the key that used to be Z.
    // Silence shows that the old grab was given up, not just that a new one was added.
    EXPECT_EQ(type({"key", "alt+y"}), std::vector<std::uint32_t>{});

    // Undone by hand because this test saves no keymap, so TearDown will not load one.
    run(QStringLiteral("xmodmap"),
        {"-e", QStringLiteral("keycode %1 = z Z").arg(zKey), "-e", QStringLiteral("keycode %1 = y Y").arg(yKey)});
    ASSERT_TRUE(pumpUntil([&] { return connection->keyboardMap()->keycodesForKeysym(XKB_KEY_z).front() == zKey; }));
    EXPECT_EQ(type({"key", "alt+z"}), once);
}

// Whether the layout types "#" without Shift, as a German one does and a US one does not.
bool typesNumberSignUnshifted(const x11::KeyboardMap& keyboard, std::uint32_t layout)
{
    // The false asks for keys that type the character without Shift. The layout is an index from 0
    // within the keymap, not a name.
    return !keyboard.keycodesTyping(U'#', false, layout).empty();
}

const std::vector<std::uint32_t> none{};

TEST_F(HotkeysOnXvfb, ACharacterChordFollowsTheLayoutToTheKeyThatTypesIt)
{
    saveKeymap();
    ASSERT_FALSE(typesNumberSignUnshifted(*connection->keyboardMap(), 0)) << "the server's layout is not US";

    // US: Shift-9 types "(", and no key types "#" without Shift.
    ASSERT_TRUE(manager->registerHotkeyString(QStringLiteral("⌃⇧(")));
    // The chord names a character, so the grab must sit on the key that types it with Shift held:
    // 9 on US, 8 on German. The neighbouring key is pressed as well, to show that the grab has
    // moved and not spread.
    EXPECT_EQ(type({"key", "ctrl+shift+9"}), once);
    EXPECT_EQ(type({"key", "ctrl+shift+8"}), none);
    // The chord asks for Ctrl without Shift, and US offers "#" only with Shift, so there is no key
    // to grab and the registration is refused.
    EXPECT_FALSE(manager->registerItemHotkey(QStringLiteral("⌃#"), 200));
    EXPECT_EQ(loggedMessages(), QStringList({"hotkey|Failed to register item hotkey ⌃# (ID 200): -9879"}));

    // German: Shift-8 types "(" and Shift-9 ")"; "#" has a key of its own.
    setLayouts(QStringLiteral("de"), [](const x11::KeyboardMap& k) { return typesNumberSignUnshifted(k, 0); });
    EXPECT_EQ(type({"key", "ctrl+shift+8"}), once);
    EXPECT_EQ(type({"key", "ctrl+shift+9"}), none);
    // Registered anew, since the attempt under US was refused.
    ASSERT_TRUE(manager->registerItemHotkey(QStringLiteral("⌃#"), 200));
    EXPECT_EQ(type({"key", "ctrl+numbersign"}), std::vector<std::uint32_t>{200});
    EXPECT_EQ(type({"key", "ctrl+3"}), none);

    // Back on US the chord of "(" returns to Shift-9, and the chord of "#" cannot be typed.
    log::LogStore::shared().clear();
    setLayouts(QStringLiteral("us"), [](const x11::KeyboardMap& k) { return !typesNumberSignUnshifted(k, 0); });
    EXPECT_EQ(type({"key", "ctrl+shift+9"}), once);
    EXPECT_EQ(type({"key", "ctrl+shift+8"}), none);
    // Shift-3 does type "#" on US, but Shift is not part of this chord, so the press must stay
    // unheard.
    EXPECT_EQ(type({"key", "ctrl+shift+3"}), none);
    // Only the chord of "(" still counts. The log was cleared before the switch, so the one
    // message below also shows that moving that chord back was silent.
    EXPECT_EQ(grabber->activeRegistrationCount(), 1u);
    EXPECT_EQ(loggedMessages(),
              QStringList({"hotkey|Hot key 200 could not be grabbed again after a keyboard map change: -9879"}));
}

TEST_F(HotkeysOnXvfb, SwitchingBetweenTheLayoutsOfOneKeymapMovesACharacterChord)
{
    saveKeymap();
    // Both layouts are now in one keymap, with German at index 1. The switches below change only
    // the locked layout and load nothing, so the grabs have to follow that state as well.
    setLayouts(QStringLiteral("us,de"), [](const x11::KeyboardMap& k) { return typesNumberSignUnshifted(k, 1); });
    ASSERT_EQ(lockedLayout(), 0);
    ASSERT_TRUE(manager->registerHotkeyString(QStringLiteral("⌃⇧(")));
    EXPECT_EQ(type({"key", "ctrl+shift+9"}), once);

    lockLayout(1);
    ASSERT_EQ(lockedLayout(), 1);
    EXPECT_EQ(type({"key", "ctrl+shift+8"}), once);
    EXPECT_EQ(type({"key", "ctrl+shift+9"}), none);
    // Guards the two checks above: had xdotool switched the layout in order to type, they would
    // not have tested German.
    EXPECT_EQ(lockedLayout(), 1) << "typing switched the layout";

    lockLayout(0);
    EXPECT_EQ(type({"key", "ctrl+shift+9"}), once);
    EXPECT_EQ(type({"key", "ctrl+shift+8"}), none);
}

// Supplies the raw input layer and the permission state that the managers need. The tests make
// their managers as local objects holding a reference to the layer; these are gone before TearDown
// destroys it.
class GlobalInputOnXvfb : public X11Session {
protected:
    void SetUp() override
    {
        X11Session::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        triggers::PermissionEnvironment trust;
        const QByteArray testDisplay = display;
        // The answer comes from probing the test display at each call. The lambda holds its own
        // copy of the name and not the fixture, because the permission state is shared and may
        // outlive it.
        trust.isInputTrusted = [testDisplay] { return x11::InputAccess::inputLayerWorks(testDisplay); };
        permissions = std::make_shared<triggers::PermissionState>(std::move(trust));
        input = std::make_unique<x11::RawInput>(connection.get());
        log::LogStore::shared().clear();
    }
    void TearDown() override { input.reset(); }

    std::shared_ptr<triggers::PermissionState> permissions;
    std::unique_ptr<x11::RawInput> input;
};

TEST_F(GlobalInputOnXvfb, TwoTapsOfControlFireTheDoubleTapOnce)
{
    base::SteadyClock clock;
    triggers::ModifierDoubleTapManager manager(*input, clock, permissions);
    QSignalSpy detected(&manager, &triggers::ModifierDoubleTapManaging::modifierDoubleTapDetected);
    ASSERT_TRUE(manager.registerModifier(QStringLiteral("Control")));
    manager.setupEventTap();
    // Without a tap every count below would stay 0, and the checks that expect no further double
    // tap would prove nothing.
    ASSERT_TRUE(manager.hasEventTap());
    settle();

    xdotool({"key", "ctrl", "key", "ctrl"});
    settle();
    EXPECT_EQ(detected.count(), 1);

    // Control used for a shortcut is not a tap.
    xdotool({"key", "ctrl+c", "key", "ctrl+c"});
    settle();
    // The spy is not cleared, so 1 is still the double tap from before and the two shortcuts have
    // added none.
    EXPECT_EQ(detected.count(), 1);
}

TEST_F(GlobalInputOnXvfb, LockAndLevelKeysPressedDuringATapDoNotSpoilIt)
{
    base::SteadyClock clock;
    triggers::ModifierDoubleTapManager manager(*input, clock, permissions);
    QSignalSpy detected(&manager, &triggers::ModifierDoubleTapManaging::modifierDoubleTapDetected);
    ASSERT_TRUE(manager.registerModifier(QStringLiteral("Control")));
    manager.setupEventTap();
    ASSERT_TRUE(manager.hasEventTap());
    settle();

    ASSERT_EQ(lockedModifiers(), 0);
    {
        // Caps Lock and Num Lock are left switched on by the taps; switch them off again, also
        // when a check fails, or the tests after this one type capitals.
        struct Unlock {
            std::function<void()> undo;
            // Each lock key was pressed once in the loop; one more press of Caps Lock and Num Lock
            // toggles them back. This runs at the end of the enclosing block, before the check
            // that no lock is left on.
            ~Unlock() { undo(); }
        } unlock{[this] { xdotool({"key", "Caps_Lock", "key", "Num_Lock"}); }};
        for (const char* lock : {"Caps_Lock", "Num_Lock", "Scroll_Lock", "ISO_Level3_Shift", "Mode_switch"}) {
            const qsizetype before = detected.count();
            // The lock key goes down and up while Ctrl is held, and the release of Ctrl then
            // completes the first tap. The last "key ctrl" is the second tap, so each round must
            // add exactly one detection.
            xdotool({"keydown", "ctrl", "key", lock, "keyup", "ctrl", "key", "ctrl"});
            settle();
            EXPECT_EQ(detected.count(), before + 1) << lock;
        }
    }
    settle();
    EXPECT_EQ(lockedModifiers(), 0);
    // Typing a key during the press still spoils it.
    const qsizetype before = detected.count();
    xdotool({"keydown", "ctrl", "key", "a", "keyup", "ctrl", "key", "ctrl"});
    settle();
    EXPECT_EQ(detected.count(), before);
}

// Sets the core pointer map for one test and puts the one in force back afterwards.
class PointerMapOverride {
public:
    // Reads the map at once, so make the object before changing anything. If the server gives no
    // reply, saved() is empty and the destructor changes nothing.
    explicit PointerMapOverride(xcb_connection_t* connection)
        : m_connection(connection)
    {
        xcb_get_pointer_mapping_reply_t* reply =
            xcb_get_pointer_mapping_reply(connection, xcb_get_pointer_mapping(connection), nullptr);
        if (reply) {
            const std::uint8_t* map = xcb_get_pointer_mapping_map(reply);
            // The map lies inside the reply, so it is copied before the reply is freed.
            m_saved.assign(map, map + xcb_get_pointer_mapping_map_length(reply));
            std::free(reply);
        }
    }
    ~PointerMapOverride()
    {
        if (!m_saved.empty())
            set(m_saved);
    }
    const std::vector<std::uint8_t>& saved() const { return m_saved; }
    // The server accepts only a map with as many entries as the pointer has buttons, so start from
    // a copy of saved(). The result is false when there is no reply, and also when the server is
    // busy because a button being changed is held down.
    bool set(const std::vector<std::uint8_t>& map)
    {
        xcb_set_pointer_mapping_reply_t* reply = xcb_set_pointer_mapping_reply(
            m_connection, xcb_set_pointer_mapping(m_connection, static_cast<std::uint8_t>(map.size()), map.data()),
            nullptr);
        const bool done = reply && reply->status == XCB_MAPPING_STATUS_SUCCESS;
        std::free(reply);
        return done;
    }

private:
    // Borrowed: the connection must outlive this object, whose destructor still uses it.
    xcb_connection_t* m_connection;
    std::vector<std::uint8_t> m_saved;
};

TEST_F(GlobalInputOnXvfb, ChordsFollowALeftHandedPointerMap)
{
    PointerMapOverride pointerMap(connection->connection());
    ASSERT_GE(pointerMap.saved().size(), 3u);
    ASSERT_EQ(pointerMap.saved()[0], 1) << "the server's pointer map is not the default one";
    std::vector<std::uint8_t> leftHanded = pointerMap.saved();
    // [1, 2, 3, ...] becomes [3, 2, 1, ...]: the physical left button now acts as button 3, the
    // secondary one.
    std::swap(leftHanded[0], leftHanded[2]); // like "xmodmap -e 'pointer = 3 2 1'"

    auto manager = std::make_unique<triggers::MouseClickManager>(*input, permissions);
    QSignalSpy triggered(manager.get(), &triggers::MouseShortcutManaging::mouseShortcutTriggered);
    ASSERT_TRUE(manager->registerPattern(QStringLiteral("RightHold+Left")));
    manager->setupEventTap();
    ASSERT_TRUE(manager->hasEventTap());
    settle();

    // The layer already listens when the user swaps the buttons.
    ASSERT_TRUE(pointerMap.set(leftHanded));
    settle();
    // Holding the physical left button (now the secondary one) and clicking the physical right
    // one (now the primary one) is "RightHold+Left".
    xdotool({"mousedown", "1", "click", "3", "mouseup", "1"});
    settle();
    EXPECT_EQ(triggered.count(), 1);
    // The mirror image: under the swapped map this holds the primary button and clicks the
    // secondary one, which is not the pattern, so the count stays at 1.
    xdotool({"mousedown", "3", "click", "1", "mouseup", "3"});
    settle();
    EXPECT_EQ(triggered.count(), 1);

    // A layer started after the swap reads the map in force.
    manager.reset();
    input.reset();
    input = std::make_unique<x11::RawInput>(connection.get());
    triggers::MouseClickManager fresh(*input, permissions);
    QSignalSpy laterTriggered(&fresh, &triggers::MouseShortcutManaging::mouseShortcutTriggered);
    ASSERT_TRUE(fresh.registerPattern(QStringLiteral("RightHold+Left")));
    fresh.setupEventTap();
    ASSERT_TRUE(fresh.hasEventTap());
    settle();
    xdotool({"mousedown", "1", "click", "3", "mouseup", "1"});
    settle();
    EXPECT_EQ(laterTriggered.count(), 1);

    // Back to the right-handed map, the buttons are what they say again.
    ASSERT_TRUE(pointerMap.set(pointerMap.saved()));
    settle();
    xdotool({"mousedown", "3", "click", "1", "mouseup", "3"});
    settle();
    // One chord under the swapped map and one under the restored map. The same layer follows the
    // change back without being started again.
    EXPECT_EQ(laterTriggered.count(), 2);
}

TEST_F(GlobalInputOnXvfb, HoldingRightAndClickingLeftFiresTheChordOnce)
{
    triggers::MouseClickManager manager(*input, permissions);
    QSignalSpy triggered(&manager, &triggers::MouseShortcutManaging::mouseShortcutTriggered);
    ASSERT_TRUE(manager.registerPattern(QStringLiteral("RightHold+Left")));
    manager.setupEventTap();
    ASSERT_TRUE(manager.hasEventTap());
    settle();

    xdotool({"mousedown", "3", "click", "1", "mouseup", "3"});
    settle();
    EXPECT_EQ(triggered.count(), 1);
    // The completing click could not be held back, and the layer says so.
    EXPECT_EQ(input->unhonouredSwallowCount(), 1u);
    EXPECT_TRUE(loggedMessages().contains(QStringLiteral(
        "mouse|The click that completed a mouse chord also reached the window under the pointer; X11 cannot hold it "
        "back")));

    // The same two buttons one after the other: neither is held while the other is clicked, so no
    // chord is completed.
    xdotool({"click", "1", "click", "3"});
    settle();
    EXPECT_EQ(triggered.count(), 1);
}

} // namespace
