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
class SavedWebsite : public ModelRecord {
    Q_OBJECT
public:
    // Every value a creator supplies, in declaration order; the dates are set by create().
    struct Values {
        QUuid id;
        QString name;
        QString url;
        std::optional<QString> preferredBrowser;
        std::optional<QByteArray> iconData;
        std::optional<QString> iconType;
        std::optional<QString> emojiText;
    };

    // An empty record, as the store makes one before filling it from a row.
    SavedWebsite();

    // A new record, not yet in any context: every attribute assigned in declaration order,
    // `createdAt` set to the current time.
    static std::shared_ptr<SavedWebsite> create(const Values& values);

    static const store::EntityDescription& entityDescription();

    QUuid id() const;
    void setId(const QUuid& value);
    QString name() const;
    void setName(const QString& value);
    QString url() const;
    void setUrl(const QString& value);
    std::optional<QString> preferredBrowser() const;
    void setPreferredBrowser(const std::optional<QString>& value);
    std::optional<QByteArray> iconData() const;
    void setIconData(const std::optional<QByteArray>& value);
    std::optional<QString> iconType() const;
    void setIconType(const std::optional<QString>& value);
    std::optional<QString> emojiText() const;
    void setEmojiText(const std::optional<QString>& value);
    store::StoreDate createdAt() const;
    void setCreatedAt(store::StoreDate value);
};

} // namespace quorbi
