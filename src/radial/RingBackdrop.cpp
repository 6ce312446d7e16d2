#include "radial/RingBackdrop.h"

#include "platform/x11/ScreenGrab.h"
#include "platform/x11/XConnection.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quorbi {

namespace {

// The blurred copy is made at a quarter of the grab's size: the blur hides the detail lost, and
// it costs a sixteenth of the work.
constexpr int blurDownscale = 4;
constexpr int blurRadius = 6;

// Widest blur radius: beyond any picture the ring grabs, and it bounds the table below.
constexpr int maxBlurRadius = 4096;

// A channel's sum over a window divided by the window's width, looked up: dividing four times a
// pixel was most of a pass.
std::vector<std::uint8_t> windowMeans(int radius)
{
    const auto window = static_cast<std::size_t>(radius) * 2 + 1;
    std::vector<std::uint8_t> mean(255 * window + 1);
    for (std::size_t total = 0; total < mean.size(); ++total)
        mean[total] = static_cast<std::uint8_t>(total / window);
    return mean;
}

// One pass of a box blur along rows (`horizontal`) or columns of a 32-bit premultiplied image;
// `mean` from windowMeans(radius). Each line is copied out with its edge pixels repeated beyond
// either end (the edges are extended), so the running sums need no bounds checks.
void boxBlurPass(QImage& image, int radius, bool horizontal, const std::vector<std::uint8_t>& mean)
{
    const int width = image.width();
    const int height = image.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    if (length == 0 || radius <= 0)
        return;
    const auto stride = static_cast<std::size_t>(image.bytesPerLine() / 4);
    const std::size_t step = horizontal ? 1 : stride;
    const std::size_t next = horizontal ? stride : 1;
    auto* bits = reinterpret_cast<std::uint32_t*>(image.bits());
    const auto r = static_cast<std::size_t>(radius);
    const auto n = static_cast<std::size_t>(length);
    std::vector<std::uint32_t> padded(n + 2 * r + 2);
    const std::uint8_t* const means = mean.data();
    for (int l = 0; l < lines; ++l) {
        std::uint32_t* first = bits + static_cast<std::size_t>(l) * next;
        for (std::size_t i = 0; i < n; ++i)
            padded[r + 1 + i] = first[i * step];
        std::fill(padded.begin(), padded.begin() + static_cast<std::ptrdiff_t>(r + 1), padded[r + 1]);
        std::fill(padded.begin() + static_cast<std::ptrdiff_t>(r + 1 + n), padded.end(), padded[r + n]);
        const std::uint32_t* p = padded.data() + r + 1; // p[i] is pixel i, for -r-1 <= i <= n+r
        int s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        for (std::ptrdiff_t i = -radius; i <= radius; ++i) {
            const std::uint32_t v = p[i];
            s0 += int(v & 0xff);
            s1 += int((v >> 8) & 0xff);
            s2 += int((v >> 16) & 0xff);
            s3 += int(v >> 24);
        }
        for (std::size_t i = 0; i < n; ++i) {
            first[i * step] = std::uint32_t(means[s0]) | std::uint32_t(means[s1]) << 8 | std::uint32_t(means[s2]) << 16
                | std::uint32_t(means[s3]) << 24;
            const std::uint32_t in = p[static_cast<std::ptrdiff_t>(i + r + 1)];
            const std::uint32_t out = p[static_cast<std::ptrdiff_t>(i) - radius];
            s0 += int(in & 0xff) - int(out & 0xff);
            s1 += int((in >> 8) & 0xff) - int((out >> 8) & 0xff);
            s2 += int((in >> 16) & 0xff) - int((out >> 16) & 0xff);
            s3 += int(in >> 24) - int(out >> 24);
        }
    }
}

} // namespace

RingBackdrop::RingBackdrop(x11::XConnection* connection, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
{
}

bool RingBackdrop::grab(const QRect& rect)
{
    clear();
    QScreen* screen = QGuiApplication::screenAt(rect.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    // The panel may lie partly off the screen; only the part on it can be grabbed.
    const QRect screenGeometry = screen->geometry();
    const QRect area = rect.intersected(screenGeometry);
    if (area.isEmpty())
        return false;
    // Read by the server into memory we share: the toolkit's grab sends the picture over the
    // socket and copies it twice more, each time into new memory to fault in. Screen and root
    // pixels are the same at a pixel ratio of 1.
    if (m_connection && screen->devicePixelRatio() == 1.0) {
        const QImage shared = x11::ScreenGrab::grab(*m_connection, area);
        if (!shared.isNull()) {
            m_grab = shared;
            m_image = m_grab;
            m_rect = area;
            return true;
        }
    }
    const QPixmap pixmap = screen->grabWindow(0, area.x() - screenGeometry.x(), area.y() - screenGeometry.y(),
                                              area.width(), area.height());
    if (pixmap.isNull())
        return false;
    m_grab = pixmap.toImage();
    m_image = m_grab;
    m_rect = area;
    return true;
}

void RingBackdrop::drawWindowsOver(const QList<QWidget*>& windows)
{
    if (m_grab.isNull())
        return;
    m_blurred = QImage();
    if (windows.isEmpty()) {
        m_image = m_grab;
        return;
    }
    QImage image = m_grab.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&image);
        for (QWidget* window : windows) {
            if (!window || !window->isVisible())
                continue;
            const QRect inPicture = window->geometry().translated(-m_rect.topLeft());
            if (!inPicture.intersects(image.rect()))
                continue;
            // The grab is in device pixels; the painter draws in the grab's own points.
            painter.save();
            painter.translate(inPicture.topLeft());
            window->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
            painter.restore();
        }
    }
    m_image = image;
}

void RingBackdrop::clear()
{
    m_grab = QImage();
    m_image = QImage();
    m_blurred = QImage();
    m_rect = QRect();
}

void RingBackdrop::blur()
{
    if (m_image.isNull() || !m_blurred.isNull())
        return;
    const QSize small = (m_image.size() / blurDownscale).expandedTo(QSize(1, 1));
    QImage image = m_image.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_blurred = blurImage(image, blurRadius);
    m_blurred.setDevicePixelRatio(m_image.devicePixelRatio() / blurDownscale);
    emit blurredChanged();
}

QImage RingBackdrop::blurImage(const QImage& image, int radius)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (radius <= 0)
        return result;
    radius = std::min(radius, maxBlurRadius);
    const std::vector<std::uint8_t> mean = windowMeans(radius);
    // Three box passes come close to a Gaussian.
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurPass(result, radius, true, mean);
        boxBlurPass(result, radius, false, mean);
    }
    return result;
}

} // namespace quorbi
