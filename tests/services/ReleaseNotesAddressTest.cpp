// Where the release-notes database is: choosing the address, reading it, and refusing the ones
// that cannot be used before any thread or socket is made.
#include "services/ReleaseNotesService.h"

#include "platform/log/LogStore.h"

#include "QtPrinters.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace quorbi;

namespace {

TEST(ReleaseNotesAddress, TheEnvironmentWinsUnlessEmpty)
{
    const QString build = QStringLiteral("postgres://b:p@build/notes");
    const QString environment = QStringLiteral("postgres://e:p@env/notes");
    EXPECT_EQ(ReleaseNotesService::resolveDatabaseURL(environment, build), environment);
    EXPECT_EQ(ReleaseNotesService::resolveDatabaseURL(QString(), build), build);
    EXPECT_EQ(ReleaseNotesService::resolveDatabaseURL(QString(), QString()), QString());
}

TEST(ReleaseNotesAddress, AnUnsetBuildSettingLeavesTheEnvironmentAlone)
{
    qputenv("DATABASE_URL", "postgres://e:p@env/notes");
    EXPECT_EQ(ReleaseNotesService::resolveDatabaseURL(), QStringLiteral("postgres://e:p@env/notes"));
    qputenv("DATABASE_URL", "");
    EXPECT_EQ(ReleaseNotesService::resolveDatabaseURL(), QString()) << "the build setting is empty by default";
    qunsetenv("DATABASE_URL");
}

struct ParseCase {
    const char* name;
    const char* address;
    std::optional<PostgresConnectionInfo> expected;
};

class ReleaseNotesParse : public ::testing::TestWithParam<ParseCase> { };

TEST_P(ReleaseNotesParse, ReadsHostUserPasswordPortAndDatabase)
{
    const auto info = ReleaseNotesService::parseConnectionString(QString::fromUtf8(GetParam().address));
    ASSERT_EQ(info.has_value(), GetParam().expected.has_value());
    if (info) {
        const PostgresConnectionInfo& expected = *GetParam().expected;
        EXPECT_EQ(info->host, expected.host);
        EXPECT_EQ(info->port, expected.port);
        EXPECT_EQ(info->username, expected.username);
        EXPECT_EQ(info->password, expected.password);
        EXPECT_EQ(info->database, expected.database);
    }
}

PostgresConnectionInfo connection(const char* host, std::int64_t port, const char* user, const char* password,
                                  const char* database)
{
    return {QString::fromUtf8(host), port, QString::fromUtf8(user), QString::fromUtf8(password),
            QString::fromUtf8(database)};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReleaseNotesParse,
    ::testing::Values(ParseCase{"Complete", "postgres://reader:secret@db.example.org:6543/notes",
                                connection("db.example.org", 6543, "reader", "secret", "notes")},
                      ParseCase{"DefaultPort", "postgresql://reader:secret@db.example.org/notes",
                                connection("db.example.org", 5432, "reader", "secret", "notes")},
                      ParseCase{"PercentEncodedCredentials",
                                "postgres://no%40tes%20r:S3cr%3At%2Fp%40ss%3F%23%25%C3%A9%26@h/n",
                                connection("h", 5432, "no@tes r", "S3cr:t/p@ss?#%é&", "n")},
                      ParseCase{"RootPathIsAnEmptyName", "postgres://u:p@h/", connection("h", 5432, "u", "p", "")},
                      ParseCase{"NoPathIsAnEmptyName", "postgres://u:p@h", connection("h", 5432, "u", "p", "")},
                      ParseCase{"FurtherSlashesStay", "postgres://u:p@h/a/b", connection("h", 5432, "u", "p", "a/b")},
                      ParseCase{"QueryAndFragmentAreIgnored", "postgres://u:p@h/n?sslmode=disable&host=evil#x",
                                connection("h", 5432, "u", "p", "n")},
                      ParseCase{"AnyScheme", "anything://u:p@h/n", connection("h", 5432, "u", "p", "n")},
                      ParseCase{"NoUser", "postgres://h/n", std::nullopt},
                      ParseCase{"NoPassword", "postgres://u@h/n", std::nullopt},
                      ParseCase{"EmptyPassword", "postgres://u:@h/n", std::nullopt},
                      ParseCase{"EmptyUser", "postgres://:p@h/n", std::nullopt},
                      ParseCase{"NoHost", "postgres://u:p@/n", std::nullopt},
                      ParseCase{"NotAnAddress", "just some words", std::nullopt},
                      ParseCase{"BrokenEncoding", "postgres://u:p%zz@h/n", std::nullopt},
                      ParseCase{"BadPort", "postgres://u:p@h:99999/n", std::nullopt}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct RefusedCase {
    const char* name;
    const char* address;
    const char* logged;
};

class ReleaseNotesRefusedAddress : public ::testing::TestWithParam<RefusedCase> { };

TEST_P(ReleaseNotesRefusedAddress, FailsLaterWithoutConnecting)
{
    log::LogStore::shared().clear();
    const ReleaseNotesService service(QString::fromUtf8(GetParam().address));
    QObject context;
    std::optional<ReleaseNotesService::Outcome> outcome;
    service.fetchReleaseNotes(&context, [&](ReleaseNotesService::Outcome answer) { outcome = std::move(answer); });
    EXPECT_FALSE(outcome);
    QCoreApplication::processEvents();
    ASSERT_TRUE(outcome);
    ASSERT_FALSE(*outcome);
    EXPECT_EQ(outcome->error().kind(), ReleaseNotesError::Kind::invalidConnectionString);

    QStringList lines;
    for (const auto& entry : log::LogStore::shared().entries(QStringLiteral("com.quorbi.app"), QDateTime()))
        lines << entry.message;
    EXPECT_EQ(
        lines,
        (QStringList{QStringLiteral("Fetching release notes from database"), QString::fromUtf8(GetParam().logged)}))
        << "no connection is attempted and the address is never logged";
}

INSTANTIATE_TEST_SUITE_P(Cases, ReleaseNotesRefusedAddress,
                         ::testing::Values(RefusedCase{"Empty", "", "Database connection string is empty"},
                                           RefusedCase{"Words", "not an address", "Failed to parse connection string"},
                                           RefusedCase{"NoPassword", "postgres://reader@db.invalid/notes",
                                                       "Failed to parse connection string"},
                                           RefusedCase{"EmptyPassword", "postgres://reader:@db.invalid/notes",
                                                       "Failed to parse connection string"},
                                           RefusedCase{"NoHost", "postgres://reader:secret@/notes",
                                                       "Failed to parse connection string"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A build without a database address reads nothing, every time; it says so once, as a notice.
TEST(ReleaseNotesRefusedAddress, AMissingAddressIsToldOnceAsANotice)
{
    log::LogStore::shared().clear();
    const ReleaseNotesService service{QString()};
    QObject context;
    int refused = 0;
    for (int read = 0; read < 3; ++read) {
        service.fetchReleaseNotes(&context, [&](ReleaseNotesService::Outcome outcome) {
            EXPECT_FALSE(outcome);
            refused += outcome ? 0 : 1;
        });
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(refused, 3);

    QStringList told;
    for (const auto& entry : log::LogStore::shared().entries(QStringLiteral("com.quorbi.app"), QDateTime())) {
        if (entry.message == QStringLiteral("Database connection string is empty"))
            told << log::logLevelName(entry.level);
    }
    EXPECT_EQ(told, QStringList{QStringLiteral("notice")});
}

TEST(ReleaseNotesRefusedAddress, AGoneContextHearsNothing)
{
    const ReleaseNotesService service{QString()};
    bool called = false;
    {
        QObject context;
        service.fetchReleaseNotes(&context, [&](auto) { called = true; });
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

} // namespace
