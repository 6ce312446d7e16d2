// A store holding every kind of record is exported, the document is read back and applied to an
// empty store the way the configuration service applies it, and the result is compared with the
// original record by record and byte by byte.
#include "model/AppMigrationPlan.h"
#include "model/ConfigDataBuilder.h"
#include "model/ExportRecordConversion.h"
#include "platform/store/ModelContainer.h"
#include "support/FakeWorkspaceIconProvider.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimeZone>

#include <map>

using namespace quorbi;
using store::FetchDescriptor;
using store::ModelContainer;
using store::ModelContext;
using store::SortDescriptor;

namespace {

// Each icon has its own bytes, so a mix-up between lookups shows in the comparison and not just a
// missing icon.
const QByteArray nautilusIcon("PNG:nautilus");
const QByteArray firefoxIcon("PNG:firefox");
const QByteArray projectsIcon("PNG:projects");
const QByteArray notesIcon("PNG:notes");
// Holds a zero byte and bytes that aren't valid UTF-8, as real image data would. The length 12 is
// needed: without it the constructor would stop at the zero byte and keep only the first 10.
const QByteArray siteIcon("\x89PNG site \x00\xff", 12);

const QString firefoxDesktop = QStringLiteral("/usr/share/applications/firefox-esr.desktop");
const QString projects = QStringLiteral("/home/user/Projects");
// The quotation marks and spaces in the path make the JSON escaping part of the test wherever this
// path is used.
const QString notes = QStringLiteral("/home/user/notes \"v2\".txt");

// Must be the same for each export, because the time is part of the document and the tests compare
// whole documents byte for byte.
const QDateTime exportTime(QDate(2025, 3, 1), QTime(9, 30, 0), QTimeZone::utc());

// What the desktop shows for the fixture's applications and paths. The stored icons of the
// fixture are these, as they would be on the machine that made them.
void addDesktopIcons(FakeWorkspaceIconProvider& icons)
{
    // Three kinds of lookup are covered: by application identifier, by the path of an
    // application's desktop file, and by plain path. siteIcon isn't registered, so it can only
    // come back through the document.
    icons.setApplicationIcon(QStringLiteral("org.gnome.Nautilus"), nautilusIcon);
    icons.setApplicationIconForPath(firefoxDesktop, firefoxIcon);
    icons.setPathIcon(projects, projectsIcon);
    icons.setPathIcon(notes, notesIcon);
}

// Gives the settings values worth following through a round trip. The five icon scales for apps,
// websites, folders, files and commands run from 1.11 to 1.15, so exchanging two of them would
// show.
AppSettings::Values everySetting()
{
    AppSettings::Values v;
    v.id = QUuid::createUuid();
    v.globalHotkey = QStringLiteral("⌃⌥Space");
    v.globalMouseShortcut = QStringLiteral("left+right");
    v.launchAtLogin = true;
    v.windowSize = 512.5;
    v.theme = QStringLiteral("dark");
    v.showMenuBarIcon = false;
    v.showDockIcon = true;
    v.animationDuration = 0.35;
    v.animationType = QStringLiteral("popIn");
    v.closeOnClickOutside = false;
    v.closeOnEscape = false;
    v.showBackgroundCircle = false;
    v.backgroundCircleColor = QStringLiteral("#1E1E1E");
    v.showIconBackground = false;
    v.iconBackgroundColor = QStringLiteral("purple");
    v.iconBackgroundScale = 1.15;
    v.appLabelDisplayMode = QStringLiteral("onHover");
    // One third has no finite decimal form, so it comes back unchanged only if the document
    // carries enough digits: up to 17 are needed to restore a double exactly.
    v.radialMenuScale = 1.0 / 3.0;
    v.radialMenuTightness = 0.85;
    v.ringSpacing = 1.2;
    v.autoCreatedRingSpacing = 0.65;
    // A very small value, which number formatting tends to write with an exponent. Rounding to a
    // fixed number of decimals could turn it into zero.
    v.backgroundCircleScale = 1e-7;
    v.launchPosition = QStringLiteral("top");
    v.reverseScrollDirection = true;
    v.focusRingColorMode = QStringLiteral("custom");
    v.focusRingCustomColor = QStringLiteral("#FF8000");
    v.focusStyle = QStringLiteral("iconGrow");
    v.openAtLastSelection = true;
    v.openAtActiveApps = true;
    v.hideCloseButton = true;
    v.closeButtonScale = 0.45;
    v.customFoldersData = std::nullopt; // set through the list below
    v.showRunningIndicator = true;
    v.runningAppsFilterHotkey = QStringLiteral("⇧R");
    v.menuCycleHotkey = QStringLiteral("Tab");
    v.appIconScale = 1.11;
    v.websiteIconScale = 1.12;
    v.folderIconScale = 1.13;
    v.navigationEnabled = false;
    v.ring1Radius = 140;
    v.ring1MaxCapacity = 9;
    v.ring1StartAngle = -90;
    v.ring1Spacing = 1.05;
    v.ring1IsVisible = true;
    v.fileIconScale = 1.14;
    v.customFilesData = std::nullopt;
    v.terminalCommandIconScale = 1.15;
    v.modifierDoubleTapKey = QStringLiteral("Option");
    v.trackpadGestureTrigger = QStringLiteral("ThreeFingerTap");
    v.ring1Scale = 0.95;
    v.launchKeyBadgeScale = 0.7;
    v.launchKeyBadgePosition = QStringLiteral("topLeading");
    v.launchKeyBadgeColor = QStringLiteral("#00FF00");
    v.launchKeyBadgeHidden = false;
    return v;
}

// Fills what the fixture's shortcuts have in common and returns plain values, not a record, so the
// caller can add the target, icon and hot key before Shortcut::create. What the caller doesn't set
// keeps its default.
Shortcut::Values slot(QString name, std::int64_t ring, std::int64_t position, std::optional<QUuid> menu)
{
    Shortcut::Values v;
    v.id = QUuid::createUuid();
    v.name = std::move(name);
    v.ringIndex = ring;
    v.positionInRing = position;
    v.menuId = menu;
    return v;
}

// Every record kind, with every optional attribute both set and unset somewhere.
void fillStore(ModelContext& context)
{
    auto settings = AppSettings::create(everySetting());
    // "/srv/shared" has no icon here and none in the provider, so it must come back without one,
    // next to a folder that does have one.
    settings->setCustomFolders({CustomFolderData(projects, projectsIcon), CustomFolderData("/srv/shared")});
    settings->setCustomFiles({CustomFileData(notes, notesIcon)});
    context.insert(settings);

    // The identifiers are made first because rings and shortcuts refer to their menu by id. An
    // import has to keep these ids, or the references would point to nothing.
    const QUuid main = QUuid::createUuid();
    const QUuid work = QUuid::createUuid();
    context.insert(Menu::create({main, "Main Menu", 0, true, QStringLiteral("⌘1")}));
    context.insert(Menu::create({work, "Work / Ünïcode", 1, false, std::nullopt}));

    // The third ring belongs to no menu and two of the three leave the last value unset, so
    // missing optionals are tested next to present ones.
    context.insert(Ring::create({QUuid::createUuid(), 1, 150, 8, true, -90, false, main, 1.0, 1.1}));
    context.insert(Ring::create({QUuid::createUuid(), 2, 230.25, 12, false, 7.5, false, work, 1.25, std::nullopt}));
    context.insert(Ring::create({QUuid::createUuid(), 3, 300, 16, true, 0, true, std::nullopt, 0.8, std::nullopt}));

    // Has both an identifier and a path, but the provider knows this icon by the identifier alone.
    // Looking only at the path would lose it.
    Shortcut::Values app = slot("Files", 1, 0, main);
    app.bundleIdentifier = QStringLiteral("org.gnome.Nautilus");
    app.appPath = QStringLiteral("/usr/share/applications/org.gnome.Nautilus.desktop");
    app.iconData = nautilusIcon;
    app.hotkey = QStringLiteral("F");
    // Without an identifier, the icon can be found only through the path of the desktop file.
    Shortcut::Values byPath = slot("Firefox", 1, 1, main);
    byPath.appPath = firefoxDesktop;
    byPath.iconData = firefoxIcon;
    Shortcut::Values folder = slot("Projects", 1, 2, main);
    folder.folderPath = projects;
    folder.iconData = projectsIcon;
    Shortcut::Values file = slot("Notes", 1, 3, main);
    file.filePath = notes;
    file.iconData = notesIcon;
    file.hotkey = QStringLiteral("⌥N");
    // An empty identifier beside a web address: a web-site shortcut, whose icon only the document carries.
    Shortcut::Values site = slot("Docs", 2, 0, work);
    site.bundleIdentifier = QString("");
    site.websiteURL = QStringLiteral("https://example.org/docs?q=a&b=c");
    site.preferredBrowser = QStringLiteral("firefox-esr");
    site.iconData = siteIcon;
    Shortcut::Values command = slot("Top", 2, 1, work);
    // The percent sign, ampersands and quotation marks must pass through the JSON and through the
    // text formatting in snapshot() unchanged.
    command.terminalCommand = QStringLiteral("top -o %CPU && echo \"done\"");
    command.terminalApp = QStringLiteral("org.gnome.Terminal");
    Shortcut::Values action = slot("Settings", 2, 2, std::nullopt);
    action.isSystemAction = true;
    action.actionType = QStringLiteral("openSettings");
    for (const Shortcut::Values& values : {app, byPath, folder, file, site, command, action})
        context.insert(Shortcut::create(values));

    // The two websites complement each other: the first has a browser and an icon but no emoji,
    // the second has an emoji and neither of the others. The emoji also takes two UTF-16 units in
    // a QString.
    context.insert(SavedWebsite::create(
        {QUuid::createUuid(), "Example", "https://example.org", "firefox-esr", siteIcon, "favicon", std::nullopt}));
    context.insert(SavedWebsite::create(
        {QUuid::createUuid(), "Globe", "https://example.net/", std::nullopt, std::nullopt, "emoji", "🌐"}));
    // The provider has no icon with these bytes, so the command's icon has to travel in the
    // document.
    context.insert(SavedTerminalCommand::create(
        {QUuid::createUuid(), "Disk", "df -h | sort", QStringLiteral("kitty"), QByteArray("PNG:disk")}));
    context.insert(SavedTerminalCommand::create({QUuid::createUuid(), "Uptime", "uptime", std::nullopt, std::nullopt}));
    context.insert(SavedFile::create({QUuid::createUuid(), "Notes", notes, notesIcon}));
    context.insert(SavedFile::create({QUuid::createUuid(), "Empty", "/home/user/empty", std::nullopt}));
}

// Returns the context's own records, so changes made through the pointers are what a later save
// writes. An empty sort list leaves the order open. A failed fetch is recorded as a test failure
// and yields an empty list, so the caller carries on.
template <typename T> std::vector<std::shared_ptr<T>> fetchSorted(ModelContext& context, std::vector<SortDescriptor> by)
{
    FetchDescriptor<T> descriptor;
    descriptor.sortBy = std::move(by);
    auto fetched = context.fetch<T>(descriptor);
    EXPECT_TRUE(fetched.ok());
    return fetched ? fetched.value() : std::vector<std::shared_ptr<T>>();
}

// The document of a store, with the records in the order the repositories give them.
ConfigData exportStore(ModelContext& context)
{
    // The store must already hold a settings record, since the build below reads the first one.
    const auto settings = fetchSorted<AppSettings>(context, {});
    EXPECT_EQ(settings.size(), 1u);
    // The order decides the bytes of the document, so it has to be the same for source and target.
    // Shortcuts sort by ring and then position: "Notes" at ring 1, position 3 comes before "Docs"
    // at ring 2, position 0. Websites, commands and files have no index and rely on their creation
    // dates.
    return ConfigDataBuilder::build(
        *settings.front(), fetchSorted<Ring>(context, {{"index"}}),
        fetchSorted<Shortcut>(context, {{"ringIndex"}, {"positionInRing"}}),
        fetchSorted<SavedWebsite>(context, {{"createdAt"}}), fetchSorted<Menu>(context, {{"index"}}),
        fetchSorted<SavedTerminalCommand>(context, {{"createdAt"}}), fetchSorted<SavedFile>(context, {{"createdAt"}}),
        QStringLiteral("manual"), exportTime);
}

// Pairs each element with the stored record of the same id: writes onto it, or makes one with
// that id; stored records missing from a non-empty list go.
template <typename T, typename Data, typename Apply, typename Make>
void replace(ModelContext& context, const std::optional<QList<Data>>& list, Apply apply, Make make)
{
    // A missing list and an empty one are treated alike and leave the stored records alone.
    // Without this check, an empty list would fall through to the removal at the end and delete
    // every stored record of that kind.
    if (!list || list->isEmpty())
        return;
    // Starts with all stored records of this kind and shrinks as entries are matched, so one map
    // serves both for finding records and for working out which to remove.
    std::map<QUuid, std::shared_ptr<T>> stored;
    for (const auto& record : fetchSorted<T>(context, {}))
        stored[record->id()] = record;
    // New records are made in list order. That matters for the kinds exported by creation date:
    // made in another order, they would come out in another order in the next export.
    for (const Data& data : *list) {
        const auto found = stored.find(data.id);
        if (found != stored.end()) {
            apply(data, *found->second);
            // Taking the record out marks it as matched and so saves it from removal. A second
            // entry with the same id would no longer find it and would be inserted as a new
            // record.
            stored.erase(found);
        } else {
            context.insert(make(data));
        }
    }
    // What is left had no entry in the list. With three rings in the document and a fourth in the
    // store, only that fourth one is still here.
    for (const auto& [id, record] : stored)
        context.remove(record);
}

// Writes the settings, then the six lists, and saves once at the end, so the file gets the
// finished state. The return type has to be void because ASSERT_TRUE leaves the function without a
// value; after such a failure the calling test still goes on.
void applyDocument(ModelContext& context, const ConfigData& config, const WorkspaceIconProvider& icons)
{
    auto settings = fetchSorted<AppSettings>(context, {});
    // An empty store first gets a settings record with creation values, which the document is then
    // applied to. It has an id of its own, not the exported one.
    if (settings.empty()) {
        settings.push_back(AppSettings::create(AppSettings::creationValues()));
        context.insert(settings.front());
    }
    ConfigDataBuilder::apply(config, *settings.front(), icons);

    using C = ExportRecordConversion;
    // The apply function needs a lambda because C::apply accepts several record types, and a
    // template argument can't be deduced from such a name alone. The make functions have one name
    // per type and can be passed directly.
    replace<Ring>(
        context, config.rings, [](const RingData& d, Ring& r) { C::apply(d, r); }, C::makeRing);
    // The provider is captured by reference, which is enough because replace() calls both lambdas
    // before it returns and keeps neither.
    replace<Shortcut>(
        context, config.shortcuts, [&icons](const ShortcutData& d, Shortcut& s) { C::apply(d, s, icons); },
        [&icons](const ShortcutData& d) { return C::makeShortcut(d, icons); });
    replace<SavedWebsite>(
        context, config.savedWebsites, [](const SavedWebsiteData& d, SavedWebsite& w) { C::apply(d, w); },
        C::makeSavedWebsite);
    replace<Menu>(
        context, config.menus, [](const MenuData& d, Menu& m) { C::apply(d, m); }, C::makeMenu);
    // The command's attributes are written one by one here, so an attribute added to the record
    // needs a line here as well. Terminal and icon are written even when the document has none,
    // which clears an old value. The id isn't written, as it was what matched the record.
    replace<SavedTerminalCommand>(
        context, config.savedTerminalCommands,
        [](const SavedTerminalCommandData& d, SavedTerminalCommand& c) {
            c.setName(d.name);
            c.setCommand(d.command);
            c.setTerminalApp(d.terminalApp);
            c.setIconData(d.iconData);
        },
        C::makeSavedTerminalCommand);
    replace<SavedFile>(
        context, config.savedFiles, [](const SavedFileData& d, SavedFile& f) { C::apply(d, f); }, C::makeSavedFile);
    const auto saved = context.save();
    ASSERT_TRUE(saved.ok()) << saved.error().description.toStdString();
}

// Turns a stored value into text that shows its type as well, so that a change of type counts as a
// difference: an integer 1 becomes 1, a double becomes 1 (double), a text is put in quotation
// marks and a missing value reads none.
QString valueText(const store::StoreValue& value)
{
    return std::visit(
        [](const auto& v) -> QString {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                return QStringLiteral("none");
            else if constexpr (std::is_same_v<V, QString>)
                return u'"' + v + u'"';
            else if constexpr (std::is_same_v<V, QByteArray>)
                return QStringLiteral("data:") + QString::fromLatin1(v.toHex());
            else if constexpr (std::is_same_v<V, QUuid>)
                return v.toString();
            else if constexpr (std::is_same_v<V, store::StoreDate>)
                return QString::number(v.secondsSinceReference, 'g', 17);
            else if constexpr (std::is_same_v<V, bool>)
                return v ? QStringLiteral("true") : QStringLiteral("false");
            else if constexpr (std::is_same_v<V, double>)
                return QString::number(v, 'g', 17) + QStringLiteral(" (double)");
            else
                return QString::number(v);
        },
        value);
}

// Every attribute of every record but the dates (and the settings record's own id), one line
// each, sorted; records are named by their id.
QStringList snapshot(ModelContext& context)
{
    // The attributes come from the entity description, so one that is added to a record later is
    // compared without a change here. Dates are left out because applying a document refreshes or
    // recreates them.
    QStringList lines;
    const auto add = [&lines](const auto& records) {
        for (const auto& record : records) {
            const store::EntityDescription& entity = record->entity();
            const bool isSettings = entity.name == QStringLiteral("AppSettings");
            // The settings record gets a fixed name since an empty store makes it with a new id.
            // Other records show their real id, so a lost or changed id alters their lines.
            const QString owner = isSettings ? QStringLiteral("settings") : valueText(record->value("id"));
            for (const store::AttributeDescription& attribute : entity.attributes) {
                if (attribute.name == u"createdAt" || attribute.name == u"updatedAt"
                    || (isSettings && attribute.name == u"id"))
                    continue;
                // All four texts go into one arg() call, which replaces the markers in a single
                // pass. With chained calls, a percent sign followed by a digit inside a value
                // could be taken for a marker.
                lines << QStringLiteral("%1 %2 %3 = %4")
                             .arg(entity.name, owner, attribute.name, valueText(record->value(attribute.name)));
            }
        }
    };
    add(fetchSorted<AppSettings>(context, {}));
    add(fetchSorted<Menu>(context, {}));
    add(fetchSorted<Ring>(context, {}));
    add(fetchSorted<Shortcut>(context, {}));
    add(fetchSorted<SavedWebsite>(context, {}));
    add(fetchSorted<SavedTerminalCommand>(context, {}));
    add(fetchSorted<SavedFile>(context, {}));
    // Sorting removes the effect of the fetch order, which is open here because no sort was asked
    // for. Record order is checked separately, by comparing exported bytes.
    lines.sort();
    return lines;
}

// A failed encoding is recorded and gives empty bytes, so the calling test continues and can fail
// further comparisons as well.
QByteArray encoded(const ConfigData& config)
{
    auto bytes = config.encode();
    EXPECT_TRUE(bytes.ok());
    return bytes ? bytes.value() : QByteArray();
}

// Each test runs on its own fixture object and so has its own directory and icon provider. The
// containers are local to the tests and are therefore gone before the directory is removed.
class ConfigRoundTrip : public ::testing::Test {
protected:
    // Opening the same name again reads the file written earlier, which is how the tests check
    // what was really stored. On failure the result is null, so a test has to check it before use.
    std::unique_ptr<ModelContainer> open(const QString& name)
    {
        auto opened = ModelContainer::open(m_dir.filePath(name), AppMigrationPlan::plan());
        EXPECT_TRUE(opened.ok()) << (opened ? std::string() : opened.error().description.toStdString());
        return opened ? std::move(opened).value() : nullptr;
    }

    // The source store, saved, and its export as written to disk.
    std::unique_ptr<ModelContainer> makeSource(QByteArray& document)
    {
        // The document goes out through the parameter and the container through the return value.
        // The caller must hold on to the container for as long as it uses the context or a
        // reference to it.
        auto source = open(QStringLiteral("source.store"));
        fillStore(source->mainContext());
        EXPECT_TRUE(source->mainContext().save().ok());
        document = encoded(exportStore(source->mainContext()));
        return source;
    }

    QTemporaryDir m_dir;
    FakeWorkspaceIconProvider m_icons;

    // The directory is checked here and not in a constructor because ASSERT_TRUE needs a function
    // returning void. A fatal failure at this point also keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        addDesktopIcons(m_icons);
    }
};

} // namespace

// Compares twice for different reasons: the snapshots show that values and ids are the same, and
// the bytes show that record order and number formatting are as well.
TEST_F(ConfigRoundTrip, AnEmptyStoreGetsEveryRecordAndValueBackAndExportsTheSameBytes)
{
    QByteArray document;
    auto source = makeSource(document);
    ASSERT_TRUE(source);
    const QStringList original = snapshot(source->mainContext());
    // Guards against an empty comparison: if fetching or filling went wrong on both sides, two
    // empty snapshots would be equal and the test would pass.
    ASSERT_GT(original.size(), 150);

    const auto decoded = ConfigData::fromJson(document);
    ASSERT_TRUE(decoded.ok()) << decoded.error().description().toStdString();
    EXPECT_EQ(decoded.value().version, QStringLiteral("2.0"));
    {
        // The block ends the target container's life before the file is opened again, so the later
        // read can't be answered from records still in memory.
        auto target = open(QStringLiteral("target.store"));
        ASSERT_TRUE(target);
        applyDocument(target->mainContext(), decoded.value(), m_icons);
    }

    // Read back from the file, not from the context that wrote it.
    auto reopened = open(QStringLiteral("target.store"));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(snapshot(reopened->mainContext()), original);
    EXPECT_EQ(encoded(exportStore(reopened->mainContext())), document);
}

// Here each record already exists, so the document is written onto records matched by id and the
// branch that removes surplus ones runs too. The test above covers inserting instead.
TEST_F(ConfigRoundTrip, ApplyingOntoTheSameRecordsUndoesEveryEditAndDropsTheExtras)
{
    QByteArray document;
    auto source = makeSource(document);
    ASSERT_TRUE(source);
    ModelContext& context = source->mainContext();
    const QStringList original = snapshot(context);

    // Edit every record, clear optional values, and add records the document does not know.
    for (const auto& settings : fetchSorted<AppSettings>(context, {})) {
        settings->setGlobalHotkey(QStringLiteral("⌘K"));
        settings->setRing1Radius(1);
        settings->setCustomFolders({});
    }
    for (const auto& ring : fetchSorted<Ring>(context, {})) {
        ring->setRadius(1);
        ring->setScale(std::nullopt);
    }
    for (const auto& shortcut : fetchSorted<Shortcut>(context, {})) {
        shortcut->setName(QStringLiteral("renamed"));
        // The stale icon has to be replaced from two sources: for "Docs" from the document, for
        // the application, folder and file shortcuts from the desktop.
        shortcut->setIconData(QByteArray("stale"));
        shortcut->setHotkey(std::nullopt);
    }
    for (const auto& menu : fetchSorted<Menu>(context, {}))
        menu->setIsActive(!menu->isActive());
    for (const auto& website : fetchSorted<SavedWebsite>(context, {}))
        website->setEmojiText(QStringLiteral("x"));
    for (const auto& command : fetchSorted<SavedTerminalCommand>(context, {}))
        command->setTerminalApp(std::nullopt);
    for (const auto& file : fetchSorted<SavedFile>(context, {}))
        file->setPath(QStringLiteral("/elsewhere"));
    // Both extras have fresh ids that no entry in the document can match. Their kinds do have
    // entries there, which is the condition for surplus records to be removed.
    context.insert(Ring::create({QUuid::createUuid(), 9, 1, 1, true, 0, false, std::nullopt, 1.0, std::nullopt}));
    context.insert(SavedFile::create({QUuid::createUuid(), "Extra", "/extra", std::nullopt}));
    ASSERT_TRUE(context.save().ok());
    // Shows that the edits took effect. Otherwise the final comparison would pass even if applying
    // the document did nothing.
    ASSERT_NE(snapshot(context), original);

    applyDocument(context, ConfigData::fromJson(document).value(), m_icons);
    EXPECT_EQ(snapshot(context), original);
    // Also depends on matched records being changed in place: they keep their creation dates and
    // with them their place in the lists sorted by date.
    EXPECT_EQ(encoded(exportStore(context)), document);
}

// Looks at saved files alone and in both stages, first the entries read from the document and then
// the records made from them, so a failure shows which stage lost something.
TEST_F(ConfigRoundTrip, SavedFilesSurviveAnExportAndImport)
{
    QByteArray document;
    auto source = makeSource(document);
    ASSERT_TRUE(source);
    const ConfigData config = ConfigData::fromJson(document).value();
    // These two checks end the test before the list is read, since at() on a missing or shorter
    // list would be invalid.
    ASSERT_TRUE(config.savedFiles);
    ASSERT_EQ(config.savedFiles->size(), 2);
    EXPECT_EQ(config.savedFiles->at(0).path, notes);
    EXPECT_EQ(config.savedFiles->at(0).iconData, notesIcon);

    auto target = open(QStringLiteral("files.store"));
    ASSERT_TRUE(target);
    applyDocument(target->mainContext(), config, m_icons);
    const auto files = fetchSorted<SavedFile>(target->mainContext(), {{"createdAt"}});
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]->id(), config.savedFiles->at(0).id);
    EXPECT_EQ(files[0]->name(), QStringLiteral("Notes"));
    EXPECT_EQ(files[1]->path(), QStringLiteral("/home/user/empty"));
    // "Empty" had no icon and the provider knows none for its path, so none may be made up on
    // import.
    EXPECT_FALSE(files[1]->iconData());
}

TEST_F(ConfigRoundTrip, TextsWithAByteOrderMarkSurviveTheDocumentAndTheStore)
{
    // UTF-8 readers drop a raw U+FEFF at the start of a text; names, hot keys, commands and
    // paths beginning, holding or ending with one must come back exactly.
    const QChar bom(0xFEFF);
    // Starts from the full fixture, so the marked texts pass through the same export as ordinary
    // records and the usual comparisons still cover both.
    auto source = open(QStringLiteral("bom-source.store"));
    ASSERT_TRUE(source);
    ModelContext& context = source->mainContext();
    fillStore(context);
    const auto settings = fetchSorted<AppSettings>(context, {});
    ASSERT_EQ(settings.size(), 1u);
    settings.front()->setGlobalHotkey(bom + QStringLiteral("⌃Space"));
    // One path begins with the mark and one ends with it. The custom lists are worth testing apart
    // from plain texts because the record stores them encoded inside a single value.
    settings.front()->setCustomFolders({CustomFolderData(bom + QStringLiteral("/srv/at the start")),
                                        CustomFolderData(QStringLiteral("/srv/end") + bom)});
    // Index 2 puts this menu after the fixture's 0 and 1, so the last check can pick it up with
    // back().
    context.insert(
        Menu::create({QUuid::createUuid(), bom + QStringLiteral("Main Menu"), 2, false, bom + QStringLiteral("⌘2")}));
    Shortcut::Values middle = slot(QStringLiteral("Mid") + bom + QStringLiteral("dle"), 3, 0, std::nullopt);
    middle.terminalCommand = QStringLiteral("echo end") + bom;
    context.insert(Shortcut::create(middle));
    // The name consists of nothing but the mark, the extreme case: a reader that drops it would
    // leave an empty name.
    context.insert(SavedTerminalCommand::create(
        {QUuid::createUuid(), QString(bom), bom + QStringLiteral("uptime"), std::nullopt, std::nullopt}));
    ASSERT_TRUE(context.save().ok());
    const QStringList original = snapshot(context);

    const QByteArray document = encoded(exportStore(context));
    // These three bytes are U+FEFF in UTF-8. The document may not contain them in raw form
    // anywhere, not just not at its start.
    EXPECT_FALSE(document.contains("\xEF\xBB\xBF"));
    EXPECT_TRUE(document.contains(R"("\ufeffMain Menu")")) << document.toStdString();

    const auto decoded = ConfigData::fromJson(document);
    ASSERT_TRUE(decoded.ok()) << decoded.error().description().toStdString();
    {
        auto target = open(QStringLiteral("bom-target.store"));
        ASSERT_TRUE(target);
        applyDocument(target->mainContext(), decoded.value(), m_icons);
    }
    auto reopened = open(QStringLiteral("bom-target.store"));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(snapshot(reopened->mainContext()), original);
    EXPECT_EQ(encoded(exportStore(reopened->mainContext())), document);
    const auto menus = fetchSorted<Menu>(reopened->mainContext(), {{"index"}});
    ASSERT_EQ(menus.size(), 3u);
    // Compares one text directly with the mark in place, so the result doesn't rest only on two
    // snapshots being equal.
    EXPECT_EQ(menus.back()->name(), bom + QStringLiteral("Main Menu"));
}
