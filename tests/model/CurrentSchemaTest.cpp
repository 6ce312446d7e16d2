// The current schema, its record classes and the migration plan, without a store.
#include "model/CurrentSchema.h"
#include "model/AppMigrationPlan.h"
#include "model/AppSettings.h"
#include "model/Menu.h"
#include "model/Ring.h"
#include "model/SavedFile.h"
#include "model/SavedTerminalCommand.h"
#include "model/SavedWebsite.h"
#include "model/Shortcut.h"
#include "schema-history/SchemaHistory.h"

#include "support/SchemaOracle.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>
#include <cmath>

using namespace quorbi;
using store::StoreValue;

namespace {

// Keeps the order of schema.models, so comparing two of these lists checks the order of the record
// types as well as their names.
QStringList modelNames(const store::VersionedSchema& schema)
{
    QStringList names;
    for (const store::EntityDescription& entity : schema.models)
        names << entity.name;
    return names;
}

// What the store declares for an accessor's C++ type.
template <store::AttributeType declared> struct StoredAs {
    static constexpr store::AttributeType type = declared;
    // The default for plain accessor types; the std::optional specialisation below hides it with
    // true.
    static constexpr bool isOptional = false;
};
// Left without a definition, so an accessor type that has no specialisation stops the build
// instead of being described with a wrong store type. A new attribute type needs its own line here
// before the attribute tables can use it.
template <typename T> struct Stored;
template <> struct Stored<QString> : StoredAs<store::AttributeType::String> {
};
template <> struct Stored<std::int64_t> : StoredAs<store::AttributeType::Int> {
};
template <> struct Stored<double> : StoredAs<store::AttributeType::Double> {
};
template <> struct Stored<bool> : StoredAs<store::AttributeType::Bool> {
};
template <> struct Stored<QByteArray> : StoredAs<store::AttributeType::Data> {
};
template <> struct Stored<QUuid> : StoredAs<store::AttributeType::UUID> {
};
template <> struct Stored<store::StoreDate> : StoredAs<store::AttributeType::Date> {
};
// Takes the store type from the wrapped type and changes only the optional flag:
// Stored<std::optional<QByteArray>> has type Data and isOptional true, where Stored<QByteArray>
// has Data and false.
template <typename T> struct Stored<std::optional<T>> : Stored<T> {
    static constexpr bool isOptional = true;
};

// Builds the expected description from the C++ type alone, without asking the schema, so the
// comparison has two independent sides. For example,
// described<std::optional<QByteArray>>("customFilesData") gives that name, Data and true.
template <typename T> store::AttributeDescription described(const char* name)
{
    return {QString::fromLatin1(name), Stored<T>::type, Stored<T>::isOptional};
}

// Handed to the QUORBI_..._ATTRIBUTES lists, which apply it to their rows. It turns the name into
// text and drops the setter and whatever follows the type. The expansion ends in a comma, so the
// attributes a list leaves out can follow it directly inside the same braces.
#define QUORBI_DESCRIBE(name, setter, Type, ...) described<Type>(#name),

// Takes its argument by value and sorts that copy, leaving the caller's list alone. Two lists
// sorted this way compare equal when they hold the same descriptions, whatever order they were
// declared in.
std::vector<store::AttributeDescription> byName(std::vector<store::AttributeDescription> attributes)
{
    std::sort(attributes.begin(), attributes.end(),
              [](const auto& lhs, const auto& rhs) { return lhs.name < rhs.name; });
    return attributes;
}

} // namespace

// Holds the current schema against two references: the literal list of names, and the entities the
// oracle gives for version 15. The spot checks after that pin single positions and the derived SQL
// names.
TEST(CurrentSchema, IsVersionFifteenWithTheSevenRecordTypesAsDeclared)
{
    const store::VersionedSchema& schema = CurrentSchema::schema();
    EXPECT_EQ(schema.versionIdentifier.text(), QStringLiteral("15.0.0"));
    EXPECT_EQ(
        modelNames(schema),
        QStringList({"AppSettings", "Ring", "Shortcut", "SavedWebsite", "Menu", "SavedFile", "SavedTerminalCommand"}));
    const std::vector<store::EntityDescription> expected = SchemaOracle::replayedVersions().at(15);
    // Has to stop the test on a mismatch, because the loop runs over the expected count and
    // indexes schema.models with it; a shorter schema would be read past its end.
    ASSERT_EQ(schema.models.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(schema.models[i], expected[i]) << expected[i].name.toStdString();

    // A few rows of the settings table by number, and the ring's scale before its dates.
    const store::EntityDescription& settings = AppSettings::entityDescription();
    // Guards the fixed indices below, the highest of which is 54. The 57 are the 54 attributes
    // with creation defaults listed further down, plus id, createdAt and updatedAt.
    ASSERT_EQ(settings.attributes.size(), 57u);
    // Indices count from zero with id at 0, so globalHotkey is row 1 and appLabelDisplayMode,
    // seventeenth in the list of defaults below, is row 17. An attribute inserted ahead of one of
    // these rows shifts it and fails the check.
    EXPECT_EQ(settings.attributes[17].name, QStringLiteral("appLabelDisplayMode"));
    EXPECT_EQ(settings.attributes[32].name, QStringLiteral("customFoldersData"));
    EXPECT_EQ(settings.attributes[50].name, QStringLiteral("ring1Scale"));
    EXPECT_EQ(settings.attributes[54].name, QStringLiteral("launchKeyBadgeHidden"));
    // The ten ring values take rows 0 to 9 with scale last, so the dates come after it.
    EXPECT_EQ(Ring::entityDescription().attributes[9].name, QStringLiteral("scale"));
    // The SQL name is a Z followed by the upper-cased name, for tables and columns alike:
    // AppSettings gives ZAPPSETTINGS and customFilesData gives ZCUSTOMFILESDATA.
    EXPECT_EQ(settings.tableName(), QStringLiteral("ZAPPSETTINGS"));
    EXPECT_EQ(settings.attributes[46].columnName(), QStringLiteral("ZCUSTOMFILESDATA"));
}

TEST(CurrentSchema, EachRecordClassDescribesItsOwnRecordType)
{
    // Holds addresses rather than copies, because the check below is about identity and not only
    // about equal content.
    const std::pair<const store::EntityDescription*, const char*> classes[] = {
        {&AppSettings::entityDescription(), "AppSettings"},
        {&Ring::entityDescription(), "Ring"},
        {&Shortcut::entityDescription(), "Shortcut"},
        {&SavedWebsite::entityDescription(), "SavedWebsite"},
        {&Menu::entityDescription(), "Menu"},
        {&SavedFile::entityDescription(), "SavedFile"},
        {&SavedTerminalCommand::entityDescription(), "SavedTerminalCommand"},
    };
    for (const auto& [description, name] : classes) {
        EXPECT_EQ(description->name, QString::fromLatin1(name));
        // Compares pointers: looking a type up by name in the schema must lead to the very object
        // its record class returns. An equal copy would fail here.
        EXPECT_EQ(description, CurrentSchema::schema().entity(QString::fromLatin1(name)));
    }
    // A record instance must refer to the same description object as its class, even when it is
    // default-constructed and holds no values.
    EXPECT_EQ(&Shortcut().entity(), &Shortcut::entityDescription());
}

// Rebuilds each record's attribute list from the macro table behind its accessors and compares it
// with the schema. An attribute added, retyped or made optional on one side alone fails here.
TEST(CurrentSchema, EachRecordsAttributeTableIsWhatTheSchemaDeclares)
{
    // The small records' tables are in declaration order (their Values are filled by position).
    const std::pair<const char*, std::vector<store::AttributeDescription>> ordered[] = {
        {"Ring",
         {QUORBI_RING_ATTRIBUTES(QUORBI_DESCRIBE) described<store::StoreDate>("createdAt"),
          described<store::StoreDate>("updatedAt")}},
        {"Shortcut",
         {QUORBI_SHORTCUT_ATTRIBUTES(QUORBI_DESCRIBE) described<store::StoreDate>("createdAt"),
          described<store::StoreDate>("updatedAt")}},
        {"SavedWebsite", {QUORBI_SAVED_WEBSITE_ATTRIBUTES(QUORBI_DESCRIBE) described<store::StoreDate>("createdAt")}},
        {"Menu",
         {QUORBI_MENU_ATTRIBUTES(QUORBI_DESCRIBE) described<store::StoreDate>("createdAt"),
          described<store::StoreDate>("updatedAt")}},
        {"SavedFile", {QUORBI_SAVED_FILE_ATTRIBUTES(QUORBI_DESCRIBE) described<store::StoreDate>("createdAt")}},
        {"SavedTerminalCommand",
         {QUORBI_SAVED_TERMINAL_COMMAND_ATTRIBUTES(QUORBI_DESCRIBE) described<store::StoreDate>("createdAt")}},
    };
    // Order counts in this comparison. Two swapped rows of the same type would still compile, but
    // positional Values would then put each value under the wrong name.
    for (const auto& [name, attributes] : ordered)
        EXPECT_EQ(attributes, CurrentSchema::entity(QString::fromLatin1(name)).attributes) << name;

    // The settings table is in the document's key order; with the record's own five it is the
    // record type's attribute list, name for name, type for type.
    const std::vector<store::AttributeDescription> settings = {
        described<QUuid>("id"),
        QUORBI_SETTINGS_ATTRIBUTES(QUORBI_DESCRIBE) described<std::optional<QByteArray>>("customFoldersData"),
        described<std::optional<QByteArray>>("customFilesData"),
        described<store::StoreDate>("createdAt"),
        described<store::StoreDate>("updatedAt"),
    };
    // Both sides are sorted first because the macro table and the entity list the same attributes
    // in different orders; only name, type and optionality are compared.
    EXPECT_EQ(byName(settings), byName(AppSettings::entityDescription().attributes));
}

// Walks the plan from version 1 to 15. Versions 1 to 14 are compared with the schema history, the
// last one with the current schema, and the stages must link each version to the next without a
// gap.
TEST(AppMigrationPlan, FifteenSchemasInOrderJoinedByFourteenStages)
{
    const store::MigrationPlan& plan = AppMigrationPlan::plan();
    // Stops the test on a wrong count, since the loop below indexes up to schemas[13] and back()
    // needs a non-empty list.
    ASSERT_EQ(plan.schemas.size(), 15u);
    EXPECT_EQ(plan.stageCount(), 14u);
    for (int version = 1; version <= 14; ++version) {
        // Versions count from 1 and the vector from 0, so version 1 is schemas[0] and version 14
        // is schemas[13].
        const store::VersionedSchema& schema = plan.schemas[static_cast<std::size_t>(version - 1)];
        EXPECT_EQ(schema.versionIdentifier, (store::SchemaVersion{version, 0, 0}));
        EXPECT_EQ(modelNames(schema), modelNames(*SchemaHistory::schema(version)));
        EXPECT_EQ(schema.models, SchemaHistory::schema(version)->models);
    }
    // The fifteenth schema is outside the loop's range and must equal the one the application
    // uses; otherwise a migrated store would end in a shape the record classes don't describe.
    EXPECT_EQ(plan.schemas.back().models, CurrentSchema::schema().models);

    const std::vector<AppMigrationPlan::Stage>& stages = AppMigrationPlan::stages();
    ASSERT_EQ(stages.size(), 14u);
    // Stage n leads from n.0.0 to (n + 1).0.0, so stages[0] goes from 1 to 2 and stages[13] from
    // 14 to 15.
    for (int n = 1; n <= 14; ++n) {
        EXPECT_EQ(stages[static_cast<std::size_t>(n - 1)].fromVersion, (store::SchemaVersion{n, 0, 0}));
        EXPECT_EQ(stages[static_cast<std::size_t>(n - 1)].toVersion, (store::SchemaVersion{n + 1, 0, 0}));
    }
    // Repeated calls must return the same object, not a plan built anew.
    EXPECT_EQ(&AppMigrationPlan::plan(), &plan);
}

// Reads each default back by attribute name through value(), so a default stored under the wrong
// attribute is caught too. The id and the two dates differ from run to run and are checked
// separately at the end.
TEST(AppSettings, CreationValuesAreTheFixedDefaults)
{
    const auto settings = AppSettings::create(AppSettings::creationValues());
    // StoreValue() stands for an attribute that has no value. That is different from false, 0.2 or
    // an empty text, which are values, so ring1IsVisible without a value is not the same as
    // ring1IsVisible set to false.
    const std::vector<std::pair<const char*, StoreValue>> expected = {
        {"globalHotkey", QStringLiteral("⌥Space")},
        {"globalMouseShortcut", QString("")},
        {"launchAtLogin", false},
        {"windowSize", 400.0},
        {"theme", QStringLiteral("system")},
        {"showMenuBarIcon", true},
        {"showDockIcon", false},
        {"animationDuration", 0.2},
        {"animationType", QStringLiteral("fanOut")},
        {"closeOnClickOutside", true},
        {"closeOnEscape", true},
        {"showBackgroundCircle", true},
        {"backgroundCircleColor", QStringLiteral("white")},
        {"showIconBackground", true},
        {"iconBackgroundColor", QStringLiteral("white")},
        {"iconBackgroundScale", 1.0},
        {"appLabelDisplayMode", QStringLiteral("never")},
        {"radialMenuScale", 1.6},
        {"radialMenuTightness", 0.8},
        {"ringSpacing", 1.0},
        {"autoCreatedRingSpacing", 0.7},
        {"backgroundCircleScale", 0.3},
        {"launchPosition", QStringLiteral("atMouse")},
        {"reverseScrollDirection", false},
        {"focusRingColorMode", QStringLiteral("system")},
        {"focusRingCustomColor", QStringLiteral("white")},
        {"focusStyle", QStringLiteral("iconShrink")},
        {"openAtLastSelection", false},
        {"openAtActiveApps", false},
        {"hideCloseButton", false},
        {"closeButtonScale", 0.6},
        {"customFoldersData", StoreValue()},
        {"showRunningIndicator", false},
        {"runningAppsFilterHotkey", QStringLiteral("Space")},
        {"menuCycleHotkey", QStringLiteral("Z")},
        {"appIconScale", 1.0},
        {"websiteIconScale", 1.0},
        {"folderIconScale", 1.0},
        {"navigationEnabled", true},
        {"ring1Radius", StoreValue()},
        {"ring1MaxCapacity", StoreValue()},
        {"ring1StartAngle", StoreValue()},
        {"ring1Spacing", StoreValue()},
        {"ring1IsVisible", StoreValue()},
        {"fileIconScale", 1.0},
        {"customFilesData", StoreValue()},
        {"terminalCommandIconScale", 1.0},
        {"modifierDoubleTapKey", StoreValue()},
        {"trackpadGestureTrigger", QStringLiteral("ThreeFingerDoubleTap")},
        {"ring1Scale", StoreValue()},
        {"launchKeyBadgeScale", StoreValue()},
        {"launchKeyBadgePosition", StoreValue()},
        {"launchKeyBadgeColor", StoreValue()},
        {"launchKeyBadgeHidden", StoreValue()},
    };
    // The three are id, createdAt and updatedAt: 54 rows + 3 = 57. A new attribute fails here
    // until its default is added to the list.
    ASSERT_EQ(expected.size() + 3, AppSettings::entityDescription().attributes.size());
    for (const auto& [name, value] : expected)
        EXPECT_TRUE(settings->value(QString::fromLatin1(name)) == value) << name;

    // The mouse chord is an empty text, a value, not "no value".
    EXPECT_FALSE(store::isNull(settings->value("globalMouseShortcut")));
    EXPECT_FALSE(settings->id().isNull());
    // Two separate calls must give two ids, so the id has to be generated per call and not kept
    // with the fixed defaults.
    EXPECT_NE(AppSettings::creationValues().id, AppSettings::creationValues().id);
    // The dates are compared for exact equality, so both must come from one reading of the clock;
    // two readings could differ.
    EXPECT_TRUE(settings->createdAt() == settings->updatedAt());
    // The creation date can't be known exactly, so it only has to lie within a minute of now,
    // which leaves room for a slow run.
    EXPECT_LT(std::abs(settings->createdAt().secondsSinceReference - store::StoreDate::now().secondsSinceReference),
              60.0);
}

// Fills the records through their Values and reads them back through the typed accessors. For
// attributes without a value it also checks that the store holds null and not a zero.
TEST(Records, CreateAssignsEveryValueToItsOwnAttribute)
{
    // Distinct values everywhere, so a value landing in a neighbour's attribute shows.
    const QUuid id = QUuid::createUuid();
    // A second id, so that id and menuId, which share a type, can't be swapped unnoticed.
    const QUuid menuId = QUuid::createUuid();
    // Designated initialisers must follow the declaration order of the members, so reordering
    // Values means reordering this list as well.
    const auto shortcut = Shortcut::create({.id = id,
                                            .name = "n",
                                            .bundleIdentifier = "b",
                                            .appPath = "a",
                                            .folderPath = "fo",
                                            .filePath = "fi",
                                            .websiteURL = "w",
                                            .preferredBrowser = "p",
                                            .iconData = QByteArray("i"),
                                            .hotkey = "h",
                                            .ringIndex = 2,
                                            .positionInRing = 5,
                                            .isSystemAction = true,
                                            .actionType = "t",
                                            .menuId = menuId,
                                            .terminalCommand = "c",
                                            .terminalApp = "ta"});
    EXPECT_EQ(shortcut->id(), id);
    EXPECT_EQ(shortcut->name(), QStringLiteral("n"));
    EXPECT_EQ(shortcut->bundleIdentifier(), QStringLiteral("b"));
    EXPECT_EQ(shortcut->appPath(), QStringLiteral("a"));
    EXPECT_EQ(shortcut->folderPath(), QStringLiteral("fo"));
    EXPECT_EQ(shortcut->filePath(), QStringLiteral("fi"));
    EXPECT_EQ(shortcut->websiteURL(), QStringLiteral("w"));
    EXPECT_EQ(shortcut->preferredBrowser(), QStringLiteral("p"));
    EXPECT_EQ(shortcut->iconData(), QByteArray("i"));
    EXPECT_EQ(shortcut->hotkey(), QStringLiteral("h"));
    EXPECT_EQ(shortcut->ringIndex(), 2);
    EXPECT_EQ(shortcut->positionInRing(), 5);
    EXPECT_TRUE(shortcut->isSystemAction());
    EXPECT_EQ(shortcut->actionType(), QStringLiteral("t"));
    EXPECT_EQ(shortcut->menuId(), menuId);
    EXPECT_EQ(shortcut->terminalCommand(), QStringLiteral("c"));
    EXPECT_EQ(shortcut->terminalApp(), QStringLiteral("ta"));
    // Values has no dates; create sets both, and to the same instant.
    EXPECT_TRUE(shortcut->createdAt() == shortcut->updatedAt());

    const auto ring = Ring::create({.id = id,
                                    .index = 3,
                                    .radius = 150.0,
                                    .maxCapacity = 8,
                                    .isVisible = true,
                                    .startAngle = -15.0,
                                    .isAutoCreated = false,
                                    .menuId = std::nullopt,
                                    .spacing = 1.25,
                                    .scale = std::nullopt});
    EXPECT_EQ(ring->index(), 3);
    EXPECT_EQ(ring->radius(), 150.0);
    EXPECT_EQ(ring->maxCapacity(), 8);
    EXPECT_EQ(ring->startAngle(), -15.0);
    // The accessor returns an optional, so it is compared with false. EXPECT_FALSE would ask
    // whether a value is present and would fail for a stored false.
    EXPECT_EQ(ring->isAutoCreated(), false);
    EXPECT_EQ(ring->menuId(), std::nullopt);
    EXPECT_EQ(ring->spacing(), 1.25);
    EXPECT_EQ(ring->scale(), std::nullopt);
    // Looks beneath the accessor: std::nullopt has to reach the store as null.
    EXPECT_TRUE(store::isNull(ring->value("scale")));

    const auto website = SavedWebsite::create({.id = id,
                                               .name = "n",
                                               .url = "u",
                                               .preferredBrowser = std::nullopt,
                                               .iconData = std::nullopt,
                                               .iconType = "emoji",
                                               .emojiText = "🚀"});
    EXPECT_EQ(website->url(), QStringLiteral("u"));
    EXPECT_EQ(website->iconType(), QStringLiteral("emoji"));
    EXPECT_EQ(website->emojiText(), QStringLiteral("🚀"));
    EXPECT_FALSE(store::isNull(website->value("createdAt")));
    // Web sites carry only a creation date. Asking the description for an attribute it doesn't
    // have gives a null pointer.
    EXPECT_EQ(SavedWebsite::entityDescription().attribute("updatedAt"), nullptr);
}

// Setters don't compare old and new values: writing the name the menu already has, or clearing a
// hotkey that was never set, still emits changed. Listeners can therefore get a signal although
// nothing differs.
TEST(Records, EveryWriteAnnouncesItsAttributeEvenForAnEqualValue)
{
    const auto menu = Menu::create(
        {.id = QUuid::createUuid(), .name = "Main Menu", .index = 0, .isActive = true, .hotkey = std::nullopt});
    // Attached after create, so only the three writes below are counted.
    QSignalSpy spy(menu.get(), &store::ModelObject::changed);
    menu->setName("Main Menu");
    menu->setHotkey(std::nullopt);
    menu->setIsActive(false);
    // Must stop the test on a wrong count, because the rows are then read by index. The outer
    // index is the emission, in order of writing, and the inner one the signal's argument, here
    // the attribute name.
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("name"));
    EXPECT_EQ(spy.at(1).at(0).toString(), QStringLiteral("hotkey"));
    EXPECT_EQ(spy.at(2).at(0).toString(), QStringLiteral("isActive"));
}

// A default-constructed record has no values at all. Accessors of required attributes then return
// the zero of their type, and optional ones return std::nullopt.
TEST(Records, ReadsOfAnUnfilledRecordFallBackWithoutFailing)
{
    const Ring ring;
    EXPECT_TRUE(ring.id().isNull());
    EXPECT_EQ(ring.index(), 0);
    EXPECT_EQ(ring.radius(), 0.0);
    EXPECT_FALSE(ring.isVisible());
    EXPECT_EQ(ring.isAutoCreated(), std::nullopt);
    EXPECT_EQ(ring.spacing(), std::nullopt);
    // Zero seconds is the store's reference date itself, so an unfilled date reads as that instant
    // and not as missing.
    EXPECT_EQ(ring.createdAt().secondsSinceReference, 0.0);
}

// The list accessors are a JSON view over the two Data attributes: setting a list encodes it into
// the attribute, and reading decodes the attribute again.
TEST(AppSettings, CustomListsReadEmptyWithoutDataAndKeepWhatTheyAreGiven)
{
    const auto settings = AppSettings::create(AppSettings::creationValues());
    EXPECT_TRUE(settings->customFolders().empty());
    EXPECT_TRUE(settings->customFiles().empty());

    QSignalSpy spy(settings.get(), &store::ModelObject::changed);
    // An empty list is written as the two bytes [] and doesn't clear the attribute, so "no value"
    // and "emptied" stay distinct in the store although both read as an empty list.
    settings->setCustomFolders({});
    EXPECT_EQ(settings->customFoldersData(), QByteArray("[]"));
    // One list write is one attribute write, announced under the name of the Data attribute, not
    // under that of the list accessor.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("customFoldersData"));

    // Two entries share the path /b and the paths are not in alphabetical order, so sorting the
    // list or merging equal entries would show.
    const std::vector<CustomFolderData> folders{CustomFolderData("/b"), CustomFolderData("/a", QByteArray("icon")),
                                                CustomFolderData("/b", QByteArray("again"))};
    settings->setCustomFolders(folders);
    const std::vector<CustomFolderData> read = settings->customFolders();
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].path(), QStringLiteral("/b"));
    EXPECT_EQ(read[1].iconData(), QByteArray("icon"));
    EXPECT_EQ(read[2].iconData(), QByteArray("again"));
    // Pins the exact stored bytes: compact JSON, path before iconData, slashes escaped, no
    // iconData key when there is no icon, and icons in Base64, so "icon" becomes aWNvbg==.
    EXPECT_EQ(settings->customFoldersData(),
              QByteArray(R"([{"path":"\/b"},{"path":"\/a","iconData":"aWNvbg=="},)"
                         R"({"path":"\/b","iconData":"YWdhaW4="}])"));
    // The two lists live in two attributes.
    EXPECT_TRUE(settings->customFiles().empty());
    settings->setCustomFiles({CustomFileData("/f.txt")});
    EXPECT_EQ(settings->customFolders().size(), 3u);
    EXPECT_EQ(settings->customFiles().front().path(), QStringLiteral("/f.txt"));
}

// Data that can't be decoded must cost the user nothing more than an empty list: reading neither
// fails nor replaces the stored bytes.
TEST(AppSettings, MalformedListDataReadsAsEmptyAndStaysStored)
{
    const auto settings = AppSettings::create(AppSettings::creationValues());
    // In turn: an array that is not closed, an object in place of an array, an entry without a
    // path, two bytes that are not JSON, and no bytes at all. The explicit length 2 is needed
    // because the first byte is a zero, where a C string would end.
    for (const QByteArray& bytes : {QByteArray(R"([{"path":"\/a"})"), QByteArray(R"({"path":"\/a"})"),
                                    QByteArray(R"([{"iconData":"AA=="}])"), QByteArray("\x00\x01", 2), QByteArray()}) {
        // Uses the raw setters, since the list setters could only produce well-formed data.
        settings->setCustomFoldersData(bytes);
        settings->setCustomFilesData(bytes);
        EXPECT_TRUE(settings->customFolders().empty()) << bytes.toStdString();
        EXPECT_TRUE(settings->customFiles().empty()) << bytes.toStdString();
        // Checked after the reads, so a read that cleaned up or dropped the bytes would be
        // noticed.
        EXPECT_EQ(settings->customFoldersData(), bytes);
    }
}
