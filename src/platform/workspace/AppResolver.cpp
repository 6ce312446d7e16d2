#include "platform/workspace/AppResolver.h"

#include "platform/workspace/ExecLine.h"
#include "platform/workspace/Gio.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <utility>

namespace quorbi::workspace {

const QString AppResolver::terminalIdentifier = QStringLiteral("com.apple.Terminal");

namespace {

// Groups of IDs under which one program is known: other distributions' packages and the
// identifiers that documents from the original platform carry.
const std::array<QStringList, 9>& aliasGroups()
{
    static const std::array<QStringList, 9> groups{
        QStringList{"org.mozilla.firefox", "firefox", "firefox-esr"},
        QStringList{"com.google.Chrome", "google-chrome", "chromium"},
        QStringList{"com.brave.Browser", "brave-browser"},
        QStringList{"com.microsoft.edgemac", "microsoft-edge"},
        QStringList{"com.operasoftware.Opera", "opera"},
        QStringList{"org.alacritty", "Alacritty"},
        QStringList{"net.kovidgoyal.kitty", "kitty"},
        QStringList{"dev.warp.Warp-Stable", "dev.warp.Warp"},
        QStringList{"co.zeit.hyper", "hyper"},
    };
    return groups;
}

// The original platform's own applications, answered by the user's default handler.
const std::array<std::pair<const char*, const char*>, 7> roles{{
    {"com.apple.Safari", "x-scheme-handler/https"},
    {"com.apple.finder", "inode/directory"},
    {"com.apple.mail", "x-scheme-handler/mailto"},
    {"com.apple.iCal", "text/calendar"},
    {"com.apple.Notes", "text/plain"},
    {"com.apple.Music", "audio/mpeg"},
    {"com.apple.Photos", "image/jpeg"},
}};

// Tried in this order when neither $TERMINAL nor x-terminal-emulator names a terminal.
const std::array<const char*, 8> knownTerminals{
    "org.gnome.Terminal", "org.kde.konsole",       "xfce4-terminal",         "kitty",
    "Alacritty",          "com.mitchellh.ghostty", "org.wezfurlong.wezterm", "debian-xterm",
};

} // namespace

AppResolver::AppResolver(DesktopEntries entries)
    : m_entries(std::move(entries))
    , m_index(std::make_shared<DesktopEntryIndex>(m_entries))
{
}

std::optional<DesktopEntry> AppResolver::findByWindowClass(const QString& instanceName, const QString& className) const
{
    for (const QString& name : {className, instanceName}) {
        if (!name.isEmpty()) {
            if (auto entry = m_index->findByStartupWMClass(name))
                return entry;
        }
    }
    for (const QString& name : {className, instanceName}) {
        if (!name.isEmpty()) {
            if (auto entry = m_index->findByFileName(name))
                return entry;
        }
    }
    return std::nullopt;
}

std::optional<DesktopEntry> AppResolver::findByExecutable(const QString& executablePath) const
{
    if (executablePath.isEmpty())
        return std::nullopt;
    return m_index->findByExecutable(executablePath);
}

std::optional<DesktopEntry> AppResolver::resolve(const QString& identifier) const
{
    if (!DesktopEntries::isValidId(identifier))
        return std::nullopt;
    if (auto entry = findWithAliases(identifier))
        return entry;
    if (isTerminalRole(identifier))
        return defaultTerminal();
    const QString contentType = roleContentType(identifier);
    if (!contentType.isEmpty())
        return defaultHandler(contentType);
    return std::nullopt;
}

bool AppResolver::isInstalled(const QString& identifier) const
{
    if (!DesktopEntries::isValidId(identifier))
        return false;
    if (findWithAliases(identifier))
        return true;
    return isTerminalRole(identifier) && defaultTerminal().has_value();
}

std::optional<DesktopEntry> AppResolver::defaultTerminal() const
{
    const QString named = qEnvironmentVariable("TERMINAL");
    if (auto entry = programEntry(findProgram(named)))
        return entry;
    if (auto entry = programEntry(findProgram(QStringLiteral("x-terminal-emulator"))))
        return entry;
    for (const char* id : knownTerminals) {
        if (auto entry = m_entries.find(QString::fromLatin1(id)))
            return entry;
    }
    return std::nullopt;
}

QStringList AppResolver::aliases(const QString& identifier)
{
    for (const QStringList& group : aliasGroups()) {
        if (group.contains(identifier)) {
            QStringList others = group;
            others.removeAll(identifier);
            return others;
        }
    }
    return {};
}

QString AppResolver::roleContentType(const QString& identifier)
{
    for (const auto& [id, contentType] : roles) {
        if (identifier == QLatin1String(id))
            return QString::fromLatin1(contentType);
    }
    return {};
}

bool AppResolver::isTerminalRole(const QString& identifier)
{
    return identifier == terminalIdentifier;
}

std::optional<DesktopEntry> AppResolver::findWithAliases(const QString& identifier) const
{
    if (auto entry = m_entries.find(identifier))
        return entry;
    for (const QString& alias : aliases(identifier)) {
        if (auto entry = m_entries.find(alias))
            return entry;
    }
    return std::nullopt;
}

std::optional<DesktopEntry> AppResolver::defaultHandler(const QString& contentType) const
{
    const QByteArray type = contentType.toUtf8();
    GObjectPtr<GAppInfo> info;
    if (contentType.startsWith(QLatin1String("x-scheme-handler/")))
        info.reset(g_app_info_get_default_for_uri_scheme(type.constData() + 17));
    else
        info.reset(g_app_info_get_default_for_type(type.constData(), FALSE));
    if (!info || !G_IS_DESKTOP_APP_INFO(info.get()))
        return std::nullopt;
    const char* filename = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(info.get()));
    if (!filename)
        return std::nullopt;
    QString id = fromUtf8(g_app_info_get_id(info.get()));
    if (id.endsWith(QLatin1String(".desktop")))
        id.chop(8);
    return DesktopEntries::load(QString::fromUtf8(filename), id);
}

std::optional<DesktopEntry> AppResolver::programEntry(const QString& program)
{
    if (program.isEmpty())
        return std::nullopt;
    DesktopEntry entry;
    entry.id = QFileInfo(program).fileName();
    entry.name = entry.id;
    entry.icon = QStringLiteral("utilities-terminal");
    entry.exec = ExecLine::quote(program);
    return entry;
}

} // namespace quorbi::workspace
