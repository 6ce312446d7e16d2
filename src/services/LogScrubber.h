#pragma once

#include <QString>

namespace quorbi {

// Takes secrets out of a log message before it goes into a file meant for sharing: the user
// info of addresses ("https://user:pw@host" → "https://[redacted]@host"), the values of query
// parameters whose name speaks of a secret (password, token, key, secret, auth, session,
// signature, credential and the like), and the value after "Authorization:" or "Bearer".
// Everything else is kept as it was.
class LogScrubber {
public:
    static inline const QString redacted = QStringLiteral("[redacted]");

    static QString scrub(const QString& message);
};

} // namespace quorbi
