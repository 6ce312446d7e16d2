/*
 * Draws the ring menu as plain circles and dots taken straight from the model, and turns captured
 * keys, wheel turns and middle clicks into model calls. No layout is kept between paints:
 * paintEvent works out metrics and placement again from the model's current state, so the change
 * signals need only ask for a repaint. The window manager's visibility signal switches the input
 * capture and then prepares the model for the showing or hiding. Model and window manager are held
 * as guarded pointers and tested before use.
 */
#include "radial/RingPlaceholderView.h"

#include "model/Shortcut.h"
#include "radial/RadialMenuViewModel.h"
#include "radial/RingBackdrop.h"
#include "radial/RingInputCapture.h"
#include "radial/RingMetrics.h"
#include "radial/RingPanel.h"
#include "radial/SlotPlacement.h"
#include "radial/WindowManager.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quorbi {

// The model and the window manager may be null, but `capture` is used without a test and must
// exist.
RingPlaceholderView::RingPlaceholderView(RadialMenuViewModel* model, WindowManager* windowManager,
                                         RingInputCapture* capture, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_windowManager(windowManager)
    , m_capture(capture)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // As the capture's parent the view deletes it, so the raw m_capture needs no cleanup of its
    // own.
    capture->setParent(this);
    wireInputCapture();
    if (windowManager) {
        // The signal below reports later changes only, so the state at construction is copied
        // here; a menu that is already visible gets its input capture at once.
        capture->setEnabled(windowManager->isMenuVisible());
        // Only changes count: the model is prepared for each showing and each hiding.
        connect(windowManager, &WindowManager::isMenuVisibleChanged, this, [this](bool visible) {
            m_capture->setEnabled(visible);
            if (m_model)
                m_model->prepareForPresentation(visible);
            update();
        });
        // The blurred picture can change while the view is up. paintEvent reads it from the
        // backdrop each time, so a repaint is enough to pick it up.
        if (RingPanel* panel = windowManager->menuWindow())
            connect(panel->backdrop(), &RingBackdrop::blurredChanged, this, qOverload<>(&QWidget::update));
    }
    if (model) {
        // The braced list deduces a single pointer type, so a signal can join it only with the
        // same signature as the others. Several of them firing together cost little, since
        // update() merges pending requests into one paint.
        for (auto signal :
             {&RadialMenuViewModel::ringsChanged, &RadialMenuViewModel::cachedVisibleShortcutsChanged,
              &RadialMenuViewModel::activeIndexChanged, &RadialMenuViewModel::activeRingIndexChanged,
              &RadialMenuViewModel::temporaryPositionsChanged, &RadialMenuViewModel::settingsChanged,
              &RadialMenuViewModel::launchingShortcutIdChanged, &RadialMenuViewModel::isEditModeChanged}) {
            connect(model, signal, this, qOverload<>(&QWidget::update));
        }
    }
}

RingPlaceholderView::~RingPlaceholderView() = default;

// The callbacks test the guarded pointers at each call, not once here, so input that arrives after
// the model is gone does nothing.
void RingPlaceholderView::wireInputCapture()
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
    // In edit mode the first Escape only leaves that mode and the menu stays; the next one hides
    // it. Without a model it hides the menu straight away.
    m_capture->onEscape = [this] {
        if (m_model && m_model->isEditMode())
            m_model->exitEditMode();
        else if (m_windowManager)
            m_windowManager->hideMenu();
    };
    m_capture->onArrowKey = [this](ArrowKeyDirection direction) {
        if (m_model)
            m_model->navigateWithArrowKey(direction);
    };
}

void RingPlaceholderView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Every show passes here, but the load is skipped once the model reports its data as loaded.
    if (m_model && !m_model->isDataLoaded())
        m_model->loadData();
}

void RingPlaceholderView::paintEvent(QPaintEvent*)
{
    if (!m_model)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double discRadius = std::min(width(), height()) / 2.0;

    // The disc behind the rings: the blurred backdrop once it exists, darkened.
    QPainterPath disc;
    // The disc stays one pixel inside the widget so its smoothed edge is not cut off: a 500 by 500
    // view has its centre at (250, 250) and a disc radius of 249.
    disc.addEllipse(centre, discRadius - 1.0, discRadius - 1.0);
    // The clip is needed for the backdrop only; the restore below lifts it, or rings and markers
    // reaching past the disc would be cut.
    painter.save();
    painter.setClipPath(disc);
    if (m_windowManager && m_windowManager->menuWindow()) {
        const RingBackdrop* backdrop = m_windowManager->menuWindow()->backdrop();
        if (!backdrop->blurred().isNull()) {
            // The backdrop's rectangle is in screen coordinates, so the view's own origin is
            // subtracted. With the backdrop at (100, 80) and the view at (120, 80) the offset is
            // (-20, 0), which keeps the picture aligned with the screen. The image is stretched to
            // the rectangle, so its resolution may differ.
            const QPoint offset = backdrop->rect().topLeft() - mapToGlobal(QPoint(0, 0));
            painter.drawImage(QRectF(offset, backdrop->rect().size()), backdrop->blurred());
        }
    }
    // Painted with or without a blurred picture, so the rings have a dark ground from the first
    // paint.
    painter.fillPath(disc, QColor(20, 22, 28, 170));
    painter.restore();

    const std::vector<std::shared_ptr<Ring>> rings(m_model->rings().begin(), m_model->rings().end());
    const std::vector<std::shared_ptr<Shortcut>> shortcuts(m_model->cachedVisibleShortcuts().begin(),
                                                           m_model->cachedVisibleShortcuts().end());
    const RingMetrics metrics = RingMetrics::fromSettings(m_model->settings().get());
    const SlotPlacement placement(rings, shortcuts, m_model->temporaryPositions(), metrics, centre);
    // The base for all dot sizes below: a ring step of 60 gives 18, hence at size factor 1 a place
    // outline of radius 9, a shortcut dot of 18 and a selection circle of 23.
    const double dotRadius = metrics.ringStep() * 0.3;

    for (const SlotPlacement::RingLayout& ring : placement.rings()) {
        const bool active = ring.index == m_model->activeRingIndex();
        painter.setPen(QPen(QColor(255, 255, 255, active ? 120 : 60), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, ring.radius, ring.radius);
        // Every place a slot can take, occupied or not.
        painter.setPen(QPen(QColor(255, 255, 255, 70), 1.0));
        for (const SlotPlacement::Place& place : ring.places)
            painter.drawEllipse(place.point, dotRadius * ring.sizeFactor * 0.5, dotRadius * ring.sizeFactor * 0.5);
    }

    for (const SlotPlacement::Slot& slot : placement.shortcutSlots()) {
        if (!slot.drawn || !slot.shortcut)
            continue;
        // Both indexes must match, so a slot with the same list index on another ring is not
        // marked.
        const bool selected =
            slot.address.ringIndex == m_model->activeRingIndex() && slot.listIndex == m_model->activeIndex();
        const bool placeholder = slot.shortcut->name().isEmpty();
        const double radius = dotRadius * slot.sizeFactor;
        // The 3 pixel pen centred 5 pixels outside the dot leaves a gap of 3.5 pixels between
        // them.
        if (selected) {
            painter.setPen(QPen(QColor(255, 196, 0), 3.0));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(slot.point, radius + 5.0, radius + 5.0);
        }
        painter.setPen(Qt::NoPen);
        // A shortcut without a name gets the faint fill even when selected; then only the circle
        // around it shows the selection.
        painter.setBrush(placeholder ? QColor(255, 255, 255, 50) : QColor(90, 160, 255, selected ? 255 : 200));
        painter.drawEllipse(slot.point, radius, radius);
    }
}

} // namespace quorbi
