/*
 * Draws a push button with its own fill, outline, symbol and text in one of two looks. Setters
 * store a value and request a repaint, plus a new layout when the value affects the size. The
 * colour methods derive what to show from that state, the palette, and hover, press and focus, and
 * paintEvent combines them. With an animation engine, the enabled state becomes a value between 0
 * and 1 that the colours are mixed by, and engine frames trigger repaints while it moves.
 */
#include "components/GeneralButtonStyle.h"

#include "components/AnimatedValue.h"
#include "components/AnimationEngine.h"
#include "components/ContinuousCorners.h"
#include "components/NamedColors.h"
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
constexpr qreal kAdvancedSidePadding = 12;
constexpr qreal kAdvancedTopPadding = 6;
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
    // Inside a dialog, an auto-default button could be pressed by Return while the focus is in
    // another field.
    setAutoDefault(false);
    updateAccessibleName();
}

GeneralButtonStyle::~GeneralButtonStyle() = default;

void GeneralButtonStyle::animateEnabledChanges(AnimationEngine* engine, double seconds)
{
    // The frame handler dereferences m_enabledLook, so it must be disconnected before the value is
    // dropped. This order also makes a repeated call replace the earlier setup instead of adding a
    // second handler.
    disconnect(m_frameConnection);
    m_enabledLook.reset();
    m_enabledSeconds = seconds;
    if (!engine)
        return;
    // Starts at the present state, so attaching an engine causes no fade by itself.
    m_enabledLook = std::make_unique<AnimatedValue>(*engine, isEnabled() ? 1.0 : 0.0);
    m_frameConnection = connect(engine, &AnimationEngine::frame, this, [this] {
        // Compares with the value last painted, so frames that leave this button's look unchanged
        // cost no repaint.
        if (m_enabledLook->value() != m_paintedEnabledLook)
            update();
    });
}

double GeneralButtonStyle::enabledStrength() const
{
    // Without an engine the state is read directly, and the strength jumps between 0 and 1.
    if (!m_enabledLook)
        return isEnabled() ? 1.0 : 0.0;
    return m_enabledLook->value();
}

void GeneralButtonStyle::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    // A fade sets off only on a real change of state. Without an engine, the base class call above
    // already handles the repaint.
    if (event->type() == QEvent::EnabledChange && m_enabledLook)
        m_enabledLook->animateTo(isEnabled() ? 1.0 : 0.0, AnimationCurve::easeInOut(m_enabledSeconds));
}

bool GeneralButtonStyle::event(QEvent* event)
{
    // The tooltip may be set after construction, when a symbol-only button had no name to take.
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
    // A symbol adds to the label's width, so the layout has to ask for the size again.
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

void GeneralButtonStyle::setLook(Look look)
{
    m_look = look;
    // The two looks have different padding, and therefore different sizes.
    updateGeometry();
    update();
}

void GeneralButtonStyle::setHoverFill(bool hoverFill)
{
    m_hoverFill = hoverFill;
    update();
}

void GeneralButtonStyle::setLabelSpacing(qreal points)
{
    m_labelSpacing = points;
    updateGeometry();
    update();
}

void GeneralButtonStyle::setLabelFrame(const QSizeF& points)
{
    m_labelFrame = points;
    updateGeometry();
    update();
}

void GeneralButtonStyle::setBackgroundOverride(const QColor& fill, const QColor& outline)
{
    m_overrideFill = fill;
    m_overrideOutline = outline;
    update();
}

QColor GeneralButtonStyle::backgroundFill() const
{
    // The owner's fill wins over the hover fill. An invalid colour falls through to the hover
    // check, so a default QColor clears the override.
    if (m_overrideFill.isValid())
        return m_overrideFill;
    if (m_hoverFill && m_hovered)
        return Theme::withOpacity(Qt::white, kHoverFillOpacity);
    return Qt::transparent;
}

QColor GeneralButtonStyle::styleFill() const
{
    const QPalette& pal = palette();
    // The advanced fill depends on the press alone: tint, destructive, hover and the enabled state
    // do not alter it.
    if (m_look == Look::advanced)
        return Theme::withOpacity(NamedColors::color(NamedColors::Name::gray, pal), isDown() ? 0.3 : 0.15);
    // Red for a destructive button beats a tint set by the owner, which beats the accent. The
    // outline and the painting repeat this choice, so a change to it belongs in all three places.
    const QColor tint = m_destructive ? QColor(255, 59, 48) : (m_tint.isValid() ? m_tint : Theme::accent(pal));
    // Strength 0 gives the secondary colour at 8 %, strength 1 the tint; pressing outranks
    // hovering, so a pressed button under the pointer uses 25 %, not 20 %.
    return Theme::mixed(Theme::withOpacity(Theme::secondary(pal), 0.08),
                        Theme::withOpacity(tint, isDown() ? 0.25 : (m_hovered ? 0.2 : 0.15)), enabledStrength());
}

QColor GeneralButtonStyle::styleOutline() const
{
    const QPalette& pal = palette();
    // Keyboard focus stays visible in either look.
    if (m_look == Look::advanced && !hasFocus())
        return Theme::withOpacity(NamedColors::color(NamedColors::Name::gray, pal), 0.3);
    const QColor tint = m_destructive ? QColor(255, 59, 48) : (m_tint.isValid() ? m_tint : Theme::accent(pal));
    const QColor enabled = Theme::withOpacity(tint, hasFocus() ? 0.9 : 0.4);
    // The advanced look gets this far only with focus, so it returns the tint at 90 %, without
    // mixing in the disabled colour.
    if (m_look == Look::advanced)
        return enabled;
    return Theme::mixed(Theme::withOpacity(Theme::secondary(pal), 0.2), enabled, enabledStrength());
}

qreal GeneralButtonStyle::scale() const
{
    return (m_look == Look::advanced && isDown()) ? kPressedScale : 1.0;
}

int GeneralButtonStyle::sidePadding() const
{
    return Theme::px(m_look == Look::advanced ? kAdvancedSidePadding : kSidePadding);
}

int GeneralButtonStyle::topPadding() const
{
    return Theme::px(m_look == Look::advanced ? kAdvancedTopPadding : kTopPadding);
}

QSize GeneralButtonStyle::labelSize() const
{
    // QSizeF counts as empty when either side is zero or less, so a frame with only a width is
    // ignored and the label is measured.
    if (!m_labelFrame.isEmpty())
        return {Theme::px(m_labelFrame.width()), Theme::px(m_labelFrame.height())};
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(text());
    if (!m_symbolName.isEmpty()) {
        width += Theme::px(kSymbolPoints);
        // The gap counts only between a symbol and a text; a symbol alone adds no spacing.
        if (!text().isEmpty())
            width += Theme::px(m_labelSpacing);
    }
    return {width, std::max(metrics.height(), Theme::px(kSymbolPoints))};
}

QSize GeneralButtonStyle::sizeHint() const
{
    const QSize label = labelSize();
    // With the fixed size policy, layouts use this as the button's actual size. A general label
    // gains 20 points in width and 10 in height from its padding.
    return {label.width() + 2 * sidePadding(), label.height() + 2 * topPadding()};
}

void GeneralButtonStyle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const qreal factor = scale();
    if (factor != 1.0) {
        const QPointF centre = QRectF(rect()).center();
        // Moving the origin to the centre and back keeps the middle still while scaling: at 0.98,
        // a button 100 wide draws in by 1 on each side.
        painter.translate(centre);
        painter.scale(factor, factor);
        painter.translate(-centre);
    }
    // The half-pixel inset centres a 1-pixel outline on whole pixels and keeps it within the
    // widget.
    const QPainterPath shape = continuousRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius);
    // Records the strength these colours use; the frame handler compares against it to decide on
    // the next repaint.
    m_paintedEnabledLook = enabledStrength();
    painter.fillPath(shape, backgroundFill());
    // The look's own fill is translucent, so the second background painted first shows through it.
    painter.fillPath(shape, styleFill());

    const QColor tint = m_destructive ? QColor(255, 59, 48) : (m_tint.isValid() ? m_tint : Theme::accent(pal));
    // A plain tint colours the fill and outline but not the content; only a destructive button in
    // the general look has tinted text and symbol.
    const bool tinted = m_look == Look::general && m_destructive;
    const QColor content = Theme::mixed(Theme::secondary(pal), tinted ? tint : Theme::primary(pal), enabledStrength());
    const QFontMetrics metrics(font());
    const int symbolSize = Theme::px(kSymbolPoints);
    const int spacing = Theme::px(m_labelSpacing);
    int contentWidth = metrics.horizontalAdvance(text());
    if (!m_symbolName.isEmpty()) {
        // Must add up the same parts as labelSize(), or the content would sit off centre in the
        // measured button.
        contentWidth += symbolSize + (text().isEmpty() ? 0 : spacing);
    }
    int x = (width() - contentWidth) / 2;
    if (!m_symbolName.isEmpty()) {
        const QImage glyph = Symbols::tinted(m_symbolName, symbolSize, content, devicePixelRatioF());
        if (!glyph.isNull()) {
            painter.drawImage(QPointF(x, (height() - symbolSize) / 2.0), glyph);
        }
        // Advances even when no image came back, so the text keeps its position.
        x += symbolSize + spacing;
    }
    if (!text().isEmpty()) {
        painter.setPen(content);
        painter.setFont(font());
        painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

    const qreal outlineWidth = hasFocus() ? 2 : (m_look == Look::advanced ? 0.5 : 1);
    painter.setPen(QPen(styleOutline(), outlineWidth));
    painter.drawPath(shape);
    // Drawn last and on the same path, so the owner's outline lies over the look's own one.
    if (m_overrideOutline.isValid()) {
        painter.setPen(QPen(m_overrideOutline, 1));
        painter.drawPath(shape);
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
