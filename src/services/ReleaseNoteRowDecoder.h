#pragma once

#include "base/Result.h"
#include "shared/ReleaseNote.h"

#include <QList>

namespace quorbi::pg {
class RowSet;
}

namespace quorbi {

// Turns the rows of the release-notes query into notes, column by position: id, user_id,
// title, content, version, type, release_date, likes_count, comments_count, created_at,
// updated_at, is_deleted, deleted_at. Only version, release_date and deleted_at may be NULL.
// One bad cell drops every row; the error names the row (from 1), the column and the fault.
class ReleaseNoteRowDecoder {
public:
    static constexpr int columnCount = 13;

    static base::Result<QList<ReleaseNote>, QString> decode(const pg::RowSet& rows);
};

} // namespace quorbi
