// The hot-keys-only patch of ~/.quorbirc: only the hot-key settings and the launch keys of
// shortcuts and menus change, everything else of the file is written back as it was read.
#include "ConfigServiceFixture.h"

#include "QtPrinters.h"

#include "platform/log/LogStore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace quorbi;

namespace {

// Drives exportHotkeysOnly() against a seeded store and a file at configPath(), then judges the
// result by what is on disk, in the backup folder and in the log. A test seeds the store first,
// takes a settings object from it, changes that object where needed, writes the file to be patched
// and then exports. With no file, the call must give the same bytes as exportConfig(). With a JSON
// object it must merge keys into it and back up the old file; with input it cannot merge it must
// return an error, leave the file alone and make no backup.
class HotkeysOnlyExportTest : public ConfigServiceTest {
protected:
    // Text that does not parse gives an empty object here, so a broken file shows up as a failed
    // comparison and not as a crash.
    QJsonObject writtenObject() { return QJsonDocument::fromJson(readFile(configPath())).object(); }

    // QUuid prints lower-case digits, while the patch matches ids in upper case; a file entry
    // built without toUpper() would count as unknown.
    static QString idText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }
};

} // namespace

TEST_F(HotkeysOnlyExportTest, WithoutAFileItIsTheFullExport)
{
    seed({shortcut("a", 1, 0)});
    auto current = settings();
    // The reference goes to another path, so configPath() still does not exist when the hot-keys
    // export looks for it.
    ASSERT_TRUE(service().exportConfig(*current, homeFile("full.json")).ok());

    const auto written = service().exportHotkeysOnly(*current);

    ASSERT_TRUE(written.ok());
    EXPECT_EQ(written.value(), configPath());
    // Comparing bytes also covers key order and spacing, which comparing parsed objects would
    // miss.
    EXPECT_EQ(readFile(configPath()), readFile(homeFile("full.json")));
    EXPECT_TRUE(logged("config").contains("No existing ~/.quorbirc — falling back to full export for hotkeys save"));
}

TEST_F(HotkeysOnlyExportTest, OnlyTheHotKeysChangeAndEverythingElseIsKept)
{
    // The stored items cover the ways an entry can change: "with" gains K where the file has no
    // hot key, "without" loses OLD, the main menu goes from ⌘1 to ⌘9, and "cleared" loses ⌘2.
    // "lower" has the key L, but its file entry must not receive it.
    auto withKey = shortcut("with", 1, 0);
    withKey->setHotkey(QStringLiteral("K"));
    auto withoutKey = shortcut("without", 1, 1);
    auto lower = shortcut("lower", 1, 2);
    lower->setHotkey(QStringLiteral("L"));
    auto main = menu("Main Menu", 0, true, QStringLiteral("⌘9"));
    auto cleared = menu("Cleared", 1, false);
    seed({withKey, withoutKey, lower, main, cleared});
    auto current = settings();
    current->setGlobalHotkey(QStringLiteral("⌃Space"));
    // An absent setting has to delete its key from the file: "Z" here and 1.5 for the badge scale
    // below must both disappear, not stay behind as old values.
    current->setMenuCycleHotkey(std::nullopt);
    current->setLaunchKeyBadgeScale(std::nullopt);
    // False is a value, not an absence, so this key must be written although the file did not have
    // it.
    current->setLaunchKeyBadgeHidden(false);
    current->setRunningAppsFilterHotkey(QStringLiteral("F"));

    // No seeded item has this id, so the entries carrying it must keep their hot keys.
    const QString unknownId = QStringLiteral("00000000-0000-0000-0000-000000000001");
    // Mixes keys the patch owns with keys it must carry through: a null, a number, a nested object
    // and an old export time. Among the shortcuts, a lower-case id, a numeric id and an unknown id
    // each fail to match and must keep "stays".
    QJsonObject file{
        {"globalHotkey", "⌥Space"},
        {"menuCycleHotkey", "Z"},
        {"launchKeyBadgeScale", 1.5},
        {"theme", "dark"},
        {"version", "2.0"},
        {"exportMetadata", QJsonObject{{"exportSource", "manual"}, {"exportedAt", "2024-01-01T00:00:00Z"}}},
        {"futureKey", QJsonValue::Null},
        {"count", 12},
        {"shortcuts",
         QJsonArray{QJsonObject{{"id", idText(withKey->id())}, {"name", "with"}},
                    QJsonObject{{"id", idText(withoutKey->id())}, {"hotkey", "OLD"}},
                    QJsonObject{{"id", idText(lower->id()).toLower()}, {"hotkey", "stays"}},
                    QJsonObject{{"id", 42}, {"hotkey", "stays"}}, QJsonObject{{"id", unknownId}, {"hotkey", "stays"}}}},
        {"menus",
         QJsonArray{QJsonObject{{"id", idText(main->id())}, {"hotkey", "⌘1"}},
                    QJsonObject{{"id", idText(cleared->id())}, {"hotkey", "⌘2"}},
                    QJsonObject{{"id", unknownId}, {"hotkey", "⌘3"}}}},
    };
    writeFile(configPath(), QJsonDocument(file).toJson());

    const auto written = service().exportHotkeysOnly(*current);

    ASSERT_TRUE(written.ok()) << written.error().errorDescription().toStdString();
    const QByteArray bytes = readFile(configPath());
    // Pins the written form: two-space indents, a space before the colon and sorted keys with
    // capitals first, so "exportSource" precedes "exportedAt". The input was written by
    // QJsonDocument with four spaces and no space before the colon, so this start cannot be left
    // over from it.
    EXPECT_TRUE(bytes.startsWith("{\n  \"count\" : 12,\n  \"exportMetadata\" : {\n    \"exportSource\" : \"manual\""))
        << bytes.left(120).toStdString();
    // Starting from the input and editing just the owned keys makes any other difference in the
    // written file fail the comparison, including a refreshed "exportedAt".
    QJsonObject expected = file;
    expected["globalHotkey"] = "⌃Space";
    expected["globalMouseShortcut"] = current->globalMouseShortcut();
    expected.remove("menuCycleHotkey");
    expected.remove("launchKeyBadgeScale");
    expected["launchKeyBadgeHidden"] = false;
    expected["runningAppsFilterHotkey"] = "F";
    // toArray() returns a copy, so the edited array has to be assigned back to the object
    // afterwards.
    QJsonArray shortcuts = expected["shortcuts"].toArray();
    shortcuts[0] = QJsonObject{{"id", idText(withKey->id())}, {"name", "with"}, {"hotkey", "K"}};
    shortcuts[1] = QJsonObject{{"id", idText(withoutKey->id())}};
    expected["shortcuts"] = shortcuts;
    QJsonArray menus = expected["menus"].toArray();
    menus[0] = QJsonObject{{"id", idText(main->id())}, {"hotkey", "⌘9"}};
    menus[1] = QJsonObject{{"id", idText(cleared->id())}};
    expected["menus"] = menus;
    // The test leaves these settings as settings() gave them. One with a value must appear in the
    // file, and one without must not, so the expectation follows the settings object and assumes
    // no defaults.
    const std::pair<const char*, std::optional<QString>> unchangedByTheTest[] = {
        {"modifierDoubleTapKey", current->modifierDoubleTapKey()},
        {"trackpadGestureTrigger", current->trackpadGestureTrigger()},
        {"launchKeyBadgePosition", current->launchKeyBadgePosition()},
        {"launchKeyBadgeColor", current->launchKeyBadgeColor()},
    };
    for (const auto& [key, value] : unchangedByTheTest) {
        if (value)
            expected[key] = *value;
    }
    // Both sides go through the same printer, so layout plays no part and a failure shows readable
    // text.
    EXPECT_EQ(QJsonDocument(writtenObject()).toJson().toStdString(), QJsonDocument(expected).toJson().toStdString());
    EXPECT_TRUE(bytes.contains("\"futureKey\" : null"));
    EXPECT_EQ(backupNames(), QStringList{".quorbirc-backup-20250314T10-15-30"});
    EXPECT_TRUE(logged("config").contains("Hotkeys-only patch written to: " + configPath()));

    // Each patch leaves one more backup of the file before it.
    const QByteArray firstPatch = readFile(configPath());
    // The second patch falls on the same second as the first, so its backup needs the suffix "-2"
    // to avoid replacing the earlier one. It must hold the result of the first patch, not the
    // original file.
    ASSERT_TRUE(service().exportHotkeysOnly(*current).ok());
    EXPECT_EQ(backupNames().size(), 2);
    EXPECT_EQ(readFile(backupFolder() + "/.quorbirc-backup-20250314T10-15-30-2"), firstPatch);
}

TEST_F(HotkeysOnlyExportTest, AFileThatCannotBePatchedIsLeftAsItWas)
{
    seed({shortcut("a", 1, 0), menu("Main Menu", 0, true, QStringLiteral("⌘1"))});
    const struct {
        const char* what;
        QByteArray contents;
        // Empty means that no table is hidden and the failure has to come from the file's
        // contents.
        QString hiddenTable;
        QString description; // exportFailed's description, or its start
        // Whether exactly one error line is expected in the log; otherwise there must be none.
        bool logged;
    } cases[] = {
        {"a list", "[1, 2]", {}, "Existing ~/.quorbirc is not a JSON object", false},
        {"a lone value", "42", {}, "", true},
        {"not JSON", "{ broken", {}, "", true},
        {"shortcuts cannot be read", "{}", "ZSHORTCUT", "", true},
        {"menus cannot be read", "{}", "ZMENU", "", true},
        // Written before the menus were made anew: none of its ids is stored any more.
        {"other menus",
         R"({"globalHotkey": "X", "menus": [{"id": "00000000-0000-0000-0000-000000000001", "hotkey": "1"}],)"
         R"( "shortcuts": [{"id": "00000000-0000-0000-0000-000000000002", "hotkey": "2"}]})",
         {},
         "Existing ~/.quorbirc holds other menus",
         false},
    };
    for (const auto& c : cases) {
        writeFile(configPath(), c.contents);
        // Removing backups before each case lets the later check show that this very call made
        // none, which means a refusal must come before the backup step.
        QDir(backupFolder()).removeRecursively();
        // The settings are read while the tables are still there, and the log is cleared after
        // that, so both the error and its log line belong to the export call.
        auto current = settings();
        log::LogStore::shared().clear();
        // Lives for one iteration, so the hiding object is destroyed before the next case reads
        // its settings.
        std::optional<HiddenStoreTable> hidden;
        if (!c.hiddenTable.isEmpty())
            hidden.emplace(file(), c.hiddenTable);

        const auto written = service().exportHotkeysOnly(*current);

        ASSERT_FALSE(written.ok()) << c.what;
        EXPECT_EQ(written.error().kind(), ConfigurationError::Kind::exportFailed) << c.what;
        EXPECT_TRUE(written.error().text().startsWith(c.description)) << c.what;
        EXPECT_FALSE(written.error().text().isEmpty()) << c.what;
        EXPECT_EQ(readFile(configPath()), c.contents) << c.what;
        EXPECT_FALSE(QFileInfo::exists(backupFolder())) << c.what;
        const QStringList errors = loggedWithLevel("config").filter(QRegularExpression("^error: "));
        if (c.logged)
            EXPECT_EQ(errors.size(), 1) << c.what;
        else
            EXPECT_TRUE(errors.isEmpty()) << c.what;
    }
}
