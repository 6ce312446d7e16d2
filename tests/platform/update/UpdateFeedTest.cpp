// Reading the update feed and choosing the update: versions compare as dotted numbers, a bad
// entry is skipped, a bad feed is an error.
#include "platform/update/UpdateFeed.h"
#include "platform/update/VersionNumber.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace quorbi::update;

namespace {

// Checks the two halves of choosing an update without any network: version texts are parsed and
// compared, and feed bytes are turned into releases from which one is picked. Tables of cases
// drive the comparison and the choice, while single tests feed hand-built JSON to the parser. The
// parser tests build on entry(), which makes a valid feed entry that each case then spoils in one
// place. The choice tests bypass JSON and use release(), so they depend on version comparison but
// not on the parser.
struct VersionCase {
    const char* left;
    const char* right;
    int expected;
};

class VersionOrder : public ::testing::TestWithParam<VersionCase> { };

TEST_P(VersionOrder, ComparesPartByPartAsNumbers)
{
    const auto left = VersionNumber::parse(QString::fromUtf8(GetParam().left));
    const auto right = VersionNumber::parse(QString::fromUtf8(GetParam().right));
    ASSERT_TRUE(left && right);
    // The exact values -1, 0 and 1 are compared, not just the sign. For 2.10 against 2.9 the
    // second parts decide as 10 > 9, giving 1, where a text comparison would put 2.10 first.
    // Missing parts count as zero, so 2.1 equals 2.1.0.
    EXPECT_EQ(VersionNumber::compare(*left, *right), GetParam().expected);
    EXPECT_EQ(VersionNumber::compare(*right, *left), -GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, VersionOrder,
                         ::testing::Values(VersionCase{"1.0", "1.0", 0}, VersionCase{"2.1", "2.1.0", 0},
                                           VersionCase{"2", "2.0.0.0", 0}, VersionCase{"2.10", "2.9", 1},
                                           VersionCase{"0.1.1", "0.1.0", 1}, VersionCase{"1.0.1", "1.1", -1},
                                           VersionCase{"10", "9.99.99", 1}, VersionCase{"007", "7", 0}));

TEST(VersionNumber, RefusesWhatIsNotDottedAndNumeric)
{
    // The last text is a single Arabic-Indic digit: Unicode calls it a digit, so a parser relying
    // on QChar::isDigit would let it through.
    for (const char* text : {"", ".", "1.", ".1", "1..2", "1.2b", "v1", "1.-2", " 1", "1.2 ", "1,2", "١"})
        EXPECT_FALSE(VersionNumber::parse(QString::fromUtf8(text))) << text;
}

// The cases in SkipsMalformedEntries edit this text by search and replace, so the spelling and
// spacing of the fields here must stay in step with the patterns there. A pattern that no longer
// matches would leave the entry valid.
QByteArray entry(const char* version, const char* extra = "")
{
    return QByteArray("{\"version\":\"") + version + "\",\"displayVersion\":\"" + version
        + " (test)\",\"notes\":\"n\",\"url\":\"https://example.org/quorbi-" + version + ".deb\",\"sha256\":\""
        + QByteArray(64, 'a') + "\",\"length\":12" + extra + "}";
}

TEST(UpdateFeed, ReadsEveryField)
{
    // Upper and lower case hex digits are mixed on purpose. The 64 digits decode to the 32 bytes
    // of a SHA-256.
    const QByteArray sha = "0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789abcdef";
    const QByteArray json = "{\"releases\":[{\"version\":\"2.1.0\",\"displayVersion\":\"2.1\",\"notes\":\"Faster\","
                            "\"url\":\"https://example.org/q.deb\",\"sha256\":\""
        + sha + "\",\"length\":1048576}]}";
    const auto releases = UpdateFeed::parse(json);
    ASSERT_TRUE(releases);
    // Stops the test unless there is exactly one release, because front() must not be called on an
    // empty list.
    ASSERT_EQ(releases->size(), 1);
    const FeedRelease& release = releases->front();
    EXPECT_EQ(release.version, QStringLiteral("2.1.0"));
    EXPECT_EQ(release.displayVersion, QStringLiteral("2.1"));
    EXPECT_EQ(release.notes, QStringLiteral("Faster"));
    EXPECT_EQ(release.url, QUrl(QStringLiteral("https://example.org/q.deb")));
    EXPECT_EQ(release.sha256, QByteArray::fromHex(sha));
    EXPECT_EQ(release.sha256.size(), 32);
    EXPECT_EQ(release.length, 1048576);
}

TEST(UpdateFeed, SkipsMalformedEntries)
{
    // Apart from the first two, each entry is complete except for one fault, so only the check for
    // that fault can reject it. The hash of 9.31 has 64 characters but 128 UTF-8 bytes, and that
    // of 9.32 also has 64 characters, so counting characters alone would accept both.
    const QList<QByteArray> bad{
        "3",
        "{\"version\":\"1.0\"}",
        entry("x.1"),
        QByteArray(entry("9.0")).replace("https://", "http://"),
        QByteArray(entry("9.1")).replace("https://example.org", "https://"),
        QByteArray(entry("9.2")).replace(QByteArray(64, 'a'), QByteArray(63, 'a')),
        QByteArray(entry("9.3")).replace(QByteArray(64, 'a'), QByteArray(63, 'a') + "g"),
        // Digits of other scripts (Arabic-Indic three, fullwidth seven) are no hash.
        QByteArray(entry("9.31")).replace(QByteArray(64, 'a'), QString(64, QChar(0x0663)).toUtf8()),
        QByteArray(entry("9.32")).replace(QByteArray(64, 'a'), QByteArray(63, 'a') + QString(QChar(0xFF17)).toUtf8()),
        QByteArray(entry("9.4")).replace("\"length\":12", "\"length\":\"12\""),
        QByteArray(entry("9.5")).replace("\"length\":12", "\"length\":-1"),
        QByteArray(entry("9.6")).replace("\"length\":12", "\"length\":1.5"),
        QByteArray(entry("9.7")).replace("\"length\":12", "\"length\":1e300"),
        QByteArray(entry("9.8")).replace("\"notes\":\"n\"", "\"notes\":null"),
    };
    // The good entry comes last, so a parser that stopped at the first bad one would return
    // nothing and fail the size check.
    const QByteArray json = "{\"releases\":[" + bad.join(',') + "," + entry("1.5") + "]}";
    const auto releases = UpdateFeed::parse(json);
    ASSERT_TRUE(releases);
    ASSERT_EQ(releases->size(), 1);
    EXPECT_EQ(releases->front().version, QStringLiteral("1.5"));
}

TEST(UpdateFeed, AFeedThatIsNotAnObjectWithReleasesIsAnError)
{
    for (const char* json : {"", "{", "[]", "{}", "{\"releases\":{}}", "{\"releases\":null}", "\"releases\""}) {
        const auto releases = UpdateFeed::parse(json);
        EXPECT_FALSE(releases) << json;
    }
    // An empty list is a valid feed that offers nothing, which callers can tell apart from a
    // failed read.
    EXPECT_TRUE(UpdateFeed::parse("{\"releases\":[]}"));
}

// Only the version is set, since the choice is tested on versions alone.
FeedRelease release(const char* version)
{
    FeedRelease made;
    made.version = QString::fromUtf8(version);
    return made;
}

struct ChoiceCase {
    const char* name;
    QList<const char*> offered;
    const char* current;
    const char* skipped;
    const char* expected; // nullptr: no update
};

class UpdateChoice : public ::testing::TestWithParam<ChoiceCase> { };

TEST_P(UpdateChoice, IsTheNewestNewerReleaseNotSkipped)
{
    QList<FeedRelease> releases;
    for (const char* version : GetParam().offered)
        releases << release(version);
    // With 1.0 running and 0.9, 1.2, 1.10 and 1.3 offered, the answer is 1.10. A skipped version
    // is matched by value, so skipping 1.2 also rules out 1.2.0, while an older release that is
    // still newer than the current one remains eligible.
    const auto update = UpdateFeed::newestUpdate(releases, QString::fromUtf8(GetParam().current),
                                                 QString::fromUtf8(GetParam().skipped));
    // Handled first, because a null expected text must not reach the comparison below.
    if (!GetParam().expected) {
        EXPECT_FALSE(update) << update->version.toStdString();
        return;
    }
    ASSERT_TRUE(update);
    EXPECT_EQ(update->version, QString::fromUtf8(GetParam().expected));
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, UpdateChoice,
                         ::testing::Values(ChoiceCase{"Newer", {"0.9", "1.2", "1.10", "1.3"}, "1.0", "", "1.10"},
                                           ChoiceCase{"Same", {"1.0.0", "1.0"}, "1.0", "", nullptr},
                                           ChoiceCase{"Older", {"0.9.9"}, "1.0", "", nullptr},
                                           ChoiceCase{"SkippedNewest", {"1.1", "1.2"}, "1.0", "1.2", "1.1"},
                                           ChoiceCase{"SkippedWithOtherSpelling", {"1.2.0"}, "1.0", "1.2", nullptr},
                                           ChoiceCase{"OnlySkipped", {"1.2"}, "1.0", "1.2", nullptr},
                                           ChoiceCase{"UnreadableCurrent", {"1.2"}, "", "", nullptr},
                                           ChoiceCase{"None", {}, "1.0", "", nullptr}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
