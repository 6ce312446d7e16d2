#pragma once

#include "model/ModelRecord.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>

namespace quorbi {

// An entry of the catalogue of web sites from which slots are filled.
//
// Its attributes in the store's declaration order, the dates aside, one row each: name, setter,
// Type (see ModelRecord.h). Values, the accessors and create() are made from this list.
// clang-format off
#define QUORBI_SAVED_WEBSITE_ATTRIBUTES(X) \
    X(id, setId, QUuid) \
    X(name, setName, QString) \
    X(url, setUrl, QString) \
    X(preferredBrowser, setPreferredBrowser, std::optional<QString>) \
    X(iconData, setIconData, std::optional<QByteArray>) \
    X(iconType, setIconType, std::optional<QString>) \
    X(emojiText, setEmojiText, std::optional<QString>)
// clang-format on

class SavedWebsite : public ModelRecord {
    Q_OBJECT
public:
    // Every value a creator supplies, in declaration order; the dates are set by create().
    struct Values {
        QUORBI_SAVED_WEBSITE_ATTRIBUTES(QUORBI_RECORD_VALUE)
    };

    // An empty record, as the store makes one before filling it from a row.
    SavedWebsite();

    // A new record, not yet in any context: every attribute assigned in declaration order,
    // `createdAt` set to the current time.
    static std::shared_ptr<SavedWebsite> create(const Values& values);

    static const store::EntityDescription& entityDescription();

    QUORBI_SAVED_WEBSITE_ATTRIBUTES(QUORBI_RECORD_ACCESSORS)
    QUORBI_RECORD_ACCESSORS(createdAt, setCreatedAt, store::StoreDate)
};

} // namespace quorbi
