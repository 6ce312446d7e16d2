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
//
// Its attributes in the store's declaration order, the dates aside, one row each: name, setter,
// Type (see ModelRecord.h). Values, the accessors and create() are made from this list.
// clang-format off
#define QUORBI_SHORTCUT_ATTRIBUTES(X) \
    X(id, setId, QUuid) \
    X(name, setName, QString) \
    X(bundleIdentifier, setBundleIdentifier, std::optional<QString>) \
    X(appPath, setAppPath, std::optional<QString>) \
    X(folderPath, setFolderPath, std::optional<QString>) \
    X(filePath, setFilePath, std::optional<QString>) \
    X(websiteURL, setWebsiteURL, std::optional<QString>) \
    X(preferredBrowser, setPreferredBrowser, std::optional<QString>) \
    X(iconData, setIconData, std::optional<QByteArray>) \
    X(hotkey, setHotkey, std::optional<QString>) \
    X(ringIndex, setRingIndex, std::int64_t) \
    X(positionInRing, setPositionInRing, std::int64_t) \
    X(isSystemAction, setIsSystemAction, bool) \
    X(actionType, setActionType, std::optional<QString>) \
    X(menuId, setMenuId, std::optional<QUuid>) \
    X(terminalCommand, setTerminalCommand, std::optional<QString>) \
    X(terminalApp, setTerminalApp, std::optional<QString>)
// clang-format on

class Shortcut : public ModelRecord {
    Q_OBJECT
public:
    // Every value a creator supplies, in declaration order; the dates are set by create().
    struct Values {
        QUORBI_SHORTCUT_ATTRIBUTES(QUORBI_RECORD_VALUE)
    };

    // An empty record, as the store makes one before filling it from a row.
    Shortcut();

    // A new record, not yet in any context: every attribute assigned in declaration order,
    // `createdAt` and `updatedAt` set to the current time.
    static std::shared_ptr<Shortcut> create(const Values& values);

    static const store::EntityDescription& entityDescription();

    QUORBI_SHORTCUT_ATTRIBUTES(QUORBI_RECORD_ACCESSORS)
    QUORBI_RECORD_ACCESSORS(createdAt, setCreatedAt, store::StoreDate)
    QUORBI_RECORD_ACCESSORS(updatedAt, setUpdatedAt, store::StoreDate)
};

} // namespace quorbi
