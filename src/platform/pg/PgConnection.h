#pragma once

#include "platform/log/Logger.h"
#include "platform/pg/PgResult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <thread>
#include <utility>
#include <vector>

struct pg_conn;

namespace quorbi::pg {

// One connection to a PostgreSQL server, made from explicit keywords only (never from an
// address text, whose options could say anything) and closed with PQfinish when it goes. It
// blocks while it connects and while a query runs, so it belongs on a worker thread; it must
// go on the thread that made it. The values of "user" and "password" are taken out of every
// message it hands on: its error texts, its results' error texts and the server's notices,
// which go to the logger it was given. Move-only.
class PgConnection {
public:
    using Keywords = std::vector<std::pair<QByteArray, QByteArray>>;

    static inline const QString redacted = QStringLiteral("[redacted]");

    // Connects at once; see isOpen.
    PgConnection(const Keywords& keywords, log::Logger noticeLogger);
    ~PgConnection();
    PgConnection(PgConnection&& other) noexcept;
    PgConnection& operator=(PgConnection&&) = delete;
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    bool isOpen() const;
    // Why the connection failed or broke, without the credentials.
    QString errorMessage() const;

    // One query text without parameters; rows in binary form when `binary`.
    PgResult exec(const QByteArray& query, bool binary) const;

    // `text` with every occurrence of each non-empty secret replaced, the longest first.
    static QString withoutSecrets(QString text, const QStringList& secrets);

private:
    struct NoticeTarget {
        log::Logger logger;
        QStringList secrets;
    };

    pg_conn* m_connection = nullptr;
    // On the heap: libpq keeps its address for the notice processor.
    std::unique_ptr<NoticeTarget> m_notices;
    std::thread::id m_owner;
};

} // namespace quorbi::pg
