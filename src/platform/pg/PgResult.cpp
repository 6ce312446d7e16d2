#include "platform/pg/PgResult.h"

#include "platform/pg/PgConnection.h"

#include <libpq-fe.h>

#include <utility>

namespace quorbi::pg {

PgResult::PgResult(pg_result* result, QStringList secrets)
    : m_result(result)
    , m_secrets(std::move(secrets))
{
}

PgResult PgResult::failed(QString why)
{
    PgResult result(nullptr, {});
    result.m_failure = std::move(why);
    return result;
}

PgResult::~PgResult()
{
    PQclear(m_result);
}

PgResult::PgResult(PgResult&& other) noexcept
    : m_result(std::exchange(other.m_result, nullptr))
    , m_secrets(std::move(other.m_secrets))
    , m_failure(std::move(other.m_failure))
{
}

PgResult& PgResult::operator=(PgResult&& other) noexcept
{
    if (this != &other) {
        PQclear(m_result);
        m_result = std::exchange(other.m_result, nullptr);
        m_secrets = std::move(other.m_secrets);
        m_failure = std::move(other.m_failure);
    }
    return *this;
}

bool PgResult::hasRows() const
{
    return m_result && PQresultStatus(m_result) == PGRES_TUPLES_OK;
}

QString PgResult::errorMessage() const
{
    if (!m_result)
        return m_failure.isEmpty() ? QStringLiteral("no result (out of memory)") : m_failure;
    return PgConnection::withoutSecrets(QString::fromUtf8(PQresultErrorMessage(m_result)).trimmed(), m_secrets);
}

int PgResult::rowCount() const
{
    return m_result ? PQntuples(m_result) : 0;
}

int PgResult::columnCount() const
{
    return m_result ? PQnfields(m_result) : 0;
}

QString PgResult::columnName(int column) const
{
    return QString::fromUtf8(PQfname(m_result, column));
}

std::uint32_t PgResult::columnType(int column) const
{
    return PQftype(m_result, column);
}

bool PgResult::isNull(int row, int column) const
{
    return PQgetisnull(m_result, row, column) != 0;
}

QByteArrayView PgResult::value(int row, int column) const
{
    return QByteArrayView(PQgetvalue(m_result, row, column), PQgetlength(m_result, row, column));
}

} // namespace quorbi::pg
