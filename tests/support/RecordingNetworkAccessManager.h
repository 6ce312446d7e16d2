#pragma once

#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>

namespace quorbi::testing {

// A network access manager that notes every request before sending it on, so a test can see
// where a component tried to go. It can also stand in for name resolution: a mapped host name
// is sent to another scheme, host and port (a local server), path and query unchanged.
class RecordingNetworkAccessManager : public QNetworkAccessManager {
    Q_OBJECT
public:
    using QNetworkAccessManager::QNetworkAccessManager;

    void mapHost(const QString& host, const QUrl& server) { m_hosts.insert(host, server); }

    // As the component asked for them, and as they were sent.
    const QList<QUrl>& requestedUrls() const { return m_requestedUrls; }
    const QList<QUrl>& sentUrls() const { return m_sentUrls; }

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData = nullptr) override
    {
        m_requestedUrls.append(request.url());
        QNetworkRequest sent = request;
        const auto mapped = m_hosts.constFind(request.url().host());
        if (mapped != m_hosts.constEnd()) {
            QUrl url = request.url();
            url.setScheme(mapped->scheme());
            url.setHost(mapped->host());
            url.setPort(mapped->port());
            sent.setUrl(url);
        }
        m_sentUrls.append(sent.url());
        return QNetworkAccessManager::createRequest(operation, sent, outgoingData);
    }

private:
    QHash<QString, QUrl> m_hosts;
    QList<QUrl> m_requestedUrls;
    QList<QUrl> m_sentUrls;
};

} // namespace quorbi::testing
