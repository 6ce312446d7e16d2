// The application catalogue: what a scan lists and in which order, icons shared within a scan,
// loading off the GUI thread with the newest request winning, and the filter.
#include "services/AppDiscoveryService.h"

#include "DiscoveryTestSupport.h"
#include "support/DesktopFixture.h"

#include "QtPrinters.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

using namespace quorbi;

namespace {

// Six entry files that a scan should turn into four applications: the system copy of beta gives
// way to the user's, and Hidden asks not to be displayed.
class AppDiscoveryTest : public ::testing::Test {
protected:
    AppDiscoveryTest()
    {
        const QString app = QStringLiteral("Type=Application\nExec=true\n");
        DesktopFixture::writeEntry(user(), "org.example.beta", app + "Name=beta\nIcon=shared");
        DesktopFixture::writeEntry(system(), "org.example.Alpha2", app + "Name=Alpha\nIcon=shared");
        DesktopFixture::writeEntry(system(), "org.example.alpha1", app + "Name=alpha\nIcon=own");
        DesktopFixture::writeEntry(system(), "org.example.beta", app + "Name=beta (system)");
        // Has no Name, so the list must fall back to its identifier.
        DesktopFixture::writeEntry(system(), "org.example.Nameless", app + "Icon=shared");
        DesktopFixture::writeEntry(system(), "org.example.Hidden", app + "Name=Hidden\nNoDisplay=true");
        writeIconTheme(root.path() + "/icons", {"shared", "own"});
        // The order matters: the user's folder comes first, so its entry wins over a system one
        // with the same identifier.
        entries = std::make_shared<workspace::DesktopEntries>(
            QStringList{user() + "/applications", system() + "/applications"});
        icons = std::make_shared<workspace::Icons>(std::make_shared<workspace::IconTheme>(
            QStringLiteral("Fixture"), QStringList{root.path() + "/icons"}, QStringList()));
    }

    QString user() const { return root.path() + "/user"; }
    QString system() const { return root.path() + "/system"; }

    // Declared first and so destroyed last: the folder outlives the objects made from its paths.
    QTemporaryDir root;
    std::shared_ptr<workspace::DesktopEntries> entries;
    std::shared_ptr<workspace::Icons> icons;
};

// Joins name and identifier, so one comparison checks the order, the names and which entry was
// taken.
QStringList names(const std::vector<DiscoveredApp>& apps)
{
    QStringList list;
    for (const auto& app : apps)
        list << app.name() + u'=' + app.bundleIdentifier();
    return list;
}

} // namespace

TEST_F(AppDiscoveryTest, AScanListsMenuEntriesByNameWithIconsRenderedOncePerFile)
{
    const auto apps = AppDiscoveryService::scanInstalledApplications(*entries, *icons);
    // "Alpha" and "alpha" compare equal and keep their walk order (upper case first in a folder).
    EXPECT_EQ(names(apps),
              (QStringList{"Alpha=org.example.Alpha2", "alpha=org.example.alpha1", "beta=org.example.beta",
                           "org.example.Nameless=org.example.Nameless"}));
    ASSERT_EQ(apps.size(), 4u);
    // The path shows that beta came from the user's file and not from the system's.
    EXPECT_EQ(apps[2].appPath(), QUrl::fromLocalFile(user() + "/applications/org.example.beta.desktop"));
    for (const auto& app : apps) {
        ASSERT_TRUE(app.iconData()) << app.name().toStdString();
        EXPECT_EQ(decodePng(app.iconData()).size(), QSize(128, 128));
    }
    // Compares addresses, not contents: beta and Alpha both name the icon "shared" and must hold
    // the same buffer, while alpha has its own.
    EXPECT_EQ(apps[0].iconData()->constData(), apps[2].iconData()->constData()) << "one file, one rendering";
    EXPECT_NE(apps[0].iconData()->constData(), apps[1].iconData()->constData());
}

TEST_F(AppDiscoveryTest, LoadingRunsOffTheGuiThreadAndOnlyTheNewestLoadPublishes)
{
    AppDiscoveryService service(entries, icons);
    // Before a load there is nothing to filter, and asking does not start one.
    EXPECT_TRUE(service.filteredApps(QString(), false, {}).empty());
    QStringList events;
    QObject::connect(&service, &AppDiscoveryService::discoveredAppsChanged, [&] {
        // Records the state as a listener sees it during the signal, so the order of the service's
        // changes is checked along with the signals.
        events << QStringLiteral("list:%1 loaded:%2").arg(service.discoveredApps().size()).arg(service.hasLoadedApps());
    });
    QObject::connect(&service, &AppDiscoveryService::isLoadingChanged,
                     [&] { events << QStringLiteral("loading:%1").arg(service.isLoading()); });

    service.loadApps();
    // The second request comes before the event loop has run, so the first cannot have published
    // and is now outdated.
    service.loadApps();
    EXPECT_TRUE(service.isLoading());
    EXPECT_TRUE(service.discoveredApps().empty()) << "the scan has not run on this thread";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.isLoading(); }, 20000));
    // Leaves time for the outdated load to publish, should it wrongly do so.
    QTest::qWait(50);
    // Both requests announce loading, but only one list follows. It arrives while hasLoadedApps is
    // still false, and the end of loading comes last, so a listener of the list must not rely on
    // the loaded flag.
    EXPECT_EQ(events, (QStringList{"loading:1", "loading:1", "list:4 loaded:0", "loading:0"}));
    EXPECT_TRUE(service.hasLoadedApps());
}

TEST_F(AppDiscoveryTest, AServiceDestroyedDuringItsScanIsLeftAlone)
{
    // Quitting while a scan runs: the scan finishes on its worker and nothing is handed to the
    // destroyed service.
    auto service = std::make_unique<AppDiscoveryService>(entries, icons);
    service->loadApps();
    // Destroyed while the scan may still be running. The test has no expectations: it passes if
    // nothing touches the service afterwards.
    service.reset();
    // Waits for the worker first, so that whatever it posted is in the queue when the next two
    // lines deliver it.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

TEST_F(AppDiscoveryTest, TheFilterMatchesNamesWithoutCaseAndHidesUsedIdentifiers)
{
    AppDiscoveryService service(entries, icons);
    service.loadApps();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.hasLoadedApps(); }, 20000));

    // With the flag false the used identifiers are ignored, so alpha1 stays in the list although
    // it is named.
    EXPECT_EQ(names(service.filteredApps("ALPH", false, {"org.example.alpha1"})),
              (QStringList{"Alpha=org.example.Alpha2", "alpha=org.example.alpha1"}));
    // With the flag true exactly the named identifier goes; the other match differs from it only
    // in name case and identifier.
    EXPECT_EQ(names(service.filteredApps("ALPH", true, {"org.example.alpha1"})),
              QStringList{"Alpha=org.example.Alpha2"});
    // An empty text matches everything, so four applications less beta leave three.
    EXPECT_EQ(service.filteredApps(QString(), true, {"org.example.beta"}).size(), 3u);
    EXPECT_TRUE(service.filteredApps("zzz", false, {}).empty());
}
