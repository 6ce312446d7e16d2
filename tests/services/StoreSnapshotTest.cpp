// The rescue snapshot: its JSON records, the export of a real store to a snapshot file and the
// restore of that file into a fresh store.
#include "ServiceStoreFixture.h"
#include "StoreContents.h"

#include "QtPrinters.h"

#include "model/AppMigrationPlan.h"
#include "platform/json/JsonWriter.h"
#include "platform/log/LogStore.h"
#include "services/DataBackupService.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

using namespace quorbi;

namespace {

// Sorted, so a comparison checks which keys are there and not the order they were written in.
QStringList keysOf(const json::JsonValue& object)
{
    QStringList keys;
    for (qsizetype i = 0; i < object.size(); ++i)
        keys << object.keyAt(i);
    keys.sort();
    return keys;
}

QJsonObject parsed(const QByteArray& bytes)
{
    // Bytes that are not a JSON object give an empty object, which then shows up as missing keys
    // in the test.
    return QJsonDocument::fromJson(bytes).object();
}

QByteArray textOf(const QJsonObject& object)
{
    // The layout is Qt's and not that of the snapshot encoder, so this text serves as input for
    // the decoder and not for byte comparisons.
    return QJsonDocument(object).toJson();
}

// The base for the decoder tests: the required top-level keys and one ring with its required keys.
// Menus, settings, files and terminal commands are absent, so a test can add or damage one thing
// at a time.
const char* const minimalSnapshot = R"({
  "version" : "3.0.0",
  "timestamp" : "2025-03-14T10:15:30Z",
  "rings" : [ { "id" : "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "index" : 1, "radius" : 150,
                "maxCapacity" : 8, "isVisible" : true, "startAngle" : 0 } ],
  "shortcuts" : [],
  "websites" : []
})";

} // namespace

TEST(SnapshotRecords, RecordsWithoutOptionalValuesWriteOnlyTheirRequiredKeys)
{
    AppSettingsBackup settings{AppSettings::Values{}};
    // The count changes as soon as a settings key is added that gets written without having been
    // set.
    EXPECT_EQ(keysOf(settings.toJson()).size(), 28);
    EXPECT_EQ(keysOf(ShortcutData{}.toJson()),
              (QStringList{"id", "isSystemAction", "name", "positionInRing", "ringIndex"}));
    EXPECT_EQ(keysOf(RingData{}.toJson()),
              (QStringList{"id", "index", "isVisible", "maxCapacity", "radius", "startAngle"}));
    BackupData empty;
    empty.version = BackupData::currentVersion;
    // The 999 milliseconds show that the fraction is cut and not rounded: the text below ends in
    // 30Z, not 31Z.
    empty.timestamp = QDateTime(QDate(2025, 3, 14), QTime(10, 15, 30, 999), Qt::UTC);
    // A list that is set but empty still gets its key, while the settings, files and terminal
    // commands left unset get none.
    empty.menus = QList<DatedBackup<MenuData>>();
    EXPECT_EQ(keysOf(empty.toJson()), (QStringList{"menus", "rings", "shortcuts", "timestamp", "version", "websites"}));
    EXPECT_TRUE(empty.encode().value().contains("\"timestamp\" : \"2025-03-14T10:15:30Z\""));
}

// The text has to be in the exact form the encoder writes: keys in alphabetical order, two spaces
// of indent, a space on both sides of the colon, escaped slashes, upper-case ids, whole numbers
// without a fraction and no line break at the end. A new key in the format needs its line here at
// its alphabetical place.
TEST(SnapshotRecords, AFixedSnapshotWithEveryKeyIsWrittenBackByteForByte)
{
    // Every record kind, each once with every optional value and once without any.
    const QByteArray document = R"({
  "files" : [
    {
      "createdAt" : "2021-05-06T07:08:09Z",
      "iconData" : "aWNvbg==",
      "id" : "81111111-2222-3333-4444-555555555555",
      "name" : "notes",
      "path" : "\/home\/u\/notes.txt"
    },
    {
      "id" : "91111111-2222-3333-4444-555555555555",
      "name" : "bare",
      "path" : "\/b"
    }
  ],
  "menus" : [
    {
      "createdAt" : "2021-05-06T07:08:09Z",
      "hotkey" : "⌘1",
      "id" : "E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
      "index" : 0,
      "isActive" : true,
      "name" : "Main Menu"
    },
    {
      "id" : "11111111-2222-3333-4444-555555555555",
      "index" : 1,
      "isActive" : false,
      "name" : "Work"
    }
  ],
  "rings" : [
    {
      "id" : "21111111-2222-3333-4444-555555555555",
      "index" : 1,
      "isAutoCreated" : false,
      "isVisible" : true,
      "maxCapacity" : 8,
      "menuId" : "E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
      "radius" : 150,
      "scale" : 1.25,
      "spacing" : 1,
      "startAngle" : -90
    },
    {
      "id" : "31111111-2222-3333-4444-555555555555",
      "index" : 2,
      "isVisible" : false,
      "maxCapacity" : 12,
      "radius" : 230.5,
      "startAngle" : 15
    }
  ],
  "settings" : {
    "animationDuration" : 0.2,
    "animationType" : "fanOut",
    "appIconScale" : 1,
    "appLabelDisplayMode" : "never",
    "autoCreatedRingSpacing" : 0.7,
    "backgroundCircleColor" : "white",
    "backgroundCircleScale" : 0.3,
    "closeButtonScale" : 0.6,
    "closeOnClickOutside" : true,
    "closeOnEscape" : true,
    "customFilesData" : "AP8=",
    "customFoldersData" : "W3sicGF0aCI6Ii9ob21lL3UvTXVzaWMifV0=",
    "fileIconScale" : 1,
    "focusRingColorMode" : "system",
    "focusRingCustomColor" : "white",
    "focusStyle" : "iconShrink",
    "folderIconScale" : 1,
    "globalHotkey" : "⌥Space",
    "globalMouseShortcut" : "",
    "hideCloseButton" : false,
    "iconBackgroundColor" : "white",
    "iconBackgroundScale" : 1,
    "id" : "0F8B3C5E-1D2A-4B6C-9E7F-A1B2C3D4E5F6",
    "launchAtLogin" : false,
    "launchKeyBadgeColor" : "",
    "launchKeyBadgeHidden" : false,
    "launchKeyBadgePosition" : "",
    "launchKeyBadgeScale" : 0,
    "launchPosition" : "atMouse",
    "menuCycleHotkey" : "Z",
    "modifierDoubleTapKey" : "",
    "navigationEnabled" : true,
    "openAtActiveApps" : false,
    "openAtLastSelection" : false,
    "radialMenuScale" : 1.6,
    "radialMenuTightness" : 0.8,
    "reverseScrollDirection" : false,
    "ring1IsVisible" : false,
    "ring1MaxCapacity" : 0,
    "ring1Radius" : 0,
    "ring1Scale" : 0,
    "ring1Spacing" : 0,
    "ring1StartAngle" : 0,
    "ringSpacing" : 1,
    "runningAppsFilterHotkey" : "Space",
    "showBackgroundCircle" : true,
    "showDockIcon" : false,
    "showIconBackground" : true,
    "showMenuBarIcon" : true,
    "showRunningIndicator" : false,
    "terminalCommandIconScale" : 1,
    "theme" : "system",
    "trackpadGestureTrigger" : "ThreeFingerDoubleTap",
    "websiteIconScale" : 1,
    "windowSize" : 400
  },
  "shortcuts" : [
    {
      "actionType" : "custom",
      "appPath" : "\/usr\/share\/applications\/org.gnome.Nautilus.desktop",
      "bundleIdentifier" : "org.gnome.Nautilus",
      "filePath" : "\/home\/u\/a.txt",
      "folderPath" : "\/home\/u",
      "hotkey" : "F",
      "iconData" : "iVBORyBpY29u",
      "id" : "41111111-2222-3333-4444-555555555555",
      "isSystemAction" : true,
      "menuId" : "E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
      "name" : "full",
      "positionInRing" : 4,
      "preferredBrowser" : "firefox-esr",
      "ringIndex" : 2,
      "terminalApp" : "kitty",
      "terminalCommand" : "ls -la",
      "websiteURL" : "https:\/\/example.org\/?q=a&b=c"
    },
    {
      "id" : "51111111-2222-3333-4444-555555555555",
      "isSystemAction" : false,
      "name" : "bare",
      "positionInRing" : 0,
      "ringIndex" : 1
    }
  ],
  "terminalCommands" : [
    {
      "command" : "top -o cpu",
      "createdAt" : "2021-05-06T07:08:09Z",
      "iconData" : "aWNvbg==",
      "id" : "A1111111-2222-3333-4444-555555555555",
      "name" : "top",
      "terminalApp" : "kitty"
    },
    {
      "command" : "ls",
      "id" : "B1111111-2222-3333-4444-555555555555",
      "name" : "bare"
    }
  ],
  "timestamp" : "2025-03-14T10:15:30Z",
  "version" : "3.0.0",
  "websites" : [
    {
      "createdAt" : "2021-05-06T07:08:09Z",
      "emojiText" : "🙂",
      "iconData" : "aWNvbg==",
      "iconType" : "emoji",
      "id" : "61111111-2222-3333-4444-555555555555",
      "name" : "Site",
      "preferredBrowser" : "firefox-esr",
      "url" : "https:\/\/example.org"
    },
    {
      "id" : "71111111-2222-3333-4444-555555555555",
      "name" : "Bare site",
      "url" : "https:\/\/a.example"
    }
  ]
})";
    const auto read = BackupData::fromJson(document);
    ASSERT_TRUE(read.ok()) << read.error().description().toStdString();
    // Anything the decoder drops or alters is missing or different in the text written again, so
    // one comparison covers every field in the document.
    EXPECT_EQ(read->encode().value(), document);
}

TEST(SnapshotRecords, TheDecoderKeepsAbsentAndEmptyListsApartAndIgnoresUnknownKeys)
{
    QJsonObject document = parsed(minimalSnapshot);
    document["surprise"] = "ignored";
    // toArray() and toObject() return copies, so the changed ring has to be put back into the
    // array and the array back into the document.
    QJsonArray rings = document["rings"].toArray();
    QJsonObject ring = rings[0].toObject();
    ring["Radius"] = 1; // another key than "radius": ignored
    rings[0] = ring;
    document["rings"] = rings;

    auto withoutMenus = BackupData::fromJson(textOf(document));
    ASSERT_TRUE(withoutMenus.ok());
    // An absent list stays unset; further down the same key with [] gives a list that is set and
    // empty.
    EXPECT_EQ(withoutMenus->menus, std::nullopt);
    EXPECT_EQ(withoutMenus->settings, std::nullopt);
    // Keys are matched by case: the added "Radius" of 1 does not replace the 150 of "radius".
    EXPECT_EQ(withoutMenus->rings.at(0).radius, 150.0);

    document["menus"] = QJsonArray();
    // The version key must be present, but its text may be empty.
    document["version"] = "";
    auto withEmptyMenus = BackupData::fromJson(textOf(document));
    ASSERT_TRUE(withEmptyMenus.ok());
    ASSERT_TRUE(withEmptyMenus->menus);
    EXPECT_TRUE(withEmptyMenus->menus->isEmpty());
}

// Each row damages one thing in an otherwise valid document. Null counts as missing for the
// required keys, and a timestamp with the offset +01:00 is refused although it is a valid ISO 8601
// date.
TEST(SnapshotRecords, OneFaultAnywhereRejectsTheWholeDocument)
{
    const struct {
        const char* what;
        std::function<void(QJsonObject&)> change;
    } cases[] = {
        {"websites missing", [](QJsonObject& d) { d.remove("websites"); }},
        {"websites null", [](QJsonObject& d) { d["websites"] = QJsonValue::Null; }},
        {"version missing", [](QJsonObject& d) { d.remove("version"); }},
        {"timestamp null", [](QJsonObject& d) { d["timestamp"] = QJsonValue::Null; }},
        {"timestamp a number", [](QJsonObject& d) { d["timestamp"] = 763636530; }},
        {"timestamp with a zone offset", [](QJsonObject& d) { d["timestamp"] = "2025-03-14T10:15:30+01:00"; }},
        {"rings missing", [](QJsonObject& d) { d.remove("rings"); }},
        {"shortcuts null", [](QJsonObject& d) { d["shortcuts"] = QJsonValue::Null; }},
        {"a ring without radius",
         [](QJsonObject& d) {
             // The nested values are copies, so each level is taken out, changed and written back.
             QJsonArray rings = d["rings"].toArray();
             QJsonObject ring = rings[0].toObject();
             ring.remove("radius");
             rings[0] = ring;
             d["rings"] = rings;
         }},
        {"an optional value of the wrong type",
         [](QJsonObject& d) {
             QJsonArray rings = d["rings"].toArray();
             QJsonObject ring = rings[0].toObject();
             // An optional key may be absent, but a value of another type is refused and not
             // treated as absent.
             ring["spacing"] = "wide";
             rings[0] = ring;
             d["rings"] = rings;
         }},
        {"settings that are not an object", [](QJsonObject& d) { d["settings"] = 1; }},
    };
    for (const auto& c : cases) {
        // Parsed anew for each row, so the damage of one row does not reach the next.
        QJsonObject document = parsed(minimalSnapshot);
        c.change(document);
        EXPECT_FALSE(BackupData::fromJson(textOf(document)).ok()) << c.what;
    }
    // The undamaged document decodes, which shows that the refusals above come from the changes
    // and not from the base text.
    EXPECT_TRUE(BackupData::fromJson(minimalSnapshot).ok());
}

TEST(SnapshotRecords, ANonFiniteNumberAnywhereFailsTheWholeEncoding)
{
    // JSON has no notation for NaN or infinity, so there is no text the encoder could write for
    // them.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        BackupData data;
        data.version = BackupData::currentVersion;
        data.timestamp = QDateTime::currentDateTimeUtc();
        RingData ring;
        // An optional value deep inside a list is enough to fail the encoding.
        ring.scale = bad;
        data.rings = {ring};
        EXPECT_FALSE(data.encode().ok());
        // With the ring gone, the second failure can only come from the settings.
        data.rings = {};
        AppSettings::Values values;
        values.windowSize = bad;
        data.settings = AppSettingsBackup{values};
        EXPECT_FALSE(data.encode().ok());
    }
}

TEST(SnapshotRecords, BytesAndDatesComeBackAsWritten)
{
    BackupData data;
    data.version = BackupData::currentVersion;
    // The 250 milliseconds are lost in the text, so the date expected at the end has whole
    // seconds.
    data.timestamp = QDateTime(QDate(2025, 3, 14), QTime(10, 15, 30, 250), Qt::UTC);
    AppSettings::Values values;
    values.customFoldersData = QByteArray(R"([{"path":"/home/u/Music"}])");
    // The length is given because the first byte is zero, which would end a C string at length 0.
    // The nine bytes are 00, FF, a space and "binary".
    values.customFilesData = QByteArray("\x00\xff binary", 9);
    values.windowSize = 400.0;
    data.settings = AppSettingsBackup{values};

    const QByteArray bytes = data.encode().value();
    // The line break right after 400 matches because windowSize sorts last in the settings; a key
    // after it would put a comma there.
    EXPECT_TRUE(bytes.contains("\"windowSize\" : 400\n")); // a whole value without a fraction
    EXPECT_TRUE(bytes.contains("\"customFoldersData\" : \"" + values.customFoldersData->toBase64() + "\""));
    auto read = BackupData::fromJson(bytes);
    ASSERT_TRUE(read.ok());
    // Compared as bytes, so the base64 text has been decoded again by now.
    EXPECT_EQ(read->settings->values.customFoldersData, values.customFoldersData);
    EXPECT_EQ(read->settings->values.customFilesData, values.customFilesData);
    EXPECT_EQ(read->settings->values.windowSize, 400.0);
    EXPECT_EQ(read->timestamp, QDateTime(QDate(2025, 3, 14), QTime(10, 15, 30), Qt::UTC));
}

namespace {

// Adds a backup service on top of the fixture, with the fixture's clock and a Backups folder
// inside the private home, so each test starts without snapshots. A test exports from the
// fixture's store and restores into a FreshStore, which shares nothing with it but the snapshot
// file.
class StoreSnapshotTest : public ServiceStoreTest {
protected:
    StoreSnapshotTest()
        : backups(clock, homeFile("Backups"))
    {
    }

    // A second store, freshly created, to restore into.
    struct FreshStore {
        // Declared before the container and so destroyed after it: the store is closed before its
        // file goes away.
        StoreFile file;
        std::unique_ptr<store::ModelContainer> container;
        FreshStore()
        {
            auto opened = store::ModelContainer::open(file.path(), AppMigrationPlan::plan());
            EXPECT_TRUE(opened.ok());
            container = std::move(opened).value();
        }
        store::ModelContext& context() { return container->mainContext(); }
    };

    // Fills the store with every kind of record, with full and sparse shortcuts and rings, so that
    // a field lost on the way through a snapshot shows up in the comparison. The menus are created
    // first because the rings and the full shortcut carry their ids.
    void seedEveryKind()
    {
        auto main = Menu::create({QUuid::createUuid(), "Main Menu", 0, true, QStringLiteral("⌘1")});
        auto work = Menu::create({QUuid::createUuid(), "Work", 1, false, std::nullopt});
        Shortcut::Values full;
        full.id = QUuid::createUuid();
        full.name = "full";
        full.bundleIdentifier = "org.gnome.Nautilus";
        full.appPath = "/usr/share/applications/org.gnome.Nautilus.desktop";
        full.folderPath = "/home/u";
        full.filePath = "/home/u/a.txt";
        full.websiteURL = "https://example.org";
        full.preferredBrowser = "firefox-esr";
        full.iconData = QByteArray("\x89PNG icon", 9);
        full.hotkey = "F";
        full.ringIndex = 2;
        full.positionInRing = 4;
        full.isSystemAction = true;
        full.actionType = "custom";
        full.menuId = work->id();
        full.terminalCommand = "ls -la";
        full.terminalApp = "kitty";
        Shortcut::Values bare;
        bare.id = QUuid::createUuid();
        bare.name = "bare";
        bare.ringIndex = 1;
        // This record already belongs to the main context, so it is not in the list passed to
        // seed(); the save at the end of seed() covers these changes as well.
        auto settings = settingsRepository->getSettings();
        settings->setLaunchKeyBadgeColor(QStringLiteral("red"));
        settings->setCustomFolders({CustomFolderData(QStringLiteral("/home/u/Music"))});
        // Neither ring is marked as auto-created, because a restore leaves such rings out and the
        // stores would then differ. The second has no mark at all and comes back with false, which
        // storecontents::lines() does not show.
        seed({main, work, Ring::create({QUuid::createUuid(), 1, 150, 8, true, 0, false, main->id(), 1.0, 1.2}),
              Ring::create(
                  {QUuid::createUuid(), 2, 230, 12, false, 15, std::nullopt, work->id(), std::nullopt, std::nullopt}),
              Shortcut::create(full), Shortcut::create(bare),
              SavedWebsite::create(
                  {QUuid::createUuid(), "Site", "https://example.org", "firefox-esr", "icon", "emoji", "🙂"}),
              SavedTerminalCommand::create({QUuid::createUuid(), "top", "top -o cpu", "kitty", "icon"}),
              SavedFile::create({QUuid::createUuid(), "notes", "/home/u/notes.txt", "icon"})});
    }

    QStringList snapshotFiles() const
    {
        // Hidden files are listed too, so a leftover with a leading dot would be noticed. A folder
        // that does not exist gives an empty list.
        return QDir(backups.backupDirectory()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    DataBackupService backups;
};

} // namespace

TEST_F(StoreSnapshotTest, EveryKindOfRecordSurvivesASnapshotAndARestore)
{
    seedEveryKind();
    // With dates, so the creation dates of websites, terminal commands and files are compared too.
    const QStringList before = storecontents::lines(context(), true);
    // The lines leave the settings out, so these are kept apart and compared as JSON further down.
    const auto settingsBefore = DataBackupService::makeSettingsBackup(context()).value();

    const auto path = backups.exportData(context());
    // Checked with ASSERT because the lines below dereference the path.
    ASSERT_TRUE(path);
    EXPECT_EQ(QFileInfo(*path).dir().path(), homeFile("Backups"));
    EXPECT_TRUE(logged("database").contains("Successfully exported data to: " + *path));

    FreshStore fresh;
    ASSERT_TRUE(backups.importData(*path, fresh.context()));
    EXPECT_EQ(storecontents::lines(fresh.context(), true), before);
    const auto settingsAfter = DataBackupService::makeSettingsBackup(fresh.context()).value();
    ASSERT_TRUE(settingsAfter);
    // Both sides are written as compact JSON, so one text comparison covers every settings key the
    // snapshot knows.
    EXPECT_EQ(json::JsonWriter::write(settingsAfter->toJson(), json::JsonWriter::Format::compact).value(),
              json::JsonWriter::write(settingsBefore->toJson(), json::JsonWriter::Format::compact).value());
    EXPECT_TRUE(logged("database").contains("Successfully imported data from: " + *path));
}

TEST_F(StoreSnapshotTest, AnEmptyStoreKeepsExactlyTheOldKeysAndRestoresToNothing)
{
    const auto path = backups.exportData(context());
    ASSERT_TRUE(path);
    const QJsonObject document = parsed(readFile(*path));
    // The three required lists and the menus are written even when empty, whereas settings, files
    // and terminal commands have no key when the store holds none. QJsonObject returns its keys
    // sorted, hence the alphabetical list.
    EXPECT_EQ(document.keys(), (QStringList{"menus", "rings", "shortcuts", "timestamp", "version", "websites"}));
    EXPECT_EQ(document["version"].toString(), "3.0.0");
    // The time is that of the fixture's clock, which this test does not set; it is written in UTC.
    EXPECT_EQ(document["timestamp"].toString(), "2025-03-14T10:15:30Z");

    FreshStore fresh;
    EXPECT_TRUE(backups.importData(*path, fresh.context()));
    EXPECT_TRUE(storecontents::lines(fresh.context()).isEmpty());
    // Checked on its own because lines() does not cover settings: a restore without settings must
    // not create a record.
    EXPECT_TRUE(storecontents::all<AppSettings>(fresh.context()).empty());
}

TEST_F(StoreSnapshotTest, RecordsAreWrittenInTheirOrder)
{
    // Two settings records, with the older one second in the list, so that picking by position and
    // picking by date give different results.
    auto second = AppSettings::create(AppSettings::creationValues());
    auto oldest = AppSettings::create(AppSettings::creationValues());
    oldest->setCreatedAt(store::StoreDate::fromDateTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC)));
    seed({second, oldest});
    const auto website = [](const char* name) {
        return SavedWebsite::create(
            {QUuid::createUuid(), name, "https://example.org", std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    };
    const auto ring = [](qint64 index) {
        return Ring::create({QUuid::createUuid(), index, 150, 8, true, 0, false, std::nullopt, 1.0, 1.0});
    };
    const auto shortcut = [](qint64 ringIndex, qint64 position) {
        Shortcut::Values values;
        values.id = QUuid::createUuid();
        // The name repeats the sort keys, so 1.5 stands for ring 1, position 5, and the expected
        // order can be read from the names.
        values.name = QStringLiteral("%1.%2").arg(ringIndex).arg(position);
        values.ringIndex = ringIndex;
        values.positionInRing = position;
        return Shortcut::create(values);
    };
    // Each kind is inserted out of order, so the expected order has to come from the export.
    seed({website("Site 10"), website("site 9"), website("Alpha"), ring(3), ring(1), ring(2), shortcut(2, 0),
          shortcut(1, 5), shortcut(1, 0)});

    const auto path = backups.exportData(context());
    ASSERT_TRUE(path);
    const QJsonObject document = parsed(readFile(*path));

    QStringList websites, rings, shortcuts;
    for (const auto& w : document["websites"].toArray())
        websites << w.toObject()["name"].toString();
    for (const auto& r : document["rings"].toArray())
        rings << QString::number(r.toObject()["index"].toInt());
    for (const auto& s : document["shortcuts"].toArray())
        shortcuts << s.toObject()["name"].toString();
    // Case is ignored and numbers count as numbers: 9 comes before 10. A plain text comparison
    // would put "Site 10" before "site 9".
    EXPECT_EQ(websites, (QStringList{"Alpha", "site 9", "Site 10"}));
    EXPECT_EQ(rings, (QStringList{"1", "2", "3"}));
    // Sorted by ring first and by position within the ring: 1.0 and 1.5 come before 2.0.
    EXPECT_EQ(shortcuts, (QStringList{"1.0", "1.5", "2.0"}));
    // The record with the creation date of 2020 is the one written. Ids stand in the snapshot in
    // upper case and without braces, so the expected text is brought into that form.
    EXPECT_EQ(document["settings"].toObject()["id"].toString(), oldest->id().toString(QUuid::WithoutBraces).toUpper());
}

TEST_F(StoreSnapshotTest, TwoExportsInOneSecondKeepBothFilesWithCLocaleDigits)
{
    // A default-constructed QLocale is the current default, kept here to be put back.
    const QLocale previous;
    // A default locale whose own digits are not 0 to 9, so a file name built with the default
    // locale would differ from the expected one.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    const auto first = backups.exportData(context());
    // The clock has not moved since the first export, so both ask for the same file name and the
    // second gets the suffix -2.
    const auto second = backups.exportData(context());
    // Put back before the assertions, because a failing ASSERT leaves the test and later tests
    // would run with the Arabic locale.
    QLocale::setDefault(previous);

    ASSERT_TRUE(first && second);
    // File names carry local time, unlike the timestamp inside the snapshot, which is in UTC.
    const QString stamp = QLocale::c().toString(clock.now().toLocalTime(), "yyyy-MM-dd_HH-mm-ss");
    // The second file is listed first because the names first differ at "-" and ".", and "-" sorts
    // before ".".
    EXPECT_EQ(snapshotFiles(), (QStringList{"quorbi-backup-" + stamp + "-2.json", "quorbi-backup-" + stamp + ".json"}));
    EXPECT_NE(*first, *second);
}

TEST_F(StoreSnapshotTest, AutoCreatedRingsAreNotRestoredButTheirShortcutsAre)
{
    Shortcut::Values inAutoRing;
    inAutoRing.id = QUuid::createUuid();
    inAutoRing.name = "running";
    // Places the shortcut in the ring that is marked as auto-created below.
    inAutoRing.ringIndex = 2;
    // The first ring has no auto-created mark and the second is marked true, so the restore should
    // keep just the first.
    seed({Ring::create({QUuid::createUuid(), 1, 150, 8, true, 0, std::nullopt, std::nullopt, 1.0, 1.0}),
          Ring::create({QUuid::createUuid(), 2, 230, 8, true, 0, true, std::nullopt, 1.0, 1.0}),
          Shortcut::create(inAutoRing)});
    const auto path = backups.exportData(context());
    ASSERT_TRUE(path);

    FreshStore fresh;
    ASSERT_TRUE(backups.importData(*path, fresh.context()));

    const auto rings = storecontents::all<Ring>(fresh.context());
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->index(), 1);
    EXPECT_EQ(rings[0]->isAutoCreated(), false); // a value, not absent
    ASSERT_EQ(storecontents::all<Shortcut>(fresh.context()).size(), 1u);
    // The shortcut keeps ring index 2 although no ring with that index was restored.
    EXPECT_EQ(storecontents::all<Shortcut>(fresh.context())[0]->ringIndex(), 2);
}

// The same past date is given to a menu, a website and a file. The website and the file keep it,
// while the menu gets a new date, and so does the website that has none in the snapshot.
TEST_F(StoreSnapshotTest, RestoredDatesFollowTheirRecordsRules)
{
    QJsonObject document = parsed(minimalSnapshot);
    const QString dated = "2021-05-06T07:08:09Z";
    document["menus"] = QJsonArray{QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                               {"name", "Main Menu"},
                                               {"index", 0},
                                               {"isActive", true},
                                               {"createdAt", dated}}};
    // One website with a date and one without, told apart by name after the restore because the
    // fetch order is not relied on.
    document["websites"] = QJsonArray{
        QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                    {"name", "kept"},
                    {"url", "https://a.example"},
                    {"createdAt", dated}},
        QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"name", "undated"}, {"url", "u"}}};
    document["files"] = QJsonArray{QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                               {"name", "f"},
                                               {"path", "/f"},
                                               {"createdAt", dated}}};
    writeFile(homeFile("snapshot.json"), textOf(document));
    // The lower bound for new dates comes from the system clock and not from the fixture's clock.
    // The second taken off leaves room for small differences in the stored dates.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);

    FreshStore fresh;
    ASSERT_TRUE(backups.importData(homeFile("snapshot.json"), fresh.context()));

    const QDateTime snapshotDate = QDateTime::fromString(dated, Qt::ISODate);
    // The 2021 date of the snapshot would lie far before this bound, so passing means that it was
    // not taken over.
    EXPECT_GE(storecontents::all<Menu>(fresh.context())[0]->createdAt().toDateTime(), before);
    for (const auto& website : storecontents::all<SavedWebsite>(fresh.context())) {
        if (website->name() == "kept")
            EXPECT_EQ(website->createdAt().toDateTime(), snapshotDate);
        else
            EXPECT_GE(website->createdAt().toDateTime(), before);
    }
    EXPECT_EQ(storecontents::all<SavedFile>(fresh.context())[0]->createdAt().toDateTime(), snapshotDate);
    // The ring of a snapshot without menus keeps no menu; nothing refers to a restored menu here.
    EXPECT_EQ(storecontents::all<Ring>(fresh.context()).size(), 1u);
}

// The rows stop a restore at three stages: opening the file, decoding it and saving the records.
// Each time the store must be as empty as before and the log must hold one error.
TEST_F(StoreSnapshotTest, AFailedRestoreLeavesNothingBehind)
{
    const QString undecodable = homeFile("bad.json");
    QJsonObject document = parsed(minimalSnapshot);
    // A number in place of the date text makes the document undecodable; everything else in it is
    // valid.
    document["timestamp"] = 763636530;
    writeFile(undecodable, textOf(document));
    const QString good = homeFile("good.json");
    // This file decodes, so in the row that uses it the save is the step that is left to fail.
    writeFile(good, minimalSnapshot);

    const struct {
        const char* what;
        QString path;
        bool lockStore;
    } cases[] = {
        {"missing file", homeFile("none.json"), false},
        {"undecodable file", undecodable, false},
        {"save fails", good, true},
    };
    for (const auto& c : cases) {
        FreshStore fresh;
        // Cleared after the fresh store has been opened, so the single message expected below can
        // only come from the import.
        log::LogStore::shared().clear();
        {
            // Filled just for the row that needs it. The inner block releases the lock before the
            // store is read below.
            std::optional<ExclusiveLock> lock;
            if (c.lockStore)
                lock.emplace(fresh.file.path());
            EXPECT_FALSE(backups.importData(c.path, fresh.context())) << c.what;
        }
        // Records inserted before a failed save must not stay pending, or the next save would
        // write them after all.
        EXPECT_FALSE(fresh.context().hasChanges()) << c.what;
        EXPECT_TRUE(storecontents::all<Ring>(fresh.context()).empty()) << c.what;
        // ASSERT, because the next line takes the first entry of the list.
        ASSERT_EQ(loggedWithLevel("database").size(), 1) << c.what;
        EXPECT_TRUE(loggedWithLevel("database")[0].startsWith("error: Failed to import data: ")) << c.what;
    }
}

// Two rows take a table away so that reading fails, and one gives a ring a radius that cannot be
// encoded. In each of them the export has to return nothing and leave the folder without files.
TEST_F(StoreSnapshotTest, AFailedExportWritesNoFile)
{
    const struct {
        const char* what;
        QString table;
        bool badNumber;
    } cases[] = {
        {"shortcuts cannot be read", "ZSHORTCUT", false},
        {"saved files cannot be read", "ZSAVEDFILE", false},
        {"a radius that is not a number", {}, true},
    };
    for (const auto& c : cases) {
        log::LogStore::shared().clear();
        std::shared_ptr<Ring> ring;
        if (c.badNumber) {
            // Kept in a variable outside this block so that the end of the loop can remove it
            // again.
            ring = Ring::create({QUuid::createUuid(), 1, std::nan(""), 8, true, 0, false, std::nullopt, 1.0, 1.0});
            seed({ring});
        }
        // Stays empty in the row without a table name, so there the reads succeed and the number
        // alone stops the export.
        std::optional<HiddenStoreTable> hidden;
        if (!c.table.isEmpty())
            hidden.emplace(file(), c.table);

        EXPECT_EQ(backups.exportData(context()), std::nullopt) << c.what;

        // Gives the table back before the next row, which works on the same store.
        hidden.reset();
        // The listing includes hidden files, so a partly written one with a leading dot would also
        // be found.
        EXPECT_TRUE(snapshotFiles().isEmpty()) << c.what;
        // Just the last message is checked, so other messages may come before it.
        EXPECT_TRUE(loggedWithLevel("database").last().startsWith("error: Failed to export data: ")) << c.what;
        if (ring) {
            // All rows share the fixture's store, so the ring has to go, or the export of any row
            // added after this one would fail because of it.
            context().remove(ring);
            ASSERT_TRUE(context().save().ok());
        }
    }
}
