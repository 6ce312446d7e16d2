/*
 * Binds the web-site record to its schema entity and creates new records with the current time.
 */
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
#define QUORBI_ASSIGN_VALUE(name, setter, ...) record->setter(values.name);
    // Expands to one setter call a row, from record->setId(values.id) down to
    // record->setEmojiText(values.emojiText).
    QUORBI_SAVED_WEBSITE_ATTRIBUTES(QUORBI_ASSIGN_VALUE)
#undef QUORBI_ASSIGN_VALUE
    record->setCreatedAt(now);
    return record;
}

} // namespace quorbi
