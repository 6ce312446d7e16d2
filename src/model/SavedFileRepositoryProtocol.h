#pragma once

#include "model/SavedFile.h"
#include "platform/store/StoreResult.h"

#include <memory>
#include <vector>

namespace quorbi {

// The catalogue of files. Failures are dropped without a log entry.
class SavedFileRepositoryProtocol {
public:
    virtual ~SavedFileRepositoryProtocol() = default;

    // Every saved file, oldest first; empty when the store cannot be read.
    virtual std::vector<std::shared_ptr<SavedFile>> fetchSavedFiles() = 0;
    // Inserts and saves; a second file with the same path is stored too. The store's error when
    // the file was not stored (the repository itself logs nothing).
    virtual store::StoreResult<void> save(const std::shared_ptr<SavedFile>& file) = 0;
};

} // namespace quorbi
