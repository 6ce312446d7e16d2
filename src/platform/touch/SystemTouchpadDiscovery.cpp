/*
 * Lists the event nodes of one directory as touchpad candidates, in up to two stages. candidates()
 * first asks udevTouchpads() for nodes tagged as touchpads; a non-empty answer is final and its
 * entries are marked known. If udev is switched off, fails or names nothing, the directory itself
 * is read and its event nodes are returned as not known. Both ways collect pairs of number and
 * path and share one sort, so the order follows the event number.
 */
#include "platform/touch/SystemTouchpadDiscovery.h"

#include <QDir>
#include <QFileInfo>

#include <libudev.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <utility>

namespace quorbi::touch {

namespace {

// One deleter for the three udev handle types, so each early return still drops the references
// taken so far.
struct UdevDeleter {
    void operator()(udev* context) const { udev_unref(context); }
    void operator()(udev_enumerate* enumerate) const { udev_enumerate_unref(enumerate); }
    void operator()(udev_device* device) const { udev_device_unref(device); }
};

// "event12" -> 12; anything else is not an event node.
std::optional<int> eventNumber(const QString& name)
{
    static const QString prefix = QStringLiteral("event");
    if (!name.startsWith(prefix) || name.size() == prefix.size())
        return std::nullopt;
    bool ok = false;
    // toInt() must accept the whole rest of the name: "event12x" fails here, while "event-1"
    // parses to -1 and is turned away by the sign test.
    const int number = QStringView(name).mid(prefix.size()).toInt(&ok);
    if (!ok || number < 0)
        return std::nullopt;
    return number;
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

SystemTouchpadDiscovery::SystemTouchpadDiscovery(QString directory, bool useUdev)
    : m_directory(QDir::cleanPath(directory))
    , m_useUdev(useUdev)
{
}

bool SystemTouchpadDiscovery::isAvailable(QString* reason) const
{
    if (QFileInfo::exists(m_directory))
        return true;
    if (reason)
        *reason = m_directory + QStringLiteral(" does not exist");
    return false;
}

std::optional<std::vector<QString>> SystemTouchpadDiscovery::udevTouchpads() const
{
    std::unique_ptr<udev, UdevDeleter> context(udev_new());
    if (!context)
        return std::nullopt;
    std::unique_ptr<udev_enumerate, UdevDeleter> enumerate(udev_enumerate_new(context.get()));
    if (!enumerate || udev_enumerate_add_match_subsystem(enumerate.get(), "input") < 0
        || udev_enumerate_add_match_property(enumerate.get(), "ID_INPUT_TOUCHPAD", "1") < 0
        || udev_enumerate_scan_devices(enumerate.get()) < 0)
        return std::nullopt;

    std::vector<QString> nodes;
    udev_list_entry* entry = nullptr;
    // The entries belong to the enumeration, so it has to outlive this loop.
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get()))
    {
        const char* syspath = udev_list_entry_get_name(entry);
        std::unique_ptr<udev_device, UdevDeleter> device(udev_device_new_from_syspath(context.get(), syspath));
        // The input subsystem also holds devices without a node, such as the parents of event
        // nodes; they are skipped.
        const char* node = device ? udev_device_get_devnode(device.get()) : nullptr;
        if (!node)
            continue;
        const QFileInfo info(QString::fromLocal8Bit(node));
        // Only nodes of the directory being searched, so a test directory is never mixed
        // with the machine's own devices.
        if (QDir::cleanPath(info.absolutePath()) == m_directory && eventNumber(info.fileName()))
            nodes.push_back(QDir::cleanPath(info.absoluteFilePath()));
    }
    return nodes;
}

std::optional<std::vector<TouchpadCandidate>> SystemTouchpadDiscovery::candidates(QString* reason) const
{
    std::vector<std::pair<int, QString>> numbered;
    auto sortedCandidates = [&numbered](bool known) {
        // Pairs compare by number first, so event2 comes before event10, which sorting by text
        // would reverse.
        std::sort(numbered.begin(), numbered.end());
        std::vector<TouchpadCandidate> result;
        result.reserve(numbered.size());
        for (const auto& item : numbered)
            result.push_back(TouchpadCandidate{item.second, known});
        return result;
    };

    if (m_useUdev) {
        // An empty list is treated like a failed query and falls through to the directory scan.
        if (const auto nodes = udevTouchpads(); nodes && !nodes->empty()) {
            // udevTouchpads() kept only names with a number, so the fallback 0 is not reached.
            for (const QString& node : *nodes)
                numbered.emplace_back(eventNumber(QFileInfo(node).fileName()).value_or(0), node);
            return sortedCandidates(true);
        }
    }

    // No database answer: every event node is a candidate. QDir cannot tell an unreadable
    // directory from an empty one, hence opendir.
    const QByteArray encoded = QFile::encodeName(m_directory);
    DIR* dir = opendir(encoded.constData());
    if (!dir) {
        if (reason)
            *reason = m_directory + QStringLiteral(": ") + errnoText(errno);
        return std::nullopt;
    }
    // Entries such as "." and "mouse0" have no event number and drop out here.
    while (const dirent* entry = readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (const auto number = eventNumber(name))
            numbered.emplace_back(*number, m_directory + QLatin1Char('/') + name);
    }
    closedir(dir);
    return sortedCandidates(false);
}

} // namespace quorbi::touch
