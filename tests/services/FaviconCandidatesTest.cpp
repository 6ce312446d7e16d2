// The site-icon service's pure parts: the addresses it asks, the score, which hosts stay off the
// public services, and which bodies make a candidate.
#include "services/FaviconService.h"

#include "FaviconImages.h"
#include "QtPrinters.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quorbi;
using namespace favicontest;

namespace {

QStringList texts(const QList<QUrl>& urls)
{
    QStringList list;
    for (const QUrl& url : urls)
        list << url.toString();
    return list;
}

const QStringList sitePaths = {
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

QStringList siteCandidates(const QString& root)
{
    QStringList list;
    for (const QString& path : sitePaths)
        list << root + path;
    return list;
}

TEST(FaviconCandidates, TheSiteKeepsItsSchemeHostAndPortAndThePublicServicesComeLast)
{
    const FaviconService service;
    struct Case {
        const char* input;
        const char* root;
        const char* host;
    };
    const Case cases[] = {
        {"https://example.org", "https://example.org", "example.org"},
        {"http://example.org/some/page?q=1#top", "http://example.org", "example.org"},
        {"https://user:secret@example.org:8443/x", "https://example.org:8443", "example.org"},
        {"http://www.example.org:8080", "http://www.example.org:8080", "www.example.org"},
        {"https://bücher.example/", "https://xn--bcher-kva.example", "xn--bcher-kva.example"},
    };
    for (const Case& c : cases) {
        const QString host = QString::fromLatin1(c.host);
        QStringList expected = siteCandidates(QString::fromLatin1(c.root));
        expected << "https://icons.duckduckgo.com/ip3/" + host + ".ico"
                 << "https://www.google.com/s2/favicons?domain=" + host + "&sz=256";
        EXPECT_EQ(texts(service.faviconCandidateURLs(QUrl(QString::fromUtf8(c.input)))), expected) << c.input;
    }
}

TEST(FaviconCandidates, ServicesElsewhereKeepTheirOwnPathsAndTheFixedOnes)
{
    FaviconService::Options options;
    options.duckDuckGoService = QUrl(QStringLiteral("http://127.0.0.1:8081/ddg/"));
    options.googleService = QUrl(QStringLiteral("http://127.0.0.1:8081/google"));
    const FaviconService service(options);
    const QStringList candidates = texts(service.faviconCandidateURLs(QUrl(QStringLiteral("https://example.org"))));
    ASSERT_EQ(candidates.size(), 21);
    EXPECT_EQ(candidates.at(19), QStringLiteral("http://127.0.0.1:8081/ddg/ip3/example.org.ico"));
    EXPECT_EQ(candidates.at(20), QStringLiteral("http://127.0.0.1:8081/google/s2/favicons?domain=example.org&sz=256"));
}

TEST(FaviconCandidates, IntranetNamesAreNotSentToThePublicServices)
{
    struct Case {
        const char* input;
        bool intranet;
    };
    const Case cases[] = {
        {"http://192.168.1.20", true},
        {"http://10.0.0.1:8080", true},
        {"http://[::1]:8080", true},
        {"http://[fd00::1]", true},
        {"http://nas", true},
        {"http://nas.:5000", true},
        {"http://localhost:3000", true},
        {"http://printer.local", true},
        {"http://router.lan", true},
        {"https://git.corp.internal", true},
        {"https://box.home.arpa", true},
        {"https://example.org", false},
        {"https://local.example.com", false},
        {"https://lan.example", false},
        {"https://example.localhost.org", false},
    };
    const FaviconService service;
    for (const Case& c : cases) {
        const QUrl url(QString::fromLatin1(c.input));
        const QList<QUrl> candidates = service.faviconCandidateURLs(url);
        EXPECT_EQ(candidates.size(), c.intranet ? 19 : 21) << c.input;
        for (const QUrl& candidate : candidates) {
            if (c.intranet) {
                EXPECT_EQ(candidate.host(), url.host()) << c.input;
            }
        }
    }
}

TEST(FaviconScore, FormatSizeSourceAndNameAddUp)
{
    const FaviconService service;
    struct Case {
        const char* source;
        int side;
        int score;
    };
    const Case cases[] = {
        {"https://example.org/favicon.ico", 16, 100},
        {"https://example.org/favicon.ico", 32, 125},
        {"https://example.org/apple-touch-icon-180x180.png", 180, 750},
        {"https://example.org/icon-192.png", 192, 790},
        {"https://example.org/icon.svg", 0, 1000},
        {"https://example.org/favicon.svg", 10, 1000},
        {"https://example.org/icon-512.png", 4096, 940},
        {"https://example.org/android-chrome-512x512.png", 511, 500 + 300 + 40},
        {"https://example.org/favicon-96x96.png", 96, 500 + 75 + 40}, // "favicon-" holds "icon-"
        {"https://example.org/favicon.png", 64, 550},
        {"https://example.org/apple-touch-icon.png", 152, 700},
        {"https://example.org/favicon.png", 128, 600},
        {"https://icons.duckduckgo.com/ip3/example.org.ico", 64, 100 + 50 - 200},
        {"https://icons.duckduckgo.com/ip3/example.org.ico", 16, -100},
        {"https://www.google.com/s2/favicons?domain=example.org&sz=256", 256, 300 - 200},
        {"https://www.google.com/search?q=x", 32, 25}, // Google's host alone is no deduction
    };
    for (const Case& c : cases)
        EXPECT_EQ(service.faviconQualityScore(QSize(c.side, c.side / 2), QString::fromLatin1(c.source)), c.score)
            << c.source << " at " << c.side;
}

TEST(FaviconScore, TheDeductionFollowsWhereTheServicesAre)
{
    FaviconService::Options options;
    options.duckDuckGoService = QUrl(QStringLiteral("http://127.0.0.1:8081/ddg"));
    options.googleService = QUrl(QStringLiteral("http://127.0.0.1:8081/google"));
    const FaviconService service(options);
    EXPECT_EQ(service.faviconQualityScore(QSize(64, 64), "http://127.0.0.1:8081/ddg/ip3/example.org.ico"), -50);
    EXPECT_EQ(service.faviconQualityScore(QSize(256, 256), "http://127.0.0.1:8081/google/s2/favicons?domain=x"), 100);
    EXPECT_EQ(service.faviconQualityScore(QSize(64, 64), "http://127.0.0.1:8081/favicon.ico"), 150)
        << "the site on the same server is not a service";
}

TEST(FaviconBest, TheFirstHandledOfEqualBestScoresWins)
{
    const QList<FaviconCandidate> candidates = {
        {QByteArray("a"), QSize(16, 16), QStringLiteral("a"), 100},
        {QByteArray("b"), QSize(16, 16), QStringLiteral("b"), 700},
        {QByteArray("c"), QSize(16, 16), QStringLiteral("c"), 700},
        {QByteArray("d"), QSize(16, 16), QStringLiteral("d"), -50},
    };
    ASSERT_NE(FaviconService::bestCandidate(candidates), nullptr);
    EXPECT_EQ(FaviconService::bestCandidate(candidates)->source, QStringLiteral("b"));
    EXPECT_EQ(FaviconService::bestCandidate({}), nullptr);
    const QList<FaviconCandidate> negative = {{QByteArray("d"), QSize(16, 16), QStringLiteral("d"), -150}};
    EXPECT_EQ(FaviconService::bestCandidate(negative)->source, QStringLiteral("d"));
}

TEST(FaviconBodies, TheContentDecidesWithinTheSizeLimit)
{
    const FaviconService service;
    struct Case {
        const char* what;
        QByteArray body;
        QSize size; // invalid: refused
    };
    const Case cases[] = {
        {"PNG", png(48), QSize(48, 48)},
        {"ICO", ico(16), QSize(16, 16)},
        {"SVG at its default size", svg(300), QSize(300, 300)},
        {"PNG of exactly the limit", encoded(filled(2048, 16, Qt::red), "PNG"), QSize(2048, 16)},
        {"PNG declaring more than the limit", pngDeclaring(100000, 100000), QSize()},
        {"PNG declaring one side over", pngDeclaring(2049, 16), QSize()},
        {"SVG declaring more than the limit", svg(5000), QSize()},
        {"truncated PNG", truncatedPng(64), QSize()},
        {"HTML", QByteArray("<!DOCTYPE html><html><head><link rel=\"icon\" href=\"/icon-512.png\"></head></html>"),
         QSize()},
        {"empty", QByteArray(), QSize()},
        {"text", QByteArray("status 404"), QSize()},
    };
    for (const Case& c : cases) {
        const auto candidate = service.makeCandidate(c.body, QStringLiteral("https://example.org/favicon.png"));
        if (!c.size.isValid()) {
            EXPECT_FALSE(candidate) << c.what;
            continue;
        }
        ASSERT_TRUE(candidate) << c.what;
        EXPECT_EQ(candidate->imageSize, c.size) << c.what;
        EXPECT_EQ(candidate->data, c.body) << c.what;
        EXPECT_EQ(candidate->qualityScore,
                  service.faviconQualityScore(c.size, QStringLiteral("https://example.org/favicon.png")))
            << c.what;
    }
}

TEST(FaviconBodies, TheWinnerIsRedrawnAt128AndAnSvgFromItsVector)
{
    const FaviconService service;
    for (const QByteArray& body : {png(16, Qt::red), ico(32, Qt::red), svg(8, "#ff0000")}) {
        const auto candidate = service.makeCandidate(body, QStringLiteral("https://example.org/x"));
        ASSERT_TRUE(candidate);
        const auto rendered = FaviconService::renderWinner(*candidate);
        ASSERT_TRUE(rendered);
        const QImage image = QImage::fromData(*rendered, "PNG");
        EXPECT_EQ(image.size(), QSize(128, 128));
        EXPECT_EQ(image.pixelColor(64, 64), QColor(Qt::red));
        EXPECT_EQ(image.pixelColor(127, 127), QColor(Qt::red)) << "filled to the edge";
    }
}

// A site's SVG can name a picture by path; drawing it must not read the user's files.
TEST(FaviconBodies, AnSvgNamingALocalFileDoesNotDrawIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("secret.png"));
    ASSERT_TRUE(filled(16, 16, Qt::red).save(path, "PNG"));
    const FaviconService service;
    // The decoder reads a picture named "#...", or data whose scheme is not in lower case, as a
    // file in the working folder.
    const QString inlineRed = QString::fromLatin1(png(16, Qt::red).toBase64());
    for (const QString& href :
         {path, QUrl::fromLocalFile(path).toString(), QStringLiteral(":/quorbi/symbols/globe.svg"),
          QStringLiteral("secret.png"), QStringLiteral("#"), QStringLiteral("#.png"), QStringLiteral("#r"),
          QStringLiteral("Data:image/png;base64,") + inlineRed, QStringLiteral("DATA:image/png;base64,") + inlineRed,
          QStringLiteral(" data:image/png;base64,") + inlineRed, QStringLiteral("data:text/plain;base64,AAAA")}) {
        const QByteArray body = "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"16\" height=\"16\">"
                                "<image x=\"0\" y=\"0\" width=\"16\" height=\"16\" xlink:href=\""
            + href.toUtf8() + "\"/></svg>";
        EXPECT_FALSE(service.makeCandidate(body, QStringLiteral("https://example.org/icon.svg"))) << href.toStdString();
    }
    // Inline pictures and references within the document are drawn.
    const QByteArray inlinePicture =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"16\" height=\"16\">"
        "<defs><rect id=\"r\" width=\"16\" height=\"16\" fill=\"#ff0000\"/></defs>"
        "<use xlink:href=\"#r\"/><image width=\"16\" height=\"16\" href=\"data:image/png;base64,"
        + png(16, Qt::red).toBase64() + "\"/></svg>";
    const auto candidate = service.makeCandidate(inlinePicture, QStringLiteral("https://example.org/icon.svg"));
    ASSERT_TRUE(candidate);
    const auto rendered = FaviconService::renderWinner(*candidate);
    ASSERT_TRUE(rendered);
    EXPECT_EQ(QImage::fromData(*rendered, "PNG").pixelColor(64, 64), QColor(Qt::red));
}

TEST(FaviconFallback, TheGlobeAtThirtyTwoPixels)
{
    const FaviconService service;
    const auto fallback = service.fallbackIcon();
    ASSERT_TRUE(fallback);
    const QImage image = QImage::fromData(*fallback, "PNG");
    EXPECT_EQ(image.size(), QSize(32, 32));
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y)
        for (int x = 0; x < image.width() && !drawn; ++x)
            drawn = image.pixelColor(x, y).alpha() > 0;
    EXPECT_TRUE(drawn);
}

} // namespace
