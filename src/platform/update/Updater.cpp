/*
 * Runs one update session from the check to the opened file. beginCheck fetches the feed,
 * feedArrived picks a release and has the driver ask the user, answered acts on the choice, and
 * startDownload and downloadFinished fetch, verify and open the file. m_session marks the session
 * as running and callbacks test it first, since it may have ended before they arrive. The paths
 * that end a session meet in endSession. Scheduled checks carry a generation number, and a newer
 * plan makes older ones void.
 */
#include "platform/update/Updater.h"

#include "base/Scheduler.h"
#include "base/WallClock.h"
#include "platform/log/Logger.h"
#include "platform/update/HttpsTransfer.h"
#include "platform/update/StandardUserDriver.h"
#include "platform/update/UpdateFeed.h"
#include "platform/update/VerifyingFile.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QStandardPaths>

namespace quorbi::update {

namespace {

const log::Logger& updaterLog()
{
    static const log::Logger logger(QStringLiteral("com.quorbi.app"), QStringLiteral("app"));
    return logger;
}

// The download's own file name, kept to what a file name safely holds.
QString safeFileName(const FeedRelease& release)
{
    QString name = release.url.fileName(QUrl::FullyDecoded);
    // Slashes are replaced too, so the result stays one name inside the folder: "my app(1).deb"
    // becomes "my_app_1_.deb". The loop below turns ".." into nothing, which leads to the made-up
    // name.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._+-]")), QStringLiteral("_"));
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("quorbi-update-%1").arg(release.version);
    return name;
}

} // namespace

Updater::Updater(Options options, StandardUserDriver& driver, base::Scheduler& scheduler, const base::WallClock& clock,
                 Opener opener, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_driver(driver)
    , m_scheduler(scheduler)
    , m_clock(clock)
    , m_opener(std::move(opener))
{
}

QNetworkAccessManager& Updater::network()
{
    if (!m_network) {
        m_network = std::make_unique<QNetworkAccessManager>();
        m_network->setStrictTransportSecurityEnabled(true);
    }
    return *m_network;
}

Updater::~Updater()
{
    // The transfer is a child object and is deleted after the members, the network manager among
    // them, so it is stopped while the manager still exists.
    if (m_transfer)
        m_transfer->abort();
}

void Updater::start()
{
    m_started = true;
    planNextCheck();
}

bool Updater::automaticallyChecksForUpdates() const
{
    return m_settings.automaticallyChecks();
}

void Updater::setAutomaticallyChecksForUpdates(bool enabled)
{
    m_settings.setAutomaticallyChecks(enabled);
    if (m_started)
        planNextCheck();
}

std::optional<QDateTime> Updater::lastUpdateCheckDate() const
{
    return m_settings.lastCheckDate();
}

void Updater::planNextCheck()
{
    // A planned check that is no longer the latest finds out when it runs and does nothing.
    const quint64 generation = ++m_scheduleGeneration;
    // The generation has already moved on, so switching checks off also voids the one planned
    // before.
    if (m_options.feedUrl.isEmpty() || !m_settings.automaticallyChecks())
        return;
    // With a 24 hour interval and a 30 second overdue delay, a last check 20 hours ago gives 4
    // hours. One that is due in 10 seconds, or no earlier check at all, gives 30 seconds.
    std::chrono::milliseconds delay = m_options.overdueDelay;
    if (const auto last = m_settings.lastCheckDate()) {
        const qint64 sinceLast = last->msecsTo(m_clock.now());
        const qint64 remaining = m_options.checkInterval.count() - sinceLast;
        // A last check in the future (a clock set back) counts as overdue.
        if (sinceLast >= 0 && remaining > m_options.overdueDelay.count())
            delay = std::chrono::milliseconds(remaining);
    }
    m_scheduler.schedule(delay, this, [this, generation] { scheduledCheck(generation); });
}

void Updater::scheduledCheck(quint64 generation)
{
    if (generation != m_scheduleGeneration)
        return;
    if (m_session) {
        // Busy with the user: look again a day later.
        m_scheduler.schedule(m_options.checkInterval, this, [this, generation] { scheduledCheck(generation); });
        return;
    }
    beginCheck(false);
}

void Updater::checkForUpdates()
{
    if (m_options.feedUrl.isEmpty()) {
        m_driver.showError(notSetUpMessage);
        return;
    }
    if (m_session) {
        m_driver.bringUpdateToFront();
        return;
    }
    beginCheck(true);
}

void Updater::beginCheck(bool userInitiated)
{
    m_session = Session{userInitiated, std::nullopt};
    // A cancelled check may have left part of a feed here.
    m_feed.clear();
    if (userInitiated)
        m_driver.showCheckingForUpdates([this] {
            // abort() stops without reporting, so feedArrived will not run and the session has to
            // be ended here.
            if (m_transfer)
                m_transfer->abort();
            endSession();
        });
    HttpsTransfer::Options transferOptions{m_options.caCertificates, m_options.transferTimeout, UpdateFeed::maxBytes};
    m_transfer = new HttpsTransfer(network(), transferOptions, this);
    connect(m_transfer, &HttpsTransfer::finished, this, &Updater::feedArrived);
    m_transfer->start(m_options.feedUrl, [this](QByteArrayView chunk) {
        m_feed.append(chunk);
        return true;
    });
}

void Updater::feedArrived(const QString& error)
{
    // The transfer is still emitting this signal, so it must not be deleted on the spot.
    if (m_transfer)
        m_transfer->deleteLater();
    if (!m_session)
        return;
    if (!error.isEmpty()) {
        endWithError(QStringLiteral("The update information could not be loaded: %1").arg(error));
        return;
    }
    auto releases = UpdateFeed::parse(m_feed);
    m_feed.clear();
    if (!releases) {
        endWithError(releases.error());
        return;
    }
    // Stored only once the feed has been read, so a failed check does not count as one. It must
    // come before planNextCheck, which works out the delay from it.
    m_settings.setLastCheckDate(m_clock.now());
    emit lastUpdateCheckDateChanged();
    planNextCheck();

    const auto update = UpdateFeed::newestUpdate(*releases, m_options.currentVersion, m_settings.skippedVersion());
    if (!update) {
        if (m_session->userInitiated)
            m_driver.showUpToDate(m_options.currentVersion);
        endSession();
        return;
    }
    // A reminder put off holds back scheduled checks only; a user's check shows the update
    // regardless.
    if (!m_session->userInitiated) {
        const auto remindAfter = m_settings.remindLaterDate();
        if (remindAfter && m_clock.now() < *remindAfter) {
            endSession();
            return;
        }
    }
    // Stored before the window is shown, because answered ignores a choice while the session has
    // no release.
    m_session->release = update;
    m_driver.showUpdateFound(*update, m_options.currentVersion, m_session->userInitiated,
                             [this](StandardUserDriver::Choice choice) { answered(static_cast<int>(choice)); });
}

// The choice comes as an int because the header only declares StandardUserDriver, and an enum
// nested in it cannot be named there. Installing returns early, as the session goes on with the
// download; the other choices end it.
void Updater::answered(int choice)
{
    if (!m_session || !m_session->release)
        return;
    switch (static_cast<StandardUserDriver::Choice>(choice)) {
    case StandardUserDriver::Choice::install:
        m_settings.setRemindLaterDate(QDateTime());
        startDownload();
        return;
    case StandardUserDriver::Choice::remindLater:
        m_settings.setRemindLaterDate(m_clock.now().addMSecs(m_options.checkInterval.count()));
        break;
    case StandardUserDriver::Choice::skip:
        m_settings.setSkippedVersion(m_session->release->version);
        m_settings.setRemindLaterDate(QDateTime());
        break;
    case StandardUserDriver::Choice::dismissed:
        break;
    }
    endSession();
}

void Updater::startDownload()
{
    // A reference into m_session: it dangles once endSession or endWithError has run, so those
    // calls are followed by a return.
    const FeedRelease& release = *m_session->release;
    const QString folder = m_options.downloadFolder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/quorbi/updates")
        : m_options.downloadFolder;
    if (!QDir().mkpath(folder)) {
        endWithError(QStringLiteral("The update cannot be saved in %1").arg(folder));
        return;
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_file =
        std::make_unique<VerifyingFile>(QDir(folder).filePath(safeFileName(release)), release.length, release.sha256);
    if (const auto opened = m_file->open(); !opened) {
        m_file.reset();
        endWithError(opened.error());
        return;
    }
    // The transfer is stopped before the file is dropped, so no further chunk arrives for it. As
    // abort() reports nothing, downloadFinished will not clean up.
    const auto cancel = [this] {
        if (m_transfer)
            m_transfer->abort();
        m_file.reset();
        endSession();
    };
    m_driver.showDownloadProgress(0, release.length, cancel);
    HttpsTransfer::Options transferOptions{m_options.caCertificates, m_options.transferTimeout, release.length};
    m_transfer = new HttpsTransfer(network(), transferOptions, this);
    connect(m_transfer, &HttpsTransfer::finished, this, &Updater::downloadFinished);
    // The total shown is the feed's length, not the one the server reports. cancel is passed each
    // time because the driver builds a new window when it has none.
    connect(m_transfer, &HttpsTransfer::progress, this, [this, cancel](qint64 received, qint64) {
        if (m_session && m_session->release)
            m_driver.showDownloadProgress(received, m_session->release->length, cancel);
    });
    // Returning false stops the transfer as soon as the file refuses a chunk.
    m_transfer->start(release.url, [this](QByteArrayView chunk) { return m_file && m_file->append(chunk); });
}

void Updater::downloadFinished(const QString& error)
{
    if (m_transfer)
        m_transfer->deleteLater();
    if (!m_session || !m_file)
        return;
    // Taken out of m_file so that endSession, which resets that member, leaves the file and its
    // path usable until this method returns.
    const std::unique_ptr<VerifyingFile> file = std::move(m_file);
    if (!error.isEmpty()) {
        // When the file refused a chunk, its own error names the cause, while the transfer only
        // knows that it was stopped.
        const QString reason = file->error().isEmpty() ? error : file->error();
        file->discard();
        endWithError(QStringLiteral("The update could not be downloaded: %1").arg(reason));
        return;
    }
    const auto verified = file->finish();
    if (!verified) {
        updaterLog().error("Update download rejected: %s", verified.error());
        endWithError(QStringLiteral("The update was not installed: %1").arg(verified.error()));
        return;
    }
    updaterLog().info("Update download verified: %s", file->path());
    if (const auto opened =
            m_opener ? m_opener(file->path()) : base::Result<void, QString>(QStringLiteral("no handler"));
        !opened) {
        endWithError(QStringLiteral("The update was downloaded to %1 but could not be opened: %2")
                         .arg(file->path(), opened.error()));
        return;
    }
    endSession();
}

void Updater::endWithError(const QString& message)
{
    // Worked out before endSession clears the session. A failed scheduled check is only logged,
    // but once a release was found the user has seen it and is told about errors.
    const bool show = m_session && (m_session->userInitiated || m_session->release);
    updaterLog().error("Update check failed: %s", message);
    if (show)
        m_driver.showError(message);
    endSession();
}

void Updater::endSession()
{
    if (!m_session)
        return;
    // Cleared before the driver and the signal are reached, so code called from there sees no
    // session: a second endSession does nothing and a new check may begin.
    m_session.reset();
    m_file.reset();
    m_driver.finishSession();
    emit sessionFinished();
}

} // namespace quorbi::update
