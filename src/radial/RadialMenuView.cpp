/*
 * Draws the ring menu and turns pointer, keyboard, drag and context menu input into calls on the
 * model or on m_actions. State flows one way: handlers change the model or the per-slot view
 * states, refresh feeds both to the frame builder, and updateChangedArea asks for a repaint of
 * what differs. Hit testing uses the builder's current frame, so input follows the elements while
 * they move. Presses, edit drags, hover and drop marks are kept by slot id, and must be dropped
 * when the ring hides or the slot disappears.
 */
#include "radial/RadialMenuView.h"

#include "model/Ring.h"
#include "model/Shortcut.h"
#include "radial/ContextMenuContent.h"
#include "radial/RadialMenuViewModel.h"
#include "radial/RingBackdrop.h"
#include "radial/RingInputCapture.h"
#include "radial/RingPanel.h"
#include "radial/SlotDropDecoder.h"
#include "radial/WindowManager.h"
#include "shared/AppLogger.h"
#include "shared/drag/DragPayload.h"
#include "shared/text/ColorText.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QLineF>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QToolTip>

#include <utility>

namespace quorbi {

// The model and the window manager may be null and are checked before use, but the capture must
// exist. The builder takes a reference to the animation engine, so the engine has to be
// constructed before it.
RadialMenuView::RadialMenuView(RadialMenuViewModel* model, WindowManager* windowManager, RingInputCapture* capture,
                               const base::MonotonicClock& clock, IconCache& icons, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_windowManager(windowManager)
    , m_capture(capture)
    , m_engine(clock)
    , m_builder(m_engine, icons)
    , m_actions(model, windowManager)
    , m_isOwnDrag([](const QDropEvent& event) { return event.source() != nullptr; })
    , m_press(clock)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setAcceptDrops(true);
    // The capture's handlers hold this view's pointer, so the view becomes its parent and their
    // lifetimes are tied together.
    capture->setParent(this);
    wireInputCapture();
    connect(&m_engine, &AnimationEngine::frame, this, &RadialMenuView::updateChangedArea);
    if (windowManager) {
        // The signal reports only later changes, so the current visibility has to be read once
        // here.
        capture->setEnabled(windowManager->isMenuVisible());
        connect(windowManager, &WindowManager::isMenuVisibleChanged, this, &RadialMenuView::menuVisibilityChanged);
        // A press that moved the panel is no press on a slot.
        connect(windowManager, &WindowManager::isDraggingWindowChanged, this, [this](bool dragging) {
            if (dragging) {
                cancelPress();
                refresh();
            }
        });
        if (RingPanel* panel = windowManager->menuWindow()) {
            connect(panel->backdrop(), &RingBackdrop::blurredChanged, this, qOverload<>(&QWidget::update));
            // The canvas fills the panel: its points are the panel's.
            panel->setPointerAreaSource([canvas = QPointer<RadialMenuView>(this)] {
                // The panel keeps this function and may call it after the view is gone. The
                // QPointer is null by then, and the answer is an empty region.
                return canvas ? RingHitTester::pointerArea(canvas->frame()) : QRegion();
            });
        }
    }
    watchModel();
    // The signals connected above announce changes only, so the first frame has to be built by
    // hand.
    refresh();
}

RadialMenuView::~RadialMenuView() = default;

// The handlers look at m_model when they run, not when they are wired, so input that arrives
// without a model is ignored. Escape is the exception: without a model, or outside edit mode, it
// closes the menu; in edit mode it only leaves that mode, so closing then takes a second press.
void RadialMenuView::wireInputCapture()
{
    m_capture->setEnableScrollMonitoring(true);
    m_capture->onScroll = [this](double delta) {
        if (m_model)
            m_model->navigateWithScroll(delta);
    };
    m_capture->onMiddleClick = [this] {
        if (m_model)
            m_model->launchActiveShortcut();
    };
    m_capture->onEnter = [this] {
        if (m_model)
            m_model->launchActiveShortcut();
    };
    m_capture->onEscape = [this] {
        if (m_model && m_model->isEditMode())
            m_model->exitEditMode();
        else
            m_actions.closeMenu();
    };
    m_capture->onArrowKey = [this](ArrowKeyDirection direction) {
        if (m_model)
            m_model->navigateWithArrowKey(direction);
    };
}

void RadialMenuView::watchModel()
{
    RadialMenuViewModel* model = m_model;
    if (!model)
        return;
    // All of these lead to the same full refresh. The braced list needs a single pointer type, so
    // a signal with a different signature cannot be added here and needs its own connect call.
    for (auto signal :
         {&RadialMenuViewModel::ringsChanged, &RadialMenuViewModel::settingsChanged,
          &RadialMenuViewModel::isAnimatingChanged, &RadialMenuViewModel::activeIndexChanged,
          &RadialMenuViewModel::activeRingIndexChanged, &RadialMenuViewModel::showOnlyRunningAppsChanged,
          &RadialMenuViewModel::runningAppBundleIdsChanged, &RadialMenuViewModel::isTogglingFilterChanged,
          &RadialMenuViewModel::badgesChanged, &RadialMenuViewModel::launchingShortcutIdChanged,
          &RadialMenuViewModel::longPressProgressChanged, &RadialMenuViewModel::longPressShortcutIdChanged,
          &RadialMenuViewModel::draggedShortcutChanged, &RadialMenuViewModel::temporaryPositionsChanged,
          &RadialMenuViewModel::hoveredShortcutNameChanged, &RadialMenuViewModel::isMenuAnimationCompleteChanged}) {
        connect(model, signal, this, &RadialMenuView::refresh);
    }
    // This signal does not go straight to refresh, because state held for slots that are no longer
    // shown has to be dropped before the next frame is built.
    connect(model, &RadialMenuViewModel::cachedVisibleShortcutsChanged, this, &RadialMenuView::shownShortcutsChanged);
    connect(model, &RadialMenuViewModel::isEditModeChanged, this, [this] {
        // Leaving edit mode abandons the model's slot drag; the pointer's part of it goes too.
        if (m_model && !m_model->isEditMode())
            m_editDrag.reset();
        refresh();
    });
}

void RadialMenuView::menuVisibilityChanged(bool visible)
{
    m_capture->setEnabled(visible);
    if (!visible) {
        // Nothing started on the ring may act once it is hidden, or on its next showing; a menu
        // left open would act on slots nobody sees.
        if (m_openMenu)
            m_openMenu->close();
        // These steps come before the model is prepared for hiding, so it still holds the long
        // press or drag that they call off.
        cancelPress();
        cancelEditDrag();
        // Without this, a button release that arrives after hiding would be matched with the old
        // press and could close the menu or remove a shortcut.
        m_leftPressHit.reset();
        clearHover();
        setDropTarget(std::nullopt);
        m_painter.releaseFrameCaches();
    }
    // Only changes count: the model is prepared for each showing and each hiding.
    if (m_model)
        m_model->prepareForPresentation(visible);
    refresh();
}

// Brings the view's own state in line with the shortcuts now shown. Presses and drags are called
// off through their cancel methods so that the gesture and the model hear of it; hover and drop
// marks are simply forgotten, as their slot states are erased further down.
void RadialMenuView::shownShortcutsChanged()
{
    if (!m_model)
        return;
    QSet<QUuid> shown;
    for (const auto& shortcut : m_model->cachedVisibleShortcuts()) {
        if (shortcut)
            shown.insert(shortcut->id());
    }
    if (m_pressedSlot && !shown.contains(*m_pressedSlot))
        cancelPress();
    if (m_editDrag && !shown.contains(m_editDrag->slotId))
        cancelEditDrag();
    if (m_hoveredSlot && !shown.contains(*m_hoveredSlot)) {
        m_hoveredSlot.reset();
        m_model->setHoveredShortcutName(std::nullopt);
    }
    if (m_dropTarget && !shown.contains(*m_dropTarget))
        m_dropTarget.reset();
    // Slot states are created on first use elsewhere in this class, so this is where entries of
    // vanished slots go. Without it the map would keep growing, and a slot that came back would
    // still look hovered or pressed. The iterator moves on either by increment or through erase,
    // never both.
    for (auto it = m_slotStates.begin(); it != m_slotStates.end();) {
        if (shown.contains(it.key()))
            ++it;
        else
            it = m_slotStates.erase(it);
    }
    refresh();
}

// Every change of model, view state, size or palette ends here. It gathers the inputs anew, lets
// the builder work out the frame, passes a changed tint to the panel and requests the repaint.
// Without a model it does nothing, and the last frame stays.
void RadialMenuView::refresh()
{
    if (!m_model)
        return;
    m_builder.update(RingViewInputs::fromModel(*m_model, QSizeF(size()), m_slotStates, m_isCloseButtonHovered,
                                               palette(), devicePixelRatioF()));
    if (RingPanel* panel = m_windowManager ? m_windowManager->menuWindow() : nullptr) {
        const QString tint = m_builder.inputs().settings->backgroundCircleColor();
        // The tint is compared as text, so the colour is parsed and handed to the panel only when
        // the setting differs from the last one applied.
        if (tint != m_tintText) {
            m_tintText = tint;
            panel->setTint(colorFromString(tint));
        }
    }
    updateChangedArea();
}

// Runs after each refresh and on each frame of the animation engine, so it must stay cheap.
void RadialMenuView::updateChangedArea()
{
    // Only the elements that changed are painted again, at their old and new places.
    RingFrame frame = RingPainter::withoutUnseenChanges(m_requestedFrame, m_builder.frame(), this);
    update(RingPainter::changedArea(m_requestedFrame, frame, this));
    // The old frame is replaced only after the changed area has been taken from it. What is stored
    // is the reduced frame and not the builder's, so the next comparison starts from what was last
    // requested for painting, and small shifts add up until they show.
    m_requestedFrame = std::move(frame);
    // Where the ring takes the pointer moves with its elements.
    if (RingPanel* panel = m_windowManager ? m_windowManager->menuWindow() : nullptr)
        panel->updateInputShape();
}

RingHit RadialMenuView::hitAt(QPointF point) const
{
    return RingHitTester::hitTest(m_builder.frame(), point);
}

// Gives the slot under a hit, counting a delete button as part of its slot. A slot without a
// shortcut gives null, so callers may use the shortcut unchecked. The result points into the given
// frame, so callers hold the frame in a local variable for as long as they use the slot.
const RingFrame::Slot* RadialMenuView::slotOfHit(const RingFrame& frame, const RingHit& hit)
{
    if (hit.kind != RingHit::Kind::slot && hit.kind != RingHit::Kind::deleteButton)
        return nullptr;
    const RingFrame::Slot* slot = frame.slotWithId(hit.slotId);
    return slot && slot->shortcut ? slot : nullptr;
}

// Looks for the ring's own index, not its place in the list, so the two may differ. The first
// match wins, and null means no such ring.
std::shared_ptr<Ring> RadialMenuView::ringWithIndex(std::int64_t ringIndex) const
{
    if (!m_model)
        return nullptr;
    for (const auto& ring : m_model->rings()) {
        if (ring && ring->index() == ringIndex)
            return ring;
    }
    return nullptr;
}

// ---- Hover ----

void RadialMenuView::updateHover(const RingHit& hit)
{
    // A delete button counts as its slot here, so moving from an icon onto its button keeps the
    // slot hovered and changes only the button's flag.
    std::optional<QUuid> slotId;
    QString slotName;
    if (hit.kind == RingHit::Kind::slot || hit.kind == RingHit::Kind::deleteButton) {
        const RingFrame frame = m_builder.frame();
        if (const RingFrame::Slot* slot = slotOfHit(frame, hit)) {
            slotId = slot->id;
            slotName = slot->shortcut->name();
        }
    }
    bool changed = false;
    if (slotId != m_hoveredSlot) {
        changed = true;
        // The slot being left is cleared before the new one is marked. In the other order,
        // clearing the name would wipe the one just set for the new slot.
        if (const std::optional<QUuid> left = std::exchange(m_hoveredSlot, std::nullopt)) {
            SlotViewState& state = m_slotStates[*left];
            state.isHovered = false;
            state.isDeleteButtonHovered = false;
            if (m_model)
                m_model->setHoveredShortcutName(std::nullopt);
        }
        if (slotId) {
            m_hoveredSlot = slotId;
            m_slotStates[*slotId].isHovered = true;
            if (m_model)
                m_model->setHoveredShortcutName(slotName);
        }
    }
    if (slotId) {
        const bool overDeleteButton = hit.kind == RingHit::Kind::deleteButton;
        SlotViewState& state = m_slotStates[*slotId];
        if (state.isDeleteButtonHovered != overDeleteButton) {
            state.isDeleteButtonHovered = overDeleteButton;
            changed = true;
        }
    }
    const bool overCloseButton = hit.kind == RingHit::Kind::closeButton;
    if (overCloseButton != m_isCloseButtonHovered) {
        m_isCloseButtonHovered = overCloseButton;
        changed = true;
    }
    // Mouse moves arrive often and mostly stay within one element, so a frame is built only when
    // some hover flag has changed.
    if (changed)
        refresh();
}

void RadialMenuView::clearHover()
{
    // Going through the usual path with a default hit also clears the name in the model and the
    // flags of the slot being left, which resetting the members alone would not.
    updateHover(RingHit{});
}

void RadialMenuView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    clearHover();
}

// ---- Pointer ----

void RadialMenuView::beginPress(const RingFrame::Slot& slot)
{
    // A press already under way is kept, and a second one does not replace its callbacks.
    if (m_press.isPressing())
        return;
    // The callbacks run after the caller's frame is gone, so they capture copies of the id,
    // shortcut and menu id and never the slot reference.
    const QUuid id = slot.id;
    const std::shared_ptr<Shortcut> shortcut = slot.shortcut;
    const std::shared_ptr<Ring> ring = ringWithIndex(slot.address.ringIndex);
    const std::optional<QUuid> menuId = ring ? ring->menuId() : std::nullopt;

    SlotPressGesture::Callbacks callbacks;
    callbacks.onTap = [this, shortcut, menuId] { m_actions.tap(*shortcut, menuId); };
    callbacks.onUpdateLongPress = [this, id](double progress) {
        if (!m_model)
            return;
        m_model->setLongPressProgress(progress);
        m_model->setLongPressShortcutId(id);
    };
    // The press turns into edit mode while the button is still down. The pressed mark is removed
    // first, so the slot is not drawn as pressed in edit mode, and only if this slot still holds
    // it.
    callbacks.onEnterEditMode = [this, id] {
        if (m_pressedSlot == id) {
            m_slotStates[id].isPressing = false;
            m_pressedSlot.reset();
        }
        if (m_model)
            m_model->enterEditMode();
        refresh();
    };
    // The model has one long press id for the whole ring. Comparing it with this slot's id tells
    // the gesture whether the progress shown is still its own.
    callbacks.ownsLongPress = [this, id] { return m_model && m_model->longPressShortcutId() == id; };

    m_pressedSlot = id;
    m_slotStates[id].isPressing = true;
    m_press.press(std::move(callbacks));
    refresh();
}

// Stops the gesture and removes the pressed mark, but does not refresh; callers do that once their
// other changes are made. The state is looked up with find, so a slot whose entry is gone does not
// get a new one.
void RadialMenuView::cancelPress()
{
    m_press.cancel();
    if (const std::optional<QUuid> pressed = std::exchange(m_pressedSlot, std::nullopt)) {
        if (auto it = m_slotStates.find(*pressed); it != m_slotStates.end())
            it->isPressing = false;
    }
}

// The member is emptied before the model is told, so signals sent by cancelDrag find no drag here.
// A drag that never passed the minimum distance was never announced to the model and needs no
// cancelling.
void RadialMenuView::cancelEditDrag()
{
    const std::optional<EditDrag> drag = std::exchange(m_editDrag, std::nullopt);
    if (drag && drag->started && m_model && m_model->draggedShortcut())
        m_model->cancelDrag();
}

void RadialMenuView::tapToClose()
{
    if (m_windowManager) {
        // The click ended a drag of the panel, or came right after one.
        if (m_windowManager->isDraggingWindow() || m_windowManager->isInDragCooldown())
            return;
    }
    // In edit mode a click outside the slots only leaves that mode, so closing the menu takes
    // another click.
    if (m_model && m_model->isEditMode()) {
        m_model->exitEditMode();
        return;
    }
    m_actions.closeMenu();
}

void RadialMenuView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    const QPointF point = event->position();
    const RingFrame frame = m_builder.frame();
    const RingHit hit = RingHitTester::hitTest(frame, point);
    // The hit and the point are kept for every left press, not just those on slots, because the
    // release handler decides on close, delete and background clicks by comparing both ends.
    m_leftPressHit = hit;
    m_leftPressPoint = point;
    if (hit.kind != RingHit::Kind::slot || !m_model)
        return;
    const RingFrame::Slot* slot = slotOfHit(frame, hit);
    if (!slot)
        return;
    // The same press means two things: in edit mode it may become a drag, which starts only once
    // the pointer has moved far enough; otherwise it starts the gesture that tells a tap from a
    // long press.
    if (m_model->isEditMode())
        m_editDrag = EditDrag{slot->id, slot->shortcut, point, false};
    else
        beginPress(*slot);
}

void RadialMenuView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    // While an edit drag is pending or running, moves go to it alone and hover stays as it was.
    // Moves below the minimum distance do nothing, so a slightly unsteady click does not start a
    // drag.
    if (m_editDrag && event->buttons().testFlag(Qt::LeftButton)) {
        if (!m_editDrag->started) {
            if (QLineF(m_editDrag->start, point).length() < editDragMinimumDistance)
                return;
            // The flag is set before the model is called, because startDrag may send signals that
            // clear m_editDrag, after which it could no longer be written to.
            m_editDrag->started = true;
            if (m_model)
                m_model->startDrag(m_editDrag->shortcut);
        }
        // The model may have abandoned the drag in the meantime.
        if (m_editDrag && m_model)
            m_model->updateDragHover(point, QSizeF(size()));
        return;
    }
    updateHover(hitAt(point));
}

// Settles a left release in a fixed order: a started edit drag first, then a running press
// gesture, then a plain click. An edit drag that never started falls through and ends as a click
// on a slot, which does nothing.
void RadialMenuView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    const std::optional<RingHit> pressed = std::exchange(m_leftPressHit, std::nullopt);

    if (const std::optional<EditDrag> drag = std::exchange(m_editDrag, std::nullopt); drag && drag->started) {
        // A drag the model refused (the running-apps filter is on) or has abandoned has nothing to end.
        if (m_model && m_model->draggedShortcut())
            m_model->endDrag();
        return;
    }

    if (m_press.isPressing()) {
        const bool movedPanel =
            m_windowManager && (m_windowManager->isDraggingWindow() || m_windowManager->isInDragCooldown());
        // The release that ends a move of the panel must not launch the slot under the pointer, so
        // the press is cancelled instead of released.
        if (movedPanel) {
            cancelPress();
        } else {
            if (const std::optional<QUuid> slot = std::exchange(m_pressedSlot, std::nullopt))
                m_slotStates[*slot].isPressing = false;
            // May launch, which hides the ring: nothing of this canvas is read after it.
            m_press.release();
        }
        refresh();
        return;
    }

    // A pointer that travelled the drag distance or more is no click, even if it ends on the same
    // element.
    if (!pressed || QLineF(m_leftPressPoint, event->position()).length() >= editDragMinimumDistance)
        return;
    const RingFrame frame = m_builder.frame();
    const RingHit hit = RingHitTester::hitTest(frame, event->position());
    switch (pressed->kind) {
    case RingHit::Kind::deleteButton:
        // The whole hit is compared, not just its kind: pressing one slot's delete button and
        // releasing on another's removes nothing.
        if (hit == *pressed && m_model) {
            if (const RingFrame::Slot* slot = slotOfHit(frame, hit))
                m_model->removeShortcut(slot->shortcut);
        }
        break;
    case RingHit::Kind::closeButton:
        if (hit.kind == RingHit::Kind::closeButton)
            m_actions.closeMenu();
        break;
    case RingHit::Kind::tapArea:
    case RingHit::Kind::backgroundCircle:
        // The two areas count as one, so a press on the background circle that is released in the
        // area around it still closes the menu.
        if (hit.kind == RingHit::Kind::tapArea || hit.kind == RingHit::Kind::backgroundCircle)
            tapToClose();
        break;
    case RingHit::Kind::slot:
        // A click on a slot in edit mode does nothing.
        break;
    }
}

// ---- Context menus and tooltips ----

std::unique_ptr<ContextMenuWidget> RadialMenuView::makeContextMenu(QPointF point)
{
    if (!m_model)
        return nullptr;
    const RingFrame frame = m_builder.frame();
    const RingHit hit = RingHitTester::hitTest(frame, point);
    // The background circle has a menu of its own; any other place needs a slot with a shortcut,
    // and elsewhere the result is null and no menu opens.
    if (hit.kind == RingHit::Kind::backgroundCircle) {
        auto menu = std::make_unique<ContextMenuWidget>(ContextMenuContent::circleMenu(m_model->isEditMode()));
        connect(menu.get(), &ContextMenuWidget::actionChosen, this, [this](ContextMenuAction action) {
            if (action == ContextMenuAction::OpenSettings)
                m_actions.showSettingsWindow();
            else if (action == ContextMenuAction::EnterEditMode && m_model)
                m_model->enterEditMode();
            else if (action == ContextMenuAction::ExitEditMode && m_model)
                m_model->exitEditMode();
        });
        return menu;
    }

    const RingFrame::Slot* slot = slotOfHit(frame, hit);
    if (!slot)
        return nullptr;
    // The menu acts on the slot as it was when it opened.
    const std::shared_ptr<Shortcut> shortcut = slot->shortcut;
    const SlotAddress address = slot->address;
    const std::shared_ptr<Ring> ring = ringWithIndex(address.ringIndex);
    const std::optional<QUuid> menuId = ring ? ring->menuId() : std::nullopt;

    SlotMenuInputs inputs;
    inputs.name = shortcut->name();
    inputs.bundleIdentifier = shortcut->bundleIdentifier();
    inputs.hotkey = shortcut->hotkey();
    // A ring that is not found, or whose flag is unset, counts as not created automatically.
    inputs.isRingAutoCreated = ring && ring->isAutoCreated().value_or(false);
    inputs.isRunningAppsFilterActive = m_model->showOnlyRunningApps();
    inputs.isEditMode = m_model->isEditMode();

    auto menu = std::make_unique<ContextMenuWidget>(ContextMenuContent::slotMenu(inputs));
    // The handler captures its values by copy, since the frame and its slot end with this function
    // while the menu lives on. The model is checked again for each action because it may be gone
    // by the time an entry is chosen.
    connect(menu.get(), &ContextMenuWidget::actionChosen, this,
            [this, shortcut, address, menuId](ContextMenuAction action) {
                switch (action) {
                case ContextMenuAction::AddApp:
                    m_actions.addApp(*shortcut, menuId);
                    break;
                case ContextMenuAction::RemoveItem:
                    if (m_model)
                        m_model->removeShortcut(shortcut);
                    break;
                case ContextMenuAction::OpenSettings:
                    m_actions.showSettingsWindow();
                    break;
                case ContextMenuAction::EnterEditMode:
                    if (m_model)
                        m_model->enterEditMode();
                    break;
                case ContextMenuAction::ExitEditMode:
                    if (m_model)
                        m_model->exitEditMode();
                    break;
                case ContextMenuAction::RemoveHotkey:
                    m_actions.removeHotkey(address);
                    break;
                }
            });
    return menu;
}

void RadialMenuView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu belongs to this function and is destroyed on return. m_openMenu only refers to it,
    // which lets menuVisibilityChanged close it while it is open.
    const std::unique_ptr<ContextMenuWidget> menu = makeContextMenu(event->pos());
    if (!menu) {
        event->ignore();
        return;
    }
    event->accept();
    // The chosen entry acts through the menu's signal.
    m_openMenu = menu.get();
    menu->execAt(event->globalPos());
}

QString RadialMenuView::tooltipAt(QPointF point) const
{
    const RingFrame frame = m_builder.frame();
    const RingHit hit = RingHitTester::hitTest(frame, point);
    if (hit.kind == RingHit::Kind::closeButton)
        return RingFrame::closeButtonTooltip;
    if (const RingFrame::Slot* slot = slotOfHit(frame, hit))
        return slot->tooltip;
    return {};
}

bool RadialMenuView::event(QEvent* event)
{
    // Qt's own handling shows one tooltip for the whole widget. The text here depends on the
    // element under the pointer, so the event is answered by hand.
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString text = tooltipAt(help->pos());
    if (text.isEmpty()) {
        // Hides the tip of an element the pointer has left, which would otherwise stay over a
        // place that has none.
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), text, this);
    }
    return true;
}

// ---- Drops ----

bool RadialMenuView::acceptsDrag(const QDropEvent* event) const
{
    // Only our own payloads, only from a drag this process began (another program could offer a
    // command to run), and only while the ring takes slot edits.
    return m_isOwnDrag && m_isOwnDrag(*event) && event->mimeData()
        && event->mimeData()->hasFormat(DragPayload::mimeType) && m_model && m_model->acceptsSlotEdits();
}

void RadialMenuView::setDropTarget(const std::optional<QUuid>& slotId)
{
    // Drag moves repeat over the same slot, so an unchanged target returns before a new frame is
    // built.
    if (slotId == m_dropTarget)
        return;
    if (m_dropTarget) {
        if (auto it = m_slotStates.find(*m_dropTarget); it != m_slotStates.end())
            it->isDropTargeted = false;
    }
    m_dropTarget = slotId;
    if (slotId)
        m_slotStates[*slotId].isDropTargeted = true;
    refresh();
}

void RadialMenuView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!acceptsDrag(event)) {
        event->ignore();
        return;
    }
    // Taken wherever it enters, since the toolkit sends the moves that follow only to a widget
    // that took the enter; each move then says whether a drop there would be taken.
    const RingFrame frame = m_builder.frame();
    const RingFrame::Slot* slot = slotOfHit(frame, RingHitTester::hitTest(frame, event->position()));
    setDropTarget(slot ? std::optional<QUuid>(slot->id) : std::nullopt);
    event->acceptProposedAction();
}

void RadialMenuView::dragMoveEvent(QDragMoveEvent* event)
{
    // Checked again on each move, because the model may stop taking slot edits while the drag is
    // over the ring; the mark then goes as well.
    if (!acceptsDrag(event)) {
        setDropTarget(std::nullopt);
        event->ignore();
        return;
    }
    const RingFrame frame = m_builder.frame();
    const RingFrame::Slot* slot = slotOfHit(frame, RingHitTester::hitTest(frame, event->position()));
    if (!slot) {
        setDropTarget(std::nullopt);
        event->ignore();
        return;
    }
    setDropTarget(slot->id);
    event->acceptProposedAction();
}

void RadialMenuView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropTarget(std::nullopt);
    event->accept();
}

void RadialMenuView::dropEvent(QDropEvent* event)
{
    // No leave follows a drop, so the mark goes now whatever the outcome.
    setDropTarget(std::nullopt);
    if (!acceptsDrag(event)) {
        event->ignore();
        return;
    }
    // The target is found again from the drop's own position and not from the mark, which has just
    // been cleared.
    const RingFrame frame = m_builder.frame();
    const RingFrame::Slot* slot = slotOfHit(frame, RingHitTester::hitTest(frame, event->position()));
    if (!slot) {
        event->ignore();
        return;
    }
    const std::optional<QByteArray> json = DragPayload::json(event->mimeData());
    const std::optional<SlotDropPayload> payload = json ? SlotDropDecoder::decode(*json) : std::nullopt;
    // Both a payload without readable JSON and one that does not decode end here, so the drop is
    // refused and logged before anything is changed.
    if (!payload) {
        AppLogger::drag().error(SlotDropDecoder::failureMessage);
        event->ignore();
        return;
    }
    const SlotAddress address = slot->address;
    event->acceptProposedAction();
    m_actions.drop(*payload, address);
}

// ---- Painting and lifecycle ----

void RadialMenuView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    RingPainter::Backdrop backdrop;
    if (m_windowManager && m_windowManager->menuWindow()) {
        const RingBackdrop* source = m_windowManager->menuWindow()->backdrop();
        // Without a blurred image the backdrop keeps its defaults, and the ring is painted without
        // one.
        if (!source->blurred().isNull()) {
            backdrop.image = source->blurred();
            // Moves the backdrop's rectangle from screen to widget coordinates. With the source at
            // (300, 200) and this widget's corner at (340, 260) it starts at (-40, -60), so the
            // image lines up with the screen behind it.
            backdrop.rect = QRectF(source->rect().topLeft() - mapToGlobal(QPoint(0, 0)), source->rect().size());
        }
    }
    // What was left as it stood is painted as it stands, so its discs are the ones already made.
    m_painter.paint(painter, RingPainter::withoutUnseenChanges(m_requestedFrame, m_builder.frame(), this), backdrop);
}

void RadialMenuView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Data is loaded on the first showing and not in the constructor; later showings find it
    // loaded and skip this.
    if (m_model && !m_model->isDataLoaded())
        m_model->loadData();
}

void RadialMenuView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The widget's size is one of the builder's inputs, so the elements have to be placed anew.
    refresh();
}

void RadialMenuView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The palette is a builder input and needs a new frame, whereas a font change only needs the
    // full repaint below.
    if (event->type() == QEvent::PaletteChange)
        refresh();
    // Fonts and the palette are painted from outside the frame, so the frames cannot tell.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        update();
}

} // namespace quorbi
