/*
 * Keeps the ring's short-lived display state and moves it on through delayed scheduler callbacks.
 * Each setter returns early on an equal value, so its signal means a real change. The launch
 * marker runs as two chained steps tied to a generation number, while the entrance schedules both
 * its steps at once.
 */
#include "radial/RingPresentation.h"

#include "base/Scheduler.h"

#include <chrono>

namespace quorbi {

using std::chrono::milliseconds;

RingPresentation::RingPresentation(base::Scheduler& scheduler)
    : m_scheduler(scheduler)
{
}

void RingPresentation::setIsAnimating(bool value)
{
    if (m_isAnimating == value)
        return;
    m_isAnimating = value;
    emit isAnimatingChanged();
}

void RingPresentation::setIsMenuAnimationComplete(bool value)
{
    if (m_isMenuAnimationComplete == value)
        return;
    m_isMenuAnimationComplete = value;
    emit isMenuAnimationCompleteChanged();
}

void RingPresentation::setLaunchingShortcutId(const std::optional<QUuid>& id)
{
    if (m_launchingShortcutId == id)
        return;
    m_launchingShortcutId = id;
    emit launchingShortcutIdChanged();
}

void RingPresentation::setHoveredShortcutName(const std::optional<QString>& name)
{
    if (m_hoveredShortcutName == name)
        return;
    m_hoveredShortcutName = name;
    emit hoveredShortcutNameChanged();
}

// A launch at 0 ms is marked at 300 and cleared at 2300. If another follows at 1000, its marker
// replaces the first at 1300, and the first's clearing step at 2300 finds an old generation and
// leaves it alone until 3300.
void RingPresentation::markLaunch(const QUuid& shortcutId)
{
    const std::uint64_t generation = ++m_launchGeneration;
    m_scheduler.schedule(milliseconds(launchMarkDelayMs), this, [this, generation, shortcutId] {
        if (generation != m_launchGeneration)
            return;
        setLaunchingShortcutId(shortcutId);
        m_scheduler.schedule(milliseconds(launchMarkDurationMs), this, [this, generation] {
            if (generation == m_launchGeneration)
                setLaunchingShortcutId(std::nullopt);
        });
    });
}

void RingPresentation::startEntrance()
{
    // Both flags drop first; otherwise a repeated showing would find them already true and emit
    // nothing.
    setIsAnimating(false);
    setIsMenuAnimationComplete(false);
    m_scheduler.schedule(milliseconds(animationStartDelayMs), this, [this] { setIsAnimating(true); });
    m_scheduler.schedule(milliseconds(animationCompleteDelayMs), this, [this] { setIsMenuAnimationComplete(true); });
}

void RingPresentation::endShowing()
{
    setIsMenuAnimationComplete(false);
    // Clearing the marker is not enough: a launch still within its 300 ms delay would set it after
    // the hide.
    ++m_launchGeneration;
    setLaunchingShortcutId(std::nullopt);
    setIsAnimating(false);
}

} // namespace quorbi
