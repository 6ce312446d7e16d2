/*
 * Generates, for six record types, the copy from record to plain struct, from struct to creation
 * values, and from struct onto an existing record. Each body is an attribute table expanded with
 * one of three row macros, so the table alone decides which fields are copied and in what order. A
 * row whose field is absent from the struct stops the build instead of being skipped.
 */
#include "model/RecordDataCopy.h"

#include <string_view>

namespace quorbi {

// One row of an attribute table (name, setter, Type, ...) turned into one statement.
// clang-format off
#define QUORBI_COPY_INTO_DATA(name, setter, ...) data.name = record.name();
// The id row is copied here too, so a record created from these values keeps the identifier held
// in the data.
#define QUORBI_COPY_INTO_VALUES(name, setter, ...) values.name = data.name;
// The row's name is compared as text while compiling: `index` becomes record.setIndex(data.index),
// while `id` leaves no call. Only the exact name is left out, so `menuId` is still written. An
// optional field without a value is written as well and clears what the record held. These
// functions are not templates, so the skipped call must still compile and the record needs a
// setter for `id`.
#define QUORBI_WRITE_BUT_ID(name, setter, ...) \
    if constexpr (std::string_view(#name) != "id") \
        record.setter(data.name);
// clang-format on

// The three copies of one record type, from its attribute table.
#define QUORBI_RECORD_DATA_COPIES(Record, Data, ATTRIBUTES)                                                            \
    Data RecordDataCopy::dataOf(const Record& record)                                                                  \
    {                                                                                                                  \
        Data data;                                                                                                     \
        ATTRIBUTES(QUORBI_COPY_INTO_DATA)                                                                              \
        return data;                                                                                                   \
    }                                                                                                                  \
    Record::Values RecordDataCopy::valuesOf(const Data& data)                                                          \
    {                                                                                                                  \
        Record::Values values;                                                                                         \
        ATTRIBUTES(QUORBI_COPY_INTO_VALUES)                                                                            \
        return values;                                                                                                 \
    }                                                                                                                  \
    void RecordDataCopy::writeOnto(const Data& data, Record& record)                                                   \
    {                                                                                                                  \
        ATTRIBUTES(QUORBI_WRITE_BUT_ID)                                                                                \
    }

// Each line defines three of the overloads declared in the header. The table is passed by name and
// expanded inside the bodies; for Ring, dataOf becomes ten assignments, from data.id to
// data.scale.
QUORBI_RECORD_DATA_COPIES(Shortcut, ShortcutData, QUORBI_SHORTCUT_ATTRIBUTES)
QUORBI_RECORD_DATA_COPIES(Ring, RingData, QUORBI_RING_ATTRIBUTES)
QUORBI_RECORD_DATA_COPIES(Menu, MenuData, QUORBI_MENU_ATTRIBUTES)
QUORBI_RECORD_DATA_COPIES(SavedWebsite, SavedWebsiteData, QUORBI_SAVED_WEBSITE_ATTRIBUTES)
QUORBI_RECORD_DATA_COPIES(SavedTerminalCommand, SavedTerminalCommandData, QUORBI_SAVED_TERMINAL_COMMAND_ATTRIBUTES)
QUORBI_RECORD_DATA_COPIES(SavedFile, SavedFileData, QUORBI_SAVED_FILE_ATTRIBUTES)

} // namespace quorbi
