// Export of the store to the configuration file, import of a document from it, the error texts,
// validation and the helpers the settings window uses: over a real store and real files.
#include "ConfigServiceFixture.h"

#include "QtPrinters.h"

#include "platform/log/LogStore.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

using namespace quorbi;

namespace {

using Kind = ConfigurationError::Kind;

// The expected texts are complete, not prefixes, so one changed word, bullet or full stop in
// errorDescription fails here. The tests further down often compare only the kind or the start of
// a text and leave the rest to this table.
TEST(ConfigurationErrorText, EveryCaseHasItsText)
{
    const struct {
        ConfigurationError error;
        QString text;
    } cases[] = {
        {ConfigurationError::fileNotFound("/home/u/.quorbirc"), "Config file not found at: /home/u/.quorbirc"},
        {ConfigurationError::unsupportedVersion("3.0"), "Unsupported config version: 3.0. Please update Quorbi."},
        {ConfigurationError::importFailed("boom"), "Failed to import config: boom"},
        {ConfigurationError::exportFailed("boom"), "Failed to export config: boom"},
        {ConfigurationError::decodingFailed("rings → Index 0 → radius", "Type mismatch - expected Double: x"),
         "Failed to decode 'rings → Index 0 → radius': Type mismatch - expected Double: x. The config file may be "
         "corrupted or from an incompatible version."},
        // The decoder's own descriptions end in a full stop; the message does not double it.
        {ConfigurationError::decodingFailed("data", "Data corrupted: The given data was not valid JSON: illegal value at "
                                                    "offset 35."),
         "Failed to decode 'data': Data corrupted: The given data was not valid JSON: illegal value at offset 35. The "
         "config file may be corrupted or from an incompatible version."},
        {ConfigurationError::validationFailed({"Global hotkey is empty", "Duplicate menu indices found"}),
         "Configuration validation failed:\n\u2022 Global hotkey is empty\n\u2022 Duplicate menu indices found"},
        {ConfigurationError::backupFailed("disk full"),
         "Failed to create backup: disk full. Export was cancelled to prevent data loss."},
        {ConfigurationError::cancelled(), "Operation cancelled by user"},
    };
    // EXPECT rather than ASSERT keeps the loop going after a mismatch, so one run reports every
    // wrong text.
    for (const auto& c : cases)
        EXPECT_EQ(c.error.errorDescription(), c.text);
}

// The version is compared as text, not as a number: "2" and "2.00" are refused although they equal
// 2.0, and so is " 2.0" with its leading space. A document without a version is accepted, while
// one with an empty version is not.
TEST(ConfigVersion, OnlyTheExactTextsOneAndTwoAreSupported)
{
    const struct {
        std::optional<QString> version;
        bool supported;
    } cases[] = {
        {std::nullopt, true}, {"1.0", true},  {"2.0", true},   {"2", false},
        {"2.00", false},      {"3.0", false}, {" 2.0", false}, {"", false},
    };
    // An absent version is printed as (none), which keeps it apart from the empty string in the
    // same table.
    for (const auto& c : cases)
        EXPECT_EQ(DefaultConfigurationService::isSupportedConfigVersion(c.version), c.supported)
            << c.version.value_or("(none)").toStdString();
}

// A default document needs only a hot key to pass validation. The first validation case changes
// nothing and so confirms this baseline; the others rely on it to show just the issue they cause.
ConfigData validDocument()
{
    ConfigData config;
    config.globalHotkey = QStringLiteral("⌥Space");
    return config;
}

// Draws a new id on each call, so two rings made with the same index collide on the index alone. A
// test that wants equal ids has to assign them afterwards.
RingData ringData(qint64 index, std::optional<QUuid> menuId)
{
    RingData data;
    data.id = QUuid::createUuid();
    data.index = index;
    data.menuId = menuId;
    return data;
}

// Also draws a new id each time. All shortcuts are named "s", which is harmless because validation
// raises no issue about repeated names.
ShortcutData shortcutData(qint64 ringIndex, qint64 position, std::optional<QUuid> menuId)
{
    ShortcutData data;
    data.id = QUuid::createUuid();
    data.name = QStringLiteral("s");
    data.ringIndex = ringIndex;
    data.positionInRing = position;
    data.menuId = menuId;
    return data;
}

// Equal names again with new ids, which leaves the index and the active flag as the values a case
// can make clash.
MenuData menuData(qint64 index, bool active)
{
    MenuData data;
    data.id = QUuid::createUuid();
    data.name = QStringLiteral("m");
    data.index = index;
    data.isActive = active;
    return data;
}

} // namespace

// Each case makes one change to a valid document and compares the whole list of issues, so an
// extra issue or another order fails as surely as a missing one. An empty list is an issue for
// rings and shortcuts but not for menus.
TEST_F(ConfigServiceTest, ValidationNamesEachOffendingGroup)
{
    // The id is given in lower case with braces, while the issues must show it in upper case
    // without them, as textA does.
    const QUuid menuA = QUuid::fromString(QStringLiteral("{e621e1f8-c36c-495a-93fc-0c247a3e6e5f}"));
    const QUuid menuB = QUuid::createUuid();
    const QString textA = QStringLiteral("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");

    const struct {
        const char* what;
        std::function<void(ConfigData&)> change;
        QStringList issues;
    } cases[] = {
        {"valid", [](ConfigData&) {}, {}},
        {"empty hot key", [](ConfigData& c) { c.globalHotkey.clear(); }, {"Global hotkey is empty"}},
        {"blank hot key is not empty", [](ConfigData& c) { c.globalHotkey = " "; }, {}},
        {"empty rings", [](ConfigData& c) { c.rings = QList<RingData>(); }, {"Rings array is present but empty"}},
        {"same ring index in one menu",
         [&](ConfigData& c) {
             // The two rings differ in id, so the shared index 1 under menuA is the only clash.
             c.rings = QList<RingData>{ringData(1, menuA), ringData(1, menuA)};
         },
         {"Duplicate ring indices found for menu " + textA}},
        {"same ring index in two menus",
         [&](ConfigData& c) {
             // A ring index has to be unique within its menu only: index 1 under menuA and index 1
             // under menuB do not clash.
             c.rings = QList<RingData>{ringData(1, menuA), ringData(1, menuB)};
         },
         {}},
        {"same ring index without menu",
         [](ConfigData& c) {
             // Rings without a menu form a group of their own, which the issue calls nil.
             c.rings = QList<RingData>{ringData(2, {}), ringData(2, {})};
         },
         {"Duplicate ring indices found for menu nil"}},
        {"empty shortcuts",
         [](ConfigData& c) { c.shortcuts = QList<ShortcutData>(); },
         {"Shortcuts array is present but empty"}},
        {"same position in one ring",
         [&](ConfigData& c) {
             // All four shortcuts are at position 3, but only the first two share both ring 2 and
             // menuA. The third is in ring 1 and the fourth has no menu, so exactly one group is
             // reported.
             c.shortcuts = QList<ShortcutData>{shortcutData(2, 3, menuA), shortcutData(2, 3, menuA),
                                               shortcutData(1, 3, menuA), shortcutData(2, 3, std::nullopt)};
         },
         {"Duplicate positions in ring 2 for menu " + textA}},
        {"same position without menu",
         [](ConfigData& c) {
             c.shortcuts = QList<ShortcutData>{shortcutData(1, 0, {}), shortcutData(1, 0, {})};
         },
         {"Duplicate positions in ring 1 for menu nil"}},
        {"empty menus", [](ConfigData& c) { c.menus = QList<MenuData>(); }, {}},
        {"menus sharing an index and two active",
         [](ConfigData& c) {
             // The indices 0, 0, 1 and the two active menus break two rules at once. The index
             // issue has to come before the one about active menus.
             c.menus = QList<MenuData>{menuData(0, true), menuData(0, true), menuData(1, false)};
         },
         {"Duplicate menu indices found", "Multiple active menus found (only one should be active)"}},
        {"a shortcut id listed twice, at other positions",
         [&](ConfigData& c) {
             // The positions 0, 2, 1 and 3 all differ, which keeps position issues out of the
             // result and shows the id rule alone.
             ShortcutData first = shortcutData(1, 0, menuA);
             ShortcutData twin = shortcutData(1, 1, menuA);
             ShortcutData triplet = shortcutData(1, 3, menuA);
             // Three records with one id give a single issue, not one for each repeat. The
             // shortcuts also name this id as their menu, and that is no clash.
             first.id = twin.id = triplet.id = menuA;
             c.shortcuts = QList<ShortcutData>{first, shortcutData(1, 2, menuA), twin, triplet};
         },
         {"Duplicate shortcut id found: " + textA}},
        {"ids listed twice in every kind",
         [&](ConfigData& c) {
             // Two records of each kind get the same id, and each kind reports it once: ids are
             // compared within a kind, not across kinds. The ring indices 1 and 2 and the menu
             // indices 0 and 1 differ, and one menu is active, so no other rule is broken.
             RingData ring = ringData(1, std::nullopt);
             RingData otherRing = ringData(2, std::nullopt);
             ring.id = otherRing.id = menuA;
             c.rings = QList<RingData>{ring, otherRing};
             MenuData menu = menuData(0, true);
             MenuData otherMenu = menuData(1, false);
             menu.id = otherMenu.id = menuA;
             c.menus = QList<MenuData>{menu, otherMenu};
             SavedWebsiteData site;
             site.id = menuA;
             c.savedWebsites = QList<SavedWebsiteData>{site, site};
             SavedTerminalCommandData command;
             command.id = menuA;
             c.savedTerminalCommands = QList<SavedTerminalCommandData>{command, command};
             SavedFileData file;
             file.id = menuA;
             c.savedFiles = QList<SavedFileData>{file, file};
         },
         {"Duplicate ring id found: " + textA, "Duplicate website id found: " + textA,
          "Duplicate menu id found: " + textA, "Duplicate terminal command id found: " + textA,
          "Duplicate file id found: " + textA}},
    };
    for (const auto& c : cases) {
        // A new document for each case keeps the change of one case out of the next.
        ConfigData config = validDocument();
        c.change(config);
        EXPECT_EQ(service().validateConfig(config), c.issues) << c.what;
    }
}

// Records are matched by id when a document is applied: a document that lists one id twice would
// leave twin records, so it is refused before anything changes.
TEST_F(ConfigServiceTest, ImportRefusesADocumentThatListsAnIdTwice)
{
    // Only the shortcuts of the minimal document are replaced, so the repeated id is the sole
    // ground for refusal, as the exact text below confirms.
    QJsonObject object =
        QJsonDocument::fromJson(readFile(QStringLiteral(QUORBI_FIXTURES_DIR "/config/minimal.quorbirc"))).object();
    // The array is wrapped in an object under "v" and taken out again because insert needs a
    // QJsonValue, which value() returns. The positions 0 and 1 differ, so the two entries clash on
    // the id only.
    object.insert("shortcuts", QJsonDocument::fromJson(R"({"v":[
        {"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"a","ringIndex":1,"positionInRing":0,"isSystemAction":false},
        {"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"b","ringIndex":1,"positionInRing":1,"isSystemAction":false}
    ]})").object().value("v"));
    writeFile(configPath(), QJsonDocument(object).toJson());
    log::LogStore::shared().clear();

    const auto imported = service().importConfig();

    ASSERT_FALSE(imported.ok());
    EXPECT_EQ(imported.error().kind(), Kind::validationFailed);
    const QString text =
        QStringLiteral("Configuration validation failed:\n\u2022 Duplicate shortcut id found: E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(imported.error().errorDescription(), text);
    // The log line carries the same text as the returned error, line break and bullet included.
    EXPECT_TRUE(loggedWithLevel("config").contains("error: Config import failed: " + text));
}

// Follows a first export from store to disk: settings and records are gathered, written as
// indented JSON and read back through ConfigData::fromJson. As there is no old file to keep, not
// even the backup folder is created.
TEST_F(ConfigServiceTest, ExportWithoutAFileWritesThePrettySortedDocumentAndNoBackup)
{
    const QUuid menuId = QUuid::createUuid();
    // The helper draws a random id for the menu. It is replaced here so that the ring and the
    // shortcuts can refer to the same menu.
    auto main = menu("Main Menu", 0, true, QStringLiteral("⌘1"));
    main->setId(menuId);
    // Shortcut b at position 1 is seeded before a at position 0, yet a has to come first in the
    // document: the order of insertion must not show in the file.
    seed({main, ring(1, menuId), shortcut("b", 1, 1, menuId), shortcut("a", 1, 0, menuId),
          SavedFile::create({QUuid::createUuid(), "notes", "/home/u/notes.txt", std::nullopt})});
    auto current = settings();

    const auto exported = service().exportConfig(*current);

    // ASSERT stops the test here on failure, before value() is asked of a result that has none.
    ASSERT_TRUE(exported.ok()) << exported.error().errorDescription().toStdString();
    EXPECT_EQ(exported.value(), configPath());
    EXPECT_FALSE(QFileInfo::exists(backupFolder()));
    const QByteArray bytes = readFile(configPath());
    // With sorted keys animationDuration comes first. The two-space indent and the space on both
    // sides of the colon are part of the expected layout, so a plain QJsonDocument::toJson would
    // not pass.
    EXPECT_TRUE(bytes.startsWith("{\n  \"animationDuration\" : ")) << bytes.left(60).toStdString();
    // The time comes from the test clock and not from the system, which is why it can be compared
    // as fixed text.
    EXPECT_TRUE(bytes.contains("\"exportedAt\" : \"2025-03-14T10:15:30Z\""));
    EXPECT_TRUE(bytes.contains("\"exportSource\" : \"manual\""));
    const auto document = ConfigData::fromJson(bytes);
    ASSERT_TRUE(document.ok());
    EXPECT_EQ(document->version, QStringLiteral("2.0"));
    ASSERT_TRUE(document->shortcuts);
    EXPECT_EQ(document->shortcuts->at(0).name, QStringLiteral("a"));
    ASSERT_TRUE(document->savedFiles);
    EXPECT_EQ(document->savedFiles->at(0).path, QStringLiteral("/home/u/notes.txt"));
    EXPECT_TRUE(logged("config").contains("Config exported successfully to: " + configPath()));
}

// A backup is named by the time to the second, so two exports within one second want the same
// name. The later one gets the suffix -2, and the earlier copy stays as it was.
TEST_F(ConfigServiceTest, ExportOverAFileBacksItUpFirstAndTwoInOneSecondBothKeepACopy)
{
    writeFile(configPath(), "old contents");
    auto current = settings();

    ASSERT_TRUE(service().exportConfig(*current).ok());
    // The second export has to back up exactly these bytes before it replaces them, so they are
    // kept for the last comparison.
    const QByteArray first = readFile(configPath());
    ASSERT_TRUE(service().exportConfig(*current).ok()); // same second on the clock

    EXPECT_EQ(backupNames(),
              (QStringList{".quorbirc-backup-20250314T10-15-30", ".quorbirc-backup-20250314T10-15-30-2"}));
    EXPECT_EQ(readFile(backupFolder() + "/.quorbirc-backup-20250314T10-15-30"), QByteArray("old contents"));
    EXPECT_EQ(readFile(backupFolder() + "/.quorbirc-backup-20250314T10-15-30-2"), first);
}

// A path passed by the caller changes the target but not the backup: the copy still goes to the
// common folder and is named after .quorbirc, not after elsewhere.json.
TEST_F(ConfigServiceTest, ExportToANamedFileBacksItUpIntoTheSameFolder)
{
    const QString named = homeFile("elsewhere.json");
    writeFile(named, "named");

    ASSERT_TRUE(service().exportConfig(*settings(), named).ok());

    EXPECT_EQ(backupNames(), QStringList{".quorbirc-backup-20250314T10-15-30"});
    EXPECT_EQ(readFile(backupFolder() + "/.quorbirc-backup-20250314T10-15-30"), QByteArray("named"));
}

// The export is made to fail at two stages, while making the backup and while reading the store.
// Both are reported as exportFailed, and the old file keeps its bytes, so the target may be
// replaced only after everything else has succeeded.
TEST_F(ConfigServiceTest, AFailedExportLeavesTheTargetAsItWas)
{
    const struct {
        const char* what;
        std::function<void()> arrange;
        QString table; // hidden during the export when set
    } cases[] = {
        {"backup folder is a file", [this] { writeFile(backupFolder(), "in the way"); }, {}},
        {"shortcuts cannot be read", [] {}, "ZSHORTCUT"},
        {"saved files cannot be read", [] {}, "ZSAVEDFILE"},
    };
    for (const auto& c : cases) {
        // The path may hold a plain file from the first case or a real folder from a later one.
        // QFile::remove deals with the file and removeRecursively with the folder, so both run in
        // every round.
        QFile::remove(backupFolder());
        QDir(backupFolder()).removeRecursively();
        writeFile(configPath(), "keep me");
        c.arrange();
        // The settings are fetched before a table is hidden, so it is the export itself that meets
        // the unreadable store.
        auto current = settings();
        // The table stays hidden while this object lives. An optional lets the first case go
        // without one, and leaving the round brings the table back for the next.
        std::optional<HiddenStoreTable> hidden;
        if (!c.table.isEmpty())
            hidden.emplace(file(), c.table);

        const auto exported = service().exportConfig(*current);

        ASSERT_FALSE(exported.ok()) << c.what;
        EXPECT_EQ(exported.error().kind(), Kind::exportFailed) << c.what;
        EXPECT_TRUE(exported.error().errorDescription().startsWith("Failed to export config: ")) << c.what;
        EXPECT_EQ(readFile(configPath()), QByteArray("keep me")) << c.what;
        // The failure has to be the last line logged, so no line about success can follow it.
        EXPECT_TRUE(logged("config").last().startsWith("Failed to export config: ")) << c.what;
    }
}

// A folder in the place of the target cannot be replaced by a file. The export has to report that
// and leave the folder standing.
TEST_F(ConfigServiceTest, AFolderWhereTheFileShouldBeFailsTheExport)
{
    ASSERT_TRUE(QDir().mkpath(configPath()));

    const auto exported = service().exportConfig(*settings());

    ASSERT_FALSE(exported.ok());
    EXPECT_EQ(exported.error().kind(), Kind::exportFailed);
    EXPECT_TRUE(QFileInfo(configPath()).isDir());
}

// Validation refuses a document on import but only reports on export. The issues are joined with
// commas into one error line, and the file is still written.
TEST_F(ConfigServiceTest, ValidationIssuesAreLoggedAndTheExportGoesOn)
{
    auto current = settings();
    // The empty hot key gives the first issue, and the two rings with index 1 and no menu give the
    // second.
    current->setGlobalHotkey(QString());
    seed({ring(1), ring(1)});

    ASSERT_TRUE(service().exportConfig(*current).ok());

    EXPECT_TRUE(loggedWithLevel("config").contains(
        "error: Export validation found issues: Global hotkey is empty, Duplicate ring indices found for menu nil"));
}

TEST_F(ConfigServiceTest, ImportReadsAnExportedDocument)
{
    seed({menu("Main Menu", 0, true), ring(1), shortcut("a", 1, 0)});
    ASSERT_TRUE(service().exportConfig(*settings()).ok());
    // The export has logged lines too. Clearing them leaves the import's lines alone, so the
    // checks below can address them by position.
    log::LogStore::shared().clear();

    const auto imported = service().importConfig();

    ASSERT_TRUE(imported.ok()) << imported.error().errorDescription().toStdString();
    EXPECT_EQ(imported->shortcuts->size(), 1);
    const QStringList lines = logged("config");
    // Two opening lines, seven for the decoded document and the closing line make ten. The check
    // also keeps last() from being called on an empty list.
    ASSERT_GE(lines.size(), 10);
    EXPECT_EQ(lines.mid(0, 2),
              (QStringList{"🔍 Starting config import from: " + configPath(),
                           QStringLiteral("   File size: %1 bytes").arg(readFile(configPath()).size())}));
    EXPECT_EQ(lines.mid(2, 7),
              (QStringList{"✅ IMPORT DECODE SUCCESS", "   Version: 2.0", "   Rings: 1", "   Shortcuts: 1",
                           "   Websites: 0", "   Menus: 1", "   Terminal Commands: 0"}));
    EXPECT_EQ(lines.last(), "Config imported successfully from: " + configPath());
}

// Each document is the minimal one with a single member changed or removed, apart from the missing
// file and the text that is not JSON. A case without a kind expects success.
TEST_F(ConfigServiceTest, ImportFailuresCarryTheirCaseAndText)
{
    QByteArray minimal = readFile(QStringLiteral(QUORBI_FIXTURES_DIR "/config/minimal.quorbirc"));
    // If the fixture were missing, the derived documents would lack nearly all their members and
    // the cases would fail for the wrong reason.
    ASSERT_FALSE(minimal.isEmpty());
    // Parses json as an object and takes its "v" member, so a case can supply a string or an array
    // in the same way.
    const auto withMember = [&minimal](const char* key, const char* json) {
        QJsonObject object = QJsonDocument::fromJson(minimal).object();
        object.insert(QString::fromLatin1(key), QJsonDocument::fromJson(json).object().value("v"));
        return QJsonDocument(object).toJson();
    };
    // Removes the member altogether, which the decoder treats differently from a wrong value: a
    // missing theme is an error, a missing version is not.
    const auto without = [&minimal](const char* key) {
        QJsonObject object = QJsonDocument::fromJson(minimal).object();
        object.remove(QString::fromLatin1(key));
        return QJsonDocument(object).toJson();
    };

    const struct {
        const char* what;
        std::optional<QByteArray> contents; // nothing: no file at all
        std::optional<Kind> kind; // nothing: the import succeeds
        QString text; // the start of errorDescription
        QStringList errorLines; // the error lines logged, in order, by their start
    } cases[] = {
        {"missing file",
         std::nullopt,
         Kind::fileNotFound,
         "Config file not found at: " + configPath(),
         {"Config import failed: Config file not found at: "}},
        {"no version", without("version"), std::nullopt, {}, {}},
        {"version 3.0",
         withMember("version", R"({"v":"3.0"})"),
         Kind::unsupportedVersion,
         "Unsupported config version: 3.0. Please update Quorbi.",
         {"Config import failed: Unsupported"}},
        {"missing key",
         without("theme"),
         Kind::decodingFailed,
         "Failed to decode 'theme': Required field missing: ",
         {"❌ IMPORT FAIL - Missing key: 'theme'", "   Context: ", "Config import failed: Failed to decode 'theme'"}},
        {"not JSON",
         QByteArray("this is not json"),
         Kind::decodingFailed,
         "Failed to decode 'data': Data corrupted: ",
         {"Config import failed: Failed to decode 'data'"}},
        {"wrong type in a ring",
         withMember("rings", R"({"v":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
           "index":1,"radius":"wide","maxCapacity":8,"isVisible":true,"startAngle":0}]})"),
         Kind::decodingFailed,
         "Failed to decode 'rings → Index 0 → radius': Type mismatch - expected ",
         {"Config import failed: Failed to decode 'rings → Index 0 → radius'"}},
    };
    for (const auto& c : cases) {
        // The file of the previous round has to go, since a case without contents expects no file
        // at all.
        QFile::remove(configPath());
        if (c.contents)
            writeFile(configPath(), *c.contents);
        log::LogStore::shared().clear();

        const auto imported = service().importConfig();

        // A successful result has no error to inspect, so the round ends here.
        if (!c.kind) {
            EXPECT_TRUE(imported.ok()) << c.what;
            continue;
        }
        ASSERT_FALSE(imported.ok()) << c.what;
        EXPECT_EQ(imported.error().kind(), c.kind) << c.what;
        EXPECT_TRUE(imported.error().errorDescription().startsWith(c.text))
            << c.what << ": " << imported.error().errorDescription().toStdString();
        QStringList errors;
        // Information lines are left out, and mid(7) cuts off "error: ", which is seven characters
        // long.
        for (const QString& line : loggedWithLevel("config")) {
            if (line.startsWith("error: "))
                errors << line.mid(7);
        }
        // The counts have to agree before the loop below indexes both lists in step. This also
        // catches surplus lines: a missing key logs three error lines, the other failures one
        // each.
        ASSERT_EQ(errors.size(), c.errorLines.size()) << c.what << ": " << errors.join(" | ").toStdString();
        for (qsizetype i = 0; i < errors.size(); ++i)
            EXPECT_TRUE(errors[i].startsWith(c.errorLines[i])) << c.what << ": " << errors[i].toStdString();
    }
}

// The counts are logged before the version is judged, so the log of a refused document still tells
// what it held.
TEST_F(ConfigServiceTest, UnsupportedVersionIsCheckedAfterTheCountsAreLogged)
{
    QJsonObject object =
        QJsonDocument::fromJson(readFile(QStringLiteral(QUORBI_FIXTURES_DIR "/config/minimal.quorbirc"))).object();
    object.insert("version", "3.0");
    writeFile(configPath(), QJsonDocument(object).toJson());

    ASSERT_FALSE(service().importConfig().ok());

    const QStringList lines = logged("config");
    EXPECT_TRUE(lines.contains("   Terminal Commands: 0"));
    EXPECT_TRUE(lines.contains("   Version: 3.0"));
}

// Something exists at the path, so this is not fileNotFound, but it cannot be read as a file,
// which makes it importFailed.
TEST_F(ConfigServiceTest, AFolderAtTheSourceIsAnImportFailure)
{
    ASSERT_TRUE(QDir().mkpath(configPath()));

    const auto imported = service().importConfig();

    ASSERT_FALSE(imported.ok());
    EXPECT_EQ(imported.error().kind(), Kind::importFailed);
}

// A missing file and one that is not valid UTF-8 both answer with no text. configFileExists tells
// them apart: it is true for the broken bytes.
TEST_F(ConfigServiceTest, TheFileTextIsReadOffTheGuiThreadAndHandedBackOnIt)
{
    const struct {
        const char* what;
        std::optional<QByteArray> contents;
        std::optional<QString> text;
    } cases[] = {
        {"missing", std::nullopt, std::nullopt},
        {"not UTF-8", QByteArray("\xff\xfe\x80 broken"), std::nullopt},
        {"text", QByteArray("{ \"globalHotkey\" : \"⌥Space\" }"), QStringLiteral("{ \"globalHotkey\" : \"⌥Space\" }")},
    };
    for (const auto& c : cases) {
        QFile::remove(configPath());
        if (c.contents)
            writeFile(configPath(), *c.contents);
        EXPECT_EQ(service().configFileExists(), c.contents.has_value()) << c.what;

        QObject receiver;
        bool answered = false;
        std::optional<QString> text;
        QThread* answeredOn = nullptr;
        // The callback writes to locals by reference. They are declared in the same round as the
        // receiver and the wait below keeps them alive until the answer arrives.
        service().readConfigFileText(&receiver, [&](std::optional<QString> result) {
            answered = true;
            text = std::move(result);
            answeredOn = QThread::currentThread();
        });
        // The answer is delivered through the event loop, which qWaitFor keeps running for up to
        // five seconds. A plain sleep would block the delivery.
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 5000)) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
        EXPECT_EQ(answeredOn, QThread::currentThread()) << c.what;
    }
}

// The receiver limits the life of the request: once it is destroyed the callback must not run, so
// a closed window cannot be called back.
TEST_F(ConfigServiceTest, NoAnswerReachesAReceiverThatIsGone)
{
    writeFile(configPath(), "text");
    bool answered = false;
    {
        // The inner scope destroys the receiver right after the request, before the event loop has
        // run and could deliver anything.
        QObject receiver;
        service().readConfigFileText(&receiver, [&](std::optional<QString>) { answered = true; });
    }
    // Runs the event loop for a while so that a late answer would have the chance to show itself.
    QTest::qWait(100);
    EXPECT_FALSE(answered);
}

// One thread reads and parses the file while the other replaces it again and again. Every read has
// to find a whole document, old or new, which an export writing into the existing file in place
// could not ensure.
TEST_F(ConfigServiceTest, AReaderNeverSeesAPartlyWrittenFile)
{
    // Twenty shortcuts go into each ring, so no two share a place: i = 45 gives ring 3, position
    // 5, and i = 199 gives ring 10, position 19.
    for (int i = 0; i < 200; ++i)
        seed({shortcut(QStringLiteral("s%1").arg(i), 1 + i / 20, i % 20)});
    auto current = settings();
    ASSERT_TRUE(service().exportConfig(*current).ok());

    // Both threads use these three values at the same time, so they are atomic.
    std::atomic<bool> stop = false;
    std::atomic<int> reads = 0;
    std::atomic<int> partial = 0;
    std::thread reader([&] {
        while (!stop) {
            QFile file(configPath());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            ++reads;
            // A document cut short does not parse, so a parse failure stands for a partial read.
            if (!ConfigData::fromJson(bytes).ok())
                ++partial;
        }
    });
    for (int i = 0; i < 20; ++i) {
        clock.advance(1000);
        // A different hot key in each round makes every export write new contents.
        current->setGlobalHotkey(QStringLiteral("⌥%1").arg(i));
        ASSERT_TRUE(service().exportConfig(*current).ok());
    }
    stop = true;
    // The reader refers to locals of this test, so it has to end before they go away and before
    // the counters are judged.
    reader.join();

    // Without a single read, a count of zero partial files would prove nothing.
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(partial.load(), 0);
}
