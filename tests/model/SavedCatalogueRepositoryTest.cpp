// The file and terminal-command catalogues over a real store file.
#include "model/SavedFileRepository.h"
#include "model/SavedTerminalCommandRepository.h"
#include "model/ShortcutRepository.h"
#include "services/IconCache.h"

#include "QtPrinters.h"
#include "RepositoryFixture.h"

using namespace quorbi;

namespace {

// Checks how the saved-file and terminal-command repositories list, save and delete records over a
// store file. Both repositories work on one context, so a change that one of them leaves pending
// is written by a later successful save through the other, and the failure tests rely on this. The
// helpers set createdAt by hand because the order of the lists follows it. After a refused write
// the tests look at both the lists and the row counts in the file, since the two can then differ.
std::shared_ptr<SavedFile> makeFile(const QString& name, const QString& path, double createdAt)
{
    auto file = SavedFile::create({.id = QUuid::createUuid(), .name = name, .path = path, .iconData = {}});
    file->setCreatedAt(store::StoreDate{createdAt});
    return file;
}

std::shared_ptr<SavedTerminalCommand> makeCommand(const QString& name, const QString& command, double createdAt)
{
    auto record = SavedTerminalCommand::create(
        {.id = QUuid::createUuid(), .name = name, .command = command, .terminalApp = {}, .iconData = {}});
    record->setCreatedAt(store::StoreDate{createdAt});
    return record;
}

class SavedCatalogueTest : public RepositoryTest {
protected:
    QStringList fileNames()
    {
        QStringList out;
        for (const auto& file : files.fetchSavedFiles())
            out << file->name();
        return out;
    }
    QStringList commandNames()
    {
        QStringList out;
        for (const auto& command : commands.fetchSavedTerminalCommands())
            out << command->name();
        return out;
    }

    // Members are initialised in the order of declaration, so the icon cache must come before the
    // shortcut repository and that one before the file repository, each being passed to the next.
    IconCache icons;
    ShortcutRepository shortcuts{context(), icons};
    SavedFileRepository files{context(), shortcuts};
    SavedTerminalCommandRepository commands{context()};
};

} // namespace

TEST_F(SavedCatalogueTest, BothCataloguesListOldestFirstWhateverTheNames)
{
    // The records go in as b, a, c with dates 300, 100, 200. The expected a, c, b matches neither
    // the order of insertion nor that of the names, so only sorting by date can give it.
    EXPECT_TRUE(files.save(makeFile("b.txt", "/tmp/b.txt", 300.0)));
    EXPECT_TRUE(files.save(makeFile("a.txt", "/tmp/a.txt", 100.0)));
    EXPECT_TRUE(files.save(makeFile("c.txt", "/tmp/c.txt", 200.0)));
    EXPECT_TRUE(commands.save(makeCommand("Zsh", "zsh", 200.0)));
    EXPECT_TRUE(commands.save(makeCommand("Top", "top", 300.0)));
    EXPECT_TRUE(commands.save(makeCommand("Ls", "ls", 100.0)));

    EXPECT_EQ(fileNames(), (QStringList{"a.txt", "c.txt", "b.txt"}));
    EXPECT_EQ(commandNames(), (QStringList{"Ls", "Zsh", "Top"}));
}

TEST_F(SavedCatalogueTest, ASecondFileWithTheSamePathIsStoredToo)
{
    EXPECT_TRUE(files.save(makeFile("Notes", "/home/user/notes.txt", 100.0)));
    EXPECT_TRUE(files.save(makeFile("Notes again", "/home/user/notes.txt", 200.0)));

    reopen();
    // Built from context() as it stands after reopen(), so the two records are read back through
    // new repositories and not through the members set up before it.
    IconCache otherIcons;
    ShortcutRepository otherShortcuts(context(), otherIcons);
    const auto stored = SavedFileRepository(context(), otherShortcuts).fetchSavedFiles();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]->path(), stored[1]->path());
}

TEST_F(SavedCatalogueTest, DeletingACommandLeavesTheShortcutsThatRunIt)
{
    auto top = makeCommand("Top", "top", 100.0);
    EXPECT_TRUE(commands.save(top));
    Shortcut::Values values;
    values.id = QUuid::createUuid();
    values.name = QStringLiteral("Top");
    values.ringIndex = 1;
    // The shortcut carries the command as text equal to that of the catalogue entry, so a deletion
    // that followed the text would show up here.
    values.terminalCommand = QStringLiteral("top");
    seed({Shortcut::create(values)});

    EXPECT_TRUE(commands.remove(top));

    EXPECT_TRUE(commandNames().isEmpty());
    ASSERT_EQ(shortcuts.fetchAllShortcuts().size(), 1u);
    EXPECT_EQ(shortcuts.fetchAllShortcuts().front()->terminalCommand(), QStringLiteral("top"));
}

TEST_F(SavedCatalogueTest, AnUnreadableStoreShowsEmptyCatalogues)
{
    EXPECT_TRUE(files.save(makeFile("a.txt", "/tmp/a.txt", 100.0)));
    EXPECT_TRUE(commands.save(makeCommand("Ls", "ls", 100.0)));

    // Both catalogues hold a record by now, so an empty list can only come from the hidden table.
    // A failed read looks to the caller like an empty catalogue and leaves nothing in the log.
    HiddenTable hiddenFiles(file(), QStringLiteral("ZSAVEDFILE"));
    HiddenTable hiddenCommands(file(), QStringLiteral("ZSAVEDTERMINALCOMMAND"));
    EXPECT_TRUE(fileNames().isEmpty());
    EXPECT_TRUE(commandNames().isEmpty());
    EXPECT_TRUE(databaseLog().isEmpty());
}

TEST_F(SavedCatalogueTest, AFailedFileSaveStaysPendingWhileAFailedNewCommandIsLoggedAndLeavesTheContext)
{
    refuseWrites(QStringLiteral("ZSAVEDFILE"));
    refuseWrites(QStringLiteral("ZSAVEDTERMINALCOMMAND"));

    // The two repositories treat a refused new record differently: the file stays in the context
    // and is listed with no row behind it, while the command is taken out again and logged.
    EXPECT_FALSE(files.save(makeFile("a.txt", "/tmp/a.txt", 100.0)));
    EXPECT_FALSE(commands.save(makeCommand("Ls", "ls", 100.0)));

    EXPECT_TRUE(logStartsWith(databaseLog(), {"⚠️ Error saving terminal command: "}));
    EXPECT_EQ(fileNames(), QStringList{"a.txt"});
    EXPECT_TRUE(commandNames().isEmpty()); // never stored, so never listed
    EXPECT_EQ(file().rowCount(QStringLiteral("ZSAVEDFILE")), 0);

    allowWrites(QStringLiteral("ZSAVEDFILE"));
    allowWrites(QStringLiteral("ZSAVEDTERMINALCOMMAND"));
    // Saving one command writes the whole context, so the file left pending above gets its row
    // here without a second files.save().
    EXPECT_TRUE(commands.save(makeCommand("Top", "top", 200.0)));
    EXPECT_EQ(file().rowCount(QStringLiteral("ZSAVEDFILE")), 1);
    EXPECT_EQ(file().rowCount(QStringLiteral("ZSAVEDTERMINALCOMMAND")), 1); // the failed one is not written later
    EXPECT_EQ(commandNames(), QStringList{"Top"});
}

TEST_F(SavedCatalogueTest, AFailedDeletionOfAStoredCommandIsLoggedAndStaysPending)
{
    auto top = makeCommand("Top", "top", 100.0);
    EXPECT_TRUE(commands.save(top));
    ASSERT_EQ(file().rowCount(QStringLiteral("ZSAVEDTERMINALCOMMAND")), 1);
    // Writes are refused only once the command has its row, so the failure belongs to the deletion
    // and not to the first save.
    refuseWrites(QStringLiteral("ZSAVEDTERMINALCOMMAND"));

    EXPECT_FALSE(commands.remove(top));

    EXPECT_TRUE(logStartsWith(databaseLog(), {"⚠️ Error deleting terminal command: "}));
    EXPECT_TRUE(commandNames().isEmpty()); // as the context sees it
    EXPECT_EQ(file().rowCount(QStringLiteral("ZSAVEDTERMINALCOMMAND")), 1);
    EXPECT_TRUE(context().hasChanges());

    allowWrites(QStringLiteral("ZSAVEDTERMINALCOMMAND"));
    EXPECT_TRUE(files.save(makeFile("a.txt", "/tmp/a.txt", 200.0))); // any later save of the context writes it
    EXPECT_EQ(file().rowCount(QStringLiteral("ZSAVEDTERMINALCOMMAND")), 0);
}
