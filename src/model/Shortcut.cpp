#include "model/Shortcut.h"

#include "model/CurrentSchema.h"

namespace quorbi {

Shortcut::Shortcut()
    : ModelRecord(entityDescription())
{
}

const store::EntityDescription& Shortcut::entityDescription()
{
    return CurrentSchema::entity(QStringLiteral("Shortcut"));
}

std::shared_ptr<Shortcut> Shortcut::create(const Values& values)
{
    auto record = std::make_shared<Shortcut>();
    const store::StoreDate now = store::StoreDate::now();
    record->setId(values.id);
    record->setName(values.name);
    record->setBundleIdentifier(values.bundleIdentifier);
    record->setAppPath(values.appPath);
    record->setFolderPath(values.folderPath);
    record->setFilePath(values.filePath);
    record->setWebsiteURL(values.websiteURL);
    record->setPreferredBrowser(values.preferredBrowser);
    record->setIconData(values.iconData);
    record->setHotkey(values.hotkey);
    record->setRingIndex(values.ringIndex);
    record->setPositionInRing(values.positionInRing);
    record->setIsSystemAction(values.isSystemAction);
    record->setActionType(values.actionType);
    record->setMenuId(values.menuId);
    record->setTerminalCommand(values.terminalCommand);
    record->setTerminalApp(values.terminalApp);
    record->setCreatedAt(now);
    record->setUpdatedAt(now);
    return record;
}

QUuid Shortcut::id() const
{
    return uuid(QStringLiteral("id"));
}

void Shortcut::setId(const QUuid& value)
{
    setValue(QStringLiteral("id"), store::StoreValue(value));
}

QString Shortcut::name() const
{
    return text(QStringLiteral("name"));
}

void Shortcut::setName(const QString& value)
{
    setValue(QStringLiteral("name"), store::StoreValue(value));
}

std::optional<QString> Shortcut::bundleIdentifier() const
{
    return optionalText(QStringLiteral("bundleIdentifier"));
}

void Shortcut::setBundleIdentifier(const std::optional<QString>& value)
{
    setOptional(QStringLiteral("bundleIdentifier"), value);
}

std::optional<QString> Shortcut::appPath() const
{
    return optionalText(QStringLiteral("appPath"));
}

void Shortcut::setAppPath(const std::optional<QString>& value)
{
    setOptional(QStringLiteral("appPath"), value);
}

std::optional<QString> Shortcut::folderPath() const
{
    return optionalText(QStringLiteral("folderPath"));
}

void Shortcut::setFolderPath(const std::optional<QString>& value)
{
    setOptional(QStringLiteral("folderPath"), value);
}

std::optional<QString> Shortcut::filePath() const
{
    return optionalText(QStringLiteral("filePath"));
}

void Shortcut::setFilePath(const std::optional<QString>& value)
{
    setOptional(QStringLiteral("filePath"), value);
}

std::optional<QString> Shortcut::websiteURL() const
{
    return optionalText(QStringLiteral("websiteURL"));
}

void Shortcut::setWebsiteURL(const std::optional<QString>& value)
{
    setOptional(QStringLiteral("websiteURL"), value);
}

std::optional<QString> Shortcut::preferredBrowser() const
{
    return optionalText(QStringLiteral("preferredBrowser"));
}

void Shortcut::setPreferredBrowser(const std::optional<QString>& value)
{
    setOptional(QStringLiteral("preferredBrowser"), value);
}

std::optional<QByteArray> Shortcut::iconData() const
{
    return optionalData(QStringLiteral("iconData"));
}

void Shortcut::setIconData(const std::optional<QByteArray>& value)
{
    setOptional(QStringLiteral("iconData"), value);
}

std::optional<QString> Shortcut::hotkey() const
{
    return optionalText(QStringLiteral("hotkey"));
}

void Shortcut::setHotkey(const std::optional<QString>& value)
{
    setOptional(QStringLiteral("hotkey"), value);
}

std::int64_t Shortcut::ringIndex() const
{
    return integer(QStringLiteral("ringIndex"));
}

void Shortcut::setRingIndex(std::int64_t value)
{
    setValue(QStringLiteral("ringIndex"), store::StoreValue(value));
}

std::int64_t Shortcut::positionInRing() const
{
    return integer(QStringLiteral("positionInRing"));
}

void Shortcut::setPositionInRing(std::int64_t value)
{
    setValue(QStringLiteral("positionInRing"), store::StoreValue(value));
}

bool Shortcut::isSystemAction() const
{
    return boolValue(QStringLiteral("isSystemAction"));
}

void Shortcut::setIsSystemAction(bool value)
{
    setValue(QStringLiteral("isSystemAction"), store::StoreValue(value));
}

std::optional<QString> Shortcut::actionType() const
{
    return optionalText(QStringLiteral("actionType"));
}

void Shortcut::setActionType(const std::optional<QString>& value)
{
    setOptional(QStringLiteral("actionType"), value);
}

std::optional<QUuid> Shortcut::menuId() const
{
    return optionalUuid(QStringLiteral("menuId"));
}

void Shortcut::setMenuId(const std::optional<QUuid>& value)
{
    setOptional(QStringLiteral("menuId"), value);
}

std::optional<QString> Shortcut::terminalCommand() const
{
    return optionalText(QStringLiteral("terminalCommand"));
}

void Shortcut::setTerminalCommand(const std::optional<QString>& value)
{
    setOptional(QStringLiteral("terminalCommand"), value);
}

std::optional<QString> Shortcut::terminalApp() const
{
    return optionalText(QStringLiteral("terminalApp"));
}

void Shortcut::setTerminalApp(const std::optional<QString>& value)
{
    setOptional(QStringLiteral("terminalApp"), value);
}

store::StoreDate Shortcut::createdAt() const
{
    return date(QStringLiteral("createdAt"));
}

void Shortcut::setCreatedAt(store::StoreDate value)
{
    setValue(QStringLiteral("createdAt"), store::StoreValue(value));
}

store::StoreDate Shortcut::updatedAt() const
{
    return date(QStringLiteral("updatedAt"));
}

void Shortcut::setUpdatedAt(store::StoreDate value)
{
    setValue(QStringLiteral("updatedAt"), store::StoreValue(value));
}

} // namespace quorbi
