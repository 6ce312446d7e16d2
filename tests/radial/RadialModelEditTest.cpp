// Edits from the ring: edit mode, item drops, launch keys, clearing a slot, and the refusal of
// slot edits while the running-apps filter shows running applications.
#include "RadialModelFixture.h"

#include "model/ProgramNotifications.h"
#include "platform/notify/NotificationCenter.h"
#include "shared/drag/DraggableApp.h"
#include "shared/drag/DraggableFile.h"
#include "shared/drag/DraggableFolder.h"
#include "shared/drag/DraggableKey.h"
#include "shared/drag/DraggableShortcut.h"
#include "shared/drag/DraggableTerminalCommand.h"
#include "shared/drag/DraggableWebsite.h"

using namespace quorbi;

namespace {

// The stored columns of a record, read from the file.
std::map<QString, QVariant> storedRow(const StoreFile& file, const Shortcut& shortcut)
{
    // Only a saved shortcut has a primary key. For an unsaved one the test fails here and an empty
    // map is returned, so that the empty optional is not dereferenced.
    EXPECT_TRUE(shortcut.primaryKey());
    return shortcut.primaryKey() ? file.row(QStringLiteral("ZSHORTCUT"), *shortcut.primaryKey())
                                 : std::map<QString, QVariant>();
}

// The target columns that hold a value, as "COLUMN=value".
QStringList targets(const std::map<QString, QVariant>& row)
{
    QStringList out;
    // The result follows the order of this list, not that of the table, so expected lists must
    // name their columns in the same order: the web address before the browser, for instance.
    for (const char* column : {"ZBUNDLEIDENTIFIER", "ZAPPPATH", "ZFOLDERPATH", "ZFILEPATH", "ZWEBSITEURL",
                               "ZPREFERREDBROWSER", "ZTERMINALCOMMAND", "ZTERMINALAPP"}) {
        const auto value = row.find(QString::fromLatin1(column));
        // A column counts as set when its value is valid. An empty text is a valid QVariant and
        // would still be listed, so a drop that blanked an old target instead of removing it would
        // show up.
        if (value != row.end() && value->second.isValid())
            out << QString::fromLatin1(column) + QLatin1Char('=') + value->second.toString();
    }
    return out;
}

// One kind of item, used by two tests: dropped on a free slot and on a taken one. Both look for
// the result on ring 1, position 2, and for newIcon as its icon, so each drop has to use exactly
// these.
struct ItemDropCase {
    const char* name;
    std::function<void(RadialMenuViewModel&)> drop; // onto ring 1, position 2
    // The complete set of target columns after the drop, in the order that targets gives. Anything
    // left over from an earlier occupant makes the comparison fail.
    QStringList targets;
    // The whole log of the drop, compared line by line, so a message added to a drop handler must
    // be added here as well.
    QStringList logOnEmptySlot;
    QStringList logOnOccupiedSlot;
};

// Differs from the occupant's "old-icon", so the stored bytes tell which of the two icons was
// kept.
const QByteArray newIcon("new-icon");

// The lambdas run when a test calls them, on that test's own model. Folder and website drops log
// more than the others: they report the target again after the reload, and on a taken slot also
// before and after saving.
std::vector<ItemDropCase> itemDropCases()
{
    return {
        {"app",
         [](RadialMenuViewModel& m) {
             // The bundle identifier and the path are separate columns, and an app drop fills
             // both.
             m.handleAppDrop(DraggableApp(QStringLiteral("Editor"), QStringLiteral("org.example.Editor"),
                                          QStringLiteral("/usr/share/applications/editor.desktop"), newIcon),
                             1, 2);
         },
         {"ZBUNDLEIDENTIFIER=org.example.Editor", "ZAPPPATH=/usr/share/applications/editor.desktop"},
         {"Handling app drop: Editor to ring 1, position 2", "Creating new shortcut",
          "App drop completed successfully"},
         {"Handling app drop: Editor to ring 1, position 2", "Updating existing shortcut at position",
          "App drop completed successfully"}},
        {"folder",
         [](RadialMenuViewModel& m) {
             m.handleFolderDrop(DraggableFolder(QStringLiteral("Docs"), "/srv/docs", newIcon), 1, 2);
         },
         {"ZFOLDERPATH=/srv/docs"},
         {"Handling folder drop: Docs to ring 1, position 2", "Creating new folder shortcut",
          "📁 After loadData - shortcut folderPath: /srv/docs", "📁 After loadData - shortcut isFolder: true",
          "Folder drop completed successfully"},
         {"Handling folder drop: Docs to ring 1, position 2", "Updating existing shortcut at position with folder",
          "📁 Updated shortcut properties - folderPath is now: /srv/docs", "📁 About to save shortcut...",
          "📁 Save completed, calling loadData...", "📁 After loadData - shortcut folderPath: /srv/docs",
          "📁 After loadData - shortcut isFolder: true", "Folder drop completed successfully"}},
        {"website",
         [](RadialMenuViewModel& m) {
             // The browser is stored along with the address. On the taken slot it has to replace
             // the occupant's "chromium", not stand beside it.
             m.handleWebsiteDrop(
                 DraggableWebsite(QStringLiteral("News"), "https://news.example", "firefox-esr", newIcon), 1, 2);
         },
         {"ZWEBSITEURL=https://news.example", "ZPREFERREDBROWSER=firefox-esr"},
         {"Handling website drop: News to ring 1, position 2", "Creating new website shortcut",
          "🌐 After loadData - shortcut websiteURL: https://news.example", "🌐 After loadData - shortcut isWebsite: true",
          "Website drop completed successfully"},
         {"Handling website drop: News to ring 1, position 2", "Updating existing shortcut at position with website",
          "🌐 Updated shortcut properties - websiteURL is now: https://news.example", "🌐 About to save shortcut...",
          "🌐 Save completed, calling loadData...", "🌐 After loadData - shortcut websiteURL: https://news.example",
          "🌐 After loadData - shortcut isWebsite: true", "Website drop completed successfully"}},
        {"file",
         [](RadialMenuViewModel& m) {
             m.handleFileDrop(DraggableFile(QStringLiteral("Notes"), "/srv/notes.txt", newIcon), 1, 2);
         },
         {"ZFILEPATH=/srv/notes.txt"},
         {"Handling file drop: Notes to ring 1, position 2", "Creating new file shortcut",
          "File drop completed successfully"},
         {"Handling file drop: Notes to ring 1, position 2", "Updating existing shortcut at position with file",
          "File drop completed successfully"}},
        {"terminalCommand",
         [](RadialMenuViewModel& m) {
             // No terminal is given, so ZTERMINALAPP must stay unset. On the taken slot this means
             // that the occupant's "xterm" has to go, although the new item is itself a terminal
             // command.
             m.handleTerminalCommandDrop(DraggableTerminalCommand(QStringLiteral("Top"), "top", std::nullopt, newIcon),
                                         1, 2);
         },
         {"ZTERMINALCOMMAND=top"},
         {"Handling terminal command drop: Top to ring 1, position 2", "Creating new terminal command shortcut",
          "Terminal command drop completed successfully"},
         {"Handling terminal command drop: Top to ring 1, position 2",
          "Updating existing shortcut at position with terminal command",
          "Terminal command drop completed successfully"}},
    };
}

class ItemDropTest : public RadialModelTest, public ::testing::WithParamInterface<ItemDropCase> {
protected:
    std::shared_ptr<Menu> active;

    // Prepares the active menu and its ring but not the model, since the test for the taken slot
    // has to store its occupant before the model loads.
    void SetUp() override
    {
        active = addMenu(QStringLiteral("A"), 0, true);
        addRing(RingSeed::of(1, 8, active->id()));
    }
};

// The payload carries neither a menu nor a launch key: the new shortcut gets the menu that is
// active and no key. Its columns are read from the file, which shows that the drop was saved and
// not only kept in memory.
TEST_P(ItemDropTest, OnAnEmptySlotMakesAShortcutOfTheActiveMenu)
{
    auto& model = makeModel();
    GetParam().drop(model);

    ASSERT_EQ(storedShortcuts().size(), 1);
    const auto made = model.shortcuts().first();
    EXPECT_EQ(made->ringIndex(), 1);
    EXPECT_EQ(made->positionInRing(), 2);
    EXPECT_EQ(made->menuId(), active->id());
    EXPECT_EQ(made->iconData(), newIcon);
    EXPECT_FALSE(made->hotkey());
    EXPECT_EQ(targets(storedRow(file, *made)), GetParam().targets);
    EXPECT_EQ(modelLog(), GetParam().logOnEmptySlot);
}

TEST_P(ItemDropTest, OnAnOccupiedSlotOverwritesTheRecordInPlace)
{
    // A web site with a launch key and a browser: every old target goes, the key, id and menu stay.
    Shortcut::Values values;
    values.id = QUuid::createUuid();
    values.name = QStringLiteral("Old");
    values.websiteURL = QStringLiteral("https://old.example");
    values.preferredBrowser = QStringLiteral("chromium");
    values.terminalApp = QStringLiteral("xterm");
    values.iconData = QByteArray("old-icon");
    values.hotkey = QStringLiteral("⌥1");
    values.ringIndex = 1;
    values.positionInRing = 2;
    values.menuId = active->id();
    // Built from Values because the occupant needs an address, a browser and a terminal together,
    // a mixture no single drop in this file produces. It gives every kind of drop something old to
    // remove.
    const auto occupant = Shortcut::create(values);
    ASSERT_TRUE(container->mainContext().insert(occupant));
    // Saving must come before makeModel, so that the model finds the slot taken, and before
    // storedRow, which needs the primary key.
    ASSERT_TRUE(container->mainContext().save().ok());
    auto& model = makeModel();

    GetParam().drop(model);

    ASSERT_EQ(storedShortcuts().size(), 1);
    // Reads the row by the key the occupant had before the drop. If the drop deleted the record
    // and inserted another, there would still be one shortcut, but this row and the id checked
    // below would not fit.
    const auto row = storedRow(file, *occupant);
    // For the file drop, for example, ZFILEPATH alone may be left: the old address, browser and
    // terminal are gone.
    EXPECT_EQ(targets(row), GetParam().targets);
    EXPECT_EQ(row.at(QStringLiteral("ZHOTKEY")), QVariant(QStringLiteral("⌥1")));
    EXPECT_EQ(row.at(QStringLiteral("ZICONDATA")), QVariant(newIcon));
    EXPECT_EQ(model.shortcuts().first()->id(), values.id);
    EXPECT_EQ(model.shortcuts().first()->menuId(), active->id());
    EXPECT_EQ(modelLog(), GetParam().logOnOccupiedSlot);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ItemDropTest, ::testing::ValuesIn(itemDropCases()), caseName<ItemDropCase>);

// There is no ring 7 and no menu here. The slot is stored as given, neither checked against a ring
// nor limited to a range, and the payload without identifier or path yields a record with a name
// and no targets.
TEST_F(RadialModelTest, DropsKeepTheGivenSlotAndCarryNoMenuWithoutAnActiveOne)
{
    auto& model = makeModel();
    model.handleAppDrop(DraggableApp(QStringLiteral("Nothing"), std::nullopt, std::nullopt, std::nullopt), 7, 30);

    ASSERT_EQ(storedShortcuts(), QStringList{"Nothing@7/30"});
    const auto made = model.shortcuts().first();
    EXPECT_FALSE(made->menuId());
    EXPECT_FALSE(made->iconData());
    EXPECT_TRUE(targets(storedRow(file, *made)).isEmpty());
}

TEST_F(RadialModelTest, APayloadWithoutIconRemovesTheOccupantsIcon)
{
    addRing(RingSeed::of(1, 8));
    const auto occupant = addApp(QStringLiteral("org.example.Old"), 1, 0);
    // addApp has already stored the record, so the icon set afterwards needs its own save to be in
    // the file before the drop.
    occupant->setIconData(QByteArray("old"));
    EXPECT_TRUE(shortcutRepository->save(occupant));
    auto& model = makeModel();
    model.handleFileDrop(DraggableFile(QStringLiteral("Notes"), QStringLiteral("/srv/notes"), std::nullopt), 1, 0);
    // A missing icon in the payload means no icon. Keeping the old one would show the previous
    // occupant's picture on the new item.
    EXPECT_FALSE(storedRow(file, *occupant).at(QStringLiteral("ZICONDATA")).isValid());
}

class LaunchKeyTest : public RadialModelTest {
protected:
    // Puts an app on 1/0 and, on 1/1, a record that has a path but still counts as a placeholder.
    // Everything from 1/2 on is free. The tests tell these three kinds of slot apart.
    void SetUp() override
    {
        addRing(RingSeed::of(1, 8));
        app = addApp(QStringLiteral("org.example.Editor"), 1, 0);
        Shortcut::Values values;
        values.id = QUuid::createUuid();
        values.appPath = QStringLiteral("/opt/thing"); // not looked at: still an empty placeholder
        values.ringIndex = 1;
        values.positionInRing = 1;
        placeholder = Shortcut::create(values);
        ASSERT_TRUE(container->mainContext().insert(placeholder));
        ASSERT_TRUE(container->mainContext().save().ok());
        // Counts the announcements of changed shortcuts. The notification centre is shared and the
        // callback captures the fixture, so it may run only while the fixture exists.
        notify::NotificationCenter::shared().observe(ProgramNotifications::shortcutsChanged, &observer,
                                                     [this] { ++posted; });
        makeModel();
        clearLog();
    }

    std::shared_ptr<Shortcut> app;
    std::shared_ptr<Shortcut> placeholder;
    QObject observer;
    int posted = 0;
};

// One drop has three effects: the key is saved, one notification is posted and the coordinator is
// asked once to refresh its item hotkeys. Exact counts are compared, so a doubled announcement
// would fail too.
TEST_F(LaunchKeyTest, DroppedOnASlotItIsStoredAnnouncedAndRegistered)
{
    model().handleLaunchKeyDrop(DraggableKey(QStringLiteral("⌃1")), 1, 0);

    EXPECT_TRUE(storedShortcuts().contains(QStringLiteral("org.example.Editor@1/0 key=⌃1")));
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(coordinator.refreshItemHotkeysCount, 1);
    EXPECT_EQ(
        modelLog(),
        (QStringList{"Handling launch-key drop: ⌃1 to ring 1, position 0", "Launch-key drop completed successfully"}));
}

TEST_F(LaunchKeyTest, OneKeyCanSitOnTwoSlots)
{
    addApp(QStringLiteral("org.example.Viewer"), 1, 2);
    // The viewer was added after the model had loaded. Without this reload the model would take
    // 1/2 for an empty slot and ignore the second drop.
    model().loadData();
    model().handleLaunchKeyDrop(DraggableKey(QStringLiteral("K")), 1, 0);
    model().handleLaunchKeyDrop(DraggableKey(QStringLiteral("K")), 1, 2);
    // Keys are not checked for duplicates: the second drop neither fails nor takes the key from
    // the first slot.
    EXPECT_EQ(storedShortcuts().filter(QStringLiteral("key=K")).size(), 2);
}

struct IgnoredKeyDropCase {
    const char* name;
    // Position on ring 1, as laid out in the fixture: 5 holds no record at all, 1 holds the
    // placeholder.
    std::int64_t position;
    const char* message;
};

class IgnoredKeyDropTest : public LaunchKeyTest, public ::testing::WithParamInterface<IgnoredKeyDropCase> { };

// An ignored drop must also stay silent towards the outside: no notification and no refresh, as
// nothing changed that others would have to pick up.
TEST_P(IgnoredKeyDropTest, NothingChanges)
{
    const QStringList before = storedShortcuts();
    model().handleLaunchKeyDrop(DraggableKey(QStringLiteral("⌃1")), 1, GetParam().position);
    EXPECT_EQ(storedShortcuts(), before);
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(coordinator.refreshItemHotkeysCount, 0);
    // Only the last line is compared, because it gives the reason for ignoring the drop.
    EXPECT_EQ(modelLog().last(), QString::fromUtf8(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IgnoredKeyDropTest,
    ::testing::Values(IgnoredKeyDropCase{"emptySlot", 5, "Ignoring launch-key drop on empty slot"},
                      IgnoredKeyDropCase{"placeholder", 1, "Ignoring launch-key drop on empty placeholder shortcut"}),
    caseName<IgnoredKeyDropCase>);

// The counts are totals since SetUp: one from the drop that sets the key and one from its removal.
// The log was emptied in between and holds the removal alone.
TEST_F(LaunchKeyTest, RemovingAKeyStoresAnnouncesAndRegisters)
{
    model().handleLaunchKeyDrop(DraggableKey(QStringLiteral("⌃1")), 1, 0);
    clearLog();

    model().removeLaunchKey(1, 0);

    EXPECT_TRUE(storedShortcuts().contains(QStringLiteral("org.example.Editor@1/0")));
    EXPECT_EQ(posted, 2);
    EXPECT_EQ(coordinator.refreshItemHotkeysCount, 2);
    EXPECT_EQ(modelLog(), QStringList{"Removed launch key from shortcut at ring 1, position 0"});
}

// Slot 1/0 has an app without a key and 1/6 has no record. Both calls return without saving,
// announcing or logging, so a caller need not ask first whether there is a key.
TEST_F(LaunchKeyTest, RemovingFromASlotWithoutKeyDoesNothing)
{
    model().removeLaunchKey(1, 0);
    model().removeLaunchKey(1, 6);
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(coordinator.refreshItemHotkeysCount, 0);
    EXPECT_TRUE(modelLog().isEmpty());
}

TEST_F(LaunchKeyTest, WithoutCoordinatorTheKeyIsStillStored)
{
    // The host may have no coordinator. Saving and announcing do not depend on it; only the
    // refresh of the hotkeys is left out.
    host.coordinator = nullptr;
    model().handleLaunchKeyDrop(DraggableKey(QStringLiteral("⌃1")), 1, 0);
    EXPECT_TRUE(storedShortcuts().contains(QStringLiteral("org.example.Editor@1/0 key=⌃1")));
    EXPECT_EQ(posted, 1);
}

// A cleared slot keeps a nameless record, and its menu comes from the loaded ring at that index.
// Ring 1 is loaded and gives the active menu; ring 4 is not, so the placeholder on 4/1 has none.
TEST_F(RadialModelTest, ClearingASlotLeavesAPlaceholderOfItsRingsMenu)
{
    const auto active = addMenu(QStringLiteral("A"), 0, true);
    addRing(RingSeed::of(1, 8, active->id()));
    const auto cleared = addApp(QStringLiteral("org.example.Editor"), 1, 3, active->id());
    const auto stray = addApp(QStringLiteral("org.example.Stray"), 4, 1); // its ring is not loaded
    auto& model = makeModel();

    model.removeShortcut(cleared);
    // The first removal already replaced a record in the model. The stray shortcut can still be
    // passed, because the test holds its own shared pointer to it.
    model.removeShortcut(stray);

    EXPECT_EQ(storedShortcuts(), (QStringList{"@1/3", "@4/1"}));
    ASSERT_EQ(model.shortcuts().size(), 2);
    EXPECT_EQ(model.shortcuts().at(0)->menuId(), active->id());
    EXPECT_FALSE(model.shortcuts().at(1)->menuId());

    // Clearing a placeholder replaces it with a new one.
    const QUuid before = model.shortcuts().at(0)->id();
    model.removeShortcut(model.shortcuts().at(0));
    EXPECT_EQ(storedShortcuts(), (QStringList{"@1/3", "@4/1"}));
    // The stored list looks the same before and after, so the id is the one sign of the
    // replacement. Code that remembers a placeholder by its id loses it when the slot is cleared
    // again.
    EXPECT_NE(model.shortcuts().at(0)->id(), before);
}

// Both changes of mode are passed on to the host. Both also put the long-press progress back to 0,
// since a press that was under way when the mode changed must not go on counting in the new one.
// The test sets 0.7 and 0.4 first so that a reset can be seen.
TEST_F(RadialModelTest, EditModeFollowsToTheWindowAndResetsTheLongPress)
{
    auto& model = makeModel();
    model.setLongPressProgress(0.7);
    model.setLongPressShortcutId(QUuid::createUuid());

    model.enterEditMode();
    EXPECT_TRUE(model.isEditMode());
    EXPECT_TRUE(host.isEditMode);
    EXPECT_EQ(model.longPressProgress(), 0.0);
    EXPECT_FALSE(model.longPressShortcutId());

    model.setLongPressProgress(0.4);
    model.exitEditMode();
    EXPECT_FALSE(model.isEditMode());
    EXPECT_FALSE(host.isEditMode);
    EXPECT_EQ(model.longPressProgress(), 0.0);
}

// ---- Slot edits while the running-apps filter is on ----

struct RefusedEditCase {
    const char* name;
    // Gets the shortcut on 1/0 as it was stored, because with the filter on the visible list holds
    // running applications. Reordering needs it for its payload; the other edits ignore it.
    std::function<void(RadialMenuViewModel&, const ShortcutPointer& stored)> edit;
};

class RefusedEditTest : public RadialModelTest, public ::testing::WithParamInterface<RefusedEditCase> { };

TEST_P(RefusedEditTest, LeavesTheStoredShortcutsAlone)
{
    addRing(RingSeed::of(1, 8));
    const auto stored = addShortcut(QStringLiteral("site"), 1, 0);
    addApp(QStringLiteral("org.example.Mail"), 1, 1);
    // Mail is running and also stored on 1/1, Chat is running without a stored shortcut, and the
    // site on 1/0 is stored but no running application. The filtered ring and the stored slots
    // therefore differ, and an edit aimed at one could hit something else in the other.
    runningApps.setApplications({FakeRunningApps::app(QStringLiteral("org.example.Mail"), QStringLiteral("Mail")),
                                 FakeRunningApps::app(QStringLiteral("org.example.Chat"), QStringLiteral("Chat"))});
    auto& model = makeModel();
    model.prepareForPresentation(true);
    model.toggleRunningAppsFilter();
    // A precondition: if the model still took edits here, the cases would test something other
    // than the refusal.
    ASSERT_FALSE(model.acceptsSlotEdits());
    const QStringList before = storedShortcuts();
    // The message must come from the edit itself and not from switching the filter on.
    clearLog();

    GetParam().edit(model, stored);

    // Compares names, slots and keys in the store, so neither a changed record nor an added
    // placeholder goes unnoticed.
    EXPECT_EQ(storedShortcuts(), before);
    EXPECT_TRUE(modelLog().contains(QStringLiteral("Slot edits are ignored while the running-apps filter is on")))
        << modelLog().join('\n').toStdString();
    EXPECT_FALSE(model.draggedShortcut());
    EXPECT_TRUE(model.temporaryPositions().isEmpty());
}

// The targets cover taken and free slots: most drops aim at the site on 1/0, the folder at the
// free 1/2 and the launch key at Mail on 1/1. Each of them would change the store with the filter
// off, so an unchanged store shows the refusal and not an edit without effect.
INSTANTIATE_TEST_SUITE_P(
    Edits, RefusedEditTest,
    ::testing::Values(
        RefusedEditCase{"appDrop",
                        [](RadialMenuViewModel& m, const ShortcutPointer&) {
                            m.handleAppDrop(
                                DraggableApp(QStringLiteral("X"), QStringLiteral("x"), std::nullopt, std::nullopt), 1,
                                0);
                        }},
        RefusedEditCase{"folderDrop",
                        [](RadialMenuViewModel& m, const ShortcutPointer&) {
                            m.handleFolderDrop(DraggableFolder(QStringLiteral("X"), QStringLiteral("/x"), std::nullopt),
                                               1, 2);
                        }},
        RefusedEditCase{"websiteDrop",
                        [](RadialMenuViewModel& m, const ShortcutPointer&) {
                            m.handleWebsiteDrop(DraggableWebsite(QStringLiteral("X"), QStringLiteral("https://x"),
                                                                 std::nullopt, std::nullopt),
                                                1, 0);
                        }},
        RefusedEditCase{"fileDrop",
                        [](RadialMenuViewModel& m, const ShortcutPointer&) {
                            m.handleFileDrop(DraggableFile(QStringLiteral("X"), QStringLiteral("/x"), std::nullopt), 1,
                                             0);
                        }},
        RefusedEditCase{"terminalCommandDrop",
                        [](RadialMenuViewModel& m, const ShortcutPointer&) {
                            m.handleTerminalCommandDrop(DraggableTerminalCommand(QStringLiteral("X"),
                                                                                 QStringLiteral("x"), std::nullopt,
                                                                                 std::nullopt),
                                                        1, 0);
                        }},
        RefusedEditCase{"launchKeyDrop",
                        [](RadialMenuViewModel& m, const ShortcutPointer&) {
                            m.handleLaunchKeyDrop(DraggableKey(QStringLiteral("K")), 1, 1);
                        }},
        RefusedEditCase{"clearing",
                        [](RadialMenuViewModel& m, const ShortcutPointer&) {
                            // Takes what the filtered ring shows first, as a user clearing a
                            // visible slot would.
                            m.removeShortcut(m.cachedVisibleShortcuts().first());
                        }},
        RefusedEditCase{"reordering",
                        [](RadialMenuViewModel& m, const ShortcutPointer& stored) {
                            // Uses the id of a stored shortcut and a free target, so that the drop
                            // cannot fail for an unknown id or for landing on its own slot.
                            m.reorderShortcut(
                                DraggableShortcut(stored->id(), stored->name(), std::nullopt, 1, 0, std::nullopt), 1,
                                5);
                        }},
        RefusedEditCase{"dragging",
                        [](RadialMenuViewModel& m, const ShortcutPointer&) {
                            // The drag is refused at its start, and the hover and the release that
                            // the view still sends find no drag to act on. The point lies 150 to
                            // the right of the middle of a 500 by 500 view.
                            m.startDrag(m.cachedVisibleShortcuts().first());
                            m.updateDragHover(QPointF(400, 250), QSizeF(500, 500));
                            m.endDrag();
                        }}),
    caseName<RefusedEditCase>);

// The refusal at the start of a drag is not enough: this drag began while edits were allowed. Its
// slide has already put A on 1/1 and B on 1/0 as temporary places, and the release with the filter
// on must not write them.
TEST_F(RadialModelTest, ADragUnderWayWhenTheFilterComesOnIsNotSaved)
{
    addRing(RingSeed::of(1, 8));
    const auto a = addApp(QStringLiteral("org.example.A"), 1, 0);
    addApp(QStringLiteral("org.example.B"), 1, 1);
    auto& model = makeModel();
    model.prepareForPresentation(true);
    model.startDrag(a);
    // Gives the drag something to save. Without moved slots, a release that did store them would
    // leave the same list and the test would prove nothing.
    ASSERT_TRUE(model.calculateSlidingPositions(a->id(), {1, 0}, {1, 1}));
    model.toggleRunningAppsFilter();
    const QStringList before = storedShortcuts();

    model.endDrag();

    EXPECT_EQ(storedShortcuts(), before);
    EXPECT_FALSE(model.draggedShortcut());
}

// Removing a key is not among the refused edits. It names the record by ring and position, and the
// stored shortcut on 1/1 keeps its slot, name and target.
TEST_F(RadialModelTest, LaunchKeysCanStillBeRemovedWithTheFilterOn)
{
    addRing(RingSeed::of(1, 8));
    addShortcut(QStringLiteral("org.example.Mail"), 1, 1, QStringLiteral("org.example.Mail"), std::nullopt,
                QStringLiteral("M"));
    runningApps.setApplications({FakeRunningApps::app(QStringLiteral("org.example.Mail"), QStringLiteral("Mail"))});
    auto& model = makeModel();
    model.toggleRunningAppsFilter();
    ASSERT_TRUE(model.showOnlyRunningApps());

    model.removeLaunchKey(1, 1);

    EXPECT_EQ(storedShortcuts(), QStringList{"org.example.Mail@1/1"});
    // The refresh is needed here as with the filter off, since the coordinator would otherwise not
    // be told that the key is gone.
    EXPECT_EQ(coordinator.refreshItemHotkeysCount, 1);
}

} // namespace
