// The Appearance page over the real settings model: the mapped and plain switches, value labels
// that read the model (an imported value out of range shown as it is), rows that come and go
// on the animation clock, the pickers and their hover highlight, and colour fields without
// "Default".
#include "SettingsPageFixture.h"

#include "components/CustomColorPicker.h"
#include "components/HoverPicker.h"
#include "components/SliderRow.h"
#include "components/SwitchToggle.h"
#include "settings/pages/AppearanceTabView.h"

#include <QEnterEvent>
#include <QLabel>
#include <QSlider>
#include <QTest>

using namespace quorbi;

namespace {

// Each test puts the model into a known state, builds a page over it with showPage, then drives
// one side and checks the other: model setters must show in the widgets, and clicks, keys or
// emitted signals must reach the model. Several tests do both in turn on the same page, so the
// state left by one step is the start of the next. Row visibility follows the animation clock,
// which a test moves with settle or in smaller steps of its own. Settings that decide which rows
// are there at first have to be written before showPage.
class AppearanceTabTest : public SettingsPageTest {
protected:
    // The queued work of the load is run to its end here and the recorded events are then dropped,
    // so a test starts from loaded settings and sees only the events it causes itself.
    AppearanceTabTest()
    {
        model().loadSettings();
        scheduler.runAll();
        events.clear();
    }

    // The page has to be shown, because isVisible is false for every child of a hidden window and
    // the row checks rely on it. The caller owns the page, which goes away before the fixture and
    // its model.
    std::unique_ptr<AppearanceTabView> showPage()
    {
        auto page = std::make_unique<AppearanceTabView>(pageContext());
        page->resize(670, 1400);
        page->show();
        return page;
    }

    // Lets every running row transition finish.
    void settle() { advanceAnimations(0.5); }
};

// Two switches that stand for a text or an enum value instead of a bool, tested in both
// directions. For the labels switch, onHover reads as on and never as off, and a click writes one
// of these two.
TEST_F(AppearanceTabTest, MappedSwitchesReadAndWriteTheirTexts)
{
    const auto page = showPage();
    SwitchToggle* labels = page->appLabelsSwitch();
    // Writing never first makes the check independent of the loaded value, and the step to onHover
    // then shows that the switch follows a live change.
    model().setAppLabelDisplayMode(LabelDisplayMode::never);
    EXPECT_FALSE(labels->isChecked());
    model().setAppLabelDisplayMode(LabelDisplayMode::onHover);
    EXPECT_TRUE(labels->isChecked());
    QTest::mouseClick(labels, Qt::LeftButton);
    EXPECT_EQ(model().appLabelDisplayMode(), LabelDisplayMode::never);
    QTest::mouseClick(labels, Qt::LeftButton);
    EXPECT_EQ(model().appLabelDisplayMode(), LabelDisplayMode::onHover);

    struct Case {
        const char* stored;
        bool on;
    };
    SwitchToggle* ring = page->customFocusRingSwitch();
    // Only the exact text "custom" counts as on: "Custom" with a capital is off, and so are the
    // empty and the unknown text. The order matters at the end, since "pink" stays stored for the
    // clicks after the loop.
    for (const Case& c :
         {Case{"custom", true}, Case{"system", false}, Case{"Custom", false}, Case{"", false}, Case{"pink", false}}) {
        model().setFocusRingColorMode(QString::fromUtf8(c.stored));
        // The switch changes at once, but rows on their way out stay visible until their
        // transition ends, so the visibility check needs the clock moved first.
        settle();
        EXPECT_EQ(ring->isChecked(), c.on) << c.stored;
        EXPECT_EQ(page->focusRingColorRows()->isVisible(), c.on) << c.stored;
        EXPECT_EQ(model().focusRingColorMode(), QString::fromUtf8(c.stored)) << "showing it wrote nothing back";
    }
    // The model still holds "pink", which shows as off, so this click turns the switch on and
    // writes "custom". The next click writes "system"; the unknown text does not come back.
    QTest::mouseClick(ring, Qt::LeftButton);
    EXPECT_EQ(model().focusRingColorMode(), QStringLiteral("custom")) << "the first flip of an unknown text";
    QTest::mouseClick(ring, Qt::LeftButton);
    EXPECT_EQ(model().focusRingColorMode(), QStringLiteral("system"));
}

// One pass over a table of member pointers, so that another plain switch needs only another row.
TEST_F(AppearanceTabTest, PlainSwitchesShowTheirSettingAndWriteIt)
{
    struct Case {
        const char* name;
        SwitchToggle* (AppearanceTabView::*control)() const;
        bool (SettingsViewModel::*read)() const;
        // The parameter is const bool& because a member pointer has to match the setter's
        // signature exactly; there is no conversion from a setter taking a plain bool.
        void (SettingsViewModel::*write)(const bool&);
    };
    const Case cases[] = {
        {"Running Indicator", &AppearanceTabView::runningIndicatorSwitch, &SettingsViewModel::showRunningIndicator,
         &SettingsViewModel::setShowRunningIndicator},
        {"Hide Close Button", &AppearanceTabView::hideCloseButtonSwitch, &SettingsViewModel::hideCloseButton,
         &SettingsViewModel::setHideCloseButton},
        {"Background Circle", &AppearanceTabView::backgroundCircleSwitch, &SettingsViewModel::showBackgroundCircle,
         &SettingsViewModel::setShowBackgroundCircle},
        {"Icon Backgrounds", &AppearanceTabView::iconBackgroundSwitch, &SettingsViewModel::showIconBackground,
         &SettingsViewModel::setShowIconBackground},
    };
    const auto page = showPage();
    for (const Case& c : cases) {
        SwitchToggle* toggle = (page.get()->*c.control)();
        EXPECT_EQ(toggle->accessibleName(), QString::fromUtf8(c.name));
        // The start value is read, not assumed, so the row works with either default. With false
        // at first, the write gives true and the switch turns on, then the click brings the model
        // back to false. Each setting thus ends as it began.
        const bool initial = (model().*c.read)();
        EXPECT_EQ(toggle->isChecked(), initial) << c.name;
        (model().*c.write)(!initial);
        EXPECT_EQ(toggle->isChecked(), !initial) << c.name;
        QTest::mouseClick(toggle, Qt::LeftButton);
        EXPECT_EQ((model().*c.read)(), initial) << c.name;
    }
}

// The label text comes from the model's value and not from the slider's position, which cannot
// leave its range. Circle size has two decimals, so 0.1 reads "0.10x", while the other scales have
// one.
TEST_F(AppearanceTabTest, ValueLabelsReadTheModelAndKeepOutOfRangeValues)
{
    struct Case {
        const char* name;
        SliderRow* (AppearanceTabView::*control)() const;
        void (SettingsViewModel::*write)(const double&);
        double (SettingsViewModel::*read)() const;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"scale", &AppearanceTabView::scaleSlider, &SettingsViewModel::setRadialMenuScale,
         &SettingsViewModel::radialMenuScale, 3.0, "3.0x"},
        {"scale", &AppearanceTabView::scaleSlider, &SettingsViewModel::setRadialMenuScale,
         &SettingsViewModel::radialMenuScale, 1.6, "1.6x"},
        {"scale imported beyond the range", &AppearanceTabView::scaleSlider, &SettingsViewModel::setRadialMenuScale,
         &SettingsViewModel::radialMenuScale, 5.0, "5.0x"},
        {"button size", &AppearanceTabView::closeButtonSizeSlider, &SettingsViewModel::setCloseButtonScale,
         &SettingsViewModel::closeButtonScale, 0.5, "0.5x"},
        {"circle size", &AppearanceTabView::backgroundCircleSizeSlider, &SettingsViewModel::setBackgroundCircleScale,
         &SettingsViewModel::backgroundCircleScale, 0.1, "0.10x"},
        {"circle size", &AppearanceTabView::backgroundCircleSizeSlider, &SettingsViewModel::setBackgroundCircleScale,
         &SettingsViewModel::backgroundCircleScale, 0.3, "0.30x"},
        {"circle size imported below the range", &AppearanceTabView::backgroundCircleSizeSlider,
         &SettingsViewModel::setBackgroundCircleScale, &SettingsViewModel::backgroundCircleScale, 0.02, "0.02x"},
        {"icon background size", &AppearanceTabView::iconBackgroundSizeSlider,
         &SettingsViewModel::setIconBackgroundScale, &SettingsViewModel::iconBackgroundScale, 2.0, "2.0x"},
    };
    // The size rows depend on these three settings, so they are set before the page is made and no
    // row is left in a transition.
    model().setShowBackgroundCircle(true);
    model().setShowIconBackground(true);
    model().setHideCloseButton(false);
    const auto page = showPage();
    for (const Case& c : cases) {
        (model().*c.write)(c.value);
        EXPECT_EQ((page.get()->*c.control)()->valueLabel()->text(), QString::fromUtf8(c.text)) << c.name;
        // The comparison is exact on purpose: a value that had been clamped or rounded to a slider
        // step on its way through the page would differ.
        EXPECT_EQ((model().*c.read)(), c.value) << c.name << ": nothing clamped it";
    }

    // For 5.0 the slider stands at its upper end, 3.0, and one step is 0.1. The first Left key
    // therefore gives 2.9, not 4.9, and the second gives 2.8. These values are computed from
    // slider steps, hence the comparison that tolerates rounding.
    model().setRadialMenuScale(5.0);
    QSlider* slider = page->scaleSlider()->slider();
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_DOUBLE_EQ(model().radialMenuScale(), 2.9) << "moving the slider brings the value into the range";
    EXPECT_EQ(page->scaleSlider()->valueLabel()->text(), QStringLiteral("2.9x"));
    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_DOUBLE_EQ(model().radialMenuScale(), 2.8) << "one step at a time";
}

TEST_F(AppearanceTabTest, DependentRowsComeAndGoOnTheAnimationClock)
{
    // The sizes and the colour are picked values, so a row that came back with something else
    // would be noticed further down.
    model().setHideCloseButton(false);
    model().setCloseButtonScale(1.4);
    model().setShowBackgroundCircle(true);
    model().setBackgroundCircleScale(0.85);
    const QColor circle(12, 34, 56);
    model().setBackgroundCircleColor(circle);
    const auto page = showPage();
    EXPECT_TRUE(page->closeButtonSizeRows()->isVisible());

    model().setHideCloseButton(true);
    EXPECT_TRUE(page->closeButtonSizeRows()->isVisible()) << "leaving takes its time";
    // 0.1 s in, the row is still there; after 0.15 s more, 0.25 s in all, it is gone. A longer
    // transition breaks this check, and one beyond 0.5 s also breaks settle.
    advanceAnimations(0.1);
    EXPECT_TRUE(page->closeButtonSizeRows()->isVisible()) << "still on its way out";
    advanceAnimations(0.15);
    EXPECT_FALSE(page->closeButtonSizeRows()->isVisible());

    QTest::mouseClick(page->hideCloseButtonSwitch(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(page->closeButtonSizeRows()->isVisible());
    EXPECT_EQ(page->closeButtonSizeSlider()->valueLabel()->text(), QStringLiteral("1.4x")) << "the earlier value";

    QTest::mouseClick(page->backgroundCircleSwitch(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(page->backgroundCircleRows()->isVisible()) << "its Color and Size rows and both dividers";
    // Hiding the rows must not touch the settings they edit. The model is checked while they are
    // hidden, and the field and the label once they are back.
    EXPECT_EQ(model().backgroundCircleColor(), circle);
    EXPECT_EQ(model().backgroundCircleScale(), 0.85);
    QTest::mouseClick(page->backgroundCircleSwitch(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(page->backgroundCircleRows()->isVisible());
    EXPECT_EQ(page->backgroundCircleColorField()->color(), circle);
    EXPECT_EQ(page->backgroundCircleSizeSlider()->valueLabel()->text(), QStringLiteral("0.85x"));

    model().setShowIconBackground(false); // from elsewhere, as a reset would
    // This test never turns the icon background on itself, so the rows are visible here because of
    // the loaded setting, and they stay until the transition has run.
    EXPECT_TRUE(page->iconBackgroundRows()->isVisible());
    settle();
    EXPECT_FALSE(page->iconBackgroundRows()->isVisible());
}

// There is no settle between showing the page and the checks, so a page that started with the rows
// visible and then animated them away would fail.
TEST_F(AppearanceTabTest, RowsHiddenAtFirstAreHiddenWithoutATransition)
{
    model().setHideCloseButton(true);
    model().setShowBackgroundCircle(false);
    model().setFocusRingColorMode(QStringLiteral("system"));
    const auto page = showPage();
    EXPECT_FALSE(page->closeButtonSizeRows()->isVisible());
    EXPECT_FALSE(page->backgroundCircleRows()->isVisible());
    EXPECT_FALSE(page->focusRingColorRows()->isVisible());
}

TEST_F(AppearanceTabTest, PickersListTheirCasesAndWriteTheChoice)
{
    const auto page = showPage();
    // Reads the titles in item order. The indexes emitted below rest on that order, so it is
    // checked first.
    auto titles = [](HoverPicker* picker) {
        QStringList texts;
        for (int i = 0; i < picker->count(); ++i)
            texts << picker->itemText(i);
        return texts;
    };
    EXPECT_EQ(titles(page->animationPicker()), (QStringList{"Fan Out", "Pop In", "Instant"}));
    EXPECT_EQ(titles(page->focusStylePicker()), (QStringList{"Icon Grow", "Icon Shrink", "None"}));

    // The signal is emitted directly, which stands for the user's choice without opening a popup.
    // Index 2 is "Instant" in the list above. The setter that follows tests the way back, from the
    // model to the shown text.
    emit page->animationPicker()->activated(2);
    EXPECT_EQ(model().animationType(), AnimationType::instant);
    model().setAnimationType(AnimationType::popIn);
    EXPECT_EQ(page->animationPicker()->currentText(), QStringLiteral("Pop In"));

    emit page->focusStylePicker()->activated(1);
    EXPECT_EQ(model().focusStyle(), FocusStyle::iconShrink);
    model().setFocusStyle(FocusStyle::none);
    EXPECT_EQ(page->focusStylePicker()->currentText(), QStringLiteral("None"));
}

TEST_F(AppearanceTabTest, HoveringOnePickerHighlightsOnlyThatOne)
{
    const auto page = showPage();
    // The events are sent straight to one picker, so the real pointer plays no part. The other
    // picker receives nothing and must stay unlit, which would fail if the two shared their hover
    // state.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(page->animationPicker(), &enter);
    EXPECT_TRUE(page->animationPicker()->hovered());
    EXPECT_FALSE(page->focusStylePicker()->hovered());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(page->animationPicker(), &leave);
    EXPECT_FALSE(page->animationPicker()->hovered());
}

TEST_F(AppearanceTabTest, ColourFieldsOfferNoDefaultAndWriteTheirColours)
{
    // All three colour fields sit in rows that depend on a setting, so each of those settings is
    // turned on before the page is made.
    model().setShowBackgroundCircle(true);
    model().setShowIconBackground(true);
    model().setFocusRingColorMode(QStringLiteral("custom"));
    const auto page = showPage();
    struct Case {
        const char* name;
        CustomColorPicker* (AppearanceTabView::*field)() const;
        QColor (SettingsViewModel::*read)() const;
    };
    const Case cases[] = {
        {"background circle", &AppearanceTabView::backgroundCircleColorField,
         &SettingsViewModel::backgroundCircleColor},
        {"icon background", &AppearanceTabView::iconBackgroundColorField, &SettingsViewModel::iconBackgroundColor},
        {"focus ring", &AppearanceTabView::focusRingColorField, &SettingsViewModel::focusRingCustomColor},
    };
    // The red part goes 40, 80, 120, so each field picks a different colour and one wired to
    // another field's setting would be caught.
    int shade = 40;
    for (const Case& c : cases) {
        CustomColorPicker* field = (page.get()->*c.field)();
        EXPECT_FALSE(field->showDefaultOption()) << c.name;
        EXPECT_EQ(field->color(), (model().*c.read)()) << c.name;
        const QColor picked(shade, 200, 90);
        shade += 40;
        // Stands for a pick in the colour dialog. The new colour must arrive in the model and also
        // be what the field shows afterwards.
        emit field->colorPicked(picked);
        EXPECT_EQ((model().*c.read)(), picked) << c.name;
        EXPECT_EQ(field->color(), picked) << c.name;
    }
}

} // namespace
