#pragma once

#include "model/AppSettings.h"
#include "platform/json/JsonObjectReader.h"
#include "platform/json/JsonValue.h"

namespace quorbi {

// The settings record in a rescue snapshot: its 55 values, without the two dates. The 28
// values that are not optional are required on reading; an optional one is left out when it
// has none, and reads as none when its key is missing or null. The custom folder and file
// lists travel as the very bytes the record stores, as Base64 text. The keys are the rows of
// QUORBI_SETTINGS_ATTRIBUTES; whether one is required follows the record's type of the value,
// not how the configuration document carries it.
struct AppSettingsBackup {
    AppSettings::Values values;

    json::JsonValue toJson() const;
    static AppSettingsBackup decode(json::JsonObjectReader& reader);
};

} // namespace quorbi
