// The Release Notes page: its states and outcome lines without a configured address, against
// the PostgreSQL server with TLS of scripts/test-services (trusted and untrusted CA), Retry and
// the fate of reads that end after the page is gone; the card's parts and the kinds' styles.
#include "SettingsPageFixture.h"

#include "components/Appearance.h"
#include "settings/logs/ReleaseNoteCard.h"
#include "settings/logs/ReleaseNoteTypeConfig.h"
#include "settings/logs/ReleaseNotesTabView.h"
#include "support/TestServices.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTest>
#include <QTimeZone>
#include <QUrl>

#include <cstdio>
#include <unistd.h>

using namespace quorbi;

namespace {

// Standard output redirected into a file for the test's length, read back line by line.
class StdoutCapture {
public:
    // Flushes first, so text buffered before the capture still goes to the old output and not into
    // the file.
    StdoutCapture()
    {
        std::fflush(stdout);
        // Opening creates the file and gives it the descriptor that dup2 needs below.
        m_file.open();
        // Keeps the original output alive under a second descriptor, for restore() to put back.
        m_saved = ::dup(STDOUT_FILENO);
        ::dup2(m_file.handle(), STDOUT_FILENO);
    }
    // Runs before the members are destroyed, so standard output has left the temporary file by the
    // time that file is removed.
    ~StdoutCapture() { restore(); }
    // Returns everything captured since construction, not just what is new since the last call.
    // Tests that call it twice therefore expect running totals.
    QStringList lines()
    {
        std::fflush(stdout);
        // A second handle on the same file has its own read position. Reading through m_file would
        // move the offset that standard output writes at.
        QFile reader(m_file.fileName());
        if (!reader.open(QIODevice::ReadOnly)) {
            return {};
        }
        // Skipping empty parts drops the piece after the final newline, so the list's size equals
        // the number of non-blank lines.
        QStringList lines = QString::fromUtf8(reader.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // gtest's own lines never reach here: it prints from the test body only on failure.
        return lines;
    }

private:
    // Can be called repeatedly: after the first call m_saved is -1 and nothing more happens.
    void restore()
    {
        if (m_saved >= 0) {
            // Captured text still in the buffer must reach the file before the descriptor is
            // switched back.
            std::fflush(stdout);
            ::dup2(m_saved, STDOUT_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

class ReleaseNotesPageTest : public SettingsPageTest {
protected:
    // Set before a test body builds its page, so widgets take their size hints from one named
    // font.
    ReleaseNotesPageTest() { QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10)); }

    static void save(QWidget& widget, const QString& name)
    {
        // Saving an image does not create missing directories, so the whole path is made first.
        QDir().mkpath(QStringLiteral(QUORBI_SETTINGS_ARTIFACTS));
        // Let the posted layout requests run, as they would before the window paints.
        QCoreApplication::processEvents();
        // A second pass for requests that handling the first ones may have posted.
        QCoreApplication::processEvents();
        widget.grab().save(QStringLiteral(QUORBI_SETTINGS_ARTIFACTS "/") + name + QStringLiteral(".png"));
    }
    // Runs the event loop while waiting, which lets the read deliver its answer. Gives false after
    // 60 seconds, and returns at once if no read is under way, so the page must be shown or
    // retried first.
    static bool waitUntilNotLoading(const ReleaseNotesTabView& page)
    {
        return QTest::qWaitFor([&] { return !page.isLoading(); }, 60000);
    }
};

TEST_F(ReleaseNotesPageTest, WithoutAnAddressTheReadFailsAndRetryReadsAgain)
{
    StdoutCapture output;
    SettingsPageContext context = pageContext();
    // With no address the read fails without needing a server, yet still passes through the
    // loading state.
    context.releaseNotesDatabaseURL.clear();
    ReleaseNotesTabView page(context);
    // Building the page starts no read; showing it does.
    EXPECT_EQ(page.state(), ReleaseNotesTabView::State::empty);
    page.resize(656, 440);
    page.show();
    // The failure is not delivered inside show(), so the loading state can be seen here.
    EXPECT_EQ(page.state(), ReleaseNotesTabView::State::loading);
    ASSERT_TRUE(waitUntilNotLoading(page));
    EXPECT_EQ(page.state(), ReleaseNotesTabView::State::failure);
    EXPECT_EQ(page.errorMessage(), QStringLiteral("Invalid database connection string"));
    ASSERT_NE(page.retryButton(), nullptr);
    // One failed read writes exactly two lines: the error's case name, then its description.
    EXPECT_EQ(output.lines(),
              (QStringList{"❌ Error loading release notes: invalidConnectionString",
                           "❌ Error description: Invalid database connection string"}));
    save(page, QStringLiteral("release-notes-failure"));

    // Shown anew while failed: no new read.
    page.hide();
    page.show();
    EXPECT_EQ(page.state(), ReleaseNotesTabView::State::failure);

    page.retryButton()->click();
    EXPECT_EQ(page.state(), ReleaseNotesTabView::State::loading);
    // The old message goes as soon as the new read starts, not when it ends.
    EXPECT_FALSE(page.errorMessage().has_value());
    ASSERT_TRUE(waitUntilNotLoading(page));
    EXPECT_EQ(page.state(), ReleaseNotesTabView::State::failure);
    // Two lines from the first read and two from the retry, as the capture accumulates.
    EXPECT_EQ(output.lines().size(), 4);
}

// The two scopes differ in which read is pending when the page is destroyed: first the one started
// by showing, whose outcome is dropped in silence, then the one started by Retry, whose outcome is
// still written.
TEST_F(ReleaseNotesPageTest, AppearanceReadIsDroppedWithThePageRetryReadStillWritesItsLines)
{
    StdoutCapture output;
    SettingsPageContext context = pageContext();
    // The program's reader, which outlives the pages (and their window) as it does there.
    ReleaseNotesService program{QString()};
    // The service is declared ahead of both scopes, so a read can end after its page is gone.
    context.releaseNotes = &program;
    {
        ReleaseNotesTabView page(context);
        page.show();
        // The scope closes with the read still pending, which is the situation under test; hence
        // an assertion that stops the test otherwise.
        ASSERT_EQ(page.state(), ReleaseNotesTabView::State::loading);
    }
    // Give the dropped read every chance to answer.
    QTest::qWait(50);
    EXPECT_TRUE(output.lines().isEmpty());

    {
        ReleaseNotesTabView page(context);
        page.show();
        // The read from showing must finish first, as the Retry button is looked up only in the
        // failed state. It accounts for the first two lines.
        ASSERT_TRUE(waitUntilNotLoading(page));
        ASSERT_NE(page.retryButton(), nullptr);
        page.retryButton()->click();
    }
    // Two lines from the second page's first read plus two from the retry that outlived it. The
    // wait is on the output, since no page is left to ask.
    EXPECT_TRUE(QTest::qWaitFor([&] { return output.lines().size() == 4; }, 10000))
        << output.lines().join('\n').toStdString();
}

class ReleaseNotesServerPageTest : public ReleaseNotesPageTest {
protected:
    void SetUp() override
    {
        port = qEnvironmentVariable("QUORBI_TEST_PG_PORT");
        QUORBI_REQUIRE_SERVICE(port, "the PostgreSQL server with TLS");
    }
    // User and password are percent-encoded, so a character such as "@" becomes "%40" and does not
    // end that part of the address early. The four values go through one arg() call, which does
    // not scan inserted text again; chained calls could take the "%40" for a placeholder.
    QString address(const QString& database) const
    {
        const auto encoded = [](const QString& text) { return QString::fromUtf8(QUrl::toPercentEncoding(text)); };
        return QStringLiteral("postgresql://%1:%2@localhost:%3/%4")
            .arg(encoded(qEnvironmentVariable("QUORBI_TEST_PG_USER")),
                 encoded(qEnvironmentVariable("QUORBI_TEST_PG_PASSWORD")), port, database);
    }
    // The variable holds the certificate bundle that the connection is to trust, so one server can
    // be met with a matching or a foreign authority.
    static ReleaseNotesService::Options trusting(const char* variable)
    {
        ReleaseNotesService::Options options;
        options.certificateBundle = qEnvironmentVariable(variable);
        return options;
    }
    QString port;
};

TEST_F(ReleaseNotesServerPageTest, TimelineInTheServersOrder)
{
    StdoutCapture output;
    SettingsPageContext context = pageContext();
    context.releaseNotesDatabaseURL = address(QStringLiteral("notes"));

    // What the server answers, read directly, to compare the page's order with.
    ReleaseNotesService direct(context.releaseNotesDatabaseURL, trusting("QUORBI_TEST_TLS_CA"));
    std::optional<ReleaseNotesService::Outcome> expected;
    // Declared after the result it accompanies, so it is destroyed before that result.
    QObject guard;
    direct.fetchReleaseNotes(&guard, [&](ReleaseNotesService::Outcome outcome) { expected = std::move(outcome); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return expected.has_value(); }, 60000));
    // Checked before value() is used in the comparison below.
    ASSERT_TRUE(expected->ok());

    ReleaseNotesTabView page(context, trusting("QUORBI_TEST_TLS_CA"));
    page.resize(656, 440);
    page.show();
    ASSERT_TRUE(waitUntilNotLoading(page));
    ASSERT_EQ(page.state(), ReleaseNotesTabView::State::timeline);
    const QList<ReleaseNoteCard*> cards = page.cards();
    // A fatal check, since the loop and the last output line both count on these 50 cards.
    ASSERT_EQ(cards.size(), 50);
    for (qsizetype i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i]->note().id, expected->value().at(i).id) << i;
        // The line joins a card to the next one, so cards 0 to 48 show it and card 49 does not.
        EXPECT_EQ(cards[i]->showsTimeline(), i < cards.size() - 1) << i;
    }
    // Only the last line is compared; the direct read and the page's read share this capture.
    EXPECT_EQ(output.lines().mid(output.lines().size() - 1), QStringList{"✅ Successfully loaded 50 release notes"});
    save(page, QStringLiteral("release-notes-timeline-light"));

    // Starts from the page's own palette and replaces the window, base and text colours, leaving
    // the other roles as they were.
    QPalette dark = page.palette();
    dark.setColor(QPalette::Window, QColor(40, 40, 42));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    dark.setColor(QPalette::Base, QColor(30, 30, 32));
    dark.setColor(QPalette::Text, QColor(235, 235, 235));
    dark.setColor(QPalette::PlaceholderText, QColor(150, 150, 155));
    ReleaseNotesTabView darkPage(context, trusting("QUORBI_TEST_TLS_CA"));
    darkPage.setPalette(dark);
    darkPage.setAutoFillBackground(true);
    darkPage.resize(656, 440);
    // Guards the picture: the colours above must count as dark before the page is shown and
    // rendered.
    ASSERT_TRUE(isDarkAppearance(darkPage.palette()));
    darkPage.show();
    ASSERT_TRUE(waitUntilNotLoading(darkPage));
    save(darkPage, QStringLiteral("release-notes-timeline-dark"));
}

// Address and database match the timeline test; only the certificate authority differs, so the
// failure comes from the certificate check. The page reports it as a general connection failure.
TEST_F(ReleaseNotesServerPageTest, UntrustedServerFailsToConnect)
{
    StdoutCapture output;
    SettingsPageContext context = pageContext();
    context.releaseNotesDatabaseURL = address(QStringLiteral("notes"));
    ReleaseNotesTabView page(context, trusting("QUORBI_TEST_TLS_UNTRUSTED_CA"));
    page.show();
    ASSERT_TRUE(waitUntilNotLoading(page));
    EXPECT_EQ(page.errorMessage(), QStringLiteral("Failed to connect to database"));
    EXPECT_EQ(output.lines(),
              (QStringList{"❌ Error loading release notes: connectionFailed",
                           "❌ Error description: Failed to connect to database"}));
}

TEST(ReleaseNoteTypeConfigTest, KindsByLowerCasedExactName)
{
    // Case is ignored but nothing is trimmed or normalised: "BugFix" matches, while "bug fix",
    // "bug-fix" and "feature " with its trailing space fall back to Announcement, as does the
    // empty type.
    const struct {
        const char* type;
        const char* label;
        const char* icon;
    } cases[] = {
        {"feature", "Feature", "shippingbox.fill"},
        {"FEATURE", "Feature", "shippingbox.fill"},
        {"BugFix", "Bug Fix", "ladybug.fill"},
        {"improvement", "Improvement", "bolt.fill"},
        {"bug fix", "Announcement", "megaphone.fill"},
        {"bug-fix", "Announcement", "megaphone.fill"},
        {"feature ", "Announcement", "megaphone.fill"},
        {"", "Announcement", "megaphone.fill"},
        {"announcement", "Announcement", "megaphone.fill"},
    };
    for (const auto& c : cases) {
        const ReleaseNoteTypeConfig config = ReleaseNoteTypeConfig::forType(QString::fromUtf8(c.type));
        EXPECT_EQ(config.label, QString::fromUtf8(c.label)) << c.type;
        EXPECT_EQ(config.icon, QString::fromUtf8(c.icon)) << c.type;
        EXPECT_EQ(config.textColor, config.dotColor);
        // rgb() leaves out alpha, so this compares the hue alone; the opacity follows separately.
        EXPECT_EQ(config.backgroundColor.rgb(), config.textColor.rgb());
        // The tolerance allows for rounded alpha: 26 of 255 is about 0.102.
        EXPECT_NEAR(config.backgroundColor.alphaF(), 0.1, 0.005);
    }
    EXPECT_EQ(ReleaseNoteTypeConfig::forType(QStringLiteral("feature")).textColor, QColor::fromRgbF(0, 0.478f, 1));
}

TEST(ReleaseNoteCardTest, BadgesDateAndCommentsFollowTheNote)
{
    ReleaseNote note;
    note.id = 7;
    // Markup in a title must appear literally, so the label has to be plain text; QLabel's
    // automatic format would render it as italics.
    note.title = QStringLiteral("<i>Title</i>");
    note.content = QStringLiteral("Line one\nLine two");
    note.type = QStringLiteral("bugfix");
    // Noon in the system's zone keeps the local calendar day well away from midnight.
    note.createdAt = QDateTime(QDate(2024, 5, 6), QTime(12, 0), QTimeZone::systemTimeZone());
    note.commentsCount = 0;

    // No version and no comments: neither label is created at all, rather than created and hidden.
    ReleaseNoteCard bare(note, false);
    EXPECT_EQ(bare.versionBadge(), nullptr);
    EXPECT_EQ(bare.commentsLabel(), nullptr);
    EXPECT_EQ(ReleaseNoteCard::formattedDate(note, QStringLiteral("en_US")), QStringLiteral("May 6, 2024"));
    EXPECT_EQ(bare.kindBadge()->accessibleName(), QStringLiteral("Bug Fix"));
    const QList<QLabel*> labels = bare.findChildren<QLabel*>();
    const bool titleIsPlain = std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
        return label->text() == QStringLiteral("<i>Title</i>") && label->textFormat() == Qt::PlainText;
    });
    EXPECT_TRUE(titleIsPlain);

    // A version that is present but empty is treated like an absent one.
    note.version = QString();
    ReleaseNoteCard emptyVersion(note, false);
    EXPECT_EQ(emptyVersion.versionBadge(), nullptr);

    note.version = QStringLiteral("2.1");
    // Once a release date is set it takes precedence over the creation date: the text changes from
    // May 6 to Jul 1.
    note.releaseDate = QDateTime(QDate(2024, 7, 1), QTime(12, 0), QTimeZone::systemTimeZone());
    note.commentsCount = 12;
    ReleaseNoteCard full(note, true);
    ASSERT_NE(full.versionBadge(), nullptr);
    EXPECT_EQ(full.versionBadge()->text(), QStringLiteral("2.1"));
    ASSERT_NE(full.commentsLabel(), nullptr);
    EXPECT_EQ(full.commentsLabel()->text(), QStringLiteral("12"));
    EXPECT_EQ(ReleaseNoteCard::formattedDate(note, QStringLiteral("en_US")), QStringLiteral("Jul 1, 2024"));

    // The card leaves 32 below itself only with the line under its dot.
    full.resize(600, full.heightForWidth(600) > 0 ? full.heightForWidth(600) : full.sizeHint().height());
    bare.resize(600, bare.sizeHint().height());
    // A lower bound, because the card's surroundings may add height beyond the 32.
    EXPECT_GE(full.sizeHint().height() - full.card()->sizeHint().height(), 32);
}

} // namespace
