// The Logs page over the real diagnostics log service (its own file in the temporary data
// folder, fed by the program's real loggers): order on screen and in the report, the three
// states, copying with its timed confirmation, export with its failures, clearing (also while
// a drain runs), and the entry row's texts.
#include "SettingsPageFixture.h"

#include "components/GeneralButtonStyle.h"
#include "components/NamedColors.h"
#include "components/Theme.h"
#include "platform/log/LogStore.h"
#include "platform/text/LocaleDateText.h"
#include "services/DiagnosticsLogService.h"
#include "settings/logs/LogEntryRow.h"
#include "settings/logs/LogsTabView.h"
#include "shared/AppLogger.h"

#include <QClipboard>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

using namespace quorbi;
using namespace std::chrono_literals;

namespace {

// Gives each test its own temporary folder, settings file and log service, and hands the service
// to the page through the context. Log calls go to the shared store, a refresh drains that store
// into the log file, and the page shows what comes back.
class LogsPageTest : public SettingsPageTest {
protected:
    LogsPageTest()
    {
        // Text sizes, and with them the row heights, scroll ranges and saved renders, should not
        // depend on the desktop's font.
        QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        // The store is shared by the whole process, so entries logged by earlier tests would
        // otherwise be drained into this test's file. The destructor clears it again for the tests
        // that follow.
        log::LogStore::shared().clear();
        DiagnosticsLogService::Options options;
        options.folder = dir.filePath(QStringLiteral("Diagnostics"));
        // The factory keeps its own copy of the path and opens a new settings object on the same
        // INI file at each call, which leaves the user's real settings alone.
        options.settings = [path = dir.filePath(QStringLiteral("defaults.ini"))] {
            return std::make_unique<QSettings>(path, QSettings::IniFormat);
        };
        // Without the periodic drain, the tests themselves decide when entries move to the file,
        // by way of the page's refreshes.
        options.startDrainLoop = false;
        service = std::make_unique<DiagnosticsLogService>(options);
        context = pageContext();
        // The context holds only a plain pointer; the fixture keeps the ownership. Pages are local
        // to the test bodies and so are gone before the service is destroyed.
        context.diagnosticsLogService = service.get();
    }
    ~LogsPageTest() override { log::LogStore::shared().clear(); }

    // The page shown at the window's size, with its first refresh answered.
    std::unique_ptr<LogsTabView> showPage()
    {
        auto page = std::make_unique<LogsTabView>(context);
        page->resize(656, 440);
        page->show();
        settle(*page);
        return page;
    }
    // Runs the event loop until the page has its answer, for at most ten seconds. A timeout is
    // recorded as a failure, but the test goes on.
    static void settle(const LogsTabView& page)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page.isLoading(); }, 10000));
    }
    static QStringList shownMessages(const LogsTabView& page)
    {
        QStringList messages;
        // These are only the rows made so far, from top to bottom. A long list holds more entries
        // than rows.
        for (const LogEntryRow* row : page.rows()) {
            messages << row->entry().message();
        }
        return messages;
    }
    // Replaces the whole log file, making its folder first if needed. Call it before the page is
    // shown, so that the first refresh reads these lines. A failed assertion here leaves only this
    // helper, not the calling test.
    void writeLogFile(const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(service->logFilePath()).path());
        QFile file(service->logFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray logFileBytes() const
    {
        QFile file(service->logFilePath());
        // A file that is missing or cannot be opened reads as empty, so an empty result does not
        // prove that the file exists.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Two reports made at different moments can differ in their "Generated: " line, so it is
    // dropped before they are compared.
    static QString withoutGeneratedLine(const QString& report)
    {
        QStringList lines = report.split(u'\n');
        lines.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("Generated: ")); });
        return lines.join(u'\n');
    }
    static void save(QWidget& widget, const QString& name)
    {
        QDir().mkpath(QStringLiteral(QUORBI_SETTINGS_ARTIFACTS));
        // Let the posted layout requests run, as they would before the window paints.
        QCoreApplication::processEvents();
        // The second pass handles the events that the first one posted.
        QCoreApplication::processEvents();
        widget.grab().save(QStringLiteral(QUORBI_SETTINGS_ARTIFACTS "/") + name + QStringLiteral(".png"));
    }

    // Members are destroyed in reverse order, so the folder declared first outlives the service
    // that keeps its files there.
    QTemporaryDir dir;
    std::unique_ptr<DiagnosticsLogService> service;
    SettingsPageContext context;
};

TEST_F(LogsPageTest, NewestFirstOnScreenOldestFirstInTheReport)
{
    AppLogger::makeAppLogger(QStringLiteral("launch")).error("e1: could not start %s", QStringLiteral("Editor"));
    AppLogger::database().fault("e2: store unreadable");
    AppLogger::config().error("e3: bad line");
    auto page = showPage();

    ASSERT_EQ(page->state(), LogsTabView::State::list);
    EXPECT_EQ(shownMessages(*page),
              (QStringList{"e3: bad line", "e2: store unreadable", "e1: could not start Editor"}));
    EXPECT_TRUE(page->copyAllButton()->isEnabled());
    EXPECT_TRUE(page->exportButton()->isEnabled());
    EXPECT_TRUE(page->clearButton()->isEnabled());

    page->copyAllButton()->click();
    const QString report = QGuiApplication::clipboard()->text();
    // The report is built from the page's entries, which run oldest first, while the rows run
    // newest first.
    EXPECT_EQ(withoutGeneratedLine(report),
              withoutGeneratedLine(DiagnosticsLogService::makeDiagnosticsReport(page->entries())));
    const qsizetype first = report.indexOf(QStringLiteral("e1:"));
    const qsizetype second = report.indexOf(QStringLiteral("e2:"));
    const qsizetype third = report.indexOf(QStringLiteral("e3:"));
    // indexOf gives -1 for a missing text, so the first comparison also fails if e1 is absent. The
    // chain then proves that e2 and e3 are there as well.
    EXPECT_TRUE(first > 0 && first < second && second < third) << report.toStdString();
    // Each report line is the row's own copy line.
    for (const LogEntryRow* row : page->rows()) {
        EXPECT_TRUE(report.split(u'\n').contains(LogEntryRow::copyLine(row->entry()))) << report.toStdString();
    }
    save(*page, QStringLiteral("logs-list"));
}

TEST_F(LogsPageTest, EqualEntriesAreSeparateRows)
{
    const QByteArray line = R"({"timestamp":"2025-03-04T05:06:07Z","level":"error","category":"app","message":"same"})";
    // The last line has no line break after it and must still be read as an entry.
    writeLogFile(line + "\n" + line + "\n" + line);
    auto page = showPage();
    EXPECT_EQ(shownMessages(*page), (QStringList{"same", "same", "same"}));
}

TEST_F(LogsPageTest, RowsAreMadeAsTheListIsScrolledUpToTheNewestFiveHundred)
{
    QByteArray lines;
    // All the entries have the same timestamp, so only their place in the file can tell which is
    // newest: m519, the last one written.
    for (int i = 0; i < 520; ++i) {
        lines +=
            QStringLiteral(R"({"timestamp":"2025-03-04T05:06:07Z","level":"error","category":"app","message":"m%1"})"
                           "\n")
                .arg(i)
                .toUtf8();
    }
    writeLogFile(lines);
    auto page = showPage();
    ASSERT_EQ(page->entries().size(), 520u);
    EXPECT_EQ(page->rows().size(), LogsTabView::kRowBatch);
    EXPECT_EQ(page->rows().front()->entry().message(), QStringLiteral("m519"));

    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // Each turn first lets the layout extend the scroll range and then jumps to its end, which
    // makes the page add rows. The limit of 100 turns makes the test fail instead of hanging if no
    // more rows come.
    for (int turn = 0; turn < 100 && page->rows().size() < LogsTabView::kMaxRows; ++turn) {
        QCoreApplication::processEvents();
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    }
    // With 500 rows the last one has index 499. Counting down from m519 at index 0, it shows m20.
    ASSERT_EQ(page->rows().size(), LogsTabView::kMaxRows);
    // The oldest twenty are beyond what the list shows.
    EXPECT_EQ(page->rows().back()->entry().message(), QStringLiteral("m20"));
}

TEST_F(LogsPageTest, RefreshWhileScrolledToTheEndRebuildsFromTheNewest)
{
    // Replacing a long list shrinks the scroll range, which asks for more rows while the new list
    // is being put in place: they must go to the new list, counted from its newest entry.
    QByteArray lines;
    for (int i = 0; i < 120; ++i) {
        lines +=
            QStringLiteral(R"({"timestamp":"2025-03-04T05:06:07Z","level":"error","category":"app","message":"m%1"})"
                           "\n")
                .arg(i)
                .toUtf8();
    }
    writeLogFile(lines);
    auto page = showPage();
    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QCoreApplication::processEvents();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    // Makes sure that rows beyond the first batch exist before the refresh; otherwise there would
    // be no long list to replace.
    ASSERT_GT(page->rows().size(), LogsTabView::kRowBatch);

    page->refresh();
    settle(*page);
    const QStringList shown = shownMessages(*page);
    // The exact number is left open, because the shrinking scroll range may already have asked for
    // another batch.
    ASSERT_GE(shown.size(), static_cast<qsizetype>(LogsTabView::kRowBatch));
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // With 120 entries the top row is m119, and each row below is one older. A row counted
        // from the wrong start, or made twice, breaks the sequence.
        EXPECT_EQ(shown[i], QStringLiteral("m%1").arg(119 - i));
    }
}

TEST_F(LogsPageTest, LoadingThenEmptyWithOnlyRefreshEnabled)
{
    // The page is built here and not by showPage(), which waits for the first answer and would
    // skip the loading state.
    auto page = std::make_unique<LogsTabView>(context);
    page->resize(656, 440);
    page->show();
    EXPECT_EQ(page->state(), LogsTabView::State::loading);
    settle(*page);
    EXPECT_EQ(page->state(), LogsTabView::State::empty);
    EXPECT_TRUE(page->refreshButton()->isEnabled());
    EXPECT_FALSE(page->copyAllButton()->isEnabled());
    EXPECT_FALSE(page->exportButton()->isEnabled());
    EXPECT_FALSE(page->clearButton()->isEnabled());
    save(*page, QStringLiteral("logs-empty"));
}

TEST_F(LogsPageTest, RefreshKeepsTheListUntilTheNewOneArrives)
{
    AppLogger::config().error("old");
    auto page = showPage();
    // Logged after the first refresh was answered, so it can appear only through the refresh that
    // follows.
    AppLogger::config().error("new");
    page->refreshButton()->click();
    EXPECT_TRUE(page->isLoading());
    EXPECT_EQ(page->state(), LogsTabView::State::list);
    EXPECT_EQ(shownMessages(*page), QStringList{"old"});
    settle(*page);
    EXPECT_EQ(shownMessages(*page), (QStringList{"new", "old"}));
}

// Swapping a scrolled list for the new one changes the scroll bar's range while the swap runs;
// the rows made then must go into the new list, not the one just deleted.
TEST_F(LogsPageTest, ARefreshOfAListTallerThanThePageMakesTheNewRowsInTheNewList)
{
    for (int i = 0; i < 100; ++i) {
        AppLogger::config().error("old %d", i);
    }
    auto page = showPage();
    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // The old list must really be taller than the page, or the swap would not change the scroll
    // range.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroll->verticalScrollBar()->maximum() > 0; }));
    for (int i = 0; i < 100; ++i) {
        AppLogger::config().error("new %d", i);
    }
    page->refreshButton()->click();
    settle(*page);
    ASSERT_EQ(page->entries().size(), 200u);
    // The view was never scrolled down, so of the 200 entries only the first batch may have rows.
    EXPECT_EQ(page->rows().size(), LogsTabView::kRowBatch);
    EXPECT_EQ(page->rows().front()->entry().message(), QStringLiteral("new 99"));
}

TEST_F(LogsPageTest, CopiedFeedbackLastsOneAndAHalfSecondsFromTheFirstClick)
{
    AppLogger::config().error("something");
    auto page = showPage();
    page->copyAllButton()->click();
    EXPECT_EQ(page->copyAllButton()->text(), QStringLiteral("Copied"));
    // The scheduler is advanced by hand, so no real time passes. The second click comes at 1000
    // ms; the feedback still shows at 1499 ms and ends at 1500 ms. If that click restarted the
    // time, it would last until 2500 ms.
    scheduler.advance(1000ms);
    page->copyAllButton()->click();
    scheduler.advance(499ms);
    EXPECT_TRUE(page->showsCopiedFeedback());
    scheduler.advance(1ms);
    EXPECT_FALSE(page->showsCopiedFeedback());
    EXPECT_EQ(page->copyAllButton()->text(), QStringLiteral("Copy All"));

    // The row's own confirmation is separate from the page's.
    LogEntryRow* row = page->rows().at(0);
    row->copyButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), LogEntryRow::copyLine(row->entry()));
    EXPECT_TRUE(row->showsCopiedFeedback());
    EXPECT_FALSE(page->showsCopiedFeedback());
    scheduler.advance(1500ms);
    EXPECT_FALSE(row->showsCopiedFeedback());
}

TEST_F(LogsPageTest, ToolbarButtonsAreFilledUnderThePointerAndCopiedTakesPrecedence)
{
    AppLogger::config().error("something");
    auto page = showPage();
    const QColor hoverFill = Theme::withOpacity(Qt::white, 0.08);
    // Sends the enter and leave events directly, so the result does not depend on where the real
    // pointer is.
    const auto hover = [](QWidget* button, bool inside) {
        if (inside) {
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QCoreApplication::sendEvent(button, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(button, &leave);
        }
    };
    for (GeneralButtonStyle* button :
         {page->refreshButton(), page->copyAllButton(), page->exportButton(), page->clearButton()}) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_EQ(button->backgroundFill().alpha(), 0);
        hover(button, true);
        EXPECT_EQ(button->backgroundFill(), hoverFill);
        hover(button, false);
        EXPECT_EQ(button->backgroundFill().alpha(), 0);
    }

    GeneralButtonStyle* copy = page->copyAllButton();
    hover(copy, true);
    copy->click();
    const QColor green = NamedColors::color(NamedColors::Name::green, copy->palette());
    // The pointer is still over the button, yet the green fill replaces the hover fill. Once the
    // 1500 ms have passed the hover fill returns without a new enter event, so the hover state was
    // kept underneath.
    EXPECT_EQ(copy->backgroundFill(), Theme::withOpacity(green, 0.5));
    scheduler.advance(1500ms);
    EXPECT_EQ(copy->backgroundFill(), hoverFill);
    hover(copy, false);
    EXPECT_EQ(copy->backgroundFill().alpha(), 0);
}

TEST_F(LogsPageTest, ExportWritesTheReportAndAddsTxt)
{
    AppLogger::config().error("exported entry");
    auto page = showPage();
    const QString chosen = dir.filePath(QStringLiteral("report"));
    // The reply has to be set before the click, because the dialog is asked and the file written
    // before click() returns.
    fileDialogs.answer(chosen);
    page->exportButton()->click();
    ASSERT_EQ(fileDialogs.requests().size(), 1);
    const FileDialogRequest request = fileDialogs.requests().at(0);
    EXPECT_EQ(request.mode, FileDialogRequest::Mode::save);
    EXPECT_EQ(request.suggestedName, QStringLiteral("quorbi-diagnostics"));
    EXPECT_EQ(request.nameFilters, QStringList{QStringLiteral("Plain Text (*.txt)")});

    // The chosen name "report" has no extension, so the file written is "report.txt".
    QFile written(chosen + QStringLiteral(".txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    page->copyAllButton()->click();
    EXPECT_EQ(withoutGeneratedLine(QString::fromUtf8(written.readAll())),
              withoutGeneratedLine(QGuiApplication::clipboard()->text()));
    EXPECT_TRUE(alerts.shown().isEmpty());

    // A name with an extension keeps it; a cancel says nothing and writes nothing.
    fileDialogs.answer(dir.filePath(QStringLiteral("report.log")));
    page->exportButton()->click();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("report.log"))));
    fileDialogs.answer(std::nullopt);
    page->exportButton()->click();
    EXPECT_TRUE(alerts.shown().isEmpty());
}

TEST_F(LogsPageTest, FailedExportIsReportedAndLogged)
{
    AppLogger::config().error("exported entry");
    auto page = showPage();
    // The parent folder does not exist, and opening a file for writing does not create it, so the
    // export cannot succeed.
    fileDialogs.answer(dir.filePath(QStringLiteral("missing-folder/report.txt")));
    page->exportButton()->click();
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown().at(0).alert.messageText, QStringLiteral("Export Failed"));
    EXPECT_FALSE(alerts.shown().at(0).alert.informativeText.isEmpty());
    bool logged = false;
    for (const auto& entry : log::LogStore::shared().entries(AppLogger::subsystem, QDateTime())) {
        logged = logged || (entry.level == log::LogLevel::Error && entry.message.contains(QStringLiteral("export")));
    }
    EXPECT_TRUE(logged);
}

TEST_F(LogsPageTest, ClearAsksAndCancelChangesNothing)
{
    AppLogger::config().error("kept");
    auto page = showPage();
    const QByteArray before = logFileBytes();
    // The reply is the index of the pressed button: 0 is Cancel and 1 is Clear, in the order of
    // the list checked below.
    alerts.answer(0);
    page->clearButton()->click();
    ASSERT_EQ(alerts.shown().size(), 1);
    const Alert& alert = alerts.shown().at(0).alert;
    EXPECT_EQ(alert.messageText, QStringLiteral("Clear Diagnostic Logs?"));
    EXPECT_EQ(alert.informativeText, QStringLiteral("This permanently deletes all recorded diagnostic entries."));
    EXPECT_EQ(alert.buttons, (QStringList{"Cancel", "Clear"}));
    EXPECT_EQ(alert.cancelButton, 0);
    EXPECT_EQ(alert.destructiveButton, 1);
    // A cancelled clear must not start a refresh either.
    EXPECT_FALSE(page->isLoading());
    EXPECT_EQ(logFileBytes(), before);
    EXPECT_EQ(shownMessages(*page), QStringList{"kept"});
}

TEST_F(LogsPageTest, ClearEmptiesTheLogKeepingTheListUntilTheRefreshReturns)
{
    AppLogger::config().error("cleared");
    auto page = showPage();
    alerts.answer(1);
    page->clearButton()->click();
    // The file is already empty when click() returns, while the rows stay until the refresh is
    // answered.
    EXPECT_TRUE(logFileBytes().isEmpty());
    EXPECT_EQ(shownMessages(*page), QStringList{"cleared"});
    settle(*page);
    EXPECT_EQ(page->state(), LogsTabView::State::empty);
}

TEST_F(LogsPageTest, ClearWhileADrainRunsBringsNothingBack)
{
    // Many entries give the drain enough work for the calls below to overlap with it.
    for (int i = 0; i < 200; ++i) {
        AppLogger::config().error("entry %d", i);
    }
    auto page = std::make_unique<LogsTabView>(context);
    page->show(); // the first refresh drains on its worker now
    // Clears are mixed with refreshes while a drain may be running. Entries a drain took before a
    // clear must not be written to the file after it, so both the page and the file have to end up
    // empty.
    for (int round = 0; round < 5; ++round) {
        page->refresh();
        service->clearLog();
        page->refresh();
    }
    settle(*page);
    EXPECT_EQ(page->state(), LogsTabView::State::empty) << shownMessages(*page).join(", ").toStdString();
    EXPECT_TRUE(logFileBytes().isEmpty());
}

TEST(LogEntryRowTextTest, CopyLineUsesLocalTimeAsciiDigitsAndTheStoredTexts)
{
    // The time is built in the system's zone and stored as UTC. The copy line converts it back, so
    // the expected text holds in whatever zone the test runs.
    const QDateTime local(QDate(2025, 3, 4), QTime(5, 6, 7), QTimeZone::systemTimeZone());
    const struct {
        DiagnosticLevel level;
        const char* category;
        const char* message;
        const char* expected;
    } cases[] = {
        {DiagnosticLevel::fault, "database", "x", "[2025-03-04 05:06:07] CRITICAL [database] x"},
        {DiagnosticLevel::error, "launch", "failed\n", "[2025-03-04 05:06:07] ERROR [launch] failed\n"},
        {DiagnosticLevel::error, "Mixed.Case", "  padded  ", "[2025-03-04 05:06:07] ERROR [Mixed.Case]   padded  "},
    };
    const QLocale saved;
    // This locale formats numbers with Arabic-Indic digits, so formatting the time through the
    // default locale would show up in the result. The default applies to the whole process, hence
    // the copy taken before and restored at the end.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    for (const auto& c : cases) {
        const DiagnosticEntry entry(local.toUTC(), c.level, QString::fromUtf8(c.category),
                                    QString::fromUtf8(c.message));
        EXPECT_EQ(LogEntryRow::copyLine(entry), QString::fromUtf8(c.expected));
        // The report writes each entry in the same form.
        EXPECT_TRUE(DiagnosticsLogService::makeDiagnosticsReport({entry}).endsWith(QString::fromUtf8(c.expected)));
    }
    QLocale::setDefault(saved);
}

TEST(LogEntryRowTextTest, CategoryBadgeIsCapitalisedWordByWord)
{
    // A word starts after a character that is neither a letter nor a digit, and the rest of it
    // becomes lower case. So "x2y z" gives "X2y Z": the y follows a digit and stays small. In
    // "2fa" the digit takes the first place and the f is left alone.
    const struct {
        const char* category;
        const char* expected;
    } cases[] = {
        {"launch", "Launch"},
        {"SettingsViewModel", "Settingsviewmodel"},
        {"com.quorbi-app", "Com.Quorbi-App"},
        {"x2y z", "X2y Z"},
        {"2fa", "2fa"},
        {"über_ärger", "Über_Ärger"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LogEntryRow::capitalized(QString::fromUtf8(c.category)), QString::fromUtf8(c.expected)) << c.category;
    }
}

TEST(LogEntryRowTextTest, RowShowsSymbolBadgeTimeAndTrimmedSelectableMessage)
{
    // The row is given this scheduler, so it is declared first and destroyed after the row.
    ManualScheduler scheduler;
    const QDateTime when(QDate(2025, 3, 4), QTime(5, 6, 7), QTimeZone::systemTimeZone());
    LogEntryRow row(DiagnosticEntry(when.toUTC(), DiagnosticLevel::error, QStringLiteral("launch"),
                                    QStringLiteral("  <b>not bold</b>\n")),
                    scheduler);
    EXPECT_EQ(row.badge()->text(), QStringLiteral("Launch"));
    // The spaces and line break around the message are cut for display only; the copy line keeps
    // them. The tags appear as typed because the label is set to plain text.
    EXPECT_EQ(row.messageLabel()->text(), QStringLiteral("<b>not bold</b>"));
    EXPECT_EQ(row.messageLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(row.messageLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
    // The expected text comes from the same formatter, so the check holds under any system locale.
    EXPECT_EQ(row.timeLabel()->text(), text::LocaleDateText::abbreviatedDateTime(when));
    EXPECT_EQ(row.copyButton()->toolTip(), QStringLiteral("Copy entry"));
    EXPECT_EQ(LogEntryRow::symbolName(DiagnosticLevel::error), QStringLiteral("exclamationmark.triangle.fill"));
    EXPECT_EQ(LogEntryRow::symbolName(DiagnosticLevel::fault), QStringLiteral("xmark.octagon.fill"));
}

} // namespace
