#pragma once

#include <QObject>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace quorbi {

namespace base {
class Scheduler;
}

// How the ring shows itself: the entrance animation of each showing, the launch marker on the
// slot that was just launched, and the name of the slot under the pointer.
class RingPresentation : public QObject {
    Q_OBJECT

public:
    // The delays of the launch marker and of the entrance.
    static constexpr int launchMarkDelayMs = 300;
    static constexpr int launchMarkDurationMs = 2000;
    static constexpr int animationStartDelayMs = 50;
    static constexpr int animationCompleteDelayMs = 600;

    // The scheduler must outlive the presentation.
    explicit RingPresentation(base::Scheduler& scheduler);

    bool isAnimating() const { return m_isAnimating; }
    bool isMenuAnimationComplete() const { return m_isMenuAnimationComplete; }
    const std::optional<QUuid>& launchingShortcutId() const { return m_launchingShortcutId; }
    const std::optional<QString>& hoveredShortcutName() const { return m_hoveredShortcutName; }
    // Written by the views.
    void setHoveredShortcutName(const std::optional<QString>& name);

    // Marks the launched slot a moment after the launch, for a while; a later launch or a hide
    // ends the marker early.
    void markLaunch(const QUuid& shortcutId);
    // A fresh showing: the entrance starts a moment later and completes after that.
    void startEntrance();
    // The ring was hidden: no entrance, no marker.
    void endShowing();

signals:
    void isAnimatingChanged();
    void isMenuAnimationCompleteChanged();
    void launchingShortcutIdChanged();
    void hoveredShortcutNameChanged();

private:
    void setIsAnimating(bool value);
    void setIsMenuAnimationComplete(bool value);
    void setLaunchingShortcutId(const std::optional<QUuid>& id);

    base::Scheduler& m_scheduler;
    bool m_isAnimating = false;
    bool m_isMenuAnimationComplete = false;
    std::optional<QUuid> m_launchingShortcutId;
    // A launch or a hide moves it on, so a pending marker step finds it is no longer current.
    std::uint64_t m_launchGeneration = 0;
    std::optional<QString> m_hoveredShortcutName;
};

} // namespace quorbi
