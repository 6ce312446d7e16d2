/*
 * Offers preset swatches, an optional default entry and a custom colour dialog, and reports each
 * choice through a signal without storing it. The stored colour changes only through
 * setCurrentColor, which refreshes the marks, the well and an existing dialog. While the window is
 * shown, an application-wide event filter watches for presses outside it; showing installs the
 * filter and hiding removes it. Closing also deletes the object, so an owner must not use its
 * pointer after that.
 */
#include "components/ColorPickerPopover.h"

#include "components/ColorWell.h"
#include "components/ContinuousCorners.h"
#include "components/DefaultColorButton.h"
#include "components/SettingsCard.h"
#include "components/SwatchButton.h"
#include "components/Theme.h"
#include "shared/ClearColor.h"

#include <QApplication>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace quorbi {

namespace {
// With the width of 204, the padding leaves 184 px for content. Seven swatches have six gaps, 30
// px in all, which leaves 22 px for each swatch.
constexpr int kPadding = 10;
constexpr int kSpacing = 10;
constexpr int kSwatchGap = 5;
} // namespace

ColorPickerPopover::ColorPickerPopover(bool showDefaultOption, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_showDefaultOption(showDefaultOption)
{
    setObjectName(QStringLiteral("colorPickerPopover"));
    setAccessibleName(QStringLiteral("Colors"));
    // close() schedules deletion, while a plain hide() keeps the object.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedWidth(kWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kSpacing);
    // Ties the window to the layout's size hint, so the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);

    if (m_showDefaultOption) {
        m_defaultButton = new DefaultColorButton(this);
        m_defaultButton->setFixedWidth(kWidth - 2 * kPadding);
        // Default is reported as a transparent colour. The true only tells the owner to close;
        // nothing closes here.
        connect(m_defaultButton, &QAbstractButton::clicked, this,
                [this] { emit picked(QColor(Qt::transparent), true); });
        column->addWidget(m_defaultButton);
        column->addWidget(SettingsCard::makeDivider(this));
    }

    auto addSwatchRow = [this](QVBoxLayout* into, const std::vector<ColorEntry>& entries) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(kSwatchGap);
        for (const ColorEntry& entry : entries) {
            auto* swatch = new SwatchButton(entry.color, entry.name, this);
            // Copied for the click handler, because the entries are temporaries that are gone once
            // the constructor has run.
            const QColor color = entry.color;
            connect(swatch, &QAbstractButton::clicked, this, [this, color] { emit picked(color, true); });
            // Kept in display order: the presets take indexes 0 to 27, Black 28 and White 29.
            m_swatches.push_back(swatch);
            row->addWidget(swatch);
        }
        row->addStretch(1);
        into->addLayout(row);
    };
    auto* grid = new QVBoxLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(kSwatchGap);
    for (const std::vector<ColorEntry>& entries : ColorEntry::presetRows(palette())) {
        addSwatchRow(grid, entries);
    }
    column->addLayout(grid);
    auto* extremes = new QVBoxLayout;
    extremes->setContentsMargins(0, 0, 0, 0);
    addSwatchRow(extremes, ColorEntry::blackAndWhite(palette()));
    column->addLayout(extremes);
    column->addWidget(SettingsCard::makeDivider(this));

    auto* custom = new QHBoxLayout;
    custom->setContentsMargins(0, 0, 0, 0);
    custom->setSpacing(8);
    auto* caption = new QLabel(QStringLiteral("Custom"), this);
    caption->setFont(Theme::font(this, 12));
    QPalette captionPalette = caption->palette();
    captionPalette.setColor(QPalette::WindowText, Theme::secondary(palette()));
    caption->setPalette(captionPalette);
    m_well = new ColorWell(this);
    caption->setBuddy(m_well);
    connect(m_well, &QAbstractButton::clicked, this, &ColorPickerPopover::openColorDialog);
    custom->addWidget(caption);
    custom->addStretch(1);
    custom->addWidget(m_well);
    column->addLayout(custom);

    // Must follow the creation of the well, which refreshMarks uses without a null check. The
    // colour is still invalid here, so no swatch is marked.
    refreshMarks();
}

ColorPickerPopover::~ColorPickerPopover()
{
    // Covers destruction without a preceding hide, when hideEvent has not yet removed the filter.
    if (m_filtering) {
        qApp->removeEventFilter(this);
    }
}

bool ColorPickerPopover::isDefaultColor(const QColor& color, bool showDefaultOption)
{
    return showDefaultOption && isClearColor(color);
}

bool ColorPickerPopover::colorsMatch(const QColor& a, const QColor& b)
{
    if (!a.isValid() || !b.isValid()) {
        return false;
    }
    // Both are converted to RGB first, so a colour held as HSV compares by the same components.
    // The tolerance admits a difference of 2 steps in 255 (0.0078) but not of 3 (0.0118).
    const QColor left = a.toRgb();
    const QColor right = b.toRgb();
    return std::abs(left.redF() - right.redF()) < 0.01f && std::abs(left.greenF() - right.greenF()) < 0.01f
        && std::abs(left.blueF() - right.blueF()) < 0.01f;
}

void ColorPickerPopover::setCurrentColor(const QColor& color)
{
    m_color = color;
    refreshMarks();
    // An invalid colour leaves the dialog as it was, and a colour the dialog already holds is not
    // set again.
    if (m_dialog != nullptr && m_dialog->currentColor() != color && color.isValid()) {
        // Shown only: the dialog's own change signal must not write the colour back.
        const QSignalBlocker blocker(m_dialog);
        m_dialog->setCurrentColor(color);
    }
}

void ColorPickerPopover::refreshMarks()
{
    // Default and the swatches exclude each other: while Default is marked, no swatch is.
    const bool isDefault = isDefaultColor(m_color, m_showDefaultOption);
    if (m_defaultButton != nullptr) {
        m_defaultButton->setSelected(isDefault);
    }
    for (SwatchButton* swatch : m_swatches) {
        swatch->setSelected(!isDefault && colorsMatch(m_color, swatch->color()));
    }
    m_well->setColor(m_color);
}

void ColorPickerPopover::openColorDialog()
{
    // Created at the first request and reused afterwards, so the signal is connected only once.
    if (m_dialog == nullptr) {
        m_dialog = new QColorDialog(this);
        m_dialog->setWindowTitle(QStringLiteral("Colors"));
        m_dialog->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
        // Closing the dialog must only hide it, as the next request shows the same object again.
        m_dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        // Set before the signal is connected, so that the starting colour is not reported as a
        // choice.
        if (m_color.isValid()) {
            m_dialog->setCurrentColor(m_color);
        }
        connect(m_dialog, &QColorDialog::currentColorChanged, this, [this](const QColor& color) {
            // The dialog picks opaque colours; each one is written as it is picked.
            QColor opaque = color;
            opaque.setAlpha(255);
            emit picked(opaque, false);
        });
    }
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

void ColorPickerPopover::placeBelow(const QWidget* field)
{
    // The position depends on the final width and height, so the size is settled first. For a
    // field whose bottom centre is at 500, 300, a width of 204 puts the top left corner at 398,
    // 304.
    adjustSize();
    const QPoint bottomCentre = field->mapToGlobal(QPoint(field->width() / 2, field->height()));
    QPoint topLeft(bottomCentre.x() - width() / 2, bottomCentre.y() + 4);
    if (const QScreen* screen = field->screen()) {
        const QRect area = screen->availableGeometry();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires; on a screen narrower than the popover, the left edges line up.
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - width())));
        if (topLeft.y() + height() > area.bottom()) {
            // No room below: open above the field instead.
            topLeft.setY(field->mapToGlobal(QPoint(0, 0)).y() - height() - 4);
        }
    }
    move(topLeft);
}

bool ColorPickerPopover::isInside(const QWidget* widget) const
{
    // Walks up the parents, so controls nested in the popover or its dialog count as inside. A
    // null widget is outside.
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (w == this || (m_dialog != nullptr && w == m_dialog)) {
            return true;
        }
    }
    return false;
}

bool ColorPickerPopover::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees events for every object in the application, including ones that are not
    // widgets, so the type is checked before the cast.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto* target = static_cast<QWidget*>(watched);
        // A press anywhere else in the program closes the popover. The field that opened it
        // (its parent) toggles it on its own press, so that press is left to the field.
        if (!isInside(target) && target != parentWidget()) {
            // Deletion is deferred to the event loop, so the object still exists for the return
            // below. The press is not swallowed and still reaches its target.
            close();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ColorPickerPopover::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ColorPickerPopover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    painter.fillRect(rect(), Theme::paneFill(pal));
    // A frameless window has no border of its own. The half-pixel inset centres the 1 px line on
    // the outermost pixels.
    painter.setPen(QPen(Theme::withOpacity(Theme::primary(pal), 0.18), 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void ColorPickerPopover::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window can be shown repeatedly; the flag keeps installing and removing the filter in step.
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
}

void ColorPickerPopover::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_filtering) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
    if (m_dialog != nullptr) {
        m_dialog->hide();
    }
    // Emitted last, when the filter is gone and the dialog hidden. It follows every hide event,
    // not just close().
    emit closed();
}

} // namespace quorbi
