/*
 * Ties the file record to its schema entity and builds new records from the attribute list, so a
 * row added to that list reaches create() with no edit here.
 */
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
#define QUORBI_ASSIGN_VALUE(name, setter, ...) record->setter(values.name);
    QUORBI_SAVED_FILE_ATTRIBUTES(QUORBI_ASSIGN_VALUE)
#undef QUORBI_ASSIGN_VALUE
    record->setCreatedAt(now);
    return record;
}

} // namespace quorbi
