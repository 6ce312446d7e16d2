#include "services/ReleaseNotesService.h"

#include "platform/pg/PgConnection.h"
#include "services/ReleaseNoteRowDecoder.h"
#include "shared/AppLogger.h"
#include "shared/BundleInfo.h"

#include <QMetaObject>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <stop_token>
#include <thread>

namespace quorbi {

const QByteArray ReleaseNotesService::query =
    QByteArrayLiteral("SELECT id, user_id, title, content, version, type, release_date,\n"
                      "       likes_count, comments_count, created_at, updated_at,\n"
                      "       is_deleted, deleted_at\n"
                      "FROM updates\n"
                      "WHERE is_deleted = false\n"
                      "ORDER BY release_date DESC NULLS LAST, created_at DESC\n"
                      "LIMIT 50");

namespace {

// The client's chatter (notices) stays out of the program's own log and so out of the
// diagnostics file.
log::Logger clientLogger()
{
    return log::Logger(QStringLiteral("quorbi.releasenotes"), QStringLiteral("postgres"));
}

pg::PgConnection::Keywords keywordsFor(const PostgresConnectionInfo& info, const ReleaseNotesService::Options& options)
{
    const qint64 timeoutMs = options.statementTimeout.count();
    const QByteArray serverOptions =
        "-c statement_timeout=" + QByteArray::number(timeoutMs) + " -c DateStyle=ISO -c TimeZone=UTC";
    // Every keyword that matters is given, so no PG* environment variable can change it.
    return {
        {"host", info.host.toUtf8()},
        {"port", QByteArray::number(info.port)},
        {"user", info.username.toUtf8()},
        {"password", info.password.toUtf8()},
        {"dbname", info.database.toUtf8()},
        {"sslmode", "verify-full"},
        {"sslrootcert", options.certificateBundle.toUtf8()},
        // libpq would otherwise prefer GSSAPI encryption over TLS whatever sslmode says.
        {"gssencmode", "disable"},
        {"connect_timeout", QByteArray::number(static_cast<qint64>(options.connectTimeout.count()))},
        {"options", serverOptions},
        // A server that stops answering mid-query is noticed: unacknowledged data and a silent
        // connection both end it.
        {"tcp_user_timeout", QByteArray::number(timeoutMs + 5000)},
        {"keepalives", "1"},
        {"keepalives_idle", "10"},
        {"keepalives_interval", "5"},
        {"keepalives_count", "3"},
        {"application_name", "quorbi"},
        {"client_encoding", "UTF8"},
    };
}

// Connect, query, decode; the connection closes here, on the worker, on every way out.
ReleaseNotesService::Outcome fetchOnWorker(const PostgresConnectionInfo& info,
                                           const ReleaseNotesService::Options& options, std::stop_token stop)
{
    const log::Logger& log = AppLogger::database();
    log.info("Attempting to connect to PostgreSQL...");
    pg::PgConnection connection(keywordsFor(info, options), clientLogger(), stop);
    // Stopped because the program is going: nothing failed, and nobody waits for the answer.
    if (stop.stop_requested()) {
        log.info("Release notes fetch stopped");
        return ReleaseNotesError(ReleaseNotesError::Kind::connectionFailed);
    }
    if (!connection.isOpen()) {
        log.error("Failed to connect to database: %s", connection.errorMessage());
        return ReleaseNotesError(ReleaseNotesError::Kind::connectionFailed);
    }
    log.info("Successfully connected to database");
    log.debug("Executing query: %s", ReleaseNotesService::query);
    const pg::PgResult result = connection.exec(ReleaseNotesService::query, true);
    if (stop.stop_requested()) {
        log.info("Release notes fetch stopped");
        return ReleaseNotesError(ReleaseNotesError::Kind::queryFailed);
    }
    if (!result.hasRows()) {
        log.error("Query failed: %s", result.errorMessage());
        return ReleaseNotesError(ReleaseNotesError::Kind::queryFailed);
    }
    log.info("Query executed successfully");
    auto notes = ReleaseNoteRowDecoder::decode(result);
    if (!notes) {
        log.error("Failed to decode rows: %s", notes.error());
        return ReleaseNotesError::decoding(notes.error());
    }
    log.info("Fetched %ld release notes", notes->size());
    return std::move(notes).value();
}

// What a fetch hands back to the GUI thread. Made there; the worker only fills `outcome`.
struct Delivery {
    QPointer<QObject> context;
    std::function<void(ReleaseNotesService::Outcome)> done;
    std::optional<ReleaseNotesService::Outcome> outcome;
};

// Hands the outcome to `done` on a later turn, through the service's own receiver, which
// outlives every worker. The last reference to the delivery moves into the posted call, so
// `done` and the guard go on the GUI thread, with the call or with the receiver.
void deliverLater(QObject* relay, std::shared_ptr<Delivery> delivery)
{
    QMetaObject::invokeMethod(
        relay,
        [delivery = std::move(delivery)] {
            if (delivery->context && delivery->done)
                delivery->done(std::move(*delivery->outcome));
        },
        Qt::QueuedConnection);
}

} // namespace

ReleaseNotesService::ReleaseNotesService(QString connectionString)
    : ReleaseNotesService(std::move(connectionString), Options())
{
}

ReleaseNotesService::ReleaseNotesService(QString connectionString, Options options)
    : m_connectionString(std::move(connectionString))
    , m_options(std::move(options))
    , m_relay(std::make_unique<QObject>())
{
}

ReleaseNotesService::~ReleaseNotesService()
{
    // Each thread is asked to stop and joined; its connection closes on it. Outcomes it posted
    // that were not handed on yet go with the relay, undelivered.
    m_workers.clear();
}

void ReleaseNotesService::forgetFinishedWorkers() const
{
    m_workers.remove_if([](const Worker& worker) { return worker.finished.load(); });
}

QString ReleaseNotesService::resolveDatabaseURL()
{
    return resolveDatabaseURL(qEnvironmentVariable("DATABASE_URL"), BundleInfo::databaseURL().value_or(QString()));
}

QString ReleaseNotesService::resolveDatabaseURL(const QString& environmentValue, const QString& buildSetting)
{
    if (!environmentValue.isEmpty())
        return environmentValue;
    return buildSetting;
}

std::optional<PostgresConnectionInfo> ReleaseNotesService::parseConnectionString(const QString& connectionString)
{
    const QUrl url(connectionString, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    PostgresConnectionInfo info;
    info.host = url.host(QUrl::FullyDecoded);
    info.username = url.userName(QUrl::FullyDecoded);
    info.password = url.password(QUrl::FullyDecoded);
    // "user:@host" and "user@host" read alike here; both lack a password.
    if (info.host.isEmpty() || info.username.isEmpty() || info.password.isEmpty())
        return std::nullopt;
    info.port = url.port(5432);
    info.database = url.path(QUrl::FullyDecoded).mid(1);
    return info;
}

void ReleaseNotesService::fetchReleaseNotes(QObject* context, std::function<void(Outcome)> done) const
{
    const log::Logger& log = AppLogger::database();
    log.info("Fetching release notes from database");
    forgetFinishedWorkers();
    auto delivery = std::make_shared<Delivery>();
    delivery->context = context;
    delivery->done = std::move(done);
    QObject* relay = m_relay.get();

    std::optional<PostgresConnectionInfo> info;
    if (m_connectionString.isEmpty()) {
        // A build without a database: worth one line, not an error on every read.
        if (!m_toldAddressMissing)
            log.notice("Database connection string is empty");
        m_toldAddressMissing = true;
    } else {
        info = parseConnectionString(m_connectionString);
        if (!info)
            log.error("Failed to parse connection string");
    }
    if (!info) {
        delivery->outcome = Outcome(ReleaseNotesError(ReleaseNotesError::Kind::invalidConnectionString));
        deliverLater(relay, std::move(delivery));
        return;
    }
    log.debug("Parsed connection - host: %s, port: %ld, database: %s", info->host, info->port, info->database);

    Worker& worker = m_workers.emplace_back();
    worker.thread = std::jthread([info = std::move(*info), options = m_options, relay, delivery = std::move(delivery),
                                  &finished = worker.finished](std::stop_token stop) mutable {
        delivery->outcome = fetchOnWorker(info, options, std::move(stop));
        deliverLater(relay, std::move(delivery));
        finished = true;
    });
}

} // namespace quorbi
