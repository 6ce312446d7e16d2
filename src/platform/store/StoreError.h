#pragma once

#include <QString>

namespace quorbi::store {

// Why a store operation failed, with a description a person can read in a log line or an
// alert. The kind lets callers branch (the start-up ladder treats a newer store differently
// from an unreadable one); the description carries the detail, SQLite's message included.
struct StoreError {
    enum class Kind {
        NotADatabase, // the file exists but is not an SQLite database
        Unreadable, // the file or one of its tables could not be opened or read
        NoStore, // a read-only open found no file
        NewerThanProgram, // written by a newer version of the program
        UnknownSchema, // its tables match no schema version of the plan
        InvalidSchema, // the schema or plan handed in cannot be used
        MigrationFailed, // a migration stage or the additive schema update failed
        ReadOnly, // a write was asked of a store opened read-only
        SaveFailed, // the save transaction failed and was rolled back
        FetchFailed, // a fetch could not read its records
        Closed, // the container behind a context is gone
        BackupFailed, // the consistent copy could not be written
        NotFound, // the stored record a write was meant for is gone
    };

    Kind kind = Kind::Unreadable;
    QString description;

    const QString& localizedDescription() const { return description; }
};

} // namespace quorbi::store
