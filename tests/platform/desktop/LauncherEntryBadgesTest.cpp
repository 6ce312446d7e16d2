// The launcher-entry listener on the private session bus of scripts/test-services: programs that
// stay on the bus are second connections of this process, programs that send once and leave
// are `gdbus emit` runs.
#include "platform/desktop/LauncherEntryBadges.h"

#include "support/LauncherEntryPublisher.h"
#include "support/TestServices.h"

#include "QtPrinters.h"

#include <QDBusConnection>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace quorbi;
using desktop::LauncherEntry;
using desktop::LauncherEntryBadges;

namespace {

// An upper bound and not a delay: the waits end as soon as their condition holds, so only a
// failing test takes the full five seconds.
constexpr int waitMs = 5000;

using Peer = quorbi::testing::LauncherEntryPublisher;

// The count is wrapped as qint64 so that it travels as a D-Bus int64. A plain int literal would go
// out as an int32.
QVariantMap shown(qint64 count)
{
    return {{QStringLiteral("count"), QVariant::fromValue(count)}, {QStringLiteral("count-visible"), true}};
}

// `gdbus emit` of one Update signal with the given argument texts (GVariant notation).
bool gdbusEmit(const QStringList& arguments, const QString& signal = QStringLiteral("Update"))
{
    // Waiting for the process does not run this thread's event loop, so the listener handles the
    // signal only in a later waitFor().
    QProcess gdbus;
    gdbus.start(QStringLiteral("gdbus"),
                QStringList{QStringLiteral("emit"), QStringLiteral("--session"), QStringLiteral("--object-path"),
                            QStringLiteral("/com/example/x"), QStringLiteral("--signal"),
                            LauncherEntryBadges::interfaceName + QLatin1Char('.') + signal}
                    + arguments);
    // The exit code means something only after a normal exit, so a crash or a timeout has to be
    // ruled out first.
    return gdbus.waitForFinished(waitMs) && gdbus.exitStatus() == QProcess::NormalExit && gdbus.exitCode() == 0;
}

// Looks by identifier alone and returns the first match. When two senders publish for one
// application this does not tell them apart, so such a test has to look at entries() itself. The
// result is a copy and stays as it was when the listener changes.
std::optional<LauncherEntry> entryFor(const LauncherEntryBadges& badges, const QString& identifier)
{
    for (const LauncherEntry& entry : badges.entries()) {
        if (entry.identifier == identifier)
            return entry;
    }
    return std::nullopt;
}

// Keeps the order of entries(), which the test of the entry limit relies on.
QStringList identifiers(const LauncherEntryBadges& badges)
{
    QStringList ids;
    for (const LauncherEntry& entry : badges.entries())
        ids << entry.identifier;
    return ids;
}

// Every test has a listener of its own, started before any peer sends, so no signal is missed and
// no entry is carried over from another test.
class LauncherEntryBadgesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QUORBI_REQUIRE_SERVICE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), "The private session bus");
        listener = std::make_unique<LauncherEntryBadges>(QDBusConnection::sessionBus());
        QString error;
        ASSERT_TRUE(listener->start(&error)) << error.toStdString();
        ASSERT_TRUE(listener->isListening());
    }

    // Runs the event loop while it polls the condition. The listener is notified through that
    // loop, so a plain sleep would never see a change.
    bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, waitMs); }

    std::unique_ptr<LauncherEntryBadges> listener;
};

// Parsing a URI needs no bus, so this is a plain test without the fixture.
TEST(LauncherEntryUri, OnlyApplicationDesktopUrisNameAnIdentifier)
{
    struct Case {
        const char* uri;
        const char* identifier; // null: ignored
    };
    const Case cases[] = {
        {"application://org.gnome.Evolution.desktop", "org.gnome.Evolution"},
        {"application://firefox-esr.desktop", "firefox-esr"},
        {"application://.desktop", nullptr},
        {"application://org.gnome.Evolution", nullptr},
        {"file:///usr/share/applications/firefox-esr.desktop", nullptr},
        {"Application://firefox-esr.desktop", nullptr},
        {"firefox-esr.desktop", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const auto identifier = LauncherEntryBadges::identifierFromUri(QString::fromLatin1(c.uri));
        if (c.identifier) {
            EXPECT_EQ(identifier, std::optional<QString>(QString::fromLatin1(c.identifier))) << c.uri;
        } else {
            // A refused URI gives no value at all, which differs from an empty identifier.
            EXPECT_FALSE(identifier) << c.uri;
        }
    }
}

TEST_F(LauncherEntryBadgesTest, UpdatesAreMergedPerSenderAndUriAndGoWithTheirSender)
{
    Peer mail;
    ASSERT_TRUE(mail.isConnected());
    const QString uri = QStringLiteral("application://org.gnome.Evolution.desktop");

    // The object path is given only here. The later updates leave it out and still reach the same
    // entry, which is found by sender and URI.
    ASSERT_TRUE(mail.send(uri, shown(3), QStringLiteral("/org/gnome/Evolution")));
    ASSERT_TRUE(waitFor([&] { return entryFor(*listener, QStringLiteral("org.gnome.Evolution")).has_value(); }));
    auto entry = *entryFor(*listener, QStringLiteral("org.gnome.Evolution"));
    EXPECT_EQ(entry.sender, mail.uniqueName());
    EXPECT_EQ(entry.uri, uri);
    EXPECT_EQ(entry.count, std::optional<std::int64_t>(3));
    EXPECT_TRUE(entry.countVisible);

    // Only the count changes; visibility is kept from before. Unknown keys are ignored.
    ASSERT_TRUE(mail.send(
        uri, {{QStringLiteral("count"), QVariant::fromValue<qint64>(12)}, {QStringLiteral("progress"), 0.5}}));
    // The entry is dereferenced without a check. That holds because the wait above saw it appear
    // and its sender is still on the bus.
    ASSERT_TRUE(waitFor([&] { return entryFor(*listener, QStringLiteral("org.gnome.Evolution"))->count == 12; }));
    EXPECT_TRUE(entryFor(*listener, QStringLiteral("org.gnome.Evolution"))->countVisible);

    // The reverse of the step before: only the visibility is sent, and the count of 12 has to
    // survive.
    ASSERT_TRUE(mail.send(uri, {{QStringLiteral("count-visible"), false}}));
    ASSERT_TRUE(waitFor([&] { return !entryFor(*listener, QStringLiteral("org.gnome.Evolution"))->countVisible; }));
    EXPECT_EQ(entryFor(*listener, QStringLiteral("org.gnome.Evolution"))->count, std::optional<std::int64_t>(12));

    // A second program publishing for the same application has an entry of its own.
    Peer other;
    // The URI is the same as before, so a listener keyed by URI alone would overwrite the first
    // entry and stay at a size of one.
    ASSERT_TRUE(other.send(uri, shown(1)));
    ASSERT_TRUE(waitFor([&] { return listener->entries().size() == 2; }));

    // Created only now, so that the spy counts the changes caused by the departure and not those
    // of the updates above.
    QSignalSpy changes(listener.get(), &LauncherEntryBadges::entriesChanged);
    mail.leave();
    ASSERT_TRUE(waitFor([&] { return listener->entries().size() == 1; }));
    // The size alone would not show which entry went, so the sender of the remaining one is
    // compared.
    EXPECT_EQ(listener->entries().first().sender, other.uniqueName());
    EXPECT_GE(changes.count(), 1);
}

TEST_F(LauncherEntryBadgesTest, EveryIntegerTypeIsACountAndOtherTypesAreIgnored)
{
    struct Case {
        const char* what;
        QVariant count;
        // A QVariant and not a bool, so that a case can send visibility with the wrong type.
        QVariant visible;
        std::optional<std::int64_t> expectedCount;
        bool expectedVisible;
    };
    // The values sit where a narrower or signed reading would go wrong: 40000 is above the int16
    // maximum of 32767, and 4000000000 is above the int32 maximum of 2147483647. The largest
    // uint64 does not fit in the count and is held at the int64 maximum. A key of the wrong type
    // is dropped alone: a text count leaves no count but still a visible entry, and the number 1
    // as visibility leaves it false.
    const Case cases[] = {
        {"byte", QVariant::fromValue<uchar>(7), true, 7, true},
        {"int16", QVariant::fromValue<short>(-2), true, -2, true},
        {"uint16", QVariant::fromValue<ushort>(40000), true, 40000, true},
        {"int32", QVariant::fromValue<int>(5), true, 5, true},
        {"uint32", QVariant::fromValue<uint>(4000000000u), true, 4000000000LL, true},
        {"int64", QVariant::fromValue<qint64>(-9), true, -9, true},
        {"uint64 beyond int64", QVariant::fromValue<quint64>(18446744073709551615ull), true,
         std::numeric_limits<std::int64_t>::max(), true},
        {"a text count", QStringLiteral("5"), true, std::nullopt, true},
        {"a double count", 5.0, true, std::nullopt, true},
        {"visibility as a number", QVariant::fromValue<int>(3), 1, 3, false},
    };
    Peer peer;
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own application. With a shared one, the updates would be merged, and
        // an ignored count would show the value of the case before it.
        const QString id = QStringLiteral("org.example.Type%1").arg(n++);
        ASSERT_TRUE(peer.send(QStringLiteral("application://%1.desktop").arg(id),
                              {{QStringLiteral("count"), c.count}, {QStringLiteral("count-visible"), c.visible}}));
        ASSERT_TRUE(waitFor([&] { return entryFor(*listener, id).has_value(); })) << c.what;
        const LauncherEntry entry = *entryFor(*listener, id);
        EXPECT_EQ(entry.count, c.expectedCount) << c.what;
        EXPECT_EQ(entry.countVisible, c.expectedVisible) << c.what;
    }
}

TEST_F(LauncherEntryBadgesTest, ASenderThatLeavesAtOnceHasItsEntryAppearAndGo)
{
    QUORBI_REQUIRE_SERVICE(QStandardPaths::findExecutable(QStringLiteral("gdbus")), "gdbus");
    // Every change is recorded as it is signalled, because the entry may come and go within one
    // turn of the event loop, where polling entries() would miss it.
    QStringList seen;
    QObject::connect(listener.get(), &LauncherEntryBadges::entriesChanged, listener.get(),
                     [&] { seen << identifiers(*listener); });
    // This is GVariant text: the inner quotes mark strings, and the angle brackets wrap each value
    // in a variant, which gives the dictionary its a{sv} type.
    ASSERT_TRUE(gdbusEmit({QStringLiteral("'application://org.example.Once.desktop'"),
                           QStringLiteral("{'count': <int64 4>, 'count-visible': <true>}")}));
    ASSERT_TRUE(waitFor([&] { return seen.contains(QStringLiteral("org.example.Once")); })) << "it appears";
    ASSERT_TRUE(waitFor([&] { return !entryFor(*listener, QStringLiteral("org.example.Once")); })) << "and goes";
}

TEST_F(LauncherEntryBadgesTest, MalformedSignalsAreIgnored)
{
    QUORBI_REQUIRE_SERVICE(QStandardPaths::findExecutable(QStringLiteral("gdbus")), "gdbus");
    const QString longUri = QStringLiteral("application://")
        + QString(LauncherEntryBadges::maxUriBytes + 1 - 22, QLatin1Char('a')) + QStringLiteral(".desktop");
    ASSERT_EQ(longUri.toUtf8().size(), LauncherEntryBadges::maxUriBytes + 1);
    // The first five have the wrong argument types or number. The other four have the right types
    // but a URI that is refused: another scheme, no suffix, no name, or too long.
    const QList<QStringList> malformed = {
        {QStringLiteral("'application://org.example.Bad.desktop'")}, // one argument
        {QStringLiteral("'application://org.example.Bad.desktop'"), QStringLiteral("5")}, // not a dictionary
        {QStringLiteral("'application://org.example.Bad.desktop'"), QStringLiteral("{'count': <int64 4>}"),
         QStringLiteral("1")}, // three arguments
        {QStringLiteral("5"), QStringLiteral("{'count': <int64 4>}")}, // the URI is no text
        {QStringLiteral("'application://org.example.Bad.desktop'"),
         QStringLiteral("{'count': 'four'}")}, // a{ss} instead of a{sv}
        {QStringLiteral("'file:///usr/share/applications/org.example.Bad.desktop'"),
         QStringLiteral("{'count': <int64 4>}")},
        {QStringLiteral("'application://org.example.Bad'"), QStringLiteral("{'count': <int64 4>}")},
        {QStringLiteral("'application://.desktop'"), QStringLiteral("{'count': <int64 4>}")},
        {QLatin1Char('\'') + longUri + QLatin1Char('\''), QStringLiteral("{'count': <int64 4>}")},
    };
    // Has to exist before the first signal is sent, since the exact count at the end covers the
    // whole run.
    QSignalSpy changes(listener.get(), &LauncherEntryBadges::entriesChanged);
    // Checks that gdbus did send the signal. Otherwise a case could pass just because nothing
    // reached the bus.
    for (const QStringList& arguments : malformed)
        ASSERT_TRUE(gdbusEmit(arguments)) << arguments.join(QLatin1Char(' ')).toStdString();

    // The bus delivers in the order it received: once this lands, every signal before it has.
    Peer peer;
    ASSERT_TRUE(peer.send(QStringLiteral("application://org.example.Good.desktop"), shown(1)));
    ASSERT_TRUE(waitFor([&] { return entryFor(*listener, QStringLiteral("org.example.Good")).has_value(); }));
    EXPECT_EQ(changes.count(), 1) << "only the good signal changed anything";
    EXPECT_EQ(identifiers(*listener), QStringList{QStringLiteral("org.example.Good")});
}

TEST_F(LauncherEntryBadgesTest, AUriOfExactlyTheLimitIsTaken)
{
    // The counterpart of the overlong URI above: 14 bytes, then the limit minus 22, then 8 add up
    // to the limit itself, which is still accepted.
    const QString id = QString(LauncherEntryBadges::maxUriBytes - 22, QLatin1Char('b'));
    const QString uri = QStringLiteral("application://") + id + QStringLiteral(".desktop");
    ASSERT_EQ(uri.toUtf8().size(), LauncherEntryBadges::maxUriBytes);
    Peer peer;
    ASSERT_TRUE(peer.send(uri, shown(2)));
    ASSERT_TRUE(waitFor([&] { return entryFor(*listener, id).has_value(); }));
}

TEST_F(LauncherEntryBadgesTest, AtMostTheLimitOfEntriesTheLeastRecentlyUpdatedGoingFirst)
{
    Peer peer;
    const auto uriOf = [](int i) { return QStringLiteral("application://org.example.App%1.desktop").arg(i); };
    // One peer sends them all in order, so App0 starts as the least recently updated entry and the
    // list is exactly full.
    for (int i = 0; i < LauncherEntryBadges::maxEntries; ++i)
        ASSERT_TRUE(peer.send(uriOf(i), shown(i)));
    // Waiting for the size works only up to here. Once the list is full, a new entry pushes out an
    // old one and the size stays the same.
    ASSERT_TRUE(waitFor([&] { return listener->entries().size() == LauncherEntryBadges::maxEntries; }));

    // App0 is updated again, so App1 is now the least recently updated.
    ASSERT_TRUE(peer.send(uriOf(0), shown(100)));
    // One application more than fits, which forces one entry out.
    ASSERT_TRUE(peer.send(uriOf(LauncherEntryBadges::maxEntries), shown(1)));
    // The name is written out and matches the URI sent above only while maxEntries is 256. A
    // change of the limit has to be followed here.
    ASSERT_TRUE(waitFor([&] { return entryFor(*listener, QStringLiteral("org.example.App256")).has_value(); }));

    const QStringList ids = identifiers(*listener);
    EXPECT_EQ(ids.size(), LauncherEntryBadges::maxEntries);
    EXPECT_FALSE(ids.contains(QStringLiteral("org.example.App1")));
    // The list runs from the least to the most recently updated: App1 is gone, App2 to App255 keep
    // their order, and App0 and App256 follow. That is 254 entries plus 2, again 256.
    EXPECT_EQ(ids.first(), QStringLiteral("org.example.App2"));
    EXPECT_EQ(ids.mid(ids.size() - 2),
              (QStringList{QStringLiteral("org.example.App0"), QStringLiteral("org.example.App256")}));
}

} // namespace
