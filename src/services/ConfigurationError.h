#pragma once

#include <QString>
#include <QStringList>

namespace quorbi {

// Why an operation on the configuration file failed, with the text the user is shown. The
// export fails only with exportFailed; the import with fileNotFound, unsupportedVersion,
// decodingFailed or importFailed. The other kinds are never raised, but keep their texts.
class ConfigurationError {
public:
    enum class Kind {
        fileNotFound,
        unsupportedVersion,
        importFailed,
        exportFailed,
        decodingFailed,
        validationFailed,
        backupFailed,
        cancelled,
    };

    static ConfigurationError fileNotFound(const QString& path);
    static ConfigurationError unsupportedVersion(const QString& version);
    static ConfigurationError importFailed(const QString& description);
    static ConfigurationError exportFailed(const QString& description);
    static ConfigurationError decodingFailed(const QString& field, const QString& underlyingError);
    static ConfigurationError validationFailed(const QStringList& issues);
    static ConfigurationError backupFailed(const QString& description);
    static ConfigurationError cancelled();

    Kind kind() const { return m_kind; }
    // The path, version or description the error carries; for decodingFailed the field.
    const QString& text() const { return m_text; }
    // decodingFailed only.
    const QString& underlyingError() const { return m_underlyingError; }
    // validationFailed only.
    const QStringList& issues() const { return m_issues; }

    // The text shown to the user.
    QString errorDescription() const;

    friend bool operator==(const ConfigurationError&, const ConfigurationError&) = default;

private:
    ConfigurationError(Kind kind, QString text = {}, QString underlyingError = {}, QStringList issues = {});

    Kind m_kind;
    QString m_text;
    QString m_underlyingError;
    QStringList m_issues;
};

} // namespace quorbi
