/*
 * Runs the JSON decoder over small documents and checks the decoded values as well as the kind,
 * path and text of its errors. JsonDecoder parses the bytes and hands a reader to a decode
 * function, which pulls its fields by key and passes nested objects and lists on to further
 * readers. A failed read does not stop that function: the failure is kept, and the result then
 * carries it in place of the value. Since the first failure is the one reported, the order of the
 * reads decides which error a document with several faults gives.
 */
#include "platform/json/JsonDecoder.h"

#include "QtPrinters.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <gtest/gtest.h>

#include <optional>

using namespace quorbi;
using namespace quorbi::json;

namespace {

// A small record family shaped like the configuration document: required and optional scalars,
// the text-encoded kinds, a nested optional object and lists of records.
struct Slot {
    QUuid id;
    QString name;
    // The two integer fields differ in width on purpose: range errors call this one Int and the
    // 32-bit position below Int32.
    qint64 ringIndex = 0;
    int position = 0;
    bool enabled = false;
    // For the optional fields a missing key and a null both read as no value, while a value of the
    // wrong type is still an error.
    std::optional<QString> hotkey;
    std::optional<QByteArray> iconData;
    std::optional<QDateTime> addedAt;

    // Reads straight through without checking after each field, as the reader remembers a failure.
    // The order matters to the tests: the records with an invalid UUID lack "ringIndex" too, but
    // "id" is read first and so is the one reported.
    static Slot decode(JsonObjectReader& reader)
    {
        Slot slot;
        slot.id = reader.required<QUuid>("id");
        slot.name = reader.required<QString>("name");
        slot.ringIndex = reader.required<qint64>("ringIndex");
        slot.position = reader.required<int>("position");
        slot.enabled = reader.required<bool>("enabled");
        slot.hotkey = reader.optional<QString>("hotkey");
        slot.iconData = reader.optional<QByteArray>("iconData");
        slot.addedAt = reader.optional<QDateTime>("addedAt");
        return slot;
    }
};

struct Metadata {
    QDateTime exportedAt;
    QString appVersion;

    static Metadata decode(JsonObjectReader& reader)
    {
        // Inside braces the reads run from left to right, so "exportedAt" is read before
        // "appVersion".
        return {reader.required<QDateTime>("exportedAt"), reader.required<QString>("appVersion")};
    }
};

struct Document {
    QString name;
    double scale = 0;
    // Optional, so that a missing or null setting can be told from an explicit false.
    std::optional<bool> showDockIcon;
    QList<Slot> shortcuts;
    std::optional<QList<Slot>> extras;
    std::optional<Metadata> metadata;
    // Not optional, unlike extras: without the key the list just stays empty.
    QList<QString> tags;

    static Document decode(JsonObjectReader& reader)
    {
        Document document;
        document.name = reader.required<QString>("name");
        document.scale = reader.required<double>("scale");
        document.showDockIcon = reader.optional<bool>("showDockIcon");
        // The decode function is run for each element, and an error inside one gets the key and
        // the position in its path, as in "shortcuts → Index 2".
        document.shortcuts = reader.requiredObjects("shortcuts", Slot::decode);
        document.extras = reader.optionalObjects("extras", Slot::decode);
        // Gives a reader for the nested object only when there is one. A failure inside it still
        // fails the whole document, with "metadata" in front of its path.
        if (auto metadata = reader.optionalObject("metadata"))
            document.metadata = Metadata::decode(*metadata);
        // A list of plain values needs no decode function; its elements are all read as the one
        // given type.
        if (auto tags = reader.optionalArray("tags"))
            document.tags = tags->values<QString>();
        return document;
    }
};

// Holds the required fields and nothing else, so it decodes without error wherever it is used as
// filler.
const char* const goodSlot =
    R"({"id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f","name":"A","ringIndex":1,"position":0,"enabled":true})";

// A document whose third shortcut is `thirdSlot`, so that failures sit in a nested object inside
// an array.
QByteArray documentWith(const QByteArray& thirdSlot, const QByteArray& extraMembers = {})
{
    // The extra members stand before "shortcuts", so they have to bring their own trailing comma.
    return R"({"name":"Main","scale":1,)" + extraMembers + R"("shortcuts":[)" + goodSlot + "," + goodSlot + ","
        + thirdSlot + "]}";
}

// "ringIndex" is left out, so the caller's member either supplies it or causes the missing-key
// error. The member comes last, and a key already present, such as "enabled" or "position", is
// thereby given twice; the cases below rely on the later value being taken.
QByteArray slotWith(const QByteArray& member)
{
    return R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"C","position":2,"enabled":false,)" + member + "}";
}

} // namespace

TEST(JsonDecoder, ReadsEveryKindOfField)
{
    // Valid input at its limits: the largest 64-bit and the smallest 32-bit integer, whole numbers
    // written as 3.0 and 1e3, a leap day, UUIDs in both letter cases, an escaped slash and an
    // unknown key that is skipped. The raw string keeps the backslash, so the JSON parser sees the
    // escape.
    const QByteArray json = R"({
        "name": "Main \/ menu",
        "scale": 400,
        "showDockIcon": null,
        "unknownKey": {"ignored": [1, 2, 3]},
        "shortcuts": [
            {"id": "e621e1f8-c36c-495a-93fc-0c247a3e6e5f", "name": "Files", "ringIndex": 9223372036854775807,
             "position": -2147483648, "enabled": false, "hotkey": "⌘1", "iconData": "iVBORw0KGgo=",
             "addedAt": "2024-02-29T23:59:59Z"},
            {"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "name": "", "ringIndex": 3.0, "position": 1e3,
             "enabled": true, "hotkey": null, "iconData": ""}
        ],
        "extras": [],
        "metadata": {"exportedAt": "2025-03-01T09:30:00Z", "appVersion": "1.4"},
        "tags": ["a", "b"]
    })";
    const auto result = JsonDecoder::decodeObject(json, Document::decode);
    // Stops the test on a failure, because there would be no value to read below.
    ASSERT_TRUE(result.ok()) << result.error().description().toStdString();
    const Document& document = result.value();
    EXPECT_EQ(document.name, QStringLiteral("Main / menu"));
    EXPECT_EQ(document.scale, 400.0); // an integer reads as a double
    EXPECT_FALSE(document.showDockIcon.has_value()); // null reads as no value
    ASSERT_EQ(document.shortcuts.size(), 2);

    const Slot& first = document.shortcuts[0];
    EXPECT_EQ(first.id, QUuid(QStringLiteral("{e621e1f8-c36c-495a-93fc-0c247a3e6e5f}")));
    // This number has to be read as an integer all the way. A double cannot hold it and would
    // round it up to 9223372036854775808, which is out of range.
    EXPECT_EQ(first.ringIndex, std::numeric_limits<qint64>::max());
    EXPECT_EQ(first.position, std::numeric_limits<int>::min());
    // Comparing an optional with a plain value also fails when it is empty, so no separate check
    // for a value is needed.
    EXPECT_EQ(first.hotkey, QStringLiteral("⌘1"));
    // Twelve Base64 characters with one sign of padding give 9 - 1 = 8 bytes.
    EXPECT_EQ(first.iconData, QByteArray("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(first.addedAt, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), Qt::UTC));

    const Slot& second = document.shortcuts[1];
    EXPECT_EQ(second.id, first.id); // either letter case
    EXPECT_EQ(second.ringIndex, 3); // integral values in any notation
    EXPECT_EQ(second.position, 1000);
    EXPECT_FALSE(second.hotkey.has_value());
    EXPECT_EQ(second.iconData, QByteArray()); // empty data is a value
    EXPECT_FALSE(second.addedAt.has_value());

    ASSERT_TRUE(document.extras.has_value()); // an empty list is a value, unlike a missing key
    EXPECT_TRUE(document.extras->isEmpty());
    ASSERT_TRUE(document.metadata.has_value());
    EXPECT_EQ(document.metadata->appVersion, QStringLiteral("1.4"));
    EXPECT_EQ(document.tags, (QList<QString>{QStringLiteral("a"), QStringLiteral("b")}));

    // Only the required keys are present, which shows that each of the others may be missing.
    const auto minimal =
        JsonDecoder::decodeObject(QByteArray(R"({"name":"","scale":0.5,"shortcuts":[]})"), Document::decode);
    ASSERT_TRUE(minimal.ok());
    EXPECT_FALSE(minimal->extras.has_value());
    EXPECT_FALSE(minimal->metadata.has_value());
}

TEST(JsonDecoder, FailuresCarryKindPathAndDescription)
{
    using Kind = JsonDecodeError::Kind;
    struct Case {
        const char* label;
        QByteArray json;
        Kind kind;
        // Leads to the faulty value. For a missing key it stops at the object that lacks the key,
        // and the name goes into the next field.
        const char* path;
        const char* key;
        // Set for a null or a value of the wrong type; empty for missing keys and for data of the
        // right type that cannot be used.
        const char* expectedType;
        // Only a part of the message that has to occur in it, so a case can leave out wording it
        // does not care about.
        const char* description;
    };
    // Most faults sit in the third shortcut, so their paths show a key, a position and often
    // another key. Values just outside what is accepted are included: 9223372036854775808 is one
    // above the 64-bit maximum, 2147483648 one above the 32-bit one, and the Base64 text only
    // lacks its padding. In the last case both "showDockIcon" and the third shortcut are wrong;
    // "showDockIcon" is read first, so its error is the one kept.
    const Case cases[] = {
        {"missing key in an element", documentWith(slotWith(R"("other":1)")), Kind::keyNotFound, "shortcuts → Index 2",
         "ringIndex", "", "No value associated with key \"ringIndex\"."},
        {"missing top-level key", R"({"scale":1,"shortcuts":[]})", Kind::keyNotFound, "", "name", "",
         "No value associated with key \"name\"."},
        {"null required value", documentWith(slotWith(R"("ringIndex":null)")), Kind::valueNotFound,
         "shortcuts → Index 2 → ringIndex", "", "Int", "Expected Int value but found null instead."},
        {"text for an integer", documentWith(slotWith(R"("ringIndex":"1")")), Kind::typeMismatch,
         "shortcuts → Index 2 → ringIndex", "", "Int", "Expected to decode Int but found a string instead."},
        {"number for a bool", documentWith(slotWith(R"("ringIndex":1,"enabled":1)")), Kind::typeMismatch,
         "shortcuts → Index 2 → enabled", "", "Bool", "Expected to decode Bool but found a number instead."},
        {"bool for a double", R"({"name":"x","scale":true,"shortcuts":[]})", Kind::typeMismatch, "scale", "", "Double",
         "Expected to decode Double but found a boolean instead."},
        {"wrong type for an optional value", documentWith(slotWith(R"("ringIndex":1,"hotkey":5)")), Kind::typeMismatch,
         "shortcuts → Index 2 → hotkey", "", "String", "Expected to decode String but found a number instead."},
        {"fraction for an integer", documentWith(slotWith(R"("ringIndex":1.5)")), Kind::dataCorrupted,
         "shortcuts → Index 2 → ringIndex", "", "", "Parsed JSON number <1.5> does not fit in Int."},
        {"huge number for an integer", documentWith(slotWith(R"("ringIndex":1e300)")), Kind::dataCorrupted,
         "shortcuts → Index 2 → ringIndex", "", "", "Parsed JSON number <1e+300> does not fit in Int."},
        {"one past the 64-bit range", documentWith(slotWith(R"("ringIndex":9223372036854775808)")), Kind::dataCorrupted,
         "shortcuts → Index 2 → ringIndex", "", "", "does not fit in Int."},
        {"beyond 32 bits", documentWith(slotWith(R"("ringIndex":1,"position":2147483648)")), Kind::dataCorrupted,
         "shortcuts → Index 2 → position", "", "", "Parsed JSON number <2147483648> does not fit in Int32."},
        {"invalid UUID", documentWith(R"({"id":"E621E1F8C36C495A93FC0C247A3E6E5F","name":"C"})"), Kind::dataCorrupted,
         "shortcuts → Index 2 → id", "", "", "Attempted to decode UUID from invalid UUID string"},
        {"UUID in braces", documentWith(R"({"id":"{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}","name":"C"})"),
         Kind::dataCorrupted, "shortcuts → Index 2 → id", "", "", "invalid UUID string"},
        {"invalid Base64", documentWith(slotWith(R"("ringIndex":1,"iconData":"iVBORw0KGgo")")), Kind::dataCorrupted,
         "shortcuts → Index 2 → iconData", "", "", "Encountered Data is not valid Base64."},
        {"date with fraction", documentWith(slotWith(R"("ringIndex":1,"addedAt":"2025-03-01T09:30:00.500Z")")),
         Kind::dataCorrupted, "shortcuts → Index 2 → addedAt", "", "", "Expected date string to be ISO8601-formatted"},
        {"date with offset", documentWith(slotWith(R"("ringIndex":1,"addedAt":"2025-03-01T10:30:00+01:00")")),
         Kind::dataCorrupted, "shortcuts → Index 2 → addedAt", "", "", "ISO8601"},
        {"impossible date", documentWith(slotWith(R"("ringIndex":1,"addedAt":"2025-02-29T00:00:00Z")")),
         Kind::dataCorrupted, "shortcuts → Index 2 → addedAt", "", "", "ISO8601"},
        {"element that is not an object", R"({"name":"x","scale":1,"shortcuts":[)" + QByteArray(goodSlot) + R"(,7]})",
         Kind::typeMismatch, "shortcuts → Index 1", "", "Object",
         "Expected to decode Object but found a number instead."},
        {"null element", R"({"name":"x","scale":1,"shortcuts":[null]})", Kind::valueNotFound, "shortcuts → Index 0", "",
         "Object", "Expected Object value but found null instead."},
        {"object where an array belongs", R"({"name":"x","scale":1,"shortcuts":{}})", Kind::typeMismatch, "shortcuts",
         "", "Array", "Expected to decode Array but found an object instead."},
        {"text in a list of texts", R"({"name":"x","scale":1,"shortcuts":[],"tags":["a",false]})", Kind::typeMismatch,
         "tags → Index 1", "", "String", "Expected to decode String but found a boolean instead."},
        {"nested optional object missing a key",
         R"({"name":"x","scale":1,"shortcuts":[],"metadata":{"exportedAt":"2025-03-01T09:30:00Z"}})", Kind::keyNotFound,
         "metadata", "appVersion", "", "No value associated with key \"appVersion\"."},
        {"malformed JSON", R"({"name":"x",)", Kind::dataCorrupted, "", "", "", "The given data was not valid JSON"},
        {"empty input", "", Kind::dataCorrupted, "", "", "", "The given data was not valid JSON"},
        {"invalid UTF-8", "{\"name\":\"\xff\"}", Kind::dataCorrupted, "", "", "", "The given data was not valid JSON"},
        {"array at the root", R"([1,2])", Kind::typeMismatch, "", "", "Object",
         "Expected to decode Object but found an array instead."},
        {"first failure wins", documentWith(R"({"id":"x"})", R"("showDockIcon":"yes",)"), Kind::typeMismatch,
         "showDockIcon", "", "Bool", "found a string"},
    };
    for (const Case& c : cases) {
        const auto result = JsonDecoder::decodeObject(c.json, Document::decode);
        // Ends the whole test and not just this case, since there would be no error to look at.
        ASSERT_FALSE(result.ok()) << c.label;
        const JsonDecodeError& error = result.error();
        EXPECT_EQ(error.kind, c.kind) << c.label;
        // The expected texts are read as UTF-8 because the arrow between path components is not
        // ASCII.
        EXPECT_EQ(error.pathText(), QString::fromUtf8(c.path)) << c.label;
        EXPECT_EQ(error.key, QString::fromUtf8(c.key)) << c.label;
        EXPECT_EQ(error.expectedType, QString::fromUtf8(c.expectedType)) << c.label;
        EXPECT_TRUE(error.debugDescription.contains(QString::fromUtf8(c.description)))
            << c.label << ": " << error.debugDescription.toStdString();
    }
}

// A hand-edited document may hold U+FEFF raw inside a text (Qt's parser drops it at the start of
// a run of characters); it reads back as written, as the escaped form does.
TEST(JsonDecoder, ARawByteOrderMarkInsideATextIsKept)
{
    // Built from its number because the character is invisible in source code. In UTF-8 it is the
    // three bytes EF BB BF.
    const QString bom(QChar(0xFEFF));
    // These are pieces of JSON source and not decoded texts, so the last three hold escapes that
    // the parser still has to resolve. The mark stands at the start, in the middle, at the end,
    // alone and doubled.
    const QString texts[] = {bom + "Main", "Ma" + bom + "in", "Main" + bom, bom, bom + bom,
                             // after escapes: a backslash, a quote, a character by number
                             "a\\\\" + bom, "\\\"" + bom + "\\\"", "\\u00e9" + bom};
    for (const QString& text : texts) {
        // Each text is used twice, since a member's value and an array element are read by
        // different calls.
        const QByteArray json = R"({"name":")" + text.toUtf8() + R"(","scale":1,"shortcuts":[],"tags":[")"
            + text.toUtf8() + R"("]})";
        const auto result = JsonDecoder::decodeObject(json, Document::decode);
        ASSERT_TRUE(result.ok()) << json.toStdString();
        const QString expected = QJsonDocument::fromJson(R"({"v":")" + text.toUtf8().replace("\xEF\xBB\xBF", "\\ufeff")
                                                         + R"("})").object().value("v").toString();
        EXPECT_EQ(result->name, expected) << json.toStdString();
        EXPECT_EQ(result->tags, QList<QString>{expected}) << json.toStdString();
        // Compares with the input itself. If the mark were lost from both the result and the
        // expected text, the checks above would still agree.
        EXPECT_EQ(result->name.count(QChar(0xFEFF)), text.count(QChar(0xFEFF))) << json.toStdString();
    }
    // A text that does not parse reports the place of the fault in the text as it came.
    const QByteArray broken = R"({"name":")" + bom.toUtf8() + R"(" "scale":1})";
    // Qt's parser reads the same bytes to give the reference offset. The mark stands before the
    // fault, a missing comma, and takes 3 bytes raw but 6 as an escape, so an offset counted in a
    // rewritten text would be off by 3.
    QJsonParseError qtError{};
    QJsonDocument::fromJson(broken, &qtError);
    const auto failed = JsonDecoder::decodeObject(broken, Document::decode);
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error().debugDescription.contains(QStringLiteral("offset %1.").arg(qtError.offset)))
        << failed.error().debugDescription.toStdString();
}

// In the joined path text, a key named "Index 2" would look just like the position 2. The
// components keep the two kinds apart, so they are compared directly here.
TEST(JsonDecoder, PathComponentsKeepKeysAndPositionsApart)
{
    const auto result = JsonDecoder::decodeObject(documentWith(slotWith(R"("ringIndex":"1")")), Document::decode);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().codingPath,
              (JsonPath{JsonPathComponent::key("shortcuts"), JsonPathComponent::index(2),
                        JsonPathComponent::key("ringIndex")}));
    // The full description puts the kind and the quoted path in front of the message that the
    // cases above check alone.
    EXPECT_EQ(result.error().description(),
              QStringLiteral("Type mismatch at \"shortcuts → Index 2 → ringIndex\": Expected to decode Int but found a "
                             "string instead."));

    // "shortcuts" is missing too, but "name" is read first. At the top level the path is empty,
    // and the description then leaves out the "at" part.
    const auto missing = JsonDecoder::decodeObject(QByteArray(R"({"scale":1})"), Document::decode);
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().codingPath.isEmpty());
    EXPECT_EQ(missing.error().description(), QStringLiteral("Key not found: No value associated with key \"name\"."));
}

TEST(JsonDecoder, RecordsCanRefuseAValueAtItsKey)
{
    const auto decodeApp = [](JsonObjectReader& reader) {
        const QString type = reader.required<QString>("type");
        // Without the check for an earlier failure, a missing "type" would also be judged as a
        // wrong value.
        if (!reader.failed() && type != QLatin1String("app"))
            reader.dataCorrupted("type", QStringLiteral("Expected DraggableApp type 'app' but found '%1'").arg(type));
        // The function goes on after refusing the value. What it returns no longer matters,
        // because the result carries the error.
        return reader.required<QString>("name");
    };
    // Differs from the accepted value only in its capital letter, so the comparison is shown to
    // respect case.
    const auto refused = JsonDecoder::decodeObject(QByteArray(R"({"type":"App","name":"x"})"), decodeApp);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, JsonDecodeError::Kind::dataCorrupted);
    // The path comes from the key handed to dataCorrupted(), so a refusal by the record itself is
    // located just like an error of the reader.
    EXPECT_EQ(refused.error().pathText(), QStringLiteral("type"));
    EXPECT_EQ(refused.error().debugDescription, QStringLiteral("Expected DraggableApp type 'app' but found 'App'"));

    const auto accepted = JsonDecoder::decodeObject(QByteArray(R"({"type":"app","name":"x","extra":null})"), decodeApp);
    ASSERT_TRUE(accepted.ok());
    EXPECT_EQ(accepted.value(), QStringLiteral("x"));
}

TEST(JsonDecoder, TopLevelArraysOfRecords)
{
    // A record can be any type the callback returns, here a pair. The two reads are function
    // arguments, whose order C++ leaves open, so no test should depend on which of them fails
    // first.
    const auto decodeEntries = [](JsonArrayReader& entries) {
        return entries.objects([](JsonObjectReader& entry) {
            return std::make_pair(entry.required<QString>("path"), entry.optional<QByteArray>("iconData"));
        });
    };
    const auto ok =
        JsonDecoder::decodeArray(QByteArray(R"([{"path":"\/home\/a"},{"path":"b","iconData":"AAE="}])"), decodeEntries);
    ASSERT_TRUE(ok.ok());
    ASSERT_EQ(ok->size(), 2);
    EXPECT_EQ(ok->at(0).first, QStringLiteral("/home/a"));
    EXPECT_FALSE(ok->at(0).second.has_value());
    // The length has to be given: the first byte is zero, and a plain C string would end there.
    EXPECT_EQ(ok->at(1).second, QByteArray("\x00\x01", 2));

    // Only the second element lacks "path". With an array at the root there is no key in front, so
    // the path is just the position.
    const auto bad = JsonDecoder::decodeArray(QByteArray(R"([{"path":"a"},{"iconData":"AAE="}])"), decodeEntries);
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().kind, JsonDecodeError::Kind::keyNotFound);
    EXPECT_EQ(bad.error().pathText(), QStringLiteral("Index 1"));

    // The reverse of an array given to decodeObject(): the type of the root is checked before any
    // element is read.
    const auto notArray = JsonDecoder::decodeArray(QByteArray(R"({"path":"a"})"), decodeEntries);
    ASSERT_FALSE(notArray.ok());
    EXPECT_EQ(notArray.error().kind, JsonDecodeError::Kind::typeMismatch);
    EXPECT_EQ(notArray.error().expectedType, QStringLiteral("Array"));
}

TEST(JsonDecoder, ReadsPastTheEndOfAnArrayAreValueNotFound)
{
    const auto result = JsonDecoder::decodeArray(QByteArray("[1]"), [](JsonArrayReader& array) {
        // The array has one element, so index 0 reads well and index 3 does not. The failed read
        // still returns a number, so the sum is computed, but the result carries the error. Only
        // one of the two reads can fail, so their order does not matter.
        return array.required<qint64>(0) + array.required<qint64>(3);
    });
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, JsonDecodeError::Kind::valueNotFound);
    // The path names the position that was asked for, even though the array has no such element.
    EXPECT_EQ(result.error().pathText(), QStringLiteral("Index 3"));
}
