#include "model/Menu.h"

#include "model/CurrentSchema.h"

namespace quorbi {

Menu::Menu()
    : ModelRecord(entityDescription())
{
}

const store::EntityDescription& Menu::entityDescription()
{
    return CurrentSchema::entity(QStringLiteral("Menu"));
}

std::shared_ptr<Menu> Menu::create(const Values& values)
{
    auto record = std::make_shared<Menu>();
    const store::StoreDate now = store::StoreDate::now();
    record->setId(values.id);
    record->setName(values.name);
    record->setIndex(values.index);
    record->setIsActive(values.isActive);
    record->setHotkey(values.hotkey);
    record->setCreatedAt(now);
    record->setUpdatedAt(now);
    return record;
}

QUuid Menu::id() const
{
    return uuid(QStringLiteral("id"));
}

void Menu::setId(const QUuid& value)
{
    setValue(QStringLiteral("id"), store::StoreValue(value));
}

QString Menu::name() const
{
    return text(QStringLiteral("name"));
}

void Menu::setName(const QString& value)
{
    setValue(QStringLiteral("name"), store::StoreValue(value));
}

std::int64_t Menu::index() const
{
    return integer(QStringLiteral("index"));
}

void Menu::setIndex(std::int64_t value)
{
    setValue(QStringLiteral("index"), store::StoreValue(value));
}

bool Menu::isActive() const
{
    return boolValue(QStringLiteral("isActive"));
}

void Menu::setIsActive(bool value)
{
    setValue(QStringLiteral("isActive"), store::StoreValue(value));
}

std::optional<QString> Menu::hotkey() const
{
    return optionalText(QStringLiteral("hotkey"));
}

void Menu::setHotkey(const std::optional<QString>& value)
{
    setOptional(QStringLiteral("hotkey"), value);
}

store::StoreDate Menu::createdAt() const
{
    return date(QStringLiteral("createdAt"));
}

void Menu::setCreatedAt(store::StoreDate value)
{
    setValue(QStringLiteral("createdAt"), store::StoreValue(value));
}

store::StoreDate Menu::updatedAt() const
{
    return date(QStringLiteral("updatedAt"));
}

void Menu::setUpdatedAt(store::StoreDate value)
{
    setValue(QStringLiteral("updatedAt"), store::StoreValue(value));
}

} // namespace quorbi
