#pragma once

// What the launch tests share: the log lines written since a test began, environment changes
// undone at the end of a test, and shortcuts made from a few fields.
#include "model/Shortcut.h"
#include "platform/log/LogStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

namespace quorbi {

// What was logged under `category` since the log store was last cleared.
inline QStringList loggedLines(const QString& category = QStringLiteral("launch"))
{
    QStringList lines;
    for (const auto& entry : log::LogStore::shared().entries(QStringLiteral("com.quorbi.app"), QDateTime())) {
        if (entry.category == category)
            lines << entry.message;
    }
    return lines;
}

class ScopedEnv {
public:
    // `value` absent: the variable is unset for the scope.
    ScopedEnv(const char* name, const std::optional<QByteArray>& value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// The launch fields of a shortcut, set one by one.
class ShortcutFields {
public:
    ShortcutFields& bundleIdentifier(const QString& value) { return set(m_values.bundleIdentifier, value); }
    ShortcutFields& appPath(const QString& value) { return set(m_values.appPath, value); }
    ShortcutFields& websiteURL(const QString& value) { return set(m_values.websiteURL, value); }
    ShortcutFields& preferredBrowser(const QString& value) { return set(m_values.preferredBrowser, value); }

    std::shared_ptr<Shortcut> make() const { return Shortcut::create(m_values); }

private:
    ShortcutFields& set(std::optional<QString>& field, const QString& value)
    {
        field = value;
        return *this;
    }

    Shortcut::Values m_values;
};

} // namespace quorbi
