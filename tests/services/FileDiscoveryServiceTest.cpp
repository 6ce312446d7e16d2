// The file catalogue: saved files that exist, by name, their stored or rendered icons, adding
// a file (and not listing one whose save failed), the icon cache and the filter.
#include "services/FileDiscoveryService.h"

#include "LaunchTestSupport.h"
#include "support/FakeCatalogueRepositories.h"
#include "support/FakeWorkspaceIconProvider.h"

#include "QtPrinters.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <gtest/gtest.h>

using namespace quorbi;

namespace {

class FileDiscoveryTest : public ::testing::Test {
protected:
    FileDiscoveryTest() { log::LogStore::shared().clear(); }

    QString file(const QString& name)
    {
        const QString path = root.path() + u'/' + name;
        QFile created(path);
        created.open(QIODevice::WriteOnly);
        return path;
    }
    void save(const QString& name, const QString& path, std::optional<QByteArray> icon = std::nullopt)
    {
        repository.files.push_back(SavedFile::create({QUuid::createUuid(), name, path, icon}));
    }
    void load(FileDiscoveryService& service)
    {
        service.loadFiles();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !service.isLoading(); }, 20000));
    }

    QTemporaryDir root;
    FakeSavedFileRepository repository;
    std::shared_ptr<FakeWorkspaceIconProvider> icons = std::make_shared<FakeWorkspaceIconProvider>();
};

QStringList names(const std::vector<DiscoveredFile>& files)
{
    QStringList list;
    for (const auto& f : files)
        list << f.name();
    return list;
}

} // namespace

TEST_F(FileDiscoveryTest, SavedFilesThatExistAreListedByNameWithStoredOrRenderedIcons)
{
    save("b.txt", file("b.txt"));
    save("A.txt", file("A.txt"), QByteArray("stored icon"));
    save("a.txt", file("a.txt"), QByteArray());
    save("gone.txt", root.path() + "/gone.txt");
    icons->setPathIcon(root.path() + "/b.txt", "rendered b");

    FileDiscoveryService service(repository, icons);
    load(service);
    const auto& files = service.discoveredFiles();
    EXPECT_EQ(names(files), (QStringList{"A.txt", "a.txt", "b.txt"}));
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].iconData(), QByteArray("stored icon"));
    EXPECT_EQ(files[1].iconData(), QByteArray()) << "an empty stored icon is kept as it is";
    EXPECT_EQ(files[2].iconData(), QByteArray("rendered b"));
    EXPECT_FALSE(files[2].isRecentFile());
    EXPECT_EQ(icons->lookups(), QStringList{"path:" + root.path() + "/b.txt"});

    EXPECT_EQ(service.fileIcon(root.path() + "/b.txt"), QByteArray("rendered b"));
    EXPECT_EQ(icons->lookups().size(), 1) << "the second request is answered from the cache";
}

TEST_F(FileDiscoveryTest, AddingAFileSavesAndListsItUnlessItIsListedOrItsSaveFails)
{
    FileDiscoveryService service(repository, icons);
    const QString composed = file(QStringLiteral("caf\u00e9.txt"));
    service.addFile(composed);
    service.addFile(file("Zed.txt"));
    service.addFile(file("apple.txt"));
    EXPECT_EQ(names(service.discoveredFiles()), (QStringList{"apple.txt", QStringLiteral("caf\u00e9.txt"), "Zed.txt"}));
    EXPECT_EQ(repository.saveCalls, 3);

    service.addFile(composed.normalized(QString::NormalizationForm_D));
    EXPECT_EQ(repository.saveCalls, 3) << "a canonically equal path is already listed";
    service.addFile(root.path() + "/ZED.txt");
    EXPECT_EQ(repository.saveCalls, 4) << "letter case makes another path";

    repository.failSaves = true;
    service.addFile(file("lost.txt"));
    EXPECT_EQ(service.discoveredFiles().size(), 4u);
    const auto lines = loggedLines(QStringLiteral("database"));
    EXPECT_EQ(lines, QStringList{"⚠️ Error saving file: disk I/O error"});
}

TEST_F(FileDiscoveryTest, AFileAddedWhileALoadRunsIsListedWhenTheLoadEnds)
{
    save("old.txt", file("old.txt"));
    FileDiscoveryService service(repository, icons);
    service.loadFiles(); // its list comes back on a later turn of the event loop
    service.addFile(file("new.txt"));
    service.addFile(file("old.txt")); // saved already, though not listed yet
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.isLoading(); }, 20000));
    QTest::qWait(20);
    EXPECT_EQ(names(service.discoveredFiles()), (QStringList{"new.txt", "old.txt"}));
    EXPECT_EQ(repository.saveCalls, 1);
}

TEST_F(FileDiscoveryTest, TheFilterAppliesTheSearchAndTheUsedPaths)
{
    save("Report.pdf", file("Report.pdf"));
    save("notes.txt", file("notes.txt"));
    FileDiscoveryService service(repository, icons);
    load(service);
    EXPECT_EQ(names(service.filteredFiles(QString(), false, {root.path() + "/notes.txt"})),
              (QStringList{"notes.txt", "Report.pdf"}));
    EXPECT_EQ(names(service.filteredFiles("REP", true, {})), QStringList{"Report.pdf"});
    EXPECT_EQ(names(service.filteredFiles(QString(), true, {root.path() + "/notes.txt"})), QStringList{"Report.pdf"});
}
