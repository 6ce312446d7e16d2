#pragma once

#include "model/ModelRecord.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>

namespace quorbi {

// An entry of the catalogue of files.
//
// Its attributes in the store's declaration order, the dates aside, one row each: name, setter,
// Type (see ModelRecord.h). Values, the accessors and create() are made from this list.
// clang-format off
#define QUORBI_SAVED_FILE_ATTRIBUTES(X) \
    X(id, setId, QUuid) \
    X(name, setName, QString) \
    X(path, setPath, QString) \
    X(iconData, setIconData, std::optional<QByteArray>)
// clang-format on

class SavedFile : public ModelRecord {
    Q_OBJECT
public:
    // Every value a creator supplies, in declaration order; the dates are set by create().
    struct Values {
        QUORBI_SAVED_FILE_ATTRIBUTES(QUORBI_RECORD_VALUE)
    };

    // An empty record, as the store makes one before filling it from a row.
    SavedFile();

    // A new record, not yet in any context: every attribute assigned in declaration order,
    // `createdAt` set to the current time.
    static std::shared_ptr<SavedFile> create(const Values& values);

    static const store::EntityDescription& entityDescription();

    QUORBI_SAVED_FILE_ATTRIBUTES(QUORBI_RECORD_ACCESSORS)
    QUORBI_RECORD_ACCESSORS(createdAt, setCreatedAt, store::StoreDate)
};

} // namespace quorbi
