/*
 * Builds a settings page of three cards whose switches, sliders, pickers and colour fields each
 * write to one property of the settings model. Any change in the model leads back to a single
 * refresh, which reloads every control and decides which dependent rows are shown. The
 * constructor's order matters: the sections create the row groups, the transitions take those
 * groups, and the first refresh uses both. Switches are updated with their signals blocked, so
 * loading a stored value is not taken for a user's choice.
 */
#include "settings/pages/AppearanceTabView.h"

#include "components/CustomColorPicker.h"
#include "components/HoverPicker.h"
#include "components/LabelledRow.h"
#include "components/RevealTransition.h"
#include "components/SettingsCard.h"
#include "components/SettingsSection.h"
#include "components/SliderRow.h"
#include "components/SwitchToggle.h"
#include "components/Theme.h"
#include "viewmodels/SettingsViewModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace quorbi {

namespace {

constexpr qreal labelWidth = 130;
// These two strings are the stored form of the focus ring mode. The switch writes them and
// customFocusRingSwitchState compares against the first, so both directions must keep using the
// same constants.
const QString customFocusRingMode = QStringLiteral("custom");
const QString systemFocusRingMode = QStringLiteral("system");

void showChecked(SwitchToggle* toggle, bool checked)
{
    // Without the blocker, toggled would fire and its handler would store a value in the model.
    // That matters most for the mapped switches, where the state shown may stand for several
    // stored values. The blocker is released when the function returns.
    const QSignalBlocker blocker(toggle);
    toggle->setChecked(checked);
}

void useSecondaryColor(QLabel* label)
{
    // Works on a copy of the label's palette and changes only the WindowText role, which a QLabel
    // uses for its text; the other roles stay as they were.
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, Theme::secondary(colors));
    label->setPalette(colors);
}

// A column without margins for a block of rows.
QVBoxLayout* blockColumn(QWidget* block, qreal spacingPoints)
{
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::px(spacingPoints));
    return column;
}

// Shows or hides a group of rows; only a change of the shown state starts a transition.
void reveal(RevealTransition* transition, bool shown)
{
    // refresh runs after every settings change, so without this check moving an unrelated slider
    // would start the transitions of all four row groups again.
    if (transition->isShown() != shown)
        transition->setShown(shown);
}

} // namespace

AppearanceTabView::AppearanceTabView(const SettingsPageContext& context, QWidget* parent)
    : SettingsPage(parent)
    , m_context(context)
    , m_settings(*context.settings)
{
    setObjectName(QStringLiteral("appearanceTab"));
    buildRadialMenuSection();
    buildBackgroundsSection();
    buildFocusSection();

    // The row groups are passed by pointer value, so the build methods must have created them by
    // now; an earlier call would hand over null.
    m_closeButtonReveal = new RevealTransition(*m_context.animations, {m_closeButtonRows}, this);
    m_backgroundCircleReveal = new RevealTransition(*m_context.animations, {m_backgroundCircleRows}, this);
    m_iconBackgroundReveal = new RevealTransition(*m_context.animations, {m_iconBackgroundRows}, this);
    m_focusRingReveal = new RevealTransition(*m_context.animations, {m_focusRingRows}, this);

    connect(&m_settings, &SettingsViewModel::changed, this, &AppearanceTabView::refresh);
    // Fills the controls for the first time. It has to come after the transitions are made, since
    // refresh asks each of them whether its rows are shown.
    refresh();
}

AppearanceTabView::~AppearanceTabView() = default;

bool AppearanceTabView::appLabelsSwitchState(LabelDisplayMode mode)
{
    // Folds the modes into on and off: anything but onHover shows as off. Such a mode stays stored
    // as it is until the user moves the switch, which then writes onHover or never.
    return mode == LabelDisplayMode::onHover;
}

bool AppearanceTabView::customFocusRingSwitchState(const QString& mode)
{
    // The comparison is exact and case-sensitive. "system", an empty string and an unknown mode
    // all show the switch as off.
    return mode == customFocusRingMode;
}

void AppearanceTabView::buildRadialMenuSection()
{
    SettingsCard* card = addSection(QStringLiteral("Radial Menu"))->card();

    m_scale = new SliderRow(0.1, 3.0, 0.1, QStringLiteral("%.1fx"));
    m_scale->setObjectName(QStringLiteral("scale"));
    m_scale->setValuePoints(12);
    m_scale->slider()->setAccessibleName(QStringLiteral("Scale"));
    card->addRow(new LabelledRow(QStringLiteral("Scale"), m_scale, {}, labelWidth));
    connect(m_scale, &SliderRow::valueChanged, this, [this](double value) { m_settings.setRadialMenuScale(value); });
    card->addDivider();

    m_animation = new HoverPicker;
    m_animation->setObjectName(QStringLiteral("animation"));
    // Each item carries the enumeration's raw value as its data. The handler below turns it back
    // into the enumeration, and refresh selects the item by the same value, so the visible titles
    // can change without touching what is stored.
    m_animation->addItem(QStringLiteral("Fan Out"), rawValue(AnimationType::fanOut));
    m_animation->addItem(QStringLiteral("Pop In"), rawValue(AnimationType::popIn));
    m_animation->addItem(QStringLiteral("Instant"), rawValue(AnimationType::instant));
    card->addRow(new LabelledRow(QStringLiteral("Animation"), m_animation));
    connect(m_animation, &HoverPicker::currentDataChanged, this, [this](const QVariant& choice) {
        // A choice that matches no enumeration value is dropped, and the setting keeps its
        // previous value.
        if (const auto type = fromRawValue<AnimationType>(choice.toString()))
            m_settings.setAnimationType(*type);
    });
    card->addDivider();

    m_appLabels = new SwitchToggle;
    m_appLabels->setObjectName(QStringLiteral("appLabels"));
    card->addRow(new LabelledRow(QStringLiteral("App Labels on Hover"), m_appLabels,
                                 QStringLiteral("Display app names when hovering over icons in the radial menu")));
    // Off is stored as never, the counterpart of the mapping in appLabelsSwitchState.
    connect(m_appLabels, &SwitchToggle::toggled, this, [this](bool on) {
        m_settings.setAppLabelDisplayMode(on ? LabelDisplayMode::onHover : LabelDisplayMode::never);
    });
    card->addDivider();

    m_runningIndicator = new SwitchToggle;
    m_runningIndicator->setObjectName(QStringLiteral("runningIndicator"));
    card->addRow(new LabelledRow(QStringLiteral("Running Indicator"), m_runningIndicator,
                                 QStringLiteral("Show a dot under apps that are currently running"), labelWidth));
    connect(m_runningIndicator, &SwitchToggle::toggled, this,
            [this](bool on) { m_settings.setShowRunningIndicator(on); });
    card->addDivider();

    // The switch and the size row that depends on it share one card row. When the size row is
    // hidden, only this inner column shrinks, and the card's own rows and dividers stay the same.
    auto* closeButtonBlock = new QWidget;
    QVBoxLayout* closeButtonColumn = blockColumn(closeButtonBlock, 8);
    m_hideCloseButton = new SwitchToggle;
    m_hideCloseButton->setObjectName(QStringLiteral("hideCloseButton"));
    closeButtonColumn->addWidget(
        new LabelledRow(QStringLiteral("Hide Close Button"), m_hideCloseButton,
                        QStringLiteral("Hide the close button in the center of the radial menu"), labelWidth));
    connect(m_hideCloseButton, &SwitchToggle::toggled, this, [this](bool on) { m_settings.setHideCloseButton(on); });

    // Kept in a widget of its own so that the transition can act on the whole group. Unlike the
    // other groups, it is shown while its switch is off, because a hidden close button has no size
    // to set.
    m_closeButtonRows = new QWidget;
    m_closeButtonRows->setObjectName(QStringLiteral("closeButtonSizeRows"));
    QVBoxLayout* sizeColumn = blockColumn(m_closeButtonRows, 0);
    m_closeButtonScale = new SliderRow(0.5, 2.0, 0.1, QStringLiteral("%.1fx"));
    m_closeButtonScale->setObjectName(QStringLiteral("buttonSize"));
    m_closeButtonScale->setValuePoints(11);
    m_closeButtonScale->slider()->setAccessibleName(QStringLiteral("Button Size"));
    auto* sizeRow = new LabelledRow(QStringLiteral("Button Size"), m_closeButtonScale);
    sizeRow->label()->setFont(Theme::font(this, 11));
    useSecondaryColor(sizeRow->label());
    sizeColumn->addWidget(sizeRow);
    connect(m_closeButtonScale, &SliderRow::valueChanged, this,
            [this](double value) { m_settings.setCloseButtonScale(value); });
    closeButtonColumn->addWidget(m_closeButtonRows);
    card->addRow(closeButtonBlock);
}

void AppearanceTabView::buildBackgroundsSection()
{
    SettingsCard* card = addSection(QStringLiteral("Backgrounds"))->card();

    // One block per background: its switch, then, while on, its colour and size.
    struct Block {
        QString title;
        QString name;
        double step;
        QString format;
        SwitchToggle** toggle;
        CustomColorPicker** color;
        SliderRow** size;
        QWidget** rows;
    };
    // Step and format belong together: steps of 0.05 need two decimals, or 1.05 could not be told
    // from a neighbouring stop, while steps of 0.1 are shown in full with one.
    const Block blocks[] = {
        {QStringLiteral("Background Circle"), QStringLiteral("backgroundCircle"), 0.05, QStringLiteral("%.2fx"),
         &m_backgroundCircle, &m_backgroundCircleColor, &m_backgroundCircleScale, &m_backgroundCircleRows},
        {QStringLiteral("Icon Backgrounds"), QStringLiteral("iconBackground"), 0.1, QStringLiteral("%.1fx"),
         &m_iconBackground, &m_iconBackgroundColor, &m_iconBackgroundScale, &m_iconBackgroundRows},
    };
    // Puts a divider before each block except the first, so two blocks get one divider between
    // them and none at the card's top.
    bool first = true;
    for (const Block& block : blocks) {
        if (!first)
            card->addDivider();
        first = false;

        auto* blockWidget = new QWidget;
        QVBoxLayout* column = blockColumn(blockWidget, 10);
        auto* toggle = new SwitchToggle;
        toggle->setObjectName(block.name);
        auto* switchRow = new LabelledRow(block.title, toggle);
        // A negative spacing makes a Qt box layout fall back to its inherited or style default
        // instead of a fixed distance.
        switchRow->row()->setSpacing(-1);
        column->addWidget(switchRow);

        auto* rows = new QWidget;
        // The object names are built from the block's name: "backgroundCircle" gives
        // "backgroundCircleRows", "backgroundCircleColor" and "backgroundCircleSize". Renaming a
        // block therefore renames its dependent widgets too.
        rows->setObjectName(block.name + QStringLiteral("Rows"));
        QVBoxLayout* rowsColumn = blockColumn(rows, 10);
        // This divider sits inside the dependent group, so it comes and goes with the colour and
        // size rows and leaves no line under a switch that is off.
        rowsColumn->addWidget(SettingsCard::makeDivider());
        auto* color = new CustomColorPicker(false);
        color->setObjectName(block.name + QStringLiteral("Color"));
        auto* colorRow = new LabelledRow(QStringLiteral("Color"), color);
        colorRow->row()->setSpacing(-1);
        useSecondaryColor(colorRow->label());
        rowsColumn->addWidget(colorRow);
        rowsColumn->addWidget(SettingsCard::makeDivider());
        auto* size = new SliderRow(0.1, 2.0, block.step, block.format, SliderRow::Layout::header);
        size->setObjectName(block.name + QStringLiteral("Size"));
        size->setCaption(QStringLiteral("Size"));
        size->setValuePoints(11);
        // The caption is set on the row, so the slider inside gets its own accessible name for
        // when it takes the focus.
        size->slider()->setAccessibleName(QStringLiteral("Size"));
        rowsColumn->addWidget(size);
        column->addWidget(rows);
        card->addRow(blockWidget);

        *block.toggle = toggle;
        *block.color = color;
        *block.size = size;
        *block.rows = rows;
    }

    // Connected after the loop, because the members used as senders are null until the loop has
    // stored the widgets. A further block in the table would need its own connections here and its
    // own lines in refresh.
    connect(m_backgroundCircle, &SwitchToggle::toggled, this,
            [this](bool on) { m_settings.setShowBackgroundCircle(on); });
    connect(m_backgroundCircleColor, &CustomColorPicker::colorPicked, this,
            [this](const QColor& color) { m_settings.setBackgroundCircleColor(color); });
    connect(m_backgroundCircleScale, &SliderRow::valueChanged, this,
            [this](double value) { m_settings.setBackgroundCircleScale(value); });
    connect(m_iconBackground, &SwitchToggle::toggled, this, [this](bool on) { m_settings.setShowIconBackground(on); });
    connect(m_iconBackgroundColor, &CustomColorPicker::colorPicked, this,
            [this](const QColor& color) { m_settings.setIconBackgroundColor(color); });
    connect(m_iconBackgroundScale, &SliderRow::valueChanged, this,
            [this](double value) { m_settings.setIconBackgroundScale(value); });
}

void AppearanceTabView::buildFocusSection()
{
    SettingsCard* card = addSection(QStringLiteral("Focus"))->card();

    auto* ringBlock = new QWidget;
    QVBoxLayout* ringColumn = blockColumn(ringBlock, 8);
    m_customFocusRing = new SwitchToggle;
    m_customFocusRing->setObjectName(QStringLiteral("customFocusRing"));
    ringColumn->addWidget(new LabelledRow(QStringLiteral("Custom Focus Ring"), m_customFocusRing, {}, labelWidth));
    // Stores one of two strings rather than a boolean. Switching on writes "custom", which
    // customFocusRingSwitchState reads back as on; switching off writes "system".
    connect(m_customFocusRing, &SwitchToggle::toggled, this,
            [this](bool on) { m_settings.setFocusRingColorMode(on ? customFocusRingMode : systemFocusRingMode); });

    m_focusRingRows = new QWidget;
    m_focusRingRows->setObjectName(QStringLiteral("focusRingColorRows"));
    auto* colorRow = new QHBoxLayout(m_focusRingRows);
    colorRow->setContentsMargins(0, 0, 0, 0);
    colorRow->setSpacing(Theme::px(Theme::rowSpacing));
    // The stretch takes up the free width, so the colour field sits at the trailing edge of the
    // row.
    colorRow->addStretch(1);
    m_focusRingColor = new CustomColorPicker(false);
    m_focusRingColor->setObjectName(QStringLiteral("focusRingColor"));
    // The field has no visible label of its own; it belongs to the switch above it.
    m_focusRingColor->setAccessibleName(QStringLiteral("Custom Focus Ring Color"));
    colorRow->addWidget(m_focusRingColor);
    connect(m_focusRingColor, &CustomColorPicker::colorPicked, this,
            [this](const QColor& color) { m_settings.setFocusRingCustomColor(color); });
    // The colour field shares a block with its switch, as the close button size does, so hiding it
    // leaves the divider below in place.
    ringColumn->addWidget(m_focusRingRows);
    card->addRow(ringBlock);
    card->addDivider();

    m_focusStyle = new HoverPicker;
    m_focusStyle->setObjectName(QStringLiteral("focusStyle"));
    m_focusStyle->addItem(QStringLiteral("Icon Grow"), rawValue(FocusStyle::iconGrow));
    m_focusStyle->addItem(QStringLiteral("Icon Shrink"), rawValue(FocusStyle::iconShrink));
    m_focusStyle->addItem(QStringLiteral("None"), rawValue(FocusStyle::none));
    card->addRow(new LabelledRow(QStringLiteral("Focus Style"), m_focusStyle,
                                 QStringLiteral("Choose how the focused icon responds when selected"), labelWidth));
    // Works like the animation picker: the raw value is parsed first, and a value that does not
    // parse changes nothing.
    connect(m_focusStyle, &HoverPicker::currentDataChanged, this, [this](const QVariant& choice) {
        if (const auto style = fromRawValue<FocusStyle>(choice.toString()))
            m_settings.setFocusStyle(*style);
    });
}

// Reloads all controls whichever setting changed, since the model's signal is handled without
// looking at what it was about. Within a group the values are set before reveal is called, so rows
// that appear already hold the current colour and size.
void AppearanceTabView::refresh()
{
    m_scale->setValue(m_settings.radialMenuScale());
    m_animation->setCurrentData(rawValue(m_settings.animationType()));
    showChecked(m_appLabels, appLabelsSwitchState(m_settings.appLabelDisplayMode()));
    showChecked(m_runningIndicator, m_settings.showRunningIndicator());
    showChecked(m_hideCloseButton, m_settings.hideCloseButton());
    m_closeButtonScale->setValue(m_settings.closeButtonScale());
    // Inverted on purpose: the size row is shown while the close button is not hidden, so a stored
    // true for hiding removes it.
    reveal(m_closeButtonReveal, !m_settings.hideCloseButton());

    showChecked(m_backgroundCircle, m_settings.showBackgroundCircle());
    m_backgroundCircleColor->setColor(m_settings.backgroundCircleColor());
    m_backgroundCircleScale->setValue(m_settings.backgroundCircleScale());
    // The rows follow the stored value and not the click itself: a click changes the model, and
    // the model's signal brings the new state here.
    reveal(m_backgroundCircleReveal, m_settings.showBackgroundCircle());

    showChecked(m_iconBackground, m_settings.showIconBackground());
    m_iconBackgroundColor->setColor(m_settings.iconBackgroundColor());
    m_iconBackgroundScale->setValue(m_settings.iconBackgroundScale());
    reveal(m_iconBackgroundReveal, m_settings.showIconBackground());

    // Worked out once and used for both the switch and its rows, so the two cannot disagree within
    // one refresh.
    const bool customRing = customFocusRingSwitchState(m_settings.focusRingColorMode());
    showChecked(m_customFocusRing, customRing);
    m_focusRingColor->setColor(m_settings.focusRingCustomColor());
    reveal(m_focusRingReveal, customRing);
    m_focusStyle->setCurrentData(rawValue(m_settings.focusStyle()));
}

} // namespace quorbi
