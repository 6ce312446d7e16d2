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
class Menu : public ModelRecord {
    Q_OBJECT
public:
    // Every value a creator supplies, in declaration order; the dates are set by create().
    struct Values {
        QUuid id;
        QString name;
        std::int64_t index = 0;
        bool isActive = false;
        std::optional<QString> hotkey;
    };

    // An empty record, as the store makes one before filling it from a row.
    Menu();

    // A new record, not yet in any context: every attribute assigned in declaration order,
    // `createdAt` and `updatedAt` set to the current time.
    static std::shared_ptr<Menu> create(const Values& values);

    static const store::EntityDescription& entityDescription();

    QUuid id() const;
    void setId(const QUuid& value);
    QString name() const;
    void setName(const QString& value);
    std::int64_t index() const;
    void setIndex(std::int64_t value);
    bool isActive() const;
    void setIsActive(bool value);
    std::optional<QString> hotkey() const;
    void setHotkey(const std::optional<QString>& value);
    store::StoreDate createdAt() const;
    void setCreatedAt(store::StoreDate value);
    store::StoreDate updatedAt() const;
    void setUpdatedAt(store::StoreDate value);
};

} // namespace quorbi
