#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslServer>
#include <QString>
#include <QUrl>

// A small HTTPS server on 127.0.0.1 for the updater's tests, with the certificate for
// "localhost" that scripts/test-services made from its throw-away CA. Each path answers with a
// fixed status and body; a path marked silent accepts the request and never answers.
namespace quorbi {

class LocalHttpsServer : public QObject {
    Q_OBJECT
public:
    struct Response {
        int status = 200;
        QByteArray body;
        bool silent = false;
        // A "Location" header (for redirects).
        QByteArray location;
    };

    LocalHttpsServer();

    // False when the certificate files are missing (scripts/test-services not running).
    bool listen();
    // The CA that issued the server's certificate, for the client to trust.
    QList<QSslCertificate> caCertificates() const;

    void respond(const QString& path, Response response) { m_routes.insert(path, std::move(response)); }
    // "https://localhost:<port>" + path.
    QUrl url(const QString& path) const;
    int requestCount(const QString& path) const { return m_requests.value(path); }

private:
    void serve(QSslSocket* socket);

    QSslServer m_server;
    QHash<QString, Response> m_routes;
    QHash<QString, int> m_requests;
    QString m_caFile;
};

} // namespace quorbi
