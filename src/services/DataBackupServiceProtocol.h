#pragma once

#include "platform/store/ModelContext.h"

#include <QString>

#include <optional>

namespace quorbi {

// The rescue snapshot's two operations, as start-up uses them.
class DataBackupServiceProtocol {
public:
    virtual ~DataBackupServiceProtocol() = default;

    // Writes a snapshot of every record of `context` and returns its path; nothing on failure.
    virtual std::optional<QString> exportData(store::ModelContext& context) = 0;
    // Refills `context` from the snapshot at `path` and saves; false on failure.
    virtual bool importData(const QString& path, store::ModelContext& context) = 0;
};

} // namespace quorbi
