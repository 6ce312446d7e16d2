/*
 * Shows the diagnostics log and keeps a local snapshot of it in m_entries, which the list, the
 * copy and the export all read. A refresh asks the service for entries, and its callback replaces
 * the snapshot, rebuilds the list and lets updateState choose the visible page and the enabled
 * buttons. Rows are created lazily from the snapshot as the scroll bar moves or changes its range.
 * Clearing goes through the service and then a new refresh, so the snapshot is never emptied
 * directly. The file dialog and the confirmation answer through callbacks, which therefore guard
 * against the page being gone.
 */
#include "settings/logs/LogsTabView.h"

#include "base/Scheduler.h"
#include "components/AlertPresenting.h"
#include "components/FileDialogs.h"
#include "components/GeneralButtonStyle.h"
#include "components/LoadingIndicator.h"
#include "components/NamedColors.h"
#include "components/SettingsCard.h"
#include "components/Theme.h"
#include "services/AtomicFileWriter.h"
#include "services/DiagnosticsLogService.h"
#include "settings/SettingsPageContext.h"
#include "settings/logs/LogEntryRow.h"
#include "shared/AppLogger.h"
#include "shared/symbols/Symbols.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quorbi {

namespace {

constexpr auto kFeedback = std::chrono::milliseconds(1500);

GeneralButtonStyle* toolbarButton(const QString& text, const QString& symbol, QWidget* parent)
{
    auto* button = new GeneralButtonStyle(text, symbol, parent);
    button->setFont(Theme::font(button, 11));
    button->setLook(GeneralButtonStyle::Look::advanced);
    button->setHoverFill(true);
    button->setLabelSpacing(4);
    return button;
}

// Builds the centred, wrapping text lines of the loading and empty panels.
QLabel* label(const QString& text, qreal points, QFont::Weight weight, const QColor& color, QWidget* parent)
{
    auto* made = new QLabel(text, parent);
    made->setTextFormat(Qt::PlainText);
    made->setFont(Theme::font(parent, points, weight));
    made->setAlignment(Qt::AlignHCenter);
    made->setWordWrap(true);
    QPalette palette = made->palette();
    palette.setColor(QPalette::WindowText, color);
    made->setPalette(palette);
    return made;
}

// The loading and empty states stand on a rounded panel inset 40 from every side.
SettingsCard* statePanel(QWidget* parent)
{
    auto* panel = new SettingsCard(parent);
    panel->column()->setContentsMargins(40, 40, 40, 40);
    panel->column()->setAlignment(Qt::AlignCenter);
    return panel;
}

} // namespace

// The service may be null. refresh then does nothing, no entries arrive and the page stays in its
// empty state.
LogsTabView::LogsTabView(const SettingsPageContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_service(context.diagnosticsLogService)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(12);

    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(12, 0, 12, 0);
    toolbar->addStretch(1);
    m_refresh = toolbarButton(QStringLiteral("Refresh"), QStringLiteral("arrow.clockwise"), this);
    m_copyAll = toolbarButton(QStringLiteral("Copy All"), QStringLiteral("doc.on.doc"), this);
    m_export = toolbarButton(QStringLiteral("Export..."), QStringLiteral("square.and.arrow.up"), this);
    m_clear = toolbarButton(QStringLiteral("Clear"), QStringLiteral("trash"), this);
    for (GeneralButtonStyle* button : {m_refresh, m_copyAll, m_export, m_clear}) {
        toolbar->addWidget(button);
    }
    column->addLayout(toolbar);
    connect(m_refresh, &QPushButton::clicked, this, &LogsTabView::refresh);
    connect(m_copyAll, &QPushButton::clicked, this, &LogsTabView::copyAll);
    connect(m_export, &QPushButton::clicked, this, &LogsTabView::exportReport);
    connect(m_clear, &QPushButton::clicked, this, &LogsTabView::confirmClear);

    m_stack = new QStackedWidget(this);
    auto* content = new QWidget(this);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(12, 0, 12, 12);
    contentLayout->addWidget(m_stack);
    column->addWidget(content, 1);

    const QColor secondary = Theme::secondary(palette());
    auto* loading = statePanel(this);
    auto* spinner = new LoadingIndicator(QString(), loading);
    loading->addRow(spinner);
    // The alignment can be set only once the spinner is in the column, so this follows addRow.
    loading->column()->setAlignment(spinner, Qt::AlignHCenter);
    loading->addRow(label(QStringLiteral("Loading diagnostics\u2026"), 11, QFont::Normal, secondary, loading));
    m_loadingPanel = loading;

    auto* empty = statePanel(this);
    auto* symbol = new QLabel(empty);
    const QImage check =
        Symbols::tinted(QStringLiteral("checkmark.circle"), 32, QColor(52, 199, 89), devicePixelRatioF());
    if (!check.isNull()) {
        symbol->setPixmap(QPixmap::fromImage(check));
    }
    symbol->setAlignment(Qt::AlignHCenter);
    empty->addRow(symbol);
    empty->addRow(label(QStringLiteral("No issues recorded"), 13, QFont::Medium, Theme::primary(palette()), empty));
    empty->addRow(label(QStringLiteral("Warnings and errors will appear here so you can review and share them."), 11,
                        QFont::Normal, secondary, empty));
    m_emptyPanel = empty;

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The list takes the viewport's width, which makes long messages wrap instead of running out
    // to the side.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bars are hidden, not absent: they still carry the value and range that drive the loading
    // of further rows.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Scrolling near the end, or a list shorter than the view, brings the next rows.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &LogsTabView::appendRowsIfNearEnd);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &LogsTabView::appendRowsIfNearEnd);

    m_stack->addWidget(m_loadingPanel);
    m_stack->addWidget(m_scroll);
    m_stack->addWidget(m_emptyPanel);
    // These two calls come last because they use the scroll area, the stack's pages and the
    // toolbar buttons made above. With no entries and no refresh running, the page begins in the
    // empty state and turns to loading when it is first shown.
    rebuildList();
    updateState();
}

LogsTabView::State LogsTabView::state() const
{
    // Entries outrank a running refresh, so refreshing a filled list leaves it on screen instead
    // of flashing the loading panel.
    if (!m_entries.empty()) {
        return State::list;
    }
    return isLoading() ? State::loading : State::empty;
}

std::vector<LogEntryRow*> LogsTabView::rows() const
{
    std::vector<LogEntryRow*> found;
    if (m_listHolder != nullptr) {
        // findChildren keeps creation order, which is the order on screen.
        for (LogEntryRow* row : m_listHolder->findChildren<LogEntryRow*>(QString(), Qt::FindDirectChildrenOnly)) {
            found.push_back(row);
        }
    }
    return found;
}

void LogsTabView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored, and don't trigger a new read.
    if (!event->spontaneous()) {
        refresh();
    }
}

void LogsTabView::refresh()
{
    if (m_service == nullptr) {
        return;
    }
    // A counter and not a flag, because refreshes can overlap: the page counts as loading until
    // the last of them has returned.
    ++m_pendingRefreshes;
    // Numbers the refreshes in starting order. If 1 and 2 overlap and 2 returns first,
    // m_appliedRefresh becomes 2 and the later result of 1 fails the comparison. If they return in
    // order, both are applied in turn.
    const quint64 generation = ++m_startedRefreshes;
    updateState();
    m_service->refreshEntries(this, [this, generation](std::vector<DiagnosticEntry> entries) {
        // Counted down before the generation check, so a dropped result also ends its share of the
        // loading state.
        --m_pendingRefreshes;
        // A refresh that started before the one already shown read older state: drop it.
        if (generation > m_appliedRefresh) {
            m_appliedRefresh = generation;
            applyEntries(std::move(entries));
        }
        updateState();
    });
}

void LogsTabView::applyEntries(std::vector<DiagnosticEntry> entries)
{
    m_entries = std::move(entries);
    rebuildList();
}

void LogsTabView::rebuildList()
{
    // Rows are made anew for each result and placed by position, newest first; entries of the
    // same second, category and message are separate rows.
    auto* holder = new QWidget;
    m_list = new QVBoxLayout(holder);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(8);
    // The stretch takes up the spare height below a short list, so its rows keep to the top.
    // appendRows relies on it being the last item.
    m_list->addStretch(1);
    // Rows go to the new list from here on: the swap below deletes the previous one and changes the
    // scroll bar's range, whose handler may already make the first rows.
    m_listHolder = holder;
    // Has to be zero before setWidget, since the check after the swap uses it to tell whether the
    // scroll handler has already made the first batch. Without that check the first showing could
    // build two batches.
    m_builtRows = 0;
    m_scroll->setWidget(holder); // deletes the previous list
    if (m_builtRows == 0) {
        appendRows(kRowBatch);
    }
}

// Adds up to `count` rows after those already built and stops at the end of the entries or at the
// row limit. With 100 entries, successive batches bring m_builtRows to 40, 80 and 100; with no
// entries the loop doesn't run.
void LogsTabView::appendRows(std::size_t count)
{
    const std::size_t total = std::min(m_entries.size(), kMaxRows);
    const std::size_t end = std::min(total, m_builtRows + count);
    for (; m_builtRows < end; ++m_builtRows) {
        // The entries are stored oldest first, so the index counts down from the back. With 100
        // entries the first row shows index 99 and the next 98; with 600 the rows stop at index
        // 100 and the oldest hundred have no row.
        const DiagnosticEntry& entry = m_entries[m_entries.size() - 1 - m_builtRows];
        // Before the trailing stretch.
        m_list->insertWidget(m_list->count() - 1, new LogEntryRow(entry, *m_context.scheduler, m_listHolder));
    }
}

// Near the end means within one view height of it: with a maximum of 2000 and a height of 400,
// rows are added from value 1600 on. A list that fits has a maximum of 0, so the test holds at
// once. New rows extend the range, which calls this again until more than a view height lies below
// or all rows are built.
void LogsTabView::appendRowsIfNearEnd()
{
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    if (m_builtRows < std::min(m_entries.size(), kMaxRows) && bar->value() >= bar->maximum() - m_scroll->height()) {
        appendRows(kRowBatch);
    }
}

// Has to run after each change to m_entries or m_pendingRefreshes, since nothing else switches the
// page. Refresh is left out of the disabling so that an empty log can still be read again.
void LogsTabView::updateState()
{
    const bool hasEntries = !m_entries.empty();
    m_copyAll->setEnabled(hasEntries);
    m_export->setEnabled(hasEntries);
    m_clear->setEnabled(hasEntries);
    switch (state()) {
    case State::loading:
        m_stack->setCurrentWidget(m_loadingPanel);
        break;
    case State::list:
        m_stack->setCurrentWidget(m_scroll);
        break;
    case State::empty:
        m_stack->setCurrentWidget(m_emptyPanel);
        break;
    }
}

void LogsTabView::copyAll()
{
    if (m_entries.empty()) {
        return;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // The report is made from the whole snapshot, including entries whose rows haven't been built
    // yet.
    clipboard->setText(DiagnosticsLogService::makeDiagnosticsReport(m_entries));
    m_copied = true;
    m_copyAll->setText(QStringLiteral("Copied"));
    m_copyAll->setSymbolName(QStringLiteral("checkmark"));
    const QColor green = NamedColors::color(NamedColors::Name::green, palette());
    m_copyAll->setBackgroundOverride(Theme::withOpacity(green, 0.5), QColor());
    // Never cancelled: a second click within the time ends with the first one's reset.
    m_context.scheduler->schedule(kFeedback, this, [this] {
        m_copied = false;
        m_copyAll->setText(QStringLiteral("Copy All"));
        m_copyAll->setSymbolName(QStringLiteral("doc.on.doc"));
        m_copyAll->setBackgroundOverride(QColor(), QColor());
    });
}

// Saves the report through a dialog that answers later. The bytes are captured by value, so a
// refresh or a clear while the dialog is open doesn't change what is written.
void LogsTabView::exportReport()
{
    if (m_entries.empty()) {
        return;
    }
    // Made at the click: the report's time is the time of the click, not of the save.
    const QByteArray bytes = DiagnosticsLogService::makeDiagnosticsReport(m_entries).toUtf8();
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::save;
    request.title = QStringLiteral("Export Diagnostics");
    request.suggestedName = QStringLiteral("quorbi-diagnostics");
    request.nameFilters = {QStringLiteral("Plain Text (*.txt)")};
    request.parent = m_context.settingsWindow ? m_context.settingsWindow() : window();
    // The callback may run after the page is deleted. Writing needs only the captured bytes, so
    // the export still completes, and `alerts` is copied out because m_context goes away with the
    // page.
    QPointer<LogsTabView> self(this);
    AlertPresenting* alerts = m_context.alerts;
    m_context.fileDialogs->show(request, [self, alerts, bytes](std::optional<QString> path) {
        if (!path || path->isEmpty()) {
            return; // cancelled: nothing to say
        }
        QString target = *path;
        // Adds the extension only where the name has none: "report" becomes "report.txt", while
        // "report.log" is kept.
        if (QFileInfo(target).suffix().isEmpty()) {
            target += QStringLiteral(".txt");
        }
        // The writer returns a message on failure and nothing on success, so a completed export
        // stays silent. If the page is gone, the alert opens without a parent.
        if (const std::optional<QString> failure = AtomicFileWriter::write(target, bytes)) {
            AppLogger::app().error("Failed to export diagnostics: %s", *failure);
            Alert alert;
            alert.messageText = QStringLiteral("Export Failed");
            alert.informativeText = *failure;
            alert.style = Alert::Style::warning;
            alerts->open(alert, self != nullptr ? self->window() : nullptr, [](int) {});
        }
    });
}

void LogsTabView::confirmClear()
{
    if (m_entries.empty()) {
        return;
    }
    Alert alert;
    alert.messageText = QStringLiteral("Clear Diagnostic Logs?");
    alert.informativeText = QStringLiteral("This permanently deletes all recorded diagnostic entries.");
    alert.style = Alert::Style::warning;
    // The answer is an index into this list. Changing the order means changing cancelButton,
    // destructiveButton and the comparison with 1 in the callback.
    alert.buttons = {QStringLiteral("Cancel"), QStringLiteral("Clear")};
    alert.cancelButton = 0;
    alert.destructiveButton = 1;
    QPointer<LogsTabView> self(this);
    QWidget* parent = m_context.settingsWindow ? m_context.settingsWindow() : window();
    m_context.alerts->open(alert, parent, [self](int answer) {
        // Only the Clear button's index goes on to delete; any other answer leaves the log alone,
        // as does a page deleted while the question was open.
        if (self == nullptr || answer != 1 || self->m_service == nullptr) {
            return;
        }
        // The clearing comes before the refresh so that the new read is requested after it. That
        // refresh also has the highest number so far, so an older read returning after it is
        // discarded.
        self->m_service->clearLog();
        // The list keeps the entries from before the clearing until this refresh returns.
        self->refresh();
    });
}

} // namespace quorbi
