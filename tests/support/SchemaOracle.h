#pragma once

// What each schema version declared, written out independently of the lineage list the schema
// history is built from: the first version in full, then for every later version exactly what
// it added and where, plus the attribute counts each version states on its own. Replaying the
// additions onto version 1 gives every version up to the current one.
#include "platform/store/SchemaDescription.h"

#include <map>
#include <vector>

namespace SchemaOracle {

// Models of every version 1 to 15, in model-list order.
std::map<int, std::vector<quorbi::store::EntityDescription>> replayedVersions();

// Attribute counts each version states, in model-list order (AppSettings, Ring, Shortcut,
// SavedWebsite, Menu, SavedFile, SavedTerminalCommand), for the types that version has.
const std::map<int, std::vector<int>>& statedCounts();

} // namespace SchemaOracle
