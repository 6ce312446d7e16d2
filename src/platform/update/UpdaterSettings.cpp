/*
 * Persists the updater's state by opening a short-lived QSettings for the same organization and
 * application on every call, so the class holds no data and separate instances see the same
 * values. Dates pass through one reader and one writer, which convert them to UTC and treat a
 * missing key as no date. No order of calls is needed.
 */
#include "platform/update/UpdaterSettings.h"

#include <QSettings>

namespace quorbi::update {

namespace {

const QString automaticKey = QStringLiteral("updater/automaticallyChecks");
const QString lastCheckKey = QStringLiteral("updater/lastCheckDate");
const QString skippedKey = QStringLiteral("updater/skippedVersion");
const QString remindKey = QStringLiteral("updater/remindLaterDate");

// The program's user defaults: $XDG_CONFIG_HOME/quorbi/quorbi.conf.
QSettings userDefaults()
{
    // QSettings cannot be copied; returning the temporary directly works because it is constructed
    // in the caller's place.
    return QSettings(QStringLiteral("quorbi"), QStringLiteral("quorbi"));
}

std::optional<QDateTime> readDate(const QString& key)
{
    const QDateTime date = userDefaults().value(key).toDateTime();
    // A missing key and a value that does not convert both yield an invalid date, so both come
    // back as nullopt.
    if (!date.isValid())
        return std::nullopt;
    return date.toUTC();
}

void writeDate(const QString& key, const QDateTime& date)
{
    QSettings settings(QStringLiteral("quorbi"), QStringLiteral("quorbi"));
    if (date.isValid())
        settings.setValue(key, date.toUTC());
    else
        settings.remove(key);
}

} // namespace

bool UpdaterSettings::automaticallyChecks() const
{
    return userDefaults().value(automaticKey, true).toBool();
}

void UpdaterSettings::setAutomaticallyChecks(bool enabled)
{
    userDefaults().setValue(automaticKey, enabled);
}

std::optional<QDateTime> UpdaterSettings::lastCheckDate() const
{
    return readDate(lastCheckKey);
}

void UpdaterSettings::setLastCheckDate(const QDateTime& date)
{
    writeDate(lastCheckKey, date);
}

QString UpdaterSettings::skippedVersion() const
{
    return userDefaults().value(skippedKey).toString();
}

void UpdaterSettings::setSkippedVersion(const QString& version)
{
    QSettings settings(QStringLiteral("quorbi"), QStringLiteral("quorbi"));
    // An empty version removes the key, and skippedVersion() then reads an empty string.
    if (version.isEmpty())
        settings.remove(skippedKey);
    else
        settings.setValue(skippedKey, version);
}

std::optional<QDateTime> UpdaterSettings::remindLaterDate() const
{
    return readDate(remindKey);
}

void UpdaterSettings::setRemindLaterDate(const QDateTime& date)
{
    writeDate(remindKey, date);
}

} // namespace quorbi::update
