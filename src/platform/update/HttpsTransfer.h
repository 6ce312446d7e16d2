#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace quorbi::update {

// One GET over https with the safety the updater needs: only https addresses, redirects only to
// addresses at least as safe, the certificate checks of Qt's TLS stack (an error is never
// ignored) against the system's CAs or the ones given, a timeout on a silent transfer, and a
// size limit enforced while the data arrive. Each chunk of the body goes to `onData`; returning
// false from it stops the transfer. `finished` reports once, with an empty text on success.
// GUI thread.
class HttpsTransfer : public QObject {
    Q_OBJECT
public:
    struct Options {
        // Empty: the system's CA certificates.
        QList<QSslCertificate> caCertificates;
        std::chrono::milliseconds timeout{30000};
        qint64 maxBytes = 0;
    };

    HttpsTransfer(QNetworkAccessManager& network, Options options, QObject* parent = nullptr);
    ~HttpsTransfer() override;

    // Starts the request; a non-https address finishes at once (on a later turn) with an error.
    void start(const QUrl& url, std::function<bool(QByteArrayView)> onData);
    // Stops without reporting.
    void abort();

signals:
    void progress(qint64 received, qint64 total);
    void finished(const QString& error);

private:
    void readAvailable();
    void complete();
    void fail(const QString& error);
    // Once: drops the reply and emits finished.
    void report(const QString& error);

    QNetworkAccessManager& m_network;
    Options m_options;
    QPointer<QNetworkReply> m_reply;
    std::function<bool(QByteArrayView)> m_onData;
    qint64 m_received = 0;
    bool m_reported = false;
};

} // namespace quorbi::update
