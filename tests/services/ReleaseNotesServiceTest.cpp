// The release-notes service against the PostgreSQL clusters of scripts/test-services: one that
// only lets TLS connections with SCRAM passwords in, and one without TLS. Every fetch is
// followed by two checks that hold whatever its outcome: no session of ours is left on the
// server, and the log holds neither the user name nor the password.
#include "services/ReleaseNotesService.h"

#include "platform/log/LogStore.h"
#include "platform/pg/PgConnection.h"
#include "support/LocalHttpServer.h"
#include "support/TestServices.h"

#include "QtPrinters.h"

#include <QTest>
#include <QTimeZone>
#include <QUrl>
#include <gtest/gtest.h>

using namespace quorbi;
using namespace std::chrono_literals;

namespace {

using Kind = ReleaseNotesError::Kind;

// Runs one fetch and waits for its answer, with the event loop turning.
ReleaseNotesService::Outcome fetch(const ReleaseNotesService& service)
{
    QObject context;
    std::optional<ReleaseNotesService::Outcome> outcome;
    service.fetchReleaseNotes(&context, [&](ReleaseNotesService::Outcome answer) { outcome = std::move(answer); });
    EXPECT_FALSE(outcome) << "the answer never comes within the call";
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 60000));
    if (!outcome)
        return ReleaseNotesError(Kind::invalidConnectionString);
    return std::move(*outcome);
}

QStringList logLines()
{
    QStringList lines;
    for (const QString& subsystem : {QStringLiteral("com.quorbi.app"), QStringLiteral("quorbi.releasenotes")})
        for (const auto& entry : log::LogStore::shared().entries(subsystem, QDateTime()))
            lines << entry.category + QStringLiteral(": ") + entry.message;
    return lines;
}

bool logged(const QString& text)
{
    return logLines().join(QLatin1Char('\n')).contains(text);
}

QString errorText(const ReleaseNotesService::Outcome& outcome)
{
    return outcome ? QStringLiteral("(notes)") : outcome.error().description();
}

QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}

class ReleaseNotesServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        port = qEnvironmentVariable("QUORBI_TEST_PG_PORT");
        QUORBI_REQUIRE_SERVICE(port, "the PostgreSQL server with TLS");
        plainPort = qEnvironmentVariable("QUORBI_TEST_PG_PLAIN_PORT");
        socketDir = qEnvironmentVariable("QUORBI_TEST_PG_SOCKET_DIR");
        user = qEnvironmentVariable("QUORBI_TEST_PG_USER");
        password = qEnvironmentVariable("QUORBI_TEST_PG_PASSWORD");
        trustedCA = qEnvironmentVariable("QUORBI_TEST_TLS_CA");
        untrustedCA = qEnvironmentVariable("QUORBI_TEST_TLS_UNTRUSTED_CA");
        log::LogStore::shared().clear();
    }

    void TearDown() override
    {
        if (port.isEmpty())
            return;
        EXPECT_TRUE(QTest::qWaitFor([&] { return sessionsOfOurs() == 0; }, 10000))
            << "a session named quorbi is still open on the server";
        const QString lines = logLines().join(QLatin1Char('\n'));
        EXPECT_FALSE(lines.contains(password)) << lines.toStdString();
        EXPECT_FALSE(lines.contains(QString::fromUtf8(QUrl::toPercentEncoding(password))));
        EXPECT_FALSE(lines.contains(user)) << lines.toStdString();
    }

    QString address(const QString& database, const QString& host = QStringLiteral("localhost"),
                    const QString& atPort = QString(), const QString& tail = QString()) const
    {
        return QStringLiteral("postgresql://%1:%2@%3:%4/%5%6")
            .arg(QString::fromUtf8(QUrl::toPercentEncoding(user)), QString::fromUtf8(QUrl::toPercentEncoding(password)),
                 host, atPort.isEmpty() ? port : atPort, database, tail);
    }

    ReleaseNotesService::Options options() const
    {
        ReleaseNotesService::Options options;
        options.certificateBundle = trustedCA;
        return options;
    }

    // Sessions named quorbi on the TLS server, asked over its socket as the superuser.
    int sessionsOfOurs() const
    {
        pg::PgConnection admin({{"host", socketDir.toUtf8()},
                                {"port", port.toUtf8()},
                                {"user", "postgres"},
                                {"dbname", "postgres"},
                                {"application_name", "quorbi-tests"}},
                               log::Logger(QStringLiteral("tests"), QStringLiteral("admin")));
        if (!admin.isOpen())
            return -1;
        const pg::PgResult result =
            admin.exec("SELECT count(*) FROM pg_stat_activity WHERE application_name = 'quorbi'", false);
        if (!result.hasRows() || result.rowCount() != 1)
            return -1;
        return result.value(0, 0).toByteArray().toInt();
    }

    QString port, plainPort, socketDir, user, password, trustedCA, untrustedCA;
};

TEST_F(ReleaseNotesServer, ReadsTheNewestFiftyInTheQuerysOrder)
{
    const ReleaseNotesService service(address(QStringLiteral("notes")), options());
    const auto outcome = fetch(service);
    ASSERT_TRUE(outcome) << errorText(outcome).toStdString() << "\n" << logLines().join('\n').toStdString();

    // Dated notes first, newest date first and the later-made first within a date; then the
    // undated ones, the later-made first. Deleted notes never come.
    QList<std::int64_t> expected{44};
    for (int pair = 21; pair >= 1; --pair)
        expected << 2 * pair << 2 * pair + 1;
    expected << 1 << 45 << 46 << 47 << 48 << 49 << 50;
    QList<std::int64_t> ids;
    for (const ReleaseNote& note : *outcome)
        ids << note.id;
    EXPECT_EQ(ids, expected);

    const ReleaseNote& first = outcome->front();
    EXPECT_EQ(first.userId, 7);
    EXPECT_EQ(first.title, QStringLiteral("Grüße – ünïcode"));
    EXPECT_EQ(first.content, QStringLiteral("Notes for release 44"));
    EXPECT_EQ(first.version, QStringLiteral("1.44"));
    EXPECT_EQ(first.type, QStringLiteral("feature"));
    EXPECT_EQ(first.releaseDate, utc(2024, 1, 23));
    EXPECT_EQ(first.likesCount, 440);
    EXPECT_EQ(first.commentsCount, 44);
    EXPECT_EQ(first.createdAt, utc(2024, 5, 30, 4));
    EXPECT_EQ(first.updatedAt, utc(2024, 6, 2, 12, 44));
    EXPECT_FALSE(first.isDeleted);
    EXPECT_EQ(first.deletedAt, utc(2024, 3, 1, 8, 30, 0, 250));
    const ReleaseNote& fortieth = (*outcome)[3];
    ASSERT_EQ(fortieth.id, 40);
    EXPECT_FALSE(fortieth.version) << "a NULL version is no version";
    EXPECT_FALSE(fortieth.deletedAt);
    EXPECT_FALSE(outcome->back().releaseDate);

    for (const char* line :
         {"database: Fetching release notes from database", "database: Attempting to connect to PostgreSQL...",
          "database: Successfully connected to database", "database: Query executed successfully",
          "database: Fetched 50 release notes"})
        EXPECT_TRUE(logged(QString::fromUtf8(line))) << line;
    EXPECT_TRUE(logged(QStringLiteral("Parsed connection - host: localhost, port: %1, database: notes").arg(port)));
    EXPECT_TRUE(logged(QStringLiteral("Executing query: ") + QString::fromUtf8(ReleaseNotesService::query)));
}

TEST_F(ReleaseNotesServer, FetchesRunSideBySide)
{
    const ReleaseNotesService service(address(QStringLiteral("notes")), options());
    QObject context;
    int answers = 0;
    for (int i = 0; i < 3; ++i)
        service.fetchReleaseNotes(&context, [&](ReleaseNotesService::Outcome outcome) {
            EXPECT_TRUE(outcome);
            if (outcome) {
                EXPECT_EQ(outcome->size(), 50);
            }
            ++answers;
        });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answers == 3; }, 60000));
}

TEST_F(ReleaseNotesServer, AContextGoneBeforeTheAnswerIsNeverCalled)
{
    const ReleaseNotesService service(address(QStringLiteral("notes")), options());
    bool called = false;
    {
        QObject context;
        service.fetchReleaseNotes(&context, [&](auto) { called = true; });
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return logged(QStringLiteral("Fetched 50 release notes")); }, 60000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

struct RefusalCase {
    const char* name;
    const char* database;
    Kind kind;
    // A fragment of the logged error.
    const char* logs;
    const char* host = "localhost";
    bool serverWithoutTLS = false;
    const char* addressTail = "";
    bool untrustedCA = false;
    bool wrongPassword = false;
    std::chrono::milliseconds statementTimeout{15000};
    // "NAME=value" set in the environment during the fetch.
    const char* environment = nullptr;
};

class ReleaseNotesRefusals : public ReleaseNotesServer, public ::testing::WithParamInterface<RefusalCase> {
protected:
    ReleaseNotesService serviceFor(const RefusalCase& refusal) const
    {
        QString text = address(QString::fromUtf8(refusal.database), QString::fromUtf8(refusal.host),
                               refusal.serverWithoutTLS ? plainPort : port, QString::fromUtf8(refusal.addressTail));
        if (refusal.wrongPassword)
            text = QStringLiteral("postgres://%1:wrong@localhost:%2/notes").arg(user, port);
        auto settings = options();
        if (refusal.untrustedCA)
            settings.certificateBundle = untrustedCA;
        settings.statementTimeout = refusal.statementTimeout;
        return ReleaseNotesService(text, settings);
    }
};

TEST_P(ReleaseNotesRefusals, EndWithTheirErrorAndNothingLeftBehind)
{
    const RefusalCase& refusal = GetParam();
    QByteArray variable;
    if (refusal.environment) {
        const QList<QByteArray> parts = QByteArray(refusal.environment).split('=');
        variable = parts.at(0);
        qputenv(variable.constData(), parts.at(1));
    }
    const auto outcome = fetch(serviceFor(refusal));
    if (!variable.isEmpty())
        qunsetenv(variable.constData());

    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().kind(), refusal.kind) << errorText(outcome).toStdString();
    EXPECT_TRUE(logged(QString::fromUtf8(refusal.logs))) << logLines().join('\n').toStdString();
    EXPECT_FALSE(logged(QStringLiteral("Fetched ")));
}

RefusalCase withoutTLS(RefusalCase refusal)
{
    refusal.serverWithoutTLS = true;
    return refusal;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReleaseNotesRefusals,
    ::testing::Values(
        RefusalCase{.name = "UntrustedCA",
                    .database = "notes",
                    .kind = Kind::connectionFailed,
                    .logs = "Failed to connect to database: ",
                    .untrustedCA = true},
        RefusalCase{.name = "AnAddressTheCertificateDoesNotName",
                    .database = "notes",
                    .kind = Kind::connectionFailed,
                    .logs = "does not match host name \"127.0.0.1\"",
                    .host = "127.0.0.1"},
        withoutTLS({.name = "AServerWithoutTLS",
                    .database = "notes",
                    .kind = Kind::connectionFailed,
                    .logs = "server does not support SSL"}),
        withoutTLS({.name = "AServerWithoutTLSAndAnAddressThatSaysSo",
                    .database = "notes",
                    .kind = Kind::connectionFailed,
                    .logs = "server does not support SSL",
                    .addressTail = "?sslmode=disable&gssencmode=prefer"}),
        withoutTLS({.name = "AServerWithoutTLSAndAnEnvironmentThatSaysSo",
                    .database = "notes",
                    .kind = Kind::connectionFailed,
                    .logs = "server does not support SSL",
                    .environment = "PGSSLMODE=disable"}),
        RefusalCase{.name = "AWrongPassword",
                    .database = "notes",
                    .kind = Kind::connectionFailed,
                    .logs = "password authentication failed for user \"[redacted]\"",
                    .wrongPassword = true},
        RefusalCase{.name = "AMissingTable",
                    .database = "notes_missing",
                    .kind = Kind::queryFailed,
                    .logs = "Query failed: ERROR:  relation \"updates\" does not exist"},
        RefusalCase{.name = "ANullInARequiredColumn",
                    .database = "notes_null",
                    .kind = Kind::decodingFailed,
                    .logs = "Failed to decode rows: Row 2, column \"title\": the value is missing (NULL)"},
        RefusalCase{.name = "AColumnOfTheWrongType",
                    .database = "notes_wrongtype",
                    .kind = Kind::decodingFailed,
                    .logs = "Failed to decode rows: Row 1, column \"likes_count\": expected an integer, found numeric"},
        RefusalCase{.name = "AQueryThatOutlastsTheStatementTimeout",
                    .database = "notes_slow",
                    .kind = Kind::queryFailed,
                    .logs = "canceling statement due to statement timeout",
                    .statementTimeout = 300ms}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Quitting while a fetch waits for a server that accepted the connection and never answers
// (here one that speaks HTTP and waits for a request head that never comes): the service stops
// the fetch, its thread closes the connection and ends before the service is gone, and the
// answer never comes. With an hour to connect, a service that only waited would hang here.
TEST(ReleaseNotesQuitting, StopsAFetchUnderWayAndClosesItsConnection)
{
    quorbi::testing::LocalHttpServer server;
    ASSERT_TRUE(server.start());
    log::LogStore::shared().clear();
    ReleaseNotesService::Options options;
    options.connectTimeout = std::chrono::hours(1);
    auto service = std::make_unique<ReleaseNotesService>(
        QStringLiteral("postgres://reader:secret@127.0.0.1:%1/notes").arg(server.port()), options);
    QObject context;
    bool called = false;
    service->fetchReleaseNotes(&context, [&](auto) { called = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 1; }, 10000));

    service.reset();

    EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 0; }, 5000))
        << "the fetch's connection outlived the service";
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
    EXPECT_TRUE(logged(QStringLiteral("database: Release notes fetch stopped")));
    EXPECT_FALSE(logged(QStringLiteral("Failed to connect")));
}

TEST(ReleaseNotesErrors, DescribeThemselvesToTheUser)
{
    EXPECT_EQ(ReleaseNotesError(Kind::invalidConnectionString).description(),
              QStringLiteral("Invalid database connection string"));
    EXPECT_EQ(ReleaseNotesError(Kind::connectionFailed).description(), QStringLiteral("Failed to connect to database"));
    EXPECT_EQ(ReleaseNotesError(Kind::queryFailed).description(), QStringLiteral("Failed to fetch release notes"));
    EXPECT_EQ(ReleaseNotesError::decoding(QStringLiteral("Row 1, column \"id\": x")).description(),
              QStringLiteral("Row 1, column \"id\": x"));
}

} // namespace
