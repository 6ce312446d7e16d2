#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

#include <optional>

class QTcpSocket;

namespace quorbi::testing {

// A small HTTP/1.1 server on 127.0.0.1 at an ephemeral port, inside the test process: a table of
// routes by path (the query is not part of the key), every request logged. Each response is
// written at once and the connection closed after it, unless the route says otherwise. Runs on
// the thread's event loop, so a client must not block that loop while it waits.
class LocalHttpServer : public QObject {
    Q_OBJECT
public:
    struct Response {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // The Content-Length sent; nothing: the body's true length.
        std::optional<qint64> contentLength;
        // Accept the connection, read the request and never answer.
        bool silent = false;
        // Keep the connection open after the body (with a Content-Length that promises more).
        bool keepOpen = false;
    };

    struct LoggedRequest {
        QByteArray method;
        // The request target as sent: path and query.
        QString target;
        QByteArray host;
    };

    explicit LocalHttpServer(QObject* parent = nullptr);
    ~LocalHttpServer() override;

    // False when no port could be had.
    bool start();
    quint16 port() const;
    // "http://127.0.0.1:<port>" followed by `path`.
    QUrl url(const QString& path = QString()) const;

    void route(const QString& path, Response response);
    // A response of the given status with a body of `body` and a Content-Type.
    static Response ok(QByteArray body, QByteArray contentType);
    static Response status(int code);
    static Response redirect(int code, const QString& location);

    const QList<LoggedRequest>& requests() const { return m_requests; }
    // The paths requested, in order of arrival.
    QStringList requestedPaths() const;
    void clearLog() { m_requests.clear(); }
    // Connections accepted and not yet closed by the client (or by a response).
    qsizetype openConnections() const { return m_openSockets.size(); }

signals:
    void requestReceived();

private:
    void serve(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& method, const QString& target, const QByteArray& host);

    QTcpServer m_server;
    QHash<QString, Response> m_routes;
    QList<LoggedRequest> m_requests;
    QList<QTcpSocket*> m_openSockets;
};

} // namespace quorbi::testing
