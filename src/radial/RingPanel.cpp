#include "radial/RingPanel.h"

#include "platform/image/PixelMemory.h"
#include "platform/x11/XConnection.h"
#include "radial/PanelGeometry.h"
#include "radial/RingBackdrop.h"

#include <QApplication>
#include <QBackingStore>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>

#include <vector>

namespace quorbi {

namespace {

// The WM_CLASS the toolkit gives the program's other windows: the resource name (RESOURCE_NAME,
// else the program file's name) and the application name as the class.
QByteArray instanceName()
{
    const QByteArray resourceName = qgetenv("RESOURCE_NAME");
    if (!resourceName.isEmpty())
        return resourceName;
    const QStringList arguments = QCoreApplication::arguments();
    return arguments.isEmpty() ? QByteArray() : QFileInfo(arguments.first()).fileName().toLocal8Bit();
}

QByteArray className()
{
    return QCoreApplication::applicationName().toLocal8Bit();
}

// Menus and tooltips come and go over the ring on their own; what the ring's picture shows of our
// windows is the ones the user works in.
bool isDrawnUnderRing(const QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    return window->isVisible() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop
        && !window->testAttribute(Qt::WA_DontShowOnScreen);
}

} // namespace

RingPanel::RingPanel(x11::XConnection* connection, QWidget* parent)
    // Not managed by the window manager: mapping then goes straight to the server, with no round
    // of the window manager (and its compositor) in between. Being unmanaged also keeps the panel
    // above the windows it manages and on every desktop, and the panel takes the keyboard itself.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint)
    , m_connection(connection)
    , m_windowSetup(connection)
    , m_activation(connection)
    , m_inputShape(connection)
    , m_backdrop(new RingBackdrop(connection, this))
{
    setObjectName(QStringLiteral("ring"));
    setWindowTitle(QStringLiteral("Quorbi"));
    m_hasCompositor = m_activation.hasCompositor();
    // Decided before the native window exists: a translucent window needs a visual with alpha.
    if (m_hasCompositor)
        setAttribute(Qt::WA_TranslucentBackground);
    resize(500, 500);
}

RingPanel::~RingPanel() = default;

void RingPanel::setContent(QWidget* content)
{
    delete m_content.data();
    m_content = content;
    if (!content)
        return;
    content->setParent(this);
    content->setGeometry(rect());
    content->show();
}

void RingPanel::setFrame(double x, double y, double side)
{
    m_side = side;
    const int pixels = PanelGeometry::pixelSide(side);
    setGeometry(PanelGeometry::pixelCoordinate(x), PanelGeometry::pixelCoordinate(y), pixels, pixels);
}

void RingPanel::prepareNativeWindow()
{
    winId();
    if (m_propertiesSet || !m_connection)
        return;
    // The window was made on the toolkit's connection; ours must find it there.
    QGuiApplication::sync();
    m_windowSetup.prepareUnmapped(static_cast<xcb_window_t>(winId()), instanceName(), className());
    // The toolkit reads the window's states again when it maps it; ours must be there by then.
    m_connection->sync();
    m_propertiesSet = true;
}

void RingPanel::prepareDrawingSurface()
{
    // The toolkit makes the surface before the first paint and clears it whole, a page fault for
    // every 4 KiB of new shared memory; made here at the size it would make, its pages are mapped
    // in one call.
    QBackingStore* store = backingStore();
    if (!store)
        return;
    if (store->size() != size())
        store->resize(size());
    QPaintDevice* device = store->paintDevice();
    if (device && device->devType() == QInternal::Image)
        image::PixelMemory::mapForWriting(*static_cast<const QImage*>(device));
}

void RingPanel::present(std::uint32_t eventTime)
{
    const bool mapping = !isVisible();
    if (mapping) {
        prepareNativeWindow();
        show();
    }
    raise();
    // Showing waits until the server has mapped the window, so the focus request that goes out
    // on our own connection finds it mapped.
    if (m_connection) {
        const std::uint32_t time = eventTime != 0 ? eventTime : m_activation.serverTime();
        m_activation.focus(static_cast<xcb_window_t>(winId()), time);
    }
    if (!mapping)
        return;
    updateInputShape();
    // The panel draws on the event loop's next turn, and its window has no background of its own:
    // until then the screen still shows what lies under it (the compositor has nothing of ours to
    // show either), so the grab need not hold up the map.
    m_backdrop->grab(geometry());
    // Off the path to the map as well, before the first paint.
    prepareDrawingSurface();
    m_ownWindowsDrawn = false;
    qApp->installEventFilter(this);
}

void RingPanel::setTint(const QColor& tint)
{
    if (tint == m_tint)
        return;
    m_tint = tint;
    if (!m_hasCompositor)
        update();
}

QList<QWidget*> RingPanel::ownWindowsUnder() const
{
    QList<QWidget*> windows;
    const QRect picture = m_backdrop->rect();
    if (picture.isEmpty())
        return windows;
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget* window : topLevels) {
        if (window != this && isDrawnUnderRing(window) && window->frameGeometry().intersects(picture))
            windows.append(window);
    }
    return windows;
}

QRegion RingPanel::ownWindowsArea() const
{
    QRegion area;
    const QRect panel = geometry();
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget* window : topLevels) {
        if (window != this && isDrawnUnderRing(window))
            area += window->frameGeometry().intersected(panel).translated(-panel.topLeft());
    }
    return area;
}

void RingPanel::updateInputShape()
{
    if (!isVisible())
        return;
    const QRegion ownWindows = ownWindowsArea();
    std::optional<QRegion> input;
    if (!ownWindows.isEmpty()) {
        QRegion taken = QRegion(rect()).subtracted(ownWindows);
        if (m_pointerArea)
            taken += m_pointerArea().intersected(rect());
        input = taken;
    }
    if (input == m_inputRegion)
        return;
    m_inputRegion = input;
    const auto window = static_cast<xcb_window_t>(winId());
    if (!input) {
        m_inputShape.clear(window);
        return;
    }
    // The server counts in device pixels; every rectangle lies within the panel.
    const double ratio = devicePixelRatioF();
    std::vector<QRect> rectangles;
    rectangles.reserve(static_cast<std::size_t>(input->rectCount()));
    for (const QRect& rect : *input) {
        rectangles.push_back(
            QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio).toAlignedRect());
    }
    m_inputShape.set(window, rectangles);
}

void RingPanel::redrawOwnWindows()
{
    m_redrawQueued = false;
    if (!isVisible())
        return;
    updateInputShape();
    const QList<QWidget*> windows = ownWindowsUnder();
    // Nothing of ours was drawn and nothing is there: the picture is still the screen's.
    if (windows.isEmpty() && !m_ownWindowsDrawn)
        return;
    m_backdrop->drawWindowsOver(windows);
    m_ownWindowsDrawn = !windows.isEmpty();
    update();
    m_backdrop->blur();
}

bool RingPanel::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Move && type != QEvent::Resize
        && type != QEvent::WindowActivate && type != QEvent::UpdateRequest)
        return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !window->isWindow() || window == this)
        return false;
    followKeyboard(window, type);
    if (m_redrawQueued)
        return false;
    const Qt::WindowType windowType = window->windowType();
    if (windowType == Qt::Popup || windowType == Qt::ToolTip)
        return false;
    // A window of ours under the panel (shown, placed or brought forward there), or one that was
    // and may have left: the picture and the input shape are worked out again once the toolkit
    // has finished with it.
    const QRect frame = window->frameGeometry();
    if (type == QEvent::UpdateRequest) {
        // A window of ours under the panel paints anew (a page changed, a tile was picked): the
        // picture shows it as it is now.
        if (!isDrawnUnderRing(window) || !frame.intersects(m_backdrop->rect()))
            return false;
    } else if (!m_ownWindowsDrawn && !m_inputRegion && !frame.intersects(m_backdrop->rect())
               && !frame.intersects(geometry())) {
        return false;
    }
    m_redrawQueued = true;
    QPointer<RingPanel> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->redrawOwnWindows();
        },
        Qt::QueuedConnection);
    return false;
}

void RingPanel::followKeyboard(QWidget* window, QEvent::Type type)
{
    const Qt::WindowType windowType = window->windowType();
    // Tooltips never take the keyboard.
    if (windowType == Qt::ToolTip || windowType == Qt::Desktop)
        return;
    if (type == QEvent::WindowActivate && windowType != Qt::Popup)
        m_keyboardWindow = window;
    if (type != QEvent::Show && type != QEvent::Hide)
        return;
    bool takeBack = false;
    if (windowType == Qt::Popup) {
        // A menu's chosen entry acts after the menu hides and before the event loop turns again,
        // so by then a window it opened has been seen.
        if (type == QEvent::Show)
            m_keyboardHandedOn = false;
        takeBack = type == QEvent::Hide;
    } else if (type == QEvent::Show) {
        m_keyboardHandedOn = true;
    } else if (window == m_keyboardWindow) {
        // By now the toolkit no longer counts a hidden window as active.
        m_keyboardWindow = nullptr;
        m_keyboardHandedOn = false;
        takeBack = true;
    }
    if (!takeBack || m_keyboardReturnQueued)
        return;
    m_keyboardReturnQueued = true;
    QPointer<RingPanel> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->takeKeyboardBack();
        },
        Qt::QueuedConnection);
}

void RingPanel::takeKeyboardBack()
{
    m_keyboardReturnQueued = false;
    // Another menu keeps the keyboard while it is open, and hands it back when it closes.
    if (!m_connection || !isVisible() || m_keyboardHandedOn || QApplication::activePopupWidget())
        return;
    m_activation.focus(static_cast<xcb_window_t>(winId()), m_activation.serverTime());
}

void RingPanel::dismiss()
{
    qApp->removeEventFilter(this);
    m_keyboardHandedOn = false;
    m_keyboardWindow = nullptr;
    hide();
    if (m_inputRegion) {
        m_inputRegion.reset();
        m_inputShape.clear(static_cast<xcb_window_t>(winId()));
    }
    // A screen-sized picture held while hidden is memory an idle launcher should not keep.
    m_backdrop->clear();
    // So is the window's drawing surface, a panel-sized shared segment; the toolkit makes it
    // again at the panel's size before the next paint.
    if (QBackingStore* store = backingStore())
        store->resize(QSize(1, 1));
}

void RingPanel::activateOther(QWidget* window)
{
    if (!m_connection || !window || !window->isVisible())
        return;
    m_keyboardHandedOn = true;
    QGuiApplication::sync();
    m_activation.activate(static_cast<xcb_window_t>(window->winId()), m_activation.serverTime());
}

void RingPanel::paintEvent(QPaintEvent*)
{
    if (m_hasCompositor)
        return;
    // Without a compositor a window shows what it paints: the screen as it was under the disc.
    // Where there is no picture (off the screen, or where the panel was dragged since) it shows
    // the disc's tint, opaque.
    QPainter painter(this);
    const bool hasPicture = !m_backdrop->image().isNull();
    const QRect picture = hasPicture ? m_backdrop->rect().translated(-pos()) : QRect();
    QColor ground = m_tint.isValid() ? m_tint : palette().color(QPalette::Window);
    ground.setAlpha(255);
    for (const QRect& part : QRegion(rect()).subtracted(picture))
        painter.fillRect(part, ground);
    if (hasPicture)
        painter.drawImage(QRectF(picture), m_backdrop->image());
}

void RingPanel::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The server moves what the window shows along with it, but the picture of the screen stays
    // where it was taken: the panel and the discs over it are drawn again against it.
    if (isVisible() && !m_backdrop->image().isNull())
        update();
    updateInputShape();
}

void RingPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(rect());
    updateShape();
    updateInputShape();
}

void RingPanel::updateShape()
{
    if (m_hasCompositor)
        return;
    setMask(QRegion(rect(), QRegion::Ellipse));
}

} // namespace quorbi
