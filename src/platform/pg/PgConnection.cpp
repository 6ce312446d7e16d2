#include "platform/pg/PgConnection.h"

#include "platform/pg/LibPq.h"

#include <QtGlobal>

#include <algorithm>

namespace quorbi::pg {

PgConnection::PgConnection(const Keywords& keywords, log::Logger noticeLogger)
    : m_notices(std::make_unique<NoticeTarget>(NoticeTarget{std::move(noticeLogger), {}}))
    , m_owner(std::this_thread::get_id())
{
    std::vector<const char*> names;
    std::vector<const char*> values;
    for (const auto& [name, value] : keywords) {
        names.push_back(name.constData());
        values.push_back(value.constData());
        if (name == "user" || name == "password")
            m_notices->secrets << QString::fromUtf8(value);
    }
    names.push_back(nullptr);
    values.push_back(nullptr);
    const LibPq* pq = LibPq::functions();
    if (!pq)
        return;
    // expand_dbname 0: "dbname" is a name, never an address or a keyword list.
    m_connection = pq->connectdbParams(names.data(), values.data(), 0);
    if (m_connection) {
        pq->setNoticeProcessor(
            m_connection,
            [](void* target, const char* message) {
                const auto* notices = static_cast<const NoticeTarget*>(target);
                notices->logger.info("%s", withoutSecrets(QString::fromUtf8(message).trimmed(), notices->secrets));
            },
            m_notices.get());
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
{
}

bool PgConnection::isOpen() const
{
    return m_connection && LibPq::functions()->status(m_connection) == CONNECTION_OK;
}

QString PgConnection::errorMessage() const
{
    if (!LibPq::functions())
        return QStringLiteral("the PostgreSQL client library could not be loaded: %1").arg(LibPq::loadError());
    if (!m_connection)
        return QStringLiteral("out of memory");
    return withoutSecrets(QString::fromUtf8(LibPq::functions()->errorMessage(m_connection)).trimmed(),
                          m_notices->secrets);
}

PgResult PgConnection::exec(const QByteArray& query, bool binary) const
{
    if (!m_connection)
        return PgResult(nullptr, m_notices->secrets);
    pg_result* result = LibPq::functions()->execParams(m_connection, query.constData(), 0, nullptr, nullptr, nullptr,
                                                       nullptr, binary ? 1 : 0);
    return PgResult(result, m_notices->secrets);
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
