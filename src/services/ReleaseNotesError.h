#pragma once

#include <QString>

namespace quorbi {

// Why the release notes could not be read, in words for the user.
class ReleaseNotesError {
public:
    enum class Kind {
        invalidConnectionString,
        connectionFailed,
        queryFailed,
        // A row could not be read; the description says which, where and why.
        decodingFailed,
    };

    static ReleaseNotesError decoding(QString description) { return {Kind::decodingFailed, std::move(description)}; }
    ReleaseNotesError(Kind kind = Kind::invalidConnectionString)
        : m_kind(kind)
    {
    }

    Kind kind() const { return m_kind; }
    QString description() const;

    friend bool operator==(const ReleaseNotesError&, const ReleaseNotesError&) = default;

private:
    ReleaseNotesError(Kind kind, QString decodeDescription)
        : m_kind(kind)
        , m_decodeDescription(std::move(decodeDescription))
    {
    }

    Kind m_kind;
    QString m_decodeDescription;
};

} // namespace quorbi
