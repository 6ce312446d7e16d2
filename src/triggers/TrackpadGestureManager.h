#pragma once

#include "base/SteadyClock.h"
#include "platform/touch/ContactFrame.h"
#include "platform/touch/TouchpadSupport.h"
#include "triggers/ActiveTrackpadManager.h"
#include "triggers/TrackpadGesture.h"
#include "triggers/TrackpadGestureManaging.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorbi::triggers {

// Opens (or closes) the ring on a three-finger tap or double tap on a touchpad. Recognises the
// tap from the touchpad's contact frames: a contact counts as a tap when exactly three fingers
// were down at most, it lasted at most 0.35 s and no finger moved more than 0.05 of the pad
// from where it landed. Frames are read on the GUI thread, so the recogniser needs no lock.
//
// Every message goes to the "hotkey" log category.
class TrackpadGestureManager : public TrackpadGestureManaging {
    Q_OBJECT

public:
    // Loads the touchpad facility, or returns null and says why.
    using SupportLoader = std::function<std::unique_ptr<touch::TouchpadSupport>(QString* reason)>;

    static constexpr double maxTapDuration = 0.35;
    static constexpr double doubleTapWindow = 0.45;
    static constexpr double debounceDuration = 0.6;
    static constexpr float maxTapMovement = 0.05f;

    // `clock` times the debounce between triggers; tap durations come from the frames.
    // Without a loader the machine's touchpads are used. Of the managers sharing `active`, the
    // one that started listening last takes the frames of all their touchpads.
    explicit TrackpadGestureManager(
        std::shared_ptr<const base::MonotonicClock> clock = std::make_shared<base::SteadyClock>(),
        SupportLoader loader = {},
        std::shared_ptr<ActiveTrackpadManager> active = std::make_shared<ActiveTrackpadManager>(),
        QObject* parent = nullptr);
    ~TrackpadGestureManager() override;

    bool registerGesture(const QString& text) override;
    void unregisterGesture() override;
    virtual void resetGestureState();
    void startListening() override;
    void stopListening() override;

    // The recogniser: one contact frame with its time in seconds.
    virtual void handleContactFrame(std::span<const touch::TouchContact> contacts, double timestamp);

    bool isListening() const { return m_isListening; }
    std::optional<TrackpadGesture> registeredGesture() const { return m_registeredGesture; }
    std::size_t deviceCount() const { return m_devices.size(); }

private:
    bool loadTouchpadSupport();
    void warnOnce(const char* message);

    std::shared_ptr<const base::MonotonicClock> m_clock;
    SupportLoader m_loader;
    std::shared_ptr<ActiveTrackpadManager> m_active;

    std::unique_ptr<touch::TouchpadSupport> m_support;
    std::vector<std::shared_ptr<touch::TouchpadDevice>> m_devices;
    bool m_isListening = false;
    bool m_hasLoggedNoTrackpadWarning = false;
    std::optional<TrackpadGesture> m_registeredGesture;

    int m_maxFingersThisContact = 0;
    bool m_fingersDown = false;
    double m_contactStartTime = 0.0;
    double m_lastTapTime = 0.0;
    int m_accumulatedTaps = 0;
    std::optional<double> m_lastTriggerTime;
    std::unordered_map<std::int32_t, std::pair<float, float>> m_fingerStartPositions;
    float m_maxMovementSqThisContact = 0.0f;
};

} // namespace quorbi::triggers
