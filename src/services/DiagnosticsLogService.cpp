/*
 * Ties one journal to everything that drains it: a background thread, one worker job per refresh,
 * the application's quit and direct calls. The quit handler and the refresh jobs each hold a share
 * of the journal, while the loop thread reaches it through `this` and so must be joined before the
 * members go. m_loopMutex guards only the stop flag; the journal's own lock keeps drains and
 * clears apart. The report functions use none of this state and format whatever entries they are
 * given.
 */
#include "services/DiagnosticsLogService.h"

#include "base/WorkerTask.h"

#include "services/ApplicationSupport.h"
#include "shared/BundleInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QSysInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace quorbi {

namespace {

QString folderOrDefault(const QString& folder)
{
    if (!folder.isEmpty())
        return folder;
    return QDir(ApplicationSupport::folder()).filePath(QStringLiteral("Diagnostics"));
}

DiagnosticsJournal::SettingsFactory settingsOrDefault(DiagnosticsJournal::SettingsFactory settings)
{
    if (settings)
        return settings;
    return [] { return std::make_unique<QSettings>(QStringLiteral("quorbi"), QStringLiteral("quorbi")); };
}

} // namespace

DiagnosticsLogService::DiagnosticsLogService()
    : DiagnosticsLogService(Options{})
{
}

DiagnosticsLogService::DiagnosticsLogService(Options options)
{
    const QString folder = folderOrDefault(options.folder);
    QDir().mkpath(folder);
    // The journal keeps references to the clock and the log store, so objects passed in the
    // options must outlive the service.
    m_journal = std::make_shared<DiagnosticsJournal>(QDir(folder).filePath(QStringLiteral("diagnostics.jsonl")),
                                                     options.clock ? *options.clock : base::SystemWallClock::shared(),
                                                     options.logStore ? *options.logStore : log::LogStore::shared(),
                                                     settingsOrDefault(options.settings));

    // What was logged since the last drain would otherwise be lost with the process.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        QObject::connect(application, &QCoreApplication::aboutToQuit, &m_receiver,
                         [journal = m_journal] { journal->drain(); });
    }
    // Started last because the loop uses m_journal at once; the interval is copied since `options`
    // ends with the constructor.
    if (options.startDrainLoop)
        m_loop = std::thread([this, interval = options.interval] { runDrainLoop(interval); });
}

DiagnosticsLogService::~DiagnosticsLogService()
{
    {
        // Setting the flag under the lock keeps the loop from testing it, missing the wake-up and
        // then sleeping a whole interval.
        std::lock_guard lock(m_loopMutex);
        m_stopping = true;
    }
    m_loopWake.notify_all();
    if (m_loop.joinable())
        m_loop.join();
    // A running job owns its journal but not the clock and log store behind it, so it ends before
    // the caller can destroy those.
    for (auto& refresh : m_refreshes)
        refresh.waitForFinished();
}

void DiagnosticsLogService::runDrainLoop(std::chrono::milliseconds interval)
{
    std::unique_lock lock(m_loopMutex);
    while (!m_stopping) {
        // Unlocked while draining, so the destructor can set the flag meanwhile; the wait below
        // then returns at once. With 120 s and a 3 s drain, drains start 123 s apart.
        lock.unlock();
        m_journal->drain();
        lock.lock();
        m_loopWake.wait_for(lock, interval, [this] { return m_stopping; });
    }
}

void DiagnosticsLogService::refreshEntries(QObject* context, std::function<void(std::vector<DiagnosticEntry>)> done)
{
    // Drops finished jobs, or the list would grow with every refresh.
    m_refreshes.removeIf([](const QFuture<std::vector<DiagnosticEntry>>& refresh) { return refresh.isFinished(); });
    m_refreshes.append(base::runOnWorker(
        context,
        [journal = m_journal] {
            journal->drain();
            return journal->load();
        },
        std::move(done)));
}

void DiagnosticsLogService::clearLog()
{
    m_journal->clear();
}

void DiagnosticsLogService::drainNow()
{
    m_journal->drain();
}

std::vector<DiagnosticEntry> DiagnosticsLogService::loadEntries() const
{
    return m_journal->load();
}

QString DiagnosticsLogService::makeDiagnosticsReport(const std::vector<DiagnosticEntry>& entries,
                                                     const QDateTime& generated)
{
    return makeDiagnosticsReport(entries, generated, BundleInfo::shortVersion(), BundleInfo::buildNumber());
}

QString DiagnosticsLogService::makeDiagnosticsReport(const std::vector<DiagnosticEntry>& entries,
                                                     const QDateTime& generated,
                                                     const std::optional<QString>& shortVersion,
                                                     const std::optional<QString>& buildNumber)
{
    // Fixed digits and pattern whatever the user's locale, like the Logs page's copy line.
    const QLocale locale = QLocale::c();
    const auto format = [&locale](const QDateTime& date) {
        return locale.toString(date.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    QStringList lines{QStringLiteral("Quorbi Diagnostics Report"), QStringLiteral("Generated: ") + format(generated)};
    // Both texts are filled in one pass, so a "%2" inside the first stays as it is: "1.4" and
    // "210" give "App Version: 1.4 (210)".
    if (shortVersion && buildNumber)
        lines << QStringLiteral("App Version: %1 (%2)").arg(*shortVersion, *buildNumber);
    lines << QStringLiteral("Linux: ") + QSysInfo::prettyProductName() + QStringLiteral(", kernel ")
            + QSysInfo::kernelVersion();
    lines << QString();
    if (entries.empty())
        lines << QStringLiteral("No issues recorded.");
    for (const DiagnosticEntry& entry : entries) {
        // Any level but fault prints as ERROR.
        const QString level =
            entry.level() == DiagnosticLevel::fault ? QStringLiteral("CRITICAL") : QStringLiteral("ERROR");
        lines << QStringLiteral("[") + format(entry.timestamp()) + QStringLiteral("] ") + level + QStringLiteral(" [")
                + entry.category() + QStringLiteral("] ") + entry.message();
    }
    return lines.join(u'\n');
}

} // namespace quorbi
