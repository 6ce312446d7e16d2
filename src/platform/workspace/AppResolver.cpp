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

// The original platform's own applications, answered by the user's default handler for a
// content type; where no handler takes that type itself, by the first application that files
// itself under all the role's desktop categories (a calendar or a music player often handles
// no type of its own).
struct Role {
    const char* identifier;
    const char* contentType; // empty: the role has none
    const char* categories; // as a desktop entry writes them ("Audio;Player"); empty: none
};
const std::array<Role, 8> roles{{
    {"com.apple.Safari", "x-scheme-handler/https", ""},
    {"com.apple.finder", "inode/directory", ""},
    {"com.apple.mail", "x-scheme-handler/mailto", "Email"},
    {"com.apple.iCal", "text/calendar", "Calendar"},
    {"com.apple.Notes", "text/plain", ""},
    {"com.apple.MobileSMS", "", "InstantMessaging"},
    {"com.apple.Music", "audio/mpeg", "Audio;Player"},
    {"com.apple.Photos", "image/jpeg", ""},
}};

const Role* roleOf(const QString& identifier)
{
    for (const Role& role : roles) {
        if (identifier == QLatin1String(role.identifier))
            return &role;
    }
    return nullptr;
}

// Tried in this order when neither $TERMINAL nor x-terminal-emulator names a terminal.
const std::array<const char*, 8> knownTerminals{
    "org.gnome.Terminal", "org.kde.konsole",       "xfce4-terminal",         "kitty",
    "Alacritty",          "com.mitchellh.ghostty", "org.wezfurlong.wezterm", "debian-xterm",
};

// The applications that take `type` itself, not through a type it derives from (GIO's
// "recommended" list), in GIO's order of preference.
GListPtr handlersOfTypeItself(const QByteArray& type)
{
    return GListPtr(g_app_info_get_recommended_for_type(type.constData()));
}

// Whether the application names the type in its entry, or the user's associations (or the
// system's cache of entries) give it the type itself.
bool takesTypeItself(GAppInfo* info, const QByteArray& type)
{
    if (const char* const* supported = g_app_info_get_supported_types(info)) {
        for (; *supported; ++supported) {
            if (g_content_type_equals(*supported, type.constData()))
                return true;
        }
    }
    const GListPtr handlers = handlersOfTypeItself(type);
    for (GList* item = handlers.get(); item; item = item->next) {
        if (g_app_info_equal(info, G_APP_INFO(item->data)))
            return true;
    }
    return false;
}

// A new reference to the preferred application that takes `type` itself; null when none does.
GAppInfo* firstHandlerOfTypeItself(const QByteArray& type)
{
    const GListPtr handlers = handlersOfTypeItself(type);
    if (!handlers)
        return nullptr;
    return G_APP_INFO(g_object_ref(handlers.get()->data));
}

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
    const Role* role = roleOf(identifier);
    if (!role)
        return std::nullopt;
    if (auto entry = defaultHandler(QString::fromLatin1(role->contentType)))
        return entry;
    return m_index->findByCategories(QString::fromLatin1(role->categories).split(u';', Qt::SkipEmptyParts));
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
    const Role* role = roleOf(identifier);
    return role ? QString::fromLatin1(role->contentType) : QString();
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
    if (contentType.isEmpty())
        return std::nullopt;
    const QByteArray type = contentType.toUtf8();
    GObjectPtr<GAppInfo> info;
    if (contentType.startsWith(QLatin1String("x-scheme-handler/")))
        info.reset(g_app_info_get_default_for_uri_scheme(type.constData() + 17));
    else
        info.reset(g_app_info_get_default_for_type(type.constData(), FALSE));
    // The default for a type falls back to the handlers of the types it derives from: with no
    // calendar installed, text/calendar gets the plain-text editor. Only an application that
    // takes the type itself plays the role.
    if (info && !takesTypeItself(info.get(), type))
        info.reset(firstHandlerOfTypeItself(type));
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
