#include "model/SavedWebsite.h"

#include "model/CurrentSchema.h"

namespace quorbi {

SavedWebsite::SavedWebsite()
    : ModelRecord(entityDescription())
{
}

const store::EntityDescription& SavedWebsite::entityDescription()
{
    return CurrentSchema::entity(QStringLiteral("SavedWebsite"));
}

std::shared_ptr<SavedWebsite> SavedWebsite::create(const Values& values)
{
    auto record = std::make_shared<SavedWebsite>();
    const store::StoreDate now = store::StoreDate::now();
    record->setId(values.id);
    record->setName(values.name);
    record->setUrl(values.url);
    record->setPreferredBrowser(values.preferredBrowser);
    record->setIconData(values.iconData);
    record->setIconType(values.iconType);
    record->setEmojiText(values.emojiText);
    record->setCreatedAt(now);
    return record;
}

QUuid SavedWebsite::id() const
{
    return uuid(QStringLiteral("id"));
}

void SavedWebsite::setId(const QUuid& value)
{
    setValue(QStringLiteral("id"), store::StoreValue(value));
}

QString SavedWebsite::name() const
{
    return text(QStringLiteral("name"));
}

void SavedWebsite::setName(const QString& value)
{
    setValue(QStringLiteral("name"), store::StoreValue(value));
}

QString SavedWebsite::url() const
{
    return text(QStringLiteral("url"));
}

void SavedWebsite::setUrl(const QString& value)
{
    setValue(QStringLiteral("url"), store::StoreValue(value));
}

std::optional<QString> SavedWebsite::preferredBrowser() const
{
    return optionalText(QStringLiteral("preferredBrowser"));
}

void SavedWebsite::setPreferredBrowser(const std::optional<QString>& value)
{
    setOptional(QStringLiteral("preferredBrowser"), value);
}

std::optional<QByteArray> SavedWebsite::iconData() const
{
    return optionalData(QStringLiteral("iconData"));
}

void SavedWebsite::setIconData(const std::optional<QByteArray>& value)
{
    setOptional(QStringLiteral("iconData"), value);
}

std::optional<QString> SavedWebsite::iconType() const
{
    return optionalText(QStringLiteral("iconType"));
}

void SavedWebsite::setIconType(const std::optional<QString>& value)
{
    setOptional(QStringLiteral("iconType"), value);
}

std::optional<QString> SavedWebsite::emojiText() const
{
    return optionalText(QStringLiteral("emojiText"));
}

void SavedWebsite::setEmojiText(const std::optional<QString>& value)
{
    setOptional(QStringLiteral("emojiText"), value);
}

store::StoreDate SavedWebsite::createdAt() const
{
    return date(QStringLiteral("createdAt"));
}

void SavedWebsite::setCreatedAt(store::StoreDate value)
{
    setValue(QStringLiteral("createdAt"), store::StoreValue(value));
}

} // namespace quorbi
