#pragma once

#include "platform/workspace/AppResolver.h"
#include "platform/workspace/Launcher.h"
#include "services/WebsiteLaunchServiceProtocol.h"

#include <QUrl>

#include <memory>

namespace quorbi {

// Opens a web address in a preferred browser when one is named and installed, else with the
// user's default handler. GUI thread.
class WebsiteLaunchService : public WebsiteLaunchServiceProtocol {
public:
    explicit WebsiteLaunchService(std::shared_ptr<const workspace::AppResolver> resolver,
                                  workspace::Launcher launcher = {});

    // display name -> identifier, the seven rows every instance holds.
    const KnownApps& knownBrowsers() const { return m_knownBrowsers; }

    KnownApps installedKnownApps() const override;
    bool openWebsite(const QString& address, const std::optional<QString>& preferredBrowser) override;

    // The address as the text was typed: no trimming and no scheme added. Nothing for an empty
    // text, one with blanks or control characters, or one the strict parser refuses.
    static std::optional<QUrl> parseAddress(const QString& text);

private:
    std::shared_ptr<const workspace::AppResolver> m_resolver;
    workspace::Launcher m_launcher;
    KnownApps m_knownBrowsers;
};

} // namespace quorbi
