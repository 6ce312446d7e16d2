// Site-icon fetches against a real HTTP server on 127.0.0.1. The site "site.example" and both
// public services are that server: the recording network access manager sends the site's name
// there, and the services live under /ddg and /google on it.
#include "services/FaviconService.h"

#include "platform/log/LogStore.h"
#include "shared/AppLogger.h"
#include "support/LocalHttpServer.h"
#include "support/RecordingNetworkAccessManager.h"

#include "FaviconImages.h"
#include "QtPrinters.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace quorbi;
using namespace favicontest;
using quorbi::testing::LocalHttpServer;
using quorbi::testing::RecordingNetworkAccessManager;

namespace {

constexpr int testTimeoutMs = 1500;

class FaviconFetchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        log::LogStore::shared().clear();
        ASSERT_TRUE(server.start());
        network.mapHost(QStringLiteral("site.example"), server.url());
        makeService(server.url(QStringLiteral("/ddg")), server.url(QStringLiteral("/google")));
    }

    void makeService(const QUrl& duckDuckGo, const QUrl& google)
    {
        FaviconService::Options options;
        options.duckDuckGoService = duckDuckGo;
        options.googleService = google;
        options.timeoutMs = testTimeoutMs;
        options.network = &network;
        service = std::make_unique<FaviconService>(options);
    }

    // Runs one fetch to its answer. The answer must come, and on a later turn.
    std::optional<QByteArray> fetch(const QString& address)
    {
        QObject context;
        bool answered = false;
        std::optional<QByteArray> answer;
        service->fetchFavicon(address, &context, [&](std::optional<QByteArray> data) {
            answered = true;
            answer = std::move(data);
        });
        EXPECT_FALSE(answered) << "answered inside the call";
        // Bounded by the fetch's own time limit; the margin is for a loaded machine.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, testTimeoutMs * 10)) << address.toStdString();
        return answer;
    }

    static QImage image(const std::optional<QByteArray>& png) { return png ? QImage::fromData(*png, "PNG") : QImage(); }

    static QStringList appLog()
    {
        QStringList lines;
        for (const auto& entry : log::LogStore::shared().entries(AppLogger::subsystem, QDateTime())) {
            if (entry.category == QStringLiteral("app"))
                lines << entry.message;
        }
        return lines;
    }

    LocalHttpServer server;
    RecordingNetworkAccessManager network;
    std::unique_ptr<FaviconService> service;
};

TEST_F(FaviconFetchTest, TheBestIconComesAs128PngAndNoRequestLeavesTheMachine)
{
    server.route("/favicon.ico", LocalHttpServer::ok(ico(16, Qt::blue), "image/x-icon"));
    server.route("/apple-touch-icon-180x180.png", LocalHttpServer::ok(png(180, Qt::yellow), "image/png"));
    server.route("/icon-192.png", LocalHttpServer::ok(png(192, Qt::red), "image/png"));
    server.route("/favicon-32x32.png", LocalHttpServer::ok(png(32, Qt::cyan), "text/html")); // the content decides
    // A page naming a better icon: pages are not read.
    server.route("/favicon.png",
                 LocalHttpServer::ok("<!DOCTYPE html><html><head><link rel=\"icon\" href=\"/better.png\">"
                                     "<link rel=\"apple-touch-icon\" href=\"/better.png\"></head></html>",
                                     "text/html"));
    server.route("/better.png", LocalHttpServer::ok(png(512, Qt::black), "image/png"));
    server.route("/ddg/ip3/site.example.ico", LocalHttpServer::ok(ico(64, Qt::green), "image/x-icon"));

    const QImage icon = image(fetch(QStringLiteral("https://site.example/page?x=1#top")));
    ASSERT_EQ(icon.size(), QSize(128, 128));
    EXPECT_EQ(icon.pixelColor(10, 10), QColor(Qt::red)) << "icon-192.png (790) beats apple-touch-icon-180x180 (750)";
    EXPECT_TRUE(appLog().contains(QStringLiteral("Selected best favicon from: https://site.example/icon-192.png "
                                                 "(score: 790)")))
        << appLog().join(QLatin1Char('\n')).toStdString();

    QStringList paths = server.requestedPaths();
    paths.sort();
    QStringList expected;
    for (const QUrl& url : service->faviconCandidateURLs(QUrl(QStringLiteral("https://site.example"))))
        expected << url.path();
    expected.sort();
    EXPECT_EQ(paths, expected) << "exactly the 21 candidates, nothing the page names";
    ASSERT_EQ(network.sentUrls().size(), 21);
    for (const QUrl& url : network.sentUrls())
        EXPECT_EQ(url.host(), QStringLiteral("127.0.0.1")) << url.toString().toStdString();
    EXPECT_TRUE(
        network.requestedUrls().contains(server.url(QStringLiteral("/google/s2/favicons?domain=site.example&sz=256"))));
}

TEST_F(FaviconFetchTest, AnSvgOutranksEveryPngAndIsDrawnFromItsVector)
{
    server.route("/icon-512.png", LocalHttpServer::ok(png(512, Qt::red), "image/png"));
    server.route("/favicon.svg", LocalHttpServer::ok(svg(8, "#0000ff"), "image/svg+xml"));
    const QImage icon = image(fetch(QStringLiteral("https://site.example")));
    ASSERT_EQ(icon.size(), QSize(128, 128));
    EXPECT_EQ(icon.pixelColor(64, 64), QColor(Qt::blue));
    EXPECT_EQ(icon.pixelColor(127, 0), QColor(Qt::blue));
}

TEST_F(FaviconFetchTest, AFaviconAloneWinsWhenThePublicServicesAreUnreachable)
{
    // A port that was open a moment ago and is closed now.
    QUrl closed;
    {
        LocalHttpServer gone;
        ASSERT_TRUE(gone.start());
        closed = gone.url();
    }
    makeService(closed, closed);
    server.route("/favicon.ico", LocalHttpServer::ok(ico(16, Qt::blue), "image/vnd.microsoft.icon"));
    const QImage icon = image(fetch(QStringLiteral("https://site.example")));
    ASSERT_EQ(icon.size(), QSize(128, 128));
    EXPECT_EQ(icon.pixelColor(64, 64), QColor(Qt::blue));
    EXPECT_TRUE(
        appLog().contains(QStringLiteral("Selected best favicon from: https://site.example/favicon.ico (score: 100)")));
}

TEST_F(FaviconFetchTest, ThePublicServicesCarryTheirDeductionAndStillServeAlone)
{
    server.route("/ddg/ip3/site.example.ico", LocalHttpServer::ok(ico(64, Qt::green), "image/x-icon"));
    const QImage ddgOnly = image(fetch(QStringLiteral("https://site.example")));
    ASSERT_EQ(ddgOnly.size(), QSize(128, 128));
    EXPECT_EQ(ddgOnly.pixelColor(64, 64), QColor(Qt::green));
    const QString ddgSource = server.url(QStringLiteral("/ddg/ip3/site.example.ico")).toString();
    EXPECT_TRUE(appLog().contains("Selected best favicon from: " + ddgSource + " (score: -50)"))
        << appLog().join(QLatin1Char('\n')).toStdString();

    server.route("/google/s2/favicons", LocalHttpServer::ok(png(256, Qt::magenta), "image/png"));
    const QImage both = image(fetch(QStringLiteral("https://site.example")));
    EXPECT_EQ(both.pixelColor(64, 64), QColor(Qt::magenta)) << "256 pixels at Google (100) beat 64 at DuckDuckGo (-50)";
}

TEST_F(FaviconFetchTest, OnlyAUsableAnswerMakesACandidate)
{
    const QByteArray icon = ico(16, Qt::blue);
    LocalHttpServer::Response lyingShort = LocalHttpServer::ok(png(64), "image/png");
    lyingShort.contentLength = 40;
    LocalHttpServer::Response lyingLong = LocalHttpServer::ok(icon, "image/x-icon");
    lyingLong.contentLength = icon.size() + 100;
    lyingLong.keepOpen = true;
    LocalHttpServer::Response declaredTooLarge = LocalHttpServer::ok(icon, "image/x-icon");
    declaredTooLarge.contentLength = FaviconService::maxBodyBytes + 1;
    declaredTooLarge.keepOpen = true;
    LocalHttpServer::Response silent;
    silent.silent = true;
    LocalHttpServer::Response status299 = LocalHttpServer::ok(icon, "image/x-icon");
    status299.status = 299;
    LocalHttpServer::Response status300 = LocalHttpServer::ok(icon, "image/x-icon");
    status300.status = 300;
    LocalHttpServer::Response status404 = LocalHttpServer::ok(icon, "image/x-icon");
    status404.status = 404;

    struct Case {
        const char* what;
        LocalHttpServer::Response response;
        bool usable;
    };
    const QList<Case> cases = {
        {"an icon", LocalHttpServer::ok(icon, "image/x-icon"), true},
        {"status 299", status299, true},
        {"status 300", status300, false},
        {"status 404 with an icon body", status404, false},
        {"an HTML page", LocalHttpServer::ok("<html><body>Not here</body></html>", "text/html"), false},
        {"a redirect chain of five hops to an icon", LocalHttpServer::redirect(301, "/hop1"), true},
        {"a redirect chain of six hops", LocalHttpServer::redirect(301, "/long1"), false},
        {"a redirect loop", LocalHttpServer::redirect(302, "/favicon.ico"), false},
        {"a redirect to a local file", LocalHttpServer::redirect(302, "file:///etc/hostname"), false},
        {"a body over the limit", LocalHttpServer::ok(largePng(FaviconService::maxBodyBytes), "image/png"), false},
        {"a length over the limit", declaredTooLarge, false},
        {"a length shorter than the body", lyingShort, false},
        {"a length longer than the body, the connection left open", lyingLong, false},
        {"a connection never answered", silent, false},
        {"a PNG declaring huge dimensions", LocalHttpServer::ok(pngDeclaring(60000, 60000), "image/png"), false},
        {"a truncated PNG", LocalHttpServer::ok(truncatedPng(64), "image/png"), false},
    };
    for (int hop = 1; hop < 5; ++hop)
        server.route(QStringLiteral("/hop%1").arg(hop),
                     LocalHttpServer::redirect(301, QStringLiteral("/hop%1").arg(hop + 1)));
    server.route("/hop5", LocalHttpServer::ok(icon, "image/x-icon"));
    for (int hop = 1; hop < 6; ++hop)
        server.route(QStringLiteral("/long%1").arg(hop),
                     LocalHttpServer::redirect(301, QStringLiteral("/long%1").arg(hop + 1)));
    server.route("/long6", LocalHttpServer::ok(icon, "image/x-icon"));
    // Only the site's favicon answers, and the services are the closed port of a stopped server.
    QUrl closed;
    {
        LocalHttpServer gone;
        ASSERT_TRUE(gone.start());
        closed = gone.url();
    }
    makeService(closed, closed);

    for (const Case& c : cases) {
        server.route("/favicon.ico", c.response);
        log::LogStore::shared().clear();
        const auto answer = fetch(QStringLiteral("https://site.example"));
        EXPECT_EQ(answer.has_value(), c.usable) << c.what;
        if (!c.usable) {
            EXPECT_TRUE(appLog().contains(QStringLiteral("Failed to fetch favicon for: https://site.example")))
                << c.what;
        }
    }
}

TEST_F(FaviconFetchTest, OnlyWebAddressesWithAHostAreFetched)
{
    const char* const inputs[] = {
        "example.org",
        "file://localhost/etc/passwd",
        "file:///etc/passwd",
        "qrc:/quorbi/symbols/globe.svg",
        "ftp://example.org/",
        "https://",
        "",
        "http://exa mple.org",
    };
    for (const char* input : inputs) {
        log::LogStore::shared().clear();
        EXPECT_FALSE(fetch(QString::fromLatin1(input))) << input;
        EXPECT_EQ(appLog(), QStringList{"Invalid URL for favicon fetch: " + QString::fromLatin1(input)}) << input;
    }
    EXPECT_TRUE(network.requestedUrls().isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(FaviconFetchTest, TheUserInfoOfAnAddressIsNeitherSentNorLogged)
{
    log::LogStore::shared().clear();
    EXPECT_FALSE(fetch(QStringLiteral("ftp://reader:hunter2@example.org/")));
    EXPECT_FALSE(appLog().join(QLatin1Char('\n')).contains(QStringLiteral("hunter2")));

    EXPECT_FALSE(fetch(QStringLiteral("https://reader:hunter2@site.example")));
    EXPECT_FALSE(appLog().join(QLatin1Char('\n')).contains(QStringLiteral("hunter2")));
    for (const QUrl& url : network.requestedUrls())
        EXPECT_TRUE(url.userInfo().isEmpty()) << url.toString().toStdString();
}

TEST_F(FaviconFetchTest, ThePortOfAnIntranetSiteIsKeptAndThePublicServicesAreNotAsked)
{
    server.route("/favicon-32x32.png", LocalHttpServer::ok(png(32, Qt::red), "image/png"));
    const QImage icon = image(fetch(server.url().toString()));
    ASSERT_EQ(icon.size(), QSize(128, 128));
    EXPECT_EQ(network.requestedUrls().size(), 19);
    for (const QUrl& url : network.requestedUrls()) {
        EXPECT_EQ(url.port(), server.port());
        EXPECT_FALSE(url.path().startsWith(QStringLiteral("/ddg")) || url.path().startsWith(QStringLiteral("/google")));
    }
}

TEST_F(FaviconFetchTest, AGoneContextStopsTheFetchAndIsNeverAnswered)
{
    LocalHttpServer::Response silent;
    silent.silent = true;
    for (const QString& path : {QStringLiteral("/favicon.ico"), QStringLiteral("/icon.svg")})
        server.route(path, silent);
    int answers = 0;
    {
        QObject context;
        service->fetchFavicon(QStringLiteral("https://site.example"), &context, [&](auto) { ++answers; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() >= 21; }, testTimeoutMs * 10));
    }
    QTest::qWait(0);
    EXPECT_TRUE(service->findChildren<QObject*>().isEmpty()) << "the fetch is gone with its requests";
    EXPECT_EQ(answers, 0);
}

TEST_F(FaviconFetchTest, AServiceGoneMidFetchAnswersNobody)
{
    LocalHttpServer::Response silent;
    silent.silent = true;
    server.route("/favicon.ico", silent);
    QObject context;
    int answers = 0;
    service->fetchFavicon(QStringLiteral("https://site.example"), &context, [&](auto) { ++answers; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() >= 21; }, testTimeoutMs * 10));
    service.reset();
    QTest::qWait(0);
    EXPECT_EQ(answers, 0);
}

} // namespace
