// The configuration viewer over a manual scheduler: when it parses, its faces, the retries and
// their log lines, results that arrive too late, the collapsible rows and their keys.
#include "ConfigDocumentFixture.h"

#include "components/AnimationEngine.h"
#include "components/CollapsibleArrayRow.h"
#include "components/CollapsibleHeader.h"
#include "components/CollapsibleHotkeysGroup.h"
#include "components/CollapsibleJSONContent.h"
#include "components/CollapsibleJSONView.h"
#include "components/CollapsibleScalarGroup.h"
#include "components/DisclosureSpring.h"
#include "components/IconDataRow.h"
#include "platform/log/LogLevel.h"
#include "platform/log/LogStore.h"
#include "shared/AppLogger.h"

#include "support/FakeClock.h"
#include "support/ManualScheduler.h"

#include "QtPrinters.h"

#include <QAccessible>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

using namespace quorbi;
using namespace std::chrono_literals;

namespace {

// Fixture that drives the viewer with a hand-moved scheduler and animation clock, while the parse
// itself runs on a worker in real time. A test therefore has two kinds of waiting:
// scheduler.advance() makes a debounce or retry delay expire and starts a parse, and settle() then
// runs the event loop until that parse's outcome arrives. Spring movement is separate again and
// moves only through stepAnimations().
class CollapsibleJSONViewTest : public ::testing::Test {
protected:
    // The log store is shared by the whole process, so lines left by an earlier test would
    // otherwise be counted in this one.
    CollapsibleJSONViewTest() { log::LogStore::shared().clear(); }

    // For a non-empty text the first parse is already running when this returns, so the caller
    // normally goes straight to settle(). Tests that count signals from the very start build the
    // view themselves, because their spy has to be attached before show().
    std::unique_ptr<CollapsibleJSONView> show(const QString& text, bool forceRaw = false)
    {
        auto view = std::make_unique<CollapsibleJSONView>(text, forceRaw, scheduler, animations);
        view->resize(640, 480);
        view->show();
        return view;
    }

    // Waits for the worker's outcome to come back to this thread.
    static void settle(CollapsibleJSONView& view)
    {
        // The spy sees only what is emitted after it is made. That is enough here because the
        // outcome needs this thread's event loop to be delivered, and the loop turns inside
        // wait(). Call this once per started parse, before anything else processes events.
        QSignalSpy settled(&view, &CollapsibleJSONView::parseSettled);
        ASSERT_TRUE(settled.wait(10000));
    }

    // The "config" lines logged since the test began, as "level: message".
    QStringList configLog() const
    {
        // The level goes in front of the message so that a test can tell a debug line from an
        // error line with similar text.
        QStringList lines;
        for (const auto& entry : log::LogStore::shared().entries(AppLogger::subsystem, m_start)) {
            if (entry.category == QLatin1String("config"))
                lines << log::logLevelName(entry.level) + QStringLiteral(": ") + entry.message;
        }
        return lines;
    }

    // Titles in the order of parsedRows(), which lets one list comparison check both which rows
    // exist and their order. Each row must contain a CollapsibleHeader.
    static QStringList rowTitles(const CollapsibleJSONView& view)
    {
        QStringList titles;
        for (QWidget* row : view.parsedRows())
            titles << row->findChild<CollapsibleHeader*>()->title();
        return titles;
    }

    // Compact JSON has no line breaks, which makes the viewer's line estimate exactly 1.
    static QString oneLineDocument()
    {
        return QString::fromUtf8(
            QJsonDocument::fromJson(configdocs::minimalDocument().encode().value()).toJson(QJsonDocument::Compact));
    }

    // Moves the animation clock on and lets the engine step.
    void stepAnimations(double seconds)
    {
        // The clock has to move before the tick, since the engine measures elapsed time from it.
        // The whole interval is taken in one step: stepAnimations(1.0) is a single tick of one
        // second.
        clock.advance(seconds);
        animations.tick();
    }

    ManualScheduler scheduler;
    FakeClock clock;
    // Built from clock, so clock must stay declared above it: members are constructed in
    // declaration order and destroyed in reverse.
    AnimationEngine animations{clock};

private:
    // Set before the constructor body runs, so it lies before anything the test itself logs.
    QDateTime m_start = QDateTime::currentDateTime();
};

// An empty text is settled synchronously: there is no settle() here, and the raw face and the
// error are already in place after show().
TEST_F(CollapsibleJSONViewTest, AnEmptyTextFailsAtOnceWithoutALogLineOrATask)
{
    auto view = std::make_unique<CollapsibleJSONView>(QString(), false, scheduler, animations);
    QSignalSpy reported(view.get(), &CollapsibleJSONView::parseErrorReported);
    view->show();

    EXPECT_EQ(view->face(), CollapsibleJSONView::Face::raw);
    EXPECT_TRUE(view->parseError());
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0][0].toBool());
    EXPECT_FALSE(view->estimatedItemCount());
    EXPECT_FALSE(view->isParsingInProgress());
    // Unlike a corrupt text, an empty one schedules no retry.
    EXPECT_EQ(scheduler.pendingCount(), 0);
    EXPECT_TRUE(configLog().isEmpty());
    EXPECT_EQ(view->rawText()->toPlainText(), "");
}

TEST_F(CollapsibleJSONViewTest, ShowsProgressWhileTheFirstParseRunsThenTheSections)
{
    auto view = std::make_unique<CollapsibleJSONView>(oneLineDocument(), false, scheduler, animations);
    QSignalSpy reported(view.get(), &CollapsibleJSONView::parseErrorReported);
    view->show();

    // These checks cannot race with the worker: even if it has finished, its outcome is not
    // delivered until settle() runs the event loop.
    EXPECT_EQ(view->face(), CollapsibleJSONView::Face::progress);
    EXPECT_TRUE(view->isParsingInProgress());
    EXPECT_EQ(view->estimatedItemCount(), 1);
    EXPECT_FALSE(view->progressText()->isHidden());
    EXPECT_EQ(view->progressText()->text(), "Parsing configuration...");
    EXPECT_FALSE(view->progressCount()->isHidden());
    EXPECT_EQ(view->progressCount()->text(), "Processing 1 lines");

    settle(*view);
    EXPECT_EQ(view->face(), CollapsibleJSONView::Face::parsed);
    EXPECT_FALSE(view->isParsingInProgress());
    ASSERT_EQ(reported.size(), 1);
    // The signal's argument is the error state, so false reports success.
    EXPECT_FALSE(reported[0][0].toBool());
    // No launch keys and no collections: the groups alone, "appearance" between the others.
    EXPECT_EQ(rowTitles(*view), QStringList({"general", "appearance", "shortcuts"}));
}

// Three attempts are the first parse plus two retries, with delays of 500 ms and then 1000 ms. The
// error is reported once, after the last attempt, and not for each failure.
TEST_F(CollapsibleJSONViewTest, ACorruptTextIsTriedThreeTimesThenShownRaw)
{
    auto view = std::make_unique<CollapsibleJSONView>("abc", false, scheduler, animations);
    QSignalSpy reported(view.get(), &CollapsibleJSONView::parseErrorReported);
    view->show();
    settle(*view);

    const QStringList firstFailure = configLog();
    // An assertion rather than an expectation, because the indexed reads below need all five
    // lines.
    ASSERT_EQ(firstFailure.size(), 5) << firstFailure.join('\n').toStdString();
    EXPECT_EQ(firstFailure[0], "error: ❌ PARSE FAIL - Data corrupted");
    EXPECT_EQ(firstFailure[1], "error:    Path: ");
    EXPECT_TRUE(firstFailure[2].startsWith("error:    Debug: "));
    // The document's text stays out of the persistent log: the preview is a debug line.
    EXPECT_EQ(firstFailure[3], "debug:    JSON preview: abc...");
    EXPECT_EQ(firstFailure[4], "error: 🔄 Scheduling parse retry #1 in 500ms");
    // Waiting for the retry: no result yet and no parse running, so the spinner stands alone.
    EXPECT_EQ(view->face(), CollapsibleJSONView::Face::progress);
    EXPECT_TRUE(view->progressText()->isHidden());
    EXPECT_TRUE(reported.isEmpty());

    // Checks the exact boundary: at 499 ms nothing new is logged, and the next millisecond starts
    // the retry.
    scheduler.advance(499ms);
    EXPECT_EQ(configLog().size(), 5);
    scheduler.advance(1ms);
    settle(*view);
    // Searched for rather than read as the last line, since the failure lines of the same attempt
    // follow it.
    EXPECT_TRUE(configLog().contains("info: 🔄 Executing parse retry #1"));
    EXPECT_EQ(configLog().last(), "error: 🔄 Scheduling parse retry #2 in 1000ms");
    EXPECT_TRUE(reported.isEmpty());

    scheduler.advance(1000ms);
    settle(*view);
    const QStringList all = configLog();
    EXPECT_TRUE(all.contains("info: 🔄 Executing parse retry #2"));
    EXPECT_EQ(all.last(), "error: ❌ Max retries (2) reached - giving up");
    EXPECT_EQ(all.filter("PARSE FAIL - Data corrupted").size(), 3);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0][0].toBool());
    EXPECT_EQ(view->face(), CollapsibleJSONView::Face::raw);
    EXPECT_EQ(view->rawText()->toPlainText(), "abc");
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

// The JSON is well formed but lacks a required key, which takes a different failure message from
// corrupt data. The key sits at the top level, so the context path is empty.
TEST_F(CollapsibleJSONViewTest, TheFailureLinesNameTheMissingKeyAndItsPath)
{
    QJsonObject object = QJsonDocument::fromJson(configdocs::minimalDocument().encode().value()).object();
    object.remove("theme");
    auto view = show(QString::fromUtf8(QJsonDocument(object).toJson()));
    settle(*view);
    const QStringList lines = configLog();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "error: ❌ PARSE FAIL - Missing key: 'theme'");
    EXPECT_EQ(lines[1], "error:    Context path: ");
    EXPECT_TRUE(lines[2].startsWith("error:    Debug: "));
}

TEST_F(CollapsibleJSONViewTest, ANewTextCancelsAPendingRetryAndWaitsForTheDebounce)
{
    auto view = show("abc");
    settle(*view);
    // The count already stands at 1 when the retry is scheduled, before it has run.
    ASSERT_EQ(view->retryCount(), 1);

    view->setJsonString(configdocs::textOf(configdocs::minimalDocument()));
    // The count is reset as soon as the text changes, not when the new parse starts, so the new
    // text gets its full set of retries.
    EXPECT_EQ(view->retryCount(), 0);
    // The debounce is 300 ms: no parse at 299 ms, one running after the next millisecond.
    scheduler.advance(299ms);
    EXPECT_FALSE(view->isParsingInProgress());
    scheduler.advance(1ms);
    EXPECT_TRUE(view->isParsingInProgress());
    settle(*view);
    EXPECT_EQ(view->face(), CollapsibleJSONView::Face::parsed);

    // Goes well past the 500 ms at which the old retry was due, so one that had survived the
    // cancellation would show up here.
    scheduler.advance(2000ms);
    EXPECT_TRUE(configLog().filter("Executing parse retry").isEmpty());
    EXPECT_FALSE(view->isParsingInProgress());
}

TEST_F(CollapsibleJSONViewTest, AnEarlierResultStaysWhileAChangedTextFails)
{
    auto view = show(configdocs::textOf(configdocs::fullDocument()));
    settle(*view);
    // Attached after the first success, so that only reports about the changed text are counted.
    QSignalSpy reported(view.get(), &CollapsibleJSONView::parseErrorReported);

    view->setJsonString("{ broken");
    scheduler.advance(300ms);
    settle(*view);
    EXPECT_EQ(view->face(), CollapsibleJSONView::Face::parsed);
    // While retries remain, a failure is not yet an error: the flag stays off and the old rows
    // stay visible.
    EXPECT_FALSE(view->parseError());
    EXPECT_TRUE(view->parsedConfig());
    scheduler.advance(500ms);
    settle(*view);
    EXPECT_EQ(view->face(), CollapsibleJSONView::Face::parsed);
    EXPECT_TRUE(reported.isEmpty());

    // The second and last retry. Only its failure switches to the raw face and sends the report.
    scheduler.advance(1000ms);
    settle(*view);
    EXPECT_EQ(view->face(), CollapsibleJSONView::Face::raw);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(view->parsedConfig()) << "a failure never clears the last result";

    // The owner's raw switch wins over a result, and a result comes back when it is off.
    view->setJsonString(configdocs::textOf(configdocs::fullDocument()));
    scheduler.advance(300ms);
    settle(*view);
    EXPECT_EQ(view->face(), CollapsibleJSONView::Face::parsed);
    view->setForceRawView(true);
    EXPECT_EQ(view->face(), CollapsibleJSONView::Face::raw);
    view->setForceRawView(false);
    EXPECT_EQ(view->face(), CollapsibleJSONView::Face::parsed);
}

TEST_F(CollapsibleJSONViewTest, TheParsedFaceKeepsItsFixedOrderAndItsOpenRows)
{
    auto view = show(configdocs::textOf(configdocs::fullDocument()));
    settle(*view);
    EXPECT_EQ(rowTitles(*view),
              QStringList({"general", "appearance", "shortcuts", "hotkeys", "menus", "rings", "ringItems",
                           "customFolders", "savedWebsites"}));
    EXPECT_EQ(view->hotkeysGroup()->header()->count(), 2);
    EXPECT_EQ(view->arrayRow("ringItems")->header()->count(), 3);

    // A click anywhere on the header strip opens the row; the preview goes while it is open.
    CollapsibleArrayRow* sites = view->arrayRow("savedWebsites");
    CollapsibleHeader* header = sites->header();
    EXPECT_TRUE(header->showsPreview());
    // Aims 4 pixels from the right edge, far from the title, to show that the whole strip takes
    // the click.
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(header->width() - 4, header->height() / 2));
    EXPECT_TRUE(sites->isExpanded());
    EXPECT_FALSE(header->showsPreview());
    EXPECT_TRUE(view->expandedSections().contains("savedWebsites"));

    ASSERT_NE(sites->content(), nullptr);
    QList<IconDataRow*> icons = sites->content()->iconRows();
    ASSERT_EQ(icons.size(), 2);
    EXPECT_TRUE(icons[0]->shownText().trimmed().startsWith("\"iconData\": \"[Base64 Image Data - "));
    EXPECT_TRUE(icons[0]->shownText().endsWith("] (click to expand)\","));
    // The viewer's JSON writes each slash as \/, so the Base64 text needs the same escaping before
    // it can be found in the shown line.
    const QString alphaIcon = QString::fromLatin1(configdocs::pngIcon(32, 1).toBase64()).replace("/", "\\/");
    QTest::mouseClick(icons[0], Qt::LeftButton);
    EXPECT_TRUE(icons[0]->isChecked());
    EXPECT_TRUE(icons[0]->shownText().contains(alphaIcon));
    EXPECT_FALSE(icons[1]->isChecked());
    // The open state is held by the view under a key made of the section name and an index, not by
    // the icon row. That is why it can outlive the row's content below.
    EXPECT_TRUE(view->expandedIconData().contains("savedWebsites_0"));
    // The second placeholder is the third site's icon: the empty one in between shifts nothing.
    QTest::mouseClick(icons[1], Qt::LeftButton);
    const QString gammaIcon = QString::fromLatin1(configdocs::pngIcon(32, 2).toBase64()).replace("/", "\\/");
    EXPECT_TRUE(icons[1]->shownText().contains(gammaIcon));
    QTest::mouseClick(icons[1], Qt::LeftButton);
    EXPECT_FALSE(icons[1]->isChecked());

    // Closing and reopening the row, and a new parse, keep the icon line open.
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_FALSE(sites->isExpanded());
    // The content is dropped only when the closing spring has finished, so the animation must run
    // out before the null check.
    stepAnimations(1.0);
    EXPECT_EQ(sites->content(), nullptr);
    QTest::mouseClick(header, Qt::LeftButton);
    ASSERT_NE(sites->content(), nullptr);
    EXPECT_TRUE(sites->content()->iconRows()[0]->isChecked());

    // Opens one group and leaves the other closed, so the checks after the new parse show that
    // both states are carried over.
    view->toggleGroup("general");
    ConfigData changed = configdocs::fullDocument();
    changed.theme = QStringLiteral("dark");
    view->setJsonString(configdocs::textOf(changed));
    scheduler.advance(300ms);
    settle(*view);
    EXPECT_TRUE(view->scalarGroup("general")->isExpanded());
    EXPECT_FALSE(view->scalarGroup("appearance")->isExpanded());
    // The rows are fetched from the view again instead of through the pointers taken before the
    // new parse.
    ASSERT_NE(view->arrayRow("savedWebsites")->content(), nullptr);
    EXPECT_TRUE(view->arrayRow("savedWebsites")->content()->iconRows()[0]->isChecked());
}

TEST_F(CollapsibleJSONViewTest, RowsOpenAndCloseOnASpringThatTheRowsBelowFollow)
{
    auto view = show(configdocs::textOf(configdocs::fullDocument()));
    settle(*view);

    // A group: its body grows from nothing to its natural height, then shrinks and is hidden.
    CollapsibleScalarGroup* general = view->scalarGroup("general");
    const int closedHeight = general->sizeHint().height();
    view->toggleGroup("general");
    EXPECT_TRUE(general->isExpanded());
    QWidget* body = general->body();
    ASSERT_NE(body, nullptr);
    const int natural = body->sizeHint().height();
    // Leaves enough whole pixels between closed and natural height for the in-between values
    // tested below.
    ASSERT_GT(natural, 20);
    // The body exists at once but is clamped to zero height until the first tick.
    EXPECT_EQ(body->maximumHeight(), 0);
    stepAnimations(0.05);
    const int early = body->maximumHeight();
    EXPECT_GT(early, 0);
    EXPECT_LT(early, natural);
    // The group claims only what its body shows, so the rows below move with it.
    EXPECT_GT(general->sizeHint().height(), closedHeight);
    EXPECT_LT(general->sizeHint().height(), closedHeight + natural);
    // A tenth of a second in total: still moving, higher than at the first step and short of the
    // natural height.
    stepAnimations(0.05);
    EXPECT_GT(body->maximumHeight(), early);
    EXPECT_LT(body->maximumHeight(), natural);
    stepAnimations(1.0);
    EXPECT_FALSE(general->spring()->isRunning());
    // At rest the clamp is lifted altogether instead of being left at the natural height, so the
    // body can follow later layout changes.
    EXPECT_EQ(body->maximumHeight(), QWIDGETSIZE_MAX);
    EXPECT_GE(general->sizeHint().height(), closedHeight + natural);

    view->toggleGroup("general");
    EXPECT_FALSE(general->isExpanded());
    stepAnimations(0.05);
    EXPECT_GT(body->maximumHeight(), 0);
    EXPECT_LT(body->maximumHeight(), natural);
    EXPECT_FALSE(body->isHidden());
    stepAnimations(1.0);
    // A group keeps its body and hides it, whereas the collection below gives its body up after
    // closing.
    EXPECT_TRUE(body->isHidden());
    EXPECT_EQ(general->sizeHint().height(), closedHeight);

    // A collection: its body goes once the spring has closed it; reopened while closing, the
    // same body turns around and stays.
    CollapsibleArrayRow* sites = view->arrayRow("savedWebsites");
    view->toggleSection("savedWebsites");
    stepAnimations(1.0);
    // Remembered so that the later comparisons can tell a body that was kept from one that was
    // built anew.
    QWidget* siteBody = sites->body();
    ASSERT_NE(siteBody, nullptr);
    EXPECT_EQ(siteBody->maximumHeight(), QWIDGETSIZE_MAX);
    view->toggleSection("savedWebsites");
    stepAnimations(0.05);
    EXPECT_EQ(sites->body(), siteBody);
    EXPECT_GT(siteBody->maximumHeight(), 0);
    view->toggleSection("savedWebsites");
    stepAnimations(1.0);
    EXPECT_EQ(sites->body(), siteBody);
    EXPECT_EQ(siteBody->maximumHeight(), QWIDGETSIZE_MAX);
    view->toggleSection("savedWebsites");
    stepAnimations(1.0);
    EXPECT_EQ(sites->body(), nullptr);
    // With every spring at rest the engine has nothing left to move.
    EXPECT_FALSE(animations.isMoving());
}

TEST_F(CollapsibleJSONViewTest, RowsOpenByKeyboardAndAreNamedByTheirTitles)
{
    auto view = show(configdocs::textOf(configdocs::fullDocument()));
    settle(*view);
    CollapsibleHeader* general = view->scalarGroup("general")->header();
    // Tab reaches the header, but a mouse click does not give it the focus.
    EXPECT_EQ(general->focusPolicy(), Qt::TabFocus);
    QTest::keyClick(general, Qt::Key_Space);
    EXPECT_TRUE(view->scalarGroup("general")->isExpanded());
    QTest::keyClick(general, Qt::Key_Return);
    EXPECT_FALSE(view->scalarGroup("general")->isExpanded());

    // The hotkeys row keeps its open state with the groups, in expandedGroups(), and not with the
    // sections used by the array rows.
    QTest::keyClick(view->hotkeysGroup()->header(), Qt::Key_Return);
    EXPECT_TRUE(view->expandedGroups().contains("hotkeys"));

    struct Case {
        QWidget* widget;
        QString name;
    };
    const Case cases[] = {{general, "general"},
                          {view->hotkeysGroup()->header(), "hotkeys"},
                          {view->arrayRow("ringItems")->header(), "ringItems"},
                          {view->rawText(), "Configuration text"}};
    for (const Case& c : cases) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(c.widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), c.name);
    }
}

TEST_F(CollapsibleJSONViewTest, AResultArrivingAfterTheViewerIsGoneChangesNothing)
{
    auto view = show(configdocs::textOf(configdocs::fullDocument()));
    // Makes sure the viewer is destroyed while a parse is really under way; otherwise the test
    // would prove nothing.
    ASSERT_TRUE(view->isParsingInProgress());
    view.reset();
    // The order matters: first the worker has to finish, then any event it posted to this thread
    // is delivered. Processing events first could miss an outcome posted afterwards.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_TRUE(configLog().isEmpty());
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

} // namespace
