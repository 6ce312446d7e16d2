#pragma once

#include "components/AnimationEngine.h"
#include "radial/ContextMenuWidget.h"
#include "radial/RingFrame.h"
#include "radial/RingFrameBuilder.h"
#include "radial/RingHitTester.h"
#include "radial/RingPainter.h"
#include "radial/RingSlotActions.h"
#include "radial/RingViewInputs.h"
#include "radial/SlotPressGesture.h"

#include <QHash>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QDropEvent;

namespace quorbi::base {
class MonotonicClock;
}

namespace quorbi {

class IconCache;
class RadialMenuViewModel;
class RingInputCapture;
class Shortcut;
class WindowManager;

// The ring's one widget. Every model or window change becomes a new set of frame inputs; the
// frame builder animates towards them and the canvas paints the frame it gives at each engine
// step, over the blurred backdrop. The pointer is matched against that same frame: hover, the
// press that taps or long-presses a slot, the edit-mode drag of a slot, the remove button, the
// centre button, the context menus of the slots and the background circle, tooltips and drops.
// Keys, the wheel and the middle button reach the model through the ring's input capture while
// the ring is shown. Closing always goes through the model. GUI thread.
class RadialMenuView : public QWidget {
    Q_OBJECT
public:
    // Pointer travel, in canvas points, before an edit-mode press becomes a slot drag; a press on
    // the background or a button that travels this far is no click.
    static constexpr double editDragMinimumDistance = 10.0;

    // `model`, `windowManager` and `clock` must outlive the canvas; the canvas takes `capture`
    // as its child. The animations run on `clock`.
    RadialMenuView(RadialMenuViewModel* model, WindowManager* windowManager, RingInputCapture* capture,
                   const base::MonotonicClock& clock, IconCache& icons, QWidget* parent = nullptr);
    ~RadialMenuView() override;

    RingInputCapture* inputCapture() const { return m_capture; }
    AnimationEngine& animationEngine() { return m_engine; }
    // The ring as it stands at the engine's present time.
    RingFrame frame() const { return m_builder.frame(); }
    const QHash<QUuid, SlotViewState>& slotStates() const { return m_slotStates; }
    bool isCloseButtonHovered() const { return m_isCloseButtonHovered; }
    // The press on a slot; tests fire its timer by hand after moving the clock.
    SlotPressGesture& pressGesture() { return m_press; }

    // Whether a drag began in this process. By default: the drop event names its source, which
    // only a drag started by this process has. Tests that send drag events of their own, which
    // never have a source, stand in for it.
    using DragOriginCheck = std::function<bool(const QDropEvent& event)>;
    void setDragOriginCheck(DragOriginCheck check) { m_isOwnDrag = std::move(check); }

    // The menu a secondary click at `point` opens, its entries wired to their actions as of now;
    // null where there is none (the tap area, the centre button).
    std::unique_ptr<ContextMenuWidget> makeContextMenu(QPointF point);
    // The tooltip at `point`: a slot's name, the centre button's text, else empty.
    QString tooltipAt(QPointF point) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // A slot drag under way in edit mode, from the press on until the release.
    struct EditDrag {
        QUuid slotId;
        std::shared_ptr<Shortcut> shortcut;
        QPointF start;
        bool started = false;
    };

    void wireInputCapture();
    void watchModel();
    void menuVisibilityChanged(bool visible);
    void shownShortcutsChanged();
    // New frame inputs from the model and the canvas's own state.
    void refresh();
    // Asks for the part of the canvas that the frame now due changes to be painted again.
    void updateChangedArea();

    RingHit hitAt(QPointF point) const;
    // The slot a hit names (the slot itself or its remove button), in `frame`.
    static const RingFrame::Slot* slotOfHit(const RingFrame& frame, const RingHit& hit);
    std::shared_ptr<Ring> ringWithIndex(std::int64_t ringIndex) const;

    void updateHover(const RingHit& hit);
    void clearHover();
    void beginPress(const RingFrame::Slot& slot);
    void cancelPress();
    void cancelEditDrag();
    void tapToClose();

    bool acceptsDrag(const QDropEvent* event) const;
    // Marks the slot a drag is over (none: clears the mark).
    void setDropTarget(const std::optional<QUuid>& slotId);

    QPointer<RadialMenuViewModel> m_model;
    QPointer<WindowManager> m_windowManager;
    RingInputCapture* m_capture;
    AnimationEngine m_engine;
    RingFrameBuilder m_builder;
    RingPainter m_painter;
    RingSlotActions m_actions;

    QHash<QUuid, SlotViewState> m_slotStates;
    bool m_isCloseButtonHovered = false;
    std::optional<QUuid> m_hoveredSlot;
    std::optional<QUuid> m_dropTarget;
    DragOriginCheck m_isOwnDrag;

    SlotPressGesture m_press;
    std::optional<QUuid> m_pressedSlot;
    std::optional<EditDrag> m_editDrag;
    // What the left button went down on, and where; a click completes on the same element
    // without having travelled as far as a drag.
    std::optional<RingHit> m_leftPressHit;
    QPointF m_leftPressPoint;
    // The context menu open on the ring, if any; hiding the ring closes it.
    QPointer<ContextMenuWidget> m_openMenu;
    // The colour text the panel's tint was last read from.
    std::optional<QString> m_tintText;
    // The frame last asked to be painted: what differs from it is painted again.
    RingFrame m_requestedFrame;
};

} // namespace quorbi
