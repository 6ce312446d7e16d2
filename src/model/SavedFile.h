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
class SavedFile : public ModelRecord {
    Q_OBJECT
public:
    // Every value a creator supplies, in declaration order; the dates are set by create().
    struct Values {
        QUuid id;
        QString name;
        QString path;
        std::optional<QByteArray> iconData;
    };

    // An empty record, as the store makes one before filling it from a row.
    SavedFile();

    // A new record, not yet in any context: every attribute assigned in declaration order,
    // `createdAt` set to the current time.
    static std::shared_ptr<SavedFile> create(const Values& values);

    static const store::EntityDescription& entityDescription();

    QUuid id() const;
    void setId(const QUuid& value);
    QString name() const;
    void setName(const QString& value);
    QString path() const;
    void setPath(const QString& value);
    std::optional<QByteArray> iconData() const;
    void setIconData(const std::optional<QByteArray>& value);
    store::StoreDate createdAt() const;
    void setCreatedAt(store::StoreDate value);
};

} // namespace quorbi
