// Building a configuration document from records and applying one to the settings record.
#include "model/ConfigDataBuilder.h"
#include "shared/BundleInfo.h"
#include "support/FakeWorkspaceIconProvider.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTimeZone>

using namespace quorbi;

namespace {

// A fixed UTC time handed to each build, so a test can compare exportedAt exactly instead of with
// a clock that moves on.
const QDateTime now(QDate(2025, 3, 1), QTime(9, 30, 0), QTimeZone::utc());

// Makes a new record on each call, so a source and a target in one test are separate objects
// holding the same creation values.
std::shared_ptr<AppSettings> newSettings()
{
    return AppSettings::create(AppSettings::creationValues());
}

// The record lists a build takes, all empty by default. A test fills just the kinds it is about,
// and build() falls back to an empty instance when none is given.
struct Records {
    std::vector<std::shared_ptr<Ring>> rings;
    std::vector<std::shared_ptr<Shortcut>> shortcuts;
    std::vector<std::shared_ptr<SavedWebsite>> websites;
    std::vector<std::shared_ptr<Menu>> menus;
    std::vector<std::shared_ptr<SavedTerminalCommand>> commands;
    std::vector<std::shared_ptr<SavedFile>> files;
};

// Fixes the export source as "manual" and the time as now. The metadata checks further down
// compare against exactly these two values.
ConfigData build(const AppSettings& settings, const Records& records = {})
{
    return ConfigDataBuilder::build(settings, records.rings, records.shortcuts, records.websites, records.menus,
                                    records.commands, records.files, QStringLiteral("manual"), now);
}

// Goes through the encoded bytes rather than the ConfigData fields, so a test sees which keys
// really reach the JSON. Bytes that don't parse would give an empty object, in which each key
// looks absent.
QJsonObject written(const ConfigData& config)
{
    return QJsonDocument::fromJson(config.encode().value()).object();
}

std::shared_ptr<Menu> menu()
{
    return Menu::create({QUuid::createUuid(), "Main Menu", 0, true, std::nullopt});
}

} // namespace

// One command and one file still give "1.0", while a single menu or a single website is enough for
// "2.0". The version therefore follows from which lists have entries, not from how many records
// there are in total.
TEST(ConfigDataBuilder, VersionCountsMenusRingsShortcutsAndWebsitesOnly)
{
    const auto settings = newSettings();
    Records commandsOnly;
    commandsOnly.commands = {
        SavedTerminalCommand::create({QUuid::createUuid(), "Top", "top", std::nullopt, std::nullopt})};
    commandsOnly.files = {SavedFile::create({QUuid::createUuid(), "Notes", "/home/user/notes", std::nullopt})};
    const QJsonObject document = written(build(*settings, commandsOnly));
    EXPECT_EQ(document["version"], "1.0");
    EXPECT_EQ(document["savedTerminalCommands"].toArray().size(), 1);
    EXPECT_EQ(document["savedFiles"].toArray().size(), 1);
    // Kinds without records leave no key at all, not an empty array. The checks on version and
    // list sizes above show that the object was parsed, so these absences mean something.
    for (const char* key : {"rings", "shortcuts", "savedWebsites", "menus", "customFolders", "customFiles"})
        EXPECT_FALSE(document.contains(key)) << key;

    Records oneMenu;
    oneMenu.menus = {menu()};
    EXPECT_EQ(build(*settings, oneMenu).version, QStringLiteral("2.0"));
    EXPECT_FALSE(written(build(*settings, oneMenu)).contains("savedFiles"));
    Records oneWebsite;
    oneWebsite.websites = {SavedWebsite::create({QUuid::createUuid(), "A", "https://a.example", {}, {}, {}, {}})};
    EXPECT_EQ(build(*settings, oneWebsite).version, QStringLiteral("2.0"));
    EXPECT_EQ(build(*settings).version, QStringLiteral("1.0"));
}

// Follows the same values through two stages: the fields of the built ConfigData, then the keys of
// the JSON written from it.
TEST(ConfigDataBuilder, CarriesSettingsAsStoredAndLeavesOutWhatHasNoValue)
{
    auto settings = newSettings();
    // Cleared explicitly, so the missing key further down is the result of this call and doesn't
    // depend on the creation value.
    settings->setMenuCycleHotkey(std::nullopt);
    // 175.5 has an exact binary form, so it can be compared with EXPECT_EQ and needs no tolerance.
    settings->setRing1Radius(175.5);
    // The first folder gets an icon on purpose: the build has to drop it, which a folder without
    // one couldn't show.
    settings->setCustomFolders({CustomFolderData("/home/user/Projects", QByteArray("icon")), CustomFolderData("/srv")});

    const ConfigData config = build(*settings);
    EXPECT_EQ(config.globalHotkey, settings->globalHotkey());
    EXPECT_EQ(config.radialMenuScale, settings->radialMenuScale());
    EXPECT_EQ(config.ring1Radius, 175.5);
    EXPECT_FALSE(config.menuCycleHotkey);
    // Nothing here sets this value, so the check relies on the creation values leaving it empty.
    EXPECT_FALSE(config.ring1MaxCapacity);
    EXPECT_FALSE(config.customFiles); // an empty list is left out
    ASSERT_TRUE(config.customFolders);
    ASSERT_EQ(config.customFolders->size(), 2);
    EXPECT_EQ(config.customFolders->at(0).path(), QStringLiteral("/home/user/Projects"));
    EXPECT_FALSE(config.customFolders->at(0).iconData()); // icons stay on the machine

    const QJsonObject document = written(config);
    for (const char* key : {"showDockIcon", "ringSpacing", "focusRingColorMode", "focusRingCustomColor", "focusStyle",
                            "openAtLastSelection"})
        EXPECT_TRUE(document.contains(key)) << key;
    EXPECT_FALSE(document.contains("menuCycleHotkey"));
    // The key list is compared whole, so an icon key written as null or as an empty text would
    // fail here too.
    EXPECT_EQ(document["customFolders"].toArray().at(0).toObject().keys(), QStringList{"path"});

    ASSERT_TRUE(config.exportMetadata);
    EXPECT_EQ(config.exportMetadata->exportedAt, now);
    EXPECT_EQ(config.exportMetadata->exportSource, QStringLiteral("manual"));
    // Both sides fall back to "unknown", so the test holds whether or not the test program carries
    // a version and build number.
    EXPECT_EQ(config.exportMetadata->appVersion, BundleInfo::shortVersion().value_or(QStringLiteral("unknown")));
    EXPECT_EQ(config.exportMetadata->buildNumber, BundleInfo::buildNumber().value_or(QStringLiteral("unknown")));
}

// Covers both directions of a merge. Where the document has a value it wins, as with the radius
// 175.5; where it has none the target keeps its own, as with "Q". The badge colour relies on its
// creation value being unset in the source.
TEST(ConfigDataBuilder, ApplyingNeverClearsASettingTheDocumentLeavesOut)
{
    auto source = newSettings();
    source->setMenuCycleHotkey(std::nullopt);
    source->setRing1Radius(175.5);
    source->setGlobalHotkey(QStringLiteral("⌘⇧Space"));
    const ConfigData config = build(*source);

    auto target = newSettings();
    target->setMenuCycleHotkey(QStringLiteral("Q"));
    target->setLaunchKeyBadgeColor(QStringLiteral("#123456"));
    target->setGlobalHotkey(QStringLiteral("F"));
    ConfigDataBuilder::apply(config, *target, FakeWorkspaceIconProvider());
    EXPECT_EQ(target->menuCycleHotkey(), QStringLiteral("Q"));
    EXPECT_EQ(target->launchKeyBadgeColor(), QStringLiteral("#123456"));
    EXPECT_EQ(target->ring1Radius(), 175.5);
    EXPECT_EQ(target->globalHotkey(), QStringLiteral("⌘⇧Space"));
}

// Custom lists follow another rule than single settings: a list missing from the document empties
// the stored one. Icons are looked up again by path, and the bytes in the document are ignored.
TEST(ConfigDataBuilder, ApplyingReplacesCustomListsWithTheDesktopsIcons)
{
    FakeWorkspaceIconProvider icons;
    // Only this path gets an icon. "/gone" stays unknown to the provider, which gives the case of
    // a folder that is kept without an icon.
    icons.setPathIcon("/home/user/Projects", QByteArray("PNG:projects"));

    ConfigData config = build(*newSettings());
    // Both entries carry bytes that differ from the provider's, so the result shows which source
    // was used. For "/gone" it must be neither.
    config.customFolders = QList<CustomFolderData>{CustomFolderData("/home/user/Projects", QByteArray("from document")),
                                                   CustomFolderData("/gone", QByteArray("from document"))};
    config.customFiles = std::nullopt;

    auto settings = newSettings();
    settings->setCustomFiles({CustomFileData("/home/user/old.txt")});
    ConfigDataBuilder::apply(config, *settings, icons);

    const std::vector<CustomFolderData> folders = settings->customFolders();
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0].iconData(), QByteArray("PNG:projects"));
    EXPECT_EQ(folders[1].path(), QStringLiteral("/gone"));
    EXPECT_FALSE(folders[1].iconData());
    EXPECT_TRUE(settings->customFiles().empty()); // no list in the document empties the record's
    // The emptied list is stored as an encoded empty array, not as a missing value.
    EXPECT_EQ(settings->customFilesData(), QByteArray("[]"));
}

// The document is built from the very record it is applied to, so no setting differs and the
// update date is the one visible effect.
TEST(ConfigDataBuilder, ApplyingRefreshesTheUpdateDateEvenWhenNothingChanges)
{
    auto settings = newSettings();
    const ConfigData config = build(*settings);
    const store::StoreDate created = settings->createdAt();
    // An early date set by hand makes the check independent of clock resolution: two real times
    // taken in quick succession could be equal, but a current time is far above 100.
    settings->setUpdatedAt(store::StoreDate{100});
    ConfigDataBuilder::apply(config, *settings, FakeWorkspaceIconProvider());
    EXPECT_GT(settings->updatedAt().secondsSinceReference, 100);
    EXPECT_EQ(settings->createdAt(), created);
}

// Pins the order of writes as observers see it. Source and target both hold creation values, so
// the test also relies on a setter announcing a write that leaves the value as it was.
TEST(ConfigDataBuilder, ApplyingWritesTheRequiredKeysBeforeTheOptionalOnes)
{
    const ConfigData config = build(*newSettings());
    auto settings = newSettings();
    // Attached after the record is made, so it collects only what apply() announces. The first
    // signal argument is read below as the attribute's name.
    QSignalSpy spy(settings.get(), &store::ModelObject::changed);
    ConfigDataBuilder::apply(config, *settings, FakeWorkspaceIconProvider());

    QStringList announced;
    for (const QList<QVariant>& arguments : spy)
        announced << arguments.at(0).toString();
    // The first 21 names are the required keys and the 22nd, showDockIcon, is the first optional
    // one. The order of the optional keys after it is left open.
    const QStringList requiredThenFirstOptional = {"globalHotkey",
                                                   "globalMouseShortcut",
                                                   "launchAtLogin",
                                                   "windowSize",
                                                   "theme",
                                                   "showMenuBarIcon",
                                                   "animationDuration",
                                                   "animationType",
                                                   "closeOnClickOutside",
                                                   "closeOnEscape",
                                                   "showBackgroundCircle",
                                                   "backgroundCircleColor",
                                                   "showIconBackground",
                                                   "iconBackgroundColor",
                                                   "iconBackgroundScale",
                                                   "appLabelDisplayMode",
                                                   "radialMenuScale",
                                                   "radialMenuTightness",
                                                   "backgroundCircleScale",
                                                   "launchPosition",
                                                   "reverseScrollDirection",
                                                   "showDockIcon"};
    EXPECT_EQ(announced.mid(0, requiredThenFirstOptional.size()), requiredThenFirstOptional);
    // The update date has to come last, after both custom lists, so an observer that sees it knows
    // the other writes are done.
    EXPECT_EQ(announced.mid(announced.size() - 3), QStringList({"customFoldersData", "customFilesData", "updatedAt"}));
}
