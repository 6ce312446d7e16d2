/*
 * Owns one libpq result and passes questions about its rows, types and error text on to libpq. An
 * object without a result, whether from failed(), a null pointer or a move, never reaches libpq:
 * it answers with no rows, no columns and every cell null.
 */
#include "platform/pg/PgResult.h"

#include "platform/pg/PgConnection.h"

#include "platform/pg/LibPq.h"

#include <utility>

namespace quorbi::pg {

namespace {

// A result exists only when the library was loaded.
const LibPq* pq()
{
    return LibPq::functions();
}

} // namespace

PgResult::PgResult(pg_result* result, QStringList secrets)
    : m_result(result)
    , m_secrets(std::move(secrets))
{
}

PgResult PgResult::failed(QString why)
{
    PgResult result(nullptr, {});
    // errorMessage() gives this text in place of its out-of-memory default.
    result.m_failure = std::move(why);
    return result;
}

PgResult::~PgResult()
{
    release();
}

// The source keeps a null pointer, so the result has one owner and is cleared once.
PgResult::PgResult(PgResult&& other) noexcept
    : m_result(std::exchange(other.m_result, nullptr))
    , m_secrets(std::move(other.m_secrets))
    , m_failure(std::move(other.m_failure))
{
}

PgResult& PgResult::operator=(PgResult&& other) noexcept
{
    // Without this test, assigning an object to itself would clear the result it is about to keep.
    if (this != &other) {
        release();
        m_result = std::exchange(other.m_result, nullptr);
        m_secrets = std::move(other.m_secrets);
        m_failure = std::move(other.m_failure);
    }
    return *this;
}

void PgResult::release()
{
    if (m_result)
        pq()->clear(m_result);
    m_result = nullptr;
}

bool PgResult::hasRows() const
{
    // A command that succeeds without returning rows has the status PGRES_COMMAND_OK and answers
    // false.
    return m_result && pq()->resultStatus(m_result) == PGRES_TUPLES_OK;
}

QString PgResult::errorMessage() const
{
    if (!m_result)
        return m_failure.isEmpty() ? QStringLiteral("no result (out of memory)") : m_failure;
    return PgConnection::withoutSecrets(QString::fromUtf8(pq()->resultErrorMessage(m_result)).trimmed(), m_secrets);
}

int PgResult::rowCount() const
{
    return m_result ? pq()->ntuples(m_result) : 0;
}

int PgResult::columnCount() const
{
    return m_result ? pq()->nfields(m_result) : 0;
}

QString PgResult::columnName(int column) const
{
    return m_result ? QString::fromUtf8(pq()->fname(m_result, column)) : QString();
}

std::uint32_t PgResult::columnType(int column) const
{
    return m_result ? pq()->ftype(m_result, column) : InvalidOid;
}

bool PgResult::isNull(int row, int column) const
{
    return !m_result || pq()->getisnull(m_result, row, column) != 0;
}

QByteArrayView PgResult::value(int row, int column) const
{
    if (!m_result)
        return {};
    // The length comes from libpq because binary values may contain zero bytes.
    return QByteArrayView(pq()->getvalue(m_result, row, column), pq()->getlength(m_result, row, column));
}

} // namespace quorbi::pg
