// The settings kit: slider stepping and imported values, the switch, the picker's data and hover,
// the row transition on the animation clock, the button's name, and a rendered sample card.
#include "KitTestSupport.h"

#include "components/AnimationEngine.h"
#include "components/CustomColorPicker.h"
#include "components/GeneralButtonStyle.h"
#include "components/HoverPicker.h"
#include "components/LabelledRow.h"
#include "components/LoadingIndicator.h"
#include "components/RevealTransition.h"
#include "components/SettingsCard.h"
#include "components/SettingsPage.h"
#include "components/SettingsSection.h"
#include "components/SliderRow.h"
#include "components/SwitchToggle.h"
#include "components/Theme.h"

#include "support/FakeClock.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

using namespace quorbi;

namespace {

// One row of the stepping table: expected is minimum + position * step, so 0.1 with step 0.1 at
// position 2 gives 0.3, and label is that value put through format.
struct SliderCase {
    double minimum;
    double maximum;
    double step;
    const char* format;
    int position; // the slider's integer position the user moves to
    double expected;
    const char* label;
};

class SliderStepTest : public ::testing::TestWithParam<SliderCase> { };

TEST_P(SliderStepTest, PositionStandsForMinimumPlusWholeSteps)
{
    const SliderCase c = GetParam();
    // Each case builds its own row, so no position or value carries over from the case before.
    SliderRow row(c.minimum, c.maximum, c.step, QString::fromLatin1(c.format));
    // Start from the other end, so the move is a change.
    row.setValue(c.position == 0 ? c.maximum : c.minimum);
    // QSlider reports only real changes of position, so a row already standing at the target would
    // leave this spy empty.
    QSignalSpy changed(&row, &SliderRow::valueChanged);
    // Moving the inner slider stands in for the user: the row turns the position into a value and
    // emits it, while row.setValue is the model's quiet way in.
    row.slider()->setValue(c.position);
    ASSERT_EQ(changed.size(), 1);
    // The comparison allows a few units in the last place, because 0.1 + 2 * 0.1 is
    // 0.30000000000000004 in doubles, not 0.3.
    EXPECT_DOUBLE_EQ(changed.at(0).at(0).toDouble(), c.expected);
    EXPECT_DOUBLE_EQ(row.value(), c.expected);
    EXPECT_EQ(row.valueLabel()->text(), QString::fromUtf8(c.label));
}

// The first two ranges are tried at both ends, where a rounding slip would miss the bound; the
// last is tried inside, at 0.5 + 5 * 0.1 = 1.0.
INSTANTIATE_TEST_SUITE_P(SettingsSliders, SliderStepTest,
                         ::testing::Values(
                             // Scale: both ends reachable, 29 steps from 0.1 to 3.0.
                             SliderCase{0.1, 3.0, 0.1, "%.1fx", 0, 0.1, "0.1x"},
                             SliderCase{0.1, 3.0, 0.1, "%.1fx", 29, 3.0, "3.0x"},
                             SliderCase{0.1, 3.0, 0.1, "%.1fx", 2, 0.3, "0.3x"},
                             // Background circle size: two decimals, 38 steps of 0.05.
                             SliderCase{0.1, 2.0, 0.05, "%.2fx", 0, 0.1, "0.10x"},
                             SliderCase{0.1, 2.0, 0.05, "%.2fx", 38, 2.0, "2.00x"},
                             SliderCase{0.5, 2.0, 0.1, "%.1fx", 5, 1.0, "1.0x"}));

// The slider's maximum is the number of steps, (maximum - minimum) / step, and it has to be
// rounded: (3.0 - 0.1) / 0.1 comes out just under 29 in doubles, so cutting off the fraction would
// lose the top step.
TEST(SliderRowTest, RangeHoldsEveryStepBetweenTheBounds)
{
    EXPECT_EQ(SliderRow(0.1, 3.0, 0.1, QStringLiteral("%.1fx")).slider()->maximum(), 29);
    EXPECT_EQ(SliderRow(0.1, 2.0, 0.05, QStringLiteral("%.2fx")).slider()->maximum(), 38);
    EXPECT_EQ(SliderRow(0.5, 2.0, 0.1, QStringLiteral("%.1fx")).slider()->maximum(), 15);
}

// The row keeps two things apart: the value it was given, which it shows and returns, and the
// knob, which can stand only on a step within the range. setValue must stay silent, or merely
// opening a page would write settings back.
TEST(SliderRowTest, ModelValuesAreShownWithoutBeingWrittenBack)
{
    SliderRow row(0.1, 3.0, 0.1, QStringLiteral("%.1fx"));
    QSignalSpy changed(&row, &SliderRow::valueChanged);

    row.setValue(1.6);
    EXPECT_EQ(row.valueLabel()->text(), QStringLiteral("1.6x"));
    // (1.6 - 0.1) / 0.1 is step 15.
    EXPECT_EQ(row.slider()->value(), 15);

    // An imported value beyond the range: shown as it is, the knob at the end, nothing written.
    row.setValue(5.0);
    EXPECT_EQ(row.valueLabel()->text(), QStringLiteral("5.0x"));
    // value() still returns 5.0 although the knob stands at step 29, which means 3.0; taking the
    // value from the knob would lose the imported number.
    EXPECT_DOUBLE_EQ(row.value(), 5.0);
    EXPECT_EQ(row.slider()->value(), row.slider()->maximum());
    row.setValue(-2.0);
    EXPECT_EQ(row.valueLabel()->text(), QStringLiteral("-2.0x"));
    EXPECT_EQ(row.slider()->value(), 0);
    // NaN has no place on the scale, so the label shows a dash. The label is checked rather than
    // value(), since NaN is not equal even to itself.
    row.setValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(row.valueLabel()->text(), QStringLiteral("\u2014"));
    // The four setValue calls so far, in range, above, below and NaN, have emitted nothing.
    EXPECT_EQ(changed.size(), 0);

    // Only the user's move writes, with a stepped value in range.
    row.setValue(5.0);
    // The step is taken from the knob, not from the shown 5.0: Left goes from step 29 to 28, and
    // 0.1 + 28 * 0.1 = 2.9. Counting down from the value would have given 4.9, still out of range.
    QTest::keyClick(row.slider(), Qt::Key_Left);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_DOUBLE_EQ(changed.at(0).at(0).toDouble(), 2.9);
    EXPECT_EQ(row.valueLabel()->text(), QStringLiteral("2.9x"));
}

TEST(SliderRowTest, ArrowKeysMoveOneStep)
{
    // In this range 1.0 is step 18, so the keys go to 19, 20 and back to 19, which are 1.05, 1.1
    // and 1.05.
    SliderRow row(0.1, 2.0, 0.05, QStringLiteral("%.2fx"), SliderRow::Layout::header);
    // The caption also becomes the slider's accessible name, checked at the end; without it a
    // screen reader would meet an unnamed slider.
    row.setCaption(QStringLiteral("Size"));
    row.setValue(1.0);
    QSignalSpy changed(&row, &SliderRow::valueChanged);
    QTest::keyClick(row.slider(), Qt::Key_Right);
    QTest::keyClick(row.slider(), Qt::Key_Right);
    QTest::keyClick(row.slider(), Qt::Key_Left);
    ASSERT_EQ(changed.size(), 3);
    EXPECT_DOUBLE_EQ(changed.at(0).at(0).toDouble(), 1.05);
    EXPECT_DOUBLE_EQ(changed.at(1).at(0).toDouble(), 1.1);
    EXPECT_DOUBLE_EQ(changed.at(2).at(0).toDouble(), 1.05);
    EXPECT_EQ(row.slider()->accessibleName(), QStringLiteral("Size"));
}

TEST(SliderRowTest, FormatsOnlyWithOneDoubleConversion)
{
    // A doubled percent sign is a literal one, so "%.0f%%" still has a single conversion. "%d" is
    // refused because it would read an int where a double was passed, and "plain" because it would
    // hide the value.
    const struct {
        const char* format;
        double value;
        const char* expected;
    } cases[] = {
        {"%.1fx", 1.6, "1.6x"},
        {"%.2fx", 0.3, "0.30x"},
        {"%.0f%%", 50, "50%"},
        // Anything printf would read past its one double falls back to the plain number.
        {"%s", 1.5, "1.5"},
        {"%.1f %.1f", 1.5, "1.5"},
        {"%d", 2, "2"},
        {"plain", 2.5, "2.5"},
    };
    // The format is added to the message, so a failure names its row of the table.
    for (const auto& c : cases) {
        EXPECT_EQ(SliderRow::formatValue(QString::fromLatin1(c.format), c.value), QString::fromLatin1(c.expected))
            << c.format;
    }
}

TEST(SwitchToggleTest, SpaceAndClickToggle)
{
    SwitchToggle toggle;
    QSignalSpy toggled(&toggle, &SwitchToggle::toggled);
    EXPECT_TRUE(toggle.isCheckable());
    // A key click is a press and a release, and together they toggle once.
    QTest::keyClick(&toggle, Qt::Key_Space);
    EXPECT_TRUE(toggle.isChecked());
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle.isChecked());
    // Two actions give exactly two signals, each carrying the new state: on after Space, off after
    // the click.
    ASSERT_EQ(toggled.size(), 2);
    EXPECT_TRUE(toggled.at(0).at(0).toBool());
    EXPECT_FALSE(toggled.at(1).at(0).toBool());
}

TEST(LabelledRowTest, ControlIsNamedByItsLabelUnlessNamedAlready)
{
    auto* toggle = new SwitchToggle;
    // The last argument is the label's width, which lets the controls of several rows line up.
    LabelledRow row(QStringLiteral("Running Indicator"), toggle, QStringLiteral("Show a dot"), 130);
    EXPECT_EQ(toggle->accessibleName(), QStringLiteral("Running Indicator"));
    ASSERT_NE(row.help(), nullptr);
    EXPECT_EQ(row.help()->text(), QStringLiteral("Show a dot"));
    EXPECT_EQ(row.label()->width(), 130);
    // Asks through the accessibility interface as well, since that is what a screen reader gets.
    // Qt keeps the interface in its own cache, so it is not deleted here.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(toggle);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Running Indicator"));

    auto* named = new SwitchToggle;
    // The name has to be set before the row is built, because the row fills in a name only where
    // it finds none.
    named->setAccessibleName(QStringLiteral("Own"));
    LabelledRow other(QStringLiteral("Label"), named);
    EXPECT_EQ(named->accessibleName(), QStringLiteral("Own"));
    // Without a help text there is no help label, so callers must expect null.
    EXPECT_EQ(other.help(), nullptr);
}

// Two pickers with the same items, so that a hover on one can be checked against the other. Each
// item pairs a shown text with the data string that the picker reports.
class HoverPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (auto* picker : {&animation, &focus}) {
            picker->addItem(QStringLiteral("Fan Out"), QStringLiteral("fanOut"));
            picker->addItem(QStringLiteral("Pop In"), QStringLiteral("popIn"));
            picker->addItem(QStringLiteral("Instant"), QStringLiteral("instant"));
        }
    }
    // Sends the event straight to the widget, so the test needs neither a shown window nor a real
    // pointer. sendEvent returns after delivery, so the event can live on the stack and the state
    // can be checked at once.
    static void enter(QWidget& widget)
    {
        QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(&widget, &event);
    }
    static void leave(QWidget& widget)
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(&widget, &event);
    }
    HoverPicker animation;
    HoverPicker focus;
};

TEST_F(HoverPickerTest, ModelChoiceIsQuietUserChoiceReportsItsData)
{
    // The spy is set up before the model's choice, so it would catch a report from setCurrentData
    // too.
    QSignalSpy chosen(&animation, &HoverPicker::currentDataChanged);
    animation.setCurrentData(QStringLiteral("popIn"));
    EXPECT_EQ(animation.currentText(), QStringLiteral("Pop In"));
    EXPECT_EQ(chosen.size(), 0);

    // Down moves from "Pop In" to the next item, "Instant", and the signal carries its data, not
    // its text.
    QTest::keyClick(&animation, Qt::Key_Down);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("instant"));

    // A value the picker does not list shows no item rather than a wrong one.
    animation.setCurrentData(QStringLiteral("unknown"));
    // Index -1 is Qt's mark for no current item. The unchanged count below shows that clearing the
    // choice is not reported as a user's choice either.
    EXPECT_EQ(animation.currentIndex(), -1);
    EXPECT_EQ(chosen.size(), 1);
}

TEST_F(HoverPickerTest, HoverHighlightsOnlyThePickerUnderThePointer)
{
    QSignalSpy hover(&animation, &HoverPicker::hoverChanged);
    enter(animation);
    EXPECT_TRUE(animation.hovered());
    EXPECT_FALSE(focus.hovered());
    enter(animation); // a repeated enter reports nothing new
    leave(animation);
    EXPECT_FALSE(animation.hovered());
    // Enter, enter, leave gives two signals, true then false, because only a change of state is
    // reported.
    ASSERT_EQ(hover.size(), 2);
    EXPECT_TRUE(hover.at(0).at(0).toBool());
    EXPECT_FALSE(hover.at(1).at(0).toBool());
}

// Two labelled rows in a window, with an engine whose time moves only through advance(), so each
// moment of a transition can be checked without waiting. A RevealTransition made in a test body is
// destroyed before these members, while the rows and the engine still exist.
class RevealTransitionTest : public ::testing::Test {
protected:
    RevealTransitionTest()
    {
        auto* layout = new QVBoxLayout(&window);
        for (int i = 0; i < 2; ++i) {
            auto* row = new QLabel(QStringLiteral("Row %1").arg(i), &window);
            row->setFixedWidth(120);
            row->setMinimumHeight(20);
            layout->addWidget(row);
            rows.push_back(row);
        }
        window.resize(200, 120);
    }
    // The clock has to move before the tick, since the engine works out its progress from the
    // clock's time when it steps.
    void advance(double seconds)
    {
        clock.advance(seconds);
        engine.tick();
    }
    // A row without an effect, or with a disabled one, is painted in full, so it counts as 1.0.
    static qreal opacity(QWidget* row)
    {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(row->graphicsEffect());
        return effect != nullptr && effect->isEnabled() ? effect->opacity() : 1.0;
    }

    FakeClock clock;
    // Must stay below the clock: members are built in the order of declaration, and the engine is
    // given the clock.
    AnimationEngine engine{clock};
    QWidget window;
    // Plain pointers; the labels are children of the window, which deletes them.
    std::vector<QWidget*> rows;
};

TEST_F(RevealTransitionTest, BeforeTheFirstShowingApplyAtOnce)
{
    RevealTransition reveal(engine, rows);
    // With the window not yet shown there is nothing to animate, so the state is set at once and
    // the window opens without the rows.
    reveal.setShown(false);
    EXPECT_FALSE(reveal.isRunning());
    window.show();
    for (QWidget* row : rows) {
        EXPECT_FALSE(row->isVisible());
    }
}

TEST_F(RevealTransitionTest, LeavingFadesAndShrinksOverTheDurationThenHides)
{
    RevealTransition reveal(engine, rows);
    reveal.setShown(true);
    window.show();
    // Read after the window is shown, when the layout has given the rows their size.
    const int fullHeight = rows[0]->height();
    ASSERT_GT(fullHeight, 0);

    reveal.setShown(false);
    EXPECT_TRUE(reveal.isRunning());
    advance(0.1); // half way, where ease-in-out stands at one half
    EXPECT_TRUE(rows[0]->isVisible());
    EXPECT_NEAR(opacity(rows[0]), 0.5, 0.01);
    // The height limit is a whole number of pixels, so half of an odd height can be off by a
    // fraction.
    EXPECT_NEAR(rows[0]->maximumHeight(), fullHeight / 2.0, 1.0);
    // 0.21 seconds in all, just past the 0.2 that the half-way point above implies.
    advance(0.11);
    EXPECT_FALSE(reveal.isRunning());
    for (QWidget* row : rows) {
        EXPECT_FALSE(row->isVisible());
        // The limit used for shrinking is lifted again at the end; a leftover one would squeeze
        // the row at its next showing.
        EXPECT_EQ(row->maximumHeight(), QWIDGETSIZE_MAX);
    }
}

TEST_F(RevealTransitionTest, EnteringAndTurningAroundMidway)
{
    RevealTransition reveal(engine, rows);
    reveal.setShown(false);
    window.show();

    reveal.setShown(true);
    EXPECT_TRUE(rows[0]->isVisible());
    // The row is visible at once but limited to no height, so the rows below do not jump before
    // the first step.
    EXPECT_EQ(rows[0]->maximumHeight(), 0);
    // A quarter of the duration, where ease-in-out is still below one half.
    advance(0.05);
    const qreal early = opacity(rows[0]);
    EXPECT_GT(early, 0.0);
    EXPECT_LT(early, 0.5);

    // Turned around: it leaves from where it stood, not from fully shown.
    reveal.setShown(false);
    advance(0.01);
    // Had the way out begun from fully shown, the opacity would still be near 1 after 0.01
    // seconds.
    EXPECT_LT(opacity(rows[0]), 0.5);
    // Longer than a whole transition, so it ends however much time the turned one had left.
    advance(0.3);
    EXPECT_FALSE(reveal.isRunning());
    EXPECT_FALSE(rows[0]->isVisible());

    reveal.setShown(true);
    advance(0.25);
    EXPECT_TRUE(rows[0]->isVisible());
    // An exact comparison: a finished transition must leave the row fully opaque, not merely close
    // to it.
    EXPECT_EQ(opacity(rows[0]), 1.0);
    EXPECT_EQ(rows[0]->maximumHeight(), QWIDGETSIZE_MAX);
}

TEST(GeneralButtonStyleTest, NamedByTextOrTooltipAndPressedBySpace)
{
    GeneralButtonStyle text(QStringLiteral("Save to backup"), QStringLiteral("square.and.arrow.up"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&text);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Save to backup"));
    EXPECT_EQ(accessible->role(), QAccessible::Button);

    GeneralButtonStyle symbolOnly(QString(), QStringLiteral("checkmark"));
    symbolOnly.setToolTip(QStringLiteral("Copy"));
    // With no text to name it, the button takes its name from the tooltip, which is set after
    // construction.
    EXPECT_EQ(symbolOnly.accessibleName(), QStringLiteral("Copy"));

    QSignalSpy clicked(&text, &QPushButton::clicked);
    QTest::keyClick(&text, Qt::Key_Space);
    EXPECT_EQ(clicked.size(), 1);
    text.setEnabled(false);
    QTest::keyClick(&text, Qt::Key_Space);
    // The count stays at 1, because a disabled button ignores the key.
    EXPECT_EQ(clicked.size(), 1);
}

TEST(ThemeTest, PixelsAreWholeAndGuarded)
{
    EXPECT_EQ(Theme::px(12), 12);
    // Halves round up. The negative, NaN and infinite sizes below become 0; converting the last
    // two to an int directly would be undefined behaviour.
    EXPECT_EQ(Theme::px(12.5), 13);
    EXPECT_EQ(Theme::px(0), 0);
    EXPECT_EQ(Theme::px(-4), 0);
    EXPECT_EQ(Theme::px(std::numeric_limits<qreal>::quiet_NaN()), 0);
    EXPECT_EQ(Theme::px(std::numeric_limits<qreal>::infinity()), 0);
    // The opacity scales the alpha the colour already has, 200 * 0.5 = 100, rather than replacing
    // it.
    EXPECT_EQ(Theme::withOpacity(QColor(0, 0, 0, 200), 0.5).alpha(), 100);
    EXPECT_EQ(Theme::withOpacity(QColor(Qt::red), std::numeric_limits<qreal>::quiet_NaN()).alpha(), 0);
}

class KitRenderTest : public PinnedFontTest { };

// Puts the kit's controls together on one page as a settings page would, then checks the size of
// the saved render and that the card stands out from the page.
TEST_F(KitRenderTest, SampleCardAndLoadingIndicator)
{
    FakeClock clock;
    AnimationEngine engine{clock};
    SettingsPage page;
    page.resize(656, 420);
    SettingsSection* section = page.addSection(QStringLiteral("Radial Menu"));
    auto* scale = new SliderRow(0.1, 3.0, 0.1, QStringLiteral("%.1fx"));
    scale->setValue(1.6);
    section->card()->addRow(new LabelledRow(QStringLiteral("Scale"), scale, {}, 130));
    section->card()->addDivider();
    auto* picker = new HoverPicker;
    picker->addItem(QStringLiteral("Fan Out"), QStringLiteral("fanOut"));
    section->card()->addRow(new LabelledRow(QStringLiteral("Animation"), picker));
    section->card()->addDivider();
    auto* toggle = new SwitchToggle;
    toggle->setChecked(true);
    section->card()->addRow(new LabelledRow(QStringLiteral("Running Indicator"), toggle,
                                            QStringLiteral("Show a dot under apps that are currently running"), 130));
    section->card()->addDivider();
    auto* color = new CustomColorPicker(true);
    section->card()->addRow(new LabelledRow(QStringLiteral("Badge Color"), color));
    SettingsSection* actions = page.addSection(QStringLiteral("Actions"));
    // A card row holds one widget, so the three buttons share a plain container.
    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addWidget(
        new GeneralButtonStyle(QStringLiteral("Save to backup"), QStringLiteral("square.and.arrow.up")));
    auto* destructive = new GeneralButtonStyle(QStringLiteral("Restore Defaults"));
    destructive->setDestructive(true);
    buttonRow->addWidget(destructive);
    auto* disabled = new GeneralButtonStyle(QStringLiteral("Disabled"));
    disabled->setEnabled(false);
    buttonRow->addWidget(disabled);
    // The stretch takes the spare width, which keeps the buttons at their own size on the left.
    buttonRow->addStretch(1);
    actions->card()->addRow(buttons);
    page.addWidget(new LoadingIndicator(QStringLiteral("Loading...")));
    page.show();

    const QImage image = saveRender(page, QStringLiteral("kit-sample-card"));
    // The image is measured in device pixels: at a ratio of 2, the 656 by 420 page gives 1312 by
    // 840.
    EXPECT_EQ(image.size(), page.size() * image.devicePixelRatio());
    // The card is filled differently from the page around it.
    const QPoint inCard = section->card()->mapTo(&page, QPoint(4, section->card()->height() / 2));
    // The first point is 4 in from the card's left edge at half its height, away from its corners;
    // the second lies in the page's own corner.
    EXPECT_NE(image.pixelColor(inCard), image.pixelColor(QPoint(2, 2)));
}

} // namespace
