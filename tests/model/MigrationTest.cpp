// Stores of every earlier version opened with the migration plan: generated stores of versions
// 1 to 14 and the hand-written fixture stores.
#include "model/AppMigrationPlan.h"
#include "model/AppSettings.h"
#include "model/CurrentSchema.h"
#include "model/Menu.h"
#include "model/Ring.h"
#include "model/SavedFile.h"
#include "model/SavedTerminalCommand.h"
#include "model/SavedWebsite.h"
#include "model/Shortcut.h"
#include "platform/store/ModelContainer.h"
#include "schema-history/SchemaHistory.h"
#include "schema-history/SchemaLineage.h"

#include "support/StoreFile.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

using namespace quorbi;
using store::AttributeType;
using store::ModelContainer;

namespace {

// A failed open is recorded as a test failure with the store's error text and returns null.
// ADD_FAILURE does not end the test, so callers must check the pointer before using it.
std::unique_ptr<ModelContainer> openWithPlan(const StoreFile& file)
{
    auto opened = ModelContainer::open(file.path(), AppMigrationPlan::plan());
    if (!opened) {
        ADD_FAILURE() << "open failed: " << opened.error().description.toStdString();
        return nullptr;
    }
    return std::move(opened).value();
}

// Each stage becomes text such as "7.0.0 -> 8.0.0", in the order run, so a wrong, missing or
// misplaced stage shows up readably in a failed comparison.
QStringList stageTexts(const store::StoreOpenReport& report)
{
    QStringList stages;
    for (const auto& stage : report.stagesRun)
        stages << stage.from.text() + " -> " + stage.to.text();
    return stages;
}

// One step is listed for each version up to the current one: 13 gives "13.0.0 -> 14.0.0" and
// "14.0.0 -> 15.0.0", and 15 gives an empty list. The limit 15 has to rise with a new schema
// version, as do the other places here that expect 15.
QStringList expectedStagesFrom(int version)
{
    QStringList stages;
    for (int n = version; n < 15; ++n)
        stages << QStringLiteral("%1.0.0 -> %2.0.0").arg(n).arg(n + 1);
    return stages;
}

// Row 1 holds a value in every attribute, row 2 none in any optional one, row 3 "empty"
// values in the optional ones (empty texts and data, false, zero), which must not turn into
// no value on the way.
enum class Row { Full = 1, OptionalAbsent = 2, OptionalEmpty = 3 };

// The result depends on nothing but the arguments, so a test can compute the expected value again
// instead of remembering what was written. For that it must pass the same position as when the
// store was filled.
QVariant sampleValue(const store::AttributeDescription& attribute, int position, const QString& entity, Row row)
{
    // An invalid QVariant stands for no value. Required attributes go on to the switch even in
    // this row, since they must hold something.
    if (attribute.isOptional && row == Row::OptionalAbsent)
        return QVariant();
    const bool empty = attribute.isOptional && row == Row::OptionalEmpty;
    // The seed names entity, attribute and row, for example "Menu.name.1", so text or data that
    // ended up in the wrong column or row would not match.
    const QByteArray seed = (entity + '.' + attribute.name + '.' + QString::number(int(row))).toUtf8();
    switch (attribute.type) {
    case AttributeType::String:
        // QString("") is empty but not null, unlike QString(), and this difference is what the
        // third row tests. The tick in the other texts adds a character outside ASCII.
        return empty ? QVariant(QString("")) : QVariant(QString::fromUtf8(seed) + QStringLiteral(" ✓"));
    case AttributeType::Int:
        // Position 3 gives 1003 in the full row and 3003 in the third row if the attribute is
        // required; an optional one gives 0 there.
        return QVariant(qlonglong(empty ? 0 : 1000 * int(row) + position));
    case AttributeType::Bool:
        // Flags are stored as the integers 0 and 1. Position 4 gives 1 in row 1 and 0 in row 2, so
        // neighbouring rows differ when both hold a value.
        return QVariant(qlonglong(empty ? 0 : (position + int(row)) % 2));
    case AttributeType::Double:
        // Quarters, like the eighths used for dates, are exact in binary, so the tests can compare
        // doubles for equality. Position 2 in row 1 gives 2.25.
        return QVariant(empty ? 0.0 : position + 0.25 * int(row));
    case AttributeType::Date:
        // Dates have no empty form, so an optional date in the third row gets an ordinary value:
        // position 4 gives 700000004.375.
        return QVariant(700000000.0 + position + 0.125 * int(row));
    case AttributeType::Data:
        // The 16 bytes of the hash are followed by a zero byte, 17 in all, so data cut off at a
        // zero would be noticed. QByteArray("") is empty but not null.
        return empty ? QVariant(QByteArray(""))
                     : QVariant(QCryptographicHash::hash(seed, QCryptographicHash::Md5) + '\0');
    case AttributeType::UUID:
        return QVariant(QCryptographicHash::hash(seed, QCryptographicHash::Md5)); // 16 bytes
    }
    return QVariant();
}

constexpr Row rows[] = {Row::Full, Row::OptionalAbsent, Row::OptionalEmpty};

// Creates the tables of the given schema and puts three rows into each. The index of an attribute
// within its entity is the position handed to sampleValue, which the checks must use again.
void fillGeneratedStore(StoreFile& file, const store::VersionedSchema& schema)
{
    file.createTables(schema);
    for (const store::EntityDescription& entity : schema.models) {
        for (const Row row : rows) {
            std::map<QString, QVariant> values;
            for (std::size_t i = 0; i < entity.attributes.size(); ++i)
                values[entity.attributes[i].columnName()] =
                    sampleValue(entity.attributes[i], static_cast<int>(i), entity.name, row);
            // The number of the Row value doubles as the primary key, so a test can ask for a row
            // by its kind and can tell the kind of a record from its key.
            file.insertRow(entity.tableName(), int(row), values);
        }
    }
}

} // namespace

class GeneratedStoreMigration : public ::testing::TestWithParam<int> { };

TEST_P(GeneratedStoreMigration, ReachesTheCurrentSchemaWithEveryValueKept)
{
    const int version = GetParam();
    // The pointer is dereferenced unchecked, so the parameter must be a version the history knows.
    // The suite passes 1 to 14.
    const store::VersionedSchema& old = *SchemaHistory::schema(version);
    StoreFile file;
    fillGeneratedStore(file, old);

    {
        // The container lives just for this block, so the store is closed before the file is
        // inspected directly.
        const auto container = openWithPlan(file);
        ASSERT_TRUE(container);
        const store::StoreOpenReport& report = container->openReport();
        ASSERT_TRUE(report.recognisedVersion);
        EXPECT_EQ(report.recognisedVersion->text(), QStringLiteral("%1.0.0").arg(version));
        EXPECT_EQ(stageTexts(report), expectedStagesFrom(version));
        EXPECT_EQ(report.userVersionStamped, 15);
    }
    EXPECT_EQ(file.userVersion(), 15);

    // Everything the old store held is there; everything added since is without a value.
    for (const store::EntityDescription& entity : CurrentSchema::schema().models) {
        SCOPED_TRACE(entity.name.toStdString());
        // Null means that the old version did not have this entity. Its table must then exist
        // without rows and with one column more than it has attributes, for the primary key.
        const store::EntityDescription* before = old.entity(entity.name);
        if (!before) {
            EXPECT_EQ(file.rowCount(entity.tableName()), 0);
            EXPECT_EQ(file.columns(entity.tableName()).size(), entity.attributes.size() + 1);
            continue;
        }
        ASSERT_EQ(file.rowCount(entity.tableName()), 3);
        for (const Row row : rows) {
            const std::map<QString, QVariant> values = file.row(entity.tableName(), int(row));
            for (const store::AttributeDescription& attribute : entity.attributes) {
                const auto stored = values.find(attribute.columnName());
                ASSERT_NE(stored, values.end()) << attribute.name.toStdString();
                // The expected value starts out as no value and stays so if the old version had no
                // attribute of this name. That is the check for everything added since.
                QVariant expected;
                // The position must be the one in the old entity, because the sample was made from
                // it. An integer at old position 5 holds 1005 in row 1, even if the attribute now
                // stands at position 9.
                for (std::size_t i = 0; i < before->attributes.size(); ++i) {
                    if (before->attributes[i].name == attribute.name)
                        expected = sampleValue(before->attributes[i], static_cast<int>(i), entity.name, row);
                }
                EXPECT_EQ(stored->second, expected) << attribute.name.toStdString() << " row " << int(row);
            }
        }
    }

    // Opening again finds the store current: no stage, no schema statement.
    const int cookie = file.schemaCookie();
    {
        const auto again = openWithPlan(file);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->openReport().recognisedVersion->text(), QStringLiteral("15.0.0"));
        EXPECT_TRUE(again->openReport().stagesRun.empty());
        EXPECT_EQ(again->openReport().ddl, QStringList());
    }
    // SQLite changes the schema cookie whenever the schema changes. An equal value confirms from
    // the file itself what the empty statement list in the report says.
    EXPECT_EQ(file.schemaCookie(), cookie);
}

TEST_P(GeneratedStoreMigration, MigratedRecordsReadThroughTheCurrentRecordClasses)
{
    const int version = GetParam();
    StoreFile file;
    fillGeneratedStore(file, *SchemaHistory::schema(version));
    // The context used below belongs to this container, so the container must stay open until the
    // last record has been read.
    const auto container = openWithPlan(file);
    ASSERT_TRUE(container);
    store::ModelContext& context = container->mainContext();

    const auto settings = context.fetch<AppSettings>({.predicate = {}, .sortBy = {{"createdAt"}}, .fetchLimit = {}});
    ASSERT_TRUE(settings);
    ASSERT_EQ(settings.value().size(), 3u);
    // The sample dates differ by 0.125 from row to row at the same position, so sorting by
    // createdAt puts the full row first.
    const AppSettings& full = *settings.value()[0];
    // Works out again what the full row was given, using the attribute's position in the old
    // schema. It returns an invalid QVariant if the old version did not have the attribute.
    const auto stored = [version](const char* name) {
        const store::EntityDescription& entity = *SchemaHistory::schema(version)->entity("AppSettings");
        for (std::size_t i = 0; i < entity.attributes.size(); ++i) {
            if (entity.attributes[i].name == QLatin1StringView(name))
                return sampleValue(entity.attributes[i], static_cast<int>(i), entity.name, Row::Full);
        }
        return QVariant();
    };
    // A UUID is stored as 16 raw bytes in RFC 4122 order, so it is converted from bytes, not
    // parsed from text.
    EXPECT_EQ(full.id(), QUuid::fromRfc4122(stored("id").toByteArray()));
    EXPECT_EQ(full.globalHotkey(), stored("globalHotkey").toString());
    EXPECT_EQ(full.windowSize(), stored("windowSize").toDouble());
    EXPECT_EQ(full.openAtLastSelection(), stored("openAtLastSelection").toLongLong() == 1);
    EXPECT_EQ(full.createdAt().secondsSinceReference, stored("createdAt").toDouble());
    // Attributes the old version lacked read as no value, never as an empty or zero value.
    EXPECT_EQ(full.launchKeyBadgeHidden(), std::nullopt);
    // The old row was full, so whether there is a value depends just on the version: this
    // attribute exists from version 11 on, the next one from version 6.
    EXPECT_EQ(full.trackpadGestureTrigger().has_value(), version >= 11);
    EXPECT_EQ(full.ring1MaxCapacity().has_value(), version >= 6);
    // The guard is needed because an invalid QVariant converts to 0. For version 5 the comparison
    // would then set 0 against no value and fail.
    if (version >= 6) {
        EXPECT_EQ(full.ring1MaxCapacity(), stored("ring1MaxCapacity").toLongLong());
    }
    EXPECT_TRUE(full.customFolders().empty()); // bytes that are not a list read as an empty list

    const auto shortcuts = context.fetch<Shortcut>();
    ASSERT_TRUE(shortcuts);
    ASSERT_EQ(shortcuts.value().size(), 3u);
    for (const auto& shortcut : shortcuts.value()) {
        // The shortcuts were fetched without sorting, so each record's kind is read from its
        // primary key. A missing key becomes 0, which matches none of the three kinds.
        const auto row = Row(shortcut->primaryKey().value_or(0));
        if (row == Row::OptionalEmpty) {
            EXPECT_EQ(shortcut->bundleIdentifier(), QString(""));
            EXPECT_EQ(shortcut->iconData(), QByteArray(""));
            // In versions before 7 there was no such column, so even the row of empty values has
            // no value here. From version 7 on the empty text must survive as an empty text.
            EXPECT_EQ(shortcut->filePath(), version >= 7 ? std::optional<QString>(QString("")) : std::nullopt);
        }
        if (row == Row::OptionalAbsent) {
            EXPECT_EQ(shortcut->bundleIdentifier(), std::nullopt);
            EXPECT_EQ(shortcut->iconData(), std::nullopt);
        }
    }

    const auto menus = context.fetch<Menu>();
    ASSERT_TRUE(menus);
    // Three records are expected if the old version already had the entity, and none if migration
    // created its table. Menus come with version 4, saved files with 8 and terminal commands with
    // 9.
    EXPECT_EQ(menus.value().size(), version >= 4 ? 3u : 0u);
    const auto files = context.fetch<SavedFile>();
    ASSERT_TRUE(files);
    EXPECT_EQ(files.value().size(), version >= 8 ? 3u : 0u);
    const auto commands = context.fetch<SavedTerminalCommand>();
    ASSERT_TRUE(commands);
    EXPECT_EQ(commands.value().size(), version >= 9 ? 3u : 0u);
}

// Range leaves out its upper end, so this runs versions 1 to 14. A new schema version needs the
// end raised by one to cover the version before it.
INSTANTIATE_TEST_SUITE_P(EveryEarlierVersion, GeneratedStoreMigration, ::testing::Range(1, 15),
                         [](const ::testing::TestParamInfo<int>& paramInfo) {
                             // GoogleTest allows just letters, digits and underscores in these
                             // names and needs them to be unique, which the plain number ensures.
                             return "Version" + std::to_string(paramInfo.param);
                         });

TEST(FixtureStoreMigration, VersionOneStoreKeepsItsValuesAndGainsEmptyAttributes)
{
    StoreFile file;
    // The values expected below are those written in the fixture, so the fixture and these checks
    // must be changed together.
    file.loadFixture("version-01.sql");
    const auto container = openWithPlan(file);
    ASSERT_TRUE(container);
    EXPECT_EQ(stageTexts(container->openReport()), expectedStagesFrom(1));
    store::ModelContext& context = container->mainContext();

    const auto settings = context.fetch<AppSettings>().value();
    ASSERT_EQ(settings.size(), 1u);
    const AppSettings& s = *settings.front();
    EXPECT_EQ(s.id(), QUuid("{0a11c0de-0000-4000-8000-000000000001}"));
    EXPECT_EQ(s.globalHotkey(), QStringLiteral("⌘⇧K"));
    EXPECT_EQ(s.globalMouseShortcut(), QStringLiteral("RightHold+Left"));
    EXPECT_TRUE(s.launchAtLogin());
    EXPECT_EQ(s.windowSize(), 512.5);
    EXPECT_EQ(s.theme(), QStringLiteral("dark"));
    EXPECT_FALSE(s.showMenuBarIcon());
    EXPECT_EQ(s.animationType(), QStringLiteral("popIn"));
    EXPECT_EQ(s.appLabelDisplayMode(), QStringLiteral("onHover"));
    EXPECT_EQ(s.backgroundCircleScale(), 0.45);
    EXPECT_EQ(s.focusRingCustomColor(), QStringLiteral("#FF8800"));
    EXPECT_TRUE(s.openAtLastSelection());
    EXPECT_EQ(s.createdAt().secondsSinceReference, 700000000.25);
    EXPECT_EQ(s.updatedAt().secondsSinceReference, 700000100.5);
    // Everything added after version 1 has no value; the lists read empty.
    for (const store::AttributeDescription& attribute : AppSettings::entityDescription().attributes) {
        // The loop runs over the current attributes and asks the lineage when each was introduced,
        // so an attribute added later is covered without changing this test. One introduced in
        // version 6 passes 6 > 1 and must have no value.
        if (SchemaLineage::introducedIn("AppSettings", attribute.name) > 1) {
            EXPECT_TRUE(store::isNull(s.value(attribute.name))) << attribute.name.toStdString();
        }
    }
    // The getter gives an empty list for a missing value too. That nothing is stored there is
    // shown by the loop above, not by this line.
    EXPECT_TRUE(s.customFolders().empty());
    EXPECT_EQ(s.navigationEnabled(), std::nullopt);
    EXPECT_EQ(s.ring1Radius(), std::nullopt);

    // Sorting by position gives the records fixed places: 0 is the filled shortcut, 1 the one
    // without optional values and 2 the one with empty values.
    auto shortcuts =
        context.fetch<Shortcut>({.predicate = {}, .sortBy = {{"positionInRing"}}, .fetchLimit = {}}).value();
    ASSERT_EQ(shortcuts.size(), 3u);
    const Shortcut& files = *shortcuts[0];
    EXPECT_EQ(files.name(), QStringLiteral("Files"));
    EXPECT_EQ(files.bundleIdentifier(), QStringLiteral("org.gnome.Nautilus"));
    EXPECT_EQ(files.websiteURL(), QStringLiteral("https://example.org/path?q=1"));
    // The first byte, 89, is outside ASCII, so icon data that had been passed through text on the
    // way would not compare equal.
    EXPECT_EQ(files.iconData(), QByteArray::fromHex("89504E470D0A1A0A"));
    EXPECT_EQ(files.hotkey(), QStringLiteral("⌥1"));
    EXPECT_EQ(files.actionType(), QStringLiteral("none"));
    EXPECT_EQ(files.filePath(), std::nullopt);
    EXPECT_EQ(files.terminalCommand(), std::nullopt);
    EXPECT_EQ(files.menuId(), std::nullopt);
    const Shortcut& bare = *shortcuts[1];
    EXPECT_TRUE(bare.isSystemAction());
    // The values are compared with nullopt itself, so a missing text that had turned into an empty
    // one would fail.
    for (const auto& value : {bare.bundleIdentifier(), bare.appPath(), bare.folderPath(), bare.websiteURL(),
                              bare.preferredBrowser(), bare.hotkey(), bare.actionType()})
        EXPECT_EQ(value, std::nullopt);
    EXPECT_EQ(bare.iconData(), std::nullopt);
    const Shortcut& empty = *shortcuts[2];
    EXPECT_EQ(empty.name(), QString(""));
    EXPECT_EQ(empty.bundleIdentifier(), QString(""));
    // This row mixes both kinds: appPath has no value while the texts around it are empty.
    // Migration must keep them apart within a single record.
    EXPECT_EQ(empty.appPath(), std::nullopt);
    EXPECT_EQ(empty.iconData(), QByteArray(""));
    EXPECT_EQ(empty.hotkey(), QString(""));
    EXPECT_EQ(empty.actionType(), QString(""));
    EXPECT_EQ(empty.positionInRing(), 11);

    const auto rings = context.fetch<Ring>({.predicate = {}, .sortBy = {{"index"}}, .fetchLimit = {}}).value();
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[1]->radius(), 230.5);
    EXPECT_EQ(rings[1]->maxCapacity(), 12);
    EXPECT_FALSE(rings[1]->isVisible());
    EXPECT_EQ(rings[1]->isAutoCreated(), std::nullopt);
    EXPECT_EQ(rings[1]->spacing(), std::nullopt);
    EXPECT_EQ(rings[1]->scale(), std::nullopt);

    const auto websites =
        context.fetch<SavedWebsite>({.predicate = {}, .sortBy = {{"createdAt"}}, .fetchLimit = {}}).value();
    ASSERT_EQ(websites.size(), 2u);
    EXPECT_EQ(websites[0]->preferredBrowser(), QStringLiteral("chromium"));
    EXPECT_EQ(websites[0]->iconType(), std::nullopt);
    EXPECT_EQ(websites[1]->iconData(), std::nullopt);

    // These entities came after version 1. Fetching them succeeds with an empty result because
    // migration created their tables; without a table value() would have no list to return.
    EXPECT_TRUE(context.fetch<Menu>().value().empty());
    EXPECT_TRUE(context.fetch<SavedFile>().value().empty());
    EXPECT_TRUE(context.fetch<SavedTerminalCommand>().value().empty());
}

TEST(FixtureStoreMigration, VersionSevenStoreKeepsThreeStateFlagsAndItsFolderList)
{
    StoreFile file;
    file.loadFixture("version-07.sql");
    const auto container = openWithPlan(file);
    ASSERT_TRUE(container);
    EXPECT_EQ(stageTexts(container->openReport()), expectedStagesFrom(7));
    store::ModelContext& context = container->mainContext();

    const auto rings = context.fetch<Ring>({.predicate = {}, .sortBy = {{"index"}}, .fetchLimit = {}}).value();
    ASSERT_EQ(rings.size(), 3u);
    // The three rings cover the three states of an optional flag: no value, false and true.
    // Comparing the optional itself matters, since has_value() or a default of false would merge
    // two of them.
    EXPECT_EQ(rings[0]->isAutoCreated(), std::nullopt);
    EXPECT_EQ(rings[1]->isAutoCreated(), false);
    EXPECT_EQ(rings[2]->isAutoCreated(), true);
    EXPECT_EQ(rings[0]->menuId(), QUuid("{07000000-0000-4000-8000-000000000501}"));
    EXPECT_EQ(rings[0]->spacing(), 1.25);
    EXPECT_EQ(rings[1]->spacing(), std::nullopt);
    EXPECT_EQ(rings[0]->scale(), std::nullopt);

    const AppSettings& s = *context.fetch<AppSettings>().value().front();
    // The settings hold the same distinction: some optional attributes that version 7 already had
    // were left without a value, and others hold false or true. Neither kind may change into the
    // other.
    EXPECT_EQ(s.autoCreatedRingSpacing(), std::nullopt);
    EXPECT_EQ(s.openAtActiveApps(), false);
    EXPECT_EQ(s.hideCloseButton(), true);
    EXPECT_EQ(s.showRunningIndicator(), std::nullopt);
    EXPECT_EQ(s.menuCycleHotkey(), QStringLiteral("Z"));
    EXPECT_EQ(s.websiteIconScale(), std::nullopt);
    EXPECT_EQ(s.ring1MaxCapacity(), 10);
    EXPECT_EQ(s.ring1StartAngle(), -30.0);
    EXPECT_EQ(s.ring1Spacing(), std::nullopt);
    EXPECT_EQ(s.ring1IsVisible(), true);
    EXPECT_EQ(s.fileIconScale(), 2.0);
    EXPECT_EQ(s.terminalCommandIconScale(), std::nullopt);
    EXPECT_EQ(s.launchKeyBadgeHidden(), std::nullopt);
    // The list is kept in one data attribute and decoded by the getter. Finding the path again
    // shows that the stored bytes came through readable, not just that the column is present.
    const std::vector<CustomFolderData> folders = s.customFolders();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].path(), QStringLiteral("/home/user/Projects"));
    EXPECT_EQ(folders[0].iconData(), std::nullopt);
    EXPECT_TRUE(s.customFiles().empty());

    const auto shortcuts =
        context.fetch<Shortcut>({.predicate = {}, .sortBy = {{"positionInRing"}}, .fetchLimit = {}}).value();
    ASSERT_EQ(shortcuts.size(), 2u);
    EXPECT_EQ(shortcuts[0]->filePath(), QStringLiteral("/home/user/report.pdf"));
    EXPECT_EQ(shortcuts[0]->terminalCommand(), std::nullopt);
    // The icon is empty data, which has to stay different from the missing icon of the folder
    // above.
    EXPECT_EQ(shortcuts[1]->iconData(), QByteArray(""));

    const auto menus = context.fetch<Menu>({.predicate = {}, .sortBy = {{"index"}}, .fetchLimit = {}}).value();
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0]->name(), QStringLiteral("Main Menu"));
    EXPECT_TRUE(menus[0]->isActive());
    EXPECT_EQ(menus[0]->hotkey(), std::nullopt);
    EXPECT_EQ(menus[1]->hotkey(), QStringLiteral("⌃⌥2"));

    const auto websites =
        context.fetch<SavedWebsite>({.predicate = {}, .sortBy = {{"createdAt"}}, .fetchLimit = {}}).value();
    ASSERT_EQ(websites.size(), 2u);
    EXPECT_EQ(websites[0]->emojiText(), QStringLiteral("🚀"));
    // One record holds a missing icon type and an empty emoji text side by side, so a conversion
    // applied to the whole row would break one of the two.
    EXPECT_EQ(websites[1]->iconType(), std::nullopt);
    EXPECT_EQ(websites[1]->emojiText(), QString(""));
}

TEST(FixtureStoreMigration, VersionTenStoreKeepsTerminalCommandsAndItsFileList)
{
    StoreFile file;
    file.loadFixture("version-10.sql");
    const auto container = openWithPlan(file);
    ASSERT_TRUE(container);
    EXPECT_EQ(stageTexts(container->openReport()), expectedStagesFrom(10));
    store::ModelContext& context = container->mainContext();

    const AppSettings& s = *context.fetch<AppSettings>().value().front();
    EXPECT_EQ(s.modifierDoubleTapKey(), QStringLiteral("Option"));
    // This attribute arrives with version 11, so the stages that run from 10 must add it without a
    // value.
    EXPECT_EQ(s.trackpadGestureTrigger(), std::nullopt);
    EXPECT_EQ(s.ring1Scale(), std::nullopt);
    EXPECT_EQ(s.launchKeyBadgeColor(), std::nullopt);
    const std::vector<CustomFileData> files = s.customFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].path(), QStringLiteral("/home/user/notes.txt"));
    // The length 4 counts one escaped byte and three letters. The escape ends before P, which is
    // not a hexadecimal digit.
    EXPECT_EQ(files[0].iconData(), QByteArray("\x89PNG", 4));
    // The raw attribute is checked here, because customFolders() would return an empty list for a
    // missing value as well as for an empty one.
    EXPECT_EQ(s.customFoldersData(), std::nullopt);

    const auto shortcuts =
        context.fetch<Shortcut>({.predicate = {}, .sortBy = {{"positionInRing"}}, .fetchLimit = {}}).value();
    ASSERT_EQ(shortcuts.size(), 2u);
    // The quotes, the tilde and the && must come back exactly as stored, since the command is
    // plain text to the store.
    EXPECT_EQ(shortcuts[0]->terminalCommand(), QStringLiteral("make -C ~/src && echo \"done\""));
    EXPECT_EQ(shortcuts[0]->terminalApp(), QStringLiteral("org.gnome.Terminal"));
    // An empty command and a missing terminal app stand in the same record and must not be made
    // alike.
    EXPECT_EQ(shortcuts[1]->terminalCommand(), QString(""));
    EXPECT_EQ(shortcuts[1]->terminalApp(), std::nullopt);

    const auto commands =
        context.fetch<SavedTerminalCommand>({.predicate = {}, .sortBy = {{"createdAt"}}, .fetchLimit = {}}).value();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0]->command(), QStringLiteral("top"));
    EXPECT_EQ(commands[0]->terminalApp(), QStringLiteral("kitty"));
    EXPECT_EQ(commands[1]->iconData(), std::nullopt);

    const auto saved = context.fetch<SavedFile>({.predicate = {}, .sortBy = {{"createdAt"}}, .fetchLimit = {}}).value();
    ASSERT_EQ(saved.size(), 2u);
    // The first file has no icon and the second has empty icon data, the same pair of cases as for
    // the shortcuts.
    EXPECT_EQ(saved[0]->iconData(), std::nullopt);
    EXPECT_EQ(saved[1]->iconData(), QByteArray(""));

    const auto rings = context.fetch<Ring>().value();
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->scale(), std::nullopt);
}

TEST(FixtureStoreMigration, RepairedVersionElevenStoreIsCarriedOnFromElevenKeepingTheAddedColumns)
{
    StoreFile file;
    file.loadFixture("version-11-repaired.sql");
    // The columns are read before opening, because this store already has some that belong to
    // versions after 11. The list is compared again after migration.
    const QStringList settingsColumnsBefore = file.columns("ZAPPSETTINGS");
    {
        const auto container = openWithPlan(file);
        ASSERT_TRUE(container);
        const store::StoreOpenReport& report = container->openReport();
        EXPECT_EQ(report.recognisedVersion->text(), QStringLiteral("11.0.0"));
        // All four stages from 11 to 15 run, although some of their columns are already there. A
        // stage must therefore add a column just where it is missing.
        EXPECT_EQ(stageTexts(report), expectedStagesFrom(11));
        // Only the two columns the store really lacks are added.
        EXPECT_EQ(report.ddl.size(), 2) << report.ddl.join('\n').toStdString();
        store::ModelContext& context = container->mainContext();

        const AppSettings& s = *context.fetch<AppSettings>().value().front();
        EXPECT_EQ(s.trackpadGestureTrigger(), QStringLiteral("ThreeFingerTap"));
        EXPECT_EQ(s.modifierDoubleTapKey(), QStringLiteral("Option"));
        // This column was already in the store, and its value must survive the stage that would
        // otherwise add it. The badge attributes without a value must likewise stay as they are.
        EXPECT_EQ(s.launchKeyBadgeColor(), QStringLiteral("#00FF00"));
        EXPECT_EQ(s.launchKeyBadgeScale(), std::nullopt);
        EXPECT_EQ(s.launchKeyBadgePosition(), std::nullopt);
        EXPECT_EQ(s.launchKeyBadgeHidden(), std::nullopt);
        EXPECT_EQ(s.ring1Scale(), std::nullopt);
        EXPECT_EQ(s.createdAt().secondsSinceReference, 740000000.0);
        EXPECT_EQ(context.fetch<Ring>().value().front()->scale(), std::nullopt);
    }
    const QStringList settingsColumnsAfter = file.columns("ZAPPSETTINGS");
    // The comparison includes the order: SQLite appends an added column at the end, so the old
    // columns must keep their places and exactly one may follow them.
    EXPECT_EQ(settingsColumnsAfter, settingsColumnsBefore + QStringList{"ZRING1SCALE"});
    // This is the other of the two added columns, in the ring table.
    EXPECT_TRUE(file.columns("ZRING").contains("ZSCALE"));

    const int cookie = file.schemaCookie();
    {
        const auto again = openWithPlan(file);
        ASSERT_TRUE(again);
        // After the first opening nothing is missing any more, so a second one must leave the
        // schema alone. The cookie read before it confirms that from the file.
        EXPECT_FALSE(again->openReport().ranDDL());
    }
    EXPECT_EQ(file.schemaCookie(), cookie);
}

TEST(FixtureStoreMigration, CurrentStoreOpensWithoutAnyStage)
{
    StoreFile file;
    file.createTables(CurrentSchema::schema());
    // The cookie is read after the tables are created, since creating them changes it. From here
    // on just the opening could alter it.
    const int cookie = file.schemaCookie();
    {
        const auto container = openWithPlan(file);
        ASSERT_TRUE(container);
        EXPECT_EQ(container->openReport().recognisedVersion->text(), QStringLiteral("15.0.0"));
        // A store with the current schema must be recognised as version 15 with no stage to run,
        // even though no migration brought it there.
        EXPECT_TRUE(container->openReport().stagesRun.empty());
        EXPECT_FALSE(container->openReport().ranDDL());
    }
    EXPECT_EQ(file.schemaCookie(), cookie);
}
