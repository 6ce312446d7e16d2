/*
 * Checks a record store kept in an SQLite file: how contexts fetch, change, save and roll back
 * record objects, how stored cells become attribute values, and how text is ordered and dates and
 * whole numbers convert. The store tests often work from two sides, making changes through a
 * context while a separate raw connection reads or alters the same file, so that memory and file
 * can be compared. One fixture opens a container at once; the other first builds a file with
 * unusual column types. Reopening the container separates what was saved from what was merely held
 * in memory.
 */
#include "support/StoreTestSupport.h"

#include "platform/store/TextCollation.h"

#include "QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace storetest;

namespace {

// The fixture owns one open container per test. Tests that need a second view of the same rows
// take another context from m_container, and those that need to bypass the object layer open a
// RawDb on path().
class ContextTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        m_container = openOrFail(fullPlan());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // m_container without checking it for null.
        ASSERT_TRUE(m_container);
    }

    // Looked up through m_container on each call, so after reopen() it gives the new container's
    // main context. A reference kept from before reopen() must not be used, since the container
    // that handed it out has been destroyed.
    ModelContext& context() { return m_container->mainContext(); }

    // A failed fetch is recorded as a test failure and yields an empty list, so the test carries
    // on. Tests that index into the result first assert its size where the number of rows is part
    // of what they check.
    std::vector<std::shared_ptr<Item>> fetchItems(const FetchDescriptor<Item>& descriptor = {})
    {
        auto fetched = context().fetch<Item>(descriptor);
        EXPECT_TRUE(fetched.ok()) << (fetched.ok() ? "" : fetched.error().description.toStdString());
        return fetched.ok() ? fetched.value() : std::vector<std::shared_ptr<Item>>{};
    }

    // ASSERT_TRUE returns from this helper and not from the calling test. After a failed save the
    // test is marked as failed, but its next statements still run.
    void saveOrFail()
    {
        auto saved = context().save();
        ASSERT_TRUE(saved.ok()) << saved.error().description.toStdString();
    }

    // Inserts in list order with positions 0, 1, 2 and so on, then saves them together. Tests rely
    // on that order when they take items[0] to be the first name given. If an insert is refused,
    // the helper returns before saving.
    void insertSaved(const QStringList& itemNames)
    {
        std::int64_t position = 0;
        for (const QString& name : itemNames)
            ASSERT_TRUE(context().insert(makeItem(name, position++)));
        saveOrFail();
    }

    void reopen(const StoreOpenOptions& options = {})
    {
        // The old container goes first. Assigning the new one directly would open the file a
        // second time while the first container still had it open, and the values read afterwards
        // might not prove that they came from the file.
        m_container.reset();
        m_container = openOrFail(fullPlan(), {}, options);
        ASSERT_TRUE(m_container);
    }

    std::unique_ptr<ModelContainer> m_container;
};

} // namespace

// Two rows deliberately share one id value. If the context looked its objects up by that
// attribute, both rows would come back as one object; the test shows that the row decides.
TEST_F(ContextTest, OneRowIsOneObjectAndIdentityIsTheRowNotTheIdAttribute)
{
    const QUuid shared = QUuid::createUuid();
    for (const char* name : {"twin a", "twin b"}) {
        auto item = makeItem(QString::fromLatin1(name));
        item->setValue(QStringLiteral("id"), shared);
        ASSERT_TRUE(context().insert(item));
    }
    saveOrFail();

    const auto first = fetchItems();
    const auto second = fetchItems();
    ASSERT_EQ(first.size(), 2u);
    // These compare shared pointers, so equality means the very same object and not merely equal
    // values. isSameRecord asks the weaker question, whether two objects stand for the same row,
    // which can hold across contexts.
    EXPECT_EQ(first[0], second[0]);
    EXPECT_EQ(first[1], second[1]);
    EXPECT_NE(first[0], first[1]);
    EXPECT_FALSE(first[0]->isSameRecord(*first[1]));

    // The untyped fetch hands out the same objects, already of the record class.
    auto plain = context().fetch(QStringLiteral("Item"));
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain.value()[0], std::static_pointer_cast<ModelObject>(first[0]));

    // Another context represents the row with an object of its own: the same record still.
    auto other = m_container->makeContext();
    auto elsewhere = other->fetch<Item>();
    ASSERT_TRUE(elsewhere.ok());
    EXPECT_NE(elsewhere.value()[0], first[0]);
    EXPECT_TRUE(elsewhere.value()[0]->isSameRecord(*first[0]));
    EXPECT_FALSE(elsewhere.value()[0]->isSameRecord(*first[1]));
}

// Inserting again succeeds in both states a tracked record can be in: still pending, and already
// saved. In the second case the context must not become dirty, or the next save would have
// something to write for an unchanged record.
TEST_F(ContextTest, InsertingARecordAlreadyInTheContextChangesNothing)
{
    auto item = makeItem(QStringLiteral("once"));
    ASSERT_TRUE(context().insert(item));
    EXPECT_TRUE(context().insert(item));
    saveOrFail();
    EXPECT_TRUE(context().insert(item));
    EXPECT_FALSE(context().hasChanges());
    saveOrFail();
    EXPECT_EQ(RawDb(path()).scalar(QStringLiteral("SELECT count(*) FROM ZITEM")), QStringLiteral("1"));

    // A record tracked by another context is not taken over.
    auto other = m_container->makeContext();
    EXPECT_FALSE(other->insert(item));
    EXPECT_EQ(item->context(), &context());
}

// A fetch merges the rows in the file with the context's unsaved work. With two stored rows, one
// pending insert and one pending delete, it gives two names, while the file still holds the
// original two rows until the save.
TEST_F(ContextTest, FetchSeesPendingInsertsAndHidesPendingDeletes)
{
    insertSaved({QStringLiteral("stored a"), QStringLiteral("stored b")});
    auto pending = makeItem(QStringLiteral("pending"));
    ASSERT_TRUE(context().insert(pending));
    auto stored = fetchItems();
    // Without sort keys, stored rows come first in row order and the pending insert follows them.
    ASSERT_EQ(names(stored),
              (QStringList{QStringLiteral("stored a"), QStringLiteral("stored b"), QStringLiteral("pending")}));
    // A record gets its primary key from the save, so a missing key marks one that has no row yet.
    EXPECT_FALSE(pending->primaryKey().has_value());

    context().remove(stored[0]);
    EXPECT_EQ(names(fetchItems()), (QStringList{QStringLiteral("stored b"), QStringLiteral("pending")}));
    EXPECT_EQ(RawDb(path()).scalar(QStringLiteral("SELECT count(*) FROM ZITEM")), QStringLiteral("2"));

    // Deleting a record that was never saved just forgets it.
    auto fleeting = makeItem(QStringLiteral("fleeting"));
    ASSERT_TRUE(context().insert(fleeting));
    context().remove(fleeting);
    EXPECT_EQ(fleeting->context(), nullptr);

    saveOrFail();
    EXPECT_TRUE(pending->primaryKey().has_value());
    // Once the delete has been written, the object is detached from the context, although the test
    // still holds it through the shared pointer.
    EXPECT_EQ(stored[0]->context(), nullptr);
    RawDb raw(path());
    EXPECT_EQ(raw.column(QStringLiteral("SELECT ZNAME FROM ZITEM ORDER BY Z_PK")),
              (QStringList{QStringLiteral("stored b"), QStringLiteral("pending")}));
    reopen();
    EXPECT_EQ(names(fetchItems()), (QStringList{QStringLiteral("stored b"), QStringLiteral("pending")}));
}

// Four rows are enough to show the rules: a missing value sorts before any present one, a reversed
// key turns that round as well, and rows equal in all given keys keep the order in which they were
// inserted.
TEST_F(ContextTest, SortsByEveryAttributeKindWithNoValueFirstAndTiesInInsertionOrder)
{
    struct Row {
        const char* name;
        StoreValue position, score, flag, createdAt;
    };
    // The dates lie 0.1 ms apart: two rows at t, one at t + 0.0001 s and one at t + 0.0002 s.
    // Rounded to milliseconds they would all be equal, and the sort would fall back to insertion
    // order with "ring 10" first instead of last.
    const StoreDate t{700000000.0001};
    const Row rows[] = {
        {"ring 10", std::int64_t(3), 0.5, true, StoreDate{t.secondsSinceReference + 0.0002}},
        {"Ring 2", std::int64_t(-1), std::monostate{}, false, t},
        {"ring 1", std::int64_t(3), -2.0, std::monostate{}, t},
        {"Ring 1b", std::int64_t(0), 0.25, true, StoreDate{t.secondsSinceReference + 0.0001}},
    };
    for (const Row& row : rows) {
        auto item = makeItem(QString::fromLatin1(row.name));
        item->setValue(QStringLiteral("position"), row.position);
        item->setValue(QStringLiteral("score"), row.score);
        item->setValue(QStringLiteral("flag"), row.flag);
        item->setValue(QStringLiteral("createdAt"), row.createdAt);
        ASSERT_TRUE(context().insert(item));
    }
    saveOrFail();

    using Keys = std::vector<SortDescriptor>;
    const auto forward = [](const char* a) { return SortDescriptor{QString::fromLatin1(a)}; };
    const auto reverse = [](const char* a) { return SortDescriptor{QString::fromLatin1(a), SortOrder::Reverse}; };
    // Expected orders follow from the rows above. Position 3 is shared by "ring 10" and "ring 1":
    // alone it leaves them in insertion order, while a second key on the name puts "ring 1" first,
    // which proves that later keys are used. For score, "Ring 2" has no value, so it leads the
    // forward order and ends the reverse one. For flag the order is none, false, true.
    const struct {
        Keys keys;
        QStringList expected;
    } cases[] = {
        {{forward("name")}, {"ring 1", "Ring 1b", "Ring 2", "ring 10"}},
        {{reverse("name")}, {"ring 10", "Ring 2", "Ring 1b", "ring 1"}},
        {{forward("position")}, {"Ring 2", "Ring 1b", "ring 10", "ring 1"}}, // tie at 3 keeps row order
        {{forward("position"), reverse("name")}, {"Ring 2", "Ring 1b", "ring 10", "ring 1"}},
        {{forward("position"), forward("name")}, {"Ring 2", "Ring 1b", "ring 1", "ring 10"}},
        {{forward("score")}, {"Ring 2", "ring 1", "Ring 1b", "ring 10"}},
        {{reverse("score")}, {"ring 10", "Ring 1b", "ring 1", "Ring 2"}},
        {{forward("flag")}, {"ring 1", "Ring 2", "ring 10", "Ring 1b"}},
        {{forward("createdAt")}, {"Ring 2", "ring 1", "Ring 1b", "ring 10"}}, // sub-millisecond steps
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.front().attribute.toStdString());
        EXPECT_EQ(names(fetchItems({.sortBy = c.keys})), c.expected);
    }

    // An unknown sort attribute makes the fetch fail instead of being ignored, and the error names
    // the attribute.
    auto unknown = context().fetch<Item>({.sortBy = {forward("colour")}});
    ASSERT_FALSE(unknown.ok());
    EXPECT_TRUE(unknown.error().description.contains(QStringLiteral("colour")));
}

// The order of work is filter, then sort, then limit. The unsaved "a0" is inserted last but sorts
// first, so a limit applied before the sort would give "a1" and "a2" instead of "a0" and "a1".
TEST_F(ContextTest, PredicateAndLimitSelectBeforeTheLimitCuts)
{
    insertSaved({QStringLiteral("a1"), QStringLiteral("b1"), QStringLiteral("a2"), QStringLiteral("a3")});
    ASSERT_TRUE(context().insert(makeItem(QStringLiteral("a0"))));
    const auto startsWithA = [](const Item& item) { return item.name().startsWith(QLatin1Char('a')); };
    const SortDescriptor byName{QStringLiteral("name")};

    EXPECT_EQ(names(fetchItems({.predicate = startsWithA, .sortBy = {byName}, .fetchLimit = 2})),
              (QStringList{QStringLiteral("a0"), QStringLiteral("a1")}));
    EXPECT_EQ(names(fetchItems({.predicate = startsWithA, .fetchLimit = 1})), QStringList{QStringLiteral("a1")});
    // A limit of 0 means no limit, not an empty result, and a limit above the number of records
    // gives them all: four stored and one pending.
    EXPECT_EQ(fetchItems({.fetchLimit = 0}).size(), 5u);
    EXPECT_EQ(fetchItems({.fetchLimit = 99}).size(), 5u);
}

// The rows cover the pairs that are easily confused: no note and an empty note, no flag and false,
// no payload and an empty payload. Each must be selected separately.
TEST_F(ContextTest, ConditionsSelectRecordsByTheirValuesWithNoValueAsAValueOfItsOwn)
{
    struct Row {
        const char* name;
        StoreValue note, flag, payload;
    };
    const Row rows[] = {
        {"bare", std::monostate{}, std::monostate{}, std::monostate{}},
        {"noted", QStringLiteral("x"), true, QByteArray("")},
        {"empty note", QString(""), false, QByteArray("ab")},
        {"noted too", QStringLiteral("x"), true, std::monostate{}},
    };
    QUuid notedId;
    for (const Row& row : rows) {
        auto item = makeItem(QString::fromLatin1(row.name));
        item->setValue(QStringLiteral("note"), row.note);
        item->setValue(QStringLiteral("flag"), row.flag);
        item->setValue(QStringLiteral("payload"), row.payload);
        // The id differs from run to run, so it is taken from the item for the UUID case below.
        // std::get throws if the item holds no UUID, which makes an id set by makeItem a
        // precondition.
        if (QLatin1String(row.name) == QLatin1String("noted"))
            notedId = std::get<QUuid>(item->value(QStringLiteral("id")));
        ASSERT_TRUE(context().insert(item));
    }
    saveOrFail();
    // Met by a pending insert as much as by a stored row.
    auto pending = makeItem(QStringLiteral("pending"));
    pending->setValue(QStringLiteral("note"), QStringLiteral("x"));
    ASSERT_TRUE(context().insert(pending));

    using Condition = AttributeCondition;
    // A list given to isOneOf matches a missing value only when it contains std::monostate, and an
    // empty list matches nothing. Several conditions must all hold: a payload is present on
    // "noted" and "empty note", the flag is true on "noted" and "noted too", so both together
    // leave "noted".
    const struct {
        const char* what;
        std::vector<Condition> conditions;
        QStringList expected;
    } cases[] = {
        {"a value, empty text included",
         {Condition::hasValue("note")},
         {"noted", "empty note", "noted too", "pending"}},
        {"one text", {Condition::isOneOf("note", {QStringLiteral("x")})}, {"noted", "noted too", "pending"}},
        {"a text or none",
         {Condition::isOneOf("note", {QStringLiteral("x"), std::monostate{}})},
         {"bare", "noted", "noted too", "pending"}},
        {"none", {Condition::isOneOf("note", {std::monostate{}})}, {"bare"}},
        {"empty text, not none", {Condition::isOneOf("note", {QString("")})}, {"empty note"}},
        {"no match", {Condition::isOneOf("note", {QStringLiteral("y")})}, {}},
        {"an empty list", {Condition::isOneOf("note", {})}, {}},
        {"false, not none", {Condition::isOneOf("flag", {false})}, {"empty note"}},
        {"empty data, not none", {Condition::isOneOf("payload", {QByteArray("")})}, {"noted"}},
        {"a UUID", {Condition::isOneOf("id", {notedId})}, {"noted"}},
        {"every condition", {Condition::hasValue("payload"), Condition::isOneOf("flag", {true})}, {"noted"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(names(fetchItems({.conditions = c.conditions})), c.expected);
        // The untyped fetch applies them alike.
        auto untyped = context().fetch(QStringLiteral("Item"), {.conditions = c.conditions});
        ASSERT_TRUE(untyped.ok());
        // The untyped records have no name() to compare, so the number of matches stands in for
        // the list. The cast is needed because QStringList counts with a signed type and
        // std::vector with an unsigned one.
        EXPECT_EQ(untyped.value().size(), static_cast<std::size_t>(c.expected.size()));
    }

    // The predicate, sort and limit apply to the records the conditions pass.
    const auto notPending = [](const Item& item) { return item.name() != QStringLiteral("pending"); };
    // Step by step: the condition passes "noted", "noted too" and "pending"; the predicate drops
    // "pending"; the reverse sort puts "noted too" before "noted"; the limit keeps the first.
    EXPECT_EQ(names(fetchItems({.predicate = notPending,
                                .sortBy = {SortDescriptor{QStringLiteral("name"), SortOrder::Reverse}},
                                .fetchLimit = 1,
                                .conditions = {Condition::isOneOf("note", {QStringLiteral("x")})}})),
              QStringList{QStringLiteral("noted too")});

    // A condition on an attribute the record type lacks, or with a value of another type, fails.
    const std::vector<Condition> refused[] = {
        {Condition::hasValue("colour")},
        {Condition::isOneOf("note", {std::int64_t(1)})},
        {Condition::isOneOf("flag", {std::int64_t(1)})},
    };
    // A condition value must be of the attribute's own kind: the integer 1 is not taken as true
    // for a flag. Refusing the fetch tells the caller of the mistake, where an empty result would
    // look like a valid answer.
    for (const auto& conditions : refused) {
        auto fetched = context().fetch<Item>({.conditions = conditions});
        ASSERT_FALSE(fetched.ok());
        EXPECT_EQ(fetched.error().kind, StoreError::Kind::FetchFailed);
        EXPECT_TRUE(fetched.error().description.contains(conditions.front().attribute));
    }
}

// Conditions have to give the same answer as reading the attribute from the object would, both for
// edits that are not yet in the file and for cells that do not hold what the store writes.
TEST_F(ContextTest, ConditionsTestUnsavedValuesAndDamagedRowsAsTheyRead)
{
    insertSaved({QStringLiteral("to be noted"), QStringLiteral("noted")});
    auto stored = fetchItems();
    ASSERT_EQ(stored.size(), 2u);
    // This note is saved, so the file now has "x" on the second record and none on the first. The
    // edits below reverse the situation in memory, which makes an answer taken from the file
    // differ from one taken from the objects.
    stored[1]->setValue(QStringLiteral("note"), QStringLiteral("x"));
    saveOrFail();
    const auto noteX = AttributeCondition::isOneOf(QStringLiteral("note"), {QStringLiteral("x")});

    // Unsaved values count, not the stored ones.
    stored[0]->setValue(QStringLiteral("note"), QStringLiteral("x"));
    stored[1]->setValue(QStringLiteral("note"), QStringLiteral("y"));
    EXPECT_EQ(names(fetchItems({.conditions = {noteX}})), QStringList{QStringLiteral("to be noted")});
    // Rollback takes the second note back to "x" and the first back to no value, so the same
    // condition now selects the other record.
    context().rollback();
    EXPECT_EQ(names(fetchItems({.conditions = {noteX}})), QStringList{QStringLiteral("noted")});

    // Rows in a form the store does not write: a UUID of two bytes reads as no value, a flag of
    // 2 or '1' as true, an infinite date as no value.
    RawDb raw(path());
    // These rows go in behind the open context's back, and the next fetch must find them. SQLite
    // reads 1e999 as infinity because it is too large for a double.
    ASSERT_EQ(raw.exec(QStringLiteral("INSERT INTO ZITEM (ZID, ZNAME, ZPOSITION, ZFLAG, ZCREATEDAT) VALUES "
                                      "(x'0102', 'short id', 0, 2, 1e999),"
                                      "(NULL, 'no id', 0, '1', 5.0)")),
              QString());
    const struct {
        const char* what;
        AttributeCondition condition;
        QStringList expected;
    } cases[] = {
        {"no id", AttributeCondition::isOneOf(QStringLiteral("id"), {std::monostate{}}), {"short id", "no id"}},
        {"true", AttributeCondition::isOneOf(QStringLiteral("flag"), {true}), {"short id", "no id"}},
        {"no date", AttributeCondition::isOneOf(QStringLiteral("createdAt"), {std::monostate{}}), {"short id"}},
        {"a date", AttributeCondition::isOneOf(QStringLiteral("createdAt"), {StoreDate{5.0}}), {"no id"}},
        {"an id", AttributeCondition::hasValue(QStringLiteral("id")), {"to be noted", "noted"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(names(fetchItems({.conditions = {c.condition}})), c.expected);
    }
}

// A save is all or nothing in the file, and a failed one loses nothing in memory. The same pending
// changes can therefore be saved again once the obstacle is gone.
TEST_F(ContextTest, FailedSaveRollsTheFileBackAndKeepsEveryChangePending)
{
    insertSaved({QStringLiteral("edited"), QStringLiteral("deleted")});
    RawDb raw(path());
    // The trigger stops inserts alone, so the update and the delete can succeed first and leave
    // something to undo. RawDb::exec is compared with an empty string throughout, which the tests
    // take as success.
    ASSERT_EQ(raw.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ZITEM "
                                      "BEGIN SELECT RAISE(ABORT, 'disk says no'); END;")),
              QString());

    auto items = fetchItems();
    items[0]->setName(QStringLiteral("edited twice"));
    context().remove(items[1]);
    auto added = makeItem(QStringLiteral("added"));
    ASSERT_TRUE(context().insert(added));

    // The update and the delete run before the refused insert; none of them may stay.
    auto saved = context().save();
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().kind, StoreError::Kind::SaveFailed);
    EXPECT_TRUE(saved.error().description.contains(QStringLiteral("disk says no")))
        << saved.error().description.toStdString();
    // Both old rows are back under their old names. Had the update or the delete been kept,
    // "edited twice" would appear or "deleted" would be gone.
    EXPECT_EQ(raw.column(QStringLiteral("SELECT ZNAME FROM ZITEM ORDER BY Z_PK")),
              (QStringList{QStringLiteral("edited"), QStringLiteral("deleted")}));

    // The edit is still dirty, the delete still hides its record and the insert still has no key,
    // just as before the attempt.
    EXPECT_TRUE(context().hasChanges());
    EXPECT_TRUE(items[0]->isDirty(QStringLiteral("name")));
    EXPECT_FALSE(added->primaryKey().has_value());
    EXPECT_EQ(names(fetchItems()), (QStringList{QStringLiteral("edited twice"), QStringLiteral("added")}));

    ASSERT_EQ(raw.exec(QStringLiteral("DROP TRIGGER refuse")), QString());
    // No change is made again before this save. It succeeds purely from what the context kept
    // pending.
    saveOrFail();
    EXPECT_FALSE(context().hasChanges());
    EXPECT_EQ(raw.column(QStringLiteral("SELECT ZNAME FROM ZITEM ORDER BY Z_PK")),
              (QStringList{QStringLiteral("edited twice"), QStringLiteral("added")}));
}

TEST_F(ContextTest, SaveFailsWhileAnotherConnectionHoldsTheWriteLockAndSucceedsAfterwards)
{
    insertSaved({QStringLiteral("locked")});
    // A short busy timeout: the save below gives up instead of waiting out the default.
    reopen({.busyTimeoutMs = 50});
    // Fetched and edited before the lock is taken, because outside SQLite's WAL mode an exclusive
    // transaction keeps other connections from reading too. That way the save is the step that
    // meets the lock.
    auto item = fetchItems().front();
    item->setName(QStringLiteral("after the lock"));

    RawDb other(path());
    // The transaction stays open across the failed save and ends with the COMMIT below. Its change
    // to ZNOTE also checks that the later save, which has just a new name to write, leaves the
    // other connection's note alone.
    ASSERT_EQ(other.exec(QStringLiteral("BEGIN EXCLUSIVE; UPDATE ZITEM SET ZNOTE = 'theirs';")), QString());
    auto saved = context().save(); // waits out the busy timeout once
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().kind, StoreError::Kind::SaveFailed);
    EXPECT_TRUE(context().hasChanges());
    ASSERT_EQ(other.exec(QStringLiteral("COMMIT")), QString());

    saveOrFail();
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT ZNAME || '/' || ZNOTE FROM ZITEM")),
              QStringLiteral("after the lock/theirs"));
}

// The item is fetched before the file is changed from outside, so its copy of the note and the
// position is out of date. A save that wrote whole rows would put those old values back over
// 'written elsewhere' and 42.
TEST_F(ContextTest, AWriteTouchesOnlyItsOwnColumn)
{
    insertSaved({QStringLiteral("mine")});
    auto item = fetchItems().front();
    RawDb raw(path());
    ASSERT_EQ(raw.exec(QStringLiteral("UPDATE ZITEM SET ZNOTE = 'written elsewhere', ZPOSITION = 42")), QString());

    // Every column of the row, exactly as stored.
    const QStringList columns{QStringLiteral("ZID"),      QStringLiteral("ZNAME"),     QStringLiteral("ZPOSITION"),
                              QStringLiteral("ZNOTE"),    QStringLiteral("ZFLAG"),     QStringLiteral("ZSCORE"),
                              QStringLiteral("ZPAYLOAD"), QStringLiteral("ZCREATEDAT")};
    // quote() renders a cell as an SQL literal, which keeps NULL apart from empty text and shows
    // blobs in full. The cells are read anew on each call, so a snapshot taken before a save can
    // be compared with one taken after it.
    const auto row = [&] {
        QStringList cells;
        for (const QString& column : columns)
            cells << raw.scalar(QStringLiteral("SELECT quote(%1) FROM ZITEM").arg(column));
        return cells;
    };
    const QString createdAtBefore = raw.scalar(QStringLiteral("SELECT quote(ZCREATEDAT) FROM ZITEM"));

    // Each value must differ from what the row holds at that moment, since the loop expects the
    // written column to change.
    const struct {
        const char* attribute;
        const char* column;
        StoreValue value;
    } writes[] = {
        {"name", "ZNAME", QStringLiteral("renamed")},
        {"flag", "ZFLAG", true},
        {"score", "ZSCORE", 1.5},
        {"payload", "ZPAYLOAD", QByteArray("\x07", 1)},
    };
    for (const auto& write : writes) {
        SCOPED_TRACE(write.attribute);
        const QStringList before = row();
        item->setValue(QString::fromLatin1(write.attribute), write.value);
        EXPECT_TRUE(item->isDirty(QString::fromLatin1(write.attribute)));
        // Note was changed in the file but not through this item, so it must not count as dirty
        // here.
        EXPECT_FALSE(item->isDirty(QStringLiteral("note")));
        saveOrFail();
        EXPECT_FALSE(item->hasChanges());
        const QStringList after = row();
        // Goes through all the columns after each save: the written one must differ and the others
        // must match the snapshot to the last digit.
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (columns[i] == QLatin1String(write.column))
                EXPECT_NE(after[i], before[i]) << columns[i].toStdString();
            else
                EXPECT_EQ(after[i], before[i]) << columns[i].toStdString();
        }
    }
    // The date column is the caller's business: a save never refreshes it.
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT quote(ZCREATEDAT) FROM ZITEM")), createdAtBefore);
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT ZNAME || '/' || ZNOTE || '/' || ZPOSITION FROM ZITEM")),
              QStringLiteral("renamed/written elsewhere/42"));
}

// Only std::monostate stands for no value. A null QString or QByteArray is still a value and is
// stored as empty text or an empty blob, as the second row's expected types show, and a flag can
// be true, false or missing.
TEST_F(ContextTest, EmptyTextAndDataStayDistinctFromNoValueAndBoolKeepsThreeStates)
{
    const struct {
        const char* name;
        StoreValue note, payload, flag;
        const char* storedTypes; // typeof(ZNOTE), typeof(ZPAYLOAD), typeof(ZFLAG)
    } rows[] = {
        {"empty", QString(""), QByteArray(""), false, "text/blob/integer"},
        {"null qt values", QString(), QByteArray(), true, "text/blob/integer"},
        {"absent", std::monostate{}, std::monostate{}, std::monostate{}, "null/null/null"},
        {"filled", QStringLiteral("n"), QByteArray("\x00\x01", 2), true, "text/blob/integer"},
    };
    for (const auto& row : rows) {
        auto item = makeItem(QString::fromLatin1(row.name));
        item->setValue(QStringLiteral("note"), row.note);
        item->setValue(QStringLiteral("payload"), row.payload);
        item->setValue(QStringLiteral("flag"), row.flag);
        ASSERT_TRUE(context().insert(item));
    }
    saveOrFail();
    reopen();

    RawDb raw(path());
    const QStringList types = raw.column(QStringLiteral(
        "SELECT typeof(ZNOTE) || '/' || typeof(ZPAYLOAD) || '/' || typeof(ZFLAG) FROM ZITEM ORDER BY Z_PK"));
    const auto items = fetchItems();
    ASSERT_EQ(items.size(), std::size(rows));
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        const auto& item = items[i];
        // Row i in the file, item i from the unsorted fetch and rows[i] belong together because
        // all three follow the order of insertion.
        EXPECT_EQ(types[static_cast<qsizetype>(i)], QString::fromLatin1(rows[i].storedTypes));
        EXPECT_EQ(isNull(item->value(QStringLiteral("note"))), isNull(rows[i].note));
        EXPECT_EQ(isNull(item->value(QStringLiteral("payload"))), isNull(rows[i].payload));
        EXPECT_EQ(item->value(QStringLiteral("flag")), rows[i].flag);
        // std::get throws on a variant of another kind, so the contents are compared only where a
        // value was written. Qt treats a null and an empty string as equal, so "null qt values"
        // passes even though it comes back as empty text.
        if (!isNull(rows[i].note)) {
            EXPECT_EQ(std::get<QString>(item->value(QStringLiteral("note"))), std::get<QString>(rows[i].note));
        }
        if (!isNull(rows[i].payload)) {
            EXPECT_EQ(std::get<QByteArray>(item->value(QStringLiteral("payload"))),
                      std::get<QByteArray>(rows[i].payload));
        }
    }
}

TEST_F(ContextTest, TextsKeepAByteOrderMarkWhereverItStands)
{
    // U+FEFF at the start of a text can be taken for an encoding mark and dropped by a decoder.
    // The texts have it in front, in the middle, at the end, alone and doubled, so that a loss at
    // any of these places shows. In UTF-8 it is the three bytes EF BB BF, which the hex check
    // expects before "Main Menu".
    const QChar bom(0xFEFF);
    const QStringList texts{bom + QStringLiteral("Main Menu"), QStringLiteral("Main") + bom + QStringLiteral(" Menu"),
                            QStringLiteral("Main Menu") + bom, QString(bom), QString(bom) + bom};
    std::int64_t position = 0;
    for (const QString& text : texts) {
        auto item = makeItem(text, position++);
        item->setValue(QStringLiteral("note"), text);
        ASSERT_TRUE(context().insert(item));
    }
    saveOrFail();
    reopen();

    // Stored as the text's own bytes, and read back as the same text.
    EXPECT_EQ(RawDb(path()).scalar(QStringLiteral("SELECT hex(ZNAME) FROM ZITEM ORDER BY Z_PK LIMIT 1")),
              QStringLiteral("EFBBBF4D61696E204D656E75"));
    // Sorting by position makes item i correspond to texts[i] without relying on the default
    // order.
    const auto items = fetchItems({.sortBy = {SortDescriptor{QStringLiteral("position")}}});
    ASSERT_EQ(items.size(), static_cast<std::size_t>(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[static_cast<std::size_t>(i)]->name(), texts[i]);
        EXPECT_EQ(items[static_cast<std::size_t>(i)]->value(QStringLiteral("note")), StoreValue(texts[i]));
    }
}

// One bad cell costs that attribute its value and nothing more: the fetch succeeds, the row is
// kept and its other attributes are read as usual.
TEST_F(ContextTest, DamagedColumnsReadAsNoValueWithoutFailingTheFetch)
{
    RawDb raw(path());
    // Row by row: the first has an unusable value or NULL in each listed column; the second has
    // values of another form that still convert; the last two hold numbers that do not fit a
    // position.
    ASSERT_EQ(
        raw.exec(QStringLiteral("INSERT INTO ZITEM (ZID, ZNAME, ZPOSITION, ZFLAG, ZSCORE, ZPAYLOAD, ZCREATEDAT) VALUES "
                                "(x'0102', NULL, 'twelve', 'yes', 'high', 'text', 'yesterday'),"
                                "(x'00112233445566778899aabbccddeeff', 7, 3.0, 2, 5, x'', 12.5),"
                                "(NULL, 'big', 1e300, 0.0, NULL, NULL, NULL),"
                                "(NULL, 'fraction', 2.5, NULL, NULL, NULL, NULL)")),
        QString());
    const auto items = fetchItems();
    ASSERT_EQ(items.size(), 4u);

    const auto& damaged = *items[0];
    for (const char* name : {"id", "name", "position", "flag", "score", "payload", "createdAt"})
        EXPECT_TRUE(isNull(damaged.value(QString::fromLatin1(name)))) << name;

    // Conversions that lose nothing are accepted: the real 3.0 becomes the whole number 3, the
    // integer 5 becomes 5.0 and a flag of 2 counts as true. The blob x'' remains empty data and
    // does not turn into no value.
    const auto& coerced = *items[1];
    EXPECT_EQ(coerced.value(QStringLiteral("id")),
              StoreValue(QUuid::fromRfc4122(QByteArray::fromHex("00112233445566778899aabbccddeeff"))));
    EXPECT_EQ(coerced.value(QStringLiteral("name")), StoreValue(QStringLiteral("7"))); // text affinity kept it as text
    EXPECT_EQ(coerced.value(QStringLiteral("position")), StoreValue(std::int64_t(3)));
    EXPECT_EQ(coerced.value(QStringLiteral("flag")), StoreValue(true));
    EXPECT_EQ(coerced.value(QStringLiteral("score")), StoreValue(5.0));
    EXPECT_EQ(coerced.value(QStringLiteral("payload")), StoreValue(QByteArray("")));
    EXPECT_EQ(coerced.value(QStringLiteral("createdAt")), StoreValue(StoreDate{12.5}));

    EXPECT_TRUE(isNull(items[2]->value(QStringLiteral("position")))); // beyond 64-bit range
    EXPECT_EQ(items[2]->value(QStringLiteral("flag")), StoreValue(false));
    EXPECT_TRUE(isNull(items[3]->value(QStringLiteral("position")))); // not a whole number
}

TEST_F(ContextTest, DatesKeepSubMillisecondPrecisionThroughTheFile)
{
    // A date held in whole milliseconds would lose the .0001234 part. A double near 789012345 has
    // steps of roughly a ten-millionth of a second, so it keeps those digits, and the comparison
    // below asks for the exact value.
    const StoreDate precise{789012345.0001234};
    auto item = makeItem(QStringLiteral("precise"));
    item->setValue(QStringLiteral("createdAt"), precise);
    ASSERT_TRUE(context().insert(item));
    saveOrFail();
    reopen();
    EXPECT_EQ(fetchItems().front()->value(QStringLiteral("createdAt")), StoreValue(precise));
}

// All three kinds of pending change are undone together: the edit goes back to its stored value,
// the deleted record is fetched again, and the inserted one is let go by the context.
TEST_F(ContextTest, RollbackRestoresStoredValuesAndForgetsPendingInsertsAndDeletes)
{
    insertSaved({QStringLiteral("original"), QStringLiteral("spared")});
    auto items = fetchItems();
    // Attached before the first write so that it hears both signals. Undoing an edit is announced
    // like any other change, with the attribute's name as the first argument, so observers can
    // refresh.
    QSignalSpy spy(items[0].get(), &ModelObject::changed);
    items[0]->setName(QStringLiteral("draft"));
    context().remove(items[1]);
    auto added = makeItem(QStringLiteral("never"));
    ASSERT_TRUE(context().insert(added));
    ASSERT_TRUE(context().hasChanges());

    context().rollback();
    EXPECT_FALSE(context().hasChanges());
    EXPECT_EQ(items[0]->name(), QStringLiteral("original"));
    ASSERT_EQ(spy.count(), 2); // the write and its undoing
    EXPECT_EQ(spy.at(1).at(0).toString(), QStringLiteral("name"));
    EXPECT_EQ(added->context(), nullptr);
    EXPECT_EQ(names(fetchItems()), (QStringList{QStringLiteral("original"), QStringLiteral("spared")}));
    // Saving after the rollback must write nothing; the count would differ from 2 if the insert or
    // the delete had survived.
    saveOrFail();
    EXPECT_EQ(RawDb(path()).scalar(QStringLiteral("SELECT count(*) FROM ZITEM")), QStringLiteral("2"));
}

// A record works without a context: values can be set and read, but there is no key. Writing an
// equal value still sends a signal, hence two signals for the same name.
TEST_F(ContextTest, UnsavedRecordsHoldValuesAndEveryWriteIsAnnounced)
{
    Item item;
    QSignalSpy spy(&item, &ModelObject::changed);
    item.setName(QStringLiteral("same"));
    item.setName(QStringLiteral("same"));
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(item.context(), nullptr);
    EXPECT_FALSE(item.primaryKey().has_value());

    // Wrong kinds are refused; a whole number is taken for a Double.
    item.setValue(QStringLiteral("position"), QStringLiteral("three"));
    item.setValue(QStringLiteral("nonexistent"), std::int64_t(1));
    item.setValue(QStringLiteral("score"), std::int64_t(4));
    EXPECT_TRUE(isNull(item.value(QStringLiteral("position"))));
    EXPECT_TRUE(isNull(item.value(QStringLiteral("nonexistent"))));
    EXPECT_EQ(item.value(QStringLiteral("score")), StoreValue(4.0));
    EXPECT_EQ(spy.count(), 3);

    Item twin;
    // With no row behind them, two records are the same only if they are one object. Both are
    // blank here apart from what was set on item, and having no key must not make them match.
    EXPECT_TRUE(item.isSameRecord(item));
    EXPECT_FALSE(item.isSameRecord(twin));
}

// The container is destroyed while a context and a record of it are still in use. From then on
// fetch and save report Closed, while values in memory can still be changed.
TEST_F(ContextTest, AContextOutlivingItsContainerFailsInsteadOfTouchingAClosedFile)
{
    insertSaved({QStringLiteral("x")});
    auto other = m_container->makeContext();
    auto held = other->fetch<Item>().value().front();
    m_container.reset();

    auto fetched = other->fetch<Item>();
    ASSERT_FALSE(fetched.ok());
    EXPECT_EQ(fetched.error().kind, StoreError::Kind::Closed);
    held->setName(QStringLiteral("y"));
    auto saved = other->save();
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().kind, StoreError::Kind::Closed);
    // The record outlives its context because the test shares ownership of it. Its context pointer
    // has to become null at this point, or it would be left pointing at a destroyed object.
    other.reset();
    EXPECT_EQ(held->context(), nullptr);
}

namespace {

// A record class of its own for the item table, registered there by mistake.
class Stranger : public ModelObject {
public:
    // Describes itself as an Item record but derives straight from ModelObject, so it cannot be
    // cast to Item. A typed fetch can therefore tell that the registered class is the wrong one.
    Stranger()
        : ModelObject(Item::entityDescription())
    {
    }
};

// Builds a record that carries Item's description without being an Item object, as an untyped
// fetch does before the class is known. The attributes are set by name, and the position of 9 is
// looked for again after the record has been replaced by a typed one.
std::shared_ptr<ModelObject> plainItem(const QString& name)
{
    auto record = makeRecord(Item::entityDescription());
    record->setValue(QStringLiteral("id"), QUuid::createUuid());
    record->setValue(QStringLiteral("name"), name);
    record->setValue(QStringLiteral("position"), std::int64_t(9));
    record->setValue(QStringLiteral("createdAt"), StoreDate::now());
    return record;
}

} // namespace

// An object cannot change its class, so the typed fetch must replace the plain records. Keys,
// values, dirty marks, the pending delete and the pending insert all have to move over to the
// replacements.
TEST_F(ContextTest, TypedFetchAfterAnUntypedOneHandsOutEveryRecordAsItsClass)
{
    insertSaved({QStringLiteral("kept"), QStringLiteral("edited"), QStringLiteral("deleted")});
    // A context with no record class registered yet: the untyped fetch makes plain records.
    auto other = m_container->makeContext();
    std::vector<std::int64_t> keys;
    // Keys are copied and the object is watched weakly, so that nothing in the test keeps a plain
    // record alive once the block below ends. A record still held elsewhere could not be replaced.
    std::weak_ptr<ModelObject> formerPlain;
    {
        auto plain = other->fetch(QStringLiteral("Item"));
        ASSERT_TRUE(plain.ok());
        ASSERT_EQ(plain.value().size(), 3u);
        for (const auto& record : plain.value()) {
            EXPECT_EQ(dynamic_cast<Item*>(record.get()), nullptr);
            keys.push_back(*record->primaryKey());
        }
        formerPlain = plain.value()[0];
        plain.value()[1]->setValue(QStringLiteral("name"), QStringLiteral("edited twice"));
        other->remove(plain.value()[2]);
        // Passed as a temporary, so after this statement the test itself holds no reference to the
        // pending record.
        ASSERT_TRUE(other->insert(plainItem(QStringLiteral("pending"))));
    }

    auto typed = other->fetch<Item>();
    ASSERT_TRUE(typed.ok()) << typed.error().description.toStdString();
    const auto& items = typed.value();
    ASSERT_EQ(names(items),
              (QStringList{QStringLiteral("kept"), QStringLiteral("edited twice"), QStringLiteral("pending")}));
    EXPECT_TRUE(formerPlain.expired()); // replaced, not kept alongside
    EXPECT_EQ(items[0]->primaryKey(), keys[0]);
    EXPECT_EQ(items[1]->primaryKey(), keys[1]);
    EXPECT_FALSE(items[2]->primaryKey().has_value());
    for (const auto& item : items)
        EXPECT_EQ(item->context(), other.get());
    // Dirty marks move over attribute by attribute. Marking everything on the new object as
    // changed would make the next save write columns nobody had edited.
    EXPECT_TRUE(items[1]->isDirty(QStringLiteral("name")));
    EXPECT_FALSE(items[1]->isDirty(QStringLiteral("position")));
    EXPECT_FALSE(items[0]->hasChanges());
    EXPECT_EQ(items[2]->value(QStringLiteral("position")), StoreValue(std::int64_t(9)));
    EXPECT_TRUE(items[0]->isSameRecord(*fetchItems()[0]));

    // Both orders now agree: the untyped fetch hands out the very same objects.
    auto plainAgain = other->fetch(QStringLiteral("Item"));
    ASSERT_TRUE(plainAgain.ok());
    ASSERT_EQ(plainAgain.value().size(), 3u);
    // The typed objects have taken the place of the plain ones in the context, so both kinds of
    // fetch now give the same pointers in the same order.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(plainAgain.value()[i], std::static_pointer_cast<ModelObject>(items[i]));

    // The pending edit, delete and insert are saved as if the records had been typed all along.
    auto saved = other->save();
    ASSERT_TRUE(saved.ok()) << saved.error().description.toStdString();
    RawDb raw(path());
    EXPECT_EQ(raw.column(QStringLiteral("SELECT ZNAME FROM ZITEM ORDER BY Z_PK")),
              (QStringList{QStringLiteral("kept"), QStringLiteral("edited twice"), QStringLiteral("pending")}));
    EXPECT_TRUE(items[2]->primaryKey().has_value());
}

// The replacement needs both values of an edited attribute, the unsaved "draft" and the stored
// "stored". With just the current value carried over, "draft" would pass for the stored one and
// survive the rollback.
TEST_F(ContextTest, TypedFetchUpgradeKeepsStoredValuesForRollback)
{
    insertSaved({QStringLiteral("stored")});
    auto other = m_container->makeContext();
    {
        auto plain = other->fetch(QStringLiteral("Item"));
        ASSERT_TRUE(plain.ok());
        plain.value()[0]->setValue(QStringLiteral("name"), QStringLiteral("draft"));
    }
    auto typed = other->fetch<Item>();
    ASSERT_TRUE(typed.ok()) << typed.error().description.toStdString();
    ASSERT_EQ(names(typed.value()), QStringList{QStringLiteral("draft")});
    other->rollback();
    EXPECT_EQ(typed.value()[0]->name(), QStringLiteral("stored"));
    EXPECT_FALSE(other->hasChanges());
}

// Replacing a record that someone holds or observes would leave them with an object the context no
// longer uses. The typed fetch therefore fails as a whole, even when a single record stands in the
// way, instead of returning a shorter list.
TEST_F(ContextTest, TypedFetchFailsRatherThanLeaveOutRecordsItCannotHandOutAsItsClass)
{
    insertSaved({QStringLiteral("one"), QStringLiteral("two")});
    // The setups return different things, a record or a QObject. std::shared_ptr<void> can own
    // either and still destroys it properly, so one function type serves all the cases.
    struct Case {
        const char* label;
        // Sets up the context so the typed fetch cannot hand out its records; returns what
        // keeps it that way until it is destroyed.
        std::function<std::shared_ptr<void>(ModelContext&)> arrange;
        std::size_t records;
    };
    const Case cases[] = {
        {"plain record still held",
         [](ModelContext& c) -> std::shared_ptr<void> { return c.fetch(QStringLiteral("Item")).value()[1]; }, 2},
        {"plain record observed",
         [](ModelContext& c) -> std::shared_ptr<void> {
             // Nobody holds the record in this case; the connection alone stands in the way.
             // Passing the observer as the connection's context object makes Qt disconnect when
             // the observer is destroyed, which is how releasing it clears the obstacle.
             auto observer = std::make_shared<QObject>();
             QObject::connect(c.fetch(QStringLiteral("Item")).value()[0].get(), &ModelObject::changed, observer.get(),
                              [] {});
             return observer;
         },
         2},
        {"pending plain insert still held",
         [](ModelContext& c) -> std::shared_ptr<void> {
             // The context and the returned pointer share this unsaved record, so the expected
             // total is the two stored rows plus this one.
             auto record = plainItem(QStringLiteral("three"));
             EXPECT_TRUE(c.insert(record));
             return record;
         },
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto other = m_container->makeContext();
        // Whatever is returned has to live until reset() below. Dropped at once, it would no
        // longer block the typed fetch, and the failure could not be seen.
        auto keeper = c.arrange(*other);

        auto typed = other->fetch<Item>();
        ASSERT_FALSE(typed.ok());
        EXPECT_EQ(typed.error().kind, StoreError::Kind::FetchFailed);
        EXPECT_TRUE(typed.error().description.contains(QStringLiteral("Item")))
            << typed.error().description.toStdString();
        // The records are still there and still served untyped.
        {
            // The inner block matters: these pointers hold plain records as well, and if they
            // lived on they would make the retry fail.
            auto plain = other->fetch(QStringLiteral("Item"));
            ASSERT_TRUE(plain.ok());
            EXPECT_EQ(plain.value().size(), c.records);
        }

        // With the obstacle gone the same call succeeds on the same context, so a refused fetch
        // leaves no lasting damage.
        keeper.reset();
        auto retried = other->fetch<Item>();
        ASSERT_TRUE(retried.ok()) << retried.error().description.toStdString();
        EXPECT_EQ(retried.value().size(), c.records);
    }

    // A class registered for the table that is not the one asked for is an error too.
    auto other = m_container->makeContext();
    other->registerFactory(QStringLiteral("Item"), [] { return std::make_shared<Stranger>(); });
    auto typed = other->fetch<Item>();
    ASSERT_FALSE(typed.ok());
    EXPECT_EQ(typed.error().kind, StoreError::Kind::FetchFailed);
    // Asking without a class still works, since a Stranger is a ModelObject and no particular
    // class was promised.
    auto strangers = other->fetch(QStringLiteral("Item"));
    ASSERT_TRUE(strangers.ok());
    EXPECT_EQ(strangers.value().size(), 2u);
}

namespace {

// A hand-made store whose columns were declared with other SQL types than the attributes'.
class MisdeclaredStoreTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // The file is made with SQLite directly, before any container sees it. Declared types
        // steer how SQLite converts what is written: VARCHAR turns numbers into text, INTEGER
        // turns the text '42' into a number, and FLOAT turns '2.5' into a real.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path()).constData(), &db), SQLITE_OK);
        // The result is kept and checked after the connection is closed, because a failing ASSERT
        // returns at once and would otherwise leave it open.
        const int rc =
            sqlite3_exec(db,
                         "CREATE TABLE ZITEM (Z_PK INTEGER PRIMARY KEY, ZID VARCHAR, ZNAME INTEGER, ZPOSITION VARCHAR, "
                         "ZNOTE FLOAT, ZFLAG VARCHAR, ZSCORE VARCHAR, ZPAYLOAD VARCHAR, ZCREATEDAT VARCHAR);"
                         "CREATE TABLE ZTAG (Z_PK INTEGER PRIMARY KEY, ZID BLOB, ZLABEL VARCHAR, ZCREATEDAT TIMESTAMP);"
                         "PRAGMA user_version = 3;",
                         nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK);
    }

    // Opening must accept the tables as they are. If it ran any DDL, the odd column types could be
    // gone and the tests would no longer cover them. Gives null if opening failed, so callers
    // check the result first.
    std::unique_ptr<ModelContainer> openStore()
    {
        auto container = openOrFail(fullPlan());
        if (container) {
            EXPECT_FALSE(container->openReport().ranDDL());
        }
        return container;
    }
};

} // namespace

// The store has to undo the conversions that SQLite makes on the way in. The name "42" lies in an
// INTEGER column and the note "2.5" in a FLOAT one, yet both must come back as text, while numbers
// kept as text must come back as the same numbers.
TEST_F(MisdeclaredStoreTest, SavedValuesReadBackAfterReopen)
{
    const double third = 1.0 / 3.0;
    const double sum = 0.1 + 0.2; // 0.30000000000000004: needs all 17 digits
    // The values test the limits of a detour through text: both ends of the 64-bit range,
    // fractions that need many digits, infinity, and dates that are negative, zero or tiny.
    // Writing sum as 0.3 would read back as a different double and fail the exact comparison.
    const struct {
        StoreValue name, position, note, flag, score, createdAt;
    } rows[] = {
        {QStringLiteral("42"), std::int64_t(42), QStringLiteral("2.5"), true, 2.5, StoreDate{789012345.0001234}},
        {QStringLiteral("plain"), std::int64_t(-7), QStringLiteral("n"), false, sum, StoreDate{-1.25}},
        {QStringLiteral("-3"), std::numeric_limits<std::int64_t>::max(), std::monostate{}, std::monostate{}, third,
         StoreDate::now()},
        {QStringLiteral("big"), std::numeric_limits<std::int64_t>::min(), QStringLiteral("x"), true, -1e300,
         StoreDate{0}},
        {QStringLiteral("inf"), std::int64_t(0), std::monostate{}, false, std::numeric_limits<double>::infinity(),
         StoreDate{1e-7}},
    };
    // All the rows share this id, which is fine because the id attribute does not identify a row.
    const QUuid id = QUuid::createUuid();
    {
        // The block closes the first container before the file is opened again, so the values
        // compared below have been through the file.
        auto container = openStore();
        ASSERT_TRUE(container);
        for (const auto& row : rows) {
            auto item = std::make_shared<Item>();
            item->setValue(QStringLiteral("id"), id);
            item->setValue(QStringLiteral("name"), row.name);
            item->setValue(QStringLiteral("position"), row.position);
            item->setValue(QStringLiteral("note"), row.note);
            item->setValue(QStringLiteral("flag"), row.flag);
            item->setValue(QStringLiteral("score"), row.score);
            item->setValue(QStringLiteral("createdAt"), row.createdAt);
            item->setValue(QStringLiteral("payload"), QByteArray("\x00\x01", 2));
            ASSERT_TRUE(container->mainContext().insert(item));
        }
        auto saved = container->mainContext().save();
        ASSERT_TRUE(saved.ok()) << saved.error().description.toStdString();
    }
    // The columns' declared types turned the numbers into text: that is the case at hand.
    EXPECT_EQ(RawDb(path()).scalar(QStringLiteral("SELECT typeof(ZFLAG) || typeof(ZSCORE) || typeof(ZCREATEDAT) || "
                                                  "typeof(ZPOSITION) FROM ZITEM LIMIT 1")),
              QStringLiteral("texttexttexttext"));

    auto container = openStore();
    ASSERT_TRUE(container);
    const auto items = container->mainContext().fetch<Item>().value();
    ASSERT_EQ(items.size(), std::size(rows));
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        const Item& item = *items[i];
        EXPECT_EQ(item.value(QStringLiteral("id")), StoreValue(id));
        EXPECT_EQ(item.value(QStringLiteral("name")), rows[i].name);
        EXPECT_EQ(item.value(QStringLiteral("position")), rows[i].position);
        EXPECT_EQ(item.value(QStringLiteral("note")), rows[i].note);
        EXPECT_EQ(item.value(QStringLiteral("flag")), rows[i].flag);
        EXPECT_EQ(item.value(QStringLiteral("score")), rows[i].score);
        EXPECT_EQ(item.value(QStringLiteral("createdAt")), rows[i].createdAt);
        EXPECT_EQ(item.value(QStringLiteral("payload")), StoreValue(QByteArray("\x00\x01", 2)));
    }
}

// A cell of another kind is converted when its whole content is a plain form of the wanted kind,
// and otherwise reads as no value. Nothing is trimmed, cut short or rounded to make it fit.
TEST_F(MisdeclaredStoreTest, StoredValuesOfAnotherKindConvertOnlyWhenExact)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Some neighbouring cases mark the border: '12' is a position but '12.0', ' 12' and '12abc'
    // are not; '2' is a true flag but 'true' is not; '-Inf' is a score while 'Inf' is no date; and
    // a UUID written out as text is not read as an id.
    const struct {
        const char* column;
        const char* attribute;
        const char* sqlValue; // as written into the cell by hand
        StoreValue expected;
    } cases[] = {
        {"ZPOSITION", "position", "'12'", std::int64_t(12)},
        {"ZPOSITION", "position", "'-12'", std::int64_t(-12)},
        {"ZPOSITION", "position", "'9223372036854775807'", std::numeric_limits<std::int64_t>::max()},
        {"ZPOSITION", "position", "'9223372036854775808'", std::monostate{}}, // beyond 64 bits
        {"ZPOSITION", "position", "'12.0'", std::monostate{}},
        {"ZPOSITION", "position", "' 12'", std::monostate{}},
        {"ZPOSITION", "position", "'12abc'", std::monostate{}},
        {"ZPOSITION", "position", "''", std::monostate{}},
        {"ZPOSITION", "position", "x'0c'", std::monostate{}},
        {"ZFLAG", "flag", "'1'", true},
        {"ZFLAG", "flag", "'0'", false},
        {"ZFLAG", "flag", "'2'", true},
        {"ZFLAG", "flag", "'yes'", std::monostate{}},
        {"ZFLAG", "flag", "'true'", std::monostate{}},
        {"ZFLAG", "flag", "''", std::monostate{}},
        {"ZSCORE", "score", "'2.5'", 2.5},
        {"ZSCORE", "score", "'12'", 12.0},
        {"ZSCORE", "score", "'1e3'", 1000.0},
        {"ZSCORE", "score", "'-Inf'", -inf},
        {"ZSCORE", "score", "'NaN'", std::monostate{}},
        {"ZSCORE", "score", "'high'", std::monostate{}},
        {"ZSCORE", "score", "'2.5x'", std::monostate{}},
        {"ZSCORE", "score", "'0x10'", std::monostate{}},
        {"ZCREATEDAT", "createdAt", "'12.5'", StoreDate{12.5}},
        {"ZCREATEDAT", "createdAt", "'700000000'", StoreDate{700000000.0}},
        {"ZCREATEDAT", "createdAt", "'Inf'", std::monostate{}},
        {"ZCREATEDAT", "createdAt", "'yesterday'", std::monostate{}},
        {"ZNAME", "name", "7", QStringLiteral("7")},
        {"ZNAME", "name", "-2.5", QStringLiteral("-2.5")},
        {"ZNOTE", "note", "0.1", QStringLiteral("0.1")},
        {"ZNAME", "name", "x'41'", std::monostate{}},
        {"ZPAYLOAD", "payload", "'text'", std::monostate{}},
        {"ZID", "id", "'00112233-4455-6677-8899-aabbccddeeff'", std::monostate{}},
    };
    auto container = openStore();
    ASSERT_TRUE(container);
    RawDb raw(path());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.sqlValue);
        // The table is emptied first, so the fetch finds one row, and of its attributes just the
        // one under test is written.
        ASSERT_EQ(raw.exec(QStringLiteral("DELETE FROM ZITEM; INSERT INTO ZITEM (%1) VALUES (%2)")
                               .arg(QString::fromLatin1(c.column), QString::fromLatin1(c.sqlValue))),
                  QString());
        // SQLite may give the new row the key of the one just deleted. A context kept from the
        // last case could then take it for a record it already knows, whereas a fresh one has to
        // read the cell.
        auto fresh = container->makeContext();
        auto items = fresh->fetch<Item>();
        ASSERT_TRUE(items.ok());
        ASSERT_EQ(items.value().size(), 1u);
        EXPECT_EQ(items.value()[0]->value(QString::fromLatin1(c.attribute)), c.expected);
    }
}

// Runs of digits compare by their value, so "item9" comes before "item10" although '9' is the
// greater character. Case and accents matter once the texts are otherwise equal, and the same goes
// for leading zeros: "file 007" follows "file 7", but "file 08" follows "file 7" because 8 is
// greater.
TEST(TextCollation, OrdersNamesAsPeopleExpect)
{
    const struct {
        const char* lhs;
        const char* rhs;
        int expected;
    } cases[] = {
        {"Ring 2", "ring 10", -1},
        {"ring 10", "Ring 2", 1},
        {"item9", "item10", -1},
        {"apple", "Banana", -1},
        {"a", "A", -1}, // equal but for case: lower case first, never 0
        {"Ring", "Ring 1", -1},
        {"file 007", "file 7", 1},
        {"file 7", "file 08", -1},
        {"e", "\u00e9", -1},
        {"\u00e9", "f", -1},
        {"\u00c9cole", "ecole", 1},
        {"x 2", "x2", -1}, // a space sorts before a digit
        {"2", "a", -1},
        {"", "a", -1},
        {"same", "same", 0},
        {"99999999999999999999999", "100000000000000000000000", -1}, // beyond 64 bits
    };
    for (const auto& c : cases) {
        const QString lhs = QString::fromUtf8(c.lhs);
        const QString rhs = QString::fromUtf8(c.rhs);
        const int result = localizedStandardCompare(lhs, rhs);
        // Only the sign of the result counts, so it is reduced to -1, 0 or 1; for a result of 5
        // that is 1 - 0 = 1. The swapped call must give the opposite sign, since a sort needs a
        // comparison that agrees with itself in both directions.
        EXPECT_EQ((result > 0) - (result < 0), c.expected) << c.lhs << " vs " << c.rhs;
        const int mirrored = localizedStandardCompare(rhs, lhs);
        EXPECT_EQ((mirrored > 0) - (mirrored < 0), -c.expected) << c.rhs << " vs " << c.lhs;
    }
}

TEST(StoreDate, ConvertsToAndFromDateTimesAndRejectsNonsense)
{
    // Zero seconds corresponds to this moment in UTC. The Z in the text matters: without it the
    // time would be read as local, and the result would depend on the machine's time zone.
    const QDateTime reference = QDateTime::fromString(QStringLiteral("2001-01-01T00:00:00Z"), Qt::ISODate);
    EXPECT_EQ(StoreDate::fromDateTime(reference).secondsSinceReference, 0.0);
    EXPECT_EQ(StoreDate{1.5}.toDateTime(), reference.addMSecs(1500));
    // Neither NaN nor 1e300 seconds can be expressed as a date, and the outcome is an invalid
    // QDateTime that callers can test for.
    EXPECT_FALSE(StoreDate{std::nan("")}.toDateTime().isValid());
    EXPECT_FALSE(StoreDate{1e300}.toDateTime().isValid());
    const StoreDate a = StoreDate::now();
    // A plausibility check that needs a correctly set clock: 700000000 seconds are a little over
    // 22 years after the reference.
    EXPECT_GT(a.secondsSinceReference, 700000000.0);
    // QDateTime holds whole milliseconds, so a round trip through it may shift the time by up to
    // 0.001 s. Exact equality cannot be expected here, unlike for dates that go through the file.
    EXPECT_LE(std::fabs(StoreDate::fromDateTime(a.toDateTime()).secondsSinceReference - a.secondsSinceReference),
              0.001);
}

TEST(WholeInt64, TakesOnlyWholeNumbersWithin64Bits)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The upper limit needs care because the largest 64-bit integer, 2^63 - 1, has no exact double
    // and rounds up to 2^63. A check for "not above the maximum" made in doubles would let 2^63
    // through, and converting it is undefined in C++. The lower limit, -2^63, is exact and is
    // included.
    const struct {
        double value;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {12.0, 12},
        {-7.0, -7},
        {-0.0, 0},
        {2.5, std::nullopt},
        {-0.5, std::nullopt},
        {std::nan(""), std::nullopt},
        {inf, std::nullopt},
        {-inf, std::nullopt},
        {-9223372036854775808.0, std::numeric_limits<std::int64_t>::min()}, // -2^63 fits
        {9223372036854774784.0, 9223372036854774784LL}, // the largest double below 2^63
        {9223372036854775808.0, std::nullopt}, // 2^63 is one past the range
        {-9223372036854777856.0, std::nullopt}, // the next double below -2^63
        {1e300, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wholeInt64(c.value), c.expected) << c.value;
}
