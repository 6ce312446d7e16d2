/*
 * Checks the writer's output byte by byte and by reading it back. The tests build JsonValue trees,
 * pass them to JsonWriter in its pretty or compact format, mostly through writeOrFail, and compare
 * the result with a literal text, with what QJsonDocument or JsonDecoder reads from it, or with an
 * expected error. One large document from representativeDocument serves both formats, so the two
 * expected texts differ in white space alone. writtenForm states the ASCII escaping rules a second
 * time, apart from the writer, as the measure for the later character tests.
 */
#include "platform/json/JsonWriter.h"
#include "platform/json/JsonDecoder.h"

#include "QtPrinters.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

using namespace quorbi;
using namespace quorbi::json;

namespace {

// Uses EXPECT because GoogleTest's ASSERT macros need a void function. A failed write records its
// error and returns an empty array, with which the caller goes on, so a comparison there usually
// fails as well.
QByteArray writeOrFail(const JsonValue& value, JsonWriter::Format format)
{
    auto result = JsonWriter::write(value, format);
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().description().toStdString());
    return result.ok() ? result.value() : QByteArray();
}

// A document with what the configuration files hold: sorted keys at every level (including keys
// beyond ASCII and beyond the Basic Multilingual Plane), a nested object, an array of objects,
// empty containers, an object that keeps its own key order, escaped texts, dates, UUIDs, bytes,
// and the numbers whose form matters.
JsonValue representativeDocument()
{
    // Both times come out as 2025-03-01T09:30:00Z: the first loses its 750 ms, the second is 10:30
    // at an offset of 3600 seconds and is moved to UTC.
    JsonValue metadata = JsonValue::object();
    metadata.set("exportedAt", QDateTime(QDate(2025, 3, 1), QTime(9, 30, 0, 750), Qt::UTC));
    metadata.set("appVersion", "1.4");
    metadata.set("importedAt", QDateTime(QDate(2025, 3, 1), QTime(10, 30, 0), QTimeZone(3600)));

    JsonValue shortcut = JsonValue::object();
    shortcut.set("name", "Files / Docs");
    shortcut.set("id", QUuid(QStringLiteral("e621e1f8-c36c-495a-93fc-0c247a3e6e5f")));
    shortcut.set("iconData", QByteArray("\x89PNG\r\n\x1a\n", 8));
    shortcut.set("ringIndex", 1);
    // An empty optional leaves the key out instead of writing null: the expected texts have no
    // hotkey but do have terminalApp.
    shortcut.setIfPresent("hotkey", std::optional<QString>());
    shortcut.setIfPresent("terminalApp", std::optional<QString>(QStringLiteral("kitty")));

    // Keeps timestamp, level, category, message in the order they are set; sorting would put
    // category first.
    JsonValue line = JsonValue::object(JsonValue::KeyOrder::asWritten);
    line.set("timestamp", QDateTime(QDate(2025, 3, 14), QTime(10, 15, 30), Qt::UTC));
    line.set("level", "error");
    line.set("category", "database");
    line.set("message", "⚠️ Error saving shortcut");

    JsonValue shortcuts = JsonValue::array();
    shortcuts.append(shortcut);
    shortcuts.append(JsonValue::object());

    JsonValue document = JsonValue::object();
    document.set("version", "2.0");
    document.set("websiteURL", "https://example.com/path");
    document.set("windowSize", 400.0);
    document.set("radialMenuScale", 0.1);
    document.set("iconBackgroundScale", 1.5);
    document.set("startAngle", -0.0);
    document.set("tolerance", 1e-7);
    // One more than 2 to the power 53, which a double can't hold: a detour through double would
    // print 9007199254740992. The next value is the lowest qint64, whose magnitude doesn't fit a
    // positive qint64, so negating it before printing would overflow.
    document.set("bigCount", qint64(9007199254740993));
    document.set("smallest", std::numeric_limits<qint64>::min());
    document.set("launchAtLogin", false);
    document.set("showDockIcon", true);
    document.set("Zeta", 1);
    document.set(QString::fromUtf8("émoji"), QString::fromUtf8("🎯 Ünïcode"));
    document.set(QString::fromUtf8("😀"), "beyond the BMP");
    // This key and the one before tell two sort orders apart. By UTF-16 units 😀 begins with D83D
    // and would precede FFFD; by code points 1F600 follows FFFD, and that is the order in the
    // expected texts.
    document.set(QString::fromUtf8("\xEF\xBF\xBD"), "replacement character");
    document.set("escapes", "quote \" backslash \\ tab \t newline \n return \r bell \x07 unit \x1f delete \x7f");
    document.set("line", line);
    document.set("shortcuts", shortcuts);
    document.set("rings", JsonValue::array());
    document.set("settings", JsonValue::object());
    document.set("exportMetadata", metadata);
    document.set("version", "2.0"); // setting again replaces, never duplicates
    return document;
}

} // namespace

TEST(JsonWriter, PrettyFormOfARepresentativeDocument)
{
    // The delete character stands in an ordinary literal between the raw ones, since raw strings
    // don't process \x7f. It goes out unescaped, unlike bell and unit, which are below 0x20. Upper
    // case sorts before lower case, so Zeta comes first, and é, at U+00E9, follows the ASCII keys.
    const QByteArray expected = R"json({
  "Zeta" : 1,
  "bigCount" : 9007199254740993,
  "escapes" : "quote \" backslash \\ tab \t newline \n return \r bell \u0007 unit \u001f delete )json"
                                "\x7f"
                                R"json(",
  "exportMetadata" : {
    "appVersion" : "1.4",
    "exportedAt" : "2025-03-01T09:30:00Z",
    "importedAt" : "2025-03-01T09:30:00Z"
  },
  "iconBackgroundScale" : 1.5,
  "launchAtLogin" : false,
  "line" : {
    "timestamp" : "2025-03-14T10:15:30Z",
    "level" : "error",
    "category" : "database",
    "message" : "⚠️ Error saving shortcut"
  },
  "radialMenuScale" : 0.1,
  "rings" : [],
  "settings" : {},
  "shortcuts" : [
    {
      "iconData" : "iVBORw0KGgo=",
      "id" : "E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
      "name" : "Files \/ Docs",
      "ringIndex" : 1,
      "terminalApp" : "kitty"
    },
    {}
  ],
  "showDockIcon" : true,
  "smallest" : -9223372036854775808,
  "startAngle" : -0,
  "tolerance" : 1e-07,
  "version" : "2.0",
  "websiteURL" : "https:\/\/example.com\/path",
  "windowSize" : 400,
  "émoji" : "🎯 Ünïcode",
  "�" : "replacement character",
  "😀" : "beyond the BMP"
})json";
    EXPECT_EQ(writeOrFail(representativeDocument(), JsonWriter::Format::pretty), expected);
}

TEST(JsonWriter, CompactFormHasNoWhiteSpace)
{
    const QByteArray expected =
        R"json({"Zeta":1,"bigCount":9007199254740993,"escapes":"quote \" backslash \\ tab \t newline \n return \r bell \u0007 unit \u001f delete )json"
        "\x7f"
        R"json(","exportMetadata":{"appVersion":"1.4","exportedAt":"2025-03-01T09:30:00Z","importedAt":"2025-03-01T09:30:00Z"},)json"
        R"json("iconBackgroundScale":1.5,"launchAtLogin":false,)json"
        R"json("line":{"timestamp":"2025-03-14T10:15:30Z","level":"error","category":"database","message":"⚠️ Error saving shortcut"},)json"
        R"json("radialMenuScale":0.1,"rings":[],"settings":{},)json"
        R"json("shortcuts":[{"iconData":"iVBORw0KGgo=","id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"Files \/ Docs","ringIndex":1,"terminalApp":"kitty"},{}],)json"
        R"json("showDockIcon":true,"smallest":-9223372036854775808,"startAngle":-0,"tolerance":1e-07,"version":"2.0",)json"
        R"json("websiteURL":"https:\/\/example.com\/path","windowSize":400,"émoji":"🎯 Ünïcode","�":"replacement character","😀":"beyond the BMP"})json";
    EXPECT_EQ(writeOrFail(representativeDocument(), JsonWriter::Format::compact), expected);
    EXPECT_EQ(writeOrFail(JsonValue::object().set("a", 1).set("b", JsonValue::array().append(1).append(2)),
                          JsonWriter::Format::compact),
              QByteArray(R"({"a":1,"b":[1,2]})"));
}

TEST(JsonWriter, EveryControlCharacterIsEscaped)
{
    for (int c = 0; c < 0x20; ++c) {
        // Made from a QChar, so character 0 is a text of length one; a C string would end there
        // and give an empty text.
        const QString text(QChar(static_cast<char16_t>(c)));
        QByteArray expected;
        switch (c) {
        case '\b':
            expected = "\"\\b\"";
            break;
        case '\f':
            expected = "\"\\f\"";
            break;
        case '\n':
            expected = "\"\\n\"";
            break;
        case '\r':
            expected = "\"\\r\"";
            break;
        case '\t':
            expected = "\"\\t\"";
            break;
        default:
            expected = "\"\\u00" + QByteArray::number(c, 16).rightJustified(2, '0') + "\"";
        }
        EXPECT_EQ(writeOrFail(JsonValue::array().append(text), JsonWriter::Format::compact), "[" + expected + "]")
            << "character " << c;
    }
}

// Equality is exact, without a tolerance, since the text must identify one double. The literal
// 9007199254740993.0 is already rounded to 9007199254740992 when compiled, and that is the value
// that must return.
TEST(JsonWriter, DoublesReadBackExactly)
{
    const double values[] = {
        0.1 + 0.2,          1.0 / 3.0, 5e-324, std::numeric_limits<double>::max(), -1e300, 123456789.125,
        9007199254740993.0, 1e21,      2.5e-10};
    JsonValue array = JsonValue::array();
    for (double v : values)
        array.append(v);
    const QJsonArray parsed = QJsonDocument::fromJson(writeOrFail(array, JsonWriter::Format::compact)).array();
    // Must stop the test: after a failed write the parsed array is empty and the loop would check
    // nothing, while a longer array would index past values.
    ASSERT_EQ(parsed.size(), std::size(values));
    for (qsizetype i = 0; i < parsed.size(); ++i)
        EXPECT_EQ(parsed.at(i).toDouble(), values[i]) << "element " << i;
}

TEST(JsonWriter, RefusesValuesWithoutAJsonFormAndReturnsNoText)
{
    struct Case {
        const char* label;
        JsonValue value;
        const char* description;
    };
    const Case cases[] = {
        {"nan", std::numeric_limits<double>::quiet_NaN(), "Unable to encode nan directly in JSON."},
        {"inf", std::numeric_limits<double>::infinity(), "Unable to encode inf directly in JSON."},
        {"-inf", -std::numeric_limits<double>::infinity(), "Unable to encode -inf directly in JSON."},
        {"invalid date", QDateTime(), "Unable to encode an invalid date"},
        {"year 10000", QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC), "outside the years 1 to 9999"},
    };
    for (const Case& c : cases) {
        // The bad value sits in the second element, after an empty object, so its path has Index
        // 1. The keys "a" and "index" sort before "rings" and "radius", so a writer going in key
        // order meets the bad value with part of the text done.
        JsonValue ring = JsonValue::object();
        ring.set("index", 1);
        ring.set("radius", c.value);
        JsonValue rings = JsonValue::array();
        rings.append(JsonValue::object());
        rings.append(ring);
        JsonValue document = JsonValue::object();
        document.set("a", "written before the failure");
        document.set("rings", rings);

        for (auto format : {JsonWriter::Format::pretty, JsonWriter::Format::compact}) {
            // Calls the writer directly, because writeOrFail would report the expected error as a
            // test failure.
            const auto result = JsonWriter::write(document, format);
            ASSERT_FALSE(result.ok()) << c.label;
            EXPECT_EQ(result.error().pathText(), QStringLiteral("rings → Index 1 → radius")) << c.label;
            EXPECT_TRUE(result.error().debugDescription.contains(QLatin1String(c.description)))
                << c.label << ": " << result.error().debugDescription.toStdString();
        }
    }
    const auto atRoot = JsonWriter::write(JsonValue(std::nan("")), JsonWriter::Format::compact);
    ASSERT_FALSE(atRoot.ok());
    EXPECT_TRUE(atRoot.error().codingPath.isEmpty());
    EXPECT_EQ(atRoot.error().description(), QStringLiteral("Invalid value: Unable to encode nan directly in JSON."));
}

TEST(JsonWriter, ParsedDocumentEditedInPlaceKeepsItsValues)
{
    // A file rewritten after changing a few keys: integers stay exact, nulls and unknown keys stay.
    const QByteArray original =
        R"({"zeta":null,"count":9223372036854775807,"ratio":0.25,"list":[{"id":"a","hotkey":"⌘K"}],"globalHotkey":"⌥Space"})";
    // Parsed keys lose their order in the file: zeta stands first there and last in the result.
    // The count is the largest qint64; as a double it would become 9223372036854775808.
    JsonValue document = JsonValue::fromQJsonValue(QJsonDocument::fromJson(original).object());
    document.set("globalHotkey", "⌃Space");
    // member and at must reach into document rather than give copies, or ⌘J would be missing from
    // the text written below.
    document.member("list")->at(0).set("hotkey", "⌘J");
    EXPECT_EQ(
        writeOrFail(document, JsonWriter::Format::compact),
        QByteArray(
            R"({"count":9223372036854775807,"globalHotkey":"⌃Space","list":[{"hotkey":"⌘J","id":"a"}],"ratio":0.25,"zeta":null})"));
}

TEST(JsonWriter, WrittenRecordReadsBackWithTheSameValues)
{
    const QUuid id = QUuid::createUuid();
    // Holds a zero byte and 0xff, which valid UTF-8 never contains, so the bytes can't travel as
    // plain text; their Base64 form is AP8QgH8=.
    const QByteArray bytes = QByteArray::fromHex("00ff10807f");
    // One millisecond before 1 March of a leap year: rounding would change the day, dropping the
    // fraction keeps 29 February.
    const QDateTime when = QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999), Qt::UTC);

    JsonValue record = JsonValue::object();
    record.set("id", id);
    record.set("iconData", bytes);
    record.set("createdAt", when);
    record.set("scale", 0.1);
    record.set("index", qint64(-42));
    record.set("name", "A \"quoted\" / slashed\tname ✓");

    const auto decoded =
        JsonDecoder::decodeObject(writeOrFail(record, JsonWriter::Format::pretty), [](JsonObjectReader& r) {
            return std::make_tuple(r.required<QUuid>("id"), r.required<QByteArray>("iconData"),
                                   r.required<QDateTime>("createdAt"), r.required<double>("scale"),
                                   r.required<qint64>("index"), r.required<QString>("name"));
        });
    ASSERT_TRUE(decoded.ok()) << decoded.error().description().toStdString();
    const auto& [readId, readBytes, readWhen, readScale, readIndex, readName] = decoded.value();
    EXPECT_EQ(readId, id);
    EXPECT_EQ(readBytes, bytes);
    EXPECT_EQ(readWhen, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), Qt::UTC)); // whole seconds only
    EXPECT_EQ(readScale, 0.1);
    EXPECT_EQ(readIndex, -42);
    EXPECT_EQ(readName, QStringLiteral("A \"quoted\" / slashed\tname ✓"));
}

TEST(JsonWriter, TextsWithAByteOrderMarkReadBackExactly)
{
    // UTF-8 readers drop a raw U+FEFF at the start of a text, so the writer escapes it.
    const QChar bom(0xFEFF);
    const struct {
        const char* label;
        QString text;
    } cases[] = {
        {"at the start", bom + QStringLiteral("K")},
        {"in the middle", QStringLiteral("Main") + bom + QStringLiteral("Menu")},
        {"at the end", QStringLiteral("Main Menu") + bom},
        {"alone", QString(bom)},
        {"twice at the start", QString(bom) + bom + QStringLiteral("x")},
        {"beside other non-ASCII", bom + QStringLiteral("é ⌘ 𝄞")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        JsonValue object = JsonValue::object();
        // The mark is tested in a key as well as in values; a key that lost it would no longer be
        // found under c.text.
        object.set(c.text, c.text);
        object.set("list", JsonValue::array().append(c.text));
        for (const auto format : {JsonWriter::Format::compact, JsonWriter::Format::pretty}) {
            const QByteArray written = writeOrFail(object, format);
            // Neither check is enough alone: the raw bytes would also be absent if the mark had
            // been dropped, and an escaped mark could stand beside a raw one.
            EXPECT_FALSE(written.contains("\xEF\xBB\xBF")) << written.toStdString();
            EXPECT_TRUE(written.contains("\\ufeff")) << written.toStdString();

            auto parsed = JsonDecoder::parse(written);
            ASSERT_TRUE(parsed.ok());
            const QJsonObject read = parsed.value().object();
            EXPECT_TRUE(read.contains(c.text)) << read.keys().join(u',').toStdString();
            EXPECT_EQ(read.value(c.text).toString(), c.text);
            EXPECT_EQ(read.value(QStringLiteral("list")).toArray().at(0).toString(), c.text);
            // Read, written again and read again: the same bytes, the same text.
            EXPECT_EQ(writeOrFail(JsonValue::fromQJsonValue(read), format), written);
        }
    }

    // A drag payload keeps its exact form: only the mark is escaped, other non-ASCII stays raw.
    const QByteArray payload = writeOrFail(
        JsonValue::object().set("type", "key").set("key", bom + QStringLiteral("K…")), JsonWriter::Format::compact);
    EXPECT_EQ(payload, QByteArray(R"({"key":"\ufeffK…","type":"key"})"));
    const auto key = JsonDecoder::decodeObject(payload, [](JsonObjectReader& r) { return r.required<QString>("key"); });
    ASSERT_TRUE(key.ok());
    EXPECT_EQ(key.value(), bom + QStringLiteral("K…"));
}

namespace {

// The one written form of an ASCII character inside a text.
QByteArray writtenForm(char16_t c)
{
    // Takes only ASCII: the last line narrows to one char, which is a whole UTF-8 character only
    // below 0x80. Quote, backslash and slash are printable, so without their cases they would
    // reach that line and stay unescaped.
    switch (c) {
    case u'"':
        return "\\\"";
    case u'\\':
        return "\\\\";
    case u'/':
        return "\\/";
    case u'\b':
        return "\\b";
    case u'\f':
        return "\\f";
    case u'\n':
        return "\\n";
    case u'\r':
        return "\\r";
    case u'\t':
        return "\\t";
    default:
        break;
    }
    // The control characters with short forms are also below 0x20, so the switch must come first.
    // Delete, 0x7f, is above the limit and stays raw.
    if (c < 0x20)
        return QByteArray("\\u00") + QByteArray::number(int(c), 16).rightJustified(2, '0');
    return QByteArray(1, char(c));
}

} // namespace

TEST(JsonWriter, EveryASCIICharacterHasItsOneWrittenForm)
{
    QString text;
    QByteArray expected = "[\"";
    // Each character between two plain ones, so a wrong width shows as a shifted neighbour.
    for (char16_t c = 0; c < 0x80; ++c) {
        text += QChar(c);
        text += u'x';
        expected += writtenForm(c) + 'x';
    }
    // Pictures travel as Base64, whose slashes come every few characters.
    const QString base64 = QString::fromLatin1(QByteArray(3000, '\x7f').toBase64());
    // Bytes of 0x7f encode as f39/ over and over, so 3000 of them give 4000 characters with 1000
    // slashes and no padding. Escaped, that is 5000 bytes, so room counted from the unescaped
    // length would be too small.
    text += base64;
    expected += QByteArray(base64.toLatin1()).replace("/", "\\/");
    expected += "\"]";

    EXPECT_EQ(writeOrFail(JsonValue::array().append(text), JsonWriter::Format::compact), expected);
}

// 19 isn't divisible by 2, 4, 8 or 16, so a run tested in groups of such a width also leaves a
// tail. Each of the 131 forms visits all 19 places.
TEST(JsonWriter, ACharacterNeedingItsOwnFormIsSeenAtEveryPlaceInALongPlainRun)
{
    // Plain runs are tested several bytes at once; a character the test misses in one lane
    // would go out raw.
    constexpr int runLength = 19;
    std::vector<std::pair<QString, QByteArray>> forms;
    for (char16_t c = 0; c < 0x80; ++c)
        forms.emplace_back(QString(QChar(c)), writtenForm(c));
    forms.emplace_back(QString(QChar(0xFEFF)), "\\ufeff");
    forms.emplace_back(QStringLiteral("é"), QStringLiteral("é").toUtf8());
    forms.emplace_back(QStringLiteral("𝄞"), QStringLiteral("𝄞").toUtf8());
    for (const auto& [character, form] : forms) {
        for (int at = 0; at < runLength; ++at) {
            QString text(runLength, u'k');
            text.replace(at, 1, character);
            QByteArray expected = "[\"" + QByteArray(runLength, 'k') + "\"]";
            expected.replace(2 + at, 1, form);
            EXPECT_EQ(writeOrFail(JsonValue::array().append(text), JsonWriter::Format::compact), expected)
                << "character " << int(character.at(0).unicode()) << " at " << at;
        }
    }
}

TEST(JsonWriter, AWrittenTextKeepsNoSpareRoom)
{
    // Small texts (drag payloads, stored values, log lines) are kept for long, many at a time.
    for (const auto& value : {JsonValue::array().append(1), JsonValue::object().set("key", QString(5000, u'k'))}) {
        // Copies of a QByteArray share one buffer, so the capacity seen here is that of the
        // writer's own result, though writeOrFail passes it on. The texts are [1], of 3 bytes, and
        // an object of 5010.
        const QByteArray written = writeOrFail(value, JsonWriter::Format::compact);
        EXPECT_EQ(written.capacity(), written.size());
    }
}
