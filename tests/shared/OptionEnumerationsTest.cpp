/*
 * Checks that enumeration values and their raw texts map onto each other exactly. One template
 * sends the values from allCases through rawValue and back through fromRawValue; the other gathers
 * the texts in allCases order for comparison with a literal list. The round trip alone would
 * accept a renamed or reordered text, which the literal lists catch.
 */
#include "shared/OptionEnumerations.h"

#include <QStringList>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quorbi;

namespace {
template <typename E> void expectRoundTrip()
{
    for (E value : allCases<E>()) {
        const QString text = rawValue(value);
        EXPECT_FALSE(text.isEmpty());
        // This also catches two values sharing one text, since the lookup can return only one of
        // them.
        EXPECT_EQ(fromRawValue<E>(text), value) << text.toStdString();
    }
    // A null text gives an empty optional, not a default case.
    EXPECT_EQ(fromRawValue<E>(QString()), std::nullopt);
}

template <typename E> QStringList rawTexts()
{
    QStringList out;
    for (E value : allCases<E>())
        out << rawValue(value);
    return out;
}
} // namespace

TEST(OptionEnumerations, EveryCaseRoundTripsThroughItsRawText)
{
    expectRoundTrip<AnimationType>();
    expectRoundTrip<FocusStyle>();
    expectRoundTrip<LabelDisplayMode>();
    expectRoundTrip<LaunchKeyBadgePosition>();
    expectRoundTrip<LaunchPosition>();
    expectRoundTrip<AppCategory>();
}

TEST(OptionEnumerations, AllCasesAreInDeclaredOrder)
{
    EXPECT_EQ(rawTexts<AnimationType>(), QStringList({"fanOut", "popIn", "instant"}));
    EXPECT_EQ(rawTexts<FocusStyle>(), QStringList({"iconGrow", "iconShrink", "none"}));
    EXPECT_EQ(rawTexts<LabelDisplayMode>(), QStringList({"onHover", "never"}));
    EXPECT_EQ(
        rawTexts<LaunchKeyBadgePosition>(),
        QStringList({"bottomLeading", "bottomCenter", "bottomTrailing", "topLeading", "topCenter", "topTrailing"}));
    EXPECT_EQ(rawTexts<LaunchPosition>(), QStringList({"atMouse", "middle", "top", "left", "right", "bottom"}));
    EXPECT_EQ(rawTexts<AppCategory>(), QStringList({"all", "external", "system"}));
}

TEST(OptionEnumerations, OnlyTheWholeExactTextMatches)
{
    // Changed case, outer spaces and a shortened text must each fail, so matching neither trims
    // nor folds case.
    for (const char* text : {"FanOut", "fanout", " fanOut", "fanOut ", "fan", ""})
        EXPECT_EQ(fromRawValue<AnimationType>(QString::fromLatin1(text)), std::nullopt) << text;
    EXPECT_EQ(fromRawValue<AnimationType>(QStringLiteral("fanOut")), AnimationType::fanOut);
    EXPECT_EQ(fromRawValue<LabelDisplayMode>(QStringLiteral("always")), std::nullopt);
}

TEST(OptionEnumerations, AppCategoryIdentifiesByRawText)
{
    EXPECT_EQ(id(AppCategory::system), QStringLiteral("system"));
}
