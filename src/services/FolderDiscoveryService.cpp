/*
 * Builds the folder list on a worker from the standard locations, the home folder and the custom
 * folders copied out of the settings, then publishes it on the service's side if no newer load has
 * begun. Every icon goes through IconState::icon, which tries the cache, the folder's extended
 * attribute, the desktop's provider and a built-in symbol in that order. That state is held by
 * shared pointer and used from several threads at once, so it can outlive the service.
 * addCustomFolder writes to the settings before the list changes.
 */
#include "services/FolderDiscoveryService.h"

#include "base/WorkerTask.h"

#include "model/MainThread.h"
#include "platform/store/StoreValue.h"
#include "services/CatalogueOrder.h"
#include "services/IconCache.h"
#include "shared/AppLogger.h"
#include "shared/symbols/Symbols.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPalette>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QUrl>

#include <array>
#include <sys/xattr.h>

namespace quorbi {

namespace {

constexpr int iconSide = 128;

struct StandardFolder {
    const char* name;
    QStandardPaths::StandardLocation location;
};

// These fixed names are what the list shows and sorts by, whatever the folder is called on disk.
const std::array<StandardFolder, 6> standardFolderTable{{
    {"Desktop", QStandardPaths::DesktopLocation},
    {"Documents", QStandardPaths::DocumentsLocation},
    {"Downloads", QStandardPaths::DownloadLocation},
    {"Movies", QStandardPaths::MoviesLocation},
    {"Music", QStandardPaths::MusicLocation},
    {"Pictures", QStandardPaths::PicturesLocation},
}};

struct FolderSpot {
    QString name;
    QString path;
};

} // namespace

// Runs on several threads at once for different paths, or even the same one. Two threads that both
// miss do the work twice and store under the same key.
std::optional<QByteArray> FolderDiscoveryService::IconState::icon(const QString& path)
{
    if (auto cached = cache.object(path))
        return cached;
    // The lock covers just the lookup, not the attribute read or the drawing, so that parallel
    // icon work does not queue behind one slow folder.
    bool knownWithout = false;
    {
        std::lock_guard lock(noCustomIconLock);
        knownWithout = noCustomIconCache.contains(path);
    }
    if (!knownWithout) {
        std::optional<QImage> custom;
        if (const auto attribute = folderIconAttribute(path))
            custom = customFolderIconImage(*attribute, textColor);
        if (custom) {
            AppLogger::app().info("✅ Found custom folder icon from extended attribute (Tahoe format) for: %s", path);
            const auto data = IconCache::resizedPNGData(*custom, iconSide, iconSide);
            // A failed conversion ends the call without trying the provider and without marking
            // the path, so the next call reads the attribute again.
            if (!data) {
                AppLogger::app().error("Failed to convert icon to PNG");
                return std::nullopt;
            }
            cache.insert(path, *data, static_cast<std::size_t>(data->size()));
            return data;
        }
        // Reached when the attribute is missing or names no picture. Later calls for this path
        // skip the attribute and go straight to the provider, even after its cached icon has been
        // evicted.
        std::lock_guard lock(noCustomIconLock);
        noCustomIconCache.insert(path);
    }
    auto data = provider->iconDataForPath(path);
    // A desktop without a folder picture (no icon theme, or one that lacks it) still shows a
    // folder as a folder, also a standard one not made yet: our own symbol is its icon, and
    // that is no failure.
    if (!data) {
        if (const auto symbol = Symbols::image(QStringLiteral("folder"), iconSide, iconSide))
            data = IconCache::resizedPNGData(*symbol, iconSide, iconSide);
    }
    if (!data) {
        AppLogger::app().error("Could not get icon for folder: %s", path);
        return std::nullopt;
    }
    cache.insert(path, *data, static_cast<std::size_t>(data->size()));
    return data;
}

FolderDiscoveryService::FolderDiscoveryService(SettingsRepositoryProtocol& settingsRepository,
                                               std::shared_ptr<const WorkspaceIconProvider> icons, QObject* parent)
    : QObject(parent)
    , m_settingsRepository(settingsRepository)
    , m_icons(std::make_shared<IconState>())
{
    m_icons->provider = std::move(icons);
    // Emoji are drawn on worker threads, which read this copy instead of the application's
    // palette.
    m_icons->textColor = QGuiApplication::palette().color(QPalette::WindowText);
}

void FolderDiscoveryService::loadFolders()
{
    assertMainThread();
    const quint64 request = ++m_newestRequest;
    setLoading(true);
    // Copied before the worker starts, so the settings object is not read off the main thread.
    const std::vector<CustomFolderData> custom = m_settingsRepository.getSettings()->customFolders();

    base::runOnWorker(
        this,
        [custom, icons = m_icons] {
            std::vector<DiscoveredFolder> folders = standardFolders(icons);
            // The standard folders are entered first: a custom folder with the same path key is
            // skipped, and the standard entry stays in the list.
            QSet<QString> listed;
            for (const DiscoveredFolder& folder : folders)
                listed.insert(CatalogueOrder::pathKey(folder.path()));
            for (const CustomFolderData& entry : custom) {
                if (!QFileInfo::exists(entry.path())) {
                    AppLogger::app().error("Custom folder no longer exists, skipping: %s", entry.path());
                    continue;
                }
                const QString key = CatalogueOrder::pathKey(entry.path());
                if (listed.contains(key))
                    continue;
                // The key is added only for folders that exist, and it also makes a second custom
                // entry for the same path drop out.
                listed.insert(key);
                auto iconData = entry.iconData() ? entry.iconData() : icons->icon(entry.path());
                folders.emplace_back(QUrl::fromLocalFile(entry.path()).fileName(), entry.path(), std::move(iconData),
                                     false);
            }
            CatalogueOrder::sortByName(folders);
            return folders;
        },
        [this, request](std::vector<DiscoveredFolder> folders) {
            // An older load returns without clearing the loading state, because the newer one is
            // still running and will clear it.
            if (request != m_newestRequest)
                return;
            m_discoveredFolders = std::move(folders);
            emit discoveredFoldersChanged();
            // Set before setLoading emits isLoadingChanged, so a listener to that signal already
            // sees hasLoadedFolders as true. On the first load, listeners to
            // discoveredFoldersChanged still see it as false.
            m_hasLoadedFolders = true;
            setLoading(false);
        });
}

std::vector<DiscoveredFolder> FolderDiscoveryService::standardFolders() const
{
    return standardFolders(m_icons);
}

std::vector<DiscoveredFolder> FolderDiscoveryService::standardFolders(const std::shared_ptr<IconState>& icons)
{
    QList<FolderSpot> spots;
    for (const StandardFolder& row : standardFolderTable) {
        const QStringList found = QStandardPaths::standardLocations(row.location);
        // The first location is the one of highest priority. A location the platform cannot
        // resolve is left out, but whether the folder exists is not tested here.
        if (!found.isEmpty() && !found.first().isEmpty())
            spots.append({QString::fromLatin1(row.name), found.first()});
    }
    const QString home = QDir::homePath();
    // The home folder is named after the last part of its path: /home/user is listed as "user".
    spots.append({QFileInfo(home).fileName(), home});

    // Blocks until each spot has its icon and keeps the order of the input. The lambda holds its
    // own reference to the icon state.
    const QList<DiscoveredFolder> made = QtConcurrent::blockingMapped(spots, [icons](const FolderSpot& spot) {
        return DiscoveredFolder(spot.name, spot.path, icons->icon(spot.path), true);
    });
    std::vector<DiscoveredFolder> folders(made.cbegin(), made.cend());
    CatalogueOrder::sortByName(folders);
    return folders;
}

std::optional<QByteArray> FolderDiscoveryService::folderIcon(const QString& path) const
{
    return m_icons->icon(path);
}

std::function<std::optional<QByteArray>(const QString&)> FolderDiscoveryService::folderIconMaker() const
{
    // The returned function captures the shared state and not this, which is what lets it run
    // after the service is destroyed.
    return [icons = m_icons](const QString& path) { return icons->icon(path); };
}

bool FolderDiscoveryService::isKnownWithoutCustomIcon(const QString& path) const
{
    std::lock_guard lock(m_icons->noCustomIconLock);
    return m_icons->noCustomIconCache.contains(path);
}

void FolderDiscoveryService::addCustomFolder(const DiscoveredFolder& folder)
{
    assertMainThread();
    for (const DiscoveredFolder& listed : m_discoveredFolders) {
        if (CatalogueOrder::samePath(listed.path(), folder.path()))
            return;
    }
    const auto settings = m_settingsRepository.getSettings();
    std::vector<CustomFolderData> custom = settings->customFolders();
    // The settings can hold a folder the list lacks, for example one that did not exist at the
    // last load. It then needs no second settings entry or save, only listing.
    const bool stored = std::any_of(custom.cbegin(), custom.cend(), [&](const CustomFolderData& entry) {
        return CatalogueOrder::samePath(entry.path(), folder.path());
    });
    if (!stored) {
        custom.emplace_back(folder.path(), folder.iconData());
        settings->setCustomFolders(custom);
        settings->setUpdatedAt(store::StoreDate::now());
        // The repository logs why a save failed; a folder it could not store is not listed.
        if (!m_settingsRepository.saveSettings())
            return;
    }
    if (m_isLoading) {
        // The load under way read the custom folders before this one and would publish a list
        // without it; a new load reads them all and supersedes it.
        if (!stored)
            loadFolders();
    } else {
        m_discoveredFolders.push_back(folder);
        emit discoveredFoldersChanged();
        CatalogueOrder::sortByName(m_discoveredFolders);
        emit discoveredFoldersChanged();
    }
    AppLogger::app().info("Added custom folder: %s at %s", folder.name(), folder.path());
}

std::vector<DiscoveredFolder> FolderDiscoveryService::filteredFolders(const QString& searchText, bool hideUsed,
                                                                      const QSet<QString>& usedPaths) const
{
    QSet<QString> used;
    for (const QString& path : usedPaths)
        used.insert(CatalogueOrder::pathKey(path));
    return CatalogueOrder::filtered(m_discoveredFolders, searchText, hideUsed, used,
                                    [](const DiscoveredFolder& f) { return CatalogueOrder::pathKey(f.path()); });
}

std::optional<QString> FolderDiscoveryService::folderIconAttribute(const QString& path)
{
    // The system call takes bytes, so the path is converted to the encoding Qt uses for file
    // names.
    const QByteArray file = QFile::encodeName(path);
    QByteArray buffer(1024, '\0');
    ssize_t length = getxattr(file.constData(), iconAttribute, buffer.data(), static_cast<size_t>(buffer.size()));
    // ERANGE means the value is longer than the 1024-byte buffer. A value of 3000 bytes fails the
    // first read, the call with size 0 reports 3000, and the buffer is made anew at that size.
    // Values above 1 MiB are given up, which bounds the allocation.
    if (length < 0 && errno == ERANGE) {
        const ssize_t needed = getxattr(file.constData(), iconAttribute, nullptr, 0);
        if (needed <= 0 || needed > 1024 * 1024)
            return std::nullopt;
        buffer = QByteArray(static_cast<qsizetype>(needed), '\0');
        // If the attribute grew or vanished since its size was asked, this read returns -1 and the
        // check below yields nothing.
        length = getxattr(file.constData(), iconAttribute, buffer.data(), static_cast<size_t>(buffer.size()));
    }
    if (length <= 0)
        return std::nullopt;
    // Cuts the unused zero bytes: a 16-byte value leaves 16 of the 1024. Without this they would
    // become part of the text and the JSON parser would reject it.
    buffer.truncate(static_cast<qsizetype>(length));
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(buffer);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QImage> FolderDiscoveryService::customFolderIconImage(const QString& attribute, const QColor& textColor)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(attribute.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // One member that is not a string rejects the whole object, so {"sym":"star","n":1} gives no
    // picture. An empty object passes this loop and ends at the last return.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
    }
    // Tested before "sym", so the emoji wins when both are present.
    if (object.contains(QLatin1String("emoji")))
        return emojiIconImage(object.value(QLatin1String("emoji")).toString(), textColor);
    if (object.contains(QLatin1String("sym"))) {
        const QString name = object.value(QLatin1String("sym")).toString();
        return Symbols::image(name, iconSide, iconSide);
    }
    return std::nullopt;
}

QImage FolderDiscoveryService::emojiIconImage(const QString& emoji, const QColor& textColor)
{
    QImage image(iconSide, iconSide, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before the text is drawn on it.
    image.fill(Qt::transparent);
    QFont font;
    font.setPixelSize(96);
    const QFontMetricsF metrics(font);
    // drawText takes the baseline, not the top, hence the added ascent. For text 110 wide and 112
    // high with an ascent of 90, x is (128 - 110) / 2 = 9 and y is (128 - 112) / 2 + 90 = 98. Text
    // larger than 128 gives a negative offset and is clipped equally on both sides.
    const qreal width = metrics.horizontalAdvance(emoji);
    const qreal height = metrics.height();
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(textColor);
    // Centred: the text's box starts (128 - w) / 2 from the left and (128 - h) / 2 from the top.
    painter.drawText(QPointF((iconSide - width) * 0.5, (iconSide - height) * 0.5 + metrics.ascent()), emoji);
    painter.end();
    return image;
}

void FolderDiscoveryService::setLoading(bool loading)
{
    m_isLoading = loading;
    emit isLoadingChanged();
}

} // namespace quorbi
