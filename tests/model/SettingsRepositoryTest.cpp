// The settings repository over a real store file.
#include "model/SettingsRepository.h"
#include "model/Ring.h"
#include "model/SettingsDefaults.h"
#include "platform/log/LogStore.h"

#include "QtPrinters.h"
#include "RepositoryFixture.h"

#include <set>

using namespace quorbi;

namespace {

// Every attribute but identity and dates, as stored values.
std::map<QString, store::StoreValue> optionsOf(const AppSettings& settings)
{
    // Keyed by attribute name, so two results compare equal whatever order the attributes are
    // listed in.
    std::map<QString, store::StoreValue> values;
    for (const auto& attribute : settings.entity().attributes) {
        // These three differ between separately made records, so keeping them would make a
        // comparison with a newly made default record fail even when the options agree.
        if (attribute.name != QStringLiteral("id") && attribute.name != QStringLiteral("createdAt")
            && attribute.name != QStringLiteral("updatedAt"))
            values[attribute.name] = settings.value(attribute.name);
    }
    return values;
}

// Builds a new default record on each call and compares the two name-to-value maps. They are equal
// only if both hold the same names with equal values, so one changed option is enough for false.
bool hasCreationValues(const AppSettings& settings)
{
    return optionsOf(settings) == optionsOf(*SettingsDefaults::makeRecord());
}

// Makes a default record that differs in two ways: the creation date, by which the repository
// picks the record to keep, and the hotkey, which the tests use as a label to see which record
// survived.
std::shared_ptr<AppSettings> settingsCreatedAt(double seconds, const QString& hotkey)
{
    auto record = SettingsDefaults::makeRecord();
    record->setCreatedAt(store::StoreDate{seconds});
    record->setGlobalHotkey(hotkey);
    return record;
}

// The repository is built over the context as it is when the fixture starts. Tests that call
// reopen() or reopenReadOnly() make a new SettingsRepository over context() afterwards and leave
// this one alone.
class SettingsRepositoryTest : public RepositoryTest {
protected:
    SettingsRepository repository{context()};
};

} // namespace

TEST_F(SettingsRepositoryTest, AFreshStoreGetsOneStoredRecordWithTheCreationValues)
{
    // Nothing is seeded, so this first call has to insert and save a record itself. The second
    // call must then find that record.
    const auto first = repository.getSettings();
    const auto second = repository.getSettings();

    // Compares shared pointers, so both calls must return the same object and not just equal
    // options.
    EXPECT_EQ(first, second);
    EXPECT_TRUE(hasCreationValues(*first));
    EXPECT_EQ(first->context(), &context());
    // No test code has called saveSettings(), so a context without changes together with one row
    // in the file shows that getSettings() did the saving.
    EXPECT_FALSE(context().hasChanges());
    EXPECT_EQ(file().rowCount(QStringLiteral("ZAPPSETTINGS")), 1);
    EXPECT_TRUE(databaseLog().isEmpty());

    // Reads the record back from the file. The object is a new one here, so the check goes by id
    // instead of by pointer.
    reopen();
    const auto reread = SettingsRepository(context()).getSettings();
    EXPECT_EQ(reread->id(), first->id());
    EXPECT_TRUE(hasCreationValues(*reread));
}

TEST_F(SettingsRepositoryTest, SeveralRecordsAreReducedToTheOldest)
{
    // The oldest record, dated 100.0, is seeded in the middle, so taking simply the first or the
    // last one would fail the test.
    seed({settingsCreatedAt(300.0, "newest"), settingsCreatedAt(100.0, "oldest"), settingsCreatedAt(200.0, "middle")});

    const auto kept = repository.getSettings();

    EXPECT_EQ(kept->globalHotkey(), QStringLiteral("oldest"));
    EXPECT_EQ(databaseLog(), QStringList{"Found 3 AppSettings rows; de-duplicating to the oldest"});
    EXPECT_TRUE(loggedAt(QStringLiteral("Found 3 AppSettings rows"), log::LogLevel::Error));
    EXPECT_EQ(file().rowCount(QStringLiteral("ZAPPSETTINGS")), 1);

    // With the log emptied, a second round of de-duplication would show up as a new line. One row
    // is left, so the next call must return the same object silently.
    log::LogStore::shared().clear();
    EXPECT_EQ(repository.getSettings(), kept);
    EXPECT_TRUE(databaseLog().isEmpty());
}

TEST_F(SettingsRepositoryTest, AFailedRemovalOfDuplicatesStillReturnsTheOldest)
{
    seed({settingsCreatedAt(200.0, "newer"), settingsCreatedAt(100.0, "older")});
    // Only writing is refused. The rows can still be read and sorted, which is why the oldest can
    // be returned although the removal cannot be saved.
    refuseWrites(QStringLiteral("ZAPPSETTINGS"));

    EXPECT_EQ(repository.getSettings()->globalHotkey(), QStringLiteral("older"));
    EXPECT_TRUE(logStartsWith(
        databaseLog(),
        {"Found 2 AppSettings rows; de-duplicating to the oldest", "Failed to remove duplicate settings rows: "}));
    EXPECT_TRUE(loggedAt(QStringLiteral("Failed to remove duplicate settings rows: "), log::LogLevel::Error));
    // The file keeps both rows while the context already counts the newer one as deleted.
    EXPECT_EQ(file().rowCount(QStringLiteral("ZAPPSETTINGS")), 2);
    EXPECT_TRUE(context().hasChanges()); // the deletion waits for the next save
}

TEST_F(SettingsRepositoryTest, AnUnreadableStoreYieldsAFreshUnsavedRecordEveryTime)
{
    // Stores a record first, so the calls below meet a table that cannot be read and not an empty
    // store, which would lead to an insert.
    repository.getSettings();
    // Stays in force until the end of the test, so both getSettings() calls below fail to read.
    HiddenTable hidden(file(), QStringLiteral("ZAPPSETTINGS"));
    log::LogStore::shared().clear();

    const auto first = repository.getSettings();
    const auto second = repository.getSettings();

    // Different ids show that the repository makes a new fallback per call and does not keep one
    // to hand out again.
    EXPECT_NE(first->id(), second->id());
    for (const auto& record : {first, second}) {
        EXPECT_TRUE(hasCreationValues(*record));
        // A fallback belongs to no context. If it were inserted, a later save could write it as a
        // second settings row beside the real one.
        EXPECT_EQ(record->context(), nullptr);
    }
    EXPECT_FALSE(context().hasChanges());
    EXPECT_TRUE(logStartsWith(databaseLog(),
                              {"Failed to fetch settings, returning transient default (not persisted): ",
                               "Failed to fetch settings, returning transient default (not persisted): "}));
}

TEST_F(SettingsRepositoryTest, ResetOnAnUnreadableStoreReportsAFailureAndStoresNothing)
{
    auto stored = repository.getSettings();
    // These two options are moved away from their creation values, so a reset that did reach the
    // stored row would change it and show in the comparison with rowBefore.
    stored->setGlobalHotkey(QStringLiteral("⌘K"));
    stored->setShowDockIcon(true);
    EXPECT_TRUE(repository.saveSettings());
    const auto rowBefore = file().row(QStringLiteral("ZAPPSETTINGS"), 1);
    log::LogStore::shared().clear();

    {
        // The table is hidden for this block only, because the row checks further down need to
        // read it again.
        HiddenTable hidden(file(), QStringLiteral("ZAPPSETTINGS"));
        // The reset values equal the creation values, so the fallback it edits looks untouched.
        EXPECT_FALSE(repository.resetToDefaults());
    }

    EXPECT_TRUE(logStartsWith(
        databaseLog(),
        {"Failed to fetch settings, returning transient default (not persisted): ", "Failed to save settings: "}));
    // The second log line gives the reason for the refusal. QStringList::value() returns an empty
    // string for a missing index, so a shorter log fails this check instead of stopping the
    // program.
    EXPECT_EQ(databaseLog().value(1),
              QStringLiteral("Failed to save settings: the settings could not be read, so "
                             "changes to the transient record were not stored"));
    EXPECT_TRUE(loggedAt(QStringLiteral("Failed to fetch settings"), log::LogLevel::Error));
    EXPECT_TRUE(loggedAt(QStringLiteral("Failed to save settings: "), log::LogLevel::Error));
    EXPECT_EQ(file().rowCount(QStringLiteral("ZAPPSETTINGS")), 1);
    EXPECT_EQ(file().row(QStringLiteral("ZAPPSETTINGS"), 1), rowBefore);
}

TEST_F(SettingsRepositoryTest, WhileTheFallbackIsOutSavesWriteTheContextButReportTheSettingsAsUnsaved)
{
    repository.getSettings();
    {
        HiddenTable hidden(file(), QStringLiteral("ZAPPSETTINGS"));
        // The returned record is dropped at once, so the repository itself has to remember that
        // its last read ended in a fallback.
        repository.getSettings();
    }
    log::LogStore::shared().clear();
    // Gives the context a pending change that has nothing to do with settings, to show that the
    // save still goes through for it.
    ASSERT_TRUE(context().insert(Ring::create({.id = QUuid::createUuid(),
                                               .index = 1,
                                               .radius = 150.0,
                                               .maxCapacity = 8,
                                               .isVisible = true,
                                               .startAngle = 0.0,
                                               .isAutoCreated = false,
                                               .menuId = {},
                                               .spacing = 1.0,
                                               .scale = 1.0})));

    // The fallback was not even edited: the caller still holds no stored record.
    EXPECT_FALSE(repository.saveSettings());

    EXPECT_TRUE(logStartsWith(databaseLog(), {"Failed to save settings: "}));
    EXPECT_TRUE(loggedAt(QStringLiteral("Failed to save settings: "), log::LogLevel::Error));
    // A false result here means that the settings were not stored, not that nothing was written:
    // the context has no changes left and the ring is in the file.
    EXPECT_FALSE(context().hasChanges());
    EXPECT_EQ(file().rowCount(QStringLiteral("ZRING")), 1); // other pending changes are still written
}

TEST_F(SettingsRepositoryTest, AReadableStoreAgainEndsTheFailureReportsWhateverOtherCallersHold)
{
    repository.getSettings();
    std::shared_ptr<AppSettings> fallback;
    {
        HiddenTable hidden(file(), QStringLiteral("ZAPPSETTINGS"));
        // Declared outside the block so that the fallback outlives the hidden table and is still
        // held when the store can be read again.
        fallback = repository.getSettings();
    }
    fallback->setGlobalHotkey(QStringLiteral("⌘J")); // another caller keeps an edited fallback
    log::LogStore::shared().clear();

    // This successful read ends the failure state, so saveSettings() can return true again
    // although the fallback still exists.
    auto live = repository.getSettings();
    EXPECT_EQ(live->context(), &context());
    live->setGlobalHotkey(QStringLiteral("⌘K"));
    EXPECT_TRUE(repository.saveSettings());

    EXPECT_TRUE(databaseLog().isEmpty());
    // The stored key is the one set on the live record; the ⌘J set on the fallback never reaches
    // the file.
    EXPECT_EQ(file().value(QStringLiteral("ZAPPSETTINGS"), QStringLiteral("ZGLOBALHOTKEY"), 1), QVariant("⌘K"));
}

TEST_F(SettingsRepositoryTest, ARecordThatCannotBeStoredIsStillReturnedAndStaysInserted)
{
    // Done before any getSettings() call, so the store holds no settings row and the repository
    // must try to insert one into a file it cannot write.
    reopenReadOnly();
    SettingsRepository readOnly(context());

    const auto record = readOnly.getSettings();

    EXPECT_TRUE(hasCreationValues(*record));
    // Reading worked and only the save failed, so the record stays in the context, unlike the
    // fallback for an unreadable table, whose context is null.
    EXPECT_EQ(record->context(), &context());
    EXPECT_TRUE(logStartsWith(databaseLog(), {"Failed to save default settings: "}));
    EXPECT_TRUE(loggedAt(QStringLiteral("Failed to save default settings: "), log::LogLevel::Error));
    EXPECT_EQ(readOnly.getSettings(), record); // the pending record is the one the context knows
}

TEST_F(SettingsRepositoryTest, AFailedSaveSettingsIsLoggedAndTheNextSaveWritesIt)
{
    auto record = repository.getSettings();
    record->setShowDockIcon(true);
    EXPECT_TRUE(repository.saveSettings());
    // A save with nothing to write also counts as a success.
    EXPECT_TRUE(repository.saveSettings());

    record->setTheme(QStringLiteral("dark"));
    {
        // Holds the write lock until the block ends, so the save inside it fails and the one after
        // it can succeed.
        WriteLock lock(file().path());
        EXPECT_FALSE(repository.saveSettings()); // waits out the busy timeout once
    }
    EXPECT_TRUE(logStartsWith(databaseLog(), {"Failed to save settings: "}));
    EXPECT_TRUE(loggedAt(QStringLiteral("Failed to save settings: "), log::LogLevel::Error));
    // The file still has the creation value while the record in memory already says "dark".
    EXPECT_EQ(file().value(QStringLiteral("ZAPPSETTINGS"), QStringLiteral("ZTHEME"), 1), QVariant("system"));

    // The theme is not set again, so "dark" can only arrive in the file because the failed save
    // left the change pending.
    EXPECT_TRUE(repository.saveSettings());
    EXPECT_EQ(file().value(QStringLiteral("ZAPPSETTINGS"), QStringLiteral("ZTHEME"), 1), QVariant("dark"));
}

TEST_F(SettingsRepositoryTest, ResetWritesExactlyTheUserOptionsAndKeepsTheRest)
{
    // The options a reset writes back to their creation values.
    const std::set<QString> reset{"globalHotkey",           "globalMouseShortcut",   "runningAppsFilterHotkey",
                                  "menuCycleHotkey",        "launchAtLogin",         "showMenuBarIcon",
                                  "showDockIcon",           "launchPosition",        "reverseScrollDirection",
                                  "openAtLastSelection",    "openAtActiveApps",      "navigationEnabled",
                                  "radialMenuScale",        "radialMenuTightness",   "ringSpacing",
                                  "autoCreatedRingSpacing", "animationType",         "showBackgroundCircle",
                                  "backgroundCircleColor",  "backgroundCircleScale", "showIconBackground",
                                  "iconBackgroundColor",    "iconBackgroundScale",   "appIconScale",
                                  "websiteIconScale",       "folderIconScale",       "focusStyle",
                                  "focusRingColorMode",     "focusRingCustomColor",  "appLabelDisplayMode",
                                  "hideCloseButton",        "closeButtonScale",      "showRunningIndicator"};
    // A std::set drops duplicates silently, so a name entered twice above would give fewer than 33
    // entries and stop the test here.
    ASSERT_EQ(reset.size(), 33u);

    // A record in which every attribute differs from its creation value.
    auto record = repository.getSettings();
    const auto defaults = SettingsDefaults::makeRecord();
    for (const auto& attribute : record->entity().attributes) {
        switch (attribute.type) {
        case store::AttributeType::String:
            // The attribute name is part of the value, for example "x-focusStyle", so a value that
            // ended up under the wrong string attribute would be noticed.
            record->setValue(attribute.name, QStringLiteral("x-") + attribute.name);
            break;
        case store::AttributeType::Int:
            record->setValue(attribute.name, std::int64_t{77});
            break;
        case store::AttributeType::Double:
            record->setValue(attribute.name, 9.25);
            break;
        case store::AttributeType::Bool: {
            // A Bool has only two values, so a fixed one could equal the default. A default of
            // true becomes false; a default of false, or one that holds no bool, becomes true.
            const store::StoreValue original = defaults->value(attribute.name);
            record->setValue(attribute.name, !(std::holds_alternative<bool>(original) && std::get<bool>(original)));
            break;
        }
        case store::AttributeType::Data:
            record->setValue(attribute.name, QByteArray("[]"));
            break;
        case store::AttributeType::Date:
            // This also overwrites createdAt and updatedAt. Both must still be 1234.5 at the end,
            // so neither the save nor the reset may stamp a new date.
            record->setValue(attribute.name, store::StoreDate{1234.5});
            break;
        // Left as it is, because the id is used after the reset to check that the record was
        // edited and not replaced.
        case store::AttributeType::UUID:
            break;
        }
    }
    EXPECT_TRUE(repository.saveSettings());
    // Taken after the save and before the reset. It is a map of values, so resetting the same
    // record later does not change it.
    const auto before = optionsOf(*record);
    const QUuid id = record->id();

    EXPECT_TRUE(repository.resetToDefaults());

    reopen();
    const auto after = SettingsRepository(context()).getSettings();
    EXPECT_EQ(after->id(), id);
    EXPECT_EQ(after->createdAt(), store::StoreDate{1234.5});
    EXPECT_EQ(after->updatedAt(), store::StoreDate{1234.5});
    for (const auto& [name, value] : optionsOf(*after)) {
        // An option in the set, such as focusStyle, must be back at its default; one outside it
        // must still have the altered value from before the reset.
        const store::StoreValue expected = reset.count(name) ? defaults->value(name) : before.at(name);
        EXPECT_TRUE(value == expected) << name.toStdString();
    }
}

TEST_F(SettingsRepositoryTest, ResetOnAnEmptyStoreCreatesTheRecordFirst)
{
    EXPECT_TRUE(repository.resetToDefaults());

    EXPECT_EQ(file().rowCount(QStringLiteral("ZAPPSETTINGS")), 1);
    const auto record = repository.getSettings();
    EXPECT_TRUE(hasCreationValues(*record));
    // hasCreationValues() compares with SettingsDefaults itself and would not notice a changed
    // default, so these two lines pin the actual values of two options.
    EXPECT_EQ(record->modifierDoubleTapKey(), std::nullopt);
    EXPECT_EQ(record->trackpadGestureTrigger(), QStringLiteral("ThreeFingerDoubleTap"));
}
