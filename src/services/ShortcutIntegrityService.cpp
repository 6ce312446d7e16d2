/*
 * Reduces a shortcut with several targets to the one that comes first in launch order. It notes
 * which of four target kinds hold text, finds the first, and clears the later ones that are
 * present.
 */
#include "services/ShortcutIntegrityService.h"

#include <array>

namespace quorbi {

namespace {

bool hasText(const std::optional<QString>& value)
{
    return value && !value->isEmpty();
}

} // namespace

ShortcutIntegrityService::ShortcutIntegrityService(log::Logger logger)
    : m_logger(std::move(logger))
{
}

bool ShortcutIntegrityService::repairShortcut(Shortcut& shortcut) const
{
    // In the order a launch tries them.
    enum Kind { folder, file, website, application };
    // Indexed by Kind, so the rows must keep the enum's order. An application counts once, whether
    // its identifier, its path or both are set.
    const std::array<bool, 4> present = {
        hasText(shortcut.folderPath()),
        hasText(shortcut.filePath()),
        hasText(shortcut.websiteURL()),
        hasText(shortcut.bundleIdentifier()) || hasText(shortcut.appPath()),
    };
    int count = 0;
    int first = -1;
    for (int kind = folder; kind <= application; ++kind) {
        if (present[static_cast<std::size_t>(kind)]) {
            ++count;
            if (first < 0)
                first = kind;
        }
    }
    if (count < 2)
        return false;

    // With a file and a web site, count is 2 and first is 1, so the loop starts at 2 and clears
    // the web site.
    for (int kind = first + 1; kind <= application; ++kind) {
        if (!present[static_cast<std::size_t>(kind)])
            continue;
        switch (kind) {
        case file:
            shortcut.setFilePath(std::nullopt);
            break;
        case website:
            // The browser choice goes only together with its web site.
            shortcut.setWebsiteURL(std::nullopt);
            shortcut.setPreferredBrowser(std::nullopt);
            break;
        case application:
            shortcut.setBundleIdentifier(std::nullopt);
            shortcut.setAppPath(std::nullopt);
            break;
        default:
            break;
        }
    }
    return true;
}

} // namespace quorbi
