#include "components/GeneralButtonStyle.h"

#include "components/AnimatedValue.h"
#include "components/AnimationEngine.h"
#include "components/ContinuousCorners.h"
#include "components/Theme.h"
#include "shared/symbols/Symbols.h"

#include <QEvent>
#include <QPainter>

namespace quorbi {

namespace {
constexpr qreal kTextPoints = 12;
constexpr qreal kSymbolPoints = 12;
constexpr qreal kSidePadding = 10;
constexpr qreal kTopPadding = 5;
constexpr qreal kSpacing = 5;
constexpr qreal kRadius = 6;
} // namespace

GeneralButtonStyle::GeneralButtonStyle(const QString& text, const QString& symbolName, QWidget* parent)
    : QPushButton(text, parent)
    , m_symbolName(symbolName)
{
    setFont(Theme::font(this, kTextPoints, QFont::Medium));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false);
    updateAccessibleName();
}

GeneralButtonStyle::~GeneralButtonStyle() = default;

void GeneralButtonStyle::animateEnabledChanges(AnimationEngine* engine, double seconds)
{
    disconnect(m_frameConnection);
    m_enabledLook.reset();
    m_enabledSeconds = seconds;
    if (!engine)
        return;
    m_enabledLook = std::make_unique<AnimatedValue>(*engine, isEnabled() ? 1.0 : 0.0);
    m_frameConnection = connect(engine, &AnimationEngine::frame, this, [this] {
        if (m_enabledLook->value() != m_paintedEnabledLook)
            update();
    });
}

double GeneralButtonStyle::enabledStrength() const
{
    if (!m_enabledLook)
        return isEnabled() ? 1.0 : 0.0;
    return m_enabledLook->value();
}

void GeneralButtonStyle::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && m_enabledLook)
        m_enabledLook->animateTo(isEnabled() ? 1.0 : 0.0, AnimationCurve::easeInOut(m_enabledSeconds));
}

bool GeneralButtonStyle::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTipChange) {
        updateAccessibleName();
    }
    return QPushButton::event(event);
}

void GeneralButtonStyle::updateAccessibleName()
{
    // A symbol-only button is named by its help text; one with a text is named by it (Qt's default).
    if (text().isEmpty()) {
        setAccessibleName(toolTip());
    }
}

void GeneralButtonStyle::setSymbolName(const QString& symbolName)
{
    m_symbolName = symbolName;
    updateGeometry();
    update();
}

void GeneralButtonStyle::setTint(const QColor& tint)
{
    m_tint = tint;
    update();
}

void GeneralButtonStyle::setDestructive(bool destructive)
{
    m_destructive = destructive;
    update();
}

QSize GeneralButtonStyle::sizeHint() const
{
    const QFontMetrics metrics(font());
    int width = 2 * Theme::px(kSidePadding);
    if (!m_symbolName.isEmpty()) {
        width += Theme::px(kSymbolPoints);
        if (!text().isEmpty()) {
            width += Theme::px(kSpacing);
        }
    }
    width += metrics.horizontalAdvance(text());
    const int height = std::max(metrics.height(), Theme::px(kSymbolPoints)) + 2 * Theme::px(kTopPadding);
    return {width, height};
}

void GeneralButtonStyle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    QColor tint = m_destructive ? QColor(255, 59, 48) : (m_tint.isValid() ? m_tint : Theme::accent(pal));
    const QColor secondary = Theme::secondary(pal);
    m_paintedEnabledLook = enabledStrength();
    const QColor fill =
        Theme::mixed(Theme::withOpacity(secondary, 0.08),
                     Theme::withOpacity(tint, isDown() ? 0.25 : (m_hovered ? 0.2 : 0.15)), m_paintedEnabledLook);
    const QColor outline = Theme::mixed(Theme::withOpacity(secondary, 0.2),
                                        Theme::withOpacity(tint, hasFocus() ? 0.9 : 0.4), m_paintedEnabledLook);
    const QPainterPath shape = continuousRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(outline, hasFocus() ? 2 : 1));
    painter.drawPath(shape);

    const QColor content = Theme::mixed(secondary, m_destructive ? tint : Theme::primary(pal), m_paintedEnabledLook);
    const QFontMetrics metrics(font());
    const int symbolSize = Theme::px(kSymbolPoints);
    int contentWidth = metrics.horizontalAdvance(text());
    if (!m_symbolName.isEmpty()) {
        contentWidth += symbolSize + (text().isEmpty() ? 0 : Theme::px(kSpacing));
    }
    int x = (width() - contentWidth) / 2;
    if (!m_symbolName.isEmpty()) {
        const QImage glyph = Symbols::tinted(m_symbolName, symbolSize, content, devicePixelRatioF());
        if (!glyph.isNull()) {
            painter.drawImage(QPointF(x, (height() - symbolSize) / 2.0), glyph);
        }
        x += symbolSize + Theme::px(kSpacing);
    }
    if (!text().isEmpty()) {
        painter.setPen(content);
        painter.setFont(font());
        painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
}

void GeneralButtonStyle::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    m_hovered = true;
    update();
}

void GeneralButtonStyle::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    m_hovered = false;
    update();
}

} // namespace quorbi
