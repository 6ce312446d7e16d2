#pragma once

#include "base/Result.h"
#include "services/PostgresConnectionInfo.h"
#include "services/ReleaseNotesError.h"
#include "shared/ReleaseNote.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <thread>

namespace quorbi {

// Reads the newest release notes from the release-notes database. Each fetch opens a
// connection of its own on a thread of its own, over TLS that verifies the server's name
// against a CA bundle, runs one fixed query, decodes the rows and closes the connection on that
// thread, whatever happened; nothing is kept between fetches, and fetches may overlap. The
// service owns those threads: going, it stops every fetch still under way and waits for its
// thread, which takes a tenth of a second or so. The address can hold a password: it is never
// logged or shown, and the user name and password are taken out of the client's messages before
// they are logged. GUI thread.
class ReleaseNotesService {
public:
    using Outcome = base::Result<QList<ReleaseNote>, ReleaseNotesError>;

    static inline const QString systemCertificateBundle = QStringLiteral("/etc/ssl/certs/ca-certificates.crt");

    struct Options {
        // The CA certificates the server's certificate must chain to.
        QString certificateBundle = systemCertificateBundle;
        // How long the server may spend on the query; the connection's TCP timeout follows it.
        std::chrono::milliseconds statementTimeout{15000};
        // How long connecting may take, TLS and sign-in included.
        std::chrono::seconds connectTimeout{10};
    };

    // The query, one fixed text.
    static const QByteArray query;

    // Store the address unchecked.
    explicit ReleaseNotesService(QString connectionString);
    ReleaseNotesService(QString connectionString, Options options);
    ~ReleaseNotesService();
    ReleaseNotesService(const ReleaseNotesService&) = delete;
    ReleaseNotesService& operator=(const ReleaseNotesService&) = delete;

    // The environment's DATABASE_URL when not empty, else the build's database setting, else "".
    static QString resolveDatabaseURL();
    static QString resolveDatabaseURL(const QString& environmentValue, const QString& buildSetting);

    // host, user and password must be there and not empty; port else 5432; the database is the
    // path without its first character. Nothing else in the address counts.
    static std::optional<PostgresConnectionInfo> parseConnectionString(const QString& connectionString);

    // At most 50 notes, newest release first, or why not, handed to `done` on a later turn of
    // the GUI thread unless `context` is gone by then. Never blocks the GUI thread.
    void fetchReleaseNotes(QObject* context, std::function<void(Outcome)> done) const;

private:
    struct Worker {
        std::jthread thread;
        // Set by the thread as the last thing it does, so joining it then does not wait.
        std::atomic<bool> finished = false;
    };

    // Joins the threads of the fetches that have ended.
    void forgetFinishedWorkers() const;

    QString m_connectionString;
    Options m_options;
    // Receives the threads' outcomes on the GUI thread; it outlives them.
    std::unique_ptr<QObject> m_relay;
    // A fetch leaves the service as it was; only the threads it runs on are kept here.
    mutable std::list<Worker> m_workers;
    mutable bool m_toldAddressMissing = false;
};

} // namespace quorbi
