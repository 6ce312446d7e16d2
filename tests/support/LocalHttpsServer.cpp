/*
 * Serves fixed responses over TLS from a table keyed by request target, counting the requests for
 * each target. Call listen first: it takes the certificate locations from the environment and
 * obtains the port, which caCertificates and url depend on.
 */
#include "support/LocalHttpsServer.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>

namespace quorbi {

LocalHttpsServer::LocalHttpsServer()
{
    // A TLS socket joins the pending queue after its handshake, and this signal tells of that
    // moment; newConnection may come too early.
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (m_server.hasPendingConnections())
            serve(static_cast<QSslSocket*>(m_server.nextPendingConnection()));
    });
}

bool LocalHttpsServer::listen()
{
    m_caFile = qEnvironmentVariable("QUORBI_TEST_TLS_CA");
    QFile certFile(qEnvironmentVariable("QUORBI_TEST_TLS_CERT"));
    QFile keyFile(qEnvironmentVariable("QUORBI_TEST_TLS_KEY"));
    // The CA is checked by name here and read later by caCertificates.
    if (m_caFile.isEmpty() || !certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        return false;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(&certFile, QSsl::Pem));
    // The key has to be an elliptic-curve key in PEM form; another kind would not load.
    tls.setPrivateKey(QSslKey(&keyFile, QSsl::Ec, QSsl::Pem));
    // The server asks the client for no certificate; the client's own check of the server is
    // unaffected.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.setSslConfiguration(tls);
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QList<QSslCertificate> LocalHttpsServer::caCertificates() const
{
    return QSslCertificate::fromPath(m_caFile);
}

QUrl LocalHttpsServer::url(const QString& path) const
{
    // The host is the name in the certificate, since a client checking it would refuse the bare
    // address.
    return QUrl(QStringLiteral("https://localhost:%1%2").arg(m_server.serverPort()).arg(path));
}

void LocalHttpsServer::serve(QSslSocket* socket)
{
    socket->setParent(this);
    auto request = std::make_shared<QByteArray>();
    connect(socket, &QIODevice::readyRead, socket, [this, socket, request] {
        request->append(socket->readAll());
        if (!request->contains("\r\n\r\n"))
            return;
        const QList<QByteArray> requestLine = request->left(request->indexOf("\r\n")).split(' ');
        const QString path = requestLine.size() >= 2 ? QString::fromLatin1(requestLine.at(1)) : QString();
        // The target counts as sent, query included, so "/a" and "/a?x=1" are separate routes and
        // counts. Silent routes are counted too.
        ++m_requests[path];
        const auto route = m_routes.constFind(path);
        Response response = route != m_routes.constEnd() ? *route : Response{404, "not found", false, {}};
        if (response.silent)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\n";
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        if (!response.location.isEmpty())
            head += "Location: " + response.location + "\r\n";
        head += "Connection: close\r\n\r\n";
        socket->write(head);
        socket->write(response.body);
        socket->disconnectFromHost();
    });
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
}

} // namespace quorbi
