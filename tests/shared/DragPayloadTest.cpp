// The seven drag payloads: their JSON, the check that each decodes only from its own kind, and
// the mime data that carries them between drag sources and drop targets.
#include "shared/drag/DragPayload.h"
#include "shared/drag/DraggableApp.h"
#include "shared/drag/DraggableFile.h"
#include "shared/drag/DraggableFolder.h"
#include "shared/drag/DraggableKey.h"
#include "shared/drag/DraggableShortcut.h"
#include "shared/drag/DraggableTerminalCommand.h"
#include "shared/drag/DraggableWebsite.h"

#include "platform/log/LogStore.h"
#include "shared/workspace/DiscoveredFolder.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

using namespace quorbi;

namespace {

// Writes sample drag payloads as JSON, reads them back through fromJson, and checks which reader
// accepts which text and what error the others give. The "type" key decides this, since some kinds
// share all their other fields. A small record hides the payload's C++ type, so one loop can try
// each reader on each sample. For a drag, the JSON travels inside a QMimeData object, which
// makeMimeData fills and DragPayload::json reads. The folder test also reads the shared log store
// and filters it by time and text.
const QByteArray icon("\x89PNG\r\n\x1a\n", 8);
const QUuid shortcutId("{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}");

// How each kind decodes and what it re-encodes to: a decoded payload written again gives the
// same text exactly when every field came back.
struct Kind {
    // Used in the expected error text and also as the identity of the kind: the loop compares
    // these pointers, which works because both sides come from the same vector.
    const char* record;
    QString type;
    QByteArray sample; // a full payload of this kind, as its own toJson writes it
    // The result is the error, so an empty one means success. The second argument receives the
    // rewritten text and may be null.
    std::function<std::optional<json::JsonDecodeError>(const QByteArray&, QByteArray*)> decode;
};

// T is known only inside this template. The lambda keeps it by calling T::fromJson, while its
// outer signature is the same for all payloads, so the kinds fit into one vector.
template <typename T> Kind kind(const char* record, const T& sample)
{
    return {record, T::typeValue, sample.toJson(),
            [](const QByteArray& json, QByteArray* rewritten) -> std::optional<json::JsonDecodeError> {
                auto decoded = T::fromJson(json);
                if (!decoded)
                    return decoded.error();
                // Null when the caller expects a refusal and has no use for the text.
                if (rewritten)
                    *rewritten = decoded.value().toJson();
                return std::nullopt;
            }};
}

// Optional fields are all filled, so a field lost in reading changes the rewritten text. Ring 2
// and position 5 differ for the same reason: a reader that exchanged them would be noticed.
// DraggableApp has to stay first, because another test takes its sample by index 0.
std::vector<Kind> kinds()
{
    return {
        kind("DraggableApp",
             DraggableApp("Files", QStringLiteral("org.gnome.Nautilus"),
                          QStringLiteral("/usr/share/applications/org.gnome.Nautilus.desktop"), icon)),
        kind("DraggableFile", DraggableFile("notes.txt", "/home/user/notes.txt", icon)),
        kind("DraggableFolder", DraggableFolder("Projects", "/home/user/Projects", icon)),
        kind("DraggableKey", DraggableKey("K")),
        kind("DraggableShortcut",
             DraggableShortcut(shortcutId, "Files", QStringLiteral("org.gnome.Nautilus"), 2, 5, icon)),
        kind("DraggableTerminalCommand",
             DraggableTerminalCommand("Top", "top -o cpu", QStringLiteral("org.gnome.Terminal"), icon)),
        kind("DraggableWebsite",
             DraggableWebsite("Example", "https://example.org/a?b=c", QStringLiteral("firefox-esr"), icon)),
    };
}

// An undefined value removes the key. The result has its keys in sorted order, not in the order
// toJson writes, so a reader can't count on "type" coming first.
QByteArray withType(const QByteArray& json, const QJsonValue& type)
{
    QJsonObject object = QJsonDocument::fromJson(json).object();
    if (type.isUndefined())
        object.remove("type");
    else
        object["type"] = type;
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

TEST(DragPayload, EachKindRoundTripsAndRefusesEveryOtherKind)
{
    const std::vector<Kind> all = kinds();
    for (const Kind& reader : all) {
        SCOPED_TRACE(reader.record);
        QByteArray rewritten;
        // No error means the sample decoded. ASSERT is needed because the rewritten text is filled
        // only in that case.
        ASSERT_FALSE(reader.decode(reader.sample, &rewritten));
        EXPECT_EQ(rewritten, reader.sample);
        // With seven kinds this gives six refusals for each reader, 42 in all, so a new kind is
        // checked against the others as soon as it is added to the list.
        for (const Kind& other : all) {
            if (other.record == reader.record)
                continue;
            const std::optional<json::JsonDecodeError> error = reader.decode(other.sample, nullptr);
            ASSERT_TRUE(error) << "decoded a " << other.type.toStdString();
            EXPECT_EQ(error->kind, json::JsonDecodeError::Kind::dataCorrupted);
            EXPECT_EQ(error->pathText(), QStringLiteral("type"));
            // For example, the app reader given a file has to say "Expected DraggableApp type
            // 'app' but found 'file'". The three texts go in with one call to arg, so a percent
            // sign in one of them would not be taken for a placeholder.
            EXPECT_EQ(error->debugDescription,
                      QStringLiteral("Expected %1 type '%2' but found '%3'")
                          .arg(QString::fromLatin1(reader.record), reader.type, other.type));
        }
    }
}

TEST(DragPayload, TheTypeMustMatchExactly)
{
    const QByteArray app = kinds()[0].sample;
    struct Case {
        QJsonValue type;
        std::optional<json::JsonDecodeError::Kind> kind; // no value: decodes
        const char* description;
    };
    // Case and surrounding spaces count, and an empty type is a wrong value, not a missing one. A
    // missing key and a number are different kinds of error, because there is no text to compare.
    // The number case has no description, so only its kind is checked.
    const Case cases[] = {
        {"app", std::nullopt, ""},
        {"App", json::JsonDecodeError::Kind::dataCorrupted, "Expected DraggableApp type 'app' but found 'App'"},
        {"", json::JsonDecodeError::Kind::dataCorrupted, "Expected DraggableApp type 'app' but found ''"},
        {" app", json::JsonDecodeError::Kind::dataCorrupted, "Expected DraggableApp type 'app' but found ' app'"},
        {QJsonValue::Undefined, json::JsonDecodeError::Kind::keyNotFound, "No value associated with key \"type\"."},
        {7, json::JsonDecodeError::Kind::typeMismatch, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description ? c.description : "number");
        const auto decoded = DraggableApp::fromJson(withType(app, c.type));
        ASSERT_EQ(decoded.ok(), !c.kind.has_value());
        // The one accepted case ends here, as a successful result has no error to look at.
        if (decoded)
            continue;
        EXPECT_EQ(decoded.error().kind, *c.kind);
        if (c.description) {
            EXPECT_EQ(decoded.error().debugDescription, QString::fromUtf8(c.description));
        }
    }
}

TEST(DragPayload, FileAndFolderShareFieldsButNotTheirKind)
{
    // Both payloads have a name, a path and an optional icon, so apart from the type this text
    // would suit a folder just as well.
    const QByteArray file = DraggableFile("a.txt", "/tmp/a.txt", std::nullopt).toJson();
    EXPECT_TRUE(DraggableFile::fromJson(file).ok());
    const auto asFolder = DraggableFolder::fromJson(file);
    ASSERT_FALSE(asFolder.ok());
    EXPECT_EQ(asFolder.error().debugDescription,
              QStringLiteral("Expected DraggableFolder type 'folder' but found 'file'"));
}

TEST(DragPayload, OptionalFieldsAreLeftOutAndReadNullAsNothing)
{
    const DraggableApp bare("Files", std::nullopt, std::nullopt, std::nullopt);
    // Here toJson puts the type first, then the fields in a set order, without spaces. The three
    // absent values leave no key behind.
    EXPECT_EQ(bare.toJson(), QByteArray(R"({"type":"app","name":"Files"})"));
    // Tries three liberties at once: the type comes last, an optional key is null, and an unknown
    // key holds an array.
    const auto decoded = DraggableApp::fromJson(R"({"name":"Files","bundleIdentifier":null,"type":"app","extra":[1]})");
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.value().name(), QStringLiteral("Files"));
    EXPECT_FALSE(decoded.value().bundleIdentifier());
    EXPECT_FALSE(decoded.value().appPath());
    EXPECT_FALSE(decoded.value().iconData());

    // Texts, integers, the UUID and the bytes in their JSON forms.
    EXPECT_EQ(DraggableShortcut(shortcutId, "A/B", std::nullopt, 2, -1, QByteArray("\x00\xff", 2)).toJson(),
              QByteArray(R"({"type":"shortcut","shortcutId":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"A\/B",)"
                         R"("currentRingIndex":2,"currentPositionInRing":-1,"iconData":"AP8="})"));
}

TEST(DragPayload, RequiredFieldsMustBePresentAndNotNull)
{
    // Takes its argument as auto because each payload's fromJson has its own result type. The
    // return type is spelled out since the two branches return different types.
    const auto errorOf = [](auto decoded) -> std::optional<json::JsonDecodeError> {
        if (decoded)
            return std::nullopt;
        return decoded.error();
    };
    const struct {
        std::optional<json::JsonDecodeError> error;
        json::JsonDecodeError::Kind kind;
        const char* where; // the missing key, or the path of the null value
    } cases[] = {
        {errorOf(DraggableApp::fromJson(R"({"type":"app"})")), json::JsonDecodeError::Kind::keyNotFound, "name"},
        {errorOf(DraggableKey::fromJson(R"({"type":"key"})")), json::JsonDecodeError::Kind::keyNotFound, "key"},
        {errorOf(DraggableWebsite::fromJson(R"({"type":"website","name":"A"})")),
         json::JsonDecodeError::Kind::keyNotFound, "websiteURL"},
        {errorOf(DraggableShortcut::fromJson(
             R"({"type":"shortcut","shortcutId":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"A","currentPositionInRing":0})")),
         json::JsonDecodeError::Kind::keyNotFound, "currentRingIndex"},
        {errorOf(DraggableShortcut::fromJson(
             R"({"type":"shortcut","shortcutId":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"A","currentRingIndex":null,"currentPositionInRing":0})")),
         json::JsonDecodeError::Kind::valueNotFound, "currentRingIndex"},
        {errorOf(DraggableShortcut::fromJson(
             R"({"type":"shortcut","shortcutId":"nope","name":"A","currentRingIndex":1,"currentPositionInRing":0})")),
         json::JsonDecodeError::Kind::dataCorrupted, "shortcutId"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        ASSERT_TRUE(c.error);
        EXPECT_EQ(c.error->kind, c.kind);
        // For a missing key the name is in the error's key member; for a null or unusable value it
        // is the path that leads to it. That is why the two are read from different places.
        EXPECT_EQ(c.kind == json::JsonDecodeError::Kind::keyNotFound ? c.error->key : c.error->pathText(),
                  QString::fromUtf8(c.where));
    }
}

TEST(DragPayload, MimeDataCarriesThePayloadUnderOurOwnType)
{
    const QByteArray json = DraggableKey("K").toJson();
    const std::unique_ptr<QMimeData> mimeData = DragPayload::makeMimeData(json);
    // The payload is offered in this one format and not as plain text, so a target that takes only
    // text finds nothing to accept.
    EXPECT_EQ(mimeData->formats(), QStringList{QStringLiteral("application/x-quorbi-drag-payload")});
    EXPECT_EQ(DragPayload::json(mimeData.get()), json);

    QMimeData foreign;
    // Holds the very same JSON, but as plain text. It must not be taken for a payload, since the
    // format decides and not the content.
    foreign.setText(QString::fromUtf8(json));
    EXPECT_FALSE(DragPayload::json(&foreign));
    EXPECT_FALSE(DragPayload::json(nullptr));
}

TEST(DragPayload, FolderFromADiscoveredFolderCarriesItsFieldsAndLogsOnce)
{
    const DiscoveredFolder discovered("Projects", "/home/user/Projects", icon, true);
    // One second is taken off so that the entry logged below falls inside the range, while older
    // entries in the shared store are left out.
    const QDateTime since = QDateTime::currentDateTimeUtc().addSecs(-1);
    const DraggableFolder folder = DraggableFolder::fromDiscoveredFolder(discovered);
    EXPECT_EQ(folder.type(), QStringLiteral("folder"));
    EXPECT_EQ(folder.name(), QStringLiteral("Projects"));
    EXPECT_EQ(folder.path(), QStringLiteral("/home/user/Projects"));
    EXPECT_EQ(folder.iconData(), icon);

    // Counts matches instead of stopping at the first, so a second identical entry fails the test
    // just as a missing one does.
    int matching = 0;
    for (const log::LogEntry& entry : log::LogStore::shared().entries(QStringLiteral("com.quorbi.app"), since)) {
        // Category, level and full text must all agree, so other entries from the same second
        // don't disturb the count.
        if (entry.category == QStringLiteral("drag") && entry.level == log::LogLevel::Info
            && entry.message
                == QStringLiteral("📁 DraggableFolder created from DiscoveredFolder: Projects at /home/user/Projects"))
            ++matching;
    }
    EXPECT_EQ(matching, 1);
}
