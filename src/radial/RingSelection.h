#pragma once

#include "model/Shortcut.h"
#include "platform/log/Logger.h"
#include "radial/ArrowKeyDirection.h"
#include "radial/MenuContentSelection.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace quorbi {

class RingContent;

// The selected slot: the active ring and the index of the slot among that ring's shown
// shortcuts, moved one step at a time by the wheel and the arrow keys (across rings that show
// something, going round), where a fresh showing starts, and the last launched slot, kept for the
// next showing (memory only).
class RingSelection : public QObject {
    Q_OBJECT

public:
    // The content must outlive the selection.
    RingSelection(const RingContent& content, log::Logger logger);

    std::int64_t activeIndex() const { return m_activeIndex; }
    std::int64_t activeRingIndex() const { return m_activeRingIndex; }

    const std::optional<QString>& lastSelectedBundleId() const { return m_lastSelectedBundleId; }
    std::optional<std::int64_t> lastSelectedRingIndex() const { return m_lastSelectedRingIndex; }
    std::optional<std::int64_t> lastSelectedPositionInRing() const { return m_lastSelectedPositionInRing; }

    // The next ring after (or, reversed, before) `currentRingIndex` that shows anything, going
    // round; never the current ring. The first visible ring when the current one is not visible.
    std::optional<std::int64_t> nextRingWithShortcuts(std::int64_t currentRingIndex, bool reverse) const;
    // One step per event, whatever its size; a delta of 0 (or not a number) does nothing.
    void navigateWithScroll(double delta);
    void navigateWithArrowKey(ArrowKeyDirection direction);

    // The starting selection of a freshly shown ring: 6 for exactly eight slots, else 0.
    void applyShortcuts(const ShortcutList& shortcuts);
    // Where a fresh showing starts: the first ring (or, when it shows nothing, the lowest ring of
    // any shortcut) at its starting slot, or the last launched slot when the settings ask for it.
    void selectForShowing();

    // The selected slot's shortcut, for Return. Null when navigation is off, when the active ring
    // shows nothing, or when the selection lies outside the ring (which resets it to the first
    // slot); the last two are logged.
    std::shared_ptr<Shortcut> shortcutToLaunch();
    // Remembers the launched slot for the next showing.
    void rememberLaunch(const Shortcut& shortcut);

signals:
    void activeIndexChanged();
    void activeRingIndexChanged();

private:
    void setActiveIndex(std::int64_t value);
    void setActiveRingIndex(std::int64_t value);
    void step(bool forward);
    // Only an explicit false in the settings turns navigation (and Return) off.
    bool navigationEnabled() const;

    const RingContent& m_content;
    log::Logger m_logger;
    std::int64_t m_activeIndex = 0;
    std::int64_t m_activeRingIndex = 0;
    std::optional<QString> m_lastSelectedBundleId;
    std::optional<std::int64_t> m_lastSelectedRingIndex;
    std::optional<std::int64_t> m_lastSelectedPositionInRing;
};

} // namespace quorbi
