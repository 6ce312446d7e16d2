#pragma once

#include "model/Shortcut.h"
#include "platform/log/Logger.h"
#include "radial/MenuContentSelection.h"
#include "radial/SlotAddress.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QUuid>

#include <memory>
#include <optional>

namespace quorbi {

class RingContent;
class RunningAppsFilter;
class ShortcutRepositoryProtocol;

// An edit-mode drag of a slot across the ring: the dragged shortcut follows the pointer to the
// nearest drawn place while its neighbours slide aside, shown through temporary positions; the
// release stores every moved shortcut, abandoning it stores nothing. Only one drag at a time,
// and none while the running-apps filter is on.
class SlotDragSession : public QObject {
    Q_OBJECT

public:
    // Everything given must outlive the session.
    SlotDragSession(const RingContent& content, const RunningAppsFilter& filter,
                    ShortcutRepositoryProtocol& shortcutRepository, log::Logger logger);

    const std::shared_ptr<Shortcut>& draggedShortcut() const { return m_draggedShortcut; }
    const std::optional<SlotAddress>& dragHoverPosition() const { return m_dragHoverPosition; }
    const TemporaryPositions& temporaryPositions() const { return m_temporaryPositions; }
    QSizeF dragOffset() const { return m_dragOffset; }
    // Written by the views: where the pointer holds the dragged slot.
    void setDragOffset(const QSizeF& offset);

    // Start, follow the pointer (in the ring view's coordinates, with the view's size; the target
    // is the nearest drawn place), release, abandon.
    void startDrag(std::shared_ptr<Shortcut> shortcut);
    void updateDragHover(QPointF location, QSizeF viewSize);
    void endDrag();
    void cancelDrag();
    void resetDragState();

    // The temporary positions for the dragged shortcut moved from one slot to another, its
    // neighbours sliding aside, computed from the stored positions. False, changing nothing,
    // when the slide would push a shortcut to or past its ring's capacity.
    bool calculateSlidingPositions(const QUuid& draggedId, SlotAddress from, SlotAddress to);
    // The same arithmetic over the given shortcuts and rings: every shortcut's place after the
    // move, or nothing when a shortcut would land at or past the capacity of its ring. Each slide
    // of a neighbour into another ring is logged (debug).
    static std::optional<TemporaryPositions> slidingPositions(const ShortcutList& shortcuts, const RingList& rings,
                                                              const QUuid& draggedId, SlotAddress from, SlotAddress to,
                                                              const log::Logger& logger);

signals:
    void draggedShortcutChanged();
    void dragHoverPositionChanged();
    void temporaryPositionsChanged();
    void dragOffsetChanged();
    // The release stored the moved shortcuts. The model reloads at once (a direct connection).
    void slotsSaved();

private:
    void setDraggedShortcut(std::shared_ptr<Shortcut> shortcut);
    void setDragHoverPosition(const std::optional<SlotAddress>& position);
    void setTemporaryPositions(TemporaryPositions positions);
    // The slot of the drawn place nearest to `location`, if one is near enough.
    std::optional<SlotAddress> nearestDrawnSlot(QPointF location, QPointF centre) const;

    const RingContent& m_content;
    const RunningAppsFilter& m_filter;
    ShortcutRepositoryProtocol& m_shortcutRepository;
    log::Logger m_logger;

    std::shared_ptr<Shortcut> m_draggedShortcut;
    std::optional<SlotAddress> m_dragHoverPosition;
    TemporaryPositions m_temporaryPositions;
    QSizeF m_dragOffset;
    std::optional<SlotAddress> m_dragOriginalPosition;
};

} // namespace quorbi
