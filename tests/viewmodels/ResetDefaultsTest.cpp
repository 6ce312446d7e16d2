// Restoring the defaults: the options, one main menu with ring 1 and the default shortcuts, and
// what stays as it was.
#include "ViewModelFixture.h"

#include "QtPrinters.h"

using namespace quorbi;

namespace {

// Reads the menus from the repository and not from a model, so the tests judge what the reset left
// in the store.
class ResetDefaultsTest : public SettingsModelTest {
protected:
    std::vector<std::shared_ptr<Menu>> storedMenus() { return menuRepository->fetchMenus(); }
};

TEST_F(ResetDefaultsTest, SeveralMenusBecomeOneMainMenuWhoseRingOneHoldsTheDefaults)
{
    // None of the three is called "Main Menu", and the active one is neither first nor last.
    // Keeping one of them as it is could not pass the checks below.
    const auto work = menu("Work", 0, false);
    const auto play = menu("Play", 1, true);
    const auto spare = menu("Spare", 2, false);
    // Saved terminal commands are outside the reset; this one must still be there at the end.
    const auto command = SavedTerminalCommand::create({QUuid::createUuid(), "top", "top", std::nullopt, std::nullopt});
    seed({work, play, spare, ring(1, work->id()), ring(1, play->id()), ring(2, play->id()), ring(3, std::nullopt, true),
          shortcut("a", 1, 0, work->id()), shortcut("b", 2, 3, play->id()), command});
    auto settings = storedSettings();
    // All these values differ from the defaults. The double tap key, the gesture and the badge's
    // colour and scale must survive the reset, while the global hot key and the icon scale must go
    // back.
    settings->setModifierDoubleTapKey("Option");
    settings->setTrackpadGestureTrigger("ThreeFingerTap");
    settings->setLaunchKeyBadgeColor("#FF0000");
    settings->setLaunchKeyBadgeScale(1.2);
    settings->setGlobalHotkey("⌃K");
    settings->setAppIconScale(1.5);
    ASSERT_TRUE(settingsRepository->saveSettings());
    auto catalogue = makeCatalogue();
    // The reset reaches the menus through the catalogue. Without this call it takes the other
    // path, tested below, which leaves the menus in place.
    model().setConfigViewModel(catalogue.get());
    model().loadSettings();
    // Runs the save that the load scheduled and then clears the list, so the single
    // settingsChanged counted at the end belongs to the reset.
    scheduler.runAll();
    events.clear();

    model().resetToDefaults();

    const auto menus = storedMenus();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0]->name(), "Main Menu");
    EXPECT_EQ(menus[0]->index(), 0);
    EXPECT_TRUE(menus[0]->isActive());
    // A new id shows that the main menu is a fresh record and not an old menu renamed.
    for (const auto& old : {work, play, spare})
        EXPECT_NE(menus[0]->id(), old->id());

    const auto rings = ringRepository->fetchRings();
    ASSERT_EQ(rings.size(), 1u);
    const Ring& first = *rings[0];
    EXPECT_EQ(first.index(), 1);
    EXPECT_EQ(first.menuId(), menus[0]->id());
    EXPECT_EQ(first.radius(), 150.0);
    EXPECT_EQ(first.maxCapacity(), 8);
    EXPECT_EQ(first.startAngle(), 0.0);
    EXPECT_EQ(first.spacing(), 1.0);
    EXPECT_EQ(first.scale(), 1.0);
    EXPECT_TRUE(first.isVisible());
    EXPECT_EQ(first.isAutoCreated(), false);

    // The two lists run in parallel, and the position in them is also the slot: entry 1, Finder,
    // must sit at position 1 with the identifier com.apple.finder.
    const QStringList names{"Safari", "Finder", "Mail", "Calendar", "Notes", "Messages", "Music", "Photos"};
    const QStringList identifiers{"com.apple.Safari", "com.apple.finder",    "com.apple.mail",  "com.apple.iCal",
                                  "com.apple.Notes",  "com.apple.MobileSMS", "com.apple.Music", "com.apple.Photos"};
    const auto shortcuts = shortcutRepository->fetchAllShortcuts();
    ASSERT_EQ(shortcuts.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const Shortcut& s = *shortcuts[static_cast<std::size_t>(i)];
        EXPECT_EQ(s.name(), names[i]);
        EXPECT_EQ(s.bundleIdentifier(), identifiers[i]);
        EXPECT_EQ(s.ringIndex(), 1);
        EXPECT_EQ(s.positionInRing(), i);
        EXPECT_EQ(s.menuId(), menus[0]->id());
        // The icon bytes are derived from the identifier, so the first shortcut must hold "icon of
        // com.apple.Safari". A mix-up of icons between shortcuts would show here.
        EXPECT_EQ(s.iconData(), QByteArray("icon of ") + identifiers[i].toUtf8());
        EXPECT_FALSE(s.appPath() || s.websiteURL() || s.hotkey() || s.terminalCommand());
    }

    const auto after = storedSettings();
    EXPECT_EQ(after->globalHotkey(), "⌥Space");
    EXPECT_EQ(after->modifierDoubleTapKey(), "Option");
    EXPECT_EQ(after->trackpadGestureTrigger(), "ThreeFingerTap");
    EXPECT_EQ(after->launchKeyBadgeColor(), "#FF0000");
    EXPECT_EQ(after->launchKeyBadgeScale(), 1.2);
    EXPECT_EQ(model().globalHotkey(), "⌥Space");
    EXPECT_EQ(savedTerminalCommandRepository->fetchSavedTerminalCommands().size(), 1u);

    // The catalogue shows the new menu, and the icon scale the reset put back.
    EXPECT_EQ(catalogue->activeMenu()->id(), menus[0]->id());
    EXPECT_EQ(catalogue->rings().size(), 1u);
    EXPECT_EQ(catalogue->shortcuts().size(), 8u);
    EXPECT_EQ(catalogue->appIconScale(), 1.0);
    EXPECT_TRUE(events.contains("configurationReplaced"));
    // The scheduler is not run after the reset, so this one announcement comes from a save made
    // within the call itself.
    EXPECT_EQ(events.count("settingsChanged"), 1);
    EXPECT_TRUE(logged("SettingsViewModel").contains("Settings reset complete"));
}

TEST_F(ResetDefaultsTest, WithoutTheCatalogueTheMenusStayAndRingOneKeepsTheMenuItWasGiven)
{
    const auto work = menu("Work", 0, true);
    // No catalogue is given to the model in this test. Ring 2 is seeded so that the removal of
    // further rings is still checked on this path.
    seed({work, ring(1, work->id()), ring(2, work->id()), shortcut("a", 1, 0, work->id())});
    model().loadSettings();

    model().resetToDefaults();

    EXPECT_TRUE(logged("SettingsViewModel")
                    .contains("Menu repository not available, creating unassociated ring and shortcuts"));
    ASSERT_EQ(storedMenus().size(), 1u);
    EXPECT_EQ(storedMenus()[0]->name(), "Work");
    const auto rings = ringRepository->fetchRings();
    ASSERT_EQ(rings.size(), 1u);
    // The log line speaks of unassociated records, but the ring that remains carries the id of
    // Work, and the eight shortcuts follow it into that menu.
    EXPECT_EQ(rings[0]->menuId(), work->id());
    const auto shortcuts = shortcutRepository->fetchAllShortcuts();
    ASSERT_EQ(shortcuts.size(), 8u);
    for (const auto& s : shortcuts)
        EXPECT_EQ(s->menuId(), work->id());
}

} // namespace
