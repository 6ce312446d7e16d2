#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace quorbi::update {

// What the updater keeps between runs, in the program's QSettings under "updater/": whether it
// checks on its own (on unless turned off), when it last read the feed, the version the user
// skipped and until when the user asked to be reminded later.
class UpdaterSettings {
public:
    bool automaticallyChecks() const;
    void setAutomaticallyChecks(bool enabled);

    std::optional<QDateTime> lastCheckDate() const;
    void setLastCheckDate(const QDateTime& date);

    QString skippedVersion() const;
    void setSkippedVersion(const QString& version);

    std::optional<QDateTime> remindLaterDate() const;
    // An invalid date clears it.
    void setRemindLaterDate(const QDateTime& date);
};

} // namespace quorbi::update
