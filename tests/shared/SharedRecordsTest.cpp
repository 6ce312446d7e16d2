// The small shared records: diagnostics entries, release notes, discovery and badge records,
// the export file document and the build's version texts.
#include "shared/BundleInfo.h"
#include "shared/ReleaseNote.h"
#include "shared/config/ExportConfigDocument.h"
#include "shared/diagnostics/DiagnosticEntry.h"
#include "shared/workspace/BadgeInfo.h"
#include "shared/workspace/DiscoveredApp.h"
#include "shared/workspace/DiscoveredFile.h"
#include "shared/workspace/DiscoveredFolder.h"
#include "shared/workspace/RunningApp.h"

#include "platform/json/JsonDecoder.h"
#include "platform/json/JsonWriter.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTimeZone>

#include <unordered_set>

using namespace quorbi;

namespace {

// Builds the instant explicitly in UTC, so expected seconds and texts don't shift with the time
// zone of the machine running the tests.
QDateTime utc(int year, int month, int day, int hour, int minute, int second, int msec = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), QTimeZone::utc());
}

QByteArray lineOf(const DiagnosticEntry& entry)
{
    // EXPECT_TRUE records a failure but carries on, so the result is tested again before value()
    // is used. A failed entry gives an empty line, which then fails the caller's comparison as
    // well.
    auto line = entry.toJsonLine();
    EXPECT_TRUE(line.ok());
    return line ? line.value() : QByteArray();
}

} // namespace

TEST(DiagnosticEntry, IdJoinsReferenceSecondsCategoryAndMessage)
{
    // Seconds count from the start of 2001 in UTC, so one second later gives 1.0, with the decimal
    // kept for whole numbers. The message goes in unchanged, hyphens included, so an id can't be
    // split back into its parts reliably.
    const DiagnosticEntry whole(utc(2001, 1, 1, 0, 0, 1), DiagnosticLevel::error, "database", "a-b - c");
    EXPECT_EQ(whole.id(), QStringLiteral("1.0-database-a-b - c"));
    // The milliseconds stay in the id: 250 ms becomes .25 after 762514200 whole seconds.
    const DiagnosticEntry fraction(utc(2025, 3, 1, 9, 30, 0, 250), DiagnosticLevel::fault, "config", "x");
    EXPECT_EQ(fraction.id(), QStringLiteral("762514200.25-config-x"));
    // Instants before 2001 count backwards, so half a second before gives -0.5. An empty message
    // still leaves the final hyphen.
    const DiagnosticEntry before(utc(2000, 12, 31, 23, 59, 59, 500), DiagnosticLevel::error, "app", "");
    EXPECT_EQ(before.id(), QStringLiteral("-0.5-app-"));
}

TEST(DiagnosticEntry, EqualityNeedsAllFourFieldsWhileTheIdIgnoresTheLevel)
{
    const QDateTime when = utc(2025, 3, 1, 9, 30, 0);
    const DiagnosticEntry error(when, DiagnosticLevel::error, "database", "⚠️ Error saving shortcut: disk full");
    const DiagnosticEntry fault(when, DiagnosticLevel::fault, "database", "⚠️ Error saving shortcut: disk full");
    // Entries that differ only in level share an id, so the id alone can't tell unequal entries
    // apart.
    EXPECT_EQ(error.id(), fault.id());
    EXPECT_NE(error, fault);
    // The same instant expressed at an offset of one hour must compare equal; equality looks at
    // the moment and not at the clock reading.
    EXPECT_EQ(error,
              DiagnosticEntry(when.toTimeZone(QTimeZone(3600)), DiagnosticLevel::error, "database",
                              "⚠️ Error saving shortcut: disk full")); // the same instant
    EXPECT_NE(error, DiagnosticEntry(when, DiagnosticLevel::error, "config", error.message()));
    // A single millisecond is enough to make entries unequal, although it would vanish in the
    // written line.
    EXPECT_NE(error, DiagnosticEntry(when.addMSecs(1), DiagnosticLevel::error, "database", error.message()));
}

TEST(DiagnosticEntry, OneLineInFieldOrderReadBackWithWholeSeconds)
{
    const DiagnosticEntry entry(utc(2025, 3, 1, 9, 30, 0, 750), DiagnosticLevel::fault, "launch", "open \"/tmp/x\"");
    const QByteArray line = lineOf(entry);
    // The whole line is compared byte for byte, which fixes the key order and the escaping of
    // quotes and slashes. The time 09:30:00.750 is written as 09:30:00, so the fraction is cut off
    // and not rounded up.
    EXPECT_EQ(line,
              QByteArray(R"({"timestamp":"2025-03-01T09:30:00Z","level":"fault","category":"launch",)"
                         R"("message":"open \"\/tmp\/x\""})"));
    const auto read = DiagnosticEntry::fromJsonLine(line);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().level(), DiagnosticLevel::fault);
    EXPECT_EQ(read.value().category(), entry.category());
    EXPECT_EQ(read.value().message(), entry.message());
    EXPECT_EQ(read.value().timestamp(), utc(2025, 3, 1, 9, 30, 0));
    // The lost fraction changes the id: the original has 762514200.75 in front and the one read
    // back 762514200.0. An id therefore doesn't survive being written and read.
    EXPECT_NE(read.value().id(), entry.id());
}

TEST(DiagnosticEntry, LevelAndKeysAreChecked)
{
    // An empty failure means the line must decode. The first row does so despite its extra key x,
    // so unknown keys are ignored, while the other rows separate a bad value, a missing key and a
    // wrong JSON type.
    const struct {
        const char* line;
        std::optional<json::JsonDecodeError::Kind> failure;
    } cases[] = {
        {R"({"timestamp":"2025-03-01T09:30:00Z","level":"error","category":"c","message":"m","x":1})", std::nullopt},
        {R"({"timestamp":"2025-03-01T09:30:00Z","level":"Error","category":"c","message":"m"})",
         json::JsonDecodeError::Kind::dataCorrupted},
        {R"({"timestamp":"2025-03-01T09:30:00Z","level":"warning","category":"c","message":"m"})",
         json::JsonDecodeError::Kind::dataCorrupted},
        {R"({"timestamp":"2025-03-01T09:30:00Z","level":"fault","category":"c"})",
         json::JsonDecodeError::Kind::keyNotFound},
        {R"({"timestamp":"2025-03-01T09:30:00Z","level":"fault","category":5,"message":"m"})",
         json::JsonDecodeError::Kind::typeMismatch},
        {R"({"timestamp":"yesterday","level":"fault","category":"c","message":"m"})",
         json::JsonDecodeError::Kind::dataCorrupted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto read = DiagnosticEntry::fromJsonLine(c.line);
        // The outcome is asserted before error() is touched, so the kind is read only from a
        // result that failed.
        ASSERT_EQ(read.ok(), !c.failure);
        if (c.failure) {
            EXPECT_EQ(read.error().kind, *c.failure);
        }
    }
    EXPECT_EQ(diagnosticLevelFromText("fault"), DiagnosticLevel::fault);
    // Level texts match by exact case, as the "Error" row above also requires.
    EXPECT_EQ(diagnosticLevelFromText("FAULT"), std::nullopt);
    EXPECT_EQ(diagnosticLevelText(DiagnosticLevel::error), QStringLiteral("error"));
}

TEST(ReleaseNote, UsesColumnKeysAndLeavesOutMissingOptionalValues)
{
    // version, releaseDate and deletedAt are left unset so that their keys can be checked for
    // absence.
    ReleaseNote note;
    note.id = 7;
    note.userId = 3;
    note.title = "Faster rings";
    note.content = "…";
    note.type = "feature";
    note.likesCount = 12;
    note.commentsCount = 0;
    note.createdAt = utc(2025, 3, 1, 9, 30, 0);
    note.updatedAt = utc(2025, 3, 2, 9, 30, 0);
    note.isDeleted = false;

    // The note goes through real JSON bytes and is parsed again, so the checks below see what a
    // reader of the text would see.
    const QJsonObject written =
        QJsonDocument::fromJson(json::JsonWriter::write(note.toJson(), json::JsonWriter::Format::compact).value())
            .object();
    // QJsonObject returns its keys sorted, so this list is alphabetical and says nothing about the
    // order in the written text. The ten keys are the required ones; no key with a null value
    // stands in for the three unset fields.
    EXPECT_EQ(written.keys(),
              QStringList({"comments_count", "content", "created_at", "id", "is_deleted", "likes_count", "title",
                           "type", "updated_at", "user_id"}));

    const auto read = json::JsonDecoder::decodeObject(written, ReleaseNote::decode);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().id, 7);
    EXPECT_EQ(read.value().createdAt, note.createdAt);
    EXPECT_FALSE(read.value().version);
    EXPECT_FALSE(read.value().releaseDate);
    EXPECT_FALSE(read.value().deletedAt);

    QJsonObject full = written;
    full["version"] = "1.2";
    full["release_date"] = "2025-03-03T00:00:00Z";
    // An explicit null must read the same as a missing key: deletedAt stays empty in both cases.
    full["deleted_at"] = QJsonValue::Null;
    const auto withOptionals = json::JsonDecoder::decodeObject(full, ReleaseNote::decode);
    ASSERT_TRUE(withOptionals.ok());
    EXPECT_EQ(withOptionals.value().version, QStringLiteral("1.2"));
    EXPECT_EQ(withOptionals.value().releaseDate, utc(2025, 3, 3, 0, 0, 0));
    EXPECT_FALSE(withOptionals.value().deletedAt);

    // Counts are required: a note without likes_count is refused and not read as zero likes.
    QJsonObject noLikes = written;
    noLikes.remove("likes_count");
    EXPECT_FALSE(json::JsonDecoder::decodeObject(noLikes, ReleaseNote::decode).ok());
    QJsonObject fieldNames = written;
    // take removes the value from user_id while handing it over, so the object holds it under the
    // field name only. The error must then name the missing column key.
    fieldNames["userId"] = fieldNames.take("user_id");
    const auto byFieldName = json::JsonDecoder::decodeObject(fieldNames, ReleaseNote::decode);
    ASSERT_FALSE(byFieldName.ok());
    EXPECT_EQ(byFieldName.error().key, QStringLiteral("user_id"));
}

TEST(DiscoveryRecords, EqualByApplicationOrPathWhateverTheRest)
{
    const DiscoveredApp files("Files", "org.gnome.Nautilus", QUrl::fromLocalFile("/usr/share/applications/a.desktop"),
                              QByteArray("1"));
    // Name, path and icon all differ from the first record; only the application identifier is
    // shared, and that is enough for equality.
    const DiscoveredApp renamed("Nautilus", "org.gnome.Nautilus", QUrl::fromLocalFile("/opt/b.desktop"), std::nullopt);
    EXPECT_EQ(files, renamed);
    // Equal records may have different ids, so code that keys by id can see two entries where a
    // set sees one.
    EXPECT_NE(files.id(), renamed.id());
    // Equal records must hash alike, or a QSet could put them in different buckets and keep both.
    EXPECT_EQ(qHash(files), qHash(renamed));
    EXPECT_EQ((QSet<DiscoveredApp>{files, renamed}).size(), 1);
    // The identifier is compared with its case: a lower-case n makes another application even with
    // the same name, path and icon.
    EXPECT_NE(files, DiscoveredApp("Files", "org.gnome.nautilus", files.appPath(), files.iconData()));

    const DiscoveredFile recent("a.txt", "/home/user/a.txt", std::nullopt, true);
    DiscoveredFile saved("A", "/home/user/a.txt", QByteArray("i"), false);
    EXPECT_EQ(recent, saved);
    // The icon is no part of equality, so after this change both records still count as one in the
    // set below.
    saved.setIconData(QByteArray("other"));
    EXPECT_EQ(saved.iconData(), QByteArray("other"));
    EXPECT_EQ((std::unordered_set<DiscoveredFile>{recent, saved}).size(), 1u);
    // Paths are compared as plain text without normalising, so "/home/user/./a.txt" differs
    // although it leads to the same file.
    EXPECT_NE(recent, DiscoveredFile("a.txt", "/home/user/./a.txt", std::nullopt, true));

    const DiscoveredFolder system("Documents", "/home/user/Documents", std::nullopt, true);
    EXPECT_EQ(system, DiscoveredFolder("Docs", "/home/user/Documents", QByteArray("x"), false));
    // A trailing slash likewise makes a different folder record.
    EXPECT_NE(system, DiscoveredFolder("Documents", "/home/user/Documents/", std::nullopt, true));
}

TEST(RunningAppRecords, EqualByIdentifierNameAndBadge)
{
    const BadgeInfo three{"org.gnome.Evolution", "3"};
    EXPECT_EQ(three, (BadgeInfo{"org.gnome.Evolution", "3"}));
    EXPECT_NE(three, (BadgeInfo{"org.gnome.Evolution", "4"}));

    QImage icon(4, 4, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    const RunningApp mail("org.gnome.Evolution", "org.gnome.Evolution", "Evolution", icon, three);
    // The id and the icon differ here and equality still holds. The comparisons that follow change
    // the badge, remove it and change the name, one at a time, and each must break equality.
    EXPECT_EQ(mail, RunningApp("other-id", "org.gnome.Evolution", "Evolution", std::nullopt, three));
    EXPECT_NE(mail,
              RunningApp(mail.id(), mail.bundleIdentifier(), mail.name(), icon, BadgeInfo{"org.gnome.Evolution", "4"}));
    EXPECT_NE(mail, RunningApp(mail.id(), mail.bundleIdentifier(), mail.name(), icon, std::nullopt));
    EXPECT_NE(mail, RunningApp(mail.id(), mail.bundleIdentifier(), "Mail", icon, three));
    // The badge is cleared on a copy; the result equals a record built without one, so clearing
    // leaves no trace in the comparison.
    RunningApp cleared = mail;
    cleared.setBadge(std::nullopt);
    EXPECT_EQ(cleared, RunningApp("x", "org.gnome.Evolution", "Evolution", std::nullopt, std::nullopt));
}

TEST(BadgeInfoRecords, AWholeNumberOfTenOrMoreReadsNinePlus)
{
    struct Case {
        const char* label;
        const char* shown;
    };
    // The shortening applies to an optional plus sign followed by ASCII digits whose value is at
    // least ten, so "+10" and "010" both shorten. Labels outside that rule come back unchanged,
    // down to the leading zero of "09" and the blank in " 12". The 23-digit row means the decision
    // can't depend on the label fitting an integer.
    const Case cases[] = {
        {"10", "9+"},
        {"12", "9+"},
        {"+10", "9+"},
        {"010", "9+"},
        {"99999999999999999999999", "9+"}, // beyond any integer type, still a number
        {"9", "9"},
        {"09", "09"},
        {"0", "0"},
        {"-12", "-12"},
        {"+", "+"},
        {"-", "-"},
        {"", ""},
        {"12a", "12a"},
        {" 12", " 12"},
        {"1.5e3", "1.5e3"},
        {"\u0661\u0662", "\u0661\u0662"}, // digits of another script are not decimal digits here
        {"new", "new"},
    };
    for (const Case& c : cases) {
        const BadgeInfo badge = BadgeInfo::make(QStringLiteral("org.gnome.Evolution"), QString::fromUtf8(c.label));
        EXPECT_EQ(badge.badgeText, QString::fromUtf8(c.shown)) << "label " << c.label;
        EXPECT_EQ(badge.bundleIdentifier, QStringLiteral("org.gnome.Evolution"));
    }
}

TEST(ExportConfigDocument, WritesAndReadsBytesUnchanged)
{
    EXPECT_EQ(ExportConfigDocument::readableContentTypes(), QStringList({"application/json", "text/plain"}));
    EXPECT_EQ(ExportConfigDocument::writableContentTypes(), ExportConfigDocument::readableContentTypes());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The contents need not be JSON: the document carries bytes without judging them. The report
    // row has an embedded NUL, so its length of 42 is given explicitly; without it the array would
    // end after 37 bytes.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty.json", QByteArray()},
        {"report.txt", QByteArray("Quorbi Diagnostics Report\nnot { json\n\0tail", 42)},
        {"config.json", QByteArray("{\n  \"globalHotkey\" : \"⌥Space\"\n}")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(ExportConfigDocument(c.bytes).write(path));
        // The file is first read with plain QFile, so a change made by write and undone by read
        // would still be noticed.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.bytes);
        const std::optional<ExportConfigDocument> read = ExportConfigDocument::read(path);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->jsonData, c.bytes);
    }

    // The variable starts with the value that is not expected, so the check below passes only if
    // read really sets it. A folder given as the path must report corruptFile.
    ExportConfigDocument::ReadError error = ExportConfigDocument::ReadError::unreadable;
    EXPECT_FALSE(ExportConfigDocument::read(dir.path(), &error));
    EXPECT_EQ(error, ExportConfigDocument::ReadError::corruptFile);
    // Writing doesn't create missing parent folders; it reports failure by returning false.
    EXPECT_FALSE(ExportConfigDocument("x").write(dir.filePath("missing/sub/file.json")));
}

TEST(BundleInfo, CarriesTheConfiguredVersionTexts)
{
    // The assertion must come first, because the next line dereferences the optional.
    ASSERT_TRUE(BundleInfo::shortVersion());
    EXPECT_FALSE(BundleInfo::shortVersion()->isEmpty());
    // An unset build number is no value rather than an empty text, so documents say "unknown".
    if (const std::optional<QString> build = BundleInfo::buildNumber()) {
        EXPECT_FALSE(build->isEmpty());
    }
}
