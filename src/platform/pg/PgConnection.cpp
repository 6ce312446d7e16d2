#include "platform/pg/PgConnection.h"

#include "platform/pg/LibPq.h"

#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <poll.h>

namespace quorbi::pg {

namespace {

// When an attempt with this "connect_timeout" must give up: as libpq reads it, whole seconds,
// none for zero or less (or text that is no number), and never less than two.
std::optional<std::chrono::steady_clock::time_point> connectDeadline(const QByteArray& value)
{
    bool ok = false;
    int seconds = value.trimmed().toInt(&ok);
    if (!ok || seconds <= 0)
        return std::nullopt;
    seconds = std::max(seconds, 2);
    return std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
}

} // namespace

PgConnection::PgConnection(const Keywords& keywords, log::Logger noticeLogger, std::stop_token stop)
    : m_notices(std::make_unique<NoticeTarget>(NoticeTarget{std::move(noticeLogger), {}}))
    , m_owner(std::this_thread::get_id())
    , m_stop(std::move(stop))
{
    std::vector<const char*> names;
    std::vector<const char*> values;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    for (const auto& [name, value] : keywords) {
        names.push_back(name.constData());
        values.push_back(value.constData());
        if (name == "user" || name == "password")
            m_notices->secrets << QString::fromUtf8(value);
        if (name == "connect_timeout")
            deadline = connectDeadline(value);
    }
    names.push_back(nullptr);
    values.push_back(nullptr);
    const LibPq* pq = LibPq::functions();
    if (!pq)
        return;
    // expand_dbname 0: "dbname" is a name, never an address or a keyword list. Connecting
    // without blocking lets a stop end the attempt; the host name is still looked up blocking.
    m_connection = pq->connectStartParams(names.data(), values.data(), 0);
    if (m_connection) {
        pq->setNoticeProcessor(
            m_connection,
            [](void* target, const char* message) {
                const auto* notices = static_cast<const NoticeTarget*>(target);
                notices->logger.info("%s", withoutSecrets(QString::fromUtf8(message).trimmed(), notices->secrets));
            },
            m_notices.get());
        finishConnecting(deadline);
    }
}

void PgConnection::finishConnecting(std::optional<std::chrono::steady_clock::time_point> deadline)
{
    const LibPq& pq = *LibPq::functions();
    // Options libpq refuses end the attempt before there is anything to wait for.
    if (pq.status(m_connection) == CONNECTION_BAD)
        return;
    // As libpq asks: before the first poll, behave as if it had answered "writing".
    PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
    while (polling != PGRES_POLLING_OK && polling != PGRES_POLLING_FAILED) {
        switch (waitForSocket(polling == PGRES_POLLING_READING ? POLLIN : POLLOUT, deadline)) {
        case Wait::ready:
            polling = pq.connectPoll(m_connection);
            break;
        case Wait::stopped:
            m_failure = interrupted;
            return;
        case Wait::timedOut:
            m_failure = QStringLiteral("timeout expired");
            return;
        case Wait::failed:
            m_failure = QStringLiteral("could not wait for the server");
            return;
        }
    }
}

PgConnection::Wait PgConnection::waitForSocket(short events,
                                               std::optional<std::chrono::steady_clock::time_point> deadline) const
{
    using namespace std::chrono;
    const int socket = LibPq::functions()->socket(m_connection);
    if (socket < 0)
        return Wait::failed;
    // A stop is noticed between short waits, so the thread that asks for it never waits long.
    constexpr milliseconds slice(100);
    for (;;) {
        if (m_stop.stop_requested())
            return Wait::stopped;
        milliseconds wait = slice;
        if (deadline) {
            const auto left = duration_cast<milliseconds>(*deadline - steady_clock::now());
            if (left <= milliseconds(0))
                return Wait::timedOut;
            wait = std::min(wait, left + milliseconds(1));
        }
        pollfd entry{socket, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(wait.count()));
        if (ready < 0 && errno != EINTR)
            return Wait::failed;
        // An error or a hang-up is "ready" too: libpq finds out what happened and says so.
        if (ready > 0)
            return Wait::ready;
    }
}

PgConnection::~PgConnection()
{
    if (!m_connection)
        return;
    Q_ASSERT_X(m_owner == std::this_thread::get_id(), "PgConnection", "closed on a thread that did not open it");
    LibPq::functions()->finish(m_connection);
}

PgConnection::PgConnection(PgConnection&& other) noexcept
    : m_connection(std::exchange(other.m_connection, nullptr))
    , m_notices(std::move(other.m_notices))
    , m_owner(other.m_owner)
    , m_stop(std::move(other.m_stop))
    , m_failure(std::move(other.m_failure))
{
}

bool PgConnection::isOpen() const
{
    return m_connection && m_failure.isEmpty() && LibPq::functions()->status(m_connection) == CONNECTION_OK;
}

QString PgConnection::errorMessage() const
{
    if (!LibPq::functions())
        return QStringLiteral("the PostgreSQL client library could not be loaded: %1").arg(LibPq::loadError());
    if (!m_connection)
        return QStringLiteral("out of memory");
    if (!m_failure.isEmpty())
        return m_failure;
    return withoutSecrets(QString::fromUtf8(LibPq::functions()->errorMessage(m_connection)).trimmed(),
                          m_notices->secrets);
}

PgResult PgConnection::exec(const QByteArray& query, bool binary) const
{
    if (!m_connection)
        return PgResult(nullptr, m_notices->secrets);
    const LibPq& pq = *LibPq::functions();
    if (!pq.sendQueryParams(m_connection, query.constData(), 0, nullptr, nullptr, nullptr, nullptr, binary ? 1 : 0))
        return PgResult(pq.makeEmptyPGresult(m_connection, PGRES_FATAL_ERROR), m_notices->secrets);
    // The query may not fit the socket's buffer at once.
    for (int flushed = pq.flush(m_connection); flushed != 0; flushed = pq.flush(m_connection)) {
        const Wait wait = flushed < 0 ? Wait::failed : waitForSocket(POLLIN | POLLOUT, std::nullopt);
        if (wait == Wait::stopped)
            return PgResult::failed(interrupted);
        if (wait == Wait::failed || !pq.consumeInput(m_connection))
            return PgResult(pq.makeEmptyPGresult(m_connection, PGRES_FATAL_ERROR), m_notices->secrets);
    }
    // Every result up to the end of the query; the first failure, else the last result, is its
    // outcome. The server's statement timeout and the socket's keepalives bound the waits.
    std::unique_ptr<pg_result, decltype(LibPq::clear)> outcome(nullptr, pq.clear);
    const auto failed = [&pq](const pg_result* result) {
        const ExecStatusType status = pq.resultStatus(result);
        return status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE;
    };
    for (;;) {
        while (pq.isBusy(m_connection)) {
            const Wait wait = waitForSocket(POLLIN, std::nullopt);
            if (wait == Wait::stopped)
                return PgResult::failed(interrupted);
            if (wait == Wait::failed || !pq.consumeInput(m_connection))
                return PgResult(pq.makeEmptyPGresult(m_connection, PGRES_FATAL_ERROR), m_notices->secrets);
        }
        std::unique_ptr<pg_result, decltype(LibPq::clear)> next(pq.getResult(m_connection), pq.clear);
        if (!next)
            break;
        if (!outcome || !failed(outcome.get()))
            outcome = std::move(next);
    }
    return PgResult(outcome.release(), m_notices->secrets);
}

QString PgConnection::withoutSecrets(QString text, const QStringList& secrets)
{
    QStringList ordered = secrets;
    ordered.removeAll(QString());
    std::sort(ordered.begin(), ordered.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& secret : ordered)
        text.replace(secret, redacted);
    return text;
}

} // namespace quorbi::pg
