#pragma once

#include "model/ModelRecord.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>

namespace quorbi {

// A named set of rings with their slots; one menu is active at a time and is the one the ring
// shows. Rings and shortcuts name their menu by its `id` (`menuId`); nothing in the store ties
// them together.
//
// Its attributes in the store's declaration order, the dates aside, one row each: name, setter,
// Type (see ModelRecord.h). Values, the accessors and create() are made from this list.
// clang-format off
#define QUORBI_MENU_ATTRIBUTES(X) \
    X(id, setId, QUuid) \
    X(name, setName, QString) \
    X(index, setIndex, std::int64_t) \
    X(isActive, setIsActive, bool) \
    X(hotkey, setHotkey, std::optional<QString>)
// clang-format on

class Menu : public ModelRecord {
    Q_OBJECT
public:
    // Every value a creator supplies, in declaration order; the dates are set by create().
    struct Values {
        QUORBI_MENU_ATTRIBUTES(QUORBI_RECORD_VALUE)
    };

    // An empty record, as the store makes one before filling it from a row.
    Menu();

    // A new record, not yet in any context: every attribute assigned in declaration order,
    // `createdAt` and `updatedAt` set to the current time.
    static std::shared_ptr<Menu> create(const Values& values);

    static const store::EntityDescription& entityDescription();

    QUORBI_MENU_ATTRIBUTES(QUORBI_RECORD_ACCESSORS)
    QUORBI_RECORD_ACCESSORS(createdAt, setCreatedAt, store::StoreDate)
    QUORBI_RECORD_ACCESSORS(updatedAt, setUpdatedAt, store::StoreDate)
};

} // namespace quorbi
