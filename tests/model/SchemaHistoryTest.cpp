// The frozen schema versions against what each release declared. The expectations here are
// written out independently of the lineage list the history is built from: the first version
// in full, then for every later version exactly what it added and where, plus the attribute
// counts each version states on its own. Replaying the additions onto version 1 must give each
// version's description entry for entry.
#include "schema-history/SchemaHistory.h"
#include "schema-history/SchemaLineage.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <map>
#include <optional>

using namespace quorbi;
using store::AttributeDescription;
using store::AttributeType;
using store::EntityDescription;
using store::VersionedSchema;

namespace {

constexpr auto S = AttributeType::String;
constexpr auto I = AttributeType::Int;
constexpr auto B = AttributeType::Bool;
constexpr auto D = AttributeType::Double;
constexpr auto T = AttributeType::Date;
constexpr auto X = AttributeType::Data;
constexpr auto U = AttributeType::UUID;
constexpr bool opt = true;
constexpr bool req = false;

AttributeDescription a(const char* name, AttributeType type, bool optional)
{
    return AttributeDescription{QString::fromLatin1(name), type, optional};
}

// Version 1 as its release declared it.
std::vector<EntityDescription> versionOne()
{
    return {
        {"AppSettings",
         {a("id", U, req), a("globalHotkey", S, req), a("globalMouseShortcut", S, req), a("launchAtLogin", B, req),
          a("windowSize", D, req), a("theme", S, req), a("showMenuBarIcon", B, req), a("showDockIcon", B, req),
          a("animationDuration", D, req), a("animationType", S, req), a("closeOnClickOutside", B, req),
          a("closeOnEscape", B, req), a("showBackgroundCircle", B, req), a("backgroundCircleColor", S, req),
          a("showIconBackground", B, req), a("iconBackgroundColor", S, req), a("iconBackgroundScale", D, req),
          a("appLabelDisplayMode", S, req), a("radialMenuScale", D, req), a("radialMenuTightness", D, req),
          a("ringSpacing", D, req), a("backgroundCircleScale", D, req), a("launchPosition", S, req),
          a("reverseScrollDirection", B, req), a("focusRingColorMode", S, req), a("focusRingCustomColor", S, req),
          a("focusStyle", S, req), a("openAtLastSelection", B, req), a("createdAt", T, req), a("updatedAt", T, req)}},
        {"Ring",
         {a("id", U, req), a("index", I, req), a("radius", D, req), a("maxCapacity", I, req), a("isVisible", B, req),
          a("startAngle", D, req), a("createdAt", T, req), a("updatedAt", T, req)}},
        {"Shortcut",
         {a("id", U, req), a("name", S, req), a("bundleIdentifier", S, opt), a("appPath", S, opt),
          a("folderPath", S, opt), a("websiteURL", S, opt), a("preferredBrowser", S, opt), a("iconData", X, opt),
          a("hotkey", S, opt), a("ringIndex", I, req), a("positionInRing", I, req), a("isSystemAction", B, req),
          a("actionType", S, opt), a("createdAt", T, req), a("updatedAt", T, req)}},
        {"SavedWebsite",
         {a("id", U, req), a("name", S, req), a("url", S, req), a("preferredBrowser", S, opt), a("iconData", X, opt),
          a("createdAt", T, req)}},
    };
}

struct Addition {
    int version;
    const char* entity;
    const char* name;
    AttributeType type;
    int position; // 1-based, in the version that adds it
};

// Every optional attribute each later version added, at the place that version gave it.
const Addition additions[] = {
    {2, "AppSettings", "hideCloseButton", B, 29},
    {2, "AppSettings", "closeButtonScale", D, 30},
    {2, "AppSettings", "customFoldersData", X, 31},
    {2, "AppSettings", "showRunningIndicator", B, 32},
    {2, "AppSettings", "runningAppsFilterHotkey", S, 33},
    {3, "AppSettings", "autoCreatedRingSpacing", D, 22},
    {3, "AppSettings", "openAtActiveApps", B, 30},
    {3, "Ring", "isAutoCreated", B, 7},
    {4, "AppSettings", "menuCycleHotkey", S, 36},
    {4, "AppSettings", "appIconScale", D, 37},
    {4, "AppSettings", "websiteIconScale", D, 38},
    {4, "AppSettings", "folderIconScale", D, 39},
    {4, "Ring", "menuId", U, 8},
    {4, "Ring", "spacing", D, 9},
    {4, "Shortcut", "menuId", U, 14},
    {5, "Menu", "hotkey", S, 5},
    {5, "AppSettings", "navigationEnabled", B, 40},
    {6, "SavedWebsite", "iconType", S, 6},
    {6, "SavedWebsite", "emojiText", S, 7},
    {6, "AppSettings", "ring1Radius", D, 41},
    {6, "AppSettings", "ring1MaxCapacity", I, 42},
    {6, "AppSettings", "ring1StartAngle", D, 43},
    {6, "AppSettings", "ring1Spacing", D, 44},
    {6, "AppSettings", "ring1IsVisible", B, 45},
    {7, "Shortcut", "filePath", S, 6},
    {7, "AppSettings", "fileIconScale", D, 46},
    {7, "AppSettings", "customFilesData", X, 47},
    {9, "Shortcut", "terminalCommand", S, 16},
    {9, "Shortcut", "terminalApp", S, 17},
    {9, "AppSettings", "terminalCommandIconScale", D, 48},
    {10, "AppSettings", "modifierDoubleTapKey", S, 49},
    {11, "AppSettings", "trackpadGestureTrigger", S, 50},
    {12, "AppSettings", "ring1Scale", D, 51},
    {12, "Ring", "scale", D, 10},
    {13, "AppSettings", "launchKeyBadgeScale", D, 52},
    {13, "AppSettings", "launchKeyBadgePosition", S, 53},
    {14, "AppSettings", "launchKeyBadgeColor", S, 54},
    {15, "AppSettings", "launchKeyBadgeHidden", B, 55},
};

// Record types that arrived after version 1, whole, appended to the model list.
std::vector<std::pair<int, EntityDescription>> newRecordTypes()
{
    return {
        {4, {"Menu",
             {a("id", U, req), a("name", S, req), a("index", I, req), a("isActive", B, req), a("createdAt", T, req),
              a("updatedAt", T, req)}}},
        {8, {"SavedFile",
             {a("id", U, req), a("name", S, req), a("path", S, req), a("iconData", X, opt), a("createdAt", T, req)}}},
        {9, {"SavedTerminalCommand",
             {a("id", U, req), a("name", S, req), a("command", S, req), a("terminalApp", S, opt),
              a("iconData", X, opt), a("createdAt", T, req)}}},
    };
}

// Attribute counts each version states, in model-list order; 0 where the type does not exist.
const std::map<int, std::vector<int>> statedCounts = {
    // AppSettings, Ring, Shortcut, SavedWebsite, Menu, SavedFile, SavedTerminalCommand
    {1, {30, 8, 15, 6}},
    {2, {35, 8, 15, 6}},
    {3, {37, 9, 15, 6}},
    {4, {41, 11, 16, 6, 6}},
    {5, {42, 11, 16, 6, 7}},
    {6, {47, 11, 16, 8, 7}},
    {7, {49, 11, 17, 8, 7}},
    {8, {49, 11, 17, 8, 7, 5}},
    {9, {50, 11, 19, 8, 7, 5, 6}},
    {10, {51, 11, 19, 8, 7, 5, 6}},
    {11, {52, 11, 19, 8, 7, 5, 6}},
    {12, {53, 12, 19, 8, 7, 5, 6}},
    {13, {55, 12, 19, 8, 7, 5, 6}},
    {14, {56, 12, 19, 8, 7, 5, 6}},
    {15, {57, 12, 19, 8, 7, 5, 6}},
};

// The expected models of every version, replayed from version 1 and the additions.
std::map<int, std::vector<EntityDescription>> replayedVersions()
{
    std::map<int, std::vector<EntityDescription>> result;
    std::vector<EntityDescription> models = versionOne();
    result[1] = models;
    for (int version = 2; version <= 15; ++version) {
        for (const auto& [since, entity] : newRecordTypes()) {
            if (since == version)
                models.push_back(entity);
        }
        for (const Addition& addition : additions) {
            if (addition.version != version)
                continue;
            for (EntityDescription& entity : models) {
                if (entity.name != QLatin1StringView(addition.entity))
                    continue;
                const auto at = entity.attributes.begin() + (addition.position - 1);
                entity.attributes.insert(at, a(addition.name, addition.type, opt));
            }
        }
        result[version] = models;
    }
    return result;
}

QStringList names(const EntityDescription& entity)
{
    QStringList result;
    for (const AttributeDescription& attribute : entity.attributes)
        result << attribute.name;
    return result;
}

QStringList modelNames(const VersionedSchema& schema)
{
    QStringList result;
    for (const EntityDescription& entity : schema.models)
        result << entity.name;
    return result;
}

void expectSameEntity(const EntityDescription& actual, const EntityDescription& expected, int version)
{
    SCOPED_TRACE(QStringLiteral("version %1, %2").arg(version).arg(expected.name).toStdString());
    ASSERT_EQ(names(actual), names(expected));
    for (std::size_t i = 0; i < expected.attributes.size(); ++i) {
        EXPECT_EQ(actual.attributes[i].type, expected.attributes[i].type) << expected.attributes[i].name.toStdString();
        EXPECT_EQ(actual.attributes[i].isOptional, expected.attributes[i].isOptional)
            << expected.attributes[i].name.toStdString();
    }
}

} // namespace

TEST(SchemaHistory, EveryFrozenVersionIsVersionOneWithExactlyTheAdditionsOfEachLaterVersion)
{
    const auto expected = replayedVersions();
    for (int version = 1; version <= 14; ++version) {
        const VersionedSchema* schema = SchemaHistory::schema(version);
        ASSERT_NE(schema, nullptr) << version;
        const std::vector<EntityDescription>& models = expected.at(version);
        ASSERT_EQ(schema->models.size(), models.size()) << version;
        for (std::size_t i = 0; i < models.size(); ++i)
            expectSameEntity(schema->models[i], models[i], version);
    }
}

TEST(SchemaHistory, AttributeCountsAreThoseEachVersionStates)
{
    // Also checks the replayed expectation itself, so a slip in the additions table shows.
    const auto replayed = replayedVersions();
    for (const auto& [version, counts] : statedCounts) {
        const std::optional<VersionedSchema> schema = SchemaLineage::schema(version);
        ASSERT_TRUE(schema) << version;
        std::vector<int> actual;
        std::vector<int> fromReplay;
        for (const EntityDescription& entity : schema->models)
            actual.push_back(static_cast<int>(entity.attributes.size()));
        for (const EntityDescription& entity : replayed.at(version))
            fromReplay.push_back(static_cast<int>(entity.attributes.size()));
        EXPECT_EQ(actual, counts) << "version " << version;
        EXPECT_EQ(fromReplay, counts) << "replayed version " << version;
    }
}

TEST(SchemaHistory, ModelListsKeepTheirOrderAndGrowOnlyAtTheEnd)
{
    const QStringList base{"AppSettings", "Ring", "Shortcut", "SavedWebsite"};
    const std::map<int, QStringList> expected = {
        {1, base},
        {3, base},
        {4, base + QStringList{"Menu"}},
        {7, base + QStringList{"Menu"}},
        {8, base + QStringList{"Menu", "SavedFile"}},
        {9, base + QStringList{"Menu", "SavedFile", "SavedTerminalCommand"}},
        {11, base + QStringList{"Menu", "SavedFile", "SavedTerminalCommand"}},
        {14, base + QStringList{"Menu", "SavedFile", "SavedTerminalCommand"}},
    };
    for (const auto& [version, models] : expected)
        EXPECT_EQ(modelNames(*SchemaHistory::schema(version)), models) << version;
}

TEST(SchemaHistory, EveryRecordStartsWithIdAndEndsWithItsDates)
{
    for (const VersionedSchema& schema : SchemaHistory::frozenSchemas()) {
        for (const EntityDescription& entity : schema.models) {
            SCOPED_TRACE((schema.versionIdentifier.text() + ' ' + entity.name).toStdString());
            ASSERT_GE(entity.attributes.size(), 3u);
            EXPECT_EQ(entity.attributes.front(), a("id", U, req));
            const bool hasUpdateDate = entity.name != QLatin1StringView("SavedWebsite")
                && entity.name != QLatin1StringView("SavedFile")
                && entity.name != QLatin1StringView("SavedTerminalCommand");
            if (hasUpdateDate) {
                EXPECT_EQ(entity.attributes[entity.attributes.size() - 2], a("createdAt", T, req));
                EXPECT_EQ(entity.attributes.back(), a("updatedAt", T, req));
            } else {
                EXPECT_EQ(entity.attributes.back(), a("createdAt", T, req));
            }
        }
    }
}

TEST(SchemaHistory, OnlyTheThirtyFirstSettingsAttributesAreRequired)
{
    // Stated by the versions: 22 and the unbroken run from 30 up to the one before the dates
    // are optional (from version 3 on); in version 2 the run is 29 to 33; version 1 has none.
    for (int version = 1; version <= 14; ++version) {
        const EntityDescription& settings = SchemaHistory::schema(version)->models.front();
        const int count = static_cast<int>(settings.attributes.size());
        int required = 0;
        for (int position = 1; position <= count; ++position) {
            const bool optional = settings.attributes[static_cast<std::size_t>(position - 1)].isOptional;
            bool expectedOptional = false;
            if (version == 2)
                expectedOptional = position >= 29 && position <= 33;
            else if (version >= 3)
                expectedOptional = position == 22 || (position >= 30 && position <= count - 2);
            EXPECT_EQ(optional, expectedOptional) << "version " << version << " position " << position;
            required += optional ? 0 : 1;
        }
        EXPECT_EQ(required, 30) << version;
    }
}

TEST(SchemaHistory, OptionalSettingsAttributesByTypeAsStated)
{
    struct Case {
        int version;
        int doubles, bools, strings, data, ints;
    };
    const Case cases[] = {
        {11, 10, 5, 4, 2, 1},
        {13, 12, 5, 5, 2, 1},
        {14, 12, 5, 6, 2, 1},
    };
    for (const Case& c : cases) {
        std::map<AttributeType, int> counts;
        for (const AttributeDescription& attribute : SchemaHistory::schema(c.version)->models.front().attributes) {
            if (attribute.isOptional)
                ++counts[attribute.type];
        }
        EXPECT_EQ(counts[D], c.doubles) << c.version;
        EXPECT_EQ(counts[B], c.bools) << c.version;
        EXPECT_EQ(counts[S], c.strings) << c.version;
        EXPECT_EQ(counts[X], c.data) << c.version;
        EXPECT_EQ(counts[I], c.ints) << c.version;
    }
}

TEST(SchemaHistory, PositionsNamedByTheVersions)
{
    struct Case {
        int version;
        const char* entity;
        int position;
        const char* name;
    };
    const Case cases[] = {
        {1, "AppSettings", 18, "appLabelDisplayMode"},
        {2, "AppSettings", 34, "createdAt"},
        {3, "AppSettings", 22, "autoCreatedRingSpacing"},
        {3, "AppSettings", 30, "openAtActiveApps"},
        {6, "SavedWebsite", 6, "iconType"},
        {6, "SavedWebsite", 7, "emojiText"},
        {6, "AppSettings", 41, "ring1Radius"},
        {7, "Shortcut", 6, "filePath"},
        {7, "AppSettings", 46, "fileIconScale"},
        {7, "AppSettings", 47, "customFilesData"},
        {9, "Shortcut", 16, "terminalCommand"},
        {9, "AppSettings", 48, "terminalCommandIconScale"},
        {10, "AppSettings", 49, "modifierDoubleTapKey"},
        {11, "AppSettings", 50, "trackpadGestureTrigger"},
        {12, "AppSettings", 51, "ring1Scale"},
        {12, "Ring", 10, "scale"},
        {13, "AppSettings", 53, "launchKeyBadgePosition"},
        {14, "AppSettings", 54, "launchKeyBadgeColor"},
        {14, "AppSettings", 55, "createdAt"},
    };
    for (const Case& c : cases) {
        const EntityDescription* entity = SchemaHistory::schema(c.version)->entity(QString::fromLatin1(c.entity));
        ASSERT_NE(entity, nullptr) << c.entity;
        ASSERT_GE(entity->attributes.size(), static_cast<std::size_t>(c.position));
        EXPECT_EQ(entity->attributes[static_cast<std::size_t>(c.position - 1)].name, QString::fromLatin1(c.name))
            << "version " << c.version << ' ' << c.entity << ' ' << c.position;
    }
    const EntityDescription* menu = SchemaHistory::schema(11)->entity("Menu");
    EXPECT_EQ(names(*menu), QStringList({"id", "name", "index", "isActive", "hotkey", "createdAt", "updatedAt"}));
}

TEST(SchemaHistory, VersionIdentifiersAreMajorOnlyAndOrderNumerically)
{
    for (int version = 1; version <= 14; ++version) {
        const store::SchemaVersion identifier = SchemaHistory::schema(version)->versionIdentifier;
        EXPECT_EQ(identifier.major, version);
        EXPECT_EQ(identifier.minor, 0);
        EXPECT_EQ(identifier.patch, 0);
    }
    EXPECT_LT(SchemaHistory::schema(9)->versionIdentifier, SchemaHistory::schema(10)->versionIdentifier);
    EXPECT_EQ(SchemaHistory::schema(10)->versionIdentifier.text(), QStringLiteral("10.0.0"));
    EXPECT_EQ(SchemaHistory::schema(0), nullptr);
    EXPECT_EQ(SchemaHistory::schema(15), nullptr);
    EXPECT_FALSE(SchemaLineage::schema(16));
}

TEST(SchemaHistory, EachVersionOnlyGrowsTheOneBefore)
{
    // Nothing removed, renamed, retyped, made required or reordered between neighbours.
    for (int version = 2; version <= 15; ++version) {
        const VersionedSchema older = *SchemaLineage::schema(version - 1);
        const VersionedSchema newer = *SchemaLineage::schema(version);
        for (const EntityDescription& before : older.models) {
            const EntityDescription* after = newer.entity(before.name);
            ASSERT_NE(after, nullptr) << before.name.toStdString();
            std::size_t next = 0;
            for (const AttributeDescription& attribute : before.attributes) {
                while (next < after->attributes.size() && after->attributes[next].name != attribute.name) {
                    EXPECT_TRUE(after->attributes[next].isOptional)
                        << "version " << version << " adds required " << after->attributes[next].name.toStdString();
                    ++next;
                }
                ASSERT_LT(next, after->attributes.size()) << attribute.name.toStdString() << " lost in " << version;
                EXPECT_EQ(after->attributes[next], attribute);
                ++next;
            }
        }
    }
}

TEST(SchemaLineage, KnowsWhereEachRecordTypeAndAttributeCameFrom)
{
    EXPECT_EQ(SchemaLineage::introducedIn("Menu"), 4);
    EXPECT_EQ(SchemaLineage::introducedIn("Menu", "id"), 4);
    EXPECT_EQ(SchemaLineage::introducedIn("Menu", "hotkey"), 5);
    EXPECT_EQ(SchemaLineage::introducedIn("Shortcut", "filePath"), 7);
    EXPECT_EQ(SchemaLineage::introducedIn("AppSettings", "launchKeyBadgeHidden"), 15);
    EXPECT_EQ(SchemaLineage::introducedIn("AppSettings", "nope"), std::nullopt);
    EXPECT_EQ(SchemaLineage::introducedIn("Nope"), std::nullopt);
}
