/*
 * Draws a button-like colour field and owns the separate popover in which the colour is chosen. A
 * left press, Space or Return toggles that popover; its picks are passed on through colorPicked,
 * and after construction m_color changes only in setColor. m_popover can be non-null while the
 * popover is hidden, so isPopoverShowing tests both. sizeHint and paintEvent lay out swatch,
 * caption and chevron from the same constants, so a change to one layout must be carried into the
 * other.
 */
#include "components/CustomColorPicker.h"

#include "components/Appearance.h"
#include "components/CheckerboardPattern.h"
#include "components/ColorPickerPopover.h"
#include "components/ContinuousCorners.h"
#include "components/Theme.h"
#include "shared/symbols/Symbols.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace quorbi {

namespace {

constexpr int kSwatchSize = 18;
constexpr int kSpacing = 5;
constexpr int kSidePadding = 7;
constexpr int kTopPadding = 4;
constexpr int kChevronSize = 9;

// The field behaves as a button for assistive technology.
QAccessibleInterface* accessibleField(const QString& className, QObject* object)
{
    // Qt asks with the class name from the meta-object, so the string must carry the namespace.
    // The null returned for anything else lets Qt go on to other factories.
    if (className == QLatin1String("quorbi::CustomColorPicker") && object != nullptr && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Button);
    }
    return nullptr;
}

} // namespace

CustomColorPicker::CustomColorPicker(bool showDefaultOption, QWidget* parent)
    : QWidget(parent)
    , m_color(Qt::transparent)
    , m_showDefaultOption(showDefaultOption)
{
    // Accessibility factories are registered for the whole process, so the static makes the first
    // field install this one and later fields skip it.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&accessibleField);
        return true;
    }();
    (void)factoryInstalled;
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFont(Theme::font(this, 11));
}

CustomColorPicker::~CustomColorPicker()
{
    if (m_popover != nullptr) {
        // The popover is a window of its own; it goes with the field.
        delete m_popover.data();
    }
}

void CustomColorPicker::setColor(const QColor& color)
{
    m_color = color;
    if (m_popover != nullptr) {
        m_popover->setCurrentColor(color);
    }
    updateGeometry();
    update();
}

bool CustomColorPicker::isPopoverShowing() const
{
    return m_popover != nullptr && m_popover->isVisible();
}

QWidget* CustomColorPicker::popover() const
{
    return isPopoverShowing() ? m_popover.data() : nullptr;
}

void CustomColorPicker::showPopover()
{
    if (isPopoverShowing()) {
        return;
    }
    // A popover that was closed but still exists is deleted here, before its pointer is
    // overwritten.
    if (m_popover != nullptr) {
        delete m_popover.data();
    }
    // Made anew on each opening, so its colours follow the current appearance.
    m_popover = new ColorPickerPopover(m_showDefaultOption, this);
    m_popover->setCurrentColor(m_color);
    // The colour is announced before the popover closes, so a directly connected slot has handled
    // it by the time focus returns here. A pick with closes false leaves the popover open for
    // further choices.
    connect(m_popover, &ColorPickerPopover::picked, this, [this](const QColor& color, bool closes) {
        emit colorPicked(color);
        if (closes) {
            closePopover();
        }
    });
    connect(m_popover, &ColorPickerPopover::closed, this, [this] {
        update();
        // Focus comes back when this window is active or the program has no active window; when
        // another of its windows is active, focus is left there.
        if (window()->isActiveWindow() || QApplication::activeWindow() == nullptr) {
            setFocus(Qt::PopupFocusReason);
        }
    });
    m_popover->placeBelow(this);
    m_popover->show();
    m_popover->raise();
    m_popover->activateWindow();
    // Keyboard users start on the first entry and Tab through the rest.
    QWidget* first = m_popover->focusWidget() != nullptr ? m_popover->focusWidget() : m_popover->nextInFocusChain();
    // If the popover has no focus child yet, the next widget in its focus chain is taken.
    if (first != nullptr) {
        first->setFocus(Qt::PopupFocusReason);
    }
    update();
}

void CustomColorPicker::closePopover()
{
    if (m_popover != nullptr) {
        m_popover->close();
    }
    // The popover is a window of its own, so this window has to be active again before the field
    // can receive keys.
    activateWindow();
    setFocus(Qt::PopupFocusReason);
}

void CustomColorPicker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (isPopoverShowing()) {
        closePopover();
    } else {
        showPopover();
    }
}

void CustomColorPicker::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (isPopoverShowing()) {
            closePopover();
        } else {
            showPopover();
        }
        return;
    // Escape is consumed only while the popover shows; otherwise it goes on to the base class, so
    // that a surrounding dialog can still act on it.
    case Qt::Key_Escape:
        if (isPopoverShowing()) {
            closePopover();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

QString CustomColorPicker::caption() const
{
    return ColorPickerPopover::isDefaultColor(m_color, m_showDefaultOption) ? QStringLiteral("Default")
                                                                            : QStringLiteral("Custom");
}

QSize CustomColorPicker::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Wide enough for either caption, so the field does not jump when it changes.
    const int captionWidth = std::max(metrics.horizontalAdvance(QStringLiteral("Default")),
                                      metrics.horizontalAdvance(QStringLiteral("Custom")));
    // Besides the caption the parts add up to 2 * 7 + 18 + 5 + 5 + 9 = 51 pixels; a font up to 18
    // high gives a height of 8 + 18 = 26.
    const int width = 2 * kSidePadding + kSwatchSize + kSpacing + captionWidth + kSpacing + kChevronSize;
    const int height = 2 * kTopPadding + std::max(kSwatchSize, metrics.height());
    return {width, height};
}

void CustomColorPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const bool isDefault = ColorPickerPopover::isDefaultColor(m_color, m_showDefaultOption);

    // The field: the window's tertiary level, with a faint outline (a stronger one with focus).
    const QPainterPath field = continuousRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6);
    const QColor window = Theme::paneFill(pal);
    painter.fillPath(field, isDarkAppearance(pal) ? window.lighter(140) : window.darker(110));
    painter.setPen(hasFocus() ? QPen(Theme::withOpacity(Theme::accent(pal), 0.8), 1.5)
                              : QPen(Theme::withOpacity(Theme::primary(pal), 0.12), 1));
    painter.drawPath(field);

    const QRectF swatch(kSidePadding, (height() - kSwatchSize) / 2.0, kSwatchSize, kSwatchSize);
    const QPainterPath swatchShape = continuousRoundedRect(swatch, 4);
    if (isDefault) {
        // The clip and the 0.35 opacity are meant for the checkerboard alone; without the restore
        // they would also fade and cut the outline and caption.
        painter.save();
        painter.setClipPath(swatchShape);
        painter.setOpacity(0.35);
        CheckerboardPattern::paint(painter, swatch);
        painter.restore();
    } else {
        painter.fillPath(swatchShape, m_color.isValid() ? m_color : QColor(Qt::black));
    }
    painter.setPen(QPen(Theme::withOpacity(Theme::primary(pal), 0.2), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(continuousRoundedRect(swatch.adjusted(0.5, 0.5, -0.5, -0.5), 3.5));

    const QColor secondary = Theme::secondary(pal);
    // The caption starts at 7 + 18 + 5 = 30 and ends 5 before the chevron, which leaves width() -
    // 51, just what sizeHint reserves for it.
    const int captionX = kSidePadding + kSwatchSize + kSpacing;
    const int chevronX = width() - kSidePadding - kChevronSize;
    painter.setPen(secondary);
    painter.setFont(font());
    painter.drawText(QRect(captionX, 0, chevronX - kSpacing - captionX, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     caption());
    const QImage chevron =
        Symbols::tinted(QStringLiteral("chevron.down"), kChevronSize, secondary, devicePixelRatioF());
    if (!chevron.isNull()) {
        painter.drawImage(QPointF(chevronX, (height() - kChevronSize) / 2.0), chevron);
    }
}

} // namespace quorbi
