/*
 * Turns discovered candidates into opened touchpads. load() builds a reader only around a
 * discovery that reports itself available; createList() then asks it for candidates on each call
 * and tries to open them in turn, so one unreadable pad does not hide the others.
 */
#include "platform/touch/TouchpadReader.h"

#include "platform/touch/EvdevTouchpad.h"
#include "platform/touch/SystemTouchpadDiscovery.h"

#include <utility>

namespace quorbi::touch {

TouchpadReader::TouchpadReader(std::unique_ptr<TouchpadDiscovery> discovery)
    : m_discovery(std::move(discovery))
{
}

std::unique_ptr<TouchpadReader> TouchpadReader::load(std::unique_ptr<TouchpadDiscovery> discovery, QString* reason)
{
    // A null discovery is tested first and leaves `reason` untouched.
    if (!discovery || !discovery->isAvailable(reason))
        return nullptr;
    // The constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<TouchpadReader>(new TouchpadReader(std::move(discovery)));
}

std::unique_ptr<TouchpadReader> TouchpadReader::load(QString* reason)
{
    return load(std::make_unique<SystemTouchpadDiscovery>(), reason);
}

std::optional<std::vector<std::shared_ptr<TouchpadDevice>>> TouchpadReader::createList(QStringList* problems)
{
    QString reason;
    const auto candidates = m_discovery->candidates(&reason);
    if (!candidates) {
        if (problems && !reason.isEmpty())
            problems->append(reason);
        return std::nullopt;
    }
    std::vector<std::shared_ptr<TouchpadDevice>> devices;
    for (const TouchpadCandidate& candidate : *candidates) {
        QString problem;
        if (auto device = EvdevTouchpad::open(candidate, &problem))
            devices.push_back(std::move(device));
        else if (problems && !problem.isEmpty())
            problems->append(problem);
    }
    return devices;
}

} // namespace quorbi::touch
