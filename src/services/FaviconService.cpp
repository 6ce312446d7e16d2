#include "services/FaviconService.h"

#include "services/IconCache.h"
#include "services/LogScrubber.h"
#include "shared/AppLogger.h"
#include "shared/symbols/Symbols.h"

#include <QBuffer>
#include <QHostAddress>
#include <QImage>
#include <QImageReader>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>
#include <QXmlStreamReader>

#include <algorithm>

namespace quorbi {

namespace {

// The site's own well-known icon resources, best guesses first.
const char* const sitePaths[] = {
    "/icon.svg",
    "/favicon.svg",
    "/icon-512.png",
    "/android-chrome-512x512.png",
    "/icon-192.png",
    "/android-chrome-192x192.png",
    "/apple-touch-icon-512x512.png",
    "/apple-touch-icon-256x256.png",
    "/apple-touch-icon.png",
    "/apple-touch-icon-precomposed.png",
    "/apple-touch-icon-180x180.png",
    "/apple-touch-icon-152x152.png",
    "/apple-touch-icon-120x120.png",
    "/favicon-96x96.png",
    "/favicon-64x64.png",
    "/favicon-32x32.png",
    "/favicon-16x16.png",
    "/favicon.png",
    "/favicon.ico",
};

// The formats icons come in. Other decoders Qt may have (TGA, WBMP, ...) guess liberally from
// a few header bytes and would take an HTML page for a picture.
bool isIconFormat(const QByteArray& format)
{
    static const QByteArrayList formats = {"png", "ico", "svg", "jpeg", "gif", "bmp", "webp"};
    return formats.contains(format.toLower());
}

// Whether a picture's reference is one the SVG decoder draws from the text itself. It decodes
// only a reference that begins with "data" in lower case and takes anything else, "#r" and
// "Data:..." included, for a file name relative to the working folder.
bool isInlinePicture(QStringView target)
{
    static const QLatin1String prefix("data:");
    return target.startsWith(prefix) && target.mid(prefix.size()).startsWith(QLatin1String("image/"), Qt::CaseInsensitive);
}

// Whether an SVG names anything outside itself. The SVG decoder loads the picture an <image>
// names by path, so a site's icon could otherwise draw a file of the user's: a picture must be
// inline data, and other references may only point within the document ("#id") or be data.
bool svgReachesOutside(const QByteArray& data)
{
    QXmlStreamReader reader(data);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const bool isPicture = reader.name().compare(QLatin1String("image"), Qt::CaseInsensitive) == 0;
        for (const QXmlStreamAttribute& attribute : reader.attributes()) {
            if (attribute.name() != QLatin1String("href"))
                continue;
            if (isPicture) {
                if (!isInlinePicture(attribute.value()))
                    return true;
                continue;
            }
            const QStringView target = attribute.value().trimmed();
            if (!target.startsWith(QLatin1Char('#')) && !target.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
                return true;
        }
    }
    // A document the reader cannot follow to its end is not drawn either.
    return reader.hasError();
}

// Pixels of the largest picture the service decodes, as the decoder's allocation limit counts.
constexpr int allocationLimitMiB = FaviconService::maxImageSide * FaviconService::maxImageSide * 4 / (1024 * 1024);

// How much a reply may hold unread before the network layer stops reading from the socket.
constexpr qint64 readBufferBytes = 64 * 1024;

// A service's address without its scheme ("icons.duckduckgo.com", "127.0.0.1:8080/ddg"), as the
// score looks for it in a candidate's address.
QString serviceText(const QUrl& service)
{
    return service.toString(QUrl::RemoveScheme | QUrl::RemoveUserInfo | QUrl::StripTrailingSlash)
        .mid(2); // the "//" before the authority
}

// The service's base path followed by `tail`, with no doubled slash.
QString servicePath(const QUrl& service, const QString& tail)
{
    QString path = service.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path + tail;
}

} // namespace

// One call of fetchFavicon: its requests, the candidates handled so far and its deadline. It
// deletes itself once it has answered or its caller's context is gone.
class FaviconService::Fetch : public QObject {
public:
    using Done = std::function<void(std::optional<QByteArray>)>;

    Fetch(FaviconService& service, QString address, QObject* context, Done done)
        : QObject(&service)
        , m_service(service)
        , m_address(std::move(address))
        , m_context(context)
        , m_done(std::move(done))
    {
        connect(context, &QObject::destroyed, this, [this] { cancel(); });
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, [this] { finish(); });
    }

    ~Fetch() override { abortOutstanding(); }

    void start(const QList<QUrl>& urls)
    {
        m_deadline.start(m_service.m_options.timeoutMs);
        for (const QUrl& url : urls)
            startRequest(url);
    }

private:
    struct Request {
        QString source;
        QByteArray body;
        bool tooLarge = false;
    };

    void startRequest(const QUrl& url)
    {
        QNetworkRequest request(url);
        request.setTransferTimeout(m_service.m_options.timeoutMs);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setMaximumRedirectsAllowed(maxRedirects);
        QNetworkReply* reply = m_service.network().get(request);
        reply->setParent(this);
        reply->setReadBufferSize(readBufferBytes);
        m_requests.insert(reply, Request{url.toString(), {}, false});
        connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { checkDeclaredLength(reply); });
        connect(reply, &QNetworkReply::readyRead, this, [this, reply] { readBody(reply); });
        connect(reply, &QNetworkReply::finished, this, [this, reply] { handleFinished(reply); });
    }

    void checkDeclaredLength(QNetworkReply* reply)
    {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        bool ok = false;
        const qint64 declared = length.toLongLong(&ok);
        if (ok && declared > maxBodyBytes)
            refuseTooLarge(reply);
    }

    void readBody(QNetworkReply* reply)
    {
        auto request = m_requests.find(reply);
        if (request == m_requests.end() || request->tooLarge)
            return;
        // One byte beyond the limit is enough to know the body is too large.
        request->body += reply->read(maxBodyBytes + 1 - request->body.size());
        if (request->body.size() > maxBodyBytes)
            refuseTooLarge(reply);
    }

    void refuseTooLarge(QNetworkReply* reply)
    {
        auto request = m_requests.find(reply);
        if (request == m_requests.end())
            return;
        request->tooLarge = true;
        request->body.clear();
        reply->abort();
    }

    void handleFinished(QNetworkReply* reply)
    {
        auto request = m_requests.find(reply);
        if (request == m_requests.end())
            return;
        if (!request->tooLarge)
            readBody(reply);
        Request done = m_requests.take(reply);
        reply->disconnect(this);
        reply->deleteLater();

        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!done.tooLarge && reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299) {
            if (auto candidate = m_service.makeCandidate(done.body, done.source))
                m_candidates.append(std::move(*candidate));
        }
        if (m_requests.isEmpty())
            finish();
    }

    void abortOutstanding()
    {
        const QList<QNetworkReply*> replies = m_requests.keys();
        m_requests.clear();
        for (QNetworkReply* reply : replies) {
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
    }

    // The context is gone: nobody is left to answer.
    void cancel()
    {
        if (m_ended)
            return;
        m_ended = true;
        m_deadline.stop();
        abortOutstanding();
        deleteLater();
    }

    void finish()
    {
        if (m_ended)
            return;
        m_ended = true;
        m_deadline.stop();
        // Whatever has not answered by the deadline yields nothing.
        abortOutstanding();

        std::optional<QByteArray> result;
        const log::Logger& logger = AppLogger::app();
        if (const FaviconCandidate* winner = bestCandidate(m_candidates)) {
            logger.info("Selected best favicon from: %s (score: %ld)", winner->source,
                        static_cast<long>(winner->qualityScore));
            result = renderWinner(*winner);
        } else {
            logger.error("Failed to fetch favicon for: %s", LogScrubber::scrub(m_address));
        }
        m_candidates.clear();
        if (m_context) {
            // Answered on the context's next turn, so the caller never runs inside a reply's
            // signal and may delete whatever it likes.
            QMetaObject::invokeMethod(
                m_context, [done = std::move(m_done), result = std::move(result)] { done(result); },
                Qt::QueuedConnection);
        }
        deleteLater();
    }

    FaviconService& m_service;
    QString m_address;
    QPointer<QObject> m_context;
    Done m_done;
    QHash<QNetworkReply*, Request> m_requests;
    QList<FaviconCandidate> m_candidates;
    QTimer m_deadline;
    bool m_ended = false;
};

FaviconService::FaviconService()
    : FaviconService(Options{})
{
}

FaviconService::FaviconService(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
{
}

QNetworkAccessManager& FaviconService::network()
{
    // Made on the first fetch: most runs never fetch a site icon.
    if (!m_network) {
        if (m_options.network) {
            m_network = m_options.network;
        } else {
            m_ownNetwork = std::make_unique<QNetworkAccessManager>();
            m_network = m_ownNetwork.get();
        }
    }
    return *m_network;
}

FaviconService::~FaviconService()
{
    // The fetches hold replies of the network access manager: they go first.
    const QList<Fetch*> fetches = findChildren<Fetch*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(fetches);
}

void FaviconService::fetchFavicon(const QString& address, QObject* context,
                                  std::function<void(std::optional<QByteArray>)> done)
{
    if (!context || !done)
        return;
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    // Other schemes ("file", "qrc", ...) would have the network layer read local files.
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))) {
        AppLogger::app().error("Invalid URL for favicon fetch: %s", LogScrubber::scrub(address));
        QMetaObject::invokeMethod(
            context, [done = std::move(done)] { done(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    auto* fetch = new Fetch(*this, address, context, std::move(done));
    fetch->start(faviconCandidateURLs(url));
}

std::optional<QByteArray> FaviconService::fallbackIcon() const
{
    const auto image = Symbols::image(QStringLiteral("globe"), fallbackIconSize, fallbackIconSize);
    if (!image)
        return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image->save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}

QList<QUrl> FaviconService::faviconCandidateURLs(const QUrl& site) const
{
    QList<QUrl> urls;
    const QString scheme = site.scheme().isEmpty() ? QStringLiteral("https") : site.scheme();
    const QString host = site.host(QUrl::FullyEncoded);
    for (const char* path : sitePaths) {
        QUrl url;
        url.setScheme(scheme);
        url.setHost(host);
        url.setPort(site.port());
        url.setPath(QString::fromLatin1(path));
        urls.append(url);
    }
    if (isIntranetHost(host))
        return urls;

    QUrl duckDuckGo = m_options.duckDuckGoService;
    duckDuckGo.setPath(servicePath(duckDuckGo, QStringLiteral("/ip3/") + host + QStringLiteral(".ico")));
    urls.append(duckDuckGo);

    QUrl google = m_options.googleService;
    google.setPath(servicePath(google, QStringLiteral("/s2/favicons")));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("domain"), host);
    query.addQueryItem(QStringLiteral("sz"), QStringLiteral("256"));
    google.setQuery(query);
    urls.append(google);
    return urls;
}

int FaviconService::faviconQualityScore(QSize imageSize, const QString& source) const
{
    int score = 0;
    if (source.contains(QStringLiteral(".svg")))
        score += 1000;
    else if (source.contains(QStringLiteral(".png")))
        score += 500;
    else if (source.contains(QStringLiteral(".ico")))
        score += 100;

    static constexpr struct {
        int side;
        int points;
    } sizePoints[] = {{512, 400}, {256, 300}, {192, 250}, {180, 200}, {152, 150},
                      {128, 100}, {96, 75},   {64, 50},   {32, 25}};
    const int side = std::max(imageSize.width(), imageSize.height());
    for (const auto& step : sizePoints) {
        if (side >= step.side) {
            score += step.points;
            break;
        }
    }

    if (source.contains(serviceText(m_options.googleService) + QStringLiteral("/s2/favicons"))
        || source.contains(serviceText(m_options.duckDuckGoService)))
        score -= 200;

    if (source.contains(QStringLiteral("apple-touch-icon")))
        score += 50;
    else if (source.contains(QStringLiteral("android-chrome")) || source.contains(QStringLiteral("icon-")))
        score += 40;
    return score;
}

bool FaviconService::isIntranetHost(const QString& host)
{
    QString name = host.toLower();
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    if (name.isEmpty() || !QHostAddress(name).isNull())
        return true;
    if (!name.contains(QLatin1Char('.')) || name == QStringLiteral("localhost"))
        return true;
    static const QStringList privateSuffixes = {QStringLiteral(".local"), QStringLiteral(".lan"),
                                                QStringLiteral(".internal"), QStringLiteral(".home.arpa")};
    return std::any_of(privateSuffixes.begin(), privateSuffixes.end(),
                       [&](const QString& suffix) { return name.endsWith(suffix); });
}

const FaviconCandidate* FaviconService::bestCandidate(const QList<FaviconCandidate>& candidates)
{
    const FaviconCandidate* best = nullptr;
    for (const FaviconCandidate& candidate : candidates) {
        if (!best || candidate.qualityScore > best->qualityScore)
            best = &candidate;
    }
    return best;
}

std::optional<QByteArray> FaviconService::renderWinner(const FaviconCandidate& winner)
{
    QBuffer buffer;
    buffer.setData(winner.data);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer);
    reader.setAllocationLimit(allocationLimitMiB);
    if (reader.format().startsWith("svg"))
        reader.setScaledSize(QSize(IconCache::iconSize, IconCache::iconSize));
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return IconCache::resizedPNGData(image, IconCache::iconSize, IconCache::iconSize);
}

std::optional<FaviconCandidate> FaviconService::makeCandidate(const QByteArray& data, const QString& source) const
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer);
    reader.setAllocationLimit(allocationLimitMiB);
    if (!isIconFormat(reader.format()))
        return std::nullopt;
    if (reader.format() == "svg" && svgReachesOutside(data))
        return std::nullopt;
    const QSize declared = reader.size();
    if (declared.width() > maxImageSide || declared.height() > maxImageSide)
        return std::nullopt;
    const QImage image = reader.read();
    if (image.isNull() || image.width() > maxImageSide || image.height() > maxImageSide)
        return std::nullopt;
    FaviconCandidate candidate;
    candidate.data = data;
    candidate.imageSize = image.size();
    candidate.source = source;
    candidate.qualityScore = faviconQualityScore(candidate.imageSize, source);
    return candidate;
}

} // namespace quorbi
