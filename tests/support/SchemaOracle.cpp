/*
 * Rebuilds the expected record types of schema versions 1 to 15 by starting from a complete
 * version 1 and applying each later version's changes in turn. replayedVersions appends the types
 * that arrive with a version, inserts that version's optional attributes at their listed places
 * and keeps a copy of the result. statedCounts holds attribute totals as separate literals, not
 * derived from the tables, so the two can be compared. The order of types and attributes is part
 * of the result, and the table rows depend on it.
 */
#include "support/SchemaOracle.h"

using quorbi::store::AttributeDescription;
using quorbi::store::AttributeType;
using quorbi::store::EntityDescription;

namespace {

// D is taken by Double, so Date is T and Data is X.
constexpr auto S = AttributeType::String;
constexpr auto I = AttributeType::Int;
constexpr auto B = AttributeType::Bool;
constexpr auto D = AttributeType::Double;
constexpr auto T = AttributeType::Date;
constexpr auto X = AttributeType::Data;
constexpr auto U = AttributeType::UUID;
// Names for the last argument of a(), so that a table row reads as optional or required.
constexpr bool opt = true;
constexpr bool req = false;

AttributeDescription a(const char* name, AttributeType type, bool optional)
{
    return AttributeDescription{QString::fromLatin1(name), type, optional};
}

// Version 1 as its release declared it.
std::vector<EntityDescription> versionOne()
{
    // Attribute order matters because later positions count against it. In AppSettings createdAt
    // is 29th here, so the five additions of version 2 at 29 to 33 land before it and push it to
    // 34.
    return {
        {"AppSettings",
         {a("id", U, req),
          a("globalHotkey", S, req),
          a("globalMouseShortcut", S, req),
          a("launchAtLogin", B, req),
          a("windowSize", D, req),
          a("theme", S, req),
          a("showMenuBarIcon", B, req),
          a("showDockIcon", B, req),
          a("animationDuration", D, req),
          a("animationType", S, req),
          a("closeOnClickOutside", B, req),
          a("closeOnEscape", B, req),
          a("showBackgroundCircle", B, req),
          a("backgroundCircleColor", S, req),
          a("showIconBackground", B, req),
          a("iconBackgroundColor", S, req),
          a("iconBackgroundScale", D, req),
          a("appLabelDisplayMode", S, req),
          a("radialMenuScale", D, req),
          a("radialMenuTightness", D, req),
          a("ringSpacing", D, req),
          a("backgroundCircleScale", D, req),
          a("launchPosition", S, req),
          a("reverseScrollDirection", B, req),
          a("focusRingColorMode", S, req),
          a("focusRingCustomColor", S, req),
          a("focusStyle", S, req),
          a("openAtLastSelection", B, req),
          a("createdAt", T, req),
          a("updatedAt", T, req)}},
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

// One attribute to insert into a record type that already exists. Rows apply in table order and a
// position already counts the earlier rows of its version, so positions for one type within a
// version must ascend. In version 3, autoCreatedRingSpacing at 22 moves openAtLastSelection from
// 28 to 29, which lets openAtActiveApps follow it at 30.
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
    // Each pair holds the version of arrival and the type as it looked then. Menu therefore starts
    // with six attributes in version 4, and its hotkey comes from a version 5 row in additions.
    return {
        {4,
         {"Menu",
          {a("id", U, req), a("name", S, req), a("index", I, req), a("isActive", B, req), a("createdAt", T, req),
           a("updatedAt", T, req)}}},
        {8,
         {"SavedFile",
          {a("id", U, req), a("name", S, req), a("path", S, req), a("iconData", X, opt), a("createdAt", T, req)}}},
        {9,
         {"SavedTerminalCommand",
          {a("id", U, req), a("name", S, req), a("command", S, req), a("terminalApp", S, opt), a("iconData", X, opt),
           a("createdAt", T, req)}}},
    };
}

} // namespace

// A row is only as long as the number of types its version has: four up to version 3, five from
// version 4, six in version 8 and seven from version 9. The map is built on the first call and the
// returned reference stays valid afterwards.
const std::map<int, std::vector<int>>& SchemaOracle::statedCounts()
{
    static const std::map<int, std::vector<int>> counts = {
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
    return counts;
}

std::map<int, std::vector<EntityDescription>> SchemaOracle::replayedVersions()
{
    std::map<int, std::vector<EntityDescription>> result;
    std::vector<EntityDescription> models = versionOne();
    // Stored as a copy, so the insertions of later rounds leave this snapshot unchanged.
    result[1] = models;
    // The bound has to rise with a new version, since table rows above it are never applied.
    for (int version = 2; version <= 15; ++version) {
        for (const auto& [since, entity] : newRecordTypes()) {
            // New types go in before the additions are applied, so an addition can also target a
            // type that arrives in the same version.
            if (since == version)
                models.push_back(entity);
        }
        for (const Addition& addition : additions) {
            if (addition.version != version)
                continue;
            // A row whose entity name matches no type is passed over silently and shows up only as
            // a missing attribute.
            for (EntityDescription& entity : models) {
                if (entity.name != QLatin1StringView(addition.entity))
                    continue;
                // The 1-based position becomes an offset and may be at most one past the current
                // count. For isAutoCreated in version 3, position 7 gives offset 6, where
                // createdAt stood, so createdAt moves to 8 and updatedAt to 9. The iterator is
                // computed afresh for each row because an insertion can invalidate earlier ones.
                const auto at = entity.attributes.begin() + (addition.position - 1);
                entity.attributes.insert(at, a(addition.name, addition.type, opt));
            }
        }
        // Versions without additions get an entry too: version 8 differs from version 7 only by
        // SavedFile.
        result[version] = models;
    }
    return result;
}
