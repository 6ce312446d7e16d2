/*
 * Tests the JSON form and the identity of custom file and folder entries, each a path with an
 * optional icon. Single entries are encoded and decoded first, then equality and hashing, then
 * whole lists. Decoding is all or nothing: an entry with a bad field gives no value, and one bad
 * entry makes its whole list fail. Equality ignores the icon, so tests that care about icons
 * compare them separately.
 */
#include "shared/custom/CustomFileData.h"
#include "shared/custom/CustomFolderData.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <unordered_set>

using namespace quorbi;

namespace {

// Text that doesn't parse gives an empty object rather than an error, so a typo in a case would
// look like an entry without a path.
QJsonValue object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

TEST(CustomEntryData, EncodesPathThenIconOnlyWhenThereIsOne)
{
    EXPECT_EQ(CustomFolderData("/home/user/Projects").toJson(), QByteArray(R"({"path":"\/home\/user\/Projects"})"));
    EXPECT_EQ(CustomFileData("/tmp/a \"b\".txt", QByteArray("\x89PNG", 4)).toJson(),
              QByteArray(R"({"path":"\/tmp\/a \"b\".txt","iconData":"iVBORw=="})"));
    // An icon of zero bytes is still an icon and is written as an empty string; only a missing one
    // leaves the key out.
    EXPECT_EQ(CustomFileData("tab\there", QByteArray()).toJson(), QByteArray(R"({"path":"tab\there","iconData":""})"));
    EXPECT_EQ(CustomFolderData::encodeList({}), QByteArray("[]"));
}

TEST(CustomEntryData, DecodesWhatTheFormAllowsAndRejectsTheRest)
{
    struct Case {
        const char* json;
        std::optional<QString> path; // no value: the object does not decode
        std::optional<QByteArray> icon;
    };
    // A null iconData counts as no icon and unknown keys are ignored, but a wrong type or invalid
    // Base64 rejects the whole entry, not just its icon.
    const Case cases[] = {
        {R"({"path":"\/a"})", "/a", std::nullopt},
        {R"({"path":"/a","iconData":null})", "/a", std::nullopt},
        {R"({"iconData":"AAE=","path":"/a","other":3})", "/a", QByteArray("\x00\x01", 2)},
        {R"({"path":"/a","iconData":""})", "/a", QByteArray("")},
        {R"({"iconData":"AAE="})", std::nullopt, std::nullopt},
        {R"({"path":null})", std::nullopt, std::nullopt},
        {R"({"path":7})", std::nullopt, std::nullopt},
        {R"({"path":"/a","iconData":5})", std::nullopt, std::nullopt},
        {R"({"path":"/a","iconData":"not base64!"})", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const std::optional<CustomFolderData> entry = CustomFolderData::fromJson(object(c.json));
        ASSERT_EQ(entry.has_value(), c.path.has_value());
        // Rejected cases end here; there is no entry to look into.
        if (!entry)
            continue;
        EXPECT_EQ(entry->path(), *c.path);
        EXPECT_EQ(entry->iconData(), c.icon);
    }
    EXPECT_FALSE(CustomFileData::fromJson(QJsonValue(QStringLiteral("/a"))));
}

TEST(CustomEntryData, EqualityAndHashFollowThePathAlone)
{
    const CustomFileData plain("/home/user/a.txt");
    const CustomFileData withIcon("/home/user/a.txt", QByteArray("icon"));
    EXPECT_EQ(plain, withIcon);
    EXPECT_EQ(qHash(plain), qHash(withIcon));
    EXPECT_EQ(std::hash<CustomFileData>()(plain), std::hash<CustomFileData>()(withIcon));
    // No normalisation: a trailing slash or another letter case is another entry.
    EXPECT_NE(CustomFolderData("/home/user/dir"), CustomFolderData("/home/user/dir/"));
    EXPECT_NE(CustomFolderData("/home/user/Dir"), CustomFolderData("/home/user/dir"));
    EXPECT_NE(CustomFileData("/a", QByteArray("x")), CustomFileData("/b", QByteArray("x")));
    const QSet<CustomFolderData> set{CustomFolderData("/a"), CustomFolderData("/a", QByteArray("i")),
                                     CustomFolderData("/b")};
    // The two entries for /a collapse into one, leaving /a and /b.
    EXPECT_EQ(set.size(), 2);
    const std::unordered_set<CustomFileData> stdSet{CustomFileData("/a"), CustomFileData("/a", QByteArray("i"))};
    EXPECT_EQ(stdSet.size(), 1u);
}

TEST(CustomEntryData, ListRoundTripKeepsOrderDuplicatesAndIcons)
{
    const std::vector<CustomFolderData> folders{
        CustomFolderData("/z/last-first"),
        CustomFolderData("/a", QByteArray("\x00\xff\x10", 3)),
        CustomFolderData("/z/last-first", QByteArray("dup")),
        CustomFolderData(QStringLiteral("/home/user/Música ✓")),
    };
    const std::optional<std::vector<CustomFolderData>> decoded =
        CustomFolderData::decodeList(CustomFolderData::encodeList(folders));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), folders.size());
    for (std::size_t i = 0; i < folders.size(); ++i) {
        // Path and icon are compared one by one, because == looks at the path alone and would miss
        // a lost icon.
        EXPECT_EQ((*decoded)[i].path(), folders[i].path());
        EXPECT_EQ((*decoded)[i].iconData(), folders[i].iconData());
    }
}

TEST(CustomEntryData, MalformedListsDoNotDecode)
{
    for (const char* json : {"", "[", "[{\"path\":\"/a\"}", "{\"path\":\"/a\"}", "null", "[{\"path\":\"/a\"},{}]",
                             "[{\"path\":\"/a\"},3]", "\xff\xfe"}) {
        EXPECT_FALSE(CustomFileData::decodeList(QByteArray(json))) << json;
    }
    // The fallback holds one entry, so a failed decode would give size 1; only a decoded empty
    // list gives 0.
    EXPECT_EQ(CustomFileData::decodeList("[]").value_or(std::vector<CustomFileData>{CustomFileData("x")}).size(), 0u);
}
