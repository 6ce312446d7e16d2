#pragma once

#include "platform/touch/TouchpadDiscovery.h"

namespace quorbi::touch {

// Finds touchpad nodes in a device directory (normally /dev/input): those the udev database
// classifies as touchpads (ID_INPUT_TOUCHPAD=1), or, when it names none (no database, as in a
// container), every event node, to be judged by its own capabilities once opened.
class SystemTouchpadDiscovery final : public TouchpadDiscovery {
public:
    static constexpr const char* defaultDirectory = "/dev/input";

    explicit SystemTouchpadDiscovery(QString directory = QString::fromLatin1(defaultDirectory), bool useUdev = true);

    bool isAvailable(QString* reason) const override;
    std::optional<std::vector<TouchpadCandidate>> candidates(QString* reason) const override;

    const QString& directory() const { return m_directory; }

private:
    std::optional<std::vector<QString>> udevTouchpads() const;

    QString m_directory;
    bool m_useUdev;
};

} // namespace quorbi::touch
