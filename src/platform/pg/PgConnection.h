#pragma once

#include "platform/log/Logger.h"
#include "platform/pg/PgResult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

struct pg_conn;

namespace quorbi::pg {

// One connection to a PostgreSQL server, made from explicit keywords only (never from an
// address text, whose options could say anything) and closed with PQfinish when it goes. It
// blocks while it connects and while a query runs, so it belongs on a worker thread; it must
// go on the thread that made it. A stop requested through its stop token ends either wait
// within a tenth of a second, as a failure. "connect_timeout" bounds the whole connection
// attempt. The values of "user" and "password" are taken out of every message it hands on: its
// error texts, its results' error texts and the server's notices, which go to the logger it
// was given. Move-only.
class PgConnection {
public:
    using Keywords = std::vector<std::pair<QByteArray, QByteArray>>;

    static inline const QString redacted = QStringLiteral("[redacted]");

    static inline const QString interrupted = QStringLiteral("interrupted");

    // Connects at once; see isOpen.
    PgConnection(const Keywords& keywords, log::Logger noticeLogger, std::stop_token stop = {});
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

    enum class Wait { ready, stopped, timedOut, failed };
    // Until the socket is ready for `events` (poll's), a stop is requested or `deadline` passes.
    Wait waitForSocket(short events, std::optional<std::chrono::steady_clock::time_point> deadline) const;
    void finishConnecting(std::optional<std::chrono::steady_clock::time_point> deadline);

    pg_conn* m_connection = nullptr;
    // On the heap: libpq keeps its address for the notice processor.
    std::unique_ptr<NoticeTarget> m_notices;
    std::thread::id m_owner;
    std::stop_token m_stop;
    // Why the attempt ended before libpq could say: "interrupted" or the time running out.
    QString m_failure;
};

} // namespace quorbi::pg
