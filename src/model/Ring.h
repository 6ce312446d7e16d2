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
class Ring : public ModelRecord {
    Q_OBJECT
public:
    // Every value a creator supplies, in declaration order; the dates are set by create().
    struct Values {
        QUuid id;
        std::int64_t index = 0;
        double radius = 0.0;
        std::int64_t maxCapacity = 0;
        bool isVisible = false;
        double startAngle = 0.0;
        std::optional<bool> isAutoCreated;
        std::optional<QUuid> menuId;
        std::optional<double> spacing;
        std::optional<double> scale;
    };

    // An empty record, as the store makes one before filling it from a row.
    Ring();

    // A new record, not yet in any context: every attribute assigned in declaration order,
    // `createdAt` and `updatedAt` set to the current time.
    static std::shared_ptr<Ring> create(const Values& values);

    static const store::EntityDescription& entityDescription();

    QUuid id() const;
    void setId(const QUuid& value);
    std::int64_t index() const;
    void setIndex(std::int64_t value);
    double radius() const;
    void setRadius(double value);
    std::int64_t maxCapacity() const;
    void setMaxCapacity(std::int64_t value);
    bool isVisible() const;
    void setIsVisible(bool value);
    double startAngle() const;
    void setStartAngle(double value);
    std::optional<bool> isAutoCreated() const;
    void setIsAutoCreated(const std::optional<bool>& value);
    std::optional<QUuid> menuId() const;
    void setMenuId(const std::optional<QUuid>& value);
    std::optional<double> spacing() const;
    void setSpacing(const std::optional<double>& value);
    std::optional<double> scale() const;
    void setScale(const std::optional<double>& value);
    store::StoreDate createdAt() const;
    void setCreatedAt(store::StoreDate value);
    store::StoreDate updatedAt() const;
    void setUpdatedAt(store::StoreDate value);
};

} // namespace quorbi
