// The keys that act only while the ring is shown, with the real window manager and ring model:
// as global hot keys over a closed settings window, through the key monitor over an open one.
#include "ProgramFixture.h"

#include "QtPrinters.h"

#include "app/AppCoordinator.h"
#include "app/ServiceContainer.h"
#include "app/SettingsWindow.h"
#include "app/SettingsWindowHost.h"
#include "model/Menu.h"
#include "model/MenuRepository.h"
#include "model/Ring.h"
#include "model/SettingsRepository.h"
#include "model/Shortcut.h"
#include "model/ShortcutRepository.h"
#include "radial/RadialMenuViewModel.h"
#include "radial/WindowManager.h"
#include "shared/drag/DraggableKey.h"
#include "triggers/HotkeyText.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace quorbi;
using namespace std::chrono_literals;

namespace {

// These are the key codes the hot-key text parses to. A is code 0, so zero is an ordinary key here
// and must not be read as "no key".
constexpr std::uint32_t keyA = 0;
constexpr std::uint32_t keyB = 11;
constexpr std::uint32_t keyC = 8;
constexpr std::uint32_t spaceKey = 49;

// The constructor fills the store and SetUp starts the program afterwards, so each test begins
// with the same two menus and the ring already on screen. Key presses go through the fake grabber,
// and results are read back from the log, the window and the coordinator's map.
class ContextKeysTest : public ProgramTest {
protected:
    ContextKeysTest()
    {
        // Two menus: the active one with keyed slots, another with its own.
        auto store = openStore();
        // The local variable named store does not get in the way of store::ModelContext, because a
        // name before :: is looked up among namespaces and types, not variables.
        store::ModelContext& context = store->mainContext();
        const QUuid mainId = QUuid::createUuid();
        const QUuid workId = QUuid::createUuid();
        // The slots cover the cases of key assignment: A and B are free, Third repeats A, Fourth
        // wants the filter's Space, Fifth differs from it by a modifier, and Sixth has no key.
        // Report's C sits on the inactive menu.
        std::vector<std::shared_ptr<store::ModelObject>> records{
            Menu::create({mainId, QStringLiteral("Main Menu"), 0, true, std::nullopt}),
            Menu::create({workId, QStringLiteral("Work"), 1, false, std::nullopt}),
            ring(mainId),
            ring(workId),
            slot(mainId, QStringLiteral("First"), 0, QStringLiteral("A")),
            slot(mainId, QStringLiteral("Second"), 1, QStringLiteral("B")),
            slot(mainId, QStringLiteral("Third"), 2, QStringLiteral("A")),
            slot(mainId, QStringLiteral("Fourth"), 3, QStringLiteral("Space")),
            slot(mainId, QStringLiteral("Fifth"), 4, QStringLiteral("⌥Space")),
            slot(mainId, QStringLiteral("Sixth"), 5, std::nullopt),
            slot(workId, QStringLiteral("Report"), 0, QStringLiteral("C")),
        };
        for (const auto& record : records)
            EXPECT_TRUE(context.insert(record));
        EXPECT_TRUE(context.save().ok());
    }

    static std::shared_ptr<Ring> ring(const QUuid& menuId)
    {
        return Ring::create({QUuid::createUuid(), 1, 100.0, 8, true, 0.0, false, menuId, std::nullopt, 1.0});
    }

    // A slot that names no program: choosing it launches nothing.
    static std::shared_ptr<Shortcut> slot(const QUuid& menuId, const QString& name, qint64 position,
                                          std::optional<QString> hotkey)
    {
        Shortcut::Values values;
        values.id = QUuid::createUuid();
        values.name = name;
        values.hotkey = std::move(hotkey);
        // Ring index and position together address a slot: the drop test names Sixth as ring 1,
        // position 5.
        values.ringIndex = 1;
        values.positionInRing = position;
        values.menuId = menuId;
        return Shortcut::create(values);
    }

    // The fatal check keeps a test body from running without a shown ring, since the context keys
    // would then not be registered and later failures would mislead.
    void SetUp() override
    {
        start();
        launch();
        ASSERT_TRUE(window().isMenuVisible());
    }

    WindowManager& window() { return program->serviceContainer().ringWindow(); }
    AppCoordinator& coordinator() { return program->appCoordinator(); }
    RadialMenuViewModel& model() { return *window().radialMenuViewModel(); }

    // Presses the chord and lets the queued delivery run.
    bool press(std::uint32_t keyCode, std::uint32_t modifiers = 0)
    {
        // The result is taken before events run, so true means that a registration received the
        // chord, not that its action did anything.
        const bool received = grabber.press(keyCode, modifiers);
        QCoreApplication::processEvents();
        return received;
    }

    // The slots start no program, so the log line is the evidence of a launch. The cut is made at
    // the first ": ", which ends the fixed prefix, so a name that contains ": " itself would stay
    // whole.
    QStringList launched() const
    {
        QStringList names;
        for (const QString& line : logged())
            if (line.startsWith(QStringLiteral("RadialMenuViewModel|info|Launching shortcut: ")))
                names << line.section(QStringLiteral(": "), 1);
        return names;
    }

    // The names of the shortcuts the launch keys stand for, by identifier.
    QStringList mappedNames()
    {
        // Names come out in the order of the map, each with its identifier, such as "200 First".
        // An identifier whose shortcut is not in the repository adds nothing, so it shows up as a
        // shorter list.
        QStringList names;
        const auto shortcuts = program->serviceContainer().shortcutRepository().fetchAllShortcuts();
        for (const auto& [identifier, id] : coordinator().itemHotkeyMap()) {
            for (const auto& shortcut : shortcuts)
                if (shortcut->id() == id)
                    names << QString::number(identifier) + u' ' + shortcut->name();
        }
        return names;
    }
};

TEST_F(ContextKeysTest, ShowingTheRingRegistersTheFilterMenuCycleAndLaunchKeys)
{
    // Identifiers 2 and 3 belong to the two fixed ring keys, and launch keys count up from 200.
    // Skipped slots use up no number: First takes 200, Second 201, Third and Fourth are passed
    // over, and Fifth gets 202 although it is the fifth slot.
    EXPECT_EQ(registrationsOf(2), 1);
    EXPECT_EQ(registrationsOf(3), 1);
    EXPECT_EQ(mappedNames(), (QStringList{"200 First", "201 Second", "202 Fifth"}));
    const QStringList log = logged();
    EXPECT_TRUE(
        log.contains(QStringLiteral("hotkey|error|Skipping item hotkey 'A' for Third (reserved or duplicate)")));
    EXPECT_TRUE(
        log.contains(QStringLiteral("hotkey|error|Skipping item hotkey 'Space' for Fourth (reserved or duplicate)")));

    window().hideMenu();
    // No events are processed between hiding and these checks, so the keys have to be released
    // within hideMenu itself and not on a later turn.
    for (const std::uint32_t identifier : {2u, 3u, 200u, 201u, 202u})
        EXPECT_EQ(registrationsOf(identifier), 0) << identifier;
    EXPECT_TRUE(coordinator().itemHotkeyMap().empty());
}

TEST_F(ContextKeysTest, ARefusedLaunchKeyGivesUpNoIdentifier)
{
    // The ring is hidden first so that A is free when the refusal is set up; showing it again then
    // makes a fresh attempt. First is turned down, Second moves up from 201 to 200 and Fifth from
    // 202 to 201. Third, which also wants A, must not appear either.
    window().hideMenu();
    grabber.refuse(keyA, 0, x11::HotKeyStatus::heldByAnotherClient);
    window().showMenu(MenuShowSource::standard);
    EXPECT_EQ(mappedNames(), (QStringList{"200 Second", "201 Fifth"}));
}

TEST_F(ContextKeysTest, ALaunchKeyLaunchesItsSlotAndClosesTheRing)
{
    ASSERT_TRUE(press(keyB));
    EXPECT_EQ(launched(), QStringList{"Second"});
    EXPECT_FALSE(window().isMenuVisible());
    EXPECT_TRUE(coordinator().itemHotkeyMap().empty()) << "hiding took the launch keys away";
}

TEST_F(ContextKeysTest, TheFilterKeySwitchesToTheRunningApplications)
{
    // Fourth also stores Space, but it was skipped at registration, so this press reaches the
    // filter and launches no slot.
    ASSERT_TRUE(press(spaceKey));
    EXPECT_TRUE(model().showOnlyRunningApps());
}

TEST_F(ContextKeysTest, CyclingMenusReassignsTheLaunchKeysFromTheNewMenu)
{
    const auto cycle = triggers::parseHotkeyString(QStringLiteral("Z"));
    ASSERT_TRUE(press(cycle->keyCode));
    EXPECT_EQ(program->serviceContainer().menuRepository().fetchActiveMenu()->name(), QStringLiteral("Work"));
    // The press already ran one round of events, in which the active menu changed. The launch keys
    // are checked after a further round, and their numbering starts again at 200.
    QCoreApplication::processEvents();
    EXPECT_EQ(mappedNames(), QStringList{"200 Report"});
    // C was not registered while Main Menu was active, so receiving it shows that the grabs
    // changed along with the map.
    EXPECT_TRUE(press(keyC));
    EXPECT_EQ(launched(), QStringList{"Report"});
}

TEST_F(ContextKeysTest, AnotherActiveMenuBringsItsLaunchKeysOnTheNextTurn)
{
    MenuRepository& menus = program->serviceContainer().menuRepository();
    for (const auto& menu : menus.fetchMenus())
        if (menu->name() == QStringLiteral("Work")) {
            EXPECT_TRUE(menus.setActiveMenu(*menu));
        }
    // The ring's model has reloaded, the launch keys follow on the next turn: a key pressed
    // before that names a slot no longer shown but still stored.
    scheduler.advance(0ms);
    // This guards the next step against passing for the wrong reason: Second must be gone from the
    // ring before its old identifier is used.
    for (const auto& shown : model().cachedVisibleShortcuts())
        ASSERT_NE(shown->name(), QStringLiteral("Second"));
    // Calling the coordinator directly skips the grabber and its queue. The map still pairs 201
    // with Second, and the launch has to find the shortcut by its stored identity, not among the
    // visible slots.
    coordinator().hotkeyPressed(201);
    EXPECT_EQ(launched(), QStringList{"Second"});

    // Launching closes the ring, so it is shown again before switching back to the first menu,
    // Main Menu.
    window().showMenu(MenuShowSource::standard);
    EXPECT_TRUE(menus.setActiveMenu(*menus.fetchMenus().front()));
    QCoreApplication::processEvents();
    EXPECT_EQ(mappedNames(), (QStringList{"200 First", "201 Second", "202 Fifth"}));
}

TEST_F(ContextKeysTest, ADroppedLaunchKeyWorksAtOnce)
{
    // C is also Report's key, but that menu is not active, so it does not count as a duplicate.
    // Sixth gets the next free identifier, 203, and no events are processed before the map is
    // checked.
    model().handleLaunchKeyDrop(DraggableKey(QStringLiteral("C")), 1, 5);
    EXPECT_TRUE(mappedNames().contains(QStringLiteral("203 Sixth")));
    EXPECT_TRUE(press(keyC));
    EXPECT_EQ(launched(), QStringList{"Sixth"});
}

TEST_F(ContextKeysTest, OverTheOpenSettingsWindowTheMonitorServesTheKeys)
{
    SettingsWindow* settingsWindow = program->settingsWindowHost().openWindow();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window().isSettingsWindowOpen());
    // While the settings window is open the global registrations must be gone, since a held grab
    // would keep Z from reaching the text field below.
    for (const std::uint32_t identifier : {2u, 3u, 200u, 201u, 202u})
        EXPECT_EQ(registrationsOf(identifier), 0) << identifier;
    EXPECT_TRUE(coordinator().hasContextKeyMonitor());

    auto* layout = new QVBoxLayout(settingsWindow);
    auto* field = new QLineEdit(settingsWindow);
    auto* button = new QPushButton(QStringLiteral("Button"), settingsWindow);
    layout->addWidget(field);
    layout->addWidget(button);
    // Widgets added to a parent that is already visible stay hidden until shown, and a hidden
    // widget cannot take the keyboard focus.
    field->show();
    button->show();
    settingsWindow->activateWindow();
    // Focus and key delivery depend on the window being active, which happens asynchronously, so
    // the test waits here before it types.
    ASSERT_TRUE(QTest::qWaitForWindowActive(settingsWindow));

    // Typed into a text field: never taken, not even the menu-cycle key.
    field->setFocus();
    // The click goes to the native window, not straight to the field, so the focused widget
    // decides where it ends up, as with real typing.
    QTest::keyClick(settingsWindow->windowHandle(), Qt::Key_Z);
    EXPECT_EQ(field->text(), QStringLiteral("z"));
    EXPECT_EQ(program->serviceContainer().menuRepository().fetchActiveMenu()->name(), QStringLiteral("Main Menu"));

    // With the focus on a button, the same kind of key press is no longer text, so the monitor may
    // act on it. First does not match B and Second does.
    button->setFocus();
    QTest::keyClick(settingsWindow->windowHandle(), Qt::Key_B);
    EXPECT_EQ(launched(), QStringList{"Second"}) << "the first visible slot whose key matches";

    // Closed again over a shown ring: the monitor goes, the hot keys come back.
    window().showMenu(MenuShowSource::standard);
    // The launch above closed the ring, which is why it was shown again first: the hot keys return
    // on closing the settings only if there is a ring for them to serve.
    settingsWindow->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(coordinator().hasContextKeyMonitor());
    EXPECT_EQ(registrationsOf(2), 1);
    EXPECT_EQ(registrationsOf(3), 1);
    EXPECT_EQ(mappedNames(), (QStringList{"200 First", "201 Second", "202 Fifth"}));
}

} // namespace
