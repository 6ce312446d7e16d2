#include "triggers/TrackpadGestureManager.h"

#include "base/MonotonicClock.h"
#include "platform/touch/TouchpadReader.h"
#include "shared/AppLogger.h"

#include <QThread>

#include <algorithm>

namespace quorbi::triggers {

namespace {

const std::int64_t maxTapMicros = *base::wholeMicroseconds(TrackpadGestureManager::maxTapDuration);
const std::int64_t doubleTapMicros = *base::wholeMicroseconds(TrackpadGestureManager::doubleTapWindow);
const std::int64_t debounceMicros = *base::wholeMicroseconds(TrackpadGestureManager::debounceDuration);

void assertGuiThread([[maybe_unused]] const QObject* owner)
{
    Q_ASSERT(QThread::currentThread() == owner->thread());
}

} // namespace

TrackpadGestureManager::TrackpadGestureManager(std::shared_ptr<const base::MonotonicClock> clock, SupportLoader loader,
                                               std::shared_ptr<ActiveTrackpadManager> active, QObject* parent)
    : TrackpadGestureManaging(parent)
    , m_clock(clock ? std::move(clock) : std::make_shared<base::SteadyClock>())
    , m_loader(loader ? std::move(loader)
                      : SupportLoader([](QString* reason) -> std::unique_ptr<touch::TouchpadSupport> {
                            return touch::TouchpadReader::load(reason);
                        }))
    , m_active(active ? std::move(active) : std::make_shared<ActiveTrackpadManager>())
{
}

TrackpadGestureManager::~TrackpadGestureManager()
{
    stopListening();
}

bool TrackpadGestureManager::registerGesture(const QString& text)
{
    assertGuiThread(this);
    const auto gesture = fromRawValue<TrackpadGesture>(text);
    if (!gesture) {
        AppLogger::hotkey().error("TrackpadGestureManager: Unknown gesture string: %s", text);
        return false;
    }
    m_registeredGesture = gesture;
    resetGestureState();
    AppLogger::hotkey().info("TrackpadGestureManager: Registered gesture %s", rawValue(*gesture));
    return true;
}

void TrackpadGestureManager::unregisterGesture()
{
    assertGuiThread(this);
    m_registeredGesture.reset();
    resetGestureState();
    AppLogger::hotkey().info("TrackpadGestureManager: Unregistered trackpad gesture");
}

void TrackpadGestureManager::resetGestureState()
{
    m_maxFingersThisContact = 0;
    m_fingersDown = false;
    m_contactStartTime = 0.0;
    m_lastTapTime = 0.0;
    m_accumulatedTaps = 0;
    m_lastTriggerTime.reset();
    m_fingerStartPositions.clear();
    m_maxMovementSqThisContact = 0.0f;
}

bool TrackpadGestureManager::loadTouchpadSupport()
{
    QString reason;
    m_support = m_loader(&reason);
    if (!m_support) {
        // A machine without touchpad input stays without it: the load is tried again on each
        // start, since a pad may come, but why it failed is told only with the first warning.
        if (!m_hasLoggedNoTrackpadWarning)
            AppLogger::hotkey().error("TrackpadGestureManager: touchpad input unavailable: %s", reason);
        return false;
    }
    return true;
}

void TrackpadGestureManager::warnOnce(const char* message)
{
    if (m_hasLoggedNoTrackpadWarning)
        return;
    m_hasLoggedNoTrackpadWarning = true;
    AppLogger::hotkey().error(message);
}

void TrackpadGestureManager::startListening()
{
    assertGuiThread(this);
    if (!m_registeredGesture || m_isListening)
        return;
    // The three start problems keep the program's long-standing log texts; here they mean: no
    // input-device interface on this machine, the device nodes cannot be listed, and no touchpad
    // that can be read (none present, or no access to its node).
    if (!m_support && !loadTouchpadSupport()) {
        warnOnce("TrackpadGestureManager: MultitouchSupport unavailable — three-finger tap trigger cannot start");
        return;
    }

    QStringList problems;
    auto devices = m_support->createList(&problems);
    // Why a pad was passed over (most often: no read access to its event node) matters to
    // whoever debugs a silent trigger, but not on every start.
    for (const QString& problem : problems)
        AppLogger::hotkey().debug("TrackpadGestureManager: cannot read touchpad: %s", problem);
    if (!devices) {
        warnOnce("TrackpadGestureManager: MTDeviceCreateList returned nil — no multitouch trackpad available");
        return;
    }
    std::erase(*devices, nullptr);
    if (devices->empty()) {
        warnOnce("TrackpadGestureManager: No multitouch trackpad found — three-finger tap trigger requires a "
                 "Multi-Touch trackpad");
        return;
    }

    m_active->setManager(this);
    m_devices = std::move(*devices);
    for (const auto& device : m_devices)
        device->start([active = m_active](const touch::ContactFrame& frame) { active->deliver(frame); });

    m_isListening = true;
    m_hasLoggedNoTrackpadWarning = false;
    AppLogger::hotkey().info("TrackpadGestureManager: Listening for %s on %ld trackpad device(s)",
                             rawValue(*m_registeredGesture), static_cast<long>(m_devices.size()));
}

void TrackpadGestureManager::stopListening()
{
    assertGuiThread(this);
    if (m_support) {
        for (const auto& device : m_devices)
            device->stop();
    }
    m_devices.clear();
    m_isListening = false;
    m_active->release(this);
}

void TrackpadGestureManager::handleContactFrame(std::span<const touch::TouchContact> contacts, double timestamp)
{
    assertGuiThread(this);
    if (!m_registeredGesture)
        return;

    // Between contacts the per-contact state is empty: the end of a contact and a reset clear it.
    int touching = 0;
    for (const touch::TouchContact& contact : contacts) {
        if (!contact.touching)
            continue;
        ++touching;
        const auto start = m_fingerStartPositions.find(contact.identifier);
        if (start == m_fingerStartPositions.end()) {
            m_fingerStartPositions.emplace(contact.identifier, std::make_pair(contact.x, contact.y));
            continue;
        }
        const float dx = contact.x - start->second.first;
        const float dy = contact.y - start->second.second;
        m_maxMovementSqThisContact = std::max(m_maxMovementSqThisContact, dx * dx + dy * dy);
    }
    if (touching >= 1) {
        if (!m_fingersDown) {
            m_fingersDown = true;
            m_contactStartTime = timestamp;
        }
        m_maxFingersThisContact = std::max(m_maxFingersThisContact, touching);
        return;
    }

    // No finger touches: the contact, if there was one, has ended.
    if (!m_fingersDown)
        return;
    m_fingersDown = false;
    const auto duration = base::wholeMicroseconds(timestamp - m_contactStartTime);
    const float movementSq = m_maxMovementSqThisContact;
    const int fingers = m_maxFingersThisContact;
    m_maxFingersThisContact = 0;
    m_fingerStartPositions.clear();
    m_maxMovementSqThisContact = 0.0f;

    const bool isTap =
        duration && *duration <= maxTapMicros && fingers == 3 && movementSq <= maxTapMovement * maxTapMovement;
    if (!isTap) {
        m_accumulatedTaps = 0;
        return;
    }

    if (m_accumulatedTaps >= 1) {
        const auto gap = base::wholeMicroseconds(timestamp - m_lastTapTime);
        if (!gap || *gap > doubleTapMicros)
            m_accumulatedTaps = 0;
    }
    ++m_accumulatedTaps;
    m_lastTapTime = timestamp;

    const TrackpadGesture gesture = *m_registeredGesture;
    if (m_accumulatedTaps < tapsNeeded(gesture))
        return;
    m_accumulatedTaps = 0;

    const double now = m_clock->now();
    if (m_lastTriggerTime) {
        const auto sinceTrigger = base::wholeMicroseconds(now - *m_lastTriggerTime);
        if (sinceTrigger && *sinceTrigger < debounceMicros)
            return;
    }
    m_lastTriggerTime = now;
    AppLogger::hotkey().info("TrackpadGestureManager: %s detected — opening menu", rawValue(gesture));
    // The ring is toggled on a later turn of the event loop, never from inside the frame.
    QMetaObject::invokeMethod(
        this, [this] { emit trackpadGestureDetected(); }, Qt::QueuedConnection);
}

} // namespace quorbi::triggers
