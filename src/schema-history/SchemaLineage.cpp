/*
 * Rebuilds the store's schema at a given version by filtering one constant table: a list of record
 * types, each pointing at its list of attributes, both marked with the version they first appeared
 * in. schema() walks the two levels in order and drops what is newer than the version asked for,
 * so the order of the rows becomes the declaration order of the result. introducedIn() searches
 * the same table the other way, from a name to its version. The table is compile-time data, so an
 * answer depends on nothing but the arguments.
 */
#include "schema-history/SchemaLineage.h"

#include <array>
#include <initializer_list>
#include <span>

namespace quorbi {

namespace {

using store::AttributeType;

// One row of an attribute table. Only the version decides whether a schema contains the attribute;
// the name, type and optionality are copied unchanged into every version that has it, so editing
// them in an existing row changes the description of the earlier versions too.
struct LineageAttribute {
    const char* name;
    AttributeType type;
    bool isOptional;
    // Inclusive: 6 means absent from version 5 and present in version 6 and later.
    int since;
};

// A record type with its rows. The span only views an array and owns nothing, which works because
// the tables below have static storage; its length follows the array when a row is added.
struct LineageEntity {
    const char* name;
    // Nothing ties this to the rows, so the tables keep it equal to the lowest version among them.
    // Menu marked 3 instead of 4, for example, would give version 3 a record type without
    // attributes.
    int since;
    std::span<const LineageAttribute> attributes;
};

// Values for the third column of a row. An attribute that joined an existing record type is
// Optional throughout the tables, as records written before it hold no value for it; Required
// stands only where the attribute arrived together with its record type.
constexpr bool Optional = true;
constexpr bool Required = false;

// Declaration order of every record type is the order below; an attribute added by a later
// version stands where that version declared it, which is not always at the end (version 3
// put two settings attributes in the middle of the record).
constexpr LineageAttribute appSettings[] = {
    {"id", AttributeType::UUID, Required, 1},
    {"globalHotkey", AttributeType::String, Required, 1},
    {"globalMouseShortcut", AttributeType::String, Required, 1},
    {"launchAtLogin", AttributeType::Bool, Required, 1},
    {"windowSize", AttributeType::Double, Required, 1},
    {"theme", AttributeType::String, Required, 1},
    {"showMenuBarIcon", AttributeType::Bool, Required, 1},
    {"showDockIcon", AttributeType::Bool, Required, 1},
    {"animationDuration", AttributeType::Double, Required, 1},
    {"animationType", AttributeType::String, Required, 1},
    {"closeOnClickOutside", AttributeType::Bool, Required, 1},
    {"closeOnEscape", AttributeType::Bool, Required, 1},
    {"showBackgroundCircle", AttributeType::Bool, Required, 1},
    {"backgroundCircleColor", AttributeType::String, Required, 1},
    {"showIconBackground", AttributeType::Bool, Required, 1},
    {"iconBackgroundColor", AttributeType::String, Required, 1},
    {"iconBackgroundScale", AttributeType::Double, Required, 1},
    {"appLabelDisplayMode", AttributeType::String, Required, 1},
    {"radialMenuScale", AttributeType::Double, Required, 1},
    {"radialMenuTightness", AttributeType::Double, Required, 1},
    {"ringSpacing", AttributeType::Double, Required, 1},
    {"autoCreatedRingSpacing", AttributeType::Double, Optional, 3},
    {"backgroundCircleScale", AttributeType::Double, Required, 1},
    {"launchPosition", AttributeType::String, Required, 1},
    {"reverseScrollDirection", AttributeType::Bool, Required, 1},
    {"focusRingColorMode", AttributeType::String, Required, 1},
    {"focusRingCustomColor", AttributeType::String, Required, 1},
    {"focusStyle", AttributeType::String, Required, 1},
    {"openAtLastSelection", AttributeType::Bool, Required, 1},
    {"openAtActiveApps", AttributeType::Bool, Optional, 3},
    {"hideCloseButton", AttributeType::Bool, Optional, 2},
    {"closeButtonScale", AttributeType::Double, Optional, 2},
    {"customFoldersData", AttributeType::Data, Optional, 2},
    {"showRunningIndicator", AttributeType::Bool, Optional, 2},
    {"runningAppsFilterHotkey", AttributeType::String, Optional, 2},
    {"menuCycleHotkey", AttributeType::String, Optional, 4},
    {"appIconScale", AttributeType::Double, Optional, 4},
    {"websiteIconScale", AttributeType::Double, Optional, 4},
    {"folderIconScale", AttributeType::Double, Optional, 4},
    {"navigationEnabled", AttributeType::Bool, Optional, 5},
    {"ring1Radius", AttributeType::Double, Optional, 6},
    {"ring1MaxCapacity", AttributeType::Int, Optional, 6},
    {"ring1StartAngle", AttributeType::Double, Optional, 6},
    {"ring1Spacing", AttributeType::Double, Optional, 6},
    {"ring1IsVisible", AttributeType::Bool, Optional, 6},
    {"fileIconScale", AttributeType::Double, Optional, 7},
    {"customFilesData", AttributeType::Data, Optional, 7},
    {"terminalCommandIconScale", AttributeType::Double, Optional, 9},
    {"modifierDoubleTapKey", AttributeType::String, Optional, 10},
    {"trackpadGestureTrigger", AttributeType::String, Optional, 11},
    {"ring1Scale", AttributeType::Double, Optional, 12},
    {"launchKeyBadgeScale", AttributeType::Double, Optional, 13},
    {"launchKeyBadgePosition", AttributeType::String, Optional, 13},
    {"launchKeyBadgeColor", AttributeType::String, Optional, 14},
    {"launchKeyBadgeHidden", AttributeType::Bool, Optional, 15},
    {"createdAt", AttributeType::Date, Required, 1},
    {"updatedAt", AttributeType::Date, Required, 1},
};

// Grows from 8 attributes in version 1 to 9 in version 3, 11 in version 4 and 12 in version 12.
// The later ones stand before createdAt and updatedAt, so a new row is not simply appended.
constexpr LineageAttribute ring[] = {
    {"id", AttributeType::UUID, Required, 1},
    {"index", AttributeType::Int, Required, 1},
    {"radius", AttributeType::Double, Required, 1},
    {"maxCapacity", AttributeType::Int, Required, 1},
    {"isVisible", AttributeType::Bool, Required, 1},
    {"startAngle", AttributeType::Double, Required, 1},
    {"isAutoCreated", AttributeType::Bool, Optional, 3},
    {"menuId", AttributeType::UUID, Optional, 4},
    {"spacing", AttributeType::Double, Optional, 4},
    {"scale", AttributeType::Double, Optional, 12},
    {"createdAt", AttributeType::Date, Required, 1},
    {"updatedAt", AttributeType::Date, Required, 1},
};

// Version 1 has 15 of these rows, version 4 has 16, version 7 has 17 and version 9 has all 19.
// filePath sits beside folderPath although it came in version 7: the rows must not be sorted by
// version.
constexpr LineageAttribute shortcut[] = {
    {"id", AttributeType::UUID, Required, 1},
    {"name", AttributeType::String, Required, 1},
    {"bundleIdentifier", AttributeType::String, Optional, 1},
    {"appPath", AttributeType::String, Optional, 1},
    {"folderPath", AttributeType::String, Optional, 1},
    {"filePath", AttributeType::String, Optional, 7},
    {"websiteURL", AttributeType::String, Optional, 1},
    {"preferredBrowser", AttributeType::String, Optional, 1},
    {"iconData", AttributeType::Data, Optional, 1},
    {"hotkey", AttributeType::String, Optional, 1},
    {"ringIndex", AttributeType::Int, Required, 1},
    {"positionInRing", AttributeType::Int, Required, 1},
    {"isSystemAction", AttributeType::Bool, Required, 1},
    {"actionType", AttributeType::String, Optional, 1},
    {"menuId", AttributeType::UUID, Optional, 4},
    {"terminalCommand", AttributeType::String, Optional, 9},
    {"terminalApp", AttributeType::String, Optional, 9},
    {"createdAt", AttributeType::Date, Required, 1},
    {"updatedAt", AttributeType::Date, Required, 1},
};

// With two rows to a line, the order runs left to right and then down. Versions 1 to 5 get 6
// attributes, later ones all 8.
constexpr LineageAttribute savedWebsite[] = {
    {"id", AttributeType::UUID, Required, 1},          {"name", AttributeType::String, Required, 1},
    {"url", AttributeType::String, Required, 1},       {"preferredBrowser", AttributeType::String, Optional, 1},
    {"iconData", AttributeType::Data, Optional, 1},    {"iconType", AttributeType::String, Optional, 6},
    {"emojiText", AttributeType::String, Optional, 6}, {"createdAt", AttributeType::Date, Required, 1},
};

// A record type that arrived later carries all of its first attributes from that version on:
// they are required even though the record type is new.
constexpr LineageAttribute menu[] = {
    {"id", AttributeType::UUID, Required, 4},        {"name", AttributeType::String, Required, 4},
    {"index", AttributeType::Int, Required, 4},      {"isActive", AttributeType::Bool, Required, 4},
    {"hotkey", AttributeType::String, Optional, 5},  {"createdAt", AttributeType::Date, Required, 4},
    {"updatedAt", AttributeType::Date, Required, 4},
};

// Every row carries 8, the record type's own version, so a schema has this type whole or not at
// all.
constexpr LineageAttribute savedFile[] = {
    {"id", AttributeType::UUID, Required, 8},        {"name", AttributeType::String, Required, 8},
    {"path", AttributeType::String, Required, 8},    {"iconData", AttributeType::Data, Optional, 8},
    {"createdAt", AttributeType::Date, Required, 8},
};

// Arrives whole in version 9, together with the terminalCommand and terminalApp rows of Shortcut.
constexpr LineageAttribute savedTerminalCommand[] = {
    {"id", AttributeType::UUID, Required, 9},        {"name", AttributeType::String, Required, 9},
    {"command", AttributeType::String, Required, 9}, {"terminalApp", AttributeType::String, Optional, 9},
    {"iconData", AttributeType::Data, Optional, 9},  {"createdAt", AttributeType::Date, Required, 9},
};

// Model-list order: the settings record first, then the record types in order of arrival.
constexpr std::array<LineageEntity, 7> lineage = {{
    {"AppSettings", 1, appSettings},
    {"Ring", 1, ring},
    {"Shortcut", 1, shortcut},
    {"SavedWebsite", 1, savedWebsite},
    {"Menu", 4, menu},
    {"SavedFile", 8, savedFile},
    {"SavedTerminalCommand", 9, savedTerminalCommand},
}};

} // namespace

// Builds a new description on each call. For version 4 it holds five record types, AppSettings,
// Ring, Shortcut, SavedWebsite and Menu, and Menu has six attributes because its hotkey row starts
// at 5.
std::optional<store::VersionedSchema> SchemaLineage::schema(int version)
{
    // Without this check version 0 would give a schema with no record types, and 16 would repeat
    // the content of 15 under another identifier. SchemaHistory dereferences the answer for
    // versions 1 to 14 without testing it, so the range must go on covering them.
    if (version < firstVersion || version > latestVersion)
        return std::nullopt;

    store::VersionedSchema result;
    result.versionIdentifier = store::SchemaVersion{version, 0, 0};
    for (const LineageEntity& entity : lineage) {
        if (entity.since > version)
            continue;
        store::EntityDescription description;
        description.name = QString::fromLatin1(entity.name);
        for (const LineageAttribute& attribute : entity.attributes) {
            // The record type's version is not enough: Ring exists from version 1, yet its scale
            // is left out below 12.
            if (attribute.since > version)
                continue;
            // Appending in table order keeps each attribute where its version declared it: in
            // version 3 autoCreatedRingSpacing follows ringSpacing directly.
            description.attributes.push_back(
                store::AttributeDescription{QString::fromLatin1(attribute.name), attribute.type, attribute.isOptional});
        }
        result.models.push_back(std::move(description));
    }
    return result;
}

// Names are compared exactly, case included. "Menu" alone gives 4, "Menu" with "hotkey" gives 5,
// and "Menu" with an attribute not in its table gives no value.
std::optional<int> SchemaLineage::introducedIn(const QString& entity, const QString& attribute)
{
    for (const LineageEntity& candidate : lineage) {
        if (entity != QLatin1StringView(candidate.name))
            continue;
        // The default argument is a null QString, which also counts as empty, so leaving it out
        // asks about the record type itself.
        if (attribute.isEmpty())
            return candidate.since;
        for (const LineageAttribute& known : candidate.attributes) {
            if (attribute == QLatin1StringView(known.name))
                return known.since;
        }
        // Record type names are unique in the table, so no later entry could match; an unknown
        // attribute ends the search here.
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace quorbi
