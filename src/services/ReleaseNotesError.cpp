/*
 * Gives each kind of failure a fixed sentence, except decodingFailed, which returns the text
 * stored with the error.
 */
#include "services/ReleaseNotesError.h"

namespace quorbi {

QString ReleaseNotesError::description() const
{
    switch (m_kind) {
    case Kind::invalidConnectionString:
        return QStringLiteral("Invalid database connection string");
    case Kind::connectionFailed:
        return QStringLiteral("Failed to connect to database");
    case Kind::queryFailed:
        return QStringLiteral("Failed to fetch release notes");
    case Kind::decodingFailed:
        return m_decodeDescription;
    }
    // None of the four kinds gets here.
    return {};
}

} // namespace quorbi
