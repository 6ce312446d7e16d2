/*
 * Fetches one https address and hands the body to a callback in chunks, then emits finished() with
 * an empty text for success or an error message. start() connects the reply to readAvailable() and
 * complete(), and both outcomes pass through report(), which lets go of the reply before emitting.
 * Once abort() has set m_reported nothing here clears it, so an object serves one transfer.
 */
#include "platform/update/HttpsTransfer.h"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace quorbi::update {

HttpsTransfer::HttpsTransfer(QNetworkAccessManager& network, Options options, QObject* parent)
    : QObject(parent)
    , m_network(network)
    , m_options(std::move(options))
{
}

HttpsTransfer::~HttpsTransfer()
{
    abort();
}

void HttpsTransfer::start(const QUrl& url, std::function<bool(QByteArrayView)> onData)
{
    m_onData = std::move(onData);
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        // Queued so that finished() is not emitted from inside start(); with `this` as context,
        // the call is dropped if the object dies first.
        QMetaObject::invokeMethod(
            this, [this] { fail(QStringLiteral("Only https addresses are used for updates")); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(static_cast<int>(m_options.timeout.count()));
    // Redirects from https to plain http are refused.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!m_options.caCertificates.isEmpty())
        tls.setCaCertificates(m_options.caCertificates);
    request.setSslConfiguration(tls);

    m_reply = m_network.get(request);
    m_reply->setReadBufferSize(256 * 1024);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        // Refuses an oversized download before its body is read. The header can be absent or
        // wrong, so readAvailable() also counts real bytes. A limit of zero or less means none.
        if (m_options.maxBytes > 0 && length.isValid() && length.toLongLong() > m_options.maxBytes)
            fail(QStringLiteral("The server offers more than %1 bytes").arg(m_options.maxBytes));
    });
    connect(m_reply, &QIODevice::readyRead, this, &HttpsTransfer::readAvailable);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &HttpsTransfer::progress);
    connect(m_reply, &QNetworkReply::finished, this, &HttpsTransfer::complete);
}

void HttpsTransfer::abort()
{
    m_reported = true;
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        // Must come before abort(), which makes the reply emit finished() and would re-enter
        // complete().
        reply->disconnect(this);
        reply->abort();
        // Deferred because this can run inside one of the reply's own signals.
        reply->deleteLater();
    }
}

void HttpsTransfer::readAvailable()
{
    if (m_reported || !m_reply)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The body of an error page or a redirect is not ours to keep.
    if (status < 200 || status >= 300)
        return;
    // The callback may call abort(), which clears m_reply, so it is tested again on each round.
    while (m_reply && m_reply->bytesAvailable() > 0) {
        const QByteArray chunk = m_reply->read(64 * 1024);
        m_received += chunk.size();
        // Checked before the chunk is passed on. With a limit of 100000, a first chunk of 65536 is
        // delivered, and a second full one makes 131072 and fails; exactly the limit is accepted.
        if (m_options.maxBytes > 0 && m_received > m_options.maxBytes) {
            fail(QStringLiteral("The server sent more than %1 bytes").arg(m_options.maxBytes));
            return;
        }
        if (m_onData && !m_onData(chunk)) {
            fail(QStringLiteral("The transfer was stopped"));
            return;
        }
    }
}

void HttpsTransfer::complete()
{
    if (m_reported || !m_reply)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_reply->error() != QNetworkReply::NoError) {
        // abort() disconnects first, so a cancellation seen here comes from the transfer timeout.
        const QString text = m_reply->error() == QNetworkReply::OperationCanceledError
            ? QStringLiteral("The server did not answer in time")
            : m_reply->errorString();
        fail(text);
        return;
    }
    if (status < 200 || status >= 300) {
        fail(QStringLiteral("The server answered with HTTP status %1").arg(status));
        return;
    }
    // Bytes can still be buffered when the reply finishes; draining them may itself fail, hence
    // the test afterwards.
    readAvailable();
    if (m_reported)
        return;
    report(QString());
}

void HttpsTransfer::fail(const QString& error)
{
    report(error);
}

void HttpsTransfer::report(const QString& error)
{
    if (m_reported)
        return;
    // Sets m_reported, so the test above must come first; later calls then emit nothing.
    abort();
    emit finished(error);
}

} // namespace quorbi::update
