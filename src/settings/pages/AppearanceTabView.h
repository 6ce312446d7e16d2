#pragma once

#include "components/SettingsPage.h"
#include "settings/SettingsPageContext.h"
#include "shared/OptionEnumerations.h"

namespace quorbi {

class CustomColorPicker;
class HoverPicker;
class RevealTransition;
class SettingsViewModel;
class SliderRow;
class SwitchToggle;

// The Appearance page: the ring's scale and opening animation, labels, running dots, the close
// button, the background circle and icon backgrounds, and the focus ring and style. Every
// control is bound both ways to the settings model; rows that depend on a switch come and go
// with a transition, also when the value changes elsewhere (a reset, an import). A value outside
// a slider's range is shown as it is until the user moves that slider. GUI thread.
class AppearanceTabView : public SettingsPage {
    Q_OBJECT
public:
    explicit AppearanceTabView(const SettingsPageContext& context, QWidget* parent = nullptr);
    ~AppearanceTabView() override;

    // The mapped switches: what they show for a stored value, and what they store.
    static bool appLabelsSwitchState(LabelDisplayMode mode);
    static bool customFocusRingSwitchState(const QString& mode);

    SliderRow* scaleSlider() const { return m_scale; }
    HoverPicker* animationPicker() const { return m_animation; }
    SwitchToggle* appLabelsSwitch() const { return m_appLabels; }
    SwitchToggle* runningIndicatorSwitch() const { return m_runningIndicator; }
    SwitchToggle* hideCloseButtonSwitch() const { return m_hideCloseButton; }
    SliderRow* closeButtonSizeSlider() const { return m_closeButtonScale; }
    SwitchToggle* backgroundCircleSwitch() const { return m_backgroundCircle; }
    CustomColorPicker* backgroundCircleColorField() const { return m_backgroundCircleColor; }
    SliderRow* backgroundCircleSizeSlider() const { return m_backgroundCircleScale; }
    SwitchToggle* iconBackgroundSwitch() const { return m_iconBackground; }
    CustomColorPicker* iconBackgroundColorField() const { return m_iconBackgroundColor; }
    SliderRow* iconBackgroundSizeSlider() const { return m_iconBackgroundScale; }
    SwitchToggle* customFocusRingSwitch() const { return m_customFocusRing; }
    CustomColorPicker* focusRingColorField() const { return m_focusRingColor; }
    HoverPicker* focusStylePicker() const { return m_focusStyle; }

    // The groups of rows that depend on a switch, for the transitions.
    QWidget* closeButtonSizeRows() const { return m_closeButtonRows; }
    QWidget* backgroundCircleRows() const { return m_backgroundCircleRows; }
    QWidget* iconBackgroundRows() const { return m_iconBackgroundRows; }
    QWidget* focusRingColorRows() const { return m_focusRingRows; }

private:
    void buildRadialMenuSection();
    void buildBackgroundsSection();
    void buildFocusSection();
    // Shows the model's values in the controls without writing them back.
    void refresh();

    SettingsPageContext m_context;
    SettingsViewModel& m_settings;

    SliderRow* m_scale = nullptr;
    HoverPicker* m_animation = nullptr;
    SwitchToggle* m_appLabels = nullptr;
    SwitchToggle* m_runningIndicator = nullptr;
    SwitchToggle* m_hideCloseButton = nullptr;
    SliderRow* m_closeButtonScale = nullptr;
    SwitchToggle* m_backgroundCircle = nullptr;
    CustomColorPicker* m_backgroundCircleColor = nullptr;
    SliderRow* m_backgroundCircleScale = nullptr;
    SwitchToggle* m_iconBackground = nullptr;
    CustomColorPicker* m_iconBackgroundColor = nullptr;
    SliderRow* m_iconBackgroundScale = nullptr;
    SwitchToggle* m_customFocusRing = nullptr;
    CustomColorPicker* m_focusRingColor = nullptr;
    HoverPicker* m_focusStyle = nullptr;

    QWidget* m_closeButtonRows = nullptr;
    QWidget* m_backgroundCircleRows = nullptr;
    QWidget* m_iconBackgroundRows = nullptr;
    QWidget* m_focusRingRows = nullptr;
    RevealTransition* m_closeButtonReveal = nullptr;
    RevealTransition* m_backgroundCircleReveal = nullptr;
    RevealTransition* m_iconBackgroundReveal = nullptr;
    RevealTransition* m_focusRingReveal = nullptr;
};

} // namespace quorbi
