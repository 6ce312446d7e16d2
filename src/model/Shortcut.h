#pragma once

#include "model/ModelRecord.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>

namespace quorbi {

// The content of one slot. Which target attribute is set decides what choosing the slot does;
// the slot is named by `ringIndex` and `positionInRing` within the menu `menuId`.
class Shortcut : public ModelRecord {
    Q_OBJECT
public:
    // Every value a creator supplies, in declaration order; the dates are set by create().
    struct Values {
        QUuid id;
        QString name;
        std::optional<QString> bundleIdentifier;
        std::optional<QString> appPath;
        std::optional<QString> folderPath;
        std::optional<QString> filePath;
        std::optional<QString> websiteURL;
        std::optional<QString> preferredBrowser;
        std::optional<QByteArray> iconData;
        std::optional<QString> hotkey;
        std::int64_t ringIndex = 0;
        std::int64_t positionInRing = 0;
        bool isSystemAction = false;
        std::optional<QString> actionType;
        std::optional<QUuid> menuId;
        std::optional<QString> terminalCommand;
        std::optional<QString> terminalApp;
    };

    // An empty record, as the store makes one before filling it from a row.
    Shortcut();

    // A new record, not yet in any context: every attribute assigned in declaration order,
    // `createdAt` and `updatedAt` set to the current time.
    static std::shared_ptr<Shortcut> create(const Values& values);

    static const store::EntityDescription& entityDescription();

    QUuid id() const;
    void setId(const QUuid& value);
    QString name() const;
    void setName(const QString& value);
    std::optional<QString> bundleIdentifier() const;
    void setBundleIdentifier(const std::optional<QString>& value);
    std::optional<QString> appPath() const;
    void setAppPath(const std::optional<QString>& value);
    std::optional<QString> folderPath() const;
    void setFolderPath(const std::optional<QString>& value);
    std::optional<QString> filePath() const;
    void setFilePath(const std::optional<QString>& value);
    std::optional<QString> websiteURL() const;
    void setWebsiteURL(const std::optional<QString>& value);
    std::optional<QString> preferredBrowser() const;
    void setPreferredBrowser(const std::optional<QString>& value);
    std::optional<QByteArray> iconData() const;
    void setIconData(const std::optional<QByteArray>& value);
    std::optional<QString> hotkey() const;
    void setHotkey(const std::optional<QString>& value);
    std::int64_t ringIndex() const;
    void setRingIndex(std::int64_t value);
    std::int64_t positionInRing() const;
    void setPositionInRing(std::int64_t value);
    bool isSystemAction() const;
    void setIsSystemAction(bool value);
    std::optional<QString> actionType() const;
    void setActionType(const std::optional<QString>& value);
    std::optional<QUuid> menuId() const;
    void setMenuId(const std::optional<QUuid>& value);
    std::optional<QString> terminalCommand() const;
    void setTerminalCommand(const std::optional<QString>& value);
    std::optional<QString> terminalApp() const;
    void setTerminalApp(const std::optional<QString>& value);
    store::StoreDate createdAt() const;
    void setCreatedAt(store::StoreDate value);
    store::StoreDate updatedAt() const;
    void setUpdatedAt(store::StoreDate value);
};

} // namespace quorbi
