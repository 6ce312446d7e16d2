/*
 * Answers plain HTTP requests from a table of routes, all on the thread's event loop. A new
 * connection goes to serve, which gathers the request head, and then to answer, which logs the
 * request, finds the route and writes the response. Open sockets stay in one list until they are
 * destroyed; the connection count and the destructor both rely on it. Routes can be set before or
 * after start, but url needs the port that start obtains.
 */
#include "support/LocalHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <utility>

namespace quorbi::testing {

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

} // namespace

LocalHttpServer::LocalHttpServer(QObject* parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

LocalHttpServer::~LocalHttpServer()
{
    // The sockets would otherwise go with the listening server, after the list they remove
    // themselves from.
    const QList<QTcpSocket*> sockets = std::exchange(m_openSockets, {});
    // Cutting the signals to this object first keeps the destroyed handler from running during the
    // delete. The abort may queue a deleteLater, which the direct delete cancels.
    for (QTcpSocket* socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
}

bool LocalHttpServer::start()
{
    // Port 0 lets the system choose a free port, so servers running side by side do not collide.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

quint16 LocalHttpServer::port() const
{
    return m_server.serverPort();
}

QUrl LocalHttpServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

void LocalHttpServer::route(const QString& path, Response response)
{
    m_routes.insert(path, std::move(response));
}

LocalHttpServer::Response LocalHttpServer::ok(QByteArray body, QByteArray contentType)
{
    Response response;
    response.body = std::move(body);
    response.headers.append(qMakePair(QByteArray("Content-Type"), std::move(contentType)));
    return response;
}

LocalHttpServer::Response LocalHttpServer::status(int code)
{
    Response response;
    response.status = code;
    response.body = "status " + QByteArray::number(code);
    response.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/plain")));
    return response;
}

LocalHttpServer::Response LocalHttpServer::redirect(int code, const QString& location)
{
    Response response;
    response.status = code;
    response.headers.append(qMakePair(QByteArray("Location"), location.toUtf8()));
    return response;
}

QStringList LocalHttpServer::requestedPaths() const
{
    QStringList paths;
    // The log keeps the whole target, so the query is dropped here: "/a?x=1" is listed as "/a".
    for (const LoggedRequest& request : m_requests)
        paths << QUrl(request.target).path();
    return paths;
}

void LocalHttpServer::serve(QTcpSocket* socket)
{
    m_openSockets.append(socket);
    // The socket is already half destroyed when this runs, so the pointer serves just as a value
    // to look up.
    connect(socket, &QObject::destroyed, this, [this, socket] { m_openSockets.removeOne(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // The request head is read whole before it is answered; bodies are not expected.
    auto head = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, head] {
        if (head->endsWith("\r\n\r\n"))
            return; // already answered
        *head += socket->readAll();
        // The blank line can be split between two reads, so the search covers all that has been
        // gathered.
        if (!head->contains("\r\n\r\n"))
            return;
        // The head must end exactly at the blank line, because the check at the top takes that
        // ending as the sign of an answered request.
        head->truncate(head->indexOf("\r\n\r\n") + 4);
        const QList<QByteArray> lines = head->split('\n');
        // For "GET /a?b=1 HTTP/1.1" this gives "GET" and "/a?b=1"; a missing part becomes empty.
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        QByteArray host;
        for (const QByteArray& line : lines) {
            if (line.toLower().startsWith("host:"))
                host = line.mid(5).trimmed();
        }
        answer(socket, requestLine.value(0), QString::fromLatin1(requestLine.value(1)), host);
    });
}

void LocalHttpServer::answer(QTcpSocket* socket, const QByteArray& method, const QString& target,
                             const QByteArray& host)
{
    // Logged before the route is looked up, so silent and unknown paths show in the log too.
    m_requests.append({method, target, host});
    emit requestReceived();

    const auto found = m_routes.constFind(QUrl(target).path());
    const Response response = found != m_routes.constEnd() ? *found : status(404);
    if (response.silent)
        return;

    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto& header : response.headers)
        out += header.first + ": " + header.second + "\r\n";
    // A route can announce a length its body does not have, such as 10 for 5 bytes, to imitate a
    // cut-off download.
    out += "Content-Length: " + QByteArray::number(response.contentLength.value_or(response.body.size())) + "\r\n";
    if (!response.keepOpen)
        out += "Connection: close\r\n";
    out += "\r\n";
    out += response.body;
    socket->write(out);
    // This closes after the pending bytes are written, whereas abort would drop them.
    if (!response.keepOpen)
        socket->disconnectFromHost();
}

} // namespace quorbi::testing
