// The colour field: its presets and names, the Default rule, the selection marks, what each
// choice writes and whether it closes the popover, keyboard use, and a render of the open popover.
#include "KitTestSupport.h"

#include "components/CheckerboardPattern.h"
#include "components/ColorEntry.h"
#include "components/ColorPickerPopover.h"
#include "components/ColorWell.h"
#include "components/CustomColorPicker.h"
#include "components/DefaultColorButton.h"
#include "components/NamedColors.h"
#include "components/SwatchButton.h"

#include <QAccessible>
#include <QApplication>
#include <QColorDialog>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace quorbi;

namespace {

// Keeps the order of the swatches and any repeated name, so the size of the result is the number
// of swatches and not of distinct names.
QStringList namesOf(const std::vector<SwatchButton*>& swatches)
{
    QStringList names;
    for (const SwatchButton* swatch : swatches) {
        names << swatch->name();
    }
    return names;
}

// Compares the full name, case included, and gives the first match in popover order. A name that
// is not there gives null, which a caller must handle before it reads the swatch.
SwatchButton* swatchNamed(ColorPickerPopover& popover, const QString& name)
{
    for (SwatchButton* swatch : popover.swatches()) {
        if (swatch->name() == name) {
            return swatch;
        }
    }
    return nullptr;
}

// Returns every marked name instead of the first, so a test that expects one mark also fails when
// a second swatch is marked by mistake. An empty list means nothing is marked.
QStringList markedSwatches(ColorPickerPopover& popover)
{
    QStringList marked;
    for (const SwatchButton* swatch : popover.swatches()) {
        if (swatch->isSelected()) {
            marked << swatch->name();
        }
    }
    return marked;
}

// The names of all rows are joined into one text, so a moved, missing or misspelt preset fails the
// same comparison. The row breaks do not show in that text and are pinned by the size checks
// instead.
TEST(ColorPresetsTest, FourRowsOfSevenInOrderThenBlackAndWhite)
{
    const QPalette palette;
    const auto rows = ColorEntry::presetRows(palette);
    // Fatal, because the code below indexes into the rows and would read past the end if one were
    // missing.
    ASSERT_EQ(rows.size(), 4u);
    QStringList names;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 7u);
        for (const ColorEntry& entry : row) {
            names << entry.name;
            EXPECT_FALSE(entry.id.isNull());
            EXPECT_EQ(entry.color.alpha(), 255) << entry.name.toStdString();
        }
    }
    EXPECT_EQ(
        names.join(QLatin1Char(',')),
        QStringLiteral("Salmon,Peach,Butter,Mint,Sky,Lavender,Blush,Red,Orange,Yellow,Green,Blue,Purple,Pink,"
                       "Crimson,Amber,Lime,Emerald,Indigo,Violet,Rose,Dark Red,Brown,Tan,Teal,Navy,Charcoal,Gray"));
    // The two corners tie names to colours: rows[0][0] is Salmon, and rows[3][4] is item 3 * 7 + 4
    // = 25 counting from zero, which is Navy.
    EXPECT_EQ(rows[0][0].color, QColor::fromRgbF(1.0f, 0.6f, 0.6f));
    EXPECT_EQ(rows[3][4].color, QColor::fromRgbF(0.05f, 0.15f, 0.4f));
    const auto extremes = ColorEntry::blackAndWhite(palette);
    ASSERT_EQ(extremes.size(), 2u);
    EXPECT_EQ(extremes[0].name, QStringLiteral("Black"));
    EXPECT_EQ(extremes[0].color, QColor(Qt::black));
    EXPECT_EQ(extremes[1].name, QStringLiteral("White"));
    EXPECT_EQ(extremes[1].color, QColor(Qt::white));
}

// Each palette sets just its Window colour, 236 for light and 40 for dark, and the overload that
// takes a palette must then agree with the one that takes a flag.
TEST(NamedColorsTest, NamedColoursFollowTheAppearance)
{
    QPalette light;
    light.setColor(QPalette::Window, QColor(236, 236, 236));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    EXPECT_EQ(NamedColors::color(NamedColors::Name::mint, light), NamedColors::color(NamedColors::Name::mint, false));
    EXPECT_EQ(NamedColors::color(NamedColors::Name::mint, dark), NamedColors::color(NamedColors::Name::mint, true));
    // Shows that the flag matters: if both appearances shared one set of colours, the two
    // comparisons above would pass without testing anything.
    EXPECT_NE(NamedColors::color(NamedColors::Name::indigo, false),
              NamedColors::color(NamedColors::Name::indigo, true));
    EXPECT_EQ(NamedColors::color(NamedColors::Name::white, true), QColor(Qt::white));
}

// The rule needs both conditions: the option must be on, and the opacity must be below one
// hundredth. Red at almost no opacity still counts as Default, so the other channels play no part.
TEST(ColorRulesTest, DefaultNeedsTheOptionAndNoColourOfItsOwn)
{
    // QColor keeps 16 bits per channel, so the limit is tighter than it looks. An opacity of
    // 0.0099 is stored as 649 of 65535, and 0.01 as 655, which reads back as about 0.00999. A
    // plain test for alphaF() below 0.01 would therefore take the fourth case for Default as well.
    const struct {
        QColor color;
        bool showDefault;
        bool expected;
    } cases[] = {
        {QColor(Qt::transparent), true, true},
        {QColor(Qt::transparent), false, false},
        {QColor::fromRgbF(1, 0, 0, 0.0099f), true, true},
        // 0.01 itself has a colour of its own, for the field as for the key cap.
        {QColor::fromRgbF(1, 0, 0, 0.01f), true, false},
        {QColor(Qt::red), true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorPickerPopover::isDefaultColor(c.color, c.showDefault), c.expected)
            << c.color.name(QColor::HexArgb).toStdString() << " " << c.showDefault;
    }
}

// A single channel out of range is enough to fail. The first case is 0.005 away in each channel
// and matches; 0.545 against 0.53 is 0.015 away in red, and 0.965 against 0.98 is 0.015 away in
// blue, so neither matches.
TEST(ColorRulesTest, MatchComparesRedGreenBlueWithinOneHundredth)
{
    const QColor sky = QColor::fromRgbF(0.53f, 0.81f, 0.98f);
    const struct {
        QColor other;
        bool expected;
    } cases[] = {
        {QColor::fromRgbF(0.535f, 0.805f, 0.975f), true},
        {QColor::fromRgbF(0.53f, 0.81f, 0.98f, 0.0f), true}, // opacity is not compared
        {QColor::fromRgbF(0.545f, 0.81f, 0.98f), false},
        {QColor::fromRgbF(0.53f, 0.81f, 0.965f), false},
        {QColor(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorPickerPopover::colorsMatch(sky, c.other), c.expected)
            << c.other.name(QColor::HexArgb).toStdString();
    }
    // Colours given in another model are compared in RGB.
    EXPECT_TRUE(ColorPickerPopover::colorsMatch(QColor(Qt::red).toHsv(), QColor(Qt::red)));
}

TEST(CheckerboardTest, CellsOfThreeAndAHalfFromTheTopLeft)
{
    // The count rounds up so that a partly covered cell is still drawn: 14 / 3.5 is exactly 4,
    // while 18 / 3.5 is about 5.1 and gives 6. Zero and negative lengths give no cells.
    EXPECT_EQ(CheckerboardPattern::cellCount(14), 4);
    EXPECT_EQ(CheckerboardPattern::cellCount(18), 6);
    EXPECT_EQ(CheckerboardPattern::cellCount(0), 0);
    EXPECT_EQ(CheckerboardPattern::cellCount(-3), 0);

    QImage image(14, 14, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    CheckerboardPattern::paint(painter, QRectF(0, 0, 14, 14));
    // Painting is ended before the pixels are read, so the image holds everything that was drawn.
    painter.end();
    const QRgb white = qRgb(255, 255, 255);
    const QRgb grey = QColor::fromRgbF(0.75f, 0.75f, 0.75f).rgb();
    // A cell is white when its column plus its row is even, and grey when it is odd. With edges at
    // 3.5, 7 and 10.5, x = 1 is column 0, x = 5 is column 1 and x = 12 is column 3. The samples
    // stay clear of pixels 3 and 10, which an edge cuts through.
    EXPECT_EQ(image.pixel(1, 1), white);
    EXPECT_EQ(image.pixel(5, 1), grey);
    EXPECT_EQ(image.pixel(1, 5), grey);
    EXPECT_EQ(image.pixel(5, 5), white);
    EXPECT_EQ(image.pixel(12, 1), grey);

    // A rectangle of no width must leave the image untouched; the transparent fill makes any stray
    // paint show up as opacity.
    QImage empty(4, 4, QImage::Format_ARGB32);
    empty.fill(Qt::transparent);
    QPainter emptyPainter(&empty);
    CheckerboardPattern::paint(emptyPainter, QRectF(0, 0, 0, 4));
    emptyPainter.end();
    EXPECT_EQ(empty.pixelColor(1, 1).alpha(), 0);
}

// The field in a window, bound as a page binds it: each pick is written back with setColor.
class ColorFieldTest : public PinnedFontTest {
protected:
    // Can be called again within one test. The new window then replaces the old one and takes its
    // field and button with it, but the write count carries on.
    void make(bool showDefault, const QColor& initial)
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        field = new CustomColorPicker(showDefault, window.get());
        other = new QPushButton(QStringLiteral("Elsewhere"), window.get());
        layout->addWidget(field);
        layout->addWidget(other);
        layout->addStretch(1);
        window->resize(300, 200);
        stored = initial;
        // Set before the signal is connected, so the starting colour can never be counted as a
        // write.
        field->setColor(initial);
        // Closes the loop between field and page: a pick is stored, counted and handed back to the
        // field. This relies on setColor not emitting colorPicked, or each pick would trigger
        // another.
        QObject::connect(field, &CustomColorPicker::colorPicked, field, [this](const QColor& color) {
            stored = color;
            ++writes;
            field->setColor(color);
        });
        window->show();
    }
    // Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. Tests
    // call this again after each close and take the new reference.
    ColorPickerPopover& open()
    {
        field->showPopover();
        auto* popover = qobject_cast<ColorPickerPopover*>(field->popover());
        EXPECT_NE(popover, nullptr);
        return *popover;
    }

    // Owns the field and the button through Qt's parent links; the two pointers below do not own
    // anything.
    std::unique_ptr<QWidget> window;
    CustomColorPicker* field = nullptr;
    QPushButton* other = nullptr;
    // Stands in for the page's saved setting: the starting colour at first, then the last colour
    // picked.
    QColor stored;
    // Number of colorPicked signals since the fixture was built. Comparing it with an exact count
    // catches a choice that writes twice.
    int writes = 0;
};

// Goes from a custom colour to Default and on to Black, reopening the popover each time, because
// the marks must follow the stored colour and not the last button pressed.
TEST_F(ColorFieldTest, DefaultWritesTransparentAndIsMarkedAlone)
{
    make(true, QColor(Qt::red));
    EXPECT_EQ(field->caption(), QStringLiteral("Custom"));
    ColorPickerPopover& popover = open();
    ASSERT_NE(popover.defaultButton(), nullptr);
    EXPECT_FALSE(popover.defaultButton()->isSelected());
    EXPECT_EQ(popover.width(), ColorPickerPopover::kWidth);

    QTest::mouseClick(popover.defaultButton(), Qt::LeftButton);
    EXPECT_EQ(stored, QColor(Qt::transparent));
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(field->isPopoverShowing());
    EXPECT_EQ(field->caption(), QStringLiteral("Default"));

    ColorPickerPopover& reopened = open();
    EXPECT_TRUE(reopened.defaultButton()->isSelected());
    // Transparent has the same red, green and blue as Black, and matching ignores opacity, so
    // Black would be marked too if the Default rule did not come first.
    EXPECT_TRUE(markedSwatches(reopened).isEmpty());

    QTest::mouseClick(swatchNamed(reopened, QStringLiteral("Black")), Qt::LeftButton);
    EXPECT_EQ(stored, QColor(Qt::black));
    EXPECT_EQ(field->caption(), QStringLiteral("Custom"));
    ColorPickerPopover& third = open();
    EXPECT_FALSE(third.defaultButton()->isSelected());
    EXPECT_EQ(markedSwatches(third), QStringList{QStringLiteral("Black")});
}

// The counterpart of the case above: without the option the same transparent value is not Default,
// so it falls through to the colour match and marks Black. The caption stays Custom for the same
// reason.
TEST_F(ColorFieldTest, WithoutDefaultTransparentBlackMarksBlack)
{
    make(false, QColor(0, 0, 0, 0));
    EXPECT_EQ(field->caption(), QStringLiteral("Custom"));
    ColorPickerPopover& popover = open();
    EXPECT_EQ(popover.defaultButton(), nullptr);
    EXPECT_EQ(markedSwatches(popover), QStringList{QStringLiteral("Black")});
}

TEST_F(ColorFieldTest, PresetsBlackAndWhiteWriteAndClose)
{
    make(false, QColor(Qt::red));
    for (const QString& name :
         {QStringLiteral("Butter"), QStringLiteral("Mint"), QStringLiteral("White"), QStringLiteral("Black")}) {
        // The click at the end of each pass closes the popover, so every name needs a fresh one.
        ColorPickerPopover& popover = open();
        SwatchButton* swatch = swatchNamed(popover, name);
        ASSERT_NE(swatch, nullptr) << name.toStdString();
        // Read before the click, while the popover that holds the swatch is still open.
        const QColor expected = swatch->color();
        QTest::mouseClick(swatch, Qt::LeftButton);
        EXPECT_EQ(stored, expected) << name.toStdString();
        EXPECT_FALSE(field->isPopoverShowing()) << name.toStdString();
    }
    // One write for each of the four names, so no choice is reported twice.
    EXPECT_EQ(writes, 4);
}

// The starting colour is 0.005 away from Sky in each channel, close enough to be marked. The
// second colour is near no preset, and the marks must clear in the popover that is already open.
TEST_F(ColorFieldTest, NearbyCustomColourMarksItsPresetOnly)
{
    make(false, QColor::fromRgbF(0.535f, 0.805f, 0.975f));
    ColorPickerPopover& popover = open();
    EXPECT_EQ(markedSwatches(popover), QStringList{QStringLiteral("Sky")});
    field->setColor(QColor::fromRgbF(0.3f, 0.3f, 0.7f));
    EXPECT_TRUE(markedSwatches(popover).isEmpty());
    // Neither opening the popover nor setting a colour from outside counts as a pick.
    EXPECT_EQ(writes, 0);
}

TEST_F(ColorFieldTest, CheckmarkIsDarkOnlyOnWhiteAndYellow)
{
    make(false, QColor(Qt::red));
    ColorPickerPopover& popover = open();
    for (SwatchButton* swatch : popover.swatches()) {
        // The expectation is tied to two names and not to lightness in general: a pale preset such
        // as Butter still gets the light checkmark.
        const bool dark = swatch->name() == QStringLiteral("White") || swatch->name() == QStringLiteral("Yellow");
        EXPECT_EQ(swatch->usesDarkCheckmark(), dark) << swatch->name().toStdString();
    }
}

// The dialog has no buttons to accept or cancel with, so each change of its current colour is
// written at once.
TEST_F(ColorFieldTest, WellWritesEveryDialogColourAndKeepsThePopoverOpen)
{
    make(false, QColor(Qt::red));
    ColorPickerPopover& popover = open();
    QTest::mouseClick(popover.well(), Qt::LeftButton);
    QColorDialog* dialog = popover.colorDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->testOption(QColorDialog::NoButtons));
    EXPECT_FALSE(dialog->testOption(QColorDialog::ShowAlphaChannel));
    // Qt draws the dialog itself, so it is an ordinary widget that the simulated press further
    // down can reach.
    EXPECT_TRUE(dialog->testOption(QColorDialog::DontUseNativeDialog));

    dialog->setCurrentColor(QColor(10, 20, 30));
    dialog->setCurrentColor(QColor(40, 50, 60));
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(stored, QColor(40, 50, 60));
    // The well follows by the long way round: the write reaches the fixture, which hands the
    // colour back with setColor.
    EXPECT_EQ(popover.well()->color(), QColor(40, 50, 60));
    EXPECT_TRUE(field->isPopoverShowing());

    // A press inside the dialog counts as inside the popover; one elsewhere closes both.
    QTest::mousePress(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(field->isPopoverShowing());
    QTest::mousePress(other, Qt::LeftButton);
    EXPECT_FALSE(field->isPopoverShowing());
    EXPECT_FALSE(dialog->isVisible());
    // Closing the dialog from outside neither adds a write nor restores the earlier colour.
    EXPECT_EQ(writes, 2);
}

// QColorDialog emits its change signal for a colour set by code as well, so the popover has to
// tell its own update of the dialog from a user's choice. Otherwise a colour set from outside
// would come back as a pick.
TEST_F(ColorFieldTest, OutsideColourChangeDoesNotEchoThroughTheDialog)
{
    make(false, QColor(Qt::red));
    ColorPickerPopover& popover = open();
    popover.openColorDialog();
    field->setColor(QColor(Qt::blue));
    EXPECT_EQ(popover.colorDialog()->currentColor(), QColor(Qt::blue));
    EXPECT_EQ(writes, 0);
}

// Covers both activation keys in both places: the field opens on Space and Return, and a swatch is
// chosen with either.
TEST_F(ColorFieldTest, KeyboardOpensTabsChoosesAndEscapes)
{
    make(true, QColor(Qt::red));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Space);
    ASSERT_TRUE(field->isPopoverShowing());
    auto* popover = qobject_cast<ColorPickerPopover*>(field->popover());
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->focusWidget(), popover->defaultButton());

    // Tab walks Default, then the swatches in order.
    QTest::keyClick(popover->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(popover->focusWidget(), popover->swatches()[0]);
    QTest::keyClick(popover->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(popover->focusWidget(), popover->swatches()[1]);
    QTest::keyClick(popover->focusWidget(), Qt::Key_Return);
    // The swatch is read after the choice has closed the popover, so closing must not delete the
    // popover within the key press.
    EXPECT_EQ(stored, popover->swatches().at(1)->color());
    EXPECT_FALSE(field->isPopoverShowing());

    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(field->isPopoverShowing());
    auto* again = qobject_cast<ColorPickerPopover*>(field->popover());
    // One Tab reaches the first swatch, which also shows that a new popover starts at Default
    // again instead of where the last one was left.
    QTest::keyClick(again->focusWidget(), Qt::Key_Tab);
    QTest::keyClick(again->focusWidget(), Qt::Key_Space);
    EXPECT_EQ(stored, again->swatches().at(0)->color());

    QTest::keyClick(field, Qt::Key_Space);
    auto* third = qobject_cast<ColorPickerPopover*>(field->popover());
    ASSERT_NE(third, nullptr);
    QTest::keyClick(third->focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(field->isPopoverShowing());
    // Two swatches were chosen; leaving with Escape adds no write.
    EXPECT_EQ(writes, 2);
}

TEST_F(ColorFieldTest, FieldTogglesAndSwatchesAreNamedForAssistiveTechnology)
{
    make(true, QColor(Qt::red));
    field->setAccessibleName(QStringLiteral("Badge Color"));
    QAccessibleInterface* fieldAccess = QAccessible::queryAccessibleInterface(field);
    ASSERT_NE(fieldAccess, nullptr);
    EXPECT_EQ(fieldAccess->role(), QAccessible::Button);
    EXPECT_EQ(fieldAccess->text(QAccessible::Name), QStringLiteral("Badge Color"));

    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(field->isPopoverShowing());
    auto* popover = qobject_cast<ColorPickerPopover*>(field->popover());
    for (SwatchButton* swatch : popover->swatches()) {
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(swatch);
        ASSERT_NE(access, nullptr);
        EXPECT_EQ(access->text(QAccessible::Name), swatch->name());
        EXPECT_EQ(swatch->toolTip(), swatch->name());
    }
    // 28 presets, then Black and White.
    EXPECT_EQ(namesOf(popover->swatches()).size(), 30);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(popover->defaultButton())->text(QAccessible::Name),
              QStringLiteral("Default"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(popover->well())->text(QAccessible::Name),
              QStringLiteral("Custom"));

    // A second press on the field closes what the first opened.
    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_FALSE(field->isPopoverShowing());
}

TEST_F(ColorFieldTest, RendersTheOpenPopover)
{
    make(true, QColor::fromRgbF(0.53f, 0.81f, 0.98f));
    ColorPickerPopover& popover = open();
    const QImage image = saveRender(popover, QStringLiteral("color-picker-popover"));
    // The image is measured in device pixels, so the logical width is scaled by the pixel ratio
    // before comparing.
    EXPECT_EQ(image.width(), qRound(ColorPickerPopover::kWidth * image.devicePixelRatio()));
    saveRender(*window, QStringLiteral("color-picker-field"));

    // Builds a second window for the Default state. The first field is destroyed here, so nothing
    // taken from it may be used afterwards.
    make(true, QColor(Qt::transparent));
    ColorPickerPopover& defaultPopover = open();
    saveRender(defaultPopover, QStringLiteral("color-picker-popover-default"));
}

} // namespace
