#pragma once

#include "platform/pg/RowSet.h"

#include <QString>
#include <QStringList>

struct pg_result;

namespace quorbi::pg {

// The result of one query, freed with PQclear when it goes. Move-only.
class PgResult final : public RowSet {
public:
    // Takes ownership; `secrets` are taken out of the error message (see PgConnection).
    PgResult(pg_result* result, QStringList secrets);
    // No result, for a query that ended without one; `why` is its error message.
    static PgResult failed(QString why);
    ~PgResult() override;
    PgResult(PgResult&& other) noexcept;
    PgResult& operator=(PgResult&& other) noexcept;
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;

    // The query ran and returned rows (an empty set included).
    bool hasRows() const;
    // The server's or the client's explanation, without the credentials; empty when it went well.
    QString errorMessage() const;

    int rowCount() const override;
    int columnCount() const override;
    QString columnName(int column) const override;
    std::uint32_t columnType(int column) const override;
    bool isNull(int row, int column) const override;
    QByteArrayView value(int row, int column) const override;

private:
    void release();

    pg_result* m_result;
    QStringList m_secrets;
    QString m_failure;
};

} // namespace quorbi::pg
