#pragma once

#include "services/FaviconServiceProtocol.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;

namespace quorbi {

// One usable answer to a site-icon request. The decoded picture is not kept (21 of them could
// hold hundreds of megabytes); only the winner is decoded again, to be redrawn.
struct FaviconCandidate {
    QByteArray data;
    // The picture's size as its decoder reports it (an SVG's default size).
    QSize imageSize;
    QString source;
    int qualityScore = 0;
};

// Finds a web site's own icon: asks the site for the well-known icon resources and two public
// icon services for their picture of it, all at once, scores every picture that arrives and
// redraws the best as a 128 x 128 PNG. Nothing is cached; every call fetches again.
//
// Only http and https sites are fetched, so an address can never make the network layer read
// a local file, and an SVG that names anything outside itself is refused, so its decoder cannot
// either. Every request has a time limit, a body limit and a bounded redirect chain, and
// the whole fetch ends by the same time limit however slowly a server drips. Names that only
// mean something inside the user's network (IP literals, single labels, "localhost", .local,
// .lan, .internal, .home.arpa) are never sent to the public services.
//
// GUI thread.
class FaviconService : public QObject, public FaviconServiceProtocol {
    Q_OBJECT
public:
    static constexpr int defaultTimeoutMs = 10000;
    static constexpr qint64 maxBodyBytes = 1024 * 1024;
    static constexpr int maxRedirects = 5;
    static constexpr int maxImageSide = 2048;
    static constexpr int fallbackIconSize = 32;

    struct Options {
        // Where the two public icon services live; the paths below each are fixed.
        QUrl duckDuckGoService = QUrl(QStringLiteral("https://icons.duckduckgo.com"));
        QUrl googleService = QUrl(QStringLiteral("https://www.google.com"));
        // Limits each request's transfer and the whole fetch.
        int timeoutMs = defaultTimeoutMs;
        // Null: the service makes its own. Must outlive the service.
        QNetworkAccessManager* network = nullptr;
    };

    FaviconService();
    explicit FaviconService(Options options, QObject* parent = nullptr);
    ~FaviconService() override;

    void fetchFavicon(const QString& address, QObject* context,
                      std::function<void(std::optional<QByteArray>)> done) override;
    // The globe of the program's symbol set at 32 pixels, as PNG.
    std::optional<QByteArray> fallbackIcon() const override;

    // The addresses asked for a site, in order: 19 on the site itself (its scheme, host and
    // port), then the two public services unless the host is an intranet name.
    QList<QUrl> faviconCandidateURLs(const QUrl& site) const;
    // The higher the better: format by the address, then size, source and name.
    int faviconQualityScore(QSize imageSize, const QString& source) const;
    // Whether a host name only makes sense inside the user's own network.
    static bool isIntranetHost(const QString& host);

    // The best of the candidates, the first handled among equals; null for none.
    static const FaviconCandidate* bestCandidate(const QList<FaviconCandidate>& candidates);
    // The candidate's picture decoded again and redrawn at 128 x 128 (an SVG from its vector).
    static std::optional<QByteArray> renderWinner(const FaviconCandidate& winner);
    // A body decoded by its content: a candidate, or nothing when it is no picture or declares
    // more than maxImageSide pixels a side.
    std::optional<FaviconCandidate> makeCandidate(const QByteArray& data, const QString& source) const;

    const Options& options() const { return m_options; }

private:
    class Fetch;

    QNetworkAccessManager& network();

    Options m_options;
    std::unique_ptr<QNetworkAccessManager> m_ownNetwork;
    QNetworkAccessManager* m_network = nullptr;
};

} // namespace quorbi
