// The frozen schema versions against what each release declared (SchemaOracle).
#include "schema-history/SchemaHistory.h"
#include "schema-history/SchemaLineage.h"

#include "support/SchemaOracle.h"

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

// Compares the frozen schema versions 1 to 14, and the lineage that goes on to version 15, with
// expectations written down separately. Those come partly from SchemaOracle, which replays the
// additions of each version, and partly from tables in the tests giving counts, names and
// positions. Order counts throughout: attributes and models are compared by position, not as sets.
// The short constants name the attribute types so that expected attributes fit on one line.
constexpr auto S = AttributeType::String;
constexpr auto I = AttributeType::Int;
constexpr auto B = AttributeType::Bool;
constexpr auto D = AttributeType::Double;
constexpr auto T = AttributeType::Date;
constexpr auto X = AttributeType::Data;
constexpr auto U = AttributeType::UUID;
// Passed as the optional flag of a(), so a("id", U, req) reads as a required attribute.
constexpr bool req = false;

AttributeDescription a(const char* name, AttributeType type, bool optional)
{
    return AttributeDescription{QString::fromLatin1(name), type, optional};
}

// Keeps the declared order, so comparing two of these lists catches a moved attribute as well as a
// missing or renamed one.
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
    // Must be fatal and come first: equal name lists mean equal lengths, which the loop needs to
    // index both sides. It leaves only this helper, so the caller goes on to the next entity.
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
    const auto expected = SchemaOracle::replayedVersions();
    for (int version = 1; version <= 14; ++version) {
        const VersionedSchema* schema = SchemaHistory::schema(version);
        ASSERT_NE(schema, nullptr) << version;
        const std::vector<EntityDescription>& models = expected.at(version);
        // Models are paired by index below, so a different number of them has to stop the test
        // before the loop.
        ASSERT_EQ(schema->models.size(), models.size()) << version;
        for (std::size_t i = 0; i < models.size(); ++i)
            expectSameEntity(schema->models[i], models[i], version);
    }
}

TEST(SchemaHistory, AttributeCountsAreThoseEachVersionStates)
{
    // Also checks the replayed expectation itself, so a slip in the additions table shows.
    const auto replayed = SchemaOracle::replayedVersions();
    // Each entry holds one attribute count per model, in model order. The schema and the replay
    // are both checked against it, so a failure shows which of the two is off. An error shared by
    // both would pass the test above but not this one.
    for (const auto& [version, counts] : SchemaOracle::statedCounts()) {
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
    // Holds the versions that add a model, 4, 8 and 9, and some where the list must stay as it
    // was. Each longer list repeats the shorter one and adds to its end, so a model keeps its
    // index once it has one.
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
            // Guards the index size() - 2 below, which would wrap round for a shorter list, and
            // leaves room for the id and two dates as separate attributes.
            ASSERT_GE(entity.attributes.size(), 3u);
            EXPECT_EQ(entity.attributes.front(), a("id", U, req));
            // The three catalogue types have no updatedAt, so createdAt is their last attribute. A
            // new type without an update date has to be added here.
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
            // Positions count from 1, as in the comment above, hence the shift by one for the
            // index.
            const bool optional = settings.attributes[static_cast<std::size_t>(position - 1)].isOptional;
            bool expectedOptional = false;
            // Version 3 inserts an optional attribute at position 22, which moves the start of the
            // run from 29 to 30. In version 14 createdAt is at 55, so there are 56 attributes:
            // position 22 and 30 to 54 are optional, 26 in all, which leaves 30 required.
            if (version == 2)
                expectedOptional = position >= 29 && position <= 33;
            else if (version >= 3)
                expectedOptional = position == 22 || (position >= 30 && position <= count - 2);
            EXPECT_EQ(optional, expectedOptional) << "version " << version << " position " << position;
            required += optional ? 0 : 1;
        }
        // The total is the same for every version because attributes added after version 1 are
        // optional. A new required one would raise it.
        EXPECT_EQ(required, 30) << version;
    }
}

TEST(SchemaHistory, OptionalSettingsAttributesByTypeAsStated)
{
    struct Case {
        int version;
        int doubles, bools, strings, data, ints;
    };
    // The five counts add up to all the optional attributes of the version: 10 + 5 + 4 + 2 + 1 =
    // 22 for version 11, 25 for version 13 and 26 for version 14. The one string added in version
    // 14 is launchKeyBadgeColor.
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
        // Looking up a type that was not met inserts a zero, so a missing type fails the
        // comparison instead of throwing.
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
    // Positions count from 1. Since additions go before the dates, createdAt moves back as
    // settings grow, from 34 in version 2 to 55 in version 14.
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
        // Has to be fatal, as the next check indexes the list at this position.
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
    // Nine against ten is the pair that tells numbers from text: as strings, "10.0.0" would sort
    // before "9.0.0".
    EXPECT_LT(SchemaHistory::schema(9)->versionIdentifier, SchemaHistory::schema(10)->versionIdentifier);
    EXPECT_EQ(SchemaHistory::schema(10)->versionIdentifier.text(), QStringLiteral("10.0.0"));
    // The frozen history ends at 14 and gives a null pointer outside its range. The lineage
    // reaches one version further, so its first empty result comes at 16.
    EXPECT_EQ(SchemaHistory::schema(0), nullptr);
    EXPECT_EQ(SchemaHistory::schema(15), nullptr);
    EXPECT_FALSE(SchemaLineage::schema(16));
}

TEST(SchemaHistory, EachVersionOnlyGrowsTheOneBefore)
{
    // Nothing removed, renamed, retyped, made required or reordered between neighbours.
    for (int version = 2; version <= 15; ++version) {
        // Fetched through the lineage, as the frozen history has no version 15 to compare with 14.
        // The local copies must outlive the loops below, which refer to entities inside them.
        const VersionedSchema older = *SchemaLineage::schema(version - 1);
        const VersionedSchema newer = *SchemaLineage::schema(version);
        for (const EntityDescription& before : older.models) {
            const EntityDescription* after = newer.entity(before.name);
            ASSERT_NE(after, nullptr) << before.name.toStdString();
            std::size_t next = 0;
            for (const AttributeDescription& attribute : before.attributes) {
                // Walks both lists in step. Whatever is passed over before the next old name
                // counts as added and must be optional: from version 2 to 3 the walk passes
                // autoCreatedRingSpacing at position 22, then finds the old attribute behind it.
                // As next never goes back, a removed, renamed or moved-up attribute runs the walk
                // to the end and fails the check after it.
                while (next < after->attributes.size() && after->attributes[next].name != attribute.name) {
                    EXPECT_TRUE(after->attributes[next].isOptional)
                        << "version " << version << " adds required " << after->attributes[next].name.toStdString();
                    ++next;
                }
                ASSERT_LT(next, after->attributes.size()) << attribute.name.toStdString() << " lost in " << version;
                // Compares the whole attribute, so a change of type or of the optional flag fails
                // even though the name was found.
                EXPECT_EQ(after->attributes[next], attribute);
                ++next;
            }
        }
    }
}

TEST(SchemaLineage, KnowsWhereEachRecordTypeAndAttributeCameFrom)
{
    // Without an attribute the answer is the version that added the record type. An attribute
    // present from the start gives that same version, as id does for Menu with 4, while a later
    // one gives its own, as hotkey does with 5.
    EXPECT_EQ(SchemaLineage::introducedIn("Menu"), 4);
    EXPECT_EQ(SchemaLineage::introducedIn("Menu", "id"), 4);
    EXPECT_EQ(SchemaLineage::introducedIn("Menu", "hotkey"), 5);
    EXPECT_EQ(SchemaLineage::introducedIn("Shortcut", "filePath"), 7);
    EXPECT_EQ(SchemaLineage::introducedIn("AppSettings", "launchKeyBadgeHidden"), 15);
    // An unknown attribute of a known type and an unknown type both give an empty result, not a
    // version number such as 0.
    EXPECT_EQ(SchemaLineage::introducedIn("AppSettings", "nope"), std::nullopt);
    EXPECT_EQ(SchemaLineage::introducedIn("Nope"), std::nullopt);
}
