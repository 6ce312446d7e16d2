/*
 * Checks that a desktop file's path is classed as system or external, and that a sort option is
 * read back from its label. The folder list built by systemApplicationFolders is the one handed to
 * categoryOf, so the first test covers both as a pair.
 */
#include "viewmodels/ApplicationCategory.h"

#include "QtPrinters.h"

#include "viewmodels/SortOption.h"

#include <gtest/gtest.h>

using namespace quorbi;

namespace {

TEST(ApplicationCategory, OnlyTheSystemsOwnDataFoldersAreSystem)
{
    // Two of the nine entries survive, each with /applications appended. The trailing slash of
    // /opt/vendor/share/ is not doubled, and relative, empty and /home/ann entries are dropped.
    const QStringList folders = ApplicationCategory::systemApplicationFolders(
        {"/usr/share", "/usr/local/share", "/var/lib/flatpak/exports/share",
         "/home/ann/.local/share/flatpak/exports/share", "/var/lib/snapd/desktop", "/home/ann/share",
         "/opt/vendor/share/", "relative/share", ""},
        "/home/ann", "/home/ann/.local/share");
    EXPECT_EQ(folders, QStringList({"/usr/share/applications", "/opt/vendor/share/applications"}));

    struct Case {
        const char* path;
        AppCategory category;
    };
    // A shared text prefix is not enough: applications-extra lies outside applications, and the
    // path with three ".." steps resolves to /tmp/x.desktop. A doubled slash does no harm.
    const std::vector<Case> cases{
        {"/usr/share/applications/org.gnome.Nautilus.desktop", AppCategory::system},
        {"/usr/share/applications/kde/konsole.desktop", AppCategory::system},
        {"/usr/share/applications//firefox-esr.desktop", AppCategory::system},
        {"/opt/vendor/share/applications/tool.desktop", AppCategory::system},
        {"/usr/share/applications-extra/x.desktop", AppCategory::external},
        {"/usr/local/share/applications/own.desktop", AppCategory::external},
        {"/var/lib/flatpak/exports/share/applications/org.gimp.GIMP.desktop", AppCategory::external},
        {"/home/ann/.local/share/applications/mine.desktop", AppCategory::external},
        {"/usr/share/applications/../../../tmp/x.desktop", AppCategory::external},
        {"/usr/bin/xterm", AppCategory::external},
        {"", AppCategory::external},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplicationCategory::categoryOf(c.path, folders), c.category) << c.path;
}

TEST(SortOption, IsMadeFromItsExactLabelOnly)
{
    EXPECT_EQ(rawValue(SortOption::name), "Name");
    EXPECT_EQ(rawValue(SortOption::nameReversed), "Name (Z-A)");
    for (const SortOption option : allSortOptions())
        EXPECT_EQ(sortOptionFromRawValue(rawValue(option)), option);
    // A different case or one trailing space already gives nullopt.
    EXPECT_EQ(sortOptionFromRawValue("name"), std::nullopt);
    EXPECT_EQ(sortOptionFromRawValue("Name (Z-A) "), std::nullopt);
}

} // namespace
