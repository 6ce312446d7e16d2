// The configuration document's JSON form: which keys it needs, how it reads and writes them, and
// the texts a user sees when a document cannot be read.
#include "shared/config/ConfigData.h"
#include "shared/config/ConfigDecodeFailure.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>

#include <functional>

using namespace quorbi;

namespace {

// Feeds configuration documents to ConfigData::fromJson and encode, then compares values, error
// fields and exact bytes. The helpers supply a minimal valid document and valid ring and shortcut
// entries, and the failure tests damage these before decoding. A decode error goes through
// ConfigDecodeFailure::fromError, which gives the field, detail and message that the tests check.
// Success is mostly judged on text: a document that is read and written again must give the same
// bytes. The tests share no mutable state, so they can run in any order.
const QUuid ringId("{0F8B3C5E-1D2A-4B6C-9E7F-A1B2C3D4E5F6}");
const QUuid menuId("{11111111-2222-4333-8444-555555555555}");

// The 21 required keys and nothing else.
QJsonObject requiredKeys()
{
    // Two values probe the reader: windowSize and radialMenuScale are whole numbers for double
    // fields, and globalMouseShortcut is an empty text, which counts as present. The order of the
    // lines has no effect, because QJsonObject keeps its keys sorted.
    return QJsonObject{
        {"globalHotkey", "⌥Space"},
        {"globalMouseShortcut", ""},
        {"launchAtLogin", false},
        {"windowSize", 400},
        {"theme", "system"},
        {"showMenuBarIcon", true},
        {"animationDuration", 0.25},
        {"animationType", "fanOut"},
        {"closeOnClickOutside", true},
        {"closeOnEscape", true},
        {"showBackgroundCircle", true},
        {"backgroundCircleColor", "#000000"},
        {"showIconBackground", false},
        {"iconBackgroundColor", "#FFFFFF"},
        {"iconBackgroundScale", 1.1},
        {"appLabelDisplayMode", "onHover"},
        {"radialMenuScale", 1},
        {"radialMenuTightness", 0.9},
        {"backgroundCircleScale", 1.2},
        {"launchPosition", "atMouse"},
        {"reverseScrollDirection", false},
    };
}

// This entry must decode as it stands. The failure test places it ahead of a damaged copy, so an
// error here would be reported at index 0 instead of the expected index 1.
QJsonObject ringObject()
{
    return QJsonObject{{"id", ringId.toString(QUuid::WithoutBraces)},
                       {"index", 1},
                       {"radius", 150},
                       {"maxCapacity", 8},
                       {"isVisible", true},
                       {"startAngle", -90}};
}

// Callers change a single key of this entry, so everything else in it has to stay valid, or the
// reported field would no longer be the one they damaged.
QJsonObject shortcutObject()
{
    return QJsonObject{{"id", "6A1F5C2E-8B3D-4E9F-A0B1-C2D3E4F5A6B7"},
                       {"name", "Files"},
                       {"ringIndex", 1},
                       {"positionInRing", 0},
                       {"isSystemAction", false}};
}

// Goes through Qt's own writer rather than ConfigData::encode, so the decoding tests don't depend
// on the encoder under test.
QByteArray bytes(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Every field with a value, texts that need escaping among them.
ConfigData fullDocument()
{
    // The ids of the command, shortcut, website and file are created anew on each call, so two
    // calls give different documents. A test that compares against this data must keep the one it
    // encoded.
    ConfigData config;
    config.globalHotkey = QStringLiteral("⌃⌥Space");
    config.globalMouseShortcut = QStringLiteral("left+right");
    config.launchAtLogin = true;
    config.windowSize = 420.5;
    config.theme = QStringLiteral("dark");
    config.showMenuBarIcon = true;
    config.showDockIcon = false;
    config.animationDuration = 0.1;
    config.animationType = QStringLiteral("popIn");
    config.closeOnClickOutside = false;
    config.closeOnEscape = true;
    config.showBackgroundCircle = true;
    config.backgroundCircleColor = QStringLiteral("#1E1E1E");
    config.showIconBackground = true;
    config.iconBackgroundColor = QStringLiteral("blue");
    config.iconBackgroundScale = 1.25;
    config.appLabelDisplayMode = QStringLiteral("never");
    config.radialMenuScale = 0.75;
    // One third has no finite decimal form, so it comes back equal only if the writer emits enough
    // digits. The fixed document further down shows the text: 0.3333333333333333.
    config.radialMenuTightness = 1.0 / 3.0;
    config.ringSpacing = 1.5;
    config.autoCreatedRingSpacing = 0.8;
    // Small enough to be written with an exponent, as 1e-07, which the reader has to accept again.
    config.backgroundCircleScale = 1e-7;
    config.launchPosition = QStringLiteral("middle");
    config.reverseScrollDirection = true;
    config.focusRingColorMode = QStringLiteral("custom");
    config.focusRingCustomColor = QStringLiteral("#FF8000");
    config.focusStyle = QStringLiteral("iconShrink");
    config.openAtLastSelection = true;
    config.openAtActiveApps = false;
    config.hideCloseButton = true;
    config.closeButtonScale = 0.9;
    config.showRunningIndicator = true;
    config.runningAppsFilterHotkey = QStringLiteral("R");
    config.menuCycleHotkey = QStringLiteral("⇧Tab");
    config.appIconScale = 1.1;
    config.websiteIconScale = 1.2;
    config.folderIconScale = 1.3;
    config.fileIconScale = 1.4;
    config.navigationEnabled = true;
    config.modifierDoubleTapKey = QStringLiteral("Option");
    config.trackpadGestureTrigger = QStringLiteral("ThreeFingerTap");
    config.ring1Radius = 150;
    config.ring1MaxCapacity = 8;
    config.ring1StartAngle = -90;
    config.ring1Spacing = 1;
    config.ring1IsVisible = true;
    config.ring1Scale = 1.05;
    config.launchKeyBadgeScale = 0.6;
    config.launchKeyBadgePosition = QStringLiteral("topTrailing");
    config.launchKeyBadgeColor = QStringLiteral("#00FF00");
    config.launchKeyBadgeHidden = false;
    config.terminalCommandIconScale = 1.6;
    // The icon's length is given because its first byte is zero. Without the 2, QByteArray would
    // take the literal as a C string and stop before the first byte, leaving an empty icon.
    config.savedTerminalCommands = QList<SavedTerminalCommandData>{
        {QUuid::createUuid(), "Top", "top -o cpu", QStringLiteral("org.gnome.Terminal"), QByteArray("\x00\x01", 2)}};
    config.customFolders = QList<CustomFolderData>{CustomFolderData("/home/user/Projects")};
    // Slashes and quotation marks both need a backslash in the written text, and the path has to
    // come back without them.
    config.customFiles = QList<CustomFileData>{CustomFileData("/home/user/notes \"draft\".txt")};
    // The last three values are spacing 1.0, scale 1.1 and isAutoCreated false. They are
    // positional, so a new field in the middle of RingData would shift them.
    config.rings = QList<RingData>{{ringId, 1, 150, 8, true, -90, menuId, 1.0, 1.1, false}};
    ShortcutData shortcut;
    shortcut.id = QUuid::createUuid();
    shortcut.name = QStringLiteral("Docs");
    // Only the slashes of this address are escaped in the written text; the question mark, equals
    // signs and ampersand stay as they are.
    shortcut.websiteURL = QStringLiteral("https://example.org/docs?q=a&b=c");
    shortcut.iconData = QByteArray("\x89PNG\r\n", 6);
    shortcut.hotkey = QStringLiteral("D");
    shortcut.ringIndex = 1;
    shortcut.positionInRing = 3;
    shortcut.menuId = menuId;
    config.shortcuts = QList<ShortcutData>{shortcut};
    config.savedWebsites = QList<SavedWebsiteData>{
        {QUuid::createUuid(), "Example", "https://example.org", std::nullopt, std::nullopt, "emoji", "🌐"}};
    config.menus = QList<MenuData>{{menuId, "Main Menu", 0, true, QStringLiteral("⌘1")}};
    config.savedFiles = QList<SavedFileData>{{QUuid::createUuid(), "Report", "/home/user/report.pdf", std::nullopt}};
    // The 450 milliseconds are there to be lost: encode writes whole seconds, and the round-trip
    // test expects 09:30:00 back.
    config.exportMetadata = ExportMetadata{QDateTime(QDate(2025, 3, 1), QTime(9, 30, 0, 450), QTimeZone::utc()),
                                           "0.1.0", "unknown", "manual"};
    config.version = QStringLiteral("2.0");
    return config;
}

// Uses EXPECT because ASSERT can't be used in a function that returns a value. A failed encode is
// recorded here and gives empty bytes, so the caller's comparison with real text fails as well
// instead of reading a missing value.
QByteArray encoded(const ConfigData& config)
{
    auto result = config.encode();
    EXPECT_TRUE(result.ok()) << (result ? "" : result.error().description().toStdString());
    return result ? result.value() : QByteArray();
}

} // namespace

TEST(ConfigData, DocumentWithOnlyTheRequiredKeysDecodesWithEveryOtherFieldEmpty)
{
    const auto decoded = ConfigData::fromJson(bytes(requiredKeys()));
    // ASSERT ends the test before value() is called on a failed result. The streamed error is
    // evaluated only when the check fails, so a successful result is never asked for its error.
    ASSERT_TRUE(decoded.ok()) << decoded.error().description().toStdString();
    const ConfigData& config = decoded.value();
    EXPECT_EQ(config.globalHotkey, QStringLiteral("⌥Space"));
    EXPECT_EQ(config.windowSize, 400.0); // an integer literal reads as a double
    EXPECT_EQ(config.radialMenuScale, 1.0);
    // These checks ask whether the optional holds anything, not what it holds. A stored false for
    // showDockIcon would fail here, because a missing key and an explicit false are different
    // states.
    EXPECT_FALSE(config.showDockIcon);
    EXPECT_FALSE(config.ringSpacing);
    EXPECT_FALSE(config.ring1MaxCapacity);
    EXPECT_FALSE(config.terminalCommandIconScale);
    EXPECT_FALSE(config.rings);
    EXPECT_FALSE(config.customFolders);
    EXPECT_FALSE(config.savedFiles);
    EXPECT_FALSE(config.exportMetadata);
    EXPECT_FALSE(config.version);

    // Written back, none of the missing keys appears, and nothing is null.
    const QByteArray written = encoded(config);
    // keys() returns sorted names on both sides, so this compares the sets of keys whatever order
    // the text has. A default written for a missing key would show up as an extra name.
    EXPECT_EQ(QJsonDocument::fromJson(written).object().keys(), requiredKeys().keys());
    // A plain search is enough, because no key or value of the required document contains these
    // letters.
    EXPECT_FALSE(written.contains("null"));
}

TEST(ConfigData, EveryRequiredKeyIsRequired)
{
    const QStringList required = requiredKeys().keys();
    // Guards the loop below: if a key is dropped from the helper, the loop would quietly test
    // less. A change to the set of required keys has to be made here too.
    ASSERT_EQ(required.size(), 21);
    for (const QString& key : required) {
        SCOPED_TRACE(key.toStdString());
        // Starts from a complete document each time, so the removed key is the sole fault and the
        // error can have just one cause.
        QJsonObject object = requiredKeys();
        object.remove(key);
        const auto decoded = ConfigData::fromJson(bytes(object));
        ASSERT_FALSE(decoded.ok());
        const ConfigDecodeFailure failure = ConfigDecodeFailure::fromError(decoded.error());
        EXPECT_EQ(failure.field, key);
        // Only the start is compared, since the rest of the detail carries wording that this test
        // leaves open.
        EXPECT_TRUE(
            failure.message().startsWith(QStringLiteral("Failed to decode '%1': Required field missing: ").arg(key)))
            << failure.message().toStdString();
    }
}

TEST(ConfigData, UnreadableDocumentsNameTheFailingKeyInTheUserMessage)
{
    // The texts are UTF-8 literals, and the arrows in the paths are not ASCII, so they are turned
    // into QString with fromUtf8 before comparing.
    struct Case {
        const char* what;
        std::function<void(QJsonObject&)> change;
        const char* field;
        const char* detailStart;
    };
    // Puts the faulty ring second, after a valid one. The index in the path counts from zero, so a
    // wrong radius is reported as "rings → Index 1 → radius", which a reader that always reported
    // the first element would fail.
    const auto inRing = [](const char* key, QJsonValue value) {
        return [key, value](QJsonObject& object) {
            QJsonObject ring = ringObject();
            ring[key] = value;
            object["rings"] = QJsonArray{ringObject(), ring};
        };
    };
    // The edited shortcut is the only element, so its faults are found at index 0. Taking a
    // function rather than a key and value lets a case remove a key as well as change one.
    const auto inShortcut = [](std::function<void(QJsonObject&)> edit) {
        return [edit](QJsonObject& object) {
            QJsonObject shortcut = shortcutObject();
            edit(shortcut);
            object["shortcuts"] = QJsonArray{shortcut};
        };
    };
    // The date is valid before the edit: whole seconds with a Z. Each case then spoils one thing,
    // either the date or a missing build number.
    const auto metadata = [](std::function<void(QJsonObject&)> edit) {
        return [edit](QJsonObject& object) {
            QJsonObject meta{{"exportedAt", "2025-03-01T09:30:00Z"},
                             {"appVersion", "0.1.0"},
                             {"buildNumber", "7"},
                             {"exportSource", "manual"}};
            edit(meta);
            object["exportMetadata"] = meta;
        };
    };
    // The field takes one of three forms here. A wrong type or a null gives the whole path, such
    // as "shortcuts → Index 0 → ringIndex". A missing key gives the bare name, so isSystemAction
    // appears without its shortcut. A value of the right JSON type with unusable content, such as
    // 8.5 for an integer or "***" for Base64, gives "data".
    const Case cases[] = {
        {"null required", [](QJsonObject& o) { o["launchAtLogin"] = QJsonValue::Null; }, "launchAtLogin",
         "Value not found - expected Bool: "},
        {"number for a boolean", [](QJsonObject& o) { o["launchAtLogin"] = 1; }, "launchAtLogin",
         "Type mismatch - expected Bool: "},
        {"text for an optional number", [](QJsonObject& o) { o["ring1Radius"] = "150"; }, "ring1Radius",
         "Type mismatch - expected Double: "},
        {"fraction for an integer", [](QJsonObject& o) { o["ring1MaxCapacity"] = 8.5; }, "data", "Data corrupted: "},
        {"collection that is an object", [](QJsonObject& o) { o["menus"] = QJsonObject(); }, "menus",
         "Type mismatch - expected Array: "},
        {"wrong type inside a ring", inRing("radius", "wide"), "rings → Index 1 → radius",
         "Type mismatch - expected Double: "},
        {"menu id that is no UUID", inRing("menuId", "not-a-uuid"), "data", "Data corrupted: "},
        {"null required in a shortcut", inShortcut([](QJsonObject& s) { s["ringIndex"] = QJsonValue::Null; }),
         "shortcuts → Index 0 → ringIndex", "Value not found - expected Int: "},
        {"missing key in a shortcut", inShortcut([](QJsonObject& s) { s.remove("isSystemAction"); }), "isSystemAction",
         "Required field missing: "},
        {"icon that is no Base64", inShortcut([](QJsonObject& s) { s["iconData"] = "***"; }), "data",
         "Data corrupted: "},
        {"metadata without build number", metadata([](QJsonObject& m) { m.remove("buildNumber"); }), "buildNumber",
         "Required field missing: "},
        {"export date with a fraction", metadata([](QJsonObject& m) { m["exportedAt"] = "2025-03-01T09:30:00.500Z"; }),
         "data", "Data corrupted: "},
        {"export date with another zone",
         metadata([](QJsonObject& m) { m["exportedAt"] = "2025-03-01T10:30:00+01:00"; }), "data", "Data corrupted: "},
        {"custom folder without a path",
         [](QJsonObject& o) {
             // The icon is valid Base64, so the absent path is the only fault in this folder.
             o["customFolders"] = QJsonArray{QJsonObject{{"iconData", "AAE="}}};
         },
         "path", "Required field missing: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh document for each case keeps the damage of one from reaching the next.
        QJsonObject object = requiredKeys();
        c.change(object);
        const auto decoded = ConfigData::fromJson(bytes(object));
        // Nothing below may run on a success, because fromError needs the error of a failed
        // result.
        ASSERT_FALSE(decoded.ok());
        const ConfigDecodeFailure failure = ConfigDecodeFailure::fromError(decoded.error());
        EXPECT_EQ(failure.field, QString::fromUtf8(c.field));
        EXPECT_TRUE(failure.detail.startsWith(QString::fromUtf8(c.detailStart))) << failure.detail.toStdString();
        // Every detail is a sentence of its own: the message adds no second full stop.
        ASSERT_TRUE(failure.detail.endsWith(u'.')) << failure.detail.toStdString();
        // Compares the whole message, including the space in front of the closing sentence. The
        // field and detail are taken from the failure itself, since both were checked above.
        EXPECT_EQ(failure.message(),
                  QStringLiteral("Failed to decode '") + failure.field + QStringLiteral("': ") + failure.detail
                      + QStringLiteral(" The config file may be corrupted or from an incompatible version."));
    }
}

TEST(ConfigData, OfSeveralFaultsTheFirstInKeyOrderIsReported)
{
    // Pairs whose order in the document differs from the settings record's declaration order, and
    // a faulty optional key ahead of a missing required one.
    struct Case {
        // Makes two faults at once, so the field that is reported shows which key the decoder
        // looked at first.
        std::function<void(QJsonObject&)> change;
        const char* field;
    };
    // The expected order is that of the decoder, not the alphabet: in the last case the missing
    // reverseScrollDirection sorts before showDockIcon, yet showDockIcon is reported. Reordering
    // the reads in the decoder can therefore change what a user sees.
    const Case cases[] = {
        {[](QJsonObject& o) {
             // The later key is set first, but that can't influence the result: QJsonObject sorts
             // its keys, so the order of these assignments is gone before the text is made.
             o["navigationEnabled"] = "yes";
             o["fileIconScale"] = "big";
         },
         "fileIconScale"},
        {[](QJsonObject& o) {
             o["terminalCommandIconScale"] = "big";
             o["ring1Scale"] = "big";
         },
         "ring1Scale"},
        {[](QJsonObject& o) {
             // Shows that missing required keys are not looked for in a separate pass ahead of the
             // values: the wrong type of an optional key wins over the gap.
             o.remove("reverseScrollDirection");
             o["showDockIcon"] = "no";
         },
         "showDockIcon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        QJsonObject object = requiredKeys();
        c.change(object);
        const auto decoded = ConfigData::fromJson(bytes(object));
        ASSERT_FALSE(decoded.ok());
        EXPECT_EQ(ConfigDecodeFailure::fromError(decoded.error()).field, QString::fromUtf8(c.field));
    }
}

TEST(ConfigData, TextsThatAreNoDocumentFailAsCorruptedOrUnknown)
{
    // The text ends after the colon, so the parser itself fails and there is no key to blame. Such
    // failures are reported under the field "data".
    const auto notJson = ConfigData::fromJson("{\"globalHotkey\": ");
    ASSERT_FALSE(notJson.ok());
    EXPECT_EQ(ConfigDecodeFailure::fromError(notJson.error()).field, QStringLiteral("data"));
    const QString message = ConfigDecodeFailure::fromError(notJson.error()).message();
    // The pattern is anchored at both ends and leaves only the parser's reason and the offset
    // open, so the wording around them is fixed exactly.
    EXPECT_TRUE(message.contains(QRegularExpression(
        QStringLiteral("^Failed to decode 'data': Data corrupted: The given data was not valid JSON: .+ at offset "
                       "\\d+\\. The config file may be corrupted or from an incompatible version\\.$"))))
        << message.toStdString();

    // An empty array is valid JSON, so it passes the parser and fails at the root, where an object
    // is expected. The path is empty at that point, and the field reads "unknown" instead of
    // "data".
    const auto array = ConfigData::fromJson("[]");
    ASSERT_FALSE(array.ok());
    const ConfigDecodeFailure failure = ConfigDecodeFailure::fromError(array.error());
    EXPECT_EQ(failure.field, QStringLiteral("unknown"));
    EXPECT_TRUE(failure.detail.startsWith(QStringLiteral("Type mismatch - expected Object: ")));
}

TEST(ConfigData, OptionalKeysReadNullAsMissingAndUnknownKeysAreIgnored)
{
    QJsonObject object = requiredKeys();
    // Null is accepted here because the key is optional. The same value in the required
    // launchAtLogin is an error in the failure table above.
    object["showDockIcon"] = QJsonValue::Null;
    object["menuCycleHotkey"] = QJsonValue::Null;
    object["rings"] = QJsonArray();
    // The unknown key holds a nested object, to show that its content doesn't matter either.
    object["legacyOption"] = QJsonObject{{"anything", 1}};
    QJsonObject ring = ringObject();
    ring["spacing"] = QJsonValue::Null;
    ring["futureKey"] = "ignored";
    object["savedFiles"] = QJsonArray{QJsonObject{{"id", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"},
                                                  {"name", "Report"},
                                                  {"path", "/home/user/report.pdf"},
                                                  {"iconData", "AAE="}}};
    // The null hotkey checks that an optional key inside a collection element follows the same
    // rule as one at the top level.
    object["menus"] = QJsonArray{QJsonObject{{"id", menuId.toString(QUuid::WithoutBraces)},
                                             {"name", "Main Menu"},
                                             {"index", 0},
                                             {"isActive", true},
                                             {"hotkey", QJsonValue::Null}}};

    const auto decoded = ConfigData::fromJson(bytes(object));
    ASSERT_TRUE(decoded.ok()) << decoded.error().description().toStdString();
    const ConfigData& config = decoded.value();
    EXPECT_FALSE(config.showDockIcon);
    EXPECT_FALSE(config.menuCycleHotkey);
    ASSERT_TRUE(config.rings); // an empty collection is a value, unlike a missing key
    EXPECT_TRUE(config.rings->isEmpty());
    EXPECT_FALSE(config.shortcuts);
    ASSERT_TRUE(config.savedFiles);
    ASSERT_EQ(config.savedFiles->size(), 1);
    EXPECT_EQ(config.savedFiles->at(0).path, QStringLiteral("/home/user/report.pdf"));
    // "AAE=" stands for the two bytes 0 and 1. The length is given for the comparison because the
    // first byte is zero.
    EXPECT_EQ(config.savedFiles->at(0).iconData, QByteArray("\x00\x01", 2));
    ASSERT_TRUE(config.menus);
    EXPECT_FALSE(config.menus->at(0).hotkey);
    EXPECT_EQ(config.menus->at(0).id, menuId); // lower-case UUID text reads

    // Written again, the null keys are left out, the empty collection stays, unknown keys are gone.
    const QJsonObject rewritten = QJsonDocument::fromJson(encoded(config)).object();
    EXPECT_FALSE(rewritten.contains("showDockIcon"));
    EXPECT_FALSE(rewritten.contains("legacyOption"));
    // A missing key would read as an undefined value, which is not equal to an empty array, so
    // this also proves that the key was written.
    EXPECT_EQ(rewritten["rings"], QJsonArray());
    EXPECT_FALSE(rewritten["menus"].toArray().at(0).toObject().contains("hotkey"));
    EXPECT_EQ(rewritten["menus"].toArray().at(0).toObject()["id"], menuId.toString(QUuid::WithoutBraces).toUpper());
}

TEST(ConfigData, WritesPrettySortedTextWithEscapedSlashes)
{
    // Takes the value without a check, which holds as long as the required keys alone decode; the
    // first test covers that. The optional fields set below are then the only ones in the output.
    ConfigData config = ConfigData::fromJson(bytes(requiredKeys())).value();
    // A single byte with value 1 becomes "AQ==" in the text.
    config.customFolders = QList<CustomFolderData>{CustomFolderData("/srv/a", QByteArray("\x01", 1))};
    // Of the four optional values only spacing is set. It is written as 1, and the keys menuId,
    // scale and isAutoCreated are left out instead of being written as null.
    config.rings = QList<RingData>{{ringId, 1, 150, 8, true, -90, std::nullopt, 1.0, std::nullopt, std::nullopt}};
    config.exportMetadata =
        ExportMetadata{QDateTime(QDate(2025, 3, 1), QTime(9, 30, 0), QTimeZone::utc()), "0.1.0", "unknown", "manual"};
    config.version = QStringLiteral("2.0");

    // In this raw string a backslash stands for itself, so "\/srv" is what the file really
    // contains. Keys are sorted by character code, where capitals come before small letters:
    // exportSource stands ahead of exportedAt. Whole doubles lose their fraction, so 400.0 is
    // written as 400, and no line break follows the last brace.
    const QByteArray expected = R"({
  "animationDuration" : 0.25,
  "animationType" : "fanOut",
  "appLabelDisplayMode" : "onHover",
  "backgroundCircleColor" : "#000000",
  "backgroundCircleScale" : 1.2,
  "closeOnClickOutside" : true,
  "closeOnEscape" : true,
  "customFolders" : [
    {
      "iconData" : "AQ==",
      "path" : "\/srv\/a"
    }
  ],
  "exportMetadata" : {
    "appVersion" : "0.1.0",
    "buildNumber" : "unknown",
    "exportSource" : "manual",
    "exportedAt" : "2025-03-01T09:30:00Z"
  },
  "globalHotkey" : "⌥Space",
  "globalMouseShortcut" : "",
  "iconBackgroundColor" : "#FFFFFF",
  "iconBackgroundScale" : 1.1,
  "launchAtLogin" : false,
  "launchPosition" : "atMouse",
  "radialMenuScale" : 1,
  "radialMenuTightness" : 0.9,
  "reverseScrollDirection" : false,
  "rings" : [
    {
      "id" : "0F8B3C5E-1D2A-4B6C-9E7F-A1B2C3D4E5F6",
      "index" : 1,
      "isVisible" : true,
      "maxCapacity" : 8,
      "radius" : 150,
      "spacing" : 1,
      "startAngle" : -90
    }
  ],
  "showBackgroundCircle" : true,
  "showIconBackground" : false,
  "showMenuBarIcon" : true,
  "theme" : "system",
  "version" : "2.0",
  "windowSize" : 400
})";
    EXPECT_EQ(encoded(config), expected);
}

TEST(ConfigData, EncodingAndDecodingKeepsEveryFieldButTheExportFraction)
{
    // Kept for the whole test because its ids are random and one of them is compared with the
    // decoded document below.
    const ConfigData original = fullDocument();
    const QByteArray first = encoded(original);
    const auto decoded = ConfigData::fromJson(first);
    ASSERT_TRUE(decoded.ok()) << decoded.error().description().toStdString();
    const ConfigData& config = decoded.value();

    // The whole text comes back unchanged, so every field does.
    EXPECT_EQ(encoded(config), first);
    // Compared for exact equality, not within a tolerance: the digits written must lead back to
    // the very same double.
    EXPECT_EQ(config.radialMenuTightness, 1.0 / 3.0);
    EXPECT_EQ(config.backgroundCircleScale, 1e-7);
    EXPECT_EQ(config.ring1MaxCapacity, 8);
    // The checks from here on look at the decoded values themselves. Equal texts alone would not
    // notice a field that is changed in the same way in both directions.
    EXPECT_EQ(config.customFiles->at(0).path(), QStringLiteral("/home/user/notes \"draft\".txt"));
    EXPECT_EQ(config.shortcuts->at(0).iconData, QByteArray("\x89PNG\r\n", 6));
    EXPECT_EQ(config.shortcuts->at(0).websiteURL, QStringLiteral("https://example.org/docs?q=a&b=c"));
    EXPECT_EQ(config.savedTerminalCommands->at(0).id, original.savedTerminalCommands->at(0).id);
    EXPECT_EQ(config.savedWebsites->at(0).emojiText, QStringLiteral("🌐"));
    EXPECT_EQ(config.savedFiles->at(0).name, QStringLiteral("Report"));
    EXPECT_EQ(config.rings->at(0).menuId, menuId);
    // Only whole seconds of the export date are written.
    EXPECT_EQ(config.exportMetadata->exportedAt, QDateTime(QDate(2025, 3, 1), QTime(9, 30, 0), QTimeZone::utc()));
    // Looks at the bytes of the first write, where the slashes and the inner quotation marks must
    // carry their backslashes.
    EXPECT_TRUE(first.contains(R"("path" : "\/home\/user\/notes \"draft\".txt")"));
}

TEST(ConfigData, AFixedDocumentWithEverySettingsKeyIsWrittenBackByteForByte)
{
    // This text pins the key names and number forms. A key renamed in both the reader and the
    // writer would pass the round trip above but fail here. The ids are fixed so the bytes stay
    // the same on each run, and 1e-07 has to keep its two-digit exponent, since that is how the
    // writer puts it.
    const QByteArray document = R"json({
  "animationDuration" : 0.1,
  "animationType" : "popIn",
  "appIconScale" : 1.1,
  "appLabelDisplayMode" : "never",
  "autoCreatedRingSpacing" : 0.8,
  "backgroundCircleColor" : "#1E1E1E",
  "backgroundCircleScale" : 1e-07,
  "closeButtonScale" : 0.9,
  "closeOnClickOutside" : false,
  "closeOnEscape" : true,
  "customFiles" : [
    {
      "path" : "\/home\/user\/notes \"draft\".txt"
    }
  ],
  "customFolders" : [
    {
      "path" : "\/home\/user\/Projects"
    }
  ],
  "exportMetadata" : {
    "appVersion" : "0.1.0",
    "buildNumber" : "unknown",
    "exportSource" : "manual",
    "exportedAt" : "2025-03-01T09:30:00Z"
  },
  "fileIconScale" : 1.4,
  "focusRingColorMode" : "custom",
  "focusRingCustomColor" : "#FF8000",
  "focusStyle" : "iconShrink",
  "folderIconScale" : 1.3,
  "globalHotkey" : "⌃⌥Space",
  "globalMouseShortcut" : "left+right",
  "hideCloseButton" : true,
  "iconBackgroundColor" : "blue",
  "iconBackgroundScale" : 1.25,
  "launchAtLogin" : true,
  "launchKeyBadgeColor" : "#00FF00",
  "launchKeyBadgeHidden" : false,
  "launchKeyBadgePosition" : "topTrailing",
  "launchKeyBadgeScale" : 0.6,
  "launchPosition" : "middle",
  "menuCycleHotkey" : "⇧Tab",
  "menus" : [
    {
      "hotkey" : "⌘1",
      "id" : "11111111-2222-4333-8444-555555555555",
      "index" : 0,
      "isActive" : true,
      "name" : "Main Menu"
    }
  ],
  "modifierDoubleTapKey" : "Option",
  "navigationEnabled" : true,
  "openAtActiveApps" : false,
  "openAtLastSelection" : true,
  "radialMenuScale" : 0.75,
  "radialMenuTightness" : 0.3333333333333333,
  "reverseScrollDirection" : true,
  "ring1IsVisible" : true,
  "ring1MaxCapacity" : 8,
  "ring1Radius" : 150,
  "ring1Scale" : 1.05,
  "ring1Spacing" : 1,
  "ring1StartAngle" : -90,
  "ringSpacing" : 1.5,
  "rings" : [
    {
      "id" : "0F8B3C5E-1D2A-4B6C-9E7F-A1B2C3D4E5F6",
      "index" : 1,
      "isAutoCreated" : false,
      "isVisible" : true,
      "maxCapacity" : 8,
      "menuId" : "11111111-2222-4333-8444-555555555555",
      "radius" : 150,
      "scale" : 1.1,
      "spacing" : 1,
      "startAngle" : -90
    }
  ],
  "runningAppsFilterHotkey" : "R",
  "savedFiles" : [
    {
      "id" : "66B15EA2-6E62-4088-BF71-3A66EDE528AF",
      "name" : "Report",
      "path" : "\/home\/user\/report.pdf"
    }
  ],
  "savedTerminalCommands" : [
    {
      "command" : "top -o cpu",
      "iconData" : "AAE=",
      "id" : "4471BA87-0EAD-4A0D-A17F-AA2D97503923",
      "name" : "Top",
      "terminalApp" : "org.gnome.Terminal"
    }
  ],
  "savedWebsites" : [
    {
      "emojiText" : "🌐",
      "iconType" : "emoji",
      "id" : "AEC7F1C3-D697-42EF-9B39-868A04728ECD",
      "name" : "Example",
      "url" : "https:\/\/example.org"
    }
  ],
  "shortcuts" : [
    {
      "hotkey" : "D",
      "iconData" : "iVBORw0K",
      "id" : "74F4B32E-EA9F-4211-8499-14AA7845CC43",
      "isSystemAction" : false,
      "menuId" : "11111111-2222-4333-8444-555555555555",
      "name" : "Docs",
      "positionInRing" : 3,
      "ringIndex" : 1,
      "websiteURL" : "https:\/\/example.org\/docs?q=a&b=c"
    }
  ],
  "showBackgroundCircle" : true,
  "showDockIcon" : false,
  "showIconBackground" : true,
  "showMenuBarIcon" : true,
  "showRunningIndicator" : true,
  "terminalCommandIconScale" : 1.6,
  "theme" : "dark",
  "trackpadGestureTrigger" : "ThreeFingerTap",
  "version" : "2.0",
  "websiteIconScale" : 1.2,
  "windowSize" : 420.5
})json";
    const auto decoded = ConfigData::fromJson(document);
    ASSERT_TRUE(decoded.ok()) << decoded.error().description().toStdString();
    // Covers reading as well as writing: a key the decoder doesn't know is ignored without an
    // error, so it would simply be absent from the new text and the comparison would fail.
    EXPECT_EQ(encoded(decoded.value()), document);
}

TEST(ConfigData, ANumberWithoutJsonFormFailsTheWriteAndNamesIt)
{
    ConfigData config = fullDocument();
    // JSON has no form for a value that is not a number. It is placed inside a ring so that the
    // error has a path of more than one step to report.
    config.rings->first().radius = std::numeric_limits<double>::quiet_NaN();
    // Calls encode directly, because the helper would record the expected error as a test failure.
    const auto written = config.encode();
    ASSERT_FALSE(written.ok());
    // Write errors name the place in the same form as read errors, with the index counted from
    // zero.
    EXPECT_EQ(written.error().pathText(), QStringLiteral("rings → Index 0 → radius"));
}

TEST(ExportMetadata, VersionTextsTheBuildDoesNotKnowReadUnknown)
{
    const QDateTime now(QDate(2025, 3, 1), QTime(9, 30, 0), QTimeZone::utc());
    // Texts that are present have to pass through unchanged, and so does the time, which is handed
    // in rather than read from the clock.
    const ExportMetadata known = ExportMetadata::make(now, QStringLiteral("1.2.3"), QStringLiteral("42"), "manual");
    EXPECT_EQ(known.appVersion, QStringLiteral("1.2.3"));
    EXPECT_EQ(known.buildNumber, QStringLiteral("42"));
    EXPECT_EQ(known.exportSource, QStringLiteral("manual"));
    EXPECT_EQ(known.exportedAt, now);
    // Tries two ways of having no text: no value at all for the version and a null string for the
    // build number. Both have to end as "unknown", so neither field is left empty.
    const ExportMetadata unknown = ExportMetadata::make(now, std::nullopt, QString(), "manual");
    EXPECT_EQ(unknown.appVersion, QStringLiteral("unknown"));
    EXPECT_EQ(unknown.buildNumber, QStringLiteral("unknown"));
}
