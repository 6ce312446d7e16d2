#include "model/SavedTerminalCommand.h"

#include "model/CurrentSchema.h"

namespace quorbi {

SavedTerminalCommand::SavedTerminalCommand()
    : ModelRecord(entityDescription())
{
}

const store::EntityDescription& SavedTerminalCommand::entityDescription()
{
    return CurrentSchema::entity(QStringLiteral("SavedTerminalCommand"));
}

std::shared_ptr<SavedTerminalCommand> SavedTerminalCommand::create(const Values& values)
{
    auto record = std::make_shared<SavedTerminalCommand>();
    const store::StoreDate now = store::StoreDate::now();
    record->setId(values.id);
    record->setName(values.name);
    record->setCommand(values.command);
    record->setTerminalApp(values.terminalApp);
    record->setIconData(values.iconData);
    record->setCreatedAt(now);
    return record;
}

QUuid SavedTerminalCommand::id() const
{
    return uuid(QStringLiteral("id"));
}

void SavedTerminalCommand::setId(const QUuid& value)
{
    setValue(QStringLiteral("id"), store::StoreValue(value));
}

QString SavedTerminalCommand::name() const
{
    return text(QStringLiteral("name"));
}

void SavedTerminalCommand::setName(const QString& value)
{
    setValue(QStringLiteral("name"), store::StoreValue(value));
}

QString SavedTerminalCommand::command() const
{
    return text(QStringLiteral("command"));
}

void SavedTerminalCommand::setCommand(const QString& value)
{
    setValue(QStringLiteral("command"), store::StoreValue(value));
}

std::optional<QString> SavedTerminalCommand::terminalApp() const
{
    return optionalText(QStringLiteral("terminalApp"));
}

void SavedTerminalCommand::setTerminalApp(const std::optional<QString>& value)
{
    setOptional(QStringLiteral("terminalApp"), value);
}

std::optional<QByteArray> SavedTerminalCommand::iconData() const
{
    return optionalData(QStringLiteral("iconData"));
}

void SavedTerminalCommand::setIconData(const std::optional<QByteArray>& value)
{
    setOptional(QStringLiteral("iconData"), value);
}

store::StoreDate SavedTerminalCommand::createdAt() const
{
    return date(QStringLiteral("createdAt"));
}

void SavedTerminalCommand::setCreatedAt(store::StoreDate value)
{
    setValue(QStringLiteral("createdAt"), store::StoreValue(value));
}

} // namespace quorbi
