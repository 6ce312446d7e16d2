// Stored records turned into the document's export records and back.
#include "model/ExportRecordConversion.h"
#include "model/DragPayloadConversion.h"
#include "support/FakeWorkspaceIconProvider.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace quorbi;
using C = ExportRecordConversion;

namespace {

// Differs from each icon of the fake desktop and from the stored icon below, so the bytes of a
// result tell which source it came from.
const QByteArray documentIcon("bytes from the document");

// A shortcut with an icon but no target; each case adds the target that decides what happens to
// the icon.
Shortcut::Values shortcutValues()
{
    Shortcut::Values v;
    v.id = QUuid::createUuid();
    v.name = QStringLiteral("Slot");
    v.ringIndex = 1;
    v.positionInRing = 2;
    v.iconData = QByteArray("stored icon");
    return v;
}

// The document's counterpart, likewise without a target. Its id is new on each call and so never
// matches that of a stored shortcut.
ShortcutData shortcutData()
{
    ShortcutData data;
    data.id = QUuid::createUuid();
    data.name = QStringLiteral("Slot");
    data.ringIndex = 1;
    data.positionInRing = 2;
    data.iconData = documentIcon;
    return data;
}

// Knows one icon for each kind of lookup: by application identifier, by application path, and by
// path for a folder and a file. The cases for a missing application or file use names not
// registered here and expect no icon.
FakeWorkspaceIconProvider desktop()
{
    FakeWorkspaceIconProvider icons;
    icons.setApplicationIcon("org.gnome.Nautilus", QByteArray("PNG:app"));
    icons.setApplicationIconForPath("/usr/share/applications/kitty.desktop", QByteArray("PNG:appPath"));
    icons.setPathIcon("/home/user/Projects", QByteArray("PNG:folder"));
    icons.setPathIcon("/home/user/a.txt", QByteArray("PNG:file"));
    return icons;
}

} // namespace

// Icons of applications and folders are left out of the export, as the import looks them up on the
// desktop again, and a command's icon is left out too. Web site and file icons go into the
// document.
TEST(ExportRecordConversion, ExportsShortcutIconsOfWebsitesAndFilesOnly)
{
    const struct {
        const char* kind;
        std::function<void(Shortcut::Values&)> target;
        bool iconExported;
    } cases[] = {
        {"application", [](Shortcut::Values& v) { v.bundleIdentifier = "org.gnome.Nautilus"; }, false},
        {"application by path", [](Shortcut::Values& v) { v.appPath = "/usr/bin/kitty"; }, false},
        {"folder", [](Shortcut::Values& v) { v.folderPath = "/home/user/Projects"; }, false},
        {"terminal command", [](Shortcut::Values& v) { v.terminalCommand = "top"; }, false},
        {"web site", [](Shortcut::Values& v) { v.websiteURL = "https://example.org"; }, true},
        {"file", [](Shortcut::Values& v) { v.filePath = "/home/user/a.txt"; }, true},
        {"empty web address", [](Shortcut::Values& v) { v.websiteURL = QString(""); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Built anew for each case, so the target of one case doesn't leak into the next.
        Shortcut::Values values = shortcutValues();
        c.target(values);
        const ShortcutData data = C::fromShortcut(*Shortcut::create(values));
        EXPECT_EQ(data.iconData.has_value(), c.iconExported);
        EXPECT_EQ(data.id, values.id);
        EXPECT_EQ(data.name, values.name);
        EXPECT_EQ(data.positionInRing, 2);
    }
}

// Runs each case through all three ways to an icon: resolving it directly, making a new shortcut
// and applying to an existing one. They must agree, or a shortcut's icon would depend on whether
// it was already stored.
TEST(ExportRecordConversion, ImportedShortcutIconComesFromItsFirstTarget)
{
    const FakeWorkspaceIconProvider icons = desktop();
    const struct {
        const char* kind;
        std::function<void(ShortcutData&)> target;
        std::optional<QByteArray> icon;
    } cases[] = {
        {"application, document icon ignored", [](ShortcutData& d) { d.bundleIdentifier = "org.gnome.Nautilus"; },
         QByteArray("PNG:app")},
        {"unknown application", [](ShortcutData& d) { d.bundleIdentifier = "com.example.Missing"; }, std::nullopt},
        {"application by path",
         [](ShortcutData& d) {
             // Two targets at once: the application path comes before the folder, so PNG:appPath
             // is expected and not PNG:folder.
             d.appPath = "/usr/share/applications/kitty.desktop";
             d.folderPath = "/home/user/Projects";
         },
         QByteArray("PNG:appPath")},
        {"folder", [](ShortcutData& d) { d.folderPath = "/home/user/Projects"; }, QByteArray("PNG:folder")},
        {"file, document icon ignored", [](ShortcutData& d) { d.filePath = "/home/user/a.txt"; },
         QByteArray("PNG:file")},
        {"missing file", [](ShortcutData& d) { d.filePath = "/home/user/gone.txt"; }, std::nullopt},
        {"web site", [](ShortcutData& d) { d.websiteURL = "https://example.org"; }, documentIcon},
        {"web site with an empty identifier",
         [](ShortcutData& d) {
             // An empty identifier doesn't count as a target here. The choice moves on to the web
             // address, which keeps the icon from the document.
             d.bundleIdentifier = QString("");
             d.websiteURL = "https://example.org";
         },
         documentIcon},
        {"file with an empty identifier",
         [](ShortcutData& d) {
             // The same with a file behind the empty identifier: its icon comes from the desktop,
             // not from the document.
             d.bundleIdentifier = QString("");
             d.filePath = "/home/user/a.txt";
         },
         QByteArray("PNG:file")},
        {"web site without an icon",
         [](ShortcutData& d) {
             // Without an icon in the document, a web site ends up with none; no substitute is
             // filled in.
             d.websiteURL = "https://example.org";
             d.iconData.reset();
         },
         std::nullopt},
        {"terminal command", [](ShortcutData& d) { d.terminalCommand = "top"; }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ShortcutData data = shortcutData();
        c.target(data);
        EXPECT_EQ(C::resolvedIconData(data, icons), c.icon);
        EXPECT_EQ(C::makeShortcut(data, icons)->iconData(), c.icon);
        // Starts with an icon of its own, so a case expecting none proves that apply clears the
        // old one and doesn't merely skip it.
        auto stored = Shortcut::create(shortcutValues());
        C::apply(data, *stored, icons);
        EXPECT_EQ(stored->iconData(), c.icon); // a command shortcut loses the icon it had
    }
}

TEST(ExportRecordConversion, ApplyWritesEveryFieldAndMakeKeepsTheDocumentsId)
{
    const FakeWorkspaceIconProvider icons = desktop();
    Shortcut::Values values = shortcutValues();
    // These two are set here and absent from the document below, which is what makes the clearing
    // visible.
    values.hotkey = QStringLiteral("K");
    values.preferredBrowser = QStringLiteral("firefox-esr");
    auto stored = Shortcut::create(values);
    // Both dates are moved far into the past, so a kept creation date and a refreshed update date
    // can be told apart.
    stored->setCreatedAt(store::StoreDate{50});
    stored->setUpdatedAt(store::StoreDate{50});

    ShortcutData data = shortcutData();
    data.name = QStringLiteral("Renamed");
    data.terminalCommand = QStringLiteral("htop");
    data.terminalApp = QStringLiteral("kitty");
    data.menuId = QUuid::createUuid();
    data.isSystemAction = true;
    C::apply(data, *stored, icons);
    EXPECT_EQ(stored->id(), values.id); // the id is never written
    EXPECT_EQ(stored->name(), QStringLiteral("Renamed"));
    EXPECT_FALSE(stored->hotkey()); // no value in the document clears the attribute
    EXPECT_FALSE(stored->preferredBrowser());
    EXPECT_EQ(stored->terminalApp(), QStringLiteral("kitty"));
    EXPECT_EQ(stored->menuId(), data.menuId);
    EXPECT_TRUE(stored->isSystemAction());
    EXPECT_EQ(stored->createdAt(), store::StoreDate{50});
    EXPECT_GT(stored->updatedAt().secondsSinceReference, 50);

    // Taken before the shortcut is made, as a lower bound. The check allows equality because both
    // readings may fall on the same instant.
    const store::StoreDate before = store::StoreDate::now();
    const auto made = C::makeShortcut(data, icons);
    EXPECT_EQ(made->id(), data.id);
    EXPECT_EQ(made->terminalCommand(), QStringLiteral("htop"));
    EXPECT_GE(made->createdAt(), before);
    EXPECT_EQ(made->createdAt(), made->updatedAt());
}

// Making and applying treat absent fields differently: a new ring gets a spacing of 1.0 and
// isAutoCreated false, while applying writes the absence through and clears what was stored.
TEST(ExportRecordConversion, RingsMadeFromTheDocumentGetDefaultsThatApplyingDoesNotFillIn)
{
    // Filled by position: id, index 2, radius 220, capacity 10, visible, start angle 15, then the
    // four optional fields, all absent.
    const RingData bare{QUuid::createUuid(), 2,           220, 10, true, 15, std::nullopt, std::nullopt,
                        std::nullopt,        std::nullopt};
    const auto made = C::makeRing(bare);
    EXPECT_EQ(made->id(), bare.id);
    EXPECT_EQ(made->spacing(), 1.0);
    EXPECT_EQ(made->isAutoCreated(), false);
    // Scale and menu get no default, so they stay absent even in a new ring.
    EXPECT_FALSE(made->scale());
    EXPECT_FALSE(made->menuId());

    // Every optional field has a value here, so each one that apply clears is seen to change.
    auto stored = Ring::create({QUuid::createUuid(), 1, 150, 8, false, 0, true, QUuid::createUuid(), 1.4, 1.2});
    stored->setUpdatedAt(store::StoreDate{10});
    const store::StoreDate created = stored->createdAt();
    C::apply(bare, *stored);
    EXPECT_FALSE(stored->spacing());
    // Asks whether a value is present, not whether it is false: a stored false would fail this
    // check.
    EXPECT_FALSE(stored->isAutoCreated());
    EXPECT_FALSE(stored->scale());
    EXPECT_FALSE(stored->menuId());
    EXPECT_EQ(stored->index(), 2);
    EXPECT_EQ(stored->radius(), 220);
    EXPECT_EQ(stored->createdAt(), created);
    EXPECT_GT(stored->updatedAt().secondsSinceReference, 10);

    // Neighbouring fields get different numbers, such as 0.5 for spacing and 0.25 for scale, so a
    // swap in the conversion would show.
    const RingData back = C::fromRing(*Ring::create({bare.id, 3, 1, 2, false, 4, true, bare.id, 0.5, 0.25}));
    EXPECT_EQ(back.index, 3);
    EXPECT_EQ(back.isAutoCreated, true);
    EXPECT_EQ(back.menuId, bare.id);
    EXPECT_EQ(back.scale, 0.25);
}

// Takes the remaining record types through apply on a stored record and through make followed by
// the conversion back. Fields absent from the document clear the stored ones, as with shortcuts.
TEST(ExportRecordConversion, CataloguesAndMenusConvertBothWays)
{
    auto website = SavedWebsite::create(
        {QUuid::createUuid(), "Site", "https://a.example", "firefox-esr", QByteArray("icon"), "favicon", std::nullopt});
    website->setCreatedAt(store::StoreDate{20});
    // Changes the icon from a favicon to an emoji and leaves out browser and icon bytes, so both
    // stored values have to disappear.
    const SavedWebsiteData siteData{website->id(), "Renamed", "https://b.example", std::nullopt, std::nullopt,
                                    "emoji",       "🌐"};
    C::apply(siteData, *website);
    EXPECT_EQ(website->name(), QStringLiteral("Renamed"));
    EXPECT_FALSE(website->preferredBrowser());
    EXPECT_FALSE(website->iconData());
    EXPECT_EQ(website->emojiText(), QStringLiteral("🌐"));
    EXPECT_EQ(website->createdAt(), store::StoreDate{20}); // a web site has no update date to refresh
    EXPECT_EQ(C::fromSavedWebsite(*C::makeSavedWebsite(siteData)).url, QStringLiteral("https://b.example"));

    auto menu = Menu::create({QUuid::createUuid(), "Main Menu", 0, true, QStringLiteral("⌘1")});
    // Set back in time so that the refresh by apply can be seen.
    menu->setUpdatedAt(store::StoreDate{30});
    C::apply(MenuData{menu->id(), "Work", 2, false, std::nullopt}, *menu);
    EXPECT_EQ(menu->name(), QStringLiteral("Work"));
    EXPECT_EQ(menu->index(), 2);
    EXPECT_FALSE(menu->isActive());
    EXPECT_FALSE(menu->hotkey());
    EXPECT_GT(menu->updatedAt().secondsSinceReference, 30);
    const MenuData menuBack = C::fromMenu(*C::makeMenu({QUuid::createUuid(), "M", 1, true, QStringLiteral("⌥M")}));
    EXPECT_EQ(menuBack.hotkey, QStringLiteral("⌥M"));

    const SavedTerminalCommandData commandData{QUuid::createUuid(), "Top", "top", QStringLiteral("kitty"),
                                               QByteArray("i")};
    const auto command = C::makeSavedTerminalCommand(commandData);
    EXPECT_EQ(command->id(), commandData.id);
    EXPECT_EQ(C::fromSavedTerminalCommand(*command).iconData, QByteArray("i"));

    auto file = SavedFile::create({QUuid::createUuid(), "Notes", "/home/user/notes", QByteArray("icon")});
    C::apply(SavedFileData{file->id(), "Report", "/home/user/report.pdf", std::nullopt}, *file);
    EXPECT_EQ(file->name(), QStringLiteral("Report"));
    EXPECT_EQ(file->path(), QStringLiteral("/home/user/report.pdf"));
    EXPECT_FALSE(file->iconData());
    // Reuses the id of the stored file to show that making a record takes the id from the document
    // and doesn't generate one.
    const SavedFileData fileBack = C::fromSavedFile(*C::makeSavedFile({file->id(), "A", "/a", QByteArray("b")}));
    EXPECT_EQ(fileBack.id, file->id());
    EXPECT_EQ(fileBack.iconData, QByteArray("b"));
}

// The payload must hold the command, terminal and icon themselves next to the type tag, so a drop
// target can work from it without looking up the catalogue entry.
TEST(DragPayloadConversion, TerminalCommandPayloadCarriesTheCatalogueEntry)
{
    const auto command = SavedTerminalCommand::create(
        {QUuid::createUuid(), "Disk", "df -h", QStringLiteral("kitty"), QByteArray("icon")});
    const DraggableTerminalCommand payload = DragPayloadConversion::draggableTerminalCommand(*command);
    EXPECT_EQ(payload.type(), QStringLiteral("terminalCommand"));
    EXPECT_EQ(payload.name(), QStringLiteral("Disk"));
    EXPECT_EQ(payload.command(), QStringLiteral("df -h"));
    EXPECT_EQ(payload.terminalApp(), QStringLiteral("kitty"));
    EXPECT_EQ(payload.iconData(), QByteArray("icon"));
}
