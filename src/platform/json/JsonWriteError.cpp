/*
 * Formats a write failure as one readable line, with the path where there is one.
 */
#include "platform/json/JsonWriteError.h"

namespace quorbi::json {

QString JsonWriteError::description() const
{
    if (codingPath.isEmpty())
        return QStringLiteral("Invalid value: ") + debugDescription;
    // Both arguments are replaced in one pass, so a key containing "%2" stays as it is.
    return QStringLiteral("Invalid value at \"%1\": %2").arg(pathText(), debugDescription);
}

} // namespace quorbi::json
