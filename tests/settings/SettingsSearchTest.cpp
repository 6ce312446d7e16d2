// The settings search over its table: which entries each query finds, in table order.
#include "settings/window/SettingsSearch.h"

#include "QtPrinters.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace quorbi;

namespace {

// Keeps the order of the entries, so comparing the result with a list checks the order as well as
// the contents.
QStringList labels(const std::vector<SettingsSearchEntry>& entries)
{
    QStringList found;
    for (const SettingsSearchEntry& entry : entries)
        found << entry.label;
    return found;
}

TEST(SettingsSearch, TheTableHoldsFortyThreeEntriesWithStableIdsAndNoneForTheWebsiteLink)
{
    const auto& entries = allSearchEntries();
    // Stops the test on a wrong count, before the fixed positions 11 and 18 are read further down.
    ASSERT_EQ(entries.size(), 43u);
    EXPECT_EQ(entries.front().label, QStringLiteral("Launch at Login"));
    EXPECT_EQ(entries.back().label, QStringLiteral("Release Notes"));
    // A set drops duplicates, so 43 ids left in it mean that no two entries share one.
    QSet<QUuid> ids;
    for (const SettingsSearchEntry& entry : entries) {
        ids.insert(entry.id);
        EXPECT_NE(entry.tab, SettingTab::quorbiWebsite) << entry.label.toStdString();
        for (const QString& keyword : entry.keywords)
            EXPECT_EQ(keyword, keyword.toLower()) << entry.label.toStdString();
    }
    EXPECT_EQ(ids.size(), 43);
    // Ids made anew on each call would differ here.
    EXPECT_EQ(allSearchEntries().front().id, entries.front().id) << "built once";

    // Positions count from 0 and are pinned: an entry added before this one shifts it and must be
    // followed by a change here.
    const SettingsSearchEntry& tightness = entries.at(18);
    EXPECT_EQ(tightness.label, QStringLiteral("Tightness"));
    EXPECT_EQ(tightness.tab, SettingTab::rings);
    EXPECT_EQ(tightness.section, QStringLiteral("Menu Size"));
    // The text that queries are matched against is all lower case and joined by single blanks,
    // from the label "restore defaults" to the tab "general". An empty section must not leave a
    // second blank.
    EXPECT_EQ(searchableText(entries.at(11)),
              QStringLiteral("restore defaults reset factory reset default settings restore general"))
        << "no section, no trailing blank";
}

TEST(SettingsSearch, FindsEveryWordAnywhereInTableOrder)
{
    // These twelve labels do not contain the word "general"; the query finds them through the name
    // of their tab.
    const QStringList general{
        "Launch at Login",   "Menu Bar Icon",           "Dock Icon",           "Launch Position",
        "Reverse Scroll",    "Open at Last Selection",  "Open at Active Apps", "Navigation",
        "Check for Updates", "Automatic Update Checks", "Current Version",     "Restore Defaults",
    };
    struct Case {
        QString query;
        QStringList found;
    };
    // A query is split at blanks and each word must occur somewhere in the entry, so the order of
    // words and repeated blanks make no difference. A further word narrows the result: "updates"
    // finds four entries, "update feed" two. A blank query finds nothing rather than the whole
    // table.
    const std::vector<Case> cases{
        {"", {}},
        {" \t  ", {}},
        {"dock", {"Dock Icon"}},
        {"DOCK", {"Dock Icon"}},
        {"dock icon", {"Dock Icon"}},
        {"  dock\t", {"Dock Icon"}},
        {QStringLiteral("\u00A0dock\u2003"), {"Dock Icon"}}, // Unicode blanks at the ends
        {"dock\ticon", {}}, // a tab inside is part of the word
        {QStringLiteral("dock\u00A0icon"), {}}, // only the plain blank separates words
        {"dock\n", {}}, // line breaks are not trimmed
        {"updates", {"Check for Updates", "Automatic Update Checks", "Current Version", "Release Notes"}},
        {"update feed", {"Check for Updates", "Automatic Update Checks"}},
        {"menu size", {"Scale", "Tightness", "Close Button Size"}},
        {"size menu", {"Scale", "Tightness", "Close Button Size"}},
        {"menu   size", {"Scale", "Tightness", "Close Button Size"}},
        {"general", general},
        {"website", {"Websites"}},
        {"zzz", {}},
    };
    // The lists must match in order too, so a search that sorted its results would fail.
    for (const Case& c : cases)
        EXPECT_EQ(labels(filterSettingsSearch(c.query)), c.found) << c.query.toStdString();
}

TEST(SettingsSearch, AWordMatchesInsideLongerWords)
{
    const QStringList found = labels(filterSettingsSearch(QStringLiteral("app")));
    // The exact count catches extra matches, which the checks below would let through.
    EXPECT_EQ(found.size(), 17);
    for (const SettingsSearchEntry& entry : allSearchEntries()) {
        if (entry.tab == SettingTab::appearance) {
            // Every entry of this tab is found, even where its label lacks "app", because
            // "appearance" begins with it.
            EXPECT_TRUE(found.contains(entry.label)) << entry.label.toStdString();
        }
    }
    EXPECT_TRUE(found.contains(QStringLiteral("Apps")));
    EXPECT_TRUE(found.contains(QStringLiteral("Open at Active Apps")));
    EXPECT_FALSE(found.contains(QStringLiteral("Check for Updates"))) << "the update keyword holds no \"app\"";
}

} // namespace
