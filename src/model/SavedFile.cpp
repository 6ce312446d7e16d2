#include "model/SavedFile.h"

#include "model/CurrentSchema.h"

namespace quorbi {

SavedFile::SavedFile()
    : ModelRecord(entityDescription())
{
}

const store::EntityDescription& SavedFile::entityDescription()
{
    return CurrentSchema::entity(QStringLiteral("SavedFile"));
}

std::shared_ptr<SavedFile> SavedFile::create(const Values& values)
{
    auto record = std::make_shared<SavedFile>();
    const store::StoreDate now = store::StoreDate::now();
    record->setId(values.id);
    record->setName(values.name);
    record->setPath(values.path);
    record->setIconData(values.iconData);
    record->setCreatedAt(now);
    return record;
}

QUuid SavedFile::id() const
{
    return uuid(QStringLiteral("id"));
}

void SavedFile::setId(const QUuid& value)
{
    setValue(QStringLiteral("id"), store::StoreValue(value));
}

QString SavedFile::name() const
{
    return text(QStringLiteral("name"));
}

void SavedFile::setName(const QString& value)
{
    setValue(QStringLiteral("name"), store::StoreValue(value));
}

QString SavedFile::path() const
{
    return text(QStringLiteral("path"));
}

void SavedFile::setPath(const QString& value)
{
    setValue(QStringLiteral("path"), store::StoreValue(value));
}

std::optional<QByteArray> SavedFile::iconData() const
{
    return optionalData(QStringLiteral("iconData"));
}

void SavedFile::setIconData(const std::optional<QByteArray>& value)
{
    setOptional(QStringLiteral("iconData"), value);
}

store::StoreDate SavedFile::createdAt() const
{
    return date(QStringLiteral("createdAt"));
}

void SavedFile::setCreatedAt(store::StoreDate value)
{
    setValue(QStringLiteral("createdAt"), store::StoreValue(value));
}

} // namespace quorbi
