#pragma once

#include "model/ModelRecord.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>

namespace quorbi {

// One ring of slots in a menu. `index` counts from 1; shortcuts name their ring by it. A ring
// whose `isAutoCreated` is true was made for the running-apps filter and belongs to no menu.
//
// Its attributes in the store's declaration order, the dates aside, one row each: name, setter,
// Type (see ModelRecord.h). Values, the accessors and create() are made from this list.
// clang-format off
#define QUORBI_RING_ATTRIBUTES(X) \
    X(id, setId, QUuid) \
    X(index, setIndex, std::int64_t) \
    X(radius, setRadius, double) \
    X(maxCapacity, setMaxCapacity, std::int64_t) \
    X(isVisible, setIsVisible, bool) \
    X(startAngle, setStartAngle, double) \
    X(isAutoCreated, setIsAutoCreated, std::optional<bool>) \
    X(menuId, setMenuId, std::optional<QUuid>) \
    X(spacing, setSpacing, std::optional<double>) \
    X(scale, setScale, std::optional<double>)
// clang-format on

class Ring : public ModelRecord {
    Q_OBJECT
public:
    // Every value a creator supplies, in declaration order; the dates are set by create().
    struct Values {
        QUORBI_RING_ATTRIBUTES(QUORBI_RECORD_VALUE)
    };

    // An empty record, as the store makes one before filling it from a row.
    Ring();

    // A new record, not yet in any context: every attribute assigned in declaration order,
    // `createdAt` and `updatedAt` set to the current time.
    static std::shared_ptr<Ring> create(const Values& values);

    static const store::EntityDescription& entityDescription();

    QUORBI_RING_ATTRIBUTES(QUORBI_RECORD_ACCESSORS)
    QUORBI_RECORD_ACCESSORS(createdAt, setCreatedAt, store::StoreDate)
    QUORBI_RECORD_ACCESSORS(updatedAt, setUpdatedAt, store::StoreDate)
};

} // namespace quorbi
