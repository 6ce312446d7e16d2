#pragma once

#include <QString>

#include <cstdint>

namespace quorbi {

// Where the release-notes database is and who reads it, taken from its address.
struct PostgresConnectionInfo {
    QString host;
    std::int64_t port = 5432;
    QString username;
    QString password;
    QString database;

    friend bool operator==(const PostgresConnectionInfo&, const PostgresConnectionInfo&) = default;
};

} // namespace quorbi
