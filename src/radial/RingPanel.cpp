#include "radial/RingPanel.h"

#include <malloc.h>

#include "platform/x11/XConnection.h"
#include "radial/PanelGeometry.h"
#include "radial/RingBackdrop.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>
#include <limits>

namespace quorbi {

namespace {

// A screen coordinate as a whole pixel; NaN reads as 0 and values beyond the int range as its ends.
int toPixel(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);
    if (rounded <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (rounded >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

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

} // namespace

RingPanel::RingPanel(x11::XConnection* connection, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_connection(connection)
    , m_windowSetup(connection)
    , m_activation(connection)
    , m_backdrop(new RingBackdrop(this))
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
    setGeometry(toPixel(x), toPixel(y), pixels, pixels);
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

void RingPanel::present(std::uint32_t eventTime)
{
    if (!isVisible()) {
        prepareNativeWindow();
        // What the screen shows there now, before our window covers it.
        m_backdrop->grab(geometry());
        show();
    }
    raise();
    // Showing waits until the server has mapped the window, so the activation that goes out on
    // our own connection finds it mapped.
    if (!m_connection)
        return;
    const std::uint32_t time = eventTime != 0 ? eventTime : m_activation.serverTime();
    m_activation.activate(static_cast<xcb_window_t>(winId()), time);
}

void RingPanel::dismiss()
{
    hide();
    // A screen-sized picture held while hidden is memory an idle launcher should not keep.
    m_backdrop->clear();
    // The grab, the blurred copy and the content's rendering leave freed pages inside the heap,
    // which the allocator keeps unless told; the ring mostly waits hidden, so hand them back.
    malloc_trim(0);
}

void RingPanel::activateOther(QWidget* window)
{
    if (!m_connection || !window || !window->isVisible())
        return;
    QGuiApplication::sync();
    m_activation.activate(static_cast<xcb_window_t>(window->winId()), m_activation.serverTime());
}

void RingPanel::paintEvent(QPaintEvent*)
{
    if (m_hasCompositor)
        return;
    // Without a compositor a window shows what it paints: the screen as it was under the disc.
    // Where nothing was grabbed (off the screen) it is a plain dark ground.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(20, 22, 28));
    if (!m_backdrop->image().isNull())
        painter.drawImage(QRectF(m_backdrop->rect().translated(-pos())), m_backdrop->image());
}

void RingPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(rect());
    updateShape();
}

void RingPanel::updateShape()
{
    if (m_hasCompositor)
        return;
    setMask(QRegion(rect(), QRegion::Ellipse));
}

} // namespace quorbi
