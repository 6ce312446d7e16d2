/*
 * Checks a typed address and hands it to a browser. parseAddress runs first, and a refused text
 * ends the attempt before a browser is looked up. A named browser goes through the resolver and
 * then the launcher; the default handler is used when none is named or the named one does not
 * resolve.
 */
#include "services/WebsiteLaunchService.h"

#include "shared/AppLogger.h"

namespace quorbi {

WebsiteLaunchService::WebsiteLaunchService(std::shared_ptr<const workspace::AppResolver> resolver,
                                           workspace::Launcher launcher)
    : m_resolver(std::move(resolver))
    , m_launcher(launcher)
    , m_knownBrowsers{
          {QStringLiteral("Safari"), QStringLiteral("com.apple.Safari")},
          {QStringLiteral("Chrome"), QStringLiteral("com.google.Chrome")},
          {QStringLiteral("Firefox"), QStringLiteral("org.mozilla.firefox")},
          {QStringLiteral("Brave"), QStringLiteral("com.brave.Browser")},
          {QStringLiteral("Edge"), QStringLiteral("com.microsoft.edgemac")},
          {QStringLiteral("Arc"), QStringLiteral("company.thebrowser.Browser")},
          {QStringLiteral("Opera"), QStringLiteral("com.operasoftware.Opera")},
      }
{
}

KnownApps WebsiteLaunchService::installedKnownApps() const
{
    // The namespace is spelled out because the member of the same name hides the free function.
    return quorbi::installedKnownApps(m_knownBrowsers, *m_resolver);
}

std::optional<QUrl> WebsiteLaunchService::parseAddress(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return std::nullopt;
    }
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

bool WebsiteLaunchService::openWebsite(const QString& address, const std::optional<QString>& preferredBrowser)
{
    const auto url = parseAddress(address);
    if (!url) {
        AppLogger::launch().error("Invalid URL: %s", address);
        return false;
    }
    // The encoded form is plain ASCII: a path of /ü goes out as /%C3%BC.
    const QString uri = url->toString(QUrl::FullyEncoded);

    if (preferredBrowser && !preferredBrowser->isEmpty()) {
        // Once the browser resolves, the default handler is no longer tried: a refused request
        // returns false, an accepted one true. The callback captures nothing, so it can run after
        // this call has ended.
        if (const auto browser = m_resolver->resolve(*preferredBrowser)) {
            // A failure found later is only logged: the address was handed over already.
            const auto requested = m_launcher.openUrisWith(*browser, {uri}, nullptr, [](const QString& error) {
                AppLogger::launch().error("Failed to open URL in preferred browser: %s", error);
            });
            if (!requested) {
                AppLogger::launch().error("Failed to open URL in preferred browser: %s", requested.error());
                return false;
            }
            return true;
        }
        AppLogger::launch().error("Preferred browser not found: %s, falling back to default", *preferredBrowser);
    }

    if (!m_launcher.openUri(uri)) {
        AppLogger::launch().error("Failed to open URL: %s", address);
        return false;
    }
    return true;
}

} // namespace quorbi
