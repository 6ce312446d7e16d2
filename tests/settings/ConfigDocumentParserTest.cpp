// Turning a configuration document's text into what the viewer draws: value formatting, the
// code-point sort, the groups, the collections and their previews, the launch keys, the folding
// of icon data (counted in UTF-16 units), the placeholder lines and the decoder's failures.
#include "ConfigDocumentFixture.h"

#include "components/ConfigDocumentParser.h"
#include "components/RenderableLine.h"

#include "QtPrinters.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>

using namespace quorbi;

namespace {

// A failed parse marks the test as failed and gives an empty result, so the caller can go on
// without reading a value that is not there.
ParsedConfigData parsed(const QString& text)
{
    auto outcome = ConfigDocumentParser::parseConfiguration(text);
    EXPECT_TRUE(outcome.ok());
    return outcome.ok() ? outcome.value() : ParsedConfigData{};
}

// For texts that must fail inside the JSON decoder. The error is a variant, and this accepts just
// the decoder's alternative; a ParsingError fails the check and gives a default error back.
json::JsonDecodeError decodeFailure(const QString& text)
{
    auto outcome = ConfigDocumentParser::parseConfiguration(text);
    EXPECT_FALSE(outcome.ok());
    if (outcome.ok())
        return {};
    // Points into the local outcome, so the error is copied out on return.
    const auto* error = std::get_if<json::JsonDecodeError>(&outcome.error());
    EXPECT_NE(error, nullptr);
    return error ? *error : json::JsonDecodeError{};
}

// The pointer leads into the list that was passed in, so that list must outlive it and must not be
// a temporary. A key that is absent gives null, which is how the tests check that a key is not
// reported.
const ScalarField* field(const QList<ScalarField>& fields, const QString& key)
{
    for (const ScalarField& candidate : fields)
        if (candidate.key == key)
            return &candidate;
    return nullptr;
}

// Keeps the order of the fields, so the result can be used to check sorting as well as content.
QStringList keysOf(const QList<ScalarField>& fields)
{
    QStringList keys;
    for (const ScalarField& f : fields)
        keys << f.key;
    return keys;
}

// The stored kind of a value decides its format: the integer 8 stays "8", while the floating-point
// 1.0 gets two decimals.
TEST(ConfigDocumentParserTest, FormatsEachKindOfValue)
{
    json::JsonValue list = json::JsonValue::array();
    json::JsonValue entry = json::JsonValue::object();
    entry.set("path", "/srv/a/b");
    list.append(entry);
    struct Case {
        json::JsonValue value;
        QString text;
        ValueType type;
    };
    // -9007199254740993 is one step past 2^53 in size and has no exact double, so an integer must
    // not pass through floating point. 0.125 lies exactly between two results and goes to the even
    // digit, 0.12. The date is 9:30 at one hour ahead of UTC, so it is shown as 8:30 with a Z. An
    // array becomes compact JSON text with its slashes escaped.
    const Case cases[] = {
        {true, "true", ValueType::boolean},
        {false, "false", ValueType::boolean},
        {qint64(8), "8", ValueType::number},
        {qint64(-9007199254740993), "-9007199254740993", ValueType::number},
        {1.0, "1.00", ValueType::number},
        {0.125, "0.12", ValueType::number},
        {400.0, "400.00", ValueType::number},
        {-2.5, "-2.50", ValueType::number},
        {"⌥Space", "⌥Space", ValueType::string},
        {"", "", ValueType::string},
        {QDateTime(QDate(2025, 3, 1), QTime(9, 30), QTimeZone(3600)), "2025-03-01T08:30:00Z", ValueType::date},
        {list, R"([{"path":"\/srv\/a\/b"}])", ValueType::string},
        {json::JsonValue::array(), "[]", ValueType::string},
        {json::JsonValue(), "nil", ValueType::unknown},
    };
    for (const Case& c : cases) {
        const auto formatted = ConfigDocumentParser::formatValue(c.value);
        EXPECT_EQ(formatted.text, c.text);
        EXPECT_EQ(formatted.type, c.type) << c.text.toStdString();
    }
}

// A prefix comes before the longer text, and equal texts are not less than each other in either
// direction, which sorting algorithms require of a comparison.
TEST(ConfigDocumentParserTest, SortsByCodePointNotByUtf16Unit)
{
    struct Case {
        QString a;
        QString b;
        bool less;
    };
    const Case cases[] = {
        {"a", "b", true},
        {"b", "a", false},
        {"a", "a", false},
        {"a", "ab", true},
        {"ab", "a", false},
        {"Z", "a", true}, // upper case first, as code points go
        // U+FF5E sorts before U+1F600 by code point, after it by UTF-16 unit (0xD83D).
        {QString::fromUtf8("～"), QString::fromUtf8("😀"), true},
        {QString::fromUtf8("😀"), QString::fromUtf8("～"), false},
        {"", "", false},
        {"", "a", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConfigDocumentParser::codePointLess(c.a, c.b), c.less)
            << c.a.toStdString() << " / " << c.b.toStdString();
}

// The counter and the splitter must agree on every text. A final line break adds an empty last
// line, and an empty text is one line, not none.
TEST(ConfigDocumentParserTest, CountsAndSplitsLinesAtEveryLineBreakCharacter)
{
    struct Case {
        QString text;
        qsizetype count;
    };
    // The control characters end their own string literals because the letters that follow, c and
    // d, are hex digits and would otherwise be read as part of the escape.
    const Case cases[] = {
        {"{}", 1},
        {"{}\n", 2},
        {"a\r\nb", 3},
        {"a\rb\x0B"
         "c\x0C"
         "d",
         4},
        {QStringLiteral("a\u0085b\u2028c\u2029d"), 4},
        {"", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConfigDocumentParser::countLines(c.text), c.count) << c.text.toStdString();
        EXPECT_EQ(ConfigDocumentParser::splitLines(c.text).size(), c.count);
    }
    // A carriage return and the line feed after it are two breaks here, which leaves an empty line
    // between them.
    EXPECT_EQ(ConfigDocumentParser::splitLines("a\r\nb"), QStringList({"a", "", "b"}));
}

TEST(ConfigDocumentParserTest, SizeTextsFollowTheEncodedLength)
{
    struct Case {
        qsizetype length;
        QString text;
    };
    const Case cases[] = {
        {4, "3 bytes"}, {1365, "1023 bytes"}, {1366, "1.0 KB"},       {2000, "1.5 KB"},
        {1, "0 bytes"}, {4096, "3.0 KB"},     {1398102, "1024.0 KB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConfigDocumentParser::iconSizeText(c.length), c.text) << c.length;
}

// The number in a placeholder counts the folded values alone. The empty second value takes no
// number, so the long third one is 1 and the fourth is 2. The spacing around the colon differs
// between the entries to show that it does not matter when folding.
TEST(ConfigDocumentParserTest, FoldsEveryNonEmptyIconValueInOrder)
{
    const QString big(2000, QLatin1Char('A'));
    // One value holds a character outside the BMP: two UTF-16 units, as the size counts them.
    const QString json = QStringLiteral("[\n  {\n    \"iconData\" : \"QUJD\",\n    \"name\" : \"a\"\n  },\n"
                                        "  {\n    \"iconData\" : \"\",\n    \"name\" : \"b\"\n  },\n"
                                        "  {\n    \"iconData\":\"%1\"\n  },\n"
                                        "  {\n    \"iconData\" :  \"😀\\/x\"\n  },\n"
                                        "  {\n    \"name\" : \"none\"\n  }\n]")
                             .arg(big);
    const QString folded = ConfigDocumentParser::collapseIconData(json, "savedWebsites");
    // The fold writes the colon without a space before it, unlike the document's own style, and
    // keeps the trailing comma. The first value has 4 characters, hence 3 bytes.
    EXPECT_TRUE(folded.contains(R"("iconData": "{{COLLAPSED_ICON_DATA_savedWebsites_0_3 bytes}}",)"));
    EXPECT_TRUE(folded.contains(R"("iconData" : "",)")) << "an empty value is left alone";
    EXPECT_TRUE(folded.contains(R"("iconData": "{{COLLAPSED_ICON_DATA_savedWebsites_1_1.5 KB}}")"));
    // 😀\/x is five UTF-16 units: 5 * 3 / 4 = 3.
    EXPECT_TRUE(folded.contains(R"("iconData": "{{COLLAPSED_ICON_DATA_savedWebsites_2_3 bytes}}")"));
    EXPECT_FALSE(folded.contains(big));
    // Text after the last icon value must come through unchanged, and so must a whole text with no
    // icon value, as the next check shows.
    EXPECT_TRUE(folded.endsWith("\"name\" : \"none\"\n  }\n]"));
    EXPECT_EQ(ConfigDocumentParser::collapseIconData("[\n  {\n    \"name\" : \"x\"\n  }\n]", "savedWebsites"),
              "[\n  {\n    \"name\" : \"x\"\n  }\n]");
}

// The general group takes what the other two do not list, so a new setting lands there until its
// key is added elsewhere. Names are no guide: launchKeyBadgeScale belongs to shortcuts, but
// launchKeyBadgeColor falls to general. The order of the fields is kept within a group.
TEST(ConfigDocumentParserTest, GroupsTheSettingsBySection)
{
    const QList<ScalarField> fields{
        {"animationType", "fanOut", ValueType::string},     {"fileIconScale", "1.00", ValueType::number},
        {"globalHotkey", "⌥Space", ValueType::string},      {"launchKeyBadgeColor", "nil", ValueType::unknown},
        {"launchKeyBadgeScale", "nil", ValueType::unknown}, {"version", "2.0", ValueType::string},
        {"windowSize", "400.00", ValueType::number}};
    EXPECT_EQ(keysOf(ConfigDocumentParser::groupFields(fields, "appearance")),
              QStringList({"animationType", "windowSize"}));
    EXPECT_EQ(keysOf(ConfigDocumentParser::groupFields(fields, "shortcuts")),
              QStringList({"globalHotkey", "launchKeyBadgeScale"}));
    EXPECT_EQ(keysOf(ConfigDocumentParser::groupFields(fields, "general")),
              QStringList({"fileIconScale", "launchKeyBadgeColor", "version"}));
    // Group names are matched with case, and an unknown one gives an empty list instead of falling
    // back to general.
    EXPECT_TRUE(ConfigDocumentParser::groupFields(fields, "General").isEmpty());
    // The full document must fill both lists completely, so the test after this one expects the
    // same 23 and 8.
    EXPECT_EQ(ConfigDocumentParser::appearanceKeys().size(), 23);
    EXPECT_EQ(ConfigDocumentParser::shortcutsKeys().size(), 8);
}

// Runs a whole document through the program's own encoder and back through the parser, so a change
// to either side's keys shows up here.
TEST(ConfigDocumentParserTest, AFullDocumentGivesSortedScalarsCollectionsAndLaunchKeys)
{
    const ParsedConfigData result = parsed(configdocs::textOf(configdocs::fullDocument()));

    QStringList sorted = keysOf(result.scalarFields);
    QStringList expected = sorted;
    // The standard sort compares UTF-16 units, which for plain ASCII keys gives the same order as
    // code points.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
    EXPECT_EQ(result.scalarFields.size(), 54); // 52 settings, customFiles and version
    // These keys must not turn up among the scalars, whether the document holds them, as with
    // rings and shortcuts, or leaves them out, as with savedFiles.
    for (const char* never : {"savedTerminalCommands", "exportMetadata", "rings", "shortcuts", "savedFiles"})
        EXPECT_EQ(field(result.scalarFields, never), nullptr) << never;
    EXPECT_EQ(*field(result.scalarFields, "windowSize"), (ScalarField{"windowSize", "400.00", ValueType::number}));
    EXPECT_EQ(*field(result.scalarFields, "ring1MaxCapacity"),
              (ScalarField{"ring1MaxCapacity", "8", ValueType::number}));
    EXPECT_EQ(*field(result.scalarFields, "showDockIcon"), (ScalarField{"showDockIcon", "true", ValueType::boolean}));
    // A setting the document does not hold is still listed, with the text nil, so the viewer shows
    // it as unset instead of dropping it.
    EXPECT_EQ(*field(result.scalarFields, "focusStyle"), (ScalarField{"focusStyle", "nil", ValueType::unknown}));
    EXPECT_EQ(*field(result.scalarFields, "customFiles"), (ScalarField{"customFiles", "nil", ValueType::unknown}));

    ASSERT_EQ(result.groupedScalarFields.keys(), QStringList({"appearance", "general", "shortcuts"}));
    const QStringList general = keysOf(result.groupedScalarFields.value("general"));
    for (const char* key : {"fileIconScale", "terminalCommandIconScale", "launchKeyBadgeColor", "launchKeyBadgeHidden",
                            "customFiles", "version", "ring1MaxCapacity"})
        EXPECT_TRUE(general.contains(key)) << key;
    EXPECT_EQ(result.groupedScalarFields.value("appearance").size(), 23);
    EXPECT_EQ(result.groupedScalarFields.value("shortcuts").size(), 8);

    QStringList arrayKeys;
    for (const ArrayField& array : result.arrayFields)
        arrayKeys << array.key;
    // The collections come in a fixed order that is neither alphabetical nor the order in which
    // the fixture fills them. Shortcuts appear under the key ringItems, and collections the
    // document does not hold are left out.
    EXPECT_EQ(arrayKeys, QStringList({"customFolders", "rings", "ringItems", "savedWebsites", "menus"}));
    const ArrayField& rings = result.arrayFields[1];
    EXPECT_EQ(rings.count, 1);
    // The preview describes the first element of a collection, and the radius is written with one
    // decimal, unlike the two used for scalars.
    EXPECT_EQ(rings.preview, "index: 1, radius: 120.0");
    // Without icon data there is nothing to fold, so the folded text stays unset.
    EXPECT_FALSE(rings.collapsedJson);
    EXPECT_EQ(result.arrayFields[0].preview, "/home/me/Work");
    EXPECT_EQ(result.arrayFields[2].preview, "Mail");
    EXPECT_EQ(result.arrayFields[2].count, 3);
    EXPECT_EQ(result.arrayFields[4].preview, "Main");
    // The JSON is the program's own pretty text, with "/" written as "\/".
    EXPECT_TRUE(result.arrayFields[0].json.contains(R"("path" : "\/home\/me\/Work")"));

    const ArrayField& sites = result.arrayFields[3];
    ASSERT_TRUE(sites.collapsedJson);
    // Of the three sites the middle one has empty icon data, so there are two placeholders,
    // numbered 0 and 1, and number 1 belongs to the third site.
    EXPECT_EQ(sites.collapsedJson->count("{{COLLAPSED_ICON_DATA_savedWebsites_"), 2);
    EXPECT_TRUE(sites.collapsedJson->contains("COLLAPSED_ICON_DATA_savedWebsites_1_"));
    EXPECT_FALSE(sites.collapsedJson->contains("COLLAPSED_ICON_DATA_savedWebsites_2_"));

    // Sorted by launch key, so Docs on D comes before Mail on M although the document has them the
    // other way round. Notes has no key and is left out.
    EXPECT_EQ(result.hotkeyAssignments, (QList<HotkeyAssignment>{{"Docs", "D"}, {"Mail", "M"}}));
}

TEST(ConfigDocumentParserTest, EdgesOfTheCollectionsAndLaunchKeys)
{
    ConfigData document = configdocs::minimalDocument();
    document.rings = QList<RingData>{};
    const ParsedConfigData empty = parsed(configdocs::textOf(document));
    // An empty collection is still listed, with a count of zero and no preview, while one that is
    // absent gets no entry at all.
    ASSERT_EQ(empty.arrayFields.size(), 1);
    EXPECT_EQ(empty.arrayFields[0].key, "rings");
    EXPECT_EQ(empty.arrayFields[0].count, 0);
    EXPECT_EQ(empty.arrayFields[0].preview, "");
    EXPECT_TRUE(empty.hotkeyAssignments.isEmpty());

    // Equal launch keys keep document order; an empty key is no assignment.
    document.shortcuts = QList<ShortcutData>{configdocs::shortcut("b", "K", 0), configdocs::shortcut("a", "K", 1),
                                             configdocs::shortcut("c", "", 2), configdocs::shortcut("d", "😀", 3),
                                             configdocs::shortcut("e", "～", 4)};
    const ParsedConfigData keys = parsed(configdocs::textOf(document));
    // The two entries on K stay in the order b, a, so the sort has to be stable and must not fall
    // back on the name. The last two follow code-point order, which UTF-16 order would swap.
    EXPECT_EQ(keys.hotkeyAssignments, (QList<HotkeyAssignment>{{"b", "K"}, {"a", "K"}, {"e", "～"}, {"d", "😀"}}));

    RingData ring;
    ring.index = 2;
    ring.radius = 87.5;
    document.rings = QList<RingData>{ring};
    // The document still holds its shortcuts, so index 0 relies on rings being listed ahead of
    // ringItems.
    EXPECT_EQ(parsed(configdocs::textOf(document)).arrayFields[0].preview, "index: 2, radius: 87.5");
}

TEST(ConfigDocumentParserTest, ReportsTheDecodersOwnFailures)
{
    const json::JsonDecodeError corrupted = decodeFailure("abc");
    EXPECT_EQ(corrupted.kind, json::JsonDecodeError::Kind::dataCorrupted);
    EXPECT_TRUE(corrupted.codingPath.isEmpty());

    // The document is edited as JSON because the required theme cannot be left out through
    // ConfigData, which always has a value for it. The same object is then changed step by step
    // for the cases that follow.
    QJsonObject object = QJsonDocument::fromJson(configdocs::minimalDocument().encode().value()).object();
    object.remove("theme");
    const json::JsonDecodeError missing = decodeFailure(QString::fromUtf8(QJsonDocument(object).toJson()));
    EXPECT_EQ(missing.kind, json::JsonDecodeError::Kind::keyNotFound);
    EXPECT_EQ(missing.key, "theme");
    // A missing key is named in its own field, and the path leads to the object that lacks it,
    // here the root and so empty. When the value is there but has the wrong type, the path
    // includes the key itself.
    EXPECT_EQ(missing.pathText(), "");

    object.insert("theme", 3);
    const json::JsonDecodeError mismatch = decodeFailure(QString::fromUtf8(QJsonDocument(object).toJson()));
    EXPECT_EQ(mismatch.kind, json::JsonDecodeError::Kind::typeMismatch);
    EXPECT_EQ(mismatch.expectedType, "String");
    EXPECT_EQ(mismatch.pathText(), "theme");

    // An explicit null is a different failure from an absent key.
    object.insert("theme", QJsonValue::Null);
    EXPECT_EQ(decodeFailure(QString::fromUtf8(QJsonDocument(object).toJson())).kind,
              json::JsonDecodeError::Kind::valueNotFound);

    // A lone surrogate cannot be written as UTF-8, wherever it stands.
    const QString valid = configdocs::textOf(configdocs::minimalDocument());
    // The lone halves stand inside a string, after the end, before the start and, in the last
    // case, as a pair in reverse order. The wrong order does not make a character, so it has to
    // fail like the others.
    for (const QString& broken : {QStringLiteral("{ \"a\" : \"") + QChar(0xD800) + QStringLiteral("\" }"),
                                  valid + QChar(0xD800), valid + QChar(0xDC00), QChar(0xDC00) + valid,
                                  valid.left(1) + QChar(0xDC00) + QChar(0xD800) + valid.mid(1)}) {
        auto outcome = ConfigDocumentParser::parseConfiguration(broken);
        ASSERT_FALSE(outcome.ok());
        // This failure comes as the variant's other alternative, ParsingError, and not as one of
        // the decoder's own errors.
        EXPECT_TRUE(std::holds_alternative<ParsingError>(outcome.error())) << broken.toStdString();
    }
    // A pair is one character, not two lone halves.
    const QString paired = valid.left(valid.lastIndexOf(u'}')) + QStringLiteral(", \"x\" : \"😀\" }");
    // Also shows that a key the program does not know, here x, does not make the document fail.
    EXPECT_TRUE(ConfigDocumentParser::parseConfiguration(paired).ok());
}

// The collection key may itself contain underscores, as in my_list_x, so the number cannot be
// found by stopping at the first one.
TEST(RenderableLineTest, ReadsPlaceholders)
{
    struct Case {
        QString line;
        std::optional<RenderableLine::Placeholder> expected;
    };
    // The number must fit a signed 64-bit integer: 9223372036854775807 is the largest and is read,
    // and one more gives nothing. It must be written in ASCII digits and cannot be left out. The
    // spacing of the colon tells the fold's own lines from document text, since the encoder puts a
    // space before the colon.
    const Case cases[] = {
        {R"(    "iconData": "{{COLLAPSED_ICON_DATA_savedWebsites_2_1.5 KB}}",)",
         RenderableLine::Placeholder{2, "1.5 KB"}},
        {R"("iconData": "{{COLLAPSED_ICON_DATA_my_list_x_0_3 bytes}}")", RenderableLine::Placeholder{0, "3 bytes"}},
        {R"("iconData": "{{COLLAPSED_ICON_DATA_s_9223372036854775807_1 bytes}}")",
         RenderableLine::Placeholder{9223372036854775807LL, "1 bytes"}},
        {R"("iconData": "{{COLLAPSED_ICON_DATA_s_9223372036854775808_1 bytes}}")", std::nullopt},
        {QStringLiteral("\"iconData\": \"{{COLLAPSED_ICON_DATA_s_\u0663_1 bytes}}\""),
         std::nullopt}, // Arabic-Indic three
        {R"("iconData": "{{COLLAPSED_ICON_DATA_s__1 bytes}}")", std::nullopt},
        {R"(    "name" : "alpha",)", std::nullopt},
        // Texts of the document that look like placeholders are not the folding's.
        {R"(    "iconType" : "{{COLLAPSED_ICON_DATA_e_2_t}}",)", std::nullopt},
        {R"(    "iconData" : "{{COLLAPSED_ICON_DATA_e_2_t}}",)", std::nullopt},
        {R"(    "name" : "\"iconData\": \"{{COLLAPSED_ICON_DATA_e_2_t}}\"",)", std::nullopt},
        {R"("{{COLLAPSED_ICON_DATA_s_0_1 bytes}}")", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RenderableLine::parsePlaceholder(c.line), c.expected) << c.line.toStdString();
    }
}

// A placeholder is tied to its original line by its number alone, so this search must skip empty
// values just as the fold does. If the two counted differently, expanding one icon would show
// another's data.
TEST(RenderableLineTest, FindsTheIconLineTheFoldingNumbered)
{
    // The empty value of the second site was not folded, so placeholder 1 is the third site's.
    const QString json = "[\n  {\n    \"iconData\" : \"QUFB\"\n  },\n  {\n    \"iconData\" : \"\"\n  },\n"
                         "  {\n    \"iconData\" : \"QkJC\"\n  }\n]";
    EXPECT_EQ(RenderableLine::findIconDataLine(0, json), "    \"iconData\" : \"QUFB\"");
    EXPECT_EQ(RenderableLine::findIconDataLine(1, json), "    \"iconData\" : \"QkJC\"");
    // The text has two values that count, so number 2 is out of range and gives the first line; an
    // empty text gives an empty line.
    EXPECT_EQ(RenderableLine::findIconDataLine(2, json), "[");
    EXPECT_EQ(RenderableLine::findIconDataLine(0, ""), "");

    // Takes both the folded and the original text: the first gives the lines to show, the second
    // the full icon values behind the placeholders.
    const QList<RenderableLine> lines =
        RenderableLine::linesOf(ConfigDocumentParser::collapseIconData(json, "savedWebsites"), json, "savedWebsites");
    ASSERT_EQ(lines.size(), 11);
    EXPECT_FALSE(lines[0].isIconDataPlaceholder);
    EXPECT_EQ(lines[0].expandedText, "[");
    const RenderableLine& third = lines[8];
    ASSERT_TRUE(third.isIconDataPlaceholder);
    EXPECT_EQ(third.iconDataKey, "savedWebsites_1");
    EXPECT_EQ(third.expandedText, "    \"iconData\" : \"QkJC\"");
    EXPECT_EQ(third.size, "3 bytes");
    EXPECT_EQ(third.collapsedText, third.text);
    // Folded, the line keeps the fold's own colon spacing with the placeholder replaced by
    // readable text; expanded, it is the original line with the document's spacing.
    EXPECT_EQ(third.displayText(false), "    \"iconData\": \"[Base64 Image Data - 3 bytes] (click to expand)\"");
    EXPECT_EQ(third.displayText(true), "    \"iconData\" : \"QkJC\"");
}

// The imitation in the name uses the very number the real icon will get, so confusing the two
// would show up as a second key or as the wrong expanded text.
TEST(RenderableLineTest, OnlyTheFoldedIconValuesBecomeIconLines)
{
    // A site whose texts look like the folding's placeholders, beside one with a real icon.
    ConfigData document = configdocs::minimalDocument();
    // Has no icon data of its own, so the real site's value is the first to be folded and gets
    // number 0.
    SavedWebsiteData lookalike = configdocs::website("lookalike", std::nullopt);
    lookalike.iconType = QStringLiteral("{{COLLAPSED_ICON_DATA_e_2_t}}");
    // The encoder escapes the quotes inside this name, which keeps it from reading as an iconData
    // key of its own.
    lookalike.name = QStringLiteral("\"iconData\": \"{{COLLAPSED_ICON_DATA_savedWebsites_0_1 bytes}}\"");
    document.savedWebsites = QList<SavedWebsiteData>{lookalike, configdocs::website("real", QByteArray("abc"))};
    const ParsedConfigData result = parsed(configdocs::textOf(document));
    ASSERT_EQ(result.arrayFields.size(), 1);
    const ArrayField& sites = result.arrayFields[0];
    ASSERT_TRUE(sites.collapsedJson);

    QStringList iconKeys;
    for (const RenderableLine& line : RenderableLine::linesOf(*sites.collapsedJson, sites.json, sites.key)) {
        if (!line.isIconDataPlaceholder) {
            // An ordinary line expands to itself, so the viewer can treat all lines alike.
            EXPECT_EQ(line.expandedText, line.text);
            continue;
        }
        iconKeys << line.iconDataKey;
        // YWJj is the Base64 form of the three bytes abc given above, so the expanded line leads
        // back to the right site.
        EXPECT_EQ(line.expandedText.trimmed(), R"("iconData" : "YWJj",)");
    }
    EXPECT_EQ(iconKeys, QStringList{"savedWebsites_0"});
}

// $1 and \0 look like the group references of a regular-expression replacement. They must reach
// the displayed text as they are, so the size may not be passed on as a replacement pattern.
TEST(RenderableLineTest, TheSizeTextIsInsertedLiterally)
{
    RenderableLine line;
    line.collapsedText = R"x(  "iconData": "{{COLLAPSED_ICON_DATA_s_0_$1 \0 KB}}",)x";
    line.size = R"x($1 \0 KB)x";
    // The raw string needs its own delimiter because the text contains a closing parenthesis
    // followed by a quote, which would end a plain one early.
    EXPECT_EQ(line.displayText(false), R"x(  "iconData": "[Base64 Image Data - $1 \0 KB] (click to expand)",)x");
}

} // namespace
