/*
 * Holds one failure as a kind plus the texts that belong to it, and turns it into a message on
 * request. The named factories are the way to make one, and each decides which fields its kind
 * fills. errorDescription() then reads the same fields back by kind, so a factory and its case
 * have to agree on what a field means.
 */
#include "services/ConfigurationError.h"

#include "shared/config/ConfigDecodeFailure.h"

namespace quorbi {

// Fields a factory does not pass stay empty. Equality compares all four, so two errors of one kind
// are equal when their used fields are.
ConfigurationError::ConfigurationError(Kind kind, QString text, QString underlyingError, QStringList issues)
    : m_kind(kind)
    , m_text(std::move(text))
    , m_underlyingError(std::move(underlyingError))
    , m_issues(std::move(issues))
{
}

ConfigurationError ConfigurationError::fileNotFound(const QString& path)
{
    return ConfigurationError(Kind::fileNotFound, path);
}

ConfigurationError ConfigurationError::unsupportedVersion(const QString& version)
{
    return ConfigurationError(Kind::unsupportedVersion, version);
}

ConfigurationError ConfigurationError::importFailed(const QString& description)
{
    return ConfigurationError(Kind::importFailed, description);
}

ConfigurationError ConfigurationError::exportFailed(const QString& description)
{
    return ConfigurationError(Kind::exportFailed, description);
}

ConfigurationError ConfigurationError::decodingFailed(const QString& field, const QString& underlyingError)
{
    // The field name takes the general text slot, and the cause goes into the slot beside it.
    return ConfigurationError(Kind::decodingFailed, field, underlyingError);
}

ConfigurationError ConfigurationError::validationFailed(const QStringList& issues)
{
    // The two empty arguments skip the text and the underlying error to reach the issue list.
    return ConfigurationError(Kind::validationFailed, {}, {}, issues);
}

ConfigurationError ConfigurationError::backupFailed(const QString& description)
{
    return ConfigurationError(Kind::backupFailed, description);
}

ConfigurationError ConfigurationError::cancelled()
{
    return ConfigurationError(Kind::cancelled);
}

QString ConfigurationError::errorDescription() const
{
    // There is no default case, so a compiler that checks enum switches can point out a kind added
    // without a text.
    switch (m_kind) {
    case Kind::fileNotFound:
        return QStringLiteral("Config file not found at: ") + m_text;
    case Kind::unsupportedVersion:
        return QStringLiteral("Unsupported config version: ") + m_text + QStringLiteral(". Please update Quorbi.");
    case Kind::importFailed:
        return QStringLiteral("Failed to import config: ") + m_text;
    case Kind::exportFailed:
        return QStringLiteral("Failed to export config: ") + m_text;
    case Kind::decodingFailed:
        // The wording comes from the shared decode-failure type, so a change there also changes
        // this message.
        return ConfigDecodeFailure{m_text, m_underlyingError}.message();
    case Kind::validationFailed: {
        // The heading is the first element of the list, so two issues give three lines, and an
        // empty list gives the heading alone with no trailing line break.
        QStringList lines{QStringLiteral("Configuration validation failed:")};
        for (const QString& issue : m_issues)
            lines << QStringLiteral("\u2022 ") + issue;
        return lines.join(u'\n');
    }
    case Kind::backupFailed:
        return QStringLiteral("Failed to create backup: ") + m_text
            + QStringLiteral(". Export was cancelled to prevent data loss.");
    // Leaves the switch for the return below, which also gives the function a value on the path
    // after the switch.
    case Kind::cancelled:
        break;
    }
    return QStringLiteral("Operation cancelled by user");
}

} // namespace quorbi
