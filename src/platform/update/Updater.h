#pragma once

#include "base/Result.h"
#include "platform/update/FeedRelease.h"
#include "platform/update/UpdaterSettings.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace quorbi::base {
class Scheduler;
class WallClock;
} // namespace quorbi::base

namespace quorbi::update {

class HttpsTransfer;
class StandardUserDriver;
class VerifyingFile;

// Finds updates in the feed and hands a verified download to the desktop. Checks run once a
// day while automatic checks are on (an overdue one shortly after start) and whenever the user
// asks; a check the user asked for shows every outcome, a scheduled one only an update. An
// update is downloaded only when the user chooses to install it, into a file only the user can
// read, and is opened with the desktop's handler only when its length and SHA-256 match the
// feed; nothing downloaded is ever run by us. One session (a check and what follows from it)
// at a time. GUI thread.
class Updater : public QObject {
    Q_OBJECT
public:
    using Opener = std::function<base::Result<void, QString>(const QString& path)>;

    static inline const QString notSetUpMessage = QStringLiteral("Checking for updates is not set up in this build.");

    struct Options {
        // Empty: no check runs (a user's check says so).
        QUrl feedUrl;
        QString currentVersion;
        // Empty: the system's CA certificates.
        QList<QSslCertificate> caCertificates;
        std::chrono::milliseconds transferTimeout{30000};
        // Empty: $XDG_CACHE_HOME/quorbi/updates.
        QString downloadFolder;
        std::chrono::milliseconds checkInterval{std::chrono::hours(24)};
        // How soon after start an overdue check runs.
        std::chrono::milliseconds overdueDelay{std::chrono::seconds(30)};
    };

    // `driver`, `scheduler` and `clock` must outlive the updater. Nothing runs until start().
    Updater(Options options, StandardUserDriver& driver, base::Scheduler& scheduler, const base::WallClock& clock,
            Opener opener, QObject* parent = nullptr);
    ~Updater() override;

    // Plans the scheduled checks.
    void start();

    bool automaticallyChecksForUpdates() const;
    // Kept across runs; the schedule is planned anew.
    void setAutomaticallyChecksForUpdates(bool enabled);
    // When the feed was last fetched and read.
    std::optional<QDateTime> lastUpdateCheckDate() const;

    // A check the user asked for; while an update is shown it is brought forward instead.
    void checkForUpdates();
    bool sessionInProgress() const { return m_session.has_value(); }

signals:
    void lastUpdateCheckDateChanged();
    void sessionFinished();

private:
    struct Session {
        bool userInitiated = false;
        std::optional<FeedRelease> release;
    };

    void planNextCheck();
    void scheduledCheck(quint64 generation);
    void beginCheck(bool userInitiated);
    void feedArrived(const QString& error);
    void answered(int choice);
    void startDownload();
    void downloadFinished(const QString& error);
    void endSession();
    void endWithError(const QString& message);
    QNetworkAccessManager& network();

    Options m_options;
    StandardUserDriver& m_driver;
    base::Scheduler& m_scheduler;
    const base::WallClock& m_clock;
    Opener m_opener;
    UpdaterSettings m_settings;
    // Made at the first check: a launcher that waits for its hot key need not set up networking.
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::optional<Session> m_session;
    QPointer<HttpsTransfer> m_transfer;
    QByteArray m_feed;
    std::unique_ptr<VerifyingFile> m_file;
    quint64 m_scheduleGeneration = 0;
    bool m_started = false;
};

} // namespace quorbi::update
