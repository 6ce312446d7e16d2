/*
 * Runs the whole program under the ProgramTest fixture and drives its tray menu by triggering the
 * menu's actions. File dialogs, notices, key grabs and timers are test doubles: a test triggers an
 * action, answers the pending dialog, then reads the flags and texts of the tray menu and the
 * notices shown. Export and import work on real files in a temporary folder, and settings and
 * menus go through the program's own repositories. Where the program handles something through the
 * event queue, the test must let the queue run before it looks.
 */
#include "ProgramFixture.h"

#include "QtPrinters.h"

#include "app/AppCoordinator.h"
#include "app/ServiceContainer.h"
#include "app/TrayMenu.h"
#include "model/AppSettings.h"
#include "model/Menu.h"
#include "model/MenuRepository.h"
#include "model/ProgramNotifications.h"
#include "model/SettingsRepository.h"
#include "platform/notify/NotificationCenter.h"
#include "services/DefaultConfigurationService.h"
#include "services/UpdateManaging.h"
#include "shared/WindowManaging.h"
#include "triggers/HotkeyText.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QShortcutEvent>
#include <QSignalSpy>

using namespace quorbi;
using namespace std::chrono_literals;

namespace {

// The key grabber takes Carbon modifier bits, not Qt's, so the presses below use this value.
constexpr std::uint32_t ctrl = triggers::CarbonModifier::control;

class TrayMenuTest : public ProgramTest {
protected:
    // Each test begins with a program that has finished launching. Notices raised on the way are
    // thrown away, so the counts in the tests start from zero.
    TrayMenuTest()
    {
        start();
        launch();
        notices.clear();
    }

    TrayMenu& tray() { return program->trayMenu(); }
    ServiceContainer& container() { return program->serviceContainer(); }
    // Asks the repository on every call and keeps no pointer, so a test that reads after an import
    // sees what the repository holds then.
    std::shared_ptr<AppSettings> settings() { return container().settingsRepository().getSettings(); }

    std::shared_ptr<Menu> addMenu(const QString& name, qint64 index, std::optional<QString> hotkey)
    {
        auto menu = Menu::create({QUuid::createUuid(), name, index, false, std::move(hotkey)});
        // Expected, not asserted, because ASSERT_TRUE cannot be used in a function that returns a
        // value. Saving puts the menu in the repository; its key is in force only after
        // registerMenuHotkeys().
        EXPECT_TRUE(container().menuRepository().save(menu));
        return menu;
    }

    // Holds the files a test exports or imports and is removed with the fixture.
    QTemporaryDir files;
};

TEST_F(TrayMenuTest, HoldsSixItemsInFiveGroups)
{
    QStringList items;
    // Separators are written as "-", so one list checks texts, order and grouping: four separators
    // between six items make five groups.
    for (const QAction* action : tray().menu()->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items,
              (QStringList{"Show Menu", "-", "Settings...", "-", "Export Config...", "Import Config...", "-",
                           "Check for Updates...", "-", "Quit Quorbi"}));
    for (const QAction* action : tray().menu()->actions())
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    EXPECT_EQ(tray().settingsAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_EQ(tray().quitAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
}

TEST_F(TrayMenuTest, ShowMenuCarriesTheMainChordAsItChanges)
{
    // The chord a freshly launched program starts with, before any setting is changed.
    EXPECT_EQ(tray().showMenuAction()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Space));

    // A tray host reads the menu without asking first: a saved setting shows at once.
    settings()->setGlobalHotkey(QStringLiteral("⌃⌥K"));
    ASSERT_TRUE(container().settingsRepository().saveSettings());
    // Saving alone is not taken as the signal: the test posts the notification itself and reads
    // the shortcut straight after, without opening the menu or turning the event loop. "⌃⌥K" must
    // then read as Ctrl+Alt+K.
    notify::NotificationCenter::shared().post(ProgramNotifications::settingsChanged);
    EXPECT_EQ(tray().showMenuAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K));

    // An empty hot key means no chord, so the old one must disappear from the item and not linger.
    settings()->setGlobalHotkey(QString());
    ASSERT_TRUE(container().settingsRepository().saveSettings());
    notify::NotificationCenter::shared().post(ProgramNotifications::settingsChanged);
    EXPECT_TRUE(tray().showMenuAction()->shortcut().isEmpty());
}

TEST_F(TrayMenuTest, TheChordOfShowMenuNeverFiresIt)
{
    QSignalSpy triggered(tray().showMenuAction(), &QAction::triggered);
    QShortcutEvent shortcut(tray().showMenuAction()->shortcut(), 0);
    // A plain QAction answers a shortcut event by emitting triggered. This item shows its chord
    // only as a label, since the global hot key already acts on it; firing here too would handle
    // one press twice.
    QCoreApplication::sendEvent(tray().showMenuAction(), &shortcut);
    EXPECT_EQ(triggered.count(), 0);
}

TEST_F(TrayMenuTest, ShowMenuShowsTheRingAndNeverHidesIt)
{
    WindowManaging& window = container().windowManager();
    // Hidden first, so the first trigger has something to do. The second comes while the ring is
    // visible, where a toggle would hide it again.
    window.hideMenu();
    tray().showMenuAction()->trigger();
    EXPECT_TRUE(window.isMenuVisible());
    tray().showMenuAction()->trigger();
    EXPECT_TRUE(window.isMenuVisible());
}

TEST_F(TrayMenuTest, TheUpdateItemFollowsTheCheck)
{
    tray().updateAction()->trigger();
    EXPECT_EQ(tray().updateAction()->text(), QStringLiteral("Checking for Updates..."));
    EXPECT_FALSE(tray().updateAction()->isEnabled());
    // Moves the test's scheduler on by three seconds without waiting; by then the check is over
    // and the item is usable again.
    scheduler.advance(3000ms);
    EXPECT_EQ(tray().updateAction()->text(), QStringLiteral("Check for Updates..."));
    EXPECT_TRUE(tray().updateAction()->isEnabled());
}

TEST_F(TrayMenuTest, ExportAsksWhereAndTellsHowItWent)
{
    tray().exportAction()->trigger();
    ASSERT_EQ(dialogs.pendingCount(), 1);
    // A reference into the recorded requests, so it is read only before the second export below
    // adds another.
    const FileDialogRequest& request = dialogs.requests().back();
    EXPECT_EQ(request.mode, FileDialogRequest::Mode::save);
    EXPECT_EQ(request.title, QStringLiteral("Export Configuration"));
    EXPECT_EQ(request.suggestedName, QStringLiteral("quorbirc"));
    EXPECT_EQ(request.folder, QDir::homePath());
    EXPECT_EQ(request.nameFilters, (QStringList{"JSON (*.json)", "Plain text (*.txt)", "All files (*)"}));
    EXPECT_TRUE(request.canCreateFolders);
    EXPECT_EQ(request.parent, nullptr);

    // Cancelled: nothing written, nothing recorded, nothing shown.
    dialogs.answerPending(std::nullopt);
    EXPECT_FALSE(tray().showExportSuccess());
    EXPECT_FALSE(tray().showImportError());
    EXPECT_TRUE(notices.empty());

    const QString path = files.filePath(QStringLiteral("quorbirc"));
    tray().exportAction()->trigger();
    dialogs.answerPending(path);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(tray().showExportSuccess());
    EXPECT_EQ(tray().exportedFilePath(), path);
    // Exactly one notice after two exports: the cancelled one added none.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].messageText, QStringLiteral("Configuration Exported"));
    EXPECT_EQ(notices[0].informativeText, path);
}

TEST_F(TrayMenuTest, AFailedExportIsShownWithItsText)
{
    // A plain file stands where the export path needs a folder, so the write fails whatever rights
    // the user running the tests has.
    QFile blocker(files.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    tray().exportAction()->trigger();
    dialogs.answerPending(files.filePath(QStringLiteral("blocker/quorbirc")));

    EXPECT_FALSE(tray().showExportSuccess());
    // Export failures use the same flag and text as import failures; showImportError() does not
    // mean that an import was tried.
    EXPECT_TRUE(tray().showImportError());
    EXPECT_TRUE(tray().errorMessage().startsWith(QStringLiteral("Failed to export config: ")))
        << tray().errorMessage().toStdString();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].messageText, QStringLiteral("Export Failed"));
    EXPECT_EQ(notices[0].informativeText, tray().errorMessage());
}

TEST_F(TrayMenuTest, AnUndecodableFileChangesNothingAndIsShown)
{
    const QString path = files.filePath(QStringLiteral("broken.json"));
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{ this is not json");
    broken.close();
    const QString hotkeyBefore = settings()->globalHotkey();
    // Counted before the import, so the check below sees only registrations the import itself
    // would cause.
    const int registerCallsBefore = grabber.registerCalls();
    // Declared before the observer, so it is destroyed after it; the callbacks write into this
    // list by reference. The name is captured by value because the loop's reference ends with each
    // pass.
    std::vector<QString> posted;
    QObject observer;
    for (const QString& name :
         {ProgramNotifications::settingsChanged, ProgramNotifications::shortcutsChanged,
          ProgramNotifications::ringConfigurationChanged, ProgramNotifications::activeMenuChanged})
        notify::NotificationCenter::shared().observe(name, &observer, [&posted, name] { posted.push_back(name); });

    tray().importAction()->trigger();
    ASSERT_EQ(dialogs.requests().back().title, QStringLiteral("Import Configuration"));
    EXPECT_EQ(dialogs.requests().back().mode, FileDialogRequest::Mode::openFile);
    dialogs.answerPending(path);

    EXPECT_TRUE(tray().showImportError());
    EXPECT_FALSE(tray().showImportSuccess());
    EXPECT_TRUE(tray().errorMessage().startsWith(QStringLiteral("Failed to decode")))
        << tray().errorMessage().toStdString();
    // A file that cannot be decoded must be turned down before anything is applied: no
    // notification, no new key registration, the same main hot key.
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(grabber.registerCalls(), registerCallsBefore) << "no trigger was registered again";
    EXPECT_EQ(settings()->globalHotkey(), hotkeyBefore);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].messageText, QStringLiteral("Import Failed"));
    EXPECT_EQ(notices[0].informativeText, tray().errorMessage());
}

// The menus an import brings replace the old menus' own keys: an old key must not open
// whichever imported menu has its index.
TEST_F(TrayMenuTest, AnImportPutsTheImportedMenuKeysInPlaceOfTheOldOnes)
{
    addMenu(QStringLiteral("Work"), 1, QStringLiteral("⌃1"));
    addMenu(QStringLiteral("Play"), 2, QStringLiteral("⌃2"));
    program->appCoordinator().registerMenuHotkeys();
    // Shows that an old key works before the import. Without this, its silence afterwards would
    // prove nothing.
    ASSERT_TRUE(grabber.pressCharacter(U'2', ctrl));
    // The press is handled through the event queue, so it must be worked off before the test goes
    // on.
    QCoreApplication::processEvents();

    // The document to import: the same menus with other keys, and another main hot key.
    const QString path = files.filePath(QStringLiteral("import.json"));
    // Starting from a real export keeps the document complete and valid; only the keys are changed
    // by hand below.
    ASSERT_TRUE(container().configurationService().exportConfig(*settings(), path).ok());
    QFile exported(path);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    QJsonObject document = QJsonDocument::fromJson(exported.readAll()).object();
    exported.close();
    QJsonArray menus = document.value(QStringLiteral("menus")).toArray();
    for (qsizetype i = 0; i < menus.size(); ++i) {
        QJsonObject menu = menus[i].toObject();
        const QString name = menu.value(QStringLiteral("name")).toString();
        if (name == QStringLiteral("Work"))
            menu.insert(QStringLiteral("hotkey"), QStringLiteral("⌃5"));
        else if (name == QStringLiteral("Play"))
            menu.remove(QStringLiteral("hotkey"));
        // toObject() gives a copy, so the changed menu must be put back into the array, and the
        // array into the document after the loop.
        menus[i] = menu;
    }
    document.insert(QStringLiteral("menus"), menus);
    document.insert(QStringLiteral("globalHotkey"), QStringLiteral("⌃⌥J"));
    // Truncate drops the old text; otherwise the end of a longer earlier document could remain
    // after the new one.
    ASSERT_TRUE(exported.open(QIODevice::WriteOnly | QIODevice::Truncate));
    exported.write(QJsonDocument(document).toJson());
    // Closing writes out the buffered bytes before the import opens the same path.
    exported.close();

    std::vector<QString> posted;
    QObject observer;
    for (const QString& name :
         {ProgramNotifications::settingsChanged, ProgramNotifications::shortcutsChanged,
          ProgramNotifications::ringConfigurationChanged, ProgramNotifications::activeMenuChanged})
        notify::NotificationCenter::shared().observe(name, &observer, [&posted, name] { posted.push_back(name); });

    tray().importAction()->trigger();
    dialogs.answerPending(path);

    EXPECT_TRUE(tray().showImportSuccess()) << tray().errorMessage().toStdString();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].messageText, QStringLiteral("Configuration Imported"));
    // Both the order and the number count: three notifications, each once. activeMenuChanged is
    // observed too, so that posting it would fail the test.
    EXPECT_EQ(
        posted,
        (std::vector<QString>{ProgramNotifications::settingsChanged, ProgramNotifications::ringConfigurationChanged,
                              ProgramNotifications::shortcutsChanged}));

    // The old keys are gone, the imported ones in force.
    EXPECT_FALSE(grabber.pressCharacter(U'1', ctrl));
    // "Play" lost its key in the document, so Ctrl+2 must be free, just as Ctrl+1 is after "Work"
    // moved to Ctrl+5.
    EXPECT_FALSE(grabber.pressCharacter(U'2', ctrl));
    EXPECT_EQ(registrationsOf(102), 0);
    // The registration numbers here are 100 plus the menu's index: 101 for "Work" at index 1, 102
    // for "Play" at index 2. Exactly one for 101 shows that the new key replaced the old one and
    // was not added to it.
    ASSERT_EQ(registrationsOf(101), 1);
    ASSERT_TRUE(grabber.pressCharacter(U'5', ctrl));
    QCoreApplication::processEvents();
    // The new key not only exists but leads to the right menu.
    EXPECT_EQ(container().menuRepository().fetchActiveMenu()->name(), QStringLiteral("Work"));
    // The main hot key is the imported one.
    const auto chord = triggers::parseHotkeyString(QStringLiteral("⌃⌥J"));
    // The chord is parsed into key code and modifiers, the form in which the grabber takes a
    // press; an unreadable text would give nothing to dereference.
    ASSERT_TRUE(chord);
    EXPECT_TRUE(grabber.press(chord->keyCode, chord->modifiers));
}

} // namespace
