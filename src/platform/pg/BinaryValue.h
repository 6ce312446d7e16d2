#pragma once

#include "base/Result.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <cstdint>

namespace quorbi::pg {

// Reads one cell in the server's binary form by the type of its column. Each answers the value
// or a plain description of what was wrong, written to reach a user ("expected an integer,
// found numeric").
class BinaryValue {
public:
    struct Fault {
        QString description;
    };

    // int2, int4 or int8.
    static base::Result<std::int64_t, Fault> integer(std::uint32_t type, QByteArrayView bytes);
    // text, varchar, bpchar or name, in UTF-8 (the connection's client encoding).
    static base::Result<QString, Fault> text(std::uint32_t type, QByteArrayView bytes);
    // timestamp or timestamptz (both UTC here: a timestamp without zone is read as UTC). The
    // server's infinities are refused: no date stands for them.
    static base::Result<QDateTime, Fault> dateTime(std::uint32_t type, QByteArrayView bytes);
    static base::Result<bool, Fault> boolean(std::uint32_t type, QByteArrayView bytes);

    // "int4", "text", …, or "type 1234" for a type without a name here.
    static QString typeName(std::uint32_t type);
};

} // namespace quorbi::pg
