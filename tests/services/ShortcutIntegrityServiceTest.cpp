// The repair of shortcuts that name several targets: the target a launch reaches first stays,
// the fields a launch can never reach are cleared, empty texts name nothing.
#include "services/ShortcutIntegrityService.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace quorbi;

namespace {

// The target fields of a shortcut on their own. Each is unset by default, so a row of the case
// table names just the fields it sets and leaves the others absent.
struct Targets {
    std::optional<QString> bundleIdentifier = std::nullopt;
    std::optional<QString> appPath = std::nullopt;
    std::optional<QString> folderPath = std::nullopt;
    std::optional<QString> filePath = std::nullopt;
    std::optional<QString> websiteURL = std::nullopt;
    std::optional<QString> preferredBrowser = std::nullopt;
    std::optional<QString> terminalCommand = std::nullopt;

    // Member by member, so an absent field and an empty text differ: nullopt is not equal to "".
    friend bool operator==(const Targets&, const Targets&) = default;
};

std::shared_ptr<Shortcut> make(const Targets& t)
{
    Shortcut::Values values;
    values.id = QUuid::createUuid();
    values.name = QStringLiteral("slot");
    values.bundleIdentifier = t.bundleIdentifier;
    values.appPath = t.appPath;
    values.folderPath = t.folderPath;
    values.filePath = t.filePath;
    values.websiteURL = t.websiteURL;
    values.preferredBrowser = t.preferredBrowser;
    values.terminalCommand = t.terminalCommand;
    // A value outside Targets, set so the test can see that a repair leaves the other fields
    // alone.
    values.hotkey = QStringLiteral("K");
    return Shortcut::create(values);
}

Targets read(const Shortcut& s)
{
    // The order must follow the members of Targets. They all have the same type, so two swapped
    // calls would still compile and compare the wrong fields.
    return {s.bundleIdentifier(), s.appPath(),          s.folderPath(),     s.filePath(),
            s.websiteURL(),       s.preferredBrowser(), s.terminalCommand()};
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Targets. Absent fields are left out and empty ones show as folder="", which keeps the two apart
// in a failure message.
void PrintTo(const Targets& t, std::ostream* os)
{
    const auto field = [os](const char* name, const std::optional<QString>& value) {
        if (value)
            *os << name << "=\"" << value->toStdString() << "\" ";
    };
    field("bundle", t.bundleIdentifier);
    field("app", t.appPath);
    field("folder", t.folderPath);
    field("file", t.filePath);
    field("web", t.websiteURL);
    field("browser", t.preferredBrowser);
    field("command", t.terminalCommand);
}

} // namespace

// Each row gives the fields before the repair, the expected return value and the fields after it.
// Together the rows fix the order folder, file, web site, application. With folder, file and web
// site set, the folder stays and the file, the web site and its browser are cleared. A browser
// without a web site is left as it is, and so is a terminal command beside an application. An
// empty text neither wins nor gets cleared: with folder "" and a file set, the file wins over the
// web site and the folder is still "" afterwards.
TEST(ShortcutIntegrityService, KeepsTheTargetALaunchReachesFirst)
{
    const QString app = "org.gnome.Nautilus";
    const QString path = "/usr/share/applications/org.gnome.Nautilus.desktop";
    const struct {
        const char* what;
        Targets before;
        bool repaired;
        Targets after;
    } cases[] = {
        {"no target", {}, false, {}},
        {"identifier and path of one application",
         {.bundleIdentifier = app, .appPath = path},
         false,
         {.bundleIdentifier = app, .appPath = path}},
        {"empty identifier beside a web site",
         {.bundleIdentifier = "", .websiteURL = "https://example.org", .preferredBrowser = "firefox-esr"},
         false,
         {.bundleIdentifier = "", .websiteURL = "https://example.org", .preferredBrowser = "firefox-esr"}},
        {"folder, file and web site",
         {.folderPath = "/home/u",
          .filePath = "/home/u/a.txt",
          .websiteURL = "https://example.org",
          .preferredBrowser = "firefox-esr"},
         true,
         {.folderPath = "/home/u"}},
        {"file and web site with a browser",
         {.filePath = "/home/u/a.txt", .websiteURL = "https://example.org", .preferredBrowser = "firefox-esr"},
         true,
         {.filePath = "/home/u/a.txt"}},
        {"file with a browser but no web site",
         {.filePath = "/home/u/a.txt", .preferredBrowser = "firefox-esr"},
         false,
         {.filePath = "/home/u/a.txt", .preferredBrowser = "firefox-esr"}},
        {"application and terminal command",
         {.bundleIdentifier = app, .terminalCommand = "ls"},
         false,
         {.bundleIdentifier = app, .terminalCommand = "ls"}},
        {"web site before an application",
         {.bundleIdentifier = app,
          .appPath = path,
          .websiteURL = "https://example.org",
          .preferredBrowser = "firefox-esr"},
         true,
         {.websiteURL = "https://example.org", .preferredBrowser = "firefox-esr"}},
        {"folder before an application",
         {.bundleIdentifier = app, .folderPath = "/home/u"},
         true,
         {.folderPath = "/home/u"}},
        {"file before an application path",
         {.appPath = path, .filePath = "/home/u/a.txt"},
         true,
         {.filePath = "/home/u/a.txt"}},
        {"an empty folder names nothing",
         {.folderPath = "", .filePath = "/home/u/a.txt", .websiteURL = "https://example.org"},
         true,
         {.folderPath = "", .filePath = "/home/u/a.txt"}},
        {"empty texts only",
         {.bundleIdentifier = "", .appPath = "", .folderPath = "", .filePath = "", .websiteURL = ""},
         false,
         {.bundleIdentifier = "", .appPath = "", .folderPath = "", .filePath = "", .websiteURL = ""}},
    };
    const ShortcutIntegrityService service;
    for (const auto& c : cases) {
        auto shortcut = make(c.before);
        // Taken before the repair, which must not count as an edit by moving this date.
        const auto updatedAt = shortcut->updatedAt();

        EXPECT_EQ(service.repairShortcut(*shortcut), c.repaired) << c.what;
        EXPECT_EQ(read(*shortcut), c.after) << c.what;
        EXPECT_EQ(shortcut->hotkey(), QStringLiteral("K")) << c.what;
        EXPECT_EQ(shortcut->updatedAt(), updatedAt) << c.what;
        // A second call finds nothing to clear, also in the rows where the first one returned
        // true, so repeated repairs change nothing more.
        EXPECT_FALSE(service.repairShortcut(*shortcut)) << c.what << " (second call)";
    }
}
