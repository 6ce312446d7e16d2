#include "platform/text/NumericText.h"

#include <QList>

#include <unicode/uchar.h>

namespace quorbi::text {

bool isAllNumeric(const QString& text)
{
    // Whole code points: numerals outside the Basic Multilingual Plane count too.
    const QList<uint> codePoints = text.toUcs4();
    for (const uint c : codePoints) {
        if (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) == U_NT_NONE)
            return false;
    }
    return true;
}

} // namespace quorbi::text
