#pragma once

#include "platform/store/SchemaDescription.h"

#include <QString>

namespace quorbi {

// The current store schema, version 15.0.0: seven record types in the order AppSettings,
// Ring, Shortcut, SavedWebsite, Menu, SavedFile, SavedTerminalCommand. Every other part of the
// program reads and writes only records of this schema.
class CurrentSchema {
public:
    static constexpr int version = 15;

    // Built once and kept for the life of the process, so the record types can hold on to
    // their descriptions.
    static const store::VersionedSchema& schema();

    // The description of one of the seven record types. Asking for any other name is a
    // programming error.
    static const store::EntityDescription& entity(const QString& name);
};

} // namespace quorbi
