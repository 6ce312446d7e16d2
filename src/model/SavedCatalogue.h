#pragma once

#include "platform/store/ModelContext.h"
#include "platform/store/StoreResult.h"
#include "shared/AppLogger.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace quorbi {

// What the catalogues of saved items share over the store's main context: every record oldest
// first, and saves and deletes that log a failure under "database" and hand it back. The
// catalogues differ only in the record type and the words of their messages.
template <typename Record> class SavedCatalogue {
public:
    struct Messages {
        // Log lines with one %s for the store's reason.
        const char* saveFailed;
        const char* deleteFailed;
        // The reason when a record cannot be added to the context.
        QString cannotAdd;
    };

    SavedCatalogue(store::ModelContext& context, Messages messages)
        : m_context(context)
        , m_messages(std::move(messages))
    {
    }

    // Every record, oldest first; empty when the store cannot be read.
    static std::vector<std::shared_ptr<Record>> fetchOldestFirst(store::ModelContext& context)
    {
        store::FetchDescriptor<Record> descriptor;
        descriptor.sortBy = {{QStringLiteral("createdAt"), store::SortOrder::Forward}};
        auto records = context.fetch<Record>(descriptor);
        return records ? std::move(records).value() : std::vector<std::shared_ptr<Record>>();
    }

    std::vector<std::shared_ptr<Record>> fetchAll() { return fetchOldestFirst(m_context); }

    // Inserts the record when it is new, then saves. A new record whose save failed leaves the
    // context again: it would otherwise be listed by every fetch and written by someone else's
    // next save, although the user was never told it was stored.
    store::StoreResult<void> save(const std::shared_ptr<Record>& record)
    {
        const bool isNew = record && !record->context();
        if (!record || !m_context.insert(record)) {
            const store::StoreError refused{store::StoreError::Kind::SaveFailed, m_messages.cannotAdd};
            AppLogger::database().error(m_messages.saveFailed, refused.localizedDescription());
            return refused;
        }
        auto saved = saveLogging(m_messages.saveFailed);
        if (!saved && isNew)
            m_context.remove(record);
        return saved;
    }

    store::StoreResult<void> remove(const std::shared_ptr<Record>& record)
    {
        m_context.remove(record);
        return saveLogging(m_messages.deleteFailed);
    }

private:
    store::StoreResult<void> saveLogging(const char* failureMessage)
    {
        auto saved = m_context.save();
        if (!saved)
            AppLogger::database().error(failureMessage, saved.error().localizedDescription());
        return saved;
    }

    store::ModelContext& m_context;
    Messages m_messages;
};

} // namespace quorbi
